// CHostConfig read by CMyD3DApplication::LoadConfig: keys, defaults, derived values, errors, reloads.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "framework/CD3DApplication.h"
#include "scene/CRoom.h"
#include "config/ReadHostConfig.h"
#include "tests/config/ConfigTestFixture.h"

namespace {

// Text overloads turn every field type into one string form, so a single table can compare bool,
// int, double and text fields alike.
std::string Text(bool b) { return b ? "true" : "false"; }
std::string Text(int i) { return std::to_string(i); }
// A float field is promoted to double and printed with "%g" at six significant digits. For example
// 0.1f prints as "0.1" and 120.0f as "120", matching the table's written forms.
std::string Text(double d) {
  char sz[32];
  std::snprintf(sz, sizeof(sz), "%g", d);
  return sz;
}
// Fixed-size char array fields decay to const char* and use this overload.
std::string Text(const char* sz) { return sz; }
std::string Text(const std::string& s) { return s; }

// One key of SimulatorConfig_Section: the value a test file writes, the field's default and
// the value the field holds after reading that file.
struct SKeyRow {
  // Key name exactly as it appears in the file.
  const char* szKey;
  // Value written for the key; AllKeysWritten puts it in double quotes.
  const char* szWritten;
  // Reads the field from a CHostConfig and formats it with the Text overload that matches the
  // field's type.
  std::function<std::string(const CHostConfig&)> get;
  std::string sDefault;
  std::string sRead;
};
// Pastes the field name into a lambda, so each row reads its own member without repeating the
// accessor by hand.
#define ROW(key, field, written, def, read)                                     \
  {                                                                             \
    key, written, [](const CHostConfig& c) { return Text(c.field); }, def, read \
  }

// Every key in reading order; each written value differs from the default.
const std::vector<SKeyRow>& KeyRows() {
  // Built once on first call and shared by every test. The vector order sets the order the keys
  // are written by AllKeysWritten.
  static const std::vector<SKeyRow> rows = {
      ROW("sSimNameOrStation", sSimNameOrStation, "Station A", "", "Station A"),
      ROW("sSimulatorVersion", sSimulatorVersion, "v2.5", "", "v2.5"),
      // Without a resource library the flag is always switched off.
      ROW("bGFXFromResource", bGFXFromResource, "1", "false", "false"),
      ROW("bDoNotLoadTextures", bDoNotLoadTextures, "1", "false", "true"),
      ROW("bLoadUncompressedXFiles", bLoadUncompressedXFiles, "true", "false", "true"),
      ROW("iLoadMapsDDSToGraphMem", iLoadMapsDDSToGraphMem, "3", "0", "3"),
      ROW("iLoadXDDSToGraphMem", iLoadXDDSToGraphMem, "4", "0", "4"),
      ROW("bPlaySounds", bPlaySounds, "0", "true", "false"),
      ROW("fCameraNearPlane", fCameraNearPlane, "0.25", "0.1", "0.25"),
      ROW("fCameraFarPlane", fCameraFarPlane, "120", "75", "120"),
      ROW("fLightningPercent", fLightningPercent, "80.5", "100", "80.5"),
      ROW("fCMKScreenZOffset", fCMKScreenZOffset, "-1.5", "0", "-1.5"),
      ROW("iZoomOutBtXOffset", iZoomOutBtXOffset, "-12", "0", "-12"),
      ROW("iZoomOutBtYOffset", iZoomOutBtYOffset, "34", "0", "34"),
      ROW("iReverseBlackOutOnRS232", iReverseBlackOutOnRS232, "2", "0", "2"),
      ROW("sWindowTitle", sWindowTitle, "Engine Room", "Marbeck", "Engine Room"),
      ROW("sResolution", sResolution, "1600x900", "Auto", "1600x900"),
      ROW("sResolution2nd", sResolution2nd, "1280x1024", "Auto", "1280x1024"),
      ROW("fCameraFovyDiv", fCameraFovyDiv, "2", "4", "2"),
      ROW("sNavButtonsFileName", sNavButtonsFileName, "Buttons.dds", "[sNavButtonsFileName]", "Buttons.dds"),
      ROW("sLanguage", sLanguage, "rus", "eng", "rus"),
      ROW("sLoadSetupOnStart", sLoadSetupOnStart, "Start.ssi", "", "Start.ssi"),
      ROW("sLoadingBmpFileName", sLoadingBmpFileName, "Loading.bmp", "", "Loading.bmp"),
      ROW("SetArrowAtSetupMapButtonCommand", SetArrowAtSetupMapButtonCommand, "Setup_Open", "", "Setup_Open"),
      ROW("iMultiMonitorsMaxCount", iMultiMonitorsMaxCount, "3", "2", "3"),
      ROW("bMultiMonitorsSet", bMultiMonitorsSet, "0", "true", "false"),
      ROW("bMultiMonitorsSwap", bMultiMonitorsSwap, "1", "false", "true"),
      ROW("fMultiMonitorsSwap2Mons", fMultiMonitorsSwap2Mons, "2.1", "1.1", "2.1"),
      ROW("bMultiMonitor3D", bMultiMonitor3D, "1", "false", "true"),
      ROW("iWindowsWithBorder", iWindowsWithBorder, "1", "0", "1"),
      ROW("iDoNotUse1stMonitor", iDoNotUse1stMonitor, "1", "0", "1"),
      ROW("iTaskbarOverlay", iTaskbarOverlay, "0", "1", "0"),
      ROW("bTouchScreenHelp", bTouchScreenHelp, "1", "false", "true"),
      ROW("bBlackBackGround", bBlackBackGround, "1", "false", "true"),
      ROW("iMapBackGround", iMapBackGround, "1", "0", "1"),
      ROW("bForceShowDiagram", bForceShowDiagram, "1", "false", "true"),
      ROW("bTouchInWin8As7", bTouchInWin8As7, "0", "true", "false"),
      ROW("bDiagToFullscreen", bDiagToFullscreen, "1", "false", "true"),
      ROW("bDiagToLowRes", bDiagToLowRes, "0", "true", "false"),
      ROW("bHideRightExitButton", bHideRightExitButton, "1", "false", "true"),
      ROW("bHideHelpAndMapButtons", bHideHelpAndMapButtons, "1", "false", "true"),
      ROW("bHelpEnabledOnStartup", bHelpEnabledOnStartup, "0", "true", "false"),
      ROW("bShowBackButton", bShowBackButton, "1", "false", "true"),
      ROW("bShowZoomOutButton", bShowZoomOutButton, "1", "false", "true"),
      ROW("bShowTechDocButton", bShowTechDocButton, "1", "false", "true"),
      ROW("bShowPauseButton", bShowPauseButton, "1", "false", "true"),
      ROW("bHideMapButton", bHideMapButton, "1", "false", "true"),
      ROW("bBottomButtonsToLastMonitor", bBottomButtonsToLastMonitor, "1", "false", "true"),
      ROW("bMonitorSynchro", bMonitorSynchro, "1", "false", "true"),
      ROW("bNormaFrameRateInBG", bNormaFrameRateInBG, "1", "false", "true"),
      ROW("bLookForDuplicated3DObjects", bLookForDuplicated3DObjects, "1", "false", "true"),
      ROW("bIgnoreIfNotFound", bIgnoreIfNotFound, "1", "false", "true"),
      ROW("bLoadAllRoomsForAllMonitors", bLoadAllRoomsForAllMonitors, "1", "false", "true"),
      ROW("iLoadRoomNoForAllMonitors1", iLoadRoomNoForAllMonitors1, "5", "0", "5"),
      ROW("iLoadRoomNoForAllMonitors2", iLoadRoomNoForAllMonitors2, "6", "0", "6"),
      ROW("iLoadRoomNoForAllMonitors3", iLoadRoomNoForAllMonitors3, "7", "0", "7"),
      ROW("iLoadRoomNoForAllMonitors4", iLoadRoomNoForAllMonitors4, "8", "0", "8"),
      ROW("bDoNotShowTolvek2DQtNotFoundMessages", bDoNotShowTolvek2DQtNotFoundMessages, "1", "false", "true"),
      ROW("bCheckForDuplicatedAssigmentsInXLS", bCheckForDuplicatedAssigmentsInXLS, "1", "false", "true"),
      ROW("iIntegrationServerVar", iIntegrationServerVar, "2", "0", "2"),
      ROW("iXStationsNo", iXStationsNo, "4", "-1", "4"),
      ROW("iUI4kScale_ManualSetup", iUI4kScale_ManualSetup, "2", "0", "2"),
      ROW("iLoadOnlySimModule", iLoadOnlySimModule, "0", "-1", "0"),
      ROW("iLoadOnlyFollowingRoom", iLoadOnlyFollowingRoom, "12", "-1", "12"),
      ROW("bNetworkVersion", bNetworkVersion, "1", "false", "true"),
      ROW("bResetDXDeviceHack", bResetDXDeviceHack, "1", "false", "true"),
      ROW("iCOMx", iCOMx, "3", "0", "3"),
      ROW("iHardwareVersion", iHardwareVersion, "2", "0", "2"),
      ROW("iSlavesCount", iSlavesCount, "5", "99", "5"),
      ROW("iMasterSlaveInstr", iMasterSlaveInstr, "150", "0", "150"),
      ROW("iShowIASOnStartup", iShowIASOnStartup, "1", "0", "1"),
      ROW("iIgnoreExitQuestion", iIgnoreExitQuestion, "1", "0", "1"),
      ROW("iBroltVersion", iBroltVersion, "2", "0", "2"),
      ROW("bShowComputerButton", bShowComputerButton, "1", "false", "true"),
      ROW("bShowMonitoringButton", bShowMonitoringButton, "1", "false", "true"),
      ROW("bShowEWorkPointButton", bShowEWorkPointButton, "1", "false", "true"),
      ROW("bShowFaultsButton", bShowFaultsButton, "1", "false", "true"),
      ROW("iShowCustom1Button82x26", iShowCustom1Button82x26, "1", "0", "1"),
      ROW("iShowCustom2Button82x26", iShowCustom2Button82x26, "2", "0", "2"),
      ROW("iShowCustom3Button82x26", iShowCustom3Button82x26, "3", "0", "3"),
      ROW("iShowCustom9Button82x26", iShowCustom9Button82x26, "9", "0", "9"),
      ROW("iShowRecordsButton82x26", iShowRecordsButton82x26, "4", "0", "4"),
      ROW("iShowStatusButton82x26", iShowStatusButton82x26, "5", "0", "5"),
      ROW("iShowButtons30x30", iShowButtons30x30, "6", "0", "6"),
      ROW("sComputerZoomBoxName", sComputerZoomBoxName, "Computer", "", "Computer"),
      ROW("iComputer2DWindow", iComputer2DWindow, "1", "0", "1"),
      ROW("bRenderWithoutTextures", bRenderWithoutTextures, "1", "false", "true"),
      ROW("bStandAloneCBTModule", bStandAloneCBTModule, "0", "true", "false"),
      ROW("bUseFX", bUseFX, "1", "false", "true"),
      ROW("iRenderQuality", iRenderQuality, "5", "10", "5"),
      ROW("iStartRoomNo", iStartRoomNo, "7", "0", "7"),
      ROW("iHideYellow3DZoomBoxes", iHideYellow3DZoomBoxes, "1", "0", "1"),
      ROW("bTurnOffDelphiPatch", bTurnOffDelphiPatch, "1", "false", "true"),
  };
  return rows;
}
#undef ROW

std::string AllKeysWritten() {
  std::string sKeys;
  // Produces one line per key, such as `iCOMx "3"`. The quotes keep values with spaces, like
  // "Station A", as a single value.
  for (const SKeyRow& row : KeyRows()) sKeys += std::string(row.szKey) + " \"" + row.szWritten + "\"\n";
  return sKeys;
}

}  // namespace

