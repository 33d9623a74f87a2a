// Tests of the changes for 3D objects, the values set by 3D objects and the 2D button events over ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Windows.h"
#include "tests/datatable/DataTableTestSeams.h"

namespace {

// The object names of a record's object text, split as the host splits it: the non-empty
// pieces between ";" separators.
std::vector<std::string> HostObjectNames(const std::string& sText) {
  // std::getline with ';' yields an empty piece for each doubled separator and no piece after a
  // trailing one, so dropping the empty pieces turns "L_PP1_RUN;;L_PP1_RUN_LOCAL;" into exactly
  // two names.
  std::vector<std::string> names;
  std::stringstream in(sText);
  for (std::string s; std::getline(in, s, ';');)
    if (!s.empty()) names.push_back(s);
  return names;
}

// Each test gets a fresh table, and SetUp installs the recording seams on it before any call, so
// every message box, mark and row the table reports lands in seams for the test to check.
class CQtDataTableEvents : public ::testing::Test {
 protected:
  void SetUp() override { seams.InstallOn(table); }
  CTestDataTable table;
  CRecordingSeams seams;
};

// Names set before any Tie or AddButton, and names never tied like s_untied, are left out of the
// records, which is why exactly three state records come back: v01, s_sw_pump_1 and bt_pp1_100_on.
TEST_F(CQtDataTableEvents, HostTakesOneRecordPerChangedNameWithTheValueAtTaking) {
  // An empty queue answers with a record whose name starts with '\0'; the pop loops below stop on
  // that, so a real record must never carry an empty name.
  EXPECT_EQ(table.PopChangedState().szName[0], '\0');
  EXPECT_EQ(table.PopChangedParameter().szName[0], '\0');

  table.Tie("v01", "V_SW_01");
  table.Tie("s_sw_pump_1", "L_PP1_RUN;;L_PP1_RUN_LOCAL;");
  table.Tie("p_pp1_dpres", "G_PP1_DPRES_NEEDLE", "V_G_PP1_DPRES");
  table.Tie("bt_pp1_100_on", "PB_PP1_100_ON");
  table.SS("v01", 0, true, false, false, false);
  table.SS("s_sw_pump_1", 0, true, false, false, false);
  table.SP("p_pp1_dpres", 0.0, true, false, false);
  table.AddButton("bt_pp1_100_on");
  table.SS("s_untied", 0, true, false, false, false);

  for (int v : {1, 0, 1}) table.SS("v01", v, true, false, false, false);
  table.SS("s_sw_pump_1", 1, true, false, false, false);
  table.SS("bt_pp1_100_on", 1, false, false, false, false);
  table.SS("s_untied", 1, true, false, false, false);
  table.SP("p_pp1_dpres", 2.5, true, false, false);
  table.SS("v01", 0, true, false, false, false);  // after the last change, before taking

  std::map<std::string, SChangedStateRecord> states;
  // emplace returns false for a name already in the map, so a name queued twice fails the test
  // instead of silently overwriting the earlier record.
  for (SChangedStateRecord r = table.PopChangedState(); r.szName[0]; r = table.PopChangedState())
    EXPECT_TRUE(states.emplace(r.szName, r).second) << "taken twice: " << r.szName;
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states["v01"].iValue, 0);
  EXPECT_EQ(HostObjectNames(states["v01"].szObjects), std::vector<std::string>{"V_SW_01"});
  EXPECT_EQ(states["s_sw_pump_1"].iValue, 1);
  // The record keeps the tied text as it was given, empty pieces and trailing separator included;
  // splitting it into names is left to the host.
  EXPECT_STREQ(states["s_sw_pump_1"].szObjects, "L_PP1_RUN;;L_PP1_RUN_LOCAL;");
  EXPECT_EQ(HostObjectNames(states["s_sw_pump_1"].szObjects),
            (std::vector<std::string>{"L_PP1_RUN", "L_PP1_RUN_LOCAL"}));
  EXPECT_FALSE(states["s_sw_pump_1"].bButton);
  EXPECT_TRUE(states["bt_pp1_100_on"].bButton);

