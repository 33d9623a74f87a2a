// The resource library "data.smr": names to ids, INFO trees from resources, the configuration read from it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <boost/property_tree/ptree.hpp>

#include "framework/FindDataResource.h"
#include "config/CMyD3DApplication.h"
#include "tests/support/ResourceLibraryWriter.h"
#include "tests/support/TestSupport.h"

namespace {

// A library in a fresh folder, loaded for the test's lifetime.
class LoadedLibrary {
 public:
  // Writes the library into a fresh temporary folder and loads it. Both steps only record
  // non-fatal expectations, so a failed write or load lets the test go on with a null handle, and
  // the test's own checks then fail.
  explicit LoadedLibrary(const CResourceLibraryWriter& writer) {
    m_sPath = MakeTempDir() + "/data.smr";
    EXPECT_TRUE(writer.WriteFile(m_sPath));
    m_hLibrary = LoadLibraryA(m_sPath.c_str());
    EXPECT_NE(m_hLibrary, nullptr);
  }
  // FreeLibrary runs only when loading succeeded, so a failed load never frees a null handle.
  ~LoadedLibrary() {
    if (m_hLibrary) FreeLibrary(m_hLibrary);
  }
  // The handle stays owned by this object until its destructor; callers must not free it.
  HMODULE Handle() const { return m_hLibrary; }

 private:
  std::string m_sPath;
  HMODULE m_hLibrary = nullptr;
};

// Lets a test name a resource by its number: MAKEINTRESOURCEA turns the integer id into the
// pointer form the Windows resource functions take. The type defaults to DX3D_SCI, the
// configuration type. The tests expect 0 when the resource was used and 1 when the caller must
// read the disk instead.
int ReadTree(HMODULE hLibrary, int iId, boost::property_tree::ptree& tree, const char* szType = "DX3D_SCI") {
  return CMyD3DApplication::ReadPTreeFromResource(hLibrary, MAKEINTRESOURCEA(iId), szType, tree);
}

}  // namespace

// Windows keeps a string table in blocks of 16 ids. Ids 3 and 20 therefore fall in different
// blocks (0-15 and 16-31). Ids 33 and 35 share the block 32-47. The rows below check which id each
// duplicated name resolves to.
TEST(ResourceLibrary, FileNamesAreFoundByTheirStringTableId) {
  const std::string sLong(300, 'L');
  CResourceLibraryWriter writer;
  writer.AddString(0, "Zero.sci");
  writer.AddString(1, "Config.sci");
  writer.AddString(3, "Twice.x");
  writer.AddString(17, "Halcora.sdi");
  writer.AddString(20, "Twice.x");
  writer.AddString(33, "Room.X");
  writer.AddString(35, "Room.X");
  // The 300-character entry sits at id 40; its whole text and its 255- and 254-character prefixes
  // are all looked up below.
  writer.AddString(40, sLong);
  LoadedLibrary library(writer);

  struct Row {
    std::string sName;
    int iId;
  } rows[] = {
      {"Config.sci", 1},
      {"Halcora.sdi", 17},
      {"Room.X", 33},  // the lowest id of a block wins
      {"Twice.x", 3},  // the first block wins
      {"room.x", 0},   // case-sensitive
      {"Config", 0},
      {"", 0},
      {"Zero.sci", 0},  // id 0 cannot be told from "not found"
      // An entry longer than 255 characters is cut on loading and never matches.
      {sLong, 0},
      {sLong.substr(0, 255), 0},
      {sLong.substr(0, 254), 0},
  };
  // Only the first 20 characters of a name go into the failure message, so the 300-character row
  // stays readable.
  for (const Row& row : rows)
    EXPECT_EQ(FindDataResource(row.sName.c_str(), library.Handle()), row.iId) << row.sName.substr(0, 20);
  // A null module handle and a null name both give 0, the same value as a name that is not found.
  EXPECT_EQ(FindDataResource("Config.sci", nullptr), 0);
  EXPECT_EQ(FindDataResource(nullptr, library.Handle()), 0);

  // This library has a DX3D_SCI resource 1 but no string table. The lookup still returns 0,
  // because the name has nothing to map it to an id.
  CResourceLibraryWriter withoutStrings;
  withoutStrings.AddResource("DX3D_SCI", 1, "A 1");
  LoadedLibrary noTable(withoutStrings);
  EXPECT_EQ(FindDataResource("Config.sci", noTable.Handle()), 0);
}

