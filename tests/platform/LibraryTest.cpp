// Libraries loaded by file name: where bare names are found, errors, handles and module names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Windows.h"
#include "tests/support/TestSupport.h"

namespace {
// Type of the plug-in's exported answer function, which takes nothing and returns an int.
typedef int (*PFN_ANSWER)();

// Looks up the plug-in's exported TestModuleAnswer and calls it; a failed lookup gives -1, so a
// wrong or missing module fails the 1001 checks instead of calling through a null pointer.
int CallAnswer(HMODULE h) {
  auto pfn = reinterpret_cast<PFN_ANSWER>(GetProcAddress(h, "TestModuleAnswer"));
  return pfn ? pfn() : -1;
}

// A temporary folder made current, holding a copy of the test plug-in under the given name.
std::string FolderWithModuleCopy(const std::string& sName) {
  std::string dir = MakeTempDir();
  // Each call makes a new temporary folder, so the copy never meets a file of the same name, which
  // copy_file would refuse with an exception.
  std::filesystem::copy_file(TOLVEK_TEST_MODULE_PATH, dir + "/" + sName);
  return dir;
}
}  // namespace

// Each row copies the plug-in under one name and asks for another; the module's reported file name
// shows which file was found. In the last row the folder holds only Unrelated.smd, so
// TestModule.smd must come from the program's folder.
TEST(LibraryLoader, FindsBareNamesInTheCurrentFolderAndTheProgramFolder) {
  struct Row {
    std::string sCopyAs, sAsked, sExpectedFileName;
  } rows[] = {
      {"CopiedPlugin.smd", "CopiedPlugin.smd", "CopiedPlugin.smd"},
      {"CopiedPlugin.smd", "copiedplugin.SMD", "CopiedPlugin.smd"},  // case ignored, as on Windows
      {"Engine.so", "Engine.dll", "Engine.so"},                      // configurations name ".dll"
      {"Unrelated.smd", "TestModule.smd", "TestModule.smd"},         // beside the program
  };
  for (const Row& row : rows) {
    std::string dir = FolderWithModuleCopy(row.sCopyAs);
    CScopedCurrentDir cwd(dir);
    HMODULE h = LoadLibraryA(row.sAsked.c_str());
    ASSERT_NE(h, nullptr) << row.sAsked;
    EXPECT_EQ(CallAnswer(h), 1001);
    char name[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(h, name, MAX_PATH), 0u);
    // Only the file name part is compared, and it is the name on disk, not the one asked:
    // "copiedplugin.SMD" reports CopiedPlugin.smd and "Engine.dll" reports Engine.so.
    EXPECT_EQ(std::filesystem::path(name).filename().string(), row.sExpectedFileName);
    EXPECT_TRUE(FreeLibrary(h));
  }
}

TEST(LibraryLoader, MissingOrBrokenFilesReportTheirErrors) {
  std::string dir = MakeTempDir();
  CScopedCurrentDir cwd(dir);
  // A file that exists but is no library, so ERROR_BAD_EXE_FORMAT can be told apart from the
  // not-found code.
  std::ofstream("NotALibrary.smd") << "plain text, not a library";
  struct Row {
    const char* szName;
    DWORD dwError;
  } rows[] = {
      {"Missing.smd", ERROR_MOD_NOT_FOUND},      {"Missing.dll", ERROR_MOD_NOT_FOUND},
      {"Sub\\Missing.smd", ERROR_MOD_NOT_FOUND}, {"/nonexistent/folder/Missing.so", ERROR_MOD_NOT_FOUND},
      {"NotALibrary.smd", ERROR_BAD_EXE_FORMAT},
  };
  for (const Row& row : rows) {
    // Cleared first, so a code left by an earlier row cannot make the check pass.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(row.szName), nullptr) << row.szName;
    EXPECT_EQ(GetLastError(), row.dwError) << row.szName;
  }
}

TEST(LibraryLoader, CountsLoadsOfOneFileOnOneHandle) {
  std::string dir = FolderWithModuleCopy("Counted.smd");
  CScopedCurrentDir cwd(dir);
  HMODULE first = LoadLibraryA("Counted.smd");
  // The full path names the same file as the bare name, so both loads share one handle and one
  // count.
  HMODULE second = LoadLibraryA((dir + "/Counted.smd").c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // The lookup ignores case and adds no load: two frees are enough to unload, as the last check
  // shows.
  EXPECT_EQ(GetModuleHandleA("counted.smd"), first);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(CallAnswer(second), 1001);  // still loaded: one load is left
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_FALSE(FreeLibrary(second));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetModuleHandleA("Counted.smd"), nullptr);
}

TEST(LibraryLoader, MissingNamesAndOrdinalsGiveProcNotFound) {
  HMODULE h = LoadLibraryA(TOLVEK_TEST_MODULE_PATH);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetProcAddress(h, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);
  // MAKEINTRESOURCEA(1) asks by ordinal 1, which is refused with the same code as a missing name.
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);
  FreeLibrary(h);
}

TEST(LibraryLoader, SystemLibraryNamesStandForTheLayer) {
  // A system library name loads the layer itself, so the addresses it gives are the layer's own
  // functions.
  HMODULE h = LoadLibraryA("user32.dll");
  ASSERT_NE(h, nullptr);
  // A function the layer provides is found by name.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(h, "GetLastError")),
            reinterpret_cast<void*>(&GetLastError));
  EXPECT_EQ(GetProcAddress(h, "NoSuchUser32Function"), nullptr);
  EXPECT_TRUE(FreeLibrary(h));
}

TEST(ModuleFileName, NamesTheProgramAndCutsWithTheWindowsRule) {
  char full[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, full, MAX_PATH);
  ASSERT_GT(n, 0u);
  // canonical resolves the /proc/self/exe link to the program's real path.
  EXPECT_EQ(std::filesystem::path(full), std::filesystem::canonical("/proc/self/exe"));
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
  char small[5];
  // A buffer too small follows the Windows rule: 4 characters and the terminating null fill the 5
  // bytes, the return is the buffer size 5, and ERROR_INSUFFICIENT_BUFFER is set.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
  EXPECT_EQ(std::string(small), std::string(full, 4));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}