  const SChangedParameterRecord parameter = table.PopChangedParameter();
  EXPECT_STREQ(parameter.szName, "p_pp1_dpres");
  EXPECT_STREQ(parameter.szObjects, "G_PP1_DPRES_NEEDLE");
  EXPECT_STREQ(parameter.sz2ndObjects, "V_G_PP1_DPRES");
  EXPECT_EQ(parameter.fValue, 2.5f);
  // p_pp1_dpres was set twice, to 0.0 and then to 2.5, but only one parameter record is queued, so
  // a second pop finds the queue empty.
  EXPECT_EQ(table.PopChangedParameter().szName[0], '\0');
}

// A 300-character name and a 280-character object text must each come back cut to their first 255
// characters, and the cut name must still find the record and carry the value 1.
TEST_F(CQtDataTableEvents, LongNamesAreCutToTheRecordFields) {
  const std::string sLong(300, 'x');
  table.Tie(sLong, std::string(280, 'O'));
  table.SS(sLong.c_str(), 0, true, false, false, false);
  table.SS(sLong.c_str(), 1, true, false, false, false);
  const SChangedStateRecord r = table.PopChangedState();
  EXPECT_EQ(std::string(r.szName), std::string(255, 'x'));
  EXPECT_EQ(std::string(r.szObjects), std::string(255, 'O'));
  EXPECT_EQ(r.iValue, 1);
}

// A state matches only when its whole tied text equals the object given, so "V_SW_08" never
// reaches s_pump_pair, while the exact text "V_SW_08;V_SW_11" does.
TEST_F(CQtDataTableEvents, ObjectSetsEveryTiedStateByItsWholeObjectText) {
  table.Tie("v08", "V_SW_08");
  table.Tie("bt_pp1_auto_on", "V_SW_08");
  table.Tie("s_pump_pair", "V_SW_08;V_SW_11");
  table.SS("v08", 0, true, false, false, false);
  table.SS("s_pump_pair", 0, true, false, false, false);
  table.AddButton("bt_pp1_auto_on");

  table.SetStateByObject("V_SW_08", true, 1, true);  // buttons only
  EXPECT_EQ(table.GS("bt_pp1_auto_on"), 1);
  EXPECT_EQ(table.GS("v08"), 0);
  table.SetStateByObject("V_SW_08", false, 1, true);
  EXPECT_EQ(table.GS("v08"), 1);
  EXPECT_EQ(table.GS("s_pump_pair"), 0);  // neither single name matches "V_SW_08;V_SW_11"
  table.SetStateByObject("V_SW_08;V_SW_11", false, 1, true);
  EXPECT_EQ(table.GS("s_pump_pair"), 1);

  // Not sent back to the host; a later change by the plant is.
  EXPECT_EQ(table.PopChangedState().szName[0], '\0');
  // A change made through SetStateByObject queues nothing, but a later SS on the same name queues
  // it as usual.
  table.SS("v08", 0, true, false, false, false);
  EXPECT_STREQ(table.PopChangedState().szName, "v08");
}

// Naming a parameter's second object queues that parameter with its current value, 3.0; the value
// passed in, 0, does not replace it.
TEST_F(CQtDataTableEvents, ObjectThatIsASecondObjectQueuesItsParameter) {
  table.Tie("p_pp1_dpres", "G_PP1_DPRES_NEEDLE", "V_G_PP1_DPRES");
  table.SP("p_pp1_dpres", 3.0, true, false, false);
  table.SetStateByObject("V_G_PP1_DPRES", false, 0, true);
  const SChangedParameterRecord r = table.PopChangedParameter();
  EXPECT_STREQ(r.szName, "p_pp1_dpres");
  EXPECT_EQ(r.fValue, 3.0f);
}

// Ties are made in the order b then a, yet only p_a_first takes 4.5, so the first tied parameter
// is found by name order, not by tie order; setting by object queues no parameter record.
TEST_F(CQtDataTableEvents, ObjectSetsOnlyTheFirstTiedParameterByName) {
  table.Tie("p_b_second", "G_NEEDLE");
  table.Tie("p_a_first", "G_NEEDLE");
  table.SP("p_a_first", 0.0, true, false, false);
  table.SP("p_b_second", 0.0, true, false, false);
  table.SetParameterByObject("G_NEEDLE", false, 4.5f, true);
  EXPECT_EQ(table.GP("p_a_first"), 4.5);
  EXPECT_EQ(table.GP("p_b_second"), 0.0);
  EXPECT_EQ(table.PopChangedParameter().szName[0], '\0');
  table.SetParameterByObject("G_UNKNOWN", false, 1.0f, true);  // nothing tied: nothing happens
  // An object tied to nothing changes no name and creates no entry under the object's own text.
  EXPECT_FALSE(table.Exists("G_UNKNOWN"));
}