// An empty section must give every table default. fCameraFovy is expected to be pi divided by the
// default fCameraFovyDiv of 4.
TEST_F(ConfigTest, EmptyFileGivesEveryKeyItsDefault) {
  ASSERT_EQ(LoadKeys(""), S_OK);
  for (const SKeyRow& row : KeyRows()) EXPECT_EQ(row.get(Config()), row.sDefault) << row.szKey;
  EXPECT_FLOAT_EQ(Config().fCameraFovy, 3.1415927f / 4);
  EXPECT_FALSE(Config().bNoRecordingAtStart);
  EXPECT_EQ(g_iCurrentRoom, 0);
  EXPECT_EQ(g_bNo3D, 0);
  // Two monitors by default, each at its own size.
  EXPECT_EQ(Config().iResolutionWidth[0], -1);
  EXPECT_EQ(Config().iResolutionHeight[1], -1);
  // Index 2 lies past the default two monitors and holds 1024, while the two used entries hold -1.
  EXPECT_EQ(Config().iResolutionWidth[2], 1024);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// Writes every key with its non-default value. fCameraFovy then follows the written fCameraFovyDiv
// of 2 and becomes pi/2.
TEST_F(ConfigTest, FileThatSetsEveryKeyIsReadIntoEveryField) {
  ASSERT_EQ(LoadKeys(AllKeysWritten()), S_OK);
  for (const SKeyRow& row : KeyRows()) EXPECT_EQ(row.get(Config()), row.sRead) << row.szKey;
  EXPECT_FLOAT_EQ(Config().fCameraFovy, 3.1415927f / 2);
  // The only room to load becomes the current room.
  EXPECT_EQ(g_iCurrentRoom, 12);
  // sResolution "1600x900" is split into the first monitor's width and height.
  EXPECT_EQ(Config().iResolutionWidth[0], 1600);
  EXPECT_EQ(Config().iResolutionHeight[0], 900);
  EXPECT_EQ(Config().iResolutionWidth[1], -1);  // bMultiMonitorsSet off: sResolution2nd not used
  // With iMultiMonitorsMaxCount 3, index 2 is a used monitor without a size key and holds -1.
  // Index 3, past the count, holds 1024.
  EXPECT_EQ(Config().iResolutionWidth[2], -1);
  EXPECT_EQ(Config().iResolutionWidth[3], 1024);

  // A reload of a file without keys puts every field back to its default.
  ASSERT_EQ(LoadKeys(""), S_OK);
  for (const SKeyRow& row : KeyRows()) EXPECT_EQ(row.get(Config()), row.sDefault) << row.szKey;
}

// Rows cover the alternate names: they are absent, zero, and non-zero, and in the last row the
// first name holds an unparsable value. Only when iShowStatusButton82x26 or iShowButtons30x30 ends
// up 0 does iShowOverviewButton82x26 or iShowParvikButtons30x30 supply the value. In the last row
// "x" gives 0, so 7 is taken, and with no 30x30 key at all the value stays 0.
TEST_F(ConfigTest, SecondNameIsReadOnlyWhenTheFirstGaveZero) {
  struct Row {
    const char* szKeys;
    int iStatus;
    int iButtons30;
  } rows[] = {
      {"iShowOverviewButton82x26 3\niShowParvikButtons30x30 4", 3, 4},
      {"iShowStatusButton82x26 0\niShowOverviewButton82x26 3\n"
       "iShowButtons30x30 0\niShowParvikButtons30x30 4",
       3, 4},
      {"iShowStatusButton82x26 2\niShowOverviewButton82x26 3\n"
       "iShowButtons30x30 1\niShowParvikButtons30x30 4",
       2, 1},
      {"iShowStatusButton82x26 x\niShowOverviewButton82x26 7", 7, 0},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(LoadKeys(row.szKeys), S_OK);
    EXPECT_EQ(Config().iShowStatusButton82x26, row.iStatus) << row.szKeys;
    EXPECT_EQ(Config().iShowButtons30x30, row.iButtons30) << row.szKeys;
  }
}

// An int key accepts "true" as 1, but "x", "12abc", an overflowing number and "1,5" all fall back
// to the default. Trailing spaces inside quotes are accepted, so "12  " reads as 12. A bool reads
// "yes" and "2" as true.
TEST_F(ConfigTest, ValuesThatDoNotParseTakeTheDefault) {
  struct Row {
    const char* szKeys;
    std::function<std::string(const CHostConfig&)> get;
    const char* szExpected;
  } rows[] = {
      {"iHardwareVersion true", [](const CHostConfig& c) { return Text(c.iHardwareVersion); }, "1"},
      {"iHardwareVersion 1", [](const CHostConfig& c) { return Text(c.iHardwareVersion); }, "1"},
      {"iHardwareVersion 2", [](const CHostConfig& c) { return Text(c.iHardwareVersion); }, "2"},
      {"iHardwareVersion x", [](const CHostConfig& c) { return Text(c.iHardwareVersion); }, "0"},
      {"bPlaySounds yes", [](const CHostConfig& c) { return Text(c.bPlaySounds); }, "true"},
      {"bPlaySounds 2", [](const CHostConfig& c) { return Text(c.bPlaySounds); }, "true"},
      {"bPlaySounds false", [](const CHostConfig& c) { return Text(c.bPlaySounds); }, "false"},
      {"iSlavesCount 12abc", [](const CHostConfig& c) { return Text(c.iSlavesCount); }, "99"},
      {"iSlavesCount \"12  \"", [](const CHostConfig& c) { return Text(c.iSlavesCount); }, "12"},
      {"iSlavesCount 99999999999", [](const CHostConfig& c) { return Text(c.iSlavesCount); }, "99"},
      {"fCameraFarPlane 1,5", [](const CHostConfig& c) { return Text(c.fCameraFarPlane); }, "75"},
      // The first of two equal keys counts.
      {"iCOMx 4\niCOMx 7", [](const CHostConfig& c) { return Text(c.iCOMx); }, "4"},
      // Keys are case-sensitive.
      {"icomx 4", [](const CHostConfig& c) { return Text(c.iCOMx); }, "0"},
      // Texts of fixed capacity keep what fits; strings keep everything.
      {"sLanguage russian", [](const CHostConfig& c) { return Text(c.sLanguage); }, "rus"},
      {"sResolution 10240x4320", [](const CHostConfig& c) { return Text(c.sResolution); }, "10240x432"},
      {"sComputerZoomBoxName \"A very long name of a zoom box that keeps every one of its characters\"",
       [](const CHostConfig& c) { return c.sComputerZoomBoxName; },
       "A very long name of a zoom box that keeps every one of its characters"},
  };
  // Each row is a full reload, and a reload resets absent keys to defaults, so no row's value
  // leaks into the next.
  for (const Row& row : rows) {
    ASSERT_EQ(LoadKeys(row.szKeys), S_OK);
    EXPECT_EQ(row.get(Config()), row.szExpected) << row.szKeys;
  }
}

// Writing 400 is expected to store 399, turn on bNoRecordingAtStart and force iSlavesCount to 0.
// Writing 399 directly keeps 5 slaves and leaves recording on, so those effects come only from
// 400.
TEST_F(ConfigTest, Role400BecomesViewFollowerWithoutRecordingOrSlaves) {
  ASSERT_EQ(LoadKeys("iSlavesCount 5\niMasterSlaveInstr 400"), S_OK);
  EXPECT_EQ(Config().iMasterSlaveInstr, 399);
  EXPECT_TRUE(Config().bNoRecordingAtStart);
  EXPECT_EQ(Config().iSlavesCount, 0);
  EXPECT_EQ(g_bNo3D, 0);

  ASSERT_EQ(LoadKeys("iSlavesCount 5\niMasterSlaveInstr 399"), S_OK);
  EXPECT_EQ(Config().iMasterSlaveInstr, 399);
  EXPECT_FALSE(Config().bNoRecordingAtStart);
  EXPECT_EQ(Config().iSlavesCount, 5);
}

// g_bNo3D is global and outlives reloads. 199 leaves it 0, 250 sets it to 1, and a later read with
// 0 does not clear it.
TEST_F(ConfigTest, StationWithout3DIsSwitchedOnAndNeverOff) {
  ASSERT_EQ(LoadKeys("iMasterSlaveInstr 199"), S_OK);
  EXPECT_EQ(g_bNo3D, 0);
  ASSERT_EQ(LoadKeys("iMasterSlaveInstr 250"), S_OK);
  EXPECT_EQ(g_bNo3D, 1);
  ASSERT_EQ(LoadKeys("iMasterSlaveInstr 0"), S_OK);
  EXPECT_EQ(g_bNo3D, 1);
}

// In the first row, Mon2 uses a capital 'X' and fails, giving -1,-1. "abcx5" gives width 0 and
// height 5. Mon4 lies past the count of 3 and gets 1024x768. In the second row, sResolution
// overrides sResolution_Mon1 for the first monitor.
TEST_F(ConfigTest, MonitorSizesComeFromTheSizeKeys) {
  struct Row {
    const char* szKeys;
    std::vector<std::pair<int, int>> sizes;  // the first entries, in monitor order
  } rows[] = {
      {"iMultiMonitorsMaxCount 3\nsResolution_Mon1 1920x1080\nsResolution_Mon2 1280X1024\n"
       "sResolution_Mon3 abcx5\nsResolution_Mon4 800x600",
       {{1920, 1080}, {-1, -1}, {0, 5}, {1024, 768}}},
      {"sResolution_Mon1 1280x1024\nsResolution 1920x1080", {{1920, 1080}, {-1, -1}}},
      // One display monitor under the test server: the second-monitor key is not used.
      {"sResolution_Mon2 1280x1024\nsResolution2nd 800x600", {{-1, -1}, {1280, 1024}}},
      // Only the first size is read; the second keeps what the read before gave it.
      {"iMultiMonitorsMaxCount 0\nsResolution_Mon1 640x480\nsResolution_Mon2 800x600",
       {{640, 480}, {1280, 1024}}},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(LoadKeys(row.szKeys), S_OK);
    for (size_t i = 0; i < row.sizes.size(); ++i) {
      EXPECT_EQ(Config().iResolutionWidth[i], row.sizes[i].first) << row.szKeys << " monitor " << i;
      EXPECT_EQ(Config().iResolutionHeight[i], row.sizes[i].second) << row.szKeys << " monitor " << i;
    }
  }
  // The last row wrote 0 for iMultiMonitorsMaxCount, yet 1 is stored.
  EXPECT_EQ(Config().iMultiMonitorsMaxCount, 1);
}

// Width i is written to key i, so the width read at an index shows which key landed there. The
// count of 40 is stored unchanged, but only keys 1 to 16 reach indexes 0 to 15.
TEST_F(ConfigTest, AtMostSixteenMonitorSizesAreRead) {
  std::string sKeys = "iMultiMonitorsMaxCount 40\n";
  for (int i = 1; i <= 17; ++i)
    sKeys += "sResolution_Mon" + std::to_string(i) + " " + std::to_string(i) + "x7\n";
  ASSERT_EQ(LoadKeys(sKeys), S_OK);
  EXPECT_EQ(Config().iMultiMonitorsMaxCount, 40);
  EXPECT_EQ(Config().iResolutionWidth[0], 1);
  EXPECT_EQ(Config().iResolutionWidth[15], 16);
  EXPECT_EQ(Config().iResolutionHeight[15], 7);
}

// Rows 2 and 3 expect room 60 and -1 to be refused and the current room to become 0. Rows 4 and 5
// expect an out-of-range iLoadOnlyFollowingRoom, 75 or -7, not to replace the start room 3.
TEST_F(ConfigTest, StartRoomOutsideTheRoomTableIsRefused) {
  struct Row {
    const char* szKeys;
    int iCurrentRoom;
  } rows[] = {
      {"iStartRoomNo 59", 59},
      {"iStartRoomNo 60", 0},
      {"iStartRoomNo -1", 0},
      {"iStartRoomNo 3\niLoadOnlyFollowingRoom 75", 3},
      {"iStartRoomNo 3\niLoadOnlyFollowingRoom -7", 3},
  };
  for (const Row& row : rows) {
    // The marker 30 shows whether a read replaced the current room at all.
    g_iCurrentRoom = 30;
    ASSERT_EQ(LoadKeys(row.szKeys), S_OK);
    EXPECT_EQ(g_iCurrentRoom, row.iCurrentRoom) << row.szKeys;
    // Whatever was written, the stored start room must be a valid room index.
    EXPECT_TRUE(IsRoomIndex(Config().iStartRoomNo)) << row.szKeys;
  }
}

TEST_F(ConfigTest, OnlyRoomToLoadSkipsTheMenuRoomsOfTheLastScene) {
  // Before any scene is read, the menu rooms have no index: nothing shifts.
  ASSERT_EQ(LoadKeys("iLoadOnlyFollowingRoom 5"), S_OK);
  EXPECT_EQ(Config().iLoadOnlyFollowingRoom, 5);
  // Setting a single room to load also turns on bIgnoreIfNotFound.
  EXPECT_TRUE(Config().bIgnoreIfNotFound);
  EXPECT_EQ(g_iCurrentRoom, 5);

  // With the options room at 5, room 5 moves to 6. Adding the setup room at 6 then moves it on to
  // 7, so each menu room at or below the target pushes it up by one.
  g_iOptionsRoom = 5;
  ASSERT_EQ(LoadKeys("iLoadOnlyFollowingRoom 5"), S_OK);
  EXPECT_EQ(Config().iLoadOnlyFollowingRoom, 6);
  g_iSetupRoom = 6;
  ASSERT_EQ(LoadKeys("iLoadOnlyFollowingRoom 5"), S_OK);
  EXPECT_EQ(Config().iLoadOnlyFollowingRoom, 7);
  EXPECT_EQ(g_iCurrentRoom, 7);
  // A menu room at the end of the table pushes the room out of it: the current room stays.
  g_iSetupRoom = 59;
  ASSERT_EQ(LoadKeys("iStartRoomNo 2\niLoadOnlyFollowingRoom 59"), S_OK);
  // 59 is pushed to 60, outside the table, so the current room keeps the start room 2.
  EXPECT_EQ(Config().iLoadOnlyFollowingRoom, 60);
  EXPECT_EQ(g_iCurrentRoom, 2);
}

// A divisor of 0 or below would give an unusable angle, so both values read as 4 and the field of
// view as pi/4.
TEST_F(ConfigTest, FieldOfViewDivisorOfZeroOrBelowTakesTheDefault) {
  for (const char* szValue : {"0", "-2"}) {
    ASSERT_EQ(LoadKeys(std::string("fCameraFovyDiv ") + szValue), S_OK);
    EXPECT_FLOAT_EQ(Config().fCameraFovyDiv, 4.0f) << szValue;
    EXPECT_FLOAT_EQ(Config().fCameraFovy, 3.1415927f / 4) << szValue;
  }
}

// The first read sets non-default values. Reading a file absent from the fresh folder still
// returns S_OK, resets bPlaySounds and iCOMx to their defaults, and shows one ERROR box. Its text
// quotes the full path, the folder joined with the name, and ends with ").\n".
TEST_F(ConfigTest, MissingFileIsShownAndEveryKeyTakesItsDefault) {
  ASSERT_EQ(LoadKeys("bPlaySounds 0\niCOMx 3"), S_OK);
  ASSERT_EQ(m_pApp->LoadConfig("Station2.sci"), S_OK);
  EXPECT_TRUE(Config().bPlaySounds);
  EXPECT_EQ(Config().iCOMx, 0);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "ERROR");
  std::string sPrefix = "Error loading PTree file \"" + m_sDir + "/Station2.sci\"  (";
  EXPECT_EQ(boxes[0].sText.substr(0, sPrefix.size()), sPrefix) << boxes[0].sText;
  EXPECT_EQ(boxes[0].sText.substr(boxes[0].sText.size() - 3), ").\n");
}

