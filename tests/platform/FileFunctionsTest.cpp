// File functions on names written the Windows way: attributes, full paths, the current folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Windows.h"
#include "tests/support/TestSupport.h"

// Backslashes and letter case that differ from the disk still find the file and the folder.
TEST(FileAttributes, FindsWindowsNamesAndTellsWhatIsMissing) {
  std::string dir = MakeTempDir();
  std::filesystem::create_directories(dir + "/Setups");
  std::ofstream(dir + "/Setups/Start.ssi") << "x";
  struct Row {
    std::string sName;
    // A dwError of 0 means the last error is not checked for that row.
    DWORD dwAttributes, dwError;
  } rows[] = {
      {dir + "\\SETUPS\\start.SSI", FILE_ATTRIBUTE_NORMAL, 0},
      {dir + "\\setups", FILE_ATTRIBUTE_DIRECTORY, 0},
      {dir + "\\Setups\\Missing.ssi", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {dir + "\\NoFolder\\Start.ssi", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const Row& row : rows) {
    // Cleared first, so that an error left by an earlier row cannot pass the check.
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA(row.sName.c_str()), row.dwAttributes) << row.sName;
    if (row.dwError) {
      EXPECT_EQ(GetLastError(), row.dwError) << row.sName;
    }
  }
}

TEST(FullPathName, FoldsRelativeWindowsNamesIntoTheCurrentFolder) {
  std::string dir = MakeTempDir();
  CScopedCurrentDir cwd(dir);
  // Read after the scoped change, so the expected paths start at the folder the calls see.
  const std::string base = std::filesystem::current_path().string();
  struct Row {
    const char* szName;
    std::string sFull, sFilePart;
  } rows[] = {
      {"Config.sci", base + "/Config.sci", "Config.sci"},
      {".\\Scenes\\..\\Data\\.\\Room.sdi", base + "/Data/Room.sdi", "Room.sdi"},
      {"/opt//sim/./x.smd", "/opt/sim/x.smd", "x.smd"},
  };
  for (const Row& row : rows) {
    char buffer[MAX_PATH];
    char* filePart = nullptr;
    DWORD n = GetFullPathNameA(row.szName, MAX_PATH, buffer, &filePart);
    EXPECT_EQ(std::string(buffer), row.sFull);
    // On success the returned length excludes the terminator.
    EXPECT_EQ(n, row.sFull.size());
    ASSERT_NE(filePart, nullptr);
    EXPECT_EQ(std::string(filePart), row.sFilePart);
  }
  // Too small a buffer: nothing written, the size it needs returned (terminator included).
  char tiny[4] = "abc";
  // The needed size is base, plus "/", plus the 10 characters of Config.sci, plus the terminator,
  // which gives base.size() + 12.
  EXPECT_EQ(GetFullPathNameA("Config.sci", sizeof tiny, tiny, nullptr), base.size() + 12);
  EXPECT_STREQ(tiny, "abc");
  // An empty name yields 0.
  EXPECT_EQ(GetFullPathNameA("", MAX_PATH, tiny, nullptr), 0u);
}

TEST(CurrentDirectory, IsTheProcessFolder) {
  std::string dir = MakeTempDir();
  std::filesystem::create_directories(dir + "/RunFolder");
  CScopedCurrentDir restore(dir + "/RunFolder");
  char buffer[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
  EXPECT_EQ(std::string(buffer, n), std::filesystem::canonical(dir + "/RunFolder").string());
}

TEST(FolderFunctions, CreateCopyAndDeleteTellWhatFailed) {
  const std::string dir = MakeTempDir();
  SetLastError(0);
  // Two missing levels are not created at once; the missing parent gives ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(CreateDirectoryA((dir + "\\No\\Deeper").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(CreateDirectoryA((dir + "\\Box").c_str(), nullptr));
  // "BOX" matches the existing "Box" regardless of case.
  EXPECT_FALSE(CreateDirectoryA((dir + "\\BOX").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

  // The embedded NUL checks that the copy takes every byte, not a C string.
  WriteBytes(dir + "/Box/a.dat", std::string("a\0b", 3));
  EXPECT_TRUE(CopyFileA((dir + "\\box\\A.dat").c_str(), (dir + "\\Box\\b.dat").c_str(), FALSE));
  EXPECT_EQ(ReadFileBytes(dir + "/Box/b.dat"), std::string("a\0b", 3));
  // With the final argument TRUE, an existing target is not overwritten.
  EXPECT_FALSE(CopyFileA((dir + "\\Box\\a.dat").c_str(), (dir + "\\Box\\b.dat").c_str(), TRUE));
  // A missing source fails without creating the target.
  EXPECT_FALSE(CopyFileA((dir + "\\Box\\none.dat").c_str(), (dir + "\\Box\\c.dat").c_str(), FALSE));
  EXPECT_FALSE(std::filesystem::exists(dir + "/Box/c.dat"));

  // Two names in one list; one of them matches nothing.
  const std::string sFrom =
      dir + "\\Box\\*.DAT" + std::string(1, '\0') + dir + "\\Gone" + std::string(1, '\0');
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = sFrom.c_str();
  // The wildcard deletes the .dat files and leaves the folder, while the name that matches nothing
  // sets the result.
  EXPECT_EQ(SHFileOperationA(&op), static_cast<int>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(std::filesystem::exists(dir + "/Box/a.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/Box"));
  // An operation code the test expects refused with ERROR_INVALID_PARAMETER.
  op.wFunc = 2;
  EXPECT_EQ(SHFileOperationA(&op), static_cast<int>(ERROR_INVALID_PARAMETER));
}