// Only names with a non-empty tie are queued, so s_untied, tied to "", stays out; the names are
// sorted before comparing because the queue order is not part of the contract.
TEST_F(CQtDataTableEvents, AllTiedNamesAreQueuedOnRequest) {
  table.Tie("v01", "V_SW_01");
  table.Tie("i_window_pos", "SLD_WINDOW");
  table.Tie("p_SW_Pump_PT", "G_SW_PUMP_PT_NEEDLE");
  table.Tie("s_untied", "");
  table.SS("v01", 1, true, false, false, false);
  table.SS("i_window_pos", 1350, true, false, false, false);
  table.MarkSlider("i_window_pos");
  table.SP("p_SW_Pump_PT", 1.0, true, false, false);
  table.QueueAllObjectStates();
  std::vector<std::string> states;
  for (SChangedStateRecord r = table.PopChangedState(); r.szName[0]; r = table.PopChangedState())
    states.push_back(r.szName);
  std::sort(states.begin(), states.end());
  EXPECT_EQ(states, (std::vector<std::string>{"i_window_pos", "v01"}));  // sliders go with the states here
  EXPECT_STREQ(table.PopChangedParameter().szName, "p_SW_Pump_PT");
}

// After three marks of one object the seams hold a single mark, ("V_SW_29", true), and only that
// object then reads as missing.
TEST_F(CQtDataTableEvents, MissingObjectIsPaintedOnceAndStaysMissing) {
  EXPECT_TRUE(table.IsObjectNotMissing("V_SW_29"));
  table.MarkMissingObject("V_SW_29", false);
  table.MarkMissingObject("V_SW_29", false);
  table.MarkMissingObject("V_SW_29", true);
  ASSERT_EQ(seams.marked.size(), 1u);
  EXPECT_EQ(seams.marked[0], std::make_pair(std::string("V_SW_29"), true));
  EXPECT_FALSE(table.IsObjectNotMissing("V_SW_29"));
  EXPECT_TRUE(table.IsObjectNotMissing("V_SW_01"));
}

// ---- 2D button events over ticks ----

// What the main window's slots do for a user action on a button named bt.
enum EAction {
  PLAIN_DOWN,    // plain push button pressed: set to 1 and a button event
  PLAIN_UP,      // plain push button released: set to 0, no event
  LIBRARY_DOWN,  // library push button: every change comes with an event
  LIBRARY_UP,
  TICK,  // the 200 ms tick, whose plant step asks Is2DButtonPressed("bt")
};

// actions are replayed in order; pressedPerTick holds one entry per TICK action: what
// Is2DButtonPressed answered during that tick's plant step.
struct SButtonScript {
  const char* szName;
  std::vector<EAction> actions;
  std::vector<bool> pressedPerTick;
};

// gtest calls this to print a parameter, so a failing case is shown by its script name rather than
// as raw bytes.
void PrintTo(const SButtonScript& script, std::ostream* os) { *os << script.szName; }

class CQtDataTableButtonScripts : public ::testing::TestWithParam<SButtonScript> {};

// Both kinds of press set the button to 1 and raise an event, but only the library release raises
// one too. In "LibraryButtonHeldForASecond" the plant sees true on the first tick only, and the
// release event is not seen as a press on the last tick.
TEST_P(CQtDataTableButtonScripts, PlantStepSeesEachPressOnce) {
  CTestDataTable table;
  table.AddButton("bt");
  std::vector<bool> seen;
  for (EAction action : GetParam().actions) {
    switch (action) {
      case PLAIN_DOWN:
      case LIBRARY_DOWN:
        table.SS("bt", 1, false, false, false, false);
        table.Set2DButtonPressed("bt", false);
        break;
      case PLAIN_UP:
        table.SS("bt", 0, false, false, false, false);
        break;
      case LIBRARY_UP:
        table.SS("bt", 0, false, false, false, false);
        table.Set2DButtonPressed("bt", false);
        break;
      case TICK:
        // RunTimerTick passes 0.2 as the step length, and the lambda stands in for the plant step,
        // recording what it would see.
        table.RunTimerTick(0.2, [&](double) { seen.push_back(table.Is2DButtonPressed("bt")); });
        break;
    }
  }
  EXPECT_EQ(seen, GetParam().pressedPerTick);
}

