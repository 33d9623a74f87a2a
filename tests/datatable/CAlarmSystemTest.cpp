// Tests of the alarm system: alarm states, silencing, group LEDs, the alarm table, the fixed arrays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/datatable/DataTableTestWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// SetUp starts the window, which creates the group LEDs and logs the start before each test.
class CAlarmSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { window.Start(); }

  // Reads each group LED with GS(name, true) in the order of GROUP_LED_STATES. In these tests 0 is
  // an empty group, 1 a group holding only confirmed alarms, and 3 a group holding an unconfirmed
  // alarm.
  std::vector<int> GroupLeds() {
    std::vector<int> leds;
    for (const char* szLed : CAlarmSystem::GROUP_LED_STATES) leds.push_back(window.GS(szLed, true));
    return leds;
  }
  std::string LastLogText() { return window.m_vecLog.back().sText; }
  // The five columns are number, name, start time, active ("Yes"/"No") and confirmed ("Yes"/"No").
  std::vector<std::string> AlarmRow(int iRow) {
    std::vector<std::string> cells;
    for (int c = 0; c < 5; ++c) cells.push_back(CellText(window.pAlarmsTable, iRow, c));
    return cells;
  }

  CTestMainWindow window;
};

TEST_F(CAlarmSystemTest, StartCreatesTheGroupLedsAndLogsTheStart) {
  for (int i = 0; i < CAlarmSystem::ALARM_GROUP_COUNT; ++i) {
    EXPECT_TRUE(window.Exists(CAlarmSystem::GROUP_LED_STATES[i]));
    EXPECT_EQ(window.m_mapDescriptions[CAlarmSystem::GROUP_LED_STATES[i]],
              CAlarmSystem::GROUP_LED_DESCRIPTIONS[i]);
  }
  // All 13 groups start at 0.
  EXPECT_EQ(GroupLeds(), std::vector<int>(13, 0));
  EXPECT_EQ(std::string(CAlarmSystem::GROUP_LED_STATES[6]), "led_AG_DG");

  ASSERT_EQ(window.GetLogCount(), 1);
  char szText[128], szTime[9];
  int iKind = -1;
  ASSERT_TRUE(window.GetLogEntry(0, szText, szTime, &iKind));
  EXPECT_STREQ(szText, "Simulation started");
  EXPECT_TRUE(IsClockTime(szTime)) << szTime;
  EXPECT_EQ(iKind, 3);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(CAlarmSystemTest, AlarmIsRaisedSilencedClearedAndRemovedOnConfirm) {
  // Raised: a row, a red log line, its group's LED slow-blinking.
  EXPECT_FALSE(window.SetAlarm(true, "FO pump trip", 3));
  ASSERT_EQ(window.pAlarmsTable->rowCount(), 1);
  const std::vector<std::string> row = AlarmRow(0);
  EXPECT_EQ(row[0], "1.");
  EXPECT_EQ(row[1], "FO pump trip");
  EXPECT_TRUE(IsClockTime(row[2])) << row[2];
  EXPECT_EQ(row[3], "Yes");
  EXPECT_EQ(row[4], "No");
  // The log text is the name plus " Alarm", logged with kind 0 and drawn red.
  EXPECT_EQ(LastLogText(), "FO pump trip Alarm");
  EXPECT_EQ(window.m_vecLog.back().iKind, 0);
  EXPECT_EQ(CellColor(window.pLogTable, 1, 1), "red");
  EXPECT_EQ(CellColor(window.pEventLogTable, 1, 1), "red");
  std::vector<int> leds(13, 0);
  leds[3] = 3;
  EXPECT_EQ(GroupLeds(), leds);

  // The fixed array the console screens read.
  SAlarmEntry out[ALARM_ENTRY_COUNT] = {};
  window.GetAlarms(out);
  EXPECT_STREQ(out[0].szName, "FO pump trip");
  EXPECT_EQ(std::string(out[0].szTime), row[2]);
  EXPECT_FALSE(out[0].bConfirmed);
  EXPECT_TRUE(out[0].bActive);
  EXPECT_STREQ(out[1].szName, "");

  // Silencing changes nothing but the flags.
  EXPECT_TRUE(window.IsAnyAlarmUnsilenced());
  // The general flag and the bridge flag are separate, so each needs its own silencing call.
  window.SilenceAlarms();
  EXPECT_FALSE(window.IsAnyAlarmUnsilenced());
  EXPECT_TRUE(window.IsAnyAlarmUnsilencedOnBridge());
  window.SilenceAlarmsOnBridge();
  EXPECT_FALSE(window.IsAnyAlarmUnsilencedOnBridge());

  // Cleared: still listed until confirmed.
  EXPECT_FALSE(window.SetAlarm(false, "FO pump trip", 3));
  ASSERT_EQ(window.pAlarmsTable->rowCount(), 1);
  EXPECT_EQ(AlarmRow(0)[3], "No");
  EXPECT_EQ(GroupLeds(), leds);

  // Confirmed: removed, with a green log line, and the LED goes dark.
  const int iLines = window.GetLogCount();
  // Confirming removes the alarms that are no longer active, logs " Alarm removed" in green and
  // turns their group LED dark.
  window.ConfirmAllAlarms();
  EXPECT_EQ(window.pAlarmsTable->rowCount(), 0);
  ASSERT_EQ(window.GetLogCount(), iLines + 1);
  EXPECT_EQ(LastLogText(), "FO pump trip Alarm removed");
  EXPECT_EQ(CellColor(window.pLogTable, iLines, 1), "green");
  EXPECT_EQ(GroupLeds(), std::vector<int>(13, 0));
  SAlarmEntry after[ALARM_ENTRY_COUNT] = {};
  window.GetAlarms(after);
  EXPECT_STREQ(after[0].szName, "");
}

// A confirmed alarm that is still active stays listed with confirmed "Yes", its group LED shows 1,
// and neither silence check finds anything to report.
TEST_F(CAlarmSystemTest, ConfirmedActiveAlarmLeavesWhenClearedAndComesBackNew) {
  window.SetAlarm(true, "Low level", 1);
  window.ConfirmAllAlarms();
  EXPECT_EQ(AlarmRow(0)[4], "Yes");
  EXPECT_EQ(window.GS("led_AG_ME2", true), 1);
  EXPECT_FALSE(window.IsAnyAlarmUnsilenced());
  EXPECT_FALSE(window.IsAnyAlarmUnsilencedOnBridge());

  // Raised again while listed: neither a log line nor a new group.
  const int iLines = window.GetLogCount();
  // Raising an alarm that is already listed, here with group 5, keeps group 1 and adds no log
  // line.
  EXPECT_FALSE(window.SetAlarm(true, "Low level", 5));
  EXPECT_EQ(window.GetLogCount(), iLines);
  EXPECT_EQ(window.m_mapAlarms.at("Low level").eAlarmGroup, 1);

  // Clearing a confirmed alarm removes it straight away and returns true.
  EXPECT_TRUE(window.SetAlarm(false, "Low level", 1));
  EXPECT_EQ(window.pAlarmsTable->rowCount(), 0);
  EXPECT_EQ(LastLogText(), "Low level Alarm removed");
  EXPECT_EQ(window.GS("led_AG_ME2", true), 0);

  // Raised again, the alarm is new: unconfirmed, logged again, and its LED at 3.
  EXPECT_FALSE(window.SetAlarm(true, "Low level", 1));
  EXPECT_EQ(AlarmRow(0)[4], "No");
  EXPECT_EQ(LastLogText(), "Low level Alarm");
  EXPECT_EQ(window.GS("led_AG_ME2", true), 3);
  EXPECT_TRUE(window.IsAnyAlarmUnsilenced());

  // Clearing an alarm that is not listed does nothing.
  EXPECT_FALSE(window.SetAlarm(false, "Never raised", 1));
  EXPECT_EQ(window.pAlarmsTable->rowCount(), 1);
}

TEST_F(CAlarmSystemTest, GroupLedsSummariseTheirAlarms) {
  window.SetAlarm(true, "Confirmed one", 1);
  window.ConfirmAllAlarms();
  window.SetAlarm(true, "New one", 2);
  // Group 13 is past the 13 LEDs, indexes 0 to 12, so no LED changes for it.
  window.SetAlarm(true, "Outside every group", 13);
  std::vector<int> leds(13, 0);
  leds[1] = 1;
  leds[2] = 3;
  EXPECT_EQ(GroupLeds(), leds);

  // One unconfirmed alarm makes its group blink whatever else it holds.
  window.SetAlarm(true, "Another one", 1);
  leds[1] = 3;
  EXPECT_EQ(GroupLeds(), leds);
}

TEST_F(CAlarmSystemTest, RowsKeepTheirNumbersWhenOneIsRemoved) {
  for (const char* szName : {"A", "B", "C"}) window.SetAlarm(true, szName, 0);
  window.ConfirmAllAlarms();
  EXPECT_TRUE(window.SetAlarm(false, "B", 0));
  ASSERT_EQ(window.pAlarmsTable->rowCount(), 2);
  EXPECT_EQ(AlarmRow(0)[0], "1.");
  // Rows keep the number they were given, so after "B" goes the rows read 1. and 3.
  EXPECT_EQ(AlarmRow(1)[0], "3.");
  window.SetAlarm(true, "D", 0);
  // "D" is numbered 3., the row count plus one at the time it was added, so it matches the number
  // of "C".
  EXPECT_EQ(AlarmRow(2)[0], "3.");
  EXPECT_EQ(AlarmRow(2)[1], "D");
}

TEST_F(CAlarmSystemTest, GetAlarmsGivesTheEarliest38ByTimeOfDay) {
  // 40 alarms: 00:00:10 comes before 01:00:xx and 23:59:59 after them (no date).
  std::vector<std::pair<std::string, std::string>> alarms = {{"Late", "23:59:59"}, {"Early", "00:00:10"}};
  // Counting down makes the order of insertion the reverse of time order. alarms[2] is the
  // 01:00:37 entry, because "Late" and "Early" come first.
  for (int i = 37; i >= 0; --i) {
    char szTime[9];
    std::snprintf(szTime, sizeof(szTime), "01:00:%02d", i);
    alarms.emplace_back("Alarm " + std::to_string(i), szTime);
  }
  // The long name belongs to 01:00:37, the 39th alarm by time, so it does not appear in the array.
  alarms[2].first = std::string(70, 'L');  // the one of 01:00:37
  for (const auto& alarm : alarms) {
    SAlarmRecord record{};
    std::strcpy(record.sTimeStart, alarm.second.c_str());
    window.m_mapAlarms.emplace(alarm.first, record);
  }
  SAlarmEntry out[ALARM_ENTRY_COUNT] = {};
  window.GetAlarms(out);
  EXPECT_STREQ(out[0].szName, "Early");
  // Sorted by the time string alone, "Early" comes first and out[1..37] hold 01:00:00 to 01:00:36.
  // 01:00:37 and "Late" are dropped.
  for (int i = 1; i < ALARM_ENTRY_COUNT; ++i) {
    char szTime[9];
    std::snprintf(szTime, sizeof(szTime), "01:00:%02d", i - 1);
    EXPECT_STREQ(out[i].szTime, szTime) << i;
  }

  // A name is cut to 60 characters in the array, kept whole in the list.
  window.m_mapAlarms.clear();
  SAlarmRecord record{};
  std::strcpy(record.sTimeStart, "02:00:00");
  window.m_mapAlarms.emplace(std::string(70, 'L'), record);
  SAlarmEntry one[ALARM_ENTRY_COUNT] = {};
  window.GetAlarms(one);
  // The 70-character name is cut to 60 characters in the array.
  EXPECT_EQ(std::string(one[0].szName), std::string(60, 'L'));
  // A null array skips the copying.
  window.GetAlarms(nullptr);  // only sorts
}

TEST_F(CAlarmSystemTest, SetAlarmsTakesOverTheArrayButLeavesTheTable) {
  window.SetAlarm(true, "Shown", 4);
  SAlarmEntry in[ALARM_ENTRY_COUNT] = {};
  auto set = [&](int i, const char* szName, const char* szTime, bool bConfirmed, bool bActive) {
    std::strcpy(in[i].szName, szName);
    std::strcpy(in[i].szTime, szTime);
    in[i].bConfirmed = bConfirmed;
    in[i].bActive = bActive;
  };
  set(0, "Low level", "08:00:00", true, false);
  set(1, "0ld entry", "07:00:00", false, true);  // "0" marks no entry
  set(3, "High temp", "08:30:00", false, true);
  set(4, "Low level", "09:00:00", false, true);  // the first record of a name stays
  // SetAlarms rebuilds the map from the array. Entries with an empty name or one starting with "0"
  // are skipped, a repeated name keeps its first record, and each alarm gets group 0. "Shown" is
  // not in the array, so it leaves the map.
  window.SetAlarms(in);

  SAlarmEntry out[ALARM_ENTRY_COUNT] = {};
  window.GetAlarms(out);
  // GetAlarms sorts by time, so "Low level" at 08:00:00 comes before "High temp" at 08:30:00.
  EXPECT_STREQ(out[0].szName, "Low level");
  EXPECT_STREQ(out[0].szTime, "08:00:00");
  EXPECT_TRUE(out[0].bConfirmed);
  EXPECT_FALSE(out[0].bActive);
  EXPECT_STREQ(out[1].szName, "High temp");
  EXPECT_STREQ(out[2].szName, "");
  EXPECT_EQ(window.m_mapAlarms.at("High temp").eAlarmGroup, 0);

  // Neither the table nor the LEDs follow.
  ASSERT_EQ(window.pAlarmsTable->rowCount(), 1);
  EXPECT_EQ(AlarmRow(0)[1], "Shown");
  EXPECT_EQ(window.GS("led_AG_LUBOIL", true), 3);

  // A null array clears the map.
  window.SetAlarms(nullptr);
  EXPECT_TRUE(window.m_mapAlarms.empty());
}

}  // namespace
