// Tests of the delayed sets, steps and ramps, and the blink clock, driven with chosen step times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/datatable/DataTableTestSeams.h"

namespace {

class CQtDataTableTimers : public ::testing::Test {
 protected:
  // SetUp installs the recording seams before any test body runs, so every row, refresh and blink
  // the table reports lands in the seams' vectors.
  void SetUp() override { seams.InstallOn(table); }
  CTestDataTable table;
  CRecordingSeams seams;
};

struct SDelayedCase {
  const char* szName;
  double dDelay;
  // The results are traced with these rules: the first call creates the countdown at dDelay and
  // returns false; each later call that finds it above zero subtracts 0.2 and returns false; a
  // call that finds it at or below zero sets the state and returns true; once the state holds 1,
  // each call returns true.
  std::vector<bool> results;  // of consecutive calls with dt 0.2 wishing the value 1 of a state at 0
};

// Overload found by gtest, so a failing instance prints its case name rather than the raw bytes of
// the struct.
void PrintTo(const SDelayedCase& c, std::ostream* os) { *os << c.szName; }

// Has no fixture members, so each instance builds its own table without seams.
class CQtDataTableDelayedSet : public ::testing::TestWithParam<SDelayedCase> {};

TEST_P(CQtDataTableDelayedSet, TargetTakesTheValueOnceTheCountdownRunsOut) {
  CTestDataTable table;
  table.SS("s_pp1_standby_start", 0, true, false, false, false);
  std::vector<bool> results;
  for (size_t i = 0; i < GetParam().results.size(); ++i)
    results.push_back(table.SetStateDelayedCheck(0.2, GetParam().dDelay, "s_pp1_standby_start", 1));
  EXPECT_EQ(results, GetParam().results);
  EXPECT_EQ(table.GS("s_pp1_standby_start"), 1);
  // After the set, the last call found the target already at 1, which puts the countdown back at
  // the full delay.
  EXPECT_EQ(table.GP("s_pp1_standby_start_DTTimer"), GetParam().dDelay);  // re-armed
}

// The name generator turns each szName into the instance's name, so szName must stay letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Delays, CQtDataTableDelayedSet,
    ::testing::Values(SDelayedCase{"NoDelay", 0.0, {false, true, true}},
                      SDelayedCase{"TwoSteps", 0.4, {false, false, false, true, true}},
                      // 1.0 - 5 x 0.2 leaves a tiny positive remainder in double arithmetic.
                      SDelayedCase{
                          "OneSecond", 1.0, {false, false, false, false, false, false, false, true}}),
    [](const ::testing::TestParamInfo<SDelayedCase>& info) { return std::string(info.param.szName); });

TEST_F(CQtDataTableTimers, CountdownIsAPlainStateOfTheTable) {
  table.SS("s_alarm", 0, true, false, false, false);
  const size_t iRows = seams.rows.size();
  // The delayed set keeps its countdown in a sibling name with "_DTTimer" appended.
  table.SS(0.2, 2.0, "s_alarm", 1);
  EXPECT_TRUE(table.Exists("s_alarm_DTTimer"));
  EXPECT_TRUE(table.IsState("s_alarm_DTTimer"));
  EXPECT_EQ(seams.rows.size(), iRows);  // created without a row
  table.SS(0.2, 2.0, "s_alarm", 1);
  // Read with GP because GS cuts toward zero and would give 1 for 1.8 (2.0 - 0.2).
  EXPECT_DOUBLE_EQ(table.GP("s_alarm_DTTimer"), 1.8);
  EXPECT_FALSE(table.IsParameter("s_alarm_DTTimer"));

  // Holding the wished value keeps the countdown armed at each call's delay.
  EXPECT_TRUE(table.SetStateDelayedCheck(0.2, 3.0, "s_alarm", 0));
  // A wish for the value already held re-arms the countdown at this call's delay, not the first
  // one's.
  EXPECT_EQ(table.GP("s_alarm_DTTimer"), 3.0);
  EXPECT_TRUE(table.SetStateDelayedCheck(0.2, 0.5, "s_alarm", 0));
  EXPECT_EQ(table.GP("s_alarm_DTTimer"), 0.5);
}

TEST_F(CQtDataTableTimers, TwoWishesForOneTargetShareItsCountdown) {
  table.SS("s_sw_pump_2", 0, true, false, false, false);
  // Both wishes use s_sw_pump_2_DTTimer, so a wish for the held value 0 re-arms it and delays the
  // pending wish for 1.
  EXPECT_FALSE(table.SetStateDelayedCheck(0.2, 0.2, "s_sw_pump_2", 1));  // creates 0.2
  EXPECT_TRUE(table.SetStateDelayedCheck(0.2, 0.2, "s_sw_pump_2", 0));   // holds 0: re-arms 0.2
  EXPECT_FALSE(table.SetStateDelayedCheck(0.2, 0.2, "s_sw_pump_2", 1));  // 0.2 -> 0
  EXPECT_TRUE(table.SetStateDelayedCheck(0.2, 0.2, "s_sw_pump_2", 1));   // sets 1
  EXPECT_EQ(table.GS("s_sw_pump_2"), 1);
  // The countdown was re-armed to 0.2 by the set, so the wish for 0 first counts down.
  EXPECT_FALSE(table.SetStateDelayedCheck(0.2, 0.2, "s_sw_pump_2", 0));
}