// The name generator uses szName, so each script name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CQtDataTableButtonScripts,
    ::testing::Values(
        SButtonScript{"QuickClickWithinOneTick", {PLAIN_DOWN, PLAIN_UP, TICK, TICK}, {true, false}},
        SButtonScript{"LibraryButtonHeldForASecond",
                      {LIBRARY_DOWN, TICK, TICK, TICK, TICK, TICK, LIBRARY_UP, TICK},
                      {true, false, false, false, false, false}},
        SButtonScript{"PlainButtonHeldThenQuickClickLater",
                      {PLAIN_DOWN, TICK, TICK, PLAIN_UP, TICK, PLAIN_DOWN, PLAIN_UP, TICK},
                      {true, false, false, true}},
        SButtonScript{"PlainButtonHeldThenReleasedAndClickedWithinOnePeriod",
                      {PLAIN_DOWN, TICK, PLAIN_UP, PLAIN_DOWN, PLAIN_UP, TICK},
                      {true, true}},
        SButtonScript{"LibraryButtonHeldThenQuickClickLater",
                      {LIBRARY_DOWN, TICK, LIBRARY_UP, TICK, LIBRARY_DOWN, LIBRARY_UP, TICK},
                      {true, false, true}},
        SButtonScript{"PlainButtonHeldTwice",
                      {PLAIN_DOWN, TICK, PLAIN_UP, TICK, PLAIN_DOWN, TICK, TICK, PLAIN_UP, TICK},
                      {true, false, true, false, false}}),
    [](const ::testing::TestParamInfo<SButtonScript>& info) { return std::string(info.param.szName); });

// A press with true reads 1 at once, reads 2 once the tick has run and seen it, and the name then
// leaves m_setPulseButtons.
TEST_F(CQtDataTableEvents, PulseButtonReadsOneUntilTheTickThenTwo) {
  table.AddButton("bt_pp1_100_on");
  table.Set2DButtonPressed("bt_pp1_100_on", true);
  EXPECT_EQ(table.GS("bt_pp1_100_on"), 1);
  EXPECT_TRUE(seams.rows.size() == 1u);  // the pulse adds no table row
  bool bSeen = false;
  table.RunTimerTick(0.2, [&](double) { bSeen = table.Is2DButtonPressed("bt_pp1_100_on"); });
  EXPECT_TRUE(bSeen);
  EXPECT_EQ(table.GS("bt_pp1_100_on"), 2);
  EXPECT_EQ(table.m_setPulseButtons.count("bt_pp1_100_on"), 0u);

  // A pulse button found at 2 goes to 0 and stays; a name that is no button leaves silently.
  table.m_setPulseButtons.insert("bt_pp1_100_on");
  table.SS("s_not_a_button", 1, true, false, false, false);
  table.m_setPulseButtons.insert("s_not_a_button");
  // A pulse button found at 2 drops to 0 and stays in the set; a name in the set that is not a
  // button leaves the set with its value, 1, untouched.
  table.AdvancePulseButtons();
  EXPECT_EQ(table.GS("bt_pp1_100_on"), 0);
  EXPECT_EQ(table.m_setPulseButtons.count("bt_pp1_100_on"), 1u);
  EXPECT_EQ(table.m_setPulseButtons.count("s_not_a_button"), 0u);
  EXPECT_EQ(table.GS("s_not_a_button"), 1);
}

// While paused, the tick skips the plant step, yet the pulse still advances to 2 and the pending
// press is used up.
TEST_F(CQtDataTableEvents, PausedTickSkipsThePlantButFinishesPulsesAndEvents) {
  table.AddButton("bt_pp2_100_on");
  table.Set2DButtonPressed("bt_pp2_100_on", true);
  table.SetPause(true);
  int iSteps = 0;
  table.RunTimerTick(0.2, [&](double) { ++iSteps; });
  EXPECT_EQ(iSteps, 0);
  EXPECT_EQ(table.GS("bt_pp2_100_on"), 2);
  table.SetPause(false);
  bool bSeen = true;
  // Once resumed, the step gets the same dt the tick was given, and the press from the paused
  // period is no longer reported.
  table.RunTimerTick(0.2, [&](double dt) {
    EXPECT_EQ(dt, 0.2);
    bSeen = table.Is2DButtonPressed("bt_pp2_100_on");
  });
  EXPECT_FALSE(bSeen);  // the press belonged to the paused period
}

