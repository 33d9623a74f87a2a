// Tests of set-ups: subtree of values and alarms, ".sav" files and their failures, the "Dead" set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/datatable/DataTableTestSeams.h"
#include "tests/datatable/DataTableTestWindow.h"
#include "tests/support/FileWriteFailures.h"
#include "tests/support/TestSupport.h"

namespace pt = boost::property_tree;

namespace {

// The whole file as raw bytes. Binary mode keeps "\r\n" intact for byte comparisons.
std::string ReadFile(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& sPath, const std::string& sText) {
  // The temporary stream closes at the end of the statement, so the file is complete before any
  // load reads it.
  std::ofstream(sPath, std::ios::binary) << sText;
}

// The texts of the window's log lines, in the order they were logged.
std::vector<std::string> LogTexts(CTestMainWindow& window) {
  std::vector<std::string> texts;
  for (const SLogEntry& line : window.m_vecLog) texts.push_back(line.sText);
  return texts;
}

class CQtDataTableSetups : public ::testing::Test {
 protected:
  // Each test gets its own folder. The boxes raised by Start are taken and dropped, so each test
  // sees only the boxes it causes.
  void SetUp() override {
    sDir = MakeTempDir();
    window.Start();
    TakeRecordedBoxes();
  }
  std::string sDir;
  CTestMainWindow window;
};

TEST(CQtDataTableSetupFile, WritesTheGoldenFile) {
  // A window without the alarm system's group LEDs, so that the file holds exactly these names.
  CTestMainWindow window(false);
  window.Start("NoDescriptions.xls", false);
  window.SP("p_SW_Temp", 20.39, true, false, false);
  SAlarmEntry alarms[ALARM_ENTRY_COUNT] = {};
  std::strcpy(alarms[0].szName, "SW.Pump trip");
  std::strcpy(alarms[0].szTime, "10:15:30");
  alarms[0].bConfirmed = true;
  window.SetAlarms(alarms);

  const std::string sFile = MakeTempDir() + "/Golden.sav";
  // Compared byte for byte with the stored golden file, so any change in how files are written
  // must update that file too.
  ASSERT_TRUE(window.SaveSetupFile(&window, sFile.c_str()));
  EXPECT_EQ(ReadFile(sFile), ReadFile(TestDataDir() + "/Golden.sav"));
  // A save that succeeds raises no message box.
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// Values go out with 16 significant digits: 1/3 shows sixteen 3s, 123456789.123456789 rounds to
// 123456789.1234568, and small or large values take a two-digit exponent.
TEST(CQtDataTableSetupFile, NumbersAreWrittenWith16SignificantDigits) {
  const struct {
    double dValue;
    const char* szText;
  } cases[] = {{1750, "1750"},
               {20.39, "20.39"},
               {0.5, "0.5"},
               {-2.5, "-2.5"},
               {1.0 / 3, "0.3333333333333333"},
               {123456789.123456789, "123456789.1234568"},
               {1e-7, "1e-07"},
               {1e20, "1e+20"}};
  for (const auto& c : cases) {
    CTestDataTable table;
    table.SP("p", c.dValue, true, false, false);
    pt::ptree tree;
    table.SaveSetup(tree, "Tolvek2D_Module");
    // With a single value in the table, the first child under DataTable is p's text.
    EXPECT_EQ(tree.get_child("Tolvek2D_Module.DataTable").begin()->second.data(), c.szText) << c.dValue;
  }
}

TEST_F(CQtDataTableSetups, SavedFileLoadsBackEveryValueNameAndAlarm) {
  window.SS("s_pump", 1, true, false, false, false);
  window.SS("v.01", 2, true, false, false, false);
  // The empty name is set like any state, so that the save can show it is left out.
  window.SS("", 7, true, false, false, false);
  window.SP("p_temp", 20.123456789012345, true, false, false);
  window.SP("p.flow", 1234.5678, true, false, false);
  // A slider value goes in through the exchange path and is marked in m_setSliders, so it is saved
  // and loaded as a slider.
  window.ApplyExchangedValue("sw_slider", 12.75, true);
  window.m_setSliders.insert("sw_slider");
  window.SetAlarm(true, "SW.Pump trip", 6);
  window.ConfirmAllAlarms();
  window.SetAlarm(true, "Low level", 2);
  // The colour is set in the map directly, so the save must carry it too.
  window.m_mapAlarms.at("Low level").eAlarmColor = 2;

  const std::string sFile = sDir + "/Setup.sav";
  ASSERT_TRUE(window.SaveSetupFile(&window, sFile.c_str()));
  const std::string sText = ReadFile(sFile);
  // The file starts with the module's node, and its lines end in "\r\n".
  EXPECT_EQ(sText.rfind("Tolvek2D_Module\r\n", 0), 0u);
  EXPECT_NE(sText.find("        v.01 2\r\n"), std::string::npos);  // one key, not a nested one
  // In the file the alarm name's dot becomes a backquote, and the name is quoted because it holds
  // a space.
  EXPECT_NE(sText.find("\"SW`Pump trip\""), std::string::npos);
  // The empty name (what buttons that name no state press) is no state of the plant: not saved.
  EXPECT_EQ(sText.find("\"\" "), std::string::npos) << sText;

  // Everything changed, then loaded back.
  for (const char* szName : {"s_pump", "v.01", ""}) window.SS(szName, 0, true, false, false, false);
  for (const char* szName : {"p_temp", "p.flow", "sw_slider"}) window.SP(szName, 0, true, false, false);
  // A null list empties the alarms before the load, so every alarm found afterwards came from the
  // file.
  window.SetAlarms(nullptr);
  ASSERT_TRUE(window.LoadSetupFile(&window, sFile.c_str()));

  EXPECT_EQ(window.GS("s_pump", true), 1);
  EXPECT_EQ(window.GS("v.01", true), 2);
  EXPECT_EQ(window.GS("", true), 0);
  // DOUBLE_EQ allows for the last digit lost to 16-digit writing. The other values are exact in 16
  // digits.
  EXPECT_DOUBLE_EQ(window.GP("p_temp", true), 20.123456789012345);
  EXPECT_EQ(window.GP("p.flow", true), 1234.5678);
  EXPECT_EQ(window.GP("sw_slider", true), 12.75);
  EXPECT_FALSE(window.Exists("v"));  // nothing nested was made of the dotted names

  ASSERT_EQ(window.m_mapAlarms.size(), 2u);
  // The confirmed alarm returns confirmed, active and silenced in both places, and keeps its
  // group.
  const SAlarmRecord& trip = window.m_mapAlarms.at("SW.Pump trip");
  EXPECT_TRUE(trip.bConfirmed && trip.bActive && trip.bSilenced && trip.bSilencedOnBridge);
  EXPECT_EQ(trip.eAlarmGroup, 6);
  const SAlarmRecord& level = window.m_mapAlarms.at("Low level");
  EXPECT_FALSE(level.bConfirmed || level.bSilenced || level.bSilencedOnBridge);
  EXPECT_TRUE(level.bActive);
  EXPECT_EQ(level.eAlarmGroup, 2);
  EXPECT_EQ(level.eAlarmColor, 2);
  // A load gives the start time as a clock time.
  EXPECT_TRUE(IsClockTime(level.sTimeStart));
  EXPECT_EQ(window.pAlarmsTable->rowCount(), 2);

  const std::vector<std::string> log = LogTexts(window);
  // Exactly one save was logged, and the last line is the load, of kind 1.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Setup saved."), 1);
  EXPECT_EQ(log.back(), "Setup loaded.");
  EXPECT_EQ(window.m_vecLog.back().iKind, 1);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(CQtDataTableSetups, ValuesAreReadByTheKindTheTableKnows) {
  window.SP("p_known", 1.0, true, false, false);
  window.SS("sw_slider", 0, true, false, false, false);
  window.m_setSliders.insert("sw_slider");
  window.SetAlarm(true, "Listed before", 0);
  const std::string sFile = sDir + "/Rules.sav";
  // A hand-written file whose names meet the table as parameter, slider, new name, quoted value
  // and unreadable value.
  WriteFile(sFile,
            "Tolvek2D_Module\r\n{\r\n    DataTable\r\n    {\r\n"
            "        s_fraction 2.5\r\n        sw_slider 12.75\r\n        p_known 7.25\r\n"
            "        s_new 4\r\n        s_blanks \" 5 \"\r\n        s_bad abc\r\n    }\r\n}\r\n");
  const int iRows = window.pStateTable->rowCount();
  ASSERT_TRUE(window.LoadSetupFile(&window, sFile.c_str()));

  EXPECT_EQ(window.GP("s_fraction", true), 2.5);  // a state's fraction is kept, not read as 0
  EXPECT_EQ(window.GP("sw_slider", true), 12.75);
  EXPECT_EQ(window.GP("p_known", true), 7.25);
  EXPECT_EQ(window.GS("s_new", true), 4);
  EXPECT_FALSE(window.IsParameter("s_new"));
  // A quoted value with blanks is read as 5, and the unreadable "abc" leaves 0.
  EXPECT_EQ(window.GS("s_blanks", true), 5);
  EXPECT_EQ(window.GS("s_bad", true), 0);
  EXPECT_EQ(window.pStateTable->rowCount(), iRows);  // new names come without rows

  // No "Alarms" node: the list is emptied all the same, and the load is logged.
  EXPECT_TRUE(window.m_mapAlarms.empty());
  EXPECT_EQ(window.pAlarmsTable->rowCount(), 0);
  EXPECT_EQ(LogTexts(window).back(), "Setup loaded.");
}

TEST_F(CQtDataTableSetups, APressureSetOnANameAReadMadeComesBackAsSaved) {
  // The Resources window reads its receiver pressure quietly (making the name a state), then OK
  // writes the moved slider's value, which is no whole number.
  window.GP("pCA_Rec1Press", true);
  window.SP("pCA_Rec1Press", 13.65, true, false, false);
  const std::string sFile = sDir + "/Receivers.sav";
  ASSERT_TRUE(window.SaveSetupFile(&window, sFile.c_str()));
  // The value is written with its fraction although the name was first made a state by the read.
  EXPECT_NE(ReadFile(sFile).find("        pCA_Rec1Press 13.65\r\n"), std::string::npos);

  window.SP("pCA_Rec1Press", 0.0, true, false, false);
  ASSERT_TRUE(window.LoadSetupFile(&window, sFile.c_str()));
  EXPECT_EQ(window.GP("pCA_Rec1Press", true), 13.65);
}

TEST_F(CQtDataTableSetups, UnreadableAlarmFieldsTakeTheirDefaults) {
  const std::string sFile = sDir + "/Alarms.sav";
  // LF line ends, a name given twice, and fields that cannot be read: an impossible time, a word
  // instead of a flag, a letter as the group.
  WriteFile(sFile,
            "Tolvek2D_Module\n{\n    Alarms\n    {\n        Odd`one\n        {\n"
            "            sTimeStart 99:99:99\n            bConfirmed maybe\n            bActive 1\n"
            "            eAlarmGroup x\n        }\n        Odd`one\n        {\n            bConfirmed true\n"
            "        }\n    }\n}\n");
  ASSERT_TRUE(window.LoadSetupFile(&window, sFile.c_str()));
  ASSERT_EQ(window.m_mapAlarms.size(), 1u);
  // The backquote in the file's key becomes a dot again in the loaded name.
  const SAlarmRecord& record = window.m_mapAlarms.at("Odd.one");
  EXPECT_FALSE(record.bConfirmed);  // the first record of a name stays
  EXPECT_TRUE(record.bActive);
  EXPECT_FALSE(record.bSilenced);
  EXPECT_EQ(record.eAlarmGroup, 0);
  // The impossible time is replaced, not kept.
  EXPECT_NE(std::string(record.sTimeStart), "99:99:99");
  // The alarm table's column 1 shows the loaded name.
  EXPECT_EQ(CellText(window.pAlarmsTable, 0, 1), "Odd.one");
}

TEST_F(CQtDataTableSetups, FileThatCannotBeLoadedChangesNothing) {
  window.SS("s_pump", 1, true, false, false, false);
  window.SetAlarm(true, "Kept", 3);
  const std::string sBad = sDir + "/Bad.sav";
  WriteFile(sBad, "Tolvek2D_Module\n{\n    DataTable\n    {\n        s_pump 0\n");  // unclosed
  const std::string sMissing = sDir + "/Missing.sav";
  const std::vector<std::string> logBefore = LogTexts(window);

  // Both the unclosed file and the missing one raise exactly one box, with the path in its caption
  // and no text, and leave values, alarms and log untouched.
  for (const std::string& sFile : {sBad, sMissing}) {
    EXPECT_FALSE(window.LoadSetupFile(&window, sFile.c_str())) << sFile;
    const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
    ASSERT_EQ(boxes.size(), 1u) << sFile;
    EXPECT_EQ(boxes[0].sCaption, "Unable to load file " + sFile);
    EXPECT_EQ(boxes[0].sText, "");
    EXPECT_EQ(window.GS("s_pump", true), 1);
    EXPECT_EQ(window.m_mapAlarms.count("Kept"), 1u);
    EXPECT_EQ(window.pAlarmsTable->rowCount(), 1);
    EXPECT_EQ(LogTexts(window), logBefore);
  }
  // A null path answers false and raises no box.
  EXPECT_FALSE(window.LoadSetupFile(&window, nullptr));
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(CQtDataTableSetups, FileThatCannotBeWrittenIsReportedNotLogged) {
  const std::vector<std::string> logBefore = LogTexts(window);
  // A missing folder and a path that is itself a folder both fail, each with one box whose text
  // gives the reason.
  for (const std::string& sFile : {sDir + "/NoSuchFolder/Setup.sav", sDir}) {
    EXPECT_FALSE(window.SaveSetupFile(&window, sFile.c_str())) << sFile;
    const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
    ASSERT_EQ(boxes.size(), 1u) << sFile;
    EXPECT_EQ(boxes[0].sCaption, "Unable to save file " + sFile);
    EXPECT_FALSE(boxes[0].sText.empty());
  }
  EXPECT_EQ(LogTexts(window), logBefore);
  // A null path answers false.
  EXPECT_FALSE(window.SaveSetupFile(&window, nullptr));
}

TEST_F(CQtDataTableSetups, AFailedWriteKeepsThePreviousSetupAndSaysSo) {
  const std::string sFile = sDir + "/Setup.sav";
  window.SP("p_SW_Temp", 12, true, false, false);
  ASSERT_TRUE(window.SaveSetupFile(&window, sFile.c_str()));
  const std::string sPrevious = ReadFile(sFile);
  window.SP("p_SW_Temp", 34, true, false, false);
  // The save's box, as caption and text.
  auto Save = [&] {
    const bool bSaved = window.SaveSetupFile(&window, sFile.c_str());
    const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
    return std::string(bSaved ? "saved" : "not saved") +
           (boxes.size() == 1 ? ": " + boxes[0].sCaption + ": " + boxes[0].sText : "");
  };
  {
    // The folder is read-only only within this block, so the saves after it can write again.
    CReadOnlyFolder readOnly(sDir);
    EXPECT_EQ(Save(), "not saved: Unable to save file " + sFile + ": Permission denied");
  }
  EXPECT_EQ(ReadFile(sFile), sPrevious);
  // A file that cannot grow, as on a full disk.
  EXPECT_EQ(RunWithFileSizeLimit(16, Save), "not saved: Unable to save file " + sFile + ": File too large");
  EXPECT_EQ(ReadFile(sFile), sPrevious);
  ASSERT_TRUE(window.SaveSetupFile(&window, sFile.c_str()));
  // Once the limit is gone the save works, and the file now holds the value 34.
  EXPECT_NE(ReadFile(sFile), sPrevious);
}

TEST_F(CQtDataTableSetups, HostSetupHoldsTheSubtreeUnderTheModulesNode) {
  window.SS("s_pump", 1, true, false, false, false);
  pt::ptree host;
  // The host's own setting sits beside the module's node and must survive the save, the load and
  // the removal.
  host.put("Module_KRV.iStartRoomNo", 3);
  pt::ptree& module = host.get_child("Module_KRV");
  // Only the last part of the backslash path becomes the node, and it is placed under the subtree
  // passed in.
  window.SaveSetup(module, "Module_KRV\\Tolvek2D_Module");
  EXPECT_EQ(module.get<int>("Tolvek2D_Module.DataTable.s_pump"), 1);
  EXPECT_TRUE(module.get_child_optional("Tolvek2D_Module.Alarms"));
  EXPECT_EQ(LogTexts(window).back(), "Setup saved.");

  window.SS("s_pump", 0, true, false, false, false);
  window.LoadSetup(module, "Module_KRV\\Tolvek2D_Module");
  EXPECT_EQ(window.GS("s_pump", true), 1);

  // RemoveSetup takes the module's node and leaves the host's own key.
  window.RemoveSetup(module, "Tolvek2D_Module");
  EXPECT_FALSE(module.get_child_optional("Tolvek2D_Module"));
  EXPECT_EQ(module.get<int>("iStartRoomNo"), 3);
}

TEST_F(CQtDataTableSetups, DialogsLoadAndSaveTheChosenFile) {
  // An empty chosen file stands for a cancelled dialog: both dialogs answer false and raise no
  // box.
  window.sChosenFile = "";  // cancelled
  EXPECT_FALSE(window.OpenSetupDialog(&window));
  EXPECT_FALSE(window.SaveSetupDialog(&window));
  EXPECT_TRUE(TakeRecordedBoxes().empty());

  window.SS("s_pump", 1, true, false, false, false);
  window.sChosenFile = sDir + "/Chosen.sav";
  EXPECT_TRUE(window.SaveSetupDialog(&window));
  window.SS("s_pump", 0, true, false, false, false);
  EXPECT_TRUE(window.OpenSetupDialog(&window));
  EXPECT_EQ(window.GS("s_pump", true), 1);
}

TEST_F(CQtDataTableSetups, SampleDeadSetupLoadsFromItsMenuPath) {
  // Run from the run folder, with the backslash path that the menu uses.
  CScopedCurrentDir inRunFolder(TestRunDir());
  ASSERT_TRUE(window.LoadSetupFile(&window, "Setups-default\\Dead.sav"));
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  EXPECT_TRUE(window.Exists("v01"));
  EXPECT_TRUE(window.Exists("p_SW_Cooler_TT"));
  EXPECT_EQ(LogTexts(window).back(), "Setup loaded.");
}

}  // namespace
