// Tests of the valve network, the pump modes set from the panel, the standby start and its warning.
#include "tests/qtengine/PlantFixture.h"

#include <utility>
#include <vector>

namespace {

// ---- Valve line-up ----

struct SLineUp {
  // The case name, used as the test's suffix and by PrintTo.
  const char* szName;
  std::vector<std::pair<const char*, int>> valves;  // changed from the form's line-up
  // When true, the s_pp2_auto_on lamp is lit before stepping, which makes pump 2 run.
  bool bPump2Running;
  // Expected flows: suction, pump 1, pump 2, cooler 1, cooler 2, line, cooler 1 cools, cooler 2 cools.
  std::vector<int> flows;
};

// Prints a case by its name in gtest's messages.
void PrintTo(const SLineUp& lineUp, std::ostream* os) { *os << lineUp.szName; }

class PlantLineUp : public PlantTest, public ::testing::WithParamInterface<SLineUp> {};

// Two steps let the flows settle before they are read.
TEST_P(PlantLineUp, DecidesWhichPumpsDeliverAndWhichCoolersCool) {
  for (const auto& valve : GetParam().valves) SetS(valve.first, valve.second);
  if (GetParam().bPump2Running) SetS("s_pp2_auto_on", 1);
  Step(2);
  const std::vector<int> flows = {S("s_sw_suction_flow"),  S("s_sw_pump1_flow"),    S("s_sw_pump2_flow"),
                                  S("s_sw_cooler_1_flow"), S("s_sw_cooler_2_flow"), S("s_sw_line_flow"),
                                  S("s_sw_cooler_1_cool"), S("s_sw_cooler_2_cool")};
  EXPECT_EQ(flows, GetParam().flows);
  // A pump's run state depends on its lamps only, not on its valves.
  EXPECT_EQ(S("s_sw_pump_1"), 1);
}

// Cooler1BothPairsOpen and Cooler1BackFlushWithOneMainValveOpen show that cooler 1 cools only when
// the back-flush pair alone or the main pair alone is open.
INSTANTIATE_TEST_SUITE_P(
    Valves, PlantLineUp,
    ::testing::Values(
        SLineUp{"FormsLineUp", {}, false, {1, 1, 0, 1, 1, 1, 1, 1}},
        SLineUp{"FirstSeaChestClosed", {{"v01", 0}}, false, {1, 1, 0, 1, 1, 1, 1, 1}},
        SLineUp{"BothSeaChestsClosed", {{"v01", 0}, {"v03", 0}}, false, {0, 0, 0, 0, 0, 0, 0, 0}},
        SLineUp{"Pump1SuctionClosed", {{"v08", 0}}, false, {1, 0, 0, 0, 0, 0, 0, 0}},
        SLineUp{"Pump2DeliversAlone", {{"v08", 0}}, true, {1, 0, 1, 1, 1, 1, 1, 1}},
        SLineUp{"BothPumpsDeliver", {}, true, {1, 1, 1, 1, 1, 1, 1, 1}},
        SLineUp{"LineValveClosed", {{"v29", 0}}, false, {1, 1, 0, 1, 1, 0, 0, 0}},
        SLineUp{"Cooler1BothPairsOpen", {{"v20", 1}, {"v23", 1}}, false, {1, 1, 0, 1, 1, 1, 0, 1}},
        SLineUp{"Cooler1BackFlushPairOnly",
                {{"v21", 0}, {"v22", 0}, {"v20", 1}, {"v23", 1}},
                false,
                {1, 1, 0, 1, 1, 1, 1, 1}},
        SLineUp{"Cooler1BackFlushWithOneMainValveOpen",
                {{"v21", 0}, {"v20", 1}, {"v23", 1}},
                false,
                {1, 1, 0, 1, 1, 1, 0, 1}},
        SLineUp{"Cooler1MainPairHalfClosed", {{"v22", 0}}, false, {1, 1, 0, 0, 1, 1, 0, 1}},
        SLineUp{"Cooler2BothPairsOpen", {{"v16", 1}, {"v19", 1}}, false, {1, 1, 0, 1, 1, 1, 1, 0}},
        SLineUp{"Cooler2FreshWaterSideClosed", {{"v31", 0}}, false, {1, 1, 0, 1, 1, 1, 1, 0}},
        SLineUp{"BothCoolersShut", {{"v21", 0}, {"v17", 0}}, false, {1, 1, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<SLineUp>& info) { return std::string(info.param.szName); });

// ---- Pump modes ----

struct SModeCase {
  // Used by PrintTo and as the generated test name.
  const char* szName;
  // Written to sw_supply_pp1; 0 darkens every lamp.
  int iSupply;
  // Written to sw_mode_pp1. From the cases, 0 obeys the buttons, 1 holds the pump off and 2
  // (standby) ignores them.
  int iMode;
  std::vector<const char*> buttons;  // pressed before the step
  std::vector<int> lamps;            // auto on, auto off, 100 on, 100 off
  // The expected s_sw_pump_1 after the step.
  int iRunning;
};

// Lets gtest print a case by its name.
void PrintTo(const SModeCase& c, std::ostream* os) { *os << c.szName; }

class PlantPumpModes : public PlantTest, public ::testing::WithParamInterface<SModeCase> {};

TEST_P(PlantPumpModes, PanelSetsTheLampsAndTheLampsRunThePump) {
  SetS("sw_supply_pp1", GetParam().iSupply);
  SetS("sw_mode_pp1", GetParam().iMode);
  for (const char* button : GetParam().buttons) Press(button);
  Step();
  const std::vector<int> lamps = {S("s_pp1_auto_on"), S("s_pp1_auto_off"), S("s_pp1_100_on"),
                                  S("s_pp1_100_off")};
  EXPECT_EQ(lamps, GetParam().lamps);
  EXPECT_EQ(S("s_sw_pump_1"), GetParam().iRunning);
}

// In LaterButtonInTheOrderDecides, 100_on is pressed before auto_on yet 100 mode wins. The order
// the plant checks the buttons decides, not the order of the presses.
INSTANTIATE_TEST_SUITE_P(
    Panel, PlantPumpModes,
    ::testing::Values(
        SModeCase{"LocalAutoOn", 1, 0, {"bt_pp1_auto_on"}, {1, 0, 0, 1}, 1},
        SModeCase{"LocalAutoOff", 1, 0, {"bt_pp1_auto_off"}, {0, 1, 0, 1}, 0},
        SModeCase{"LocalHundredOn", 1, 0, {"bt_pp1_100_on"}, {0, 1, 1, 0}, 1},
        SModeCase{"LocalHundredOff", 1, 0, {"bt_pp1_100_off"}, {0, 1, 0, 1}, 0},
        SModeCase{"LocalNoButtonKeepsTheMode", 1, 0, {}, {1, 0, 0, 1}, 1},
        SModeCase{"LaterButtonInTheOrderDecides", 1, 0, {"bt_pp1_100_on", "bt_pp1_auto_on"}, {0, 1, 1, 0}, 1},
        SModeCase{"HeldOffWhateverIsPressed", 1, 1, {"bt_pp1_100_on"}, {0, 1, 0, 1}, 0},
        SModeCase{"StandbyIgnoresTheButtons", 1, 2, {"bt_pp1_100_on"}, {1, 0, 0, 1}, 1},
        SModeCase{"NoSupplyDarkensEveryLamp", 0, 0, {"bt_pp1_100_on"}, {0, 0, 0, 0}, 0}),
    [](const ::testing::TestParamInfo<SModeCase>& info) { return std::string(info.param.szName); });

using PlantPumpControl = PlantTest;

// After the supply returns, no lamp relights by itself, and the pump stays stopped until a button
// is pressed.
TEST_F(PlantPumpControl, SupplyBackOnLeavesTheLampsDarkUntilAButtonIsPressed) {
  SetS("sw_supply_pp1", 0);
  Step();
  SetS("sw_supply_pp1", 1);
  Step(3);
  // A sum of 0 means all four lamps are dark.
  EXPECT_EQ(S("s_pp1_auto_on") + S("s_pp1_auto_off") + S("s_pp1_100_on") + S("s_pp1_100_off"), 0);
  EXPECT_EQ(S("s_sw_pump_1"), 0);
  Press("bt_pp1_auto_on");
  Step();
  EXPECT_EQ(S("s_sw_pump_1"), 1);
}

// Pump 1 is held off (mode 1) and pump 2 is in standby (mode 2). Both are stopped and the line
// pressure starts at 0.
class PlantStandby : public PlantTest {
 protected:
  // Pump 1 held off, so the line pressure stays at 0; pump 2 (stopped) in standby.
  void SetUp() override {
    PlantTest::SetUp();
    SetS("sw_mode_pp1", 1);
    SetS("sw_mode_pp2", 2);
    // An interval of 0 applies the new modes without advancing the standby delay.
    Step(1, 0);
    ASSERT_EQ(S("s_sw_pump_1"), 0);
    ASSERT_EQ(S("s_sw_pump_2"), 0);
    SetP("p_SW_Pump_PT", 0);
  }
};

TEST_F(PlantStandby, StartsInAutoModeOnceTheDelayIsAboveThreeSeconds) {
  Step(12, 0.25);
  // 0.25 is exact in binary, so twelve additions reach 3.0 exactly.
  ASSERT_EQ(P("p_standby_delay"), 3.0);
  EXPECT_EQ(S("s_sw_pump_2"), 0);  // exactly 3 is not enough
  Step(1, 0.25);
  EXPECT_EQ(S("s_sw_pump_2"), 1);
  const std::vector<int> lamps = {S("s_pp2_auto_on"), S("s_pp2_auto_off"), S("s_pp2_100_on"),
                                  S("s_pp2_100_off")};
  EXPECT_EQ(lamps, (std::vector<int>{1, 0, 0, 1}));
  EXPECT_EQ(S("s_pp2_standby_start"), 1);
  EXPECT_EQ(S("s_pp1_standby_start"), 0);  // held off: no start
}

// The start flag clears on the step after the start. The warning is listed active for that one
// step, then inactive. sCL_Alarm stays 1 until ConfirmAllAlarms removes the entry, and it clears
// on the next step.
TEST_F(PlantStandby, WarningIsActiveForOneStepAndStaysListedUntilConfirmed) {
  Step(13, 0.25);
  ASSERT_EQ(S("s_pp2_standby_start"), 1);
  const std::string sWarning = "Pump Nr 2 Standby Start, Warning";
  Step();
  EXPECT_EQ(S("s_pp2_standby_start"), 0);
  ASSERT_EQ(window->AlarmList().count(sWarning), 1u);
  EXPECT_TRUE(window->AlarmList().at(sWarning).bActive);
  EXPECT_EQ(S("sCL_Alarm"), 1);
  Step();
  EXPECT_FALSE(window->AlarmList().at(sWarning).bActive);
  EXPECT_EQ(S("sCL_Alarm"), 1);
  window->ConfirmAllAlarms();
  EXPECT_EQ(window->AlarmList().count(sWarning), 0u);
  Step();
  EXPECT_EQ(S("sCL_Alarm"), 0);
}

// Both pumps in standby reach 3.25 s of delay on the same step, so both start together.
TEST_F(PlantStandby, BothPumpsInStandbyStartInTheSameStep) {
  SetS("sw_mode_pp1", 2);
  Step(13, 0.25);
  EXPECT_EQ(S("s_sw_pump_1"), 1);
  EXPECT_EQ(S("s_sw_pump_2"), 1);
}

// Without supply, 30 steps (7.5 s) bring no start. With supply back, a pressure of 0.5 rewritten
// before each step also prevents the start.
TEST_F(PlantStandby, NoStartWithoutSupplyOrWithPressureInTheLine) {
  SetS("sw_supply_pp2", 0);
  Step(30, 0.25);
  EXPECT_EQ(S("s_sw_pump_2"), 0);
  SetS("sw_supply_pp2", 1);
  SetS("sw_mode_pp2", 2);  // the dial back in standby
  for (int i = 0; i < 5; ++i) {
    SetP("p_SW_Pump_PT", 0.5);
    Step();
  }
  EXPECT_EQ(S("s_sw_pump_2"), 0);
  Step(20);  // the pressure falls at 0.1 bar/s, below 0.2
  EXPECT_EQ(S("s_sw_pump_2"), 1);
}

}  // namespace
