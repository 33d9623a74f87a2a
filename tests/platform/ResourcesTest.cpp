// Resources read from a fixture resource library: string tables, custom types, enumeration, errors.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/Windows.h"
#include "tests/support/ResourceLibraryWriter.h"
#include "tests/support/TestSupport.h"

namespace {

// A library as the simulator's "data.smr" holds it: file names in the string table, and each
// file under the id of its name.
CResourceLibraryWriter DataLibrary() {
  // Ids 1, 17 and 18 fall in string blocks 1 and 2 (ids 0-15 and 16-31), so both blocks have unset
  // slots. Id 17 names both a string and a DX3D_SCI resource, and the lookups below keep them
  // apart by type.
  CResourceLibraryWriter w;
  w.AddString(1, "Scene.sdi");
  w.AddString(17, "Config.sci");
  w.AddString(18, "K\xc3\xbchler \xe2\x82\xac");  // "Kühler €"
  // The explicit length keeps the embedded zero byte and the text after it, so the checks below
  // show that sizes come from the resource entry and not from a terminator.
  w.AddResource("DX3D_SCI", 17, std::string("SimulatorConfig_Section\n{\n}\n\0trailing", 38));
  w.AddResource("DX3D_SDI", 1, "Rooms_Section { }");
  // A named type and a named resource; the table below finds them by names in another case.
  w.AddResource("WAVE", "BEEP", "RIFF....WAVE");
  // Type 10 is given as a number; the table finds it as RT_RCDATA.
  w.AddResource(10, 5, "raw");
  return w;
}

// Writes a library as data.smr into a fresh temp folder and loads it. h stays null when loading
// fails, which each test asserts before use, and the destructor frees only a loaded handle.
struct CLoadedLibrary {
  HMODULE h = nullptr;
  explicit CLoadedLibrary(const CResourceLibraryWriter& w) {
    std::string path = MakeTempDir() + "/data.smr";
    w.WriteFile(path);
    h = LoadLibraryA(path.c_str());
  }
  ~CLoadedLibrary() {
    if (h) FreeLibrary(h);
  }
};

// Takes the length from SizeofResource so that embedded zeros survive. A missing resource gives a
// marker text that no expected row equals.
std::string ResourceBytes(HMODULE h, LPCSTR name, LPCSTR type) {
  HRSRC r = FindResourceA(h, name, type);
  if (!r) return "<not found>";
  const void* p = LockResource(LoadResource(h, r));
  return std::string(static_cast<const char*>(p), SizeofResource(h, r));
}

// Records integer names as "#n" and text names as given, and returns FALSE once two names are
// held, which stops the enumeration.
BOOL CollectName(HMODULE, LPCSTR, LPSTR lpName, LONG_PTR lParam) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(lParam);
  names->push_back(IS_INTRESOURCE(lpName) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(lpName))
                                          : lpName);
  return names->size() < 2;  // stop after the second name
}

}  // namespace

TEST(ResourceLibrary, YieldsStringTableEntriesAndCustomTypes) {
  CLoadedLibrary lib(DataLibrary());
  ASSERT_NE(lib.h, nullptr);
  char text[256];
  // The count excludes the terminator: Config.sci is 10 characters.
  EXPECT_EQ(LoadStringA(lib.h, 17, text, sizeof text), 10);
  EXPECT_STREQ(text, "Config.sci");
  // The string is stored as UTF-8 and returned in the ANSI code page, where the two-byte u-umlaut
  // and the three-byte euro sign become one byte each, giving 8.
  EXPECT_EQ(LoadStringA(lib.h, 18, text, sizeof text), 8);
  EXPECT_STREQ(text, "K\xfchler \x80");           // Windows-1252
  // A buffer of 5 holds 4 characters and the terminator, and only those 4 are counted.
  EXPECT_EQ(LoadStringA(lib.h, 17, text, 5), 4);  // cut to the buffer
  EXPECT_STREQ(text, "Conf");
  // Id 2 shares block 1 with id 1 but was never set, so it reads as length 0 with an emptied
  // buffer.
  EXPECT_EQ(LoadStringA(lib.h, 2, text, sizeof text), 0);  // empty slot of a block
  EXPECT_STREQ(text, "");

  struct Row {
    LPCSTR name, type;
    std::string sExpected;
  } rows[] = {
      {MAKEINTRESOURCEA(17), "DX3D_SCI", std::string("SimulatorConfig_Section\n{\n}\n\0trailing", 38)},
      {"#17", "dx3d_sci", std::string("SimulatorConfig_Section\n{\n}\n\0trailing", 38)},
      {MAKEINTRESOURCEA(1), "DX3D_SDI", "Rooms_Section { }"},
      {"beep", "Wave", "RIFF....WAVE"},
      {MAKEINTRESOURCEA(5), RT_RCDATA, "raw"},
  };
  // "#17" as text finds the integer id 17, type names match in any case, and RT_RCDATA matches the
  // numeric type 10.
  for (const Row& row : rows) EXPECT_EQ(ResourceBytes(lib.h, row.name, row.type), row.sExpected);

  // The wide lookup finds the same entry and reports its full 38 bytes.
  HRSRC r = FindResourceW(lib.h, MAKEINTRESOURCEW(17), L"DX3D_SCI");
  EXPECT_EQ(SizeofResource(lib.h, r), 38u);
}