// A parameter follows the same sequence: create 0.2, count 0.2 to 0, then set, so 50.0 appears
// only on the third call.
TEST_F(CQtDataTableTimers, DelayedParameterComparesExactly) {
  table.SP("p_VFD1_Hz", 0.0, true, false, false);
  table.SP(0.2, 0.2, "p_VFD1_Hz", 50.0);
  table.SP(0.2, 0.2, "p_VFD1_Hz", 50.0);
  EXPECT_EQ(table.GP("p_VFD1_Hz"), 0.0);
  table.SP(0.2, 0.2, "p_VFD1_Hz", 50.0);
  EXPECT_EQ(table.GP("p_VFD1_Hz"), 50.0);
}

TEST_F(CQtDataTableTimers, BoundedStepsStopAtTheirLimit) {
  const struct {
    double dFrom;
    double dDelta, dLimit;
    bool bUp;
    double dTo;
  } cases[] = {{9.0, 2.5, 10.0, true, 10.0}, {10.0, 2.5, 10.0, true, 10.0}, {12.0, 2.5, 10.0, true, 12.0},
               {1.0, 2.5, 0.0, false, 0.0},  {-3.0, 2.5, 0.0, false, -3.0}, {5.0, 1.0, 0.0, false, 4.0}};
  for (const auto& c : cases) {
    table.SP("p_step", c.dFrom, true, false, false);
    if (c.bUp)
      table.IncParameter("p_step", c.dDelta, c.dLimit);
    else
      table.DecParameter("p_step", c.dDelta, c.dLimit);
    EXPECT_EQ(table.GP("p_step"), c.dTo) << c.dFrom << (c.bUp ? " up " : " down ") << c.dDelta;
  }

  // IncState caps at 5: 4 + 3 becomes 5, 7 stays 7, 0 + 2 is 2.
  const struct { int iFrom, iDelta, iTo; } states[] = {{4, 1, 5}, {5, 1, 5}, {7, 1, 7}, {4, 3, 5}, {0, 2, 2}};
  for (const auto& c : states) {
    table.SS("s_count", c.iFrom, true, false, false, false);
    table.IncState("s_count", c.iDelta, 5);
    EXPECT_EQ(table.GS("s_count"), c.iTo) << c.iFrom << " + " << c.iDelta;
  }
}

TEST_F(CQtDataTableTimers, MoveToTargetNeverPassesIt) {
  const struct { double dFrom, dTo; } cases[] = {{4.5, 5.0}, {7.0, 5.0}, {8.0, 6.0}, {5.0, 5.0}, {2.0, 3.0}};
  for (const auto& c : cases) {
    table.SP("p_FW_3way_pos", c.dFrom, true, false, false);
    // The cases are consistent with 1.0 as the upward step, 2.0 as the downward step and 5.0 as
    // the target: 8.0 drops to 6.0, while 4.5 + 1.0 would pass 5.0 and lands on it.
    table.MoveParameterTo("p_FW_3way_pos", 1.0, 2.0, 5.0);
    EXPECT_EQ(table.GP("p_FW_3way_pos"), c.dTo) << c.dFrom;
  }
  // Linear ramp: rate times dt.
  table.SP("p_motor1_actual", 20.0, true, false, false);
  // Mode 0 moves by 5.0 times dt 0.2, adding 1.0.
  table.MoveParameterTo(0.2, "p_motor1_actual", 5.0, 5.0, 80.0, 0);
  EXPECT_DOUBLE_EQ(table.GP("p_motor1_actual"), 21.0);
}

