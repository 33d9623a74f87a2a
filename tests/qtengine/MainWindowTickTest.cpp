// Tests of the main window's 200 ms tick on a fake monotonic clock: measured steps, long gaps, pause and
// pulse buttons.
#include "tests/qtengine/PlantFixture.h"

namespace {

// p_standby_delay climbs at exactly 1 per second from 0 toward 5 while no pump is in a
// standby start: it shows how much plant time each tick advanced.
using MainWindowTick = PlantTest;

TEST_F(MainWindowTick, StepsByTheMeasuredIntervalAndByTheNominalOneAfterALongGap) {
  ASSERT_EQ(P("p_standby_delay"), 0);
  struct {
    qint64 iAfterMs;
    double dStep;
  } ticks[] = {
      {0, 0.2},      // the first tick has nothing to measure from
      {300, 0.3},    // measured
      {150, 0.15},   // measured
      {6000, 0.2},   // a stall: nominal
      {5000, 0.2},   // exactly 5 s counts as a stall
      {4990, 4.99},  // just below: measured (the delay stops at 5)
  };
  double dExpected = 0;
  for (const auto& tick : ticks) {
    TickAfter(tick.iAfterMs);
    dExpected = std::min(5.0, dExpected + tick.dStep);
    EXPECT_NEAR(P("p_standby_delay"), dExpected, 1e-9) << "after " << tick.iAfterMs << " ms";
  }
}

TEST_F(MainWindowTick, AClockThatGoesBackwardsGivesTheNominalStepNotANegativeOne) {
  TickAfter(0);
  TickAfter(200);
  ASSERT_NEAR(P("p_standby_delay"), 0.4, 1e-9);
  // Such as a time-of-day clock passing midnight: 86 400 s back.
  TickAfter(-86400000);
  EXPECT_NEAR(P("p_standby_delay"), 0.6, 1e-9);
  TickAfter(200);
  EXPECT_NEAR(P("p_standby_delay"), 0.8, 1e-9);
}

TEST_F(MainWindowTick, WhilePausedThePlantStandsButBlinkAndPulseButtonsGoOn) {
  TickAfter(0);
  const auto before = window->Values();
  window->SetPause(true);
  window->Set2DButtonPressed("bt_pp1_auto_on", true);  // a bound push-button, in pulse mode
  ASSERT_EQ(S("bt_pp1_auto_on"), 1);
  const bool bFast = window->GetFastBlink();

  TickAfter(200);
  EXPECT_NE(window->GetFastBlink(), bFast);
  EXPECT_EQ(S("bt_pp1_auto_on"), 2);
  EXPECT_FALSE(window->InPulseSet("bt_pp1_auto_on"));
  auto after = window->Values();
  after["bt_pp1_auto_on"] = before.at("bt_pp1_auto_on");
  EXPECT_EQ(after, before);

  window->SetPause(false);
  TickAfter(200);
  EXPECT_NEAR(P("p_standby_delay"), 0.4, 1e-9);
  EXPECT_EQ(S("bt_pp1_auto_on"), 2);  // out of the pulse set: left alone
}

TEST_F(MainWindowTick, PulseButtonAtTwoGoesToZeroAndStaysUntilItReadsOne) {
  window->Set2DButtonPressed("bt_pp2_100_on", true);
  SetS("bt_pp2_100_on", 2);
  TickAfter(200);
  EXPECT_EQ(S("bt_pp2_100_on"), 0);
  EXPECT_TRUE(window->InPulseSet("bt_pp2_100_on"));
  TickAfter(200);
  EXPECT_TRUE(window->InPulseSet("bt_pp2_100_on"));
  SetS("bt_pp2_100_on", 1);
  TickAfter(200);
  EXPECT_EQ(S("bt_pp2_100_on"), 2);
  EXPECT_FALSE(window->InPulseSet("bt_pp2_100_on"));
}

TEST_F(MainWindowTick, PulseEntryThatIsNoButtonLeavesWithoutAnyChange) {
  window->Set2DButtonPressed("s_unit", true);
  ASSERT_EQ(S("s_unit"), 1);
  TickAfter(200);
  EXPECT_FALSE(window->InPulseSet("s_unit"));
  EXPECT_EQ(S("s_unit"), 1);
}

TEST_F(MainWindowTick, AButtonPressIsSeenByTheNextStepAndForgottenAfterIt) {
  // Pump 2 in local mode with its supply on: "100 On" starts it in 100 % mode.
  Press("bt_pp2_100_on");
  SetS("bt_pp2_100_on", 0);  // released before the tick
  TickAfter(200);
  EXPECT_EQ(S("s_pp2_100_on"), 1);
  EXPECT_EQ(S("s_sw_pump_2"), 1);
  EXPECT_FALSE(window->Is2DButtonPressed("bt_pp2_100_on"));

  // Pressing "100 Off" while paused changes nothing, and the press is gone once unpaused.
  window->SetPause(true);
  Press("bt_pp2_100_off");
  SetS("bt_pp2_100_off", 0);
  TickAfter(200);
  window->SetPause(false);
  TickAfter(200);
  EXPECT_EQ(S("s_pp2_100_on"), 1);
}

}  // namespace