TEST(ResourceLibrary, ReportsMissingTypesNamesAndSections) {
  CLoadedLibrary lib(DataLibrary());
  ASSERT_NE(lib.h, nullptr);
  // The row that expects ERROR_RESOURCE_DATA_NOT_FOUND shows this module holds no resources.
  HMODULE plugin = LoadLibraryA(TOLVEK_TEST_MODULE_PATH);
  ASSERT_NE(plugin, nullptr);
  struct Row {
    HMODULE h;
    LPCSTR name, type;
    DWORD dwError;
  } rows[] = {
      {lib.h, MAKEINTRESOURCEA(17), "DX3D_XFILE", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {lib.h, MAKEINTRESOURCEA(0), "DX3D_SCI", ERROR_RESOURCE_NAME_NOT_FOUND},
      {lib.h, "Config.sci", "DX3D_SCI", ERROR_RESOURCE_NAME_NOT_FOUND},
      {plugin, MAKEINTRESOURCEA(17), "DX3D_SCI", ERROR_RESOURCE_DATA_NOT_FOUND},
      {nullptr, MAKEINTRESOURCEA(101), "WAVE", ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  // Each miss has its own code: an unknown type, an unknown id (0, or the text "Config.sci" where
  // only id 17 exists), a module without resources, and a null module. Clearing the last error
  // first keeps a stale code from passing.
  for (const Row& row : rows) {
    SetLastError(0);
    EXPECT_EQ(FindResourceA(row.h, row.name, row.type), nullptr);
    EXPECT_EQ(GetLastError(), row.dwError);
  }
  EXPECT_EQ(GetProcAddress(lib.h, "DllMain"), nullptr);  // nothing in a resource library runs
  FreeLibrary(plugin);
}

TEST(ResourceLibrary, EnumeratesNamesInDirectoryOrderUntilTheCallbackStops) {
  CLoadedLibrary lib(DataLibrary());
  ASSERT_NE(lib.h, nullptr);
  std::vector<std::string> names;
  // The string table enumerates its block ids, not its string ids. The callback stops after two
  // names, so the call returns FALSE with the user-stop code.
  EXPECT_FALSE(EnumResourceNamesA(lib.h, RT_STRING, CollectName, reinterpret_cast<LONG_PTR>(&names)));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_ENUM_USER_STOP);
  EXPECT_EQ(names, (std::vector<std::string>{"#1", "#2"}));  // blocks of ids 0-15 and 16-31

  // One numbered and one text-named resource under one type. The PE directory keeps named entries
  // before id entries, which the order checked below follows.
  CResourceLibraryWriter w;
  w.AddResource("DX3D_DDS", 7, "a");
  w.AddResource("DX3D_DDS", "PALETTE", "b");
  CLoadedLibrary mixed(w);
  names.clear();
  // Same as CollectName, but it never stops.
  auto collectAll = [](HMODULE, LPCSTR, LPSTR lpName, LONG_PTR lParam) -> BOOL {
    reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(
        IS_INTRESOURCE(lpName) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(lpName)) : lpName);
    return TRUE;
  };
  EXPECT_TRUE(EnumResourceNamesA(mixed.h, "DX3D_DDS", collectAll, reinterpret_cast<LONG_PTR>(&names)));
  EXPECT_EQ(names, (std::vector<std::string>{"PALETTE", "#7"}));  // texts first
  EXPECT_FALSE(EnumResourceNamesA(mixed.h, "DX3D_SCI", collectAll, 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_TYPE_NOT_FOUND);
}

TEST(ResourceLibrary, BrokenFilesAreRefusedWithoutReadingPastThem) {
  // Each broken file is the good library with one change, so a refusal comes from that change
  // alone.
  const std::string good = DataLibrary().Build();
  auto withU32 = [&](size_t offset, uint32_t value) {
    std::string s = good;
    std::memcpy(&s[offset], &value, 4);
    return s;
  };
  // These offsets take the resource section to start at 0x200. rsrc + 16 is the first entry after
  // the 16-byte root header, and + 4 is that entry's offset field, whose top bit marks a
  // subdirectory.
  const size_t rsrc = 0x200;
  uint32_t firstTypeTable = 0;
  // Kept so that the second type's entry can be pointed at the first type's name table.
  std::memcpy(&firstTypeTable, &good[rsrc + 16 + 4], 4);
  // More resources than a library may hold: 65538 under two types.
  CResourceLibraryWriter many;
  // i runs from 0 to 32768 inclusive, so each of the two types holds 32769 ids.
  for (unsigned i = 0; i <= 32768; ++i) {
    many.AddResource(10, i, "");
    many.AddResource(11, i, "");
  }
  struct Row {
    const char* szWhat;
    std::string sBytes;
  } rows[] = {
      {"headers only", good.substr(0, 0x180)},
      {"section cut short", good.substr(0, rsrc + 0x20)},
      {"no PE signature", withU32(0x40, 0x12345678)},
      {"header offset past the end", withU32(0x3C, 0x7FFFFFF0)},
      {"type directory outside the section", withU32(rsrc + 16 + 4, 0x80000000u | 0x00FFFFF0)},
      {"first type without its name level", withU32(rsrc + 16 + 4, 0x00000020)},
      // Tables shared between entries would list their resources again under every path to them.
      {"two types sharing one name table", withU32(rsrc + 24 + 4, firstTypeTable)},
      {"a type naming the root table", withU32(rsrc + 16 + 4, 0x80000000u)},
      {"more than 65536 resources", many.Build()},
  };
  // Every row reuses the same path and must fail with ERROR_BAD_EXE_FORMAT; szWhat names the row
  // that failed.
  for (const Row& row : rows) {
    std::string path = MakeTempDir() + "/broken.smr";
    std::ofstream(path, std::ios::binary) << row.sBytes;
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr) << row.szWhat;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_BAD_EXE_FORMAT) << row.szWhat;
  }
}