// QueueButtonValue puts a name's current value into the map, 7 for s_ClickedWindow; for a name
// that was also pressed, the press entry is the one kept.
TEST_F(CQtDataTableEvents, PressedButtonsMapHoldsPressesAndQueuedValues) {
  table.AddButton("bt_pp1_auto_on");
  table.SS("s_ClickedWindow", 7, true, false, false, false);
  table.Set2DButtonPressed("bt_pp1_auto_on", false);
  table.Set2DButtonPressed("bt_pp1_auto_on", false);
  table.QueueButtonValue("s_ClickedWindow");
  table.QueueButtonValue("bt_pp1_auto_on");  // in both sets: the press wins

  std::unordered_map<std::string, int> buttons;
  table.GetPressedButtons(buttons);
  EXPECT_EQ(buttons, (std::unordered_map<std::string, int>{{"bt_pp1_auto_on", 10}, {"s_ClickedWindow", 7}}));
  // After FreeButtonsMap empties the map, a second GetPressedButtons finds nothing more to hand
  // out.
  table.FreeButtonsMap(buttons);
  EXPECT_TRUE(buttons.empty());
  table.GetPressedButtons(buttons);
  EXPECT_TRUE(buttons.empty());
}

// A 3D press marks as last pressed only the buttons tied to that object; v12 shares the tie but is
// no button, and the map gets one entry.
TEST_F(CQtDataTableEvents, LastPressedButtonFollowsPressesFrom3D) {
  table.Tie("bt_pp1_100_off", "PB_PP1_100_OFF");
  table.Tie("v12", "PB_PP1_100_OFF");  // tied, but not a button
  table.AddButton("bt_pp1_100_off");
  table.SS("v12", 0, true, false, false, false);
  table.OnObjectButtonsPressed("PB_PP1_100_OFF");
  EXPECT_TRUE(table.IsLastPressed2DButton("bt_pp1_100_off"));
  EXPECT_FALSE(table.IsLastPressed2DButton("v12"));
  std::unordered_map<std::string, int> buttons;
  table.GetPressedButtons(buttons);
  EXPECT_EQ(buttons.size(), 1u);
  table.ClearLastPressed2DButton();
  EXPECT_FALSE(table.IsLastPressed2DButton("bt_pp1_100_off"));
}

// A 20-unit wait timeout keeps the test short while the other thread holds the states mutex.
TEST_F(CQtDataTableEvents, ButtonQueryGivesUpWhenAMutexIsHeldTooLong) {
  table.Set2DButtonWaitTimeout(20);
  table.AddButton("bt_x");
  table.Set2DButtonPressed("bt_x", false);

  std::mutex m;
  std::condition_variable cv;
  bool bHeld = false, bDone = false;
  // A Win32 mutex belongs to the thread that waited on it, so the same thread that takes it must
  // also call ReleaseMutex.
  std::thread holder([&] {
    WaitForSingleObject(table.m_hChanged2DButStatesMutex, INFINITE);
    std::unique_lock<std::mutex> lock(m);
    bHeld = true;
    cv.notify_all();
    cv.wait(lock, [&] { return bDone; });
    ReleaseMutex(table.m_hChanged2DButStatesMutex);
  });
  {
    std::unique_lock<std::mutex> lock(m);
    // Waiting for bHeld makes sure the query below runs only while the mutex is really held.
    cv.wait(lock, [&] { return bHeld; });
  }
  // The query gives up after the timeout and answers false rather than blocking.
  EXPECT_FALSE(table.Is2DButtonPressed("bt_x"));
  {
    std::lock_guard<std::mutex> lock(m);
    bDone = true;
  }
  cv.notify_all();
  // Joining first guarantees the mutex has been released before the seams and the second query are
  // checked.
  holder.join();

  ASSERT_EQ(seams.boxes.size(), 1u);
  EXPECT_EQ(seams.boxes[0].sTitle, "Wait Result error");
  EXPECT_EQ(seams.boxes[0].sText,
            "Mutex 'm_hChanged2DButStatesMutex' timeout (l_dwWaitResult2) in the QDataTable!\n");
  // The other mutex was given back and the press is still there.
  EXPECT_TRUE(table.Is2DButtonPressed("bt_x"));
}

}  // namespace
