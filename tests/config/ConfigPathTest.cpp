// The application's configuration path and switches taken from the process command line.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/PlatformTestHooks.h"
#include "config/CMyD3DApplication.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test starts in a new temporary folder that stays the current folder while the fixture
// lives. The folder holds three configuration files with iCOMx values 1, 2 and 3, so the iCOMx
// read back shows which file the application chose.
class ConfigPathTest : public ::testing::Test {
 protected:
  // The files are written by relative name, so the folder must be made current before they are
  // written. The final TakeRecordedBoxes drains any boxes recorded earlier, so later checks count
  // only this test's boxes.
  void SetUp() override {
    m_sDir = MakeTempDir();
    m_pCwd = std::make_unique<CScopedCurrentDir>(m_sDir);
    std::ofstream("Config.sci") << "SimulatorConfig_Section\n{\n iCOMx 1\n}\n";
    std::ofstream("Station2.sci") << "SimulatorConfig_Section\n{\n iCOMx 2\n}\n";
    std::ofstream("my station.sci") << "SimulatorConfig_Section\n{\n iCOMx 3\n}\n";
    TakeRecordedBoxes();
  }
  std::string m_sDir;
  // Held by pointer so it can be created in SetUp, after the folder exists. It restores the
  // previous folder when the fixture is destroyed.
  std::unique_ptr<CScopedCurrentDir> m_pCwd;
};

}  // namespace

// Each row gives a command line, the expected sConfigPath and that file's iCOMx. The switch works
// with '-' or '/' and after another switch, and a quoted name keeps its space. Text that only
// appears inside the program path, as in the last two rows, falls back to Config.sci.
TEST_F(ConfigPathTest, ApplicationReadsTheFileNamedAfterTheSwitch) {
  struct Row {
    const char* szCommandLine;
    const char* szPath;
    int iCOMx;
  } rows[] = {
      {"/opt/tolvek/Tolvek3D_KRV", "Config.sci", 1},
      {"/opt/tolvek/Tolvek3D_KRV -sci Station2.sci", "Station2.sci", 2},
      {"/opt/tolvek/Tolvek3D_KRV -info /sci Station2.sci", "Station2.sci", 2},
      {"/opt/tolvek/Tolvek3D_KRV -sci \"my station.sci\"", "my station.sci", 3},
      // A folder of the program's path that looks like the switch is not one.
      {"/opt/science/Tolvek3D_KRV", "Config.sci", 1},
      {"\"/home/trainer/-sci Station2.sci/Tolvek3D_KRV\"", "Config.sci", 1},
  };
  // The application is built after each PlatformSetCommandLine, so each object reads its own row's
  // line during construction.
  for (const Row& row : rows) {
    PlatformSetCommandLine(row.szCommandLine);
    CMyD3DApplication app;
    EXPECT_STREQ(app.m_HostConfig.sConfigPath, row.szPath) << row.szCommandLine;
    EXPECT_EQ(app.m_HostConfig.iCOMx, row.iCOMx) << row.szCommandLine;
  }
  // No row, including the fallback ones, may raise an error box.
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ConfigPathTest, PathTooLongForTheRecordIsRefusedWithAMessage) {
  // 260 'p' characters plus ".sci" give a 264-character name, which is expected to be refused
  // before any file is read.
  PlatformSetCommandLine("/opt/tolvek/Tolvek3D_KRV -sci " + std::string(260, 'p') + ".sci");
  CMyD3DApplication app;
  EXPECT_STREQ(app.m_HostConfig.sConfigPath, "");
  // Nothing was read: the values before the first read stay.
  EXPECT_EQ(app.m_HostConfig.iCOMx, 0);
  EXPECT_EQ(app.m_HostConfig.iDoNotUse1stMonitor, 1);
  EXPECT_FALSE(app.m_HostConfig.bTouchInWin8As7);
  // The refusal shows exactly one box, captioned ERROR, whose text contains "too long".
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "ERROR");
  EXPECT_NE(boxes[0].sText.find("too long"), std::string::npos) << boxes[0].sText;
}

// In the third row the switch text sits inside a folder name of the program path, so it must not
// count and 0 is expected. In the second row the '/' form is still found after another switch and
// its value.
TEST_F(ConfigPathTest, FirstMonitorSwitchCountsOnlyAfterTheProgramPath) {
  struct Row {
    const char* szCommandLine;
    int iDoNotUse1stMonitor;
  } rows[] = {
      {"/opt/tolvek/Tolvek3D_KRV -DoNotUse1stMonitor", 1},
      {"/opt/tolvek/Tolvek3D_KRV -sci Config.sci /DoNotUse1stMonitor", 1},
      {"/opt/x-DoNotUse1stMonitor/Tolvek3D_KRV", 0},
  };
  for (const Row& row : rows) {
    PlatformSetCommandLine(row.szCommandLine);
    CMyD3DApplication app;
    EXPECT_EQ(app.m_HostConfig.iDoNotUse1stMonitor, row.iDoNotUse1stMonitor) << row.szCommandLine;
  }
}

// Config.sci is overwritten with both second-monitor size keys. With one fake monitor the result
// is expected to come from sResolution_Mon2 (800). With two monitors sResolution2nd wins
// (1280x1024).
TEST_F(ConfigPathTest, SecondMonitorSizeNeedsASecondDisplayMonitor) {
  std::ofstream("Config.sci")
      << "SimulatorConfig_Section\n{\n sResolution_Mon2 800x600\n sResolution2nd 1280x1024\n}\n";
  SFakeMonitor first, second;
  first.rcMonitor = {0, 0, 1920, 1080};
  first.bPrimary = true;
  second.rcMonitor = {1920, 0, 3200, 1024};
  // Only the primary monitor is present, so sResolution2nd must be ignored.
  PlatformSetFakeMonitors({first});
  {
    CMyD3DApplication app;
    EXPECT_EQ(app.m_HostConfig.iResolutionWidth[1], 800);
  }
  PlatformSetFakeMonitors({first, second});
  {
    CMyD3DApplication app;
    EXPECT_EQ(app.m_HostConfig.iResolutionWidth[1], 1280);
    EXPECT_EQ(app.m_HostConfig.iResolutionHeight[1], 1024);
  }
  // Resets the fake monitor list to empty so the two-monitor setup does not carry into later
  // tests.
  PlatformSetFakeMonitors({});
}
