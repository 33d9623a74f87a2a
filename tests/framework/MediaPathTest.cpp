// ResolveMediaPath: the full path, the bare name in the current folder, then the media folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/MediaPath.h"
#include "tests/support/TestSupport.h"

namespace {

class MediaPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sDir = MakeTempDir();
    m_pCwd = std::make_unique<CScopedCurrentDir>(m_sDir);
  }
  void Touch(const std::string& sRelative) {
    std::filesystem::path path = std::filesystem::path(m_sDir) / sRelative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  std::string Resolve(const char* szFile, const char* szMediaDir, HRESULT hrExpected = S_OK) {
    char sz[MAX_PATH] = "";
    EXPECT_EQ(ResolveMediaPath(sz, MAX_PATH, szFile, szMediaDir), hrExpected) << szFile;
    return sz;
  }
  std::string m_sDir;
  std::unique_ptr<CScopedCurrentDir> m_pCwd;
};

}  // namespace

TEST_F(MediaPathTest, FindsTheFileWhereItIs) {
  Touch("GFX/Room1.x");
  Touch("Pump.x");
  // An existing file: its full path, also when written with backslashes and another case.
  EXPECT_EQ(Resolve("GFX/Room1.x", nullptr), m_sDir + "/GFX/Room1.x");
  EXPECT_EQ(Resolve("gfx\\ROOM1.X", nullptr).substr(0, m_sDir.size()), m_sDir);
  // Missing under its folder but present in the current folder: the bare name.
  EXPECT_EQ(Resolve("Meshes\\Pump.x", nullptr), "Pump.x");
  // A folder is not a file.
  EXPECT_EQ(Resolve("GFX", "Media"), "Media\\GFX");
}

TEST_F(MediaPathTest, MissingFileGivesTheLastCandidate) {
  EXPECT_EQ(Resolve("Missing.x", nullptr), m_sDir + "/Missing.x");
  EXPECT_EQ(Resolve("Sub\\Missing.x", "Modules\\Cooling"), "Modules\\Cooling\\Missing.x");
  // The media folder is remembered for later calls without one.
  EXPECT_EQ(Resolve("Other.x", nullptr), "Modules\\Cooling\\Other.x");
  EXPECT_EQ(Resolve("Other.x", ""), m_sDir + "/Other.x");
}

TEST_F(MediaPathTest, BadArgumentsAndPathsThatDoNotFitFail) {
  char sz[MAX_PATH];
  EXPECT_EQ(ResolveMediaPath(nullptr, MAX_PATH, "a.x", nullptr), E_INVALIDARG);
  EXPECT_EQ(ResolveMediaPath(sz, 0, "a.x", nullptr), E_INVALIDARG);
  EXPECT_EQ(ResolveMediaPath(sz, MAX_PATH, nullptr, nullptr), E_INVALIDARG);
  // The full path does not fit the buffer.
  char szSmall[8];
  EXPECT_EQ(ResolveMediaPath(szSmall, sizeof(szSmall), "a.x", nullptr), E_FAIL);
  // The media folder and the name do not fit together.
  std::string sLongDir(250, 'd');
  EXPECT_EQ(ResolveMediaPath(sz, MAX_PATH, "0123456789.x", sLongDir.c_str()), E_INVALIDARG);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(MediaPathTest, WarningFormShowsABoxOnFailure) {
  char sz[MAX_PATH];
  EXPECT_EQ(ResolveMediaPathOrWarn(nullptr, sz, MAX_PATH, "Missing.x", "Media"), S_OK);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  EXPECT_EQ(ResolveMediaPathOrWarn(nullptr, sz, MAX_PATH, nullptr, nullptr), E_INVALIDARG);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "ERROR");
  EXPECT_EQ(boxes[0].sText.rfind("Could not find file '", 0), 0u) << boxes[0].sText;
  std::string sLongDir(250, 'd');
  EXPECT_EQ(ResolveMediaPathCch(sz, MAX_PATH, "0123456789.x", sLongDir.c_str()), E_INVALIDARG);
  EXPECT_EQ(ResolveMediaPathOrWarn(nullptr, sz, MAX_PATH, "0123456789.x", nullptr), E_INVALIDARG);
  boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText, "Could not find file '0123456789.x'.\n");
}