TEST(ResourceLibrary, TreeIsParsedFromTheResourceTextUpToItsFirstZeroByte) {
  CResourceLibraryWriter writer;
  // Passing the length 33 keeps the embedded zero byte, where a plain literal would end the string
  // there. The text after the zero is cut to "{{{ not I", which would not parse if it were read.
  writer.AddResource("DX3D_SCI", 1, std::string("Section\n{\n  iValue 5\n}\n\0{{{ not INFO", 33));
  writer.AddResource("DX3D_SCI", 2, "First 1\nLast \"end of resource\"");  // no zero byte at all
  writer.AddResource("DX3D_SCI", 3, "");
  writer.AddResource("DX3D_SDI", 4, "Scene 1");
  LoadedLibrary library(writer);
  // Drains boxes recorded earlier, so the check at the end sees only boxes caused by these reads.
  TakeRecordedBoxes();

  boost::property_tree::ptree tree;
  EXPECT_EQ(ReadTree(library.Handle(), 1, tree), 0);
  EXPECT_EQ(tree.get<int>("Section.iValue"), 5);
  // One top-level child shows that nothing after the zero byte reached the parser.
  EXPECT_EQ(tree.size(), 1u);

  tree.clear();
  // Resource 2 has no terminating zero, yet its last quoted value comes back whole.
  EXPECT_EQ(ReadTree(library.Handle(), 2, tree), 0);
  EXPECT_EQ(tree.get<std::string>("Last"), "end of resource");

  // Unusable resources send the caller to the disk: missing, empty, of another type, number 0.
  for (int iId : {0, 3, 4, 99}) {
    // The tree is cleared before each read, so an empty tree afterwards shows the reader added
    // nothing.
    tree.clear();
    // Id 0 is the number 0, id 3 is empty, id 4 has type DX3D_SDI rather than the default
    // DX3D_SCI, and id 99 does not exist.
    EXPECT_EQ(ReadTree(library.Handle(), iId, tree), 1) << iId;
    EXPECT_TRUE(tree.empty()) << iId;
  }
  EXPECT_EQ(ReadTree(nullptr, 1, tree), 1);
  // The same resource 4, read with its own type, is used, so the requested type must match the
  // stored one.
  EXPECT_EQ(ReadTree(library.Handle(), 4, tree, "DX3D_SDI"), 0);
  // None of the fallback cases shows a message; only text that fails to parse does, as the next
  // test checks.
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST(ResourceLibrary, ResourceThatIsNotInfoIsShownOnceAndGivesAnEmptyTree) {
  CResourceLibraryWriter writer;
  // The section's brace is never closed, so the INFO parser fails.
  writer.AddResource("DX3D_SCI", 1, "Section\n{\n  iValue 5\n");
  LoadedLibrary library(writer);
  TakeRecordedBoxes();

  boost::property_tree::ptree tree;
  // The result is 0: the resource counts as used, so the caller does not fall back to the disk,
  // even though the tree stays empty.
  EXPECT_EQ(ReadTree(library.Handle(), 1, tree), 0);
  EXPECT_TRUE(tree.empty());
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "ERROR");
  const std::string sPrefix = "Error loading PTree file form Resource (";
  EXPECT_EQ(boxes[0].sText.substr(0, sPrefix.size()), sPrefix) << boxes[0].sText;
  // Past the prefix, the text must hold at least one more character before the closing ").\n",
  // which are the parser's words between the parentheses.
  EXPECT_GT(boxes[0].sText.size(), sPrefix.size() + 3);
  EXPECT_EQ(boxes[0].sText.substr(boxes[0].sText.size() - 3), ").\n");
}