TEST_F(CQtDataTableTimers, ExponentialApproachLandsExactlyOnTheTarget) {
  table.SP("p_SW_Cooler_TT", 0.0, true, false, false);
  // With these arguments mode 1 closes a tenth of the gap per call: 0 to 1.0 (gap 10), then 1.0 to
  // 1.9 (gap 9).
  table.MoveParameterTo(0.2, "p_SW_Cooler_TT", 1.0, 1.0, 10.0, 1);
  EXPECT_DOUBLE_EQ(table.GP("p_SW_Cooler_TT"), 1.0);
  table.MoveParameterTo(0.2, "p_SW_Cooler_TT", 1.0, 1.0, 10.0, 1);
  EXPECT_DOUBLE_EQ(table.GP("p_SW_Cooler_TT"), 1.9);
  int iCalls = 2;
  // The cap of 1000 keeps the loop finite if the landing step never fires.
  while (table.GP("p_SW_Cooler_TT") != 10.0 && iCalls < 1000) {
    table.MoveParameterTo(0.2, "p_SW_Cooler_TT", 1.0, 1.0, 10.0, 1);
    ++iCalls;
  }
  EXPECT_EQ(table.GP("p_SW_Cooler_TT"), 10.0);
  EXPECT_LT(iCalls, 200);

  table.MoveParameterTo(0.2, "p_SW_Cooler_TT", 1.0, 1.0, 0.0, 2);  // unknown mode: nothing
  EXPECT_EQ(table.GP("p_SW_Cooler_TT"), 10.0);

  // The exponential ramps toward a limit have no landing step: they stay short of it.
  table.SP("p_acc_time", 0.0, true, false, false);
  // Five hundred exponential steps leave the value within 0.001 below 10 but never on it.
  for (int i = 0; i < 500; ++i) table.IncParameter(0.2, "p_acc_time", 1.0, 10.0, 1);
  EXPECT_LT(table.GP("p_acc_time"), 10.0);
  EXPECT_GT(table.GP("p_acc_time"), 9.999);
  // With mode 7 the value stays above 9.999.
  table.DecParameter(0.2, "p_acc_time", 1.0, 0.0, 7);
  EXPECT_GT(table.GP("p_acc_time"), 9.999);
}

TEST_F(CQtDataTableTimers, TestsAndSettersOfStateValues) {
  using Setter = void (CQtDataTable::*)(const char*);
  using Test = bool (CQtDataTable::*)(const char*);
  // Vectors, not arrays: GCC's bounds check of the undefined-behaviour sanitizer miscomputes the
  // index into an array of member-function pointers.
  const std::vector<Setter> setters = {&CQtDataTable::SetOff, &CQtDataTable::SetOn, &CQtDataTable::SetState2,
                                       &CQtDataTable::SetState3, &CQtDataTable::SetState4};
  // Setter v and test v share an index, so only the test at the setter's index may be true.
  const std::vector<Test> tests = {&CQtDataTable::IsOff, &CQtDataTable::IsOn, &CQtDataTable::IsState2,
                                   &CQtDataTable::IsState3, &CQtDataTable::IsState4};
  for (int v = 0; v < 5; ++v) {
    (table.*setters[v])("s_lamp");
    EXPECT_EQ(table.GS("s_lamp"), v);
    for (int t = 0; t < 5; ++t) EXPECT_EQ((table.*tests[t])("s_lamp"), t == v) << v << " " << t;
  }
  EXPECT_FALSE(seams.refreshes.empty());
  // The named setters refresh with bAlsoPlainWidgets set.
  EXPECT_TRUE(seams.refreshes.back().bAlsoPlainWidgets);
}

TEST_F(CQtDataTableTimers, BlinkPhasesFollowTheTicks) {
  // The blink time is shared by every table of the library: run until the slow phase changes,
  // which leaves the shared time and count at zero.
  const bool bSlow = table.GetSlowBlink();
  // Ticking until the slow phase flips aligns the shared clock, so the phase sequences below start
  // from a known point.
  for (int i = 0; i < 4 && table.GetSlowBlink() == bSlow; ++i) table.Tick(0.2);
  ASSERT_NE(table.GetSlowBlink(), bSlow);
  seams.blinks.clear();

  std::vector<bool> fast, slow;
  for (int i = 0; i < 4; ++i) {
    table.Tick(0.2);
    fast.push_back(table.GetFastBlink());
    slow.push_back(table.GetSlowBlink());
  }
  const bool f = fast[0], s = slow[0];
  EXPECT_EQ(fast, (std::vector<bool>{f, !f, f, !f}));
  EXPECT_EQ(slow, (std::vector<bool>{s, !s, !s, s}));
  // The records come in tick order; the first is a fast change carrying f, the third a slow change
  // carrying !s.
  EXPECT_EQ(seams.blinks.size(), 6u);  // four fast changes, two slow ones
  EXPECT_EQ(seams.blinks[0], std::make_pair(4.0, f));
  EXPECT_EQ(seams.blinks[2], std::make_pair(3.0, !s));

  // With dt 0.1 the fast phase changes at every second call, the slow one at every fourth.
  fast.clear();
  slow.clear();
  for (int i = 0; i < 8; ++i) {
    table.Tick(0.1);
    fast.push_back(table.GetFastBlink());
    slow.push_back(table.GetSlowBlink());
  }
  const bool f0 = fast[0], s0 = slow[0];
  // Because the clock was left aligned, the first change comes at the second call: fast flips
  // every 0.2 of ticks, slow every 0.4.
  EXPECT_EQ(fast, (std::vector<bool>{f0, !f0, !f0, f0, f0, !f0, !f0, f0}));
  EXPECT_EQ(slow, (std::vector<bool>{s0, s0, s0, !s0, !s0, !s0, !s0, s0}));
}

}  // namespace