// The section's brace is never closed, so the parse fails: iCOMx stays at its default and the box
// names the file. The read still returns S_OK.
TEST_F(ConfigTest, FileThatIsNotInfoIsShownAndReadingGoesOn) {
  ASSERT_EQ(Load("SimulatorConfig_Section\n{\n iCOMx 3\n"), S_OK);
  EXPECT_EQ(Config().iCOMx, 0);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].sText.find("Test.sci"), std::string::npos) << boxes[0].sText;
}

// A 300-character name and an empty name both return E_FAIL without a box and keep iCOMx 3 from
// the earlier read.
TEST_F(ConfigTest, PathWithoutFullFormChangesNothing) {
  ASSERT_EQ(LoadKeys("iCOMx 3"), S_OK);
  std::string sLong(300, 'a');
  EXPECT_EQ(m_pApp->LoadConfig(sLong.c_str()), E_FAIL);
  EXPECT_EQ(m_pApp->LoadConfig(""), E_FAIL);
  EXPECT_EQ(Config().iCOMx, 3);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// Empty and unknown words enable. HardwareVersion_N matches iHardwareVersion, and the _All forms
// need a non-zero value. The last row expects words to match regardless of case.
TEST_F(ConfigTest, ConditionWordsFollowTheConfiguration) {
  struct Row {
    const char* szKeys;
    const char* szWord;
    bool bExpected;
  } rows[] = {
      {"", "", true},
      {"", "SomethingElse", true},
      {"iHardwareVersion 1", "HardwareVersion_1", true},
      {"iHardwareVersion 2", "HardwareVersion_1", false},
      {"iHardwareVersion 2", "HardwareVersion_2", true},
      {"iHardwareVersion 0", "HardwareVersion_All", false},
      {"iHardwareVersion 3", "HardwareVersion_All", true},
      {"iIntegrationServerVar 1", "IntegrationServer_All", true},
      {"", "IntegrationServer_All", false},
      {"bNetworkVersion 1", "NetworkVersion", true},
      {"bNetworkVersion 1", "NotNetworkVersion", false},
      {"", "NotNetworkVersion", true},
      {"bStandAloneCBTModule 0", "CBTVersion", false},
      {"", "CBTVersion", true},
      {"", "BroltVersionFor2PCs", true},
      {"iBroltVersion 2", "BroltVersionFor2PCs", false},
      {"iBroltVersion 4", "BroltVersionFor4PCs", false},
      {"bNetworkVersion 1", "networkversion", true},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(LoadKeys(row.szKeys), S_OK);
    EXPECT_EQ(m_pApp->CheckEnableOnlyOn(row.szWord), row.bExpected) << row.szKeys << " / " << row.szWord;
  }
}

// The second argument forces iDoNotUse1stMonitor to 1 over the file's 0. When the third argument
// is false, bTouchInWin8As7 is forced off. With the arguments reversed, both file values stand.
TEST(HostConfigKeys, CommandLineSwitchAndSystemVersionOverrideTheFile) {
  boost::property_tree::ptree section;
  section.put("iDoNotUse1stMonitor", 0);
  section.put("bTouchInWin8As7", true);
  CHostConfig config;
  ReadHostConfigKeys(section, true, false, config);
  EXPECT_EQ(config.iDoNotUse1stMonitor, 1);
  // Before Windows 8 there are no pointer functions to choose against.
  EXPECT_FALSE(config.bTouchInWin8As7);
  ReadHostConfigKeys(section, false, true, config);
  EXPECT_EQ(config.iDoNotUse1stMonitor, 0);
  EXPECT_TRUE(config.bTouchInWin8As7);
}

namespace {
int g_iCloseRequests = 0;
// Counts WM_CLOSE and returns 0 without passing it on, so the window is not destroyed and stays
// valid until the test destroys it.
LRESULT CALLBACK CountCloseRequests(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_CLOSE) {
    ++g_iCloseRequests;
    return 0;
  }
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
}  // namespace

// A read error while the main window exists (a reload) posts its close: the reload that called
// the reader returns before the shut-down runs, and the program ends as failed.
TEST_F(ConfigTest, ReadErrorWhileTheMainWindowExistsPostsItsClose) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = CountCloseRequests;
  windowClass.lpszClassName = "Config Test Window";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  g_hFrameworkMainWindow = CreateWindowExA(0, "Config Test Window", "Main", WS_POPUP, 0, 0, 100, 100, nullptr,
                                           nullptr, nullptr, nullptr);
  ASSERT_NE(g_hFrameworkMainWindow, nullptr);

  // The unclosed section fails to parse, yet the reload returns S_OK. No close has arrived before
  // messages are pumped, which shows the close is posted rather than sent.
  ASSERT_EQ(Load("SimulatorConfig_Section\n{\n"), S_OK);
  EXPECT_EQ(g_iCloseRequests, 0);
  EXPECT_TRUE(m_pApp->m_bClosingOnFailure);
  EXPECT_EQ(TakeRecordedBoxes().size(), 1u);
  MSG msg;
  while (PeekMessageA(&msg, g_hFrameworkMainWindow, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(g_iCloseRequests, 1);
  // A good reload afterwards must not post another close.
  ASSERT_EQ(LoadKeys(""), S_OK);
  while (PeekMessageA(&msg, g_hFrameworkMainWindow, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(g_iCloseRequests, 1);

  DestroyWindow(g_hFrameworkMainWindow);
  // Cleared so later tests do not see a destroyed window as the main window.
  g_hFrameworkMainWindow = nullptr;
}