namespace {

// A folder with a resource library and a disk configuration, made the current folder.
class ConfigFromLibraryTest : public ::testing::Test {
 protected:
  // Each test gets a fresh folder made current. The disk Config.sci sets iCOMx to 9, so a 9 shows
  // a disk read and a 5 shows a library read.
  void SetUp() override {
    m_sDir = MakeTempDir();
    m_pCwd = std::make_unique<CScopedCurrentDir>(m_sDir);
    std::ofstream("Config.sci") << "SimulatorConfig_Section\n{\n iCOMx 9\n}\n";
    TakeRecordedBoxes();
  }
  // String id 7 maps the name Config.sci to DX3D_SCI resource 7, which holds the given text. The
  // file is written as data.smr in the current folder; the tests expect the application to load it
  // from there.
  void WriteLibrary(const std::string& sConfigText) {
    CResourceLibraryWriter writer;
    writer.AddString(2, "Readme.txt");
    writer.AddString(7, "Config.sci");
    writer.AddResource("DX3D_SCI", 7, sConfigText);
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test carries on.
    ASSERT_TRUE(writer.WriteFile(m_sDir + "/data.smr"));
  }
  std::string m_sDir;
  std::unique_ptr<CScopedCurrentDir> m_pCwd;
};

}  // namespace

TEST_F(ConfigFromLibraryTest, ConfigurationComesFromTheLibraryWhileItIsLoaded) {
  WriteLibrary(
      "SimulatorConfig_Section\n{\n iCOMx 5\n bGFXFromResource 1\n}\n"
      "SimModules_DLL\n{\n M\n {\n  sSerializableName FromLibrary\n }\n}\n");
  {
    CMyD3DApplication app;
    EXPECT_NE(g_hResourceLibrary, nullptr);
    EXPECT_EQ(app.m_HostConfig.iCOMx, 5);
    EXPECT_TRUE(app.m_HostConfig.bGFXFromResource);
    ASSERT_EQ(app.m_SimModuleDescriptions.size(), 1u);
    EXPECT_EQ(app.m_SimModuleDescriptions[0].m_sSerializableName, "FromLibrary");

    // A name the library does not list is read from the disk.
    std::ofstream("Station2.sci") << "SimulatorConfig_Section\n{\n iCOMx 2\n}\n";
    EXPECT_EQ(app.LoadConfig("Station2.sci"), S_OK);
    EXPECT_EQ(app.m_HostConfig.iCOMx, 2);
    // That file switched the resource mode off: the disk copy of Config.sci is read now.
    EXPECT_FALSE(app.m_HostConfig.bGFXFromResource);
    EXPECT_EQ(app.LoadConfig("Config.sci"), S_OK);
    EXPECT_EQ(app.m_HostConfig.iCOMx, 9);
  }
  EXPECT_EQ(g_hResourceLibrary, nullptr);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ConfigFromLibraryTest, BrokenConfigurationResourceIsNotReplacedByTheDiskFile) {
  WriteLibrary("SimulatorConfig_Section\n{\n iCOMx 5\n");
  CMyD3DApplication app;
  EXPECT_EQ(app.m_HostConfig.iCOMx, 0);
  EXPECT_FALSE(app.m_HostConfig.bGFXFromResource);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].sText.find("form Resource"), std::string::npos) << boxes[0].sText;
}

TEST_F(ConfigFromLibraryTest, WithoutLibraryTheDiskFileIsRead) {
  CMyD3DApplication app;
  EXPECT_EQ(g_hResourceLibrary, nullptr);
  EXPECT_FALSE(app.m_HostConfig.bGFXFromResource);
  EXPECT_EQ(app.m_HostConfig.iCOMx, 9);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}
