// Tests of the plant step: demand routing, three-way valve, drives, line pressure, temperatures and a long
// run.
#include "tests/qtengine/PlantFixture.h"

#include <QLabel>

namespace {

class PlantStep : public PlantTest {
 protected:
  // Holds a pump off from the panel (selector position 1); its run state follows at once.
  void StopPump(int pump) {
    SetS(pump == 1 ? "sw_mode_pp1" : "sw_mode_pp2", 1);
    Step();
  }
  // Starts a pump in the given mode from the panel (selector position 0).
  void StartPump(int pump, const char* mode) {
    SetS(pump == 1 ? "sw_mode_pp1" : "sw_mode_pp2", 0);
    Press(("bt_pp" + std::to_string(pump) + "_" + mode + "_on").c_str());
    Step();
    window->ClearChanged2DButStates();
  }
};

TEST_F(PlantStep, WithBothPumpsStoppedPressureAndDrivesFallLinearly) {
  StopPump(1);
  ASSERT_EQ(S("s_sw_pump_1"), 0);
  ASSERT_EQ(S("s_sw_pump_2"), 0);
  SetP("p_SW_Pump_PT", 1.0);
  SetP("p_VFD1_Hz", 10);
  SetP("p_VFD2_Current", 0.5);
  Step();
  EXPECT_NEAR(P("p_SW_Pump_PT"), 0.98, 1e-12);  // 0.1 bar/s
  EXPECT_NEAR(P("p_VFD1_Hz"), 9.8, 1e-12);      // 1 per second
  EXPECT_NEAR(P("p_VFD2_Current"), 0.3, 1e-12);
  Step(20);
  EXPECT_NEAR(P("p_SW_Pump_PT"), 0.58, 1e-9);
  EXPECT_EQ(P("p_VFD2_Current"), 0);  // never below its target
}

TEST_F(PlantStep, SinglePumpAtFullDemandSettlesAtSixtyHertzAndTwoBar) {
  StartPump(1, "100");
  Step(400);
  EXPECT_EQ(P("p_Par1_PID_ref"), 100);
  EXPECT_NEAR(P("p_Par1_PID"), 100, 1e-6);
  EXPECT_NEAR(P("p_VFD1_Hz"), 60, 1e-3);
  EXPECT_NEAR(P("p_VFD1_Power"), 37, 1e-3);
  EXPECT_NEAR(P("p_VFD1_Current"), 37 * 1.71, 1e-3);
  EXPECT_NEAR(P("p_SW_Pump_PT"), 2.0, 1e-3);
  EXPECT_NEAR(P("p_VFD2_Hz"), 0, 1e-9);
}

TEST_F(PlantStep, BothPumpsAtFullDemandRunEachDriveAtFortyEightHertz) {
  StartPump(1, "100");
  StartPump(2, "100");
  Step(400);
  EXPECT_NEAR(P("p_VFD1_Hz"), 48, 1e-3);
  EXPECT_NEAR(P("p_VFD2_Hz"), 48, 1e-3);
  EXPECT_NEAR(P("p_SW_Pump_PT"), 2.0, 1e-3);
}

TEST_F(PlantStep, HundredPercentModeClosesFivePercentOfTheDemandGapPerTick) {
  StartPump(1, "100");
  SetP("p_Par1_PID", 60);
  Step();
  EXPECT_EQ(P("p_Par1_PID_ref"), 100);
  EXPECT_NEAR(P("p_Par1_PID"), 62, 1e-9);
  Step();
  EXPECT_NEAR(P("p_Par1_PID"), 63.9, 1e-9);
}

TEST_F(PlantStep, DemandAboveAHundredIsCut) {
  // With neither mode lamp lit the routing leaves both values to the limits alone.
  StopPump(1);
  SetP("p_Par1_PID_ref", 130);
  SetP("p_Par1_PID", 101);
  Step();
  EXPECT_EQ(P("p_Par1_PID_ref"), 100);
  EXPECT_EQ(P("p_Par1_PID"), 100);
}

TEST_F(PlantStep, LinePressureFollowsWhichPumpsDeliver) {
  // One pump with flow but no line flow (v29 closed): 2.0 bar whatever the demand.
  SetS("v29", 0);
  Step(300);
  EXPECT_NEAR(P("p_SW_Pump_PT"), 2.0, 1e-6);
  // The pump without a flow path: proportionally down to 0.
  SetS("v29", 1);
  SetS("v11", 0);  // pump 1 loses its discharge
  Step();
  const double dBefore = P("p_SW_Pump_PT");
  Step();
  EXPECT_NEAR(P("p_SW_Pump_PT"), dBefore * 0.9, 1e-9);
  Step(300);
  EXPECT_NEAR(P("p_SW_Pump_PT"), 0, 1e-6);
}

TEST_F(PlantStep, BothPumpsWithOnlyOneDeliveringHoldTheLinePressure) {
  StartPump(2, "auto");
  SetS("v12", 0);  // pump 2 loses its discharge; pump 1 still feeds the line
  Step(2);
  ASSERT_EQ(S("s_sw_pump2_flow"), 0);
  ASSERT_EQ(S("s_sw_line_flow"), 1);
  SetP("p_SW_Pump_PT", 1.234);
  Step(5);
  EXPECT_EQ(P("p_SW_Pump_PT"), 1.234);
}

TEST_F(PlantStep, BothPumpsWithNeitherDeliveringSettleBetweenTheTwoRamps) {
  StartPump(2, "auto");
  SetS("v01", 0);  // no suction at all
  SetS("v02", 0);
  Step(400);
  ASSERT_EQ(S("s_sw_line_flow"), 0);
  EXPECT_NEAR(P("p_SW_Pump_PT"), 0.18 / 0.19, 1e-9);
}

TEST_F(PlantStep, ThreeWayValveGoesBelowZeroButNeverAboveAHundred) {
  // Both coolers cool at start; a target below 0 takes the valve below 0 at 0.9 per second.
  Step();
  SetP("p_FW_3way_pos", 0);
  SetP("p_FW_3way_TT", 0);
  SetP("p_Par1_PID", 0);
  Step();
  EXPECT_NEAR(P("p_FW_3way_pos"), -0.18, 1e-9);
  // Without cooling it opens toward 100 at 0.3 per second, and a value above 100 is cut.
  for (const char* valve : {"v30", "v31", "v32", "v33"}) SetS(valve, 0);
  Step();
  SetP("p_FW_3way_pos", 120);
  Step();
  EXPECT_EQ(P("p_FW_3way_pos"), 100);
}

TEST_F(PlantStep, TemperaturesHeadForLoadAndSeaWhenNoCoolerCools) {
  for (const char* valve : {"v30", "v31", "v32", "v33"}) SetS(valve, 0);  // fresh-water sides closed
  Step();
  ASSERT_EQ(S("s_sw_cooler_1_cool"), 0);
  ASSERT_EQ(S("s_sw_cooler_2_cool"), 0);
  // The sliders start at 5 % load and 5 °C sea water.
  SetP("p_FW_3way_TT", 30);
  SetP("p_SW_Cooler_TT", 40);
  Step();
  EXPECT_NEAR(P("p_FW_3way_TT"), 30.06, 1e-9);     // toward 5 / 2 + 35 at 0.3 per second
  EXPECT_NEAR(P("p_SW_Cooler_TT"), 39.994, 1e-9);  // toward 5 at 0.03 per second
  StopPump(1);
  SetP("p_FW_3way_TT", 30);
  SetP("p_SW_Cooler_TT", 40);
  Step();
  EXPECT_NEAR(P("p_FW_3way_TT"), 30.02, 1e-9);  // toward 5 / 2 + 30 at 0.1 per second
  EXPECT_NEAR(P("p_SW_Cooler_TT"), 39.98, 1e-9);
}

TEST_F(PlantStep, PressureAfterTheCoolersNeverStaysBelowZero) {
  SetP("p_SW_Pump_PT", 0);
  SetP("p_SW_Pump_over_PT", 0.01);
  Step();
  EXPECT_EQ(P("p_SW_Pump_over_PT"), 0);
}

TEST_F(PlantStep, BlockedDischargeRaisesTheRunningPumpsPressureByTwoThirds) {
  Step(300);
  const double dLine = P("p_SW_Pump_PT");
  EXPECT_NEAR(P("p_pp1_dpres"), dLine, 1e-6);
  EXPECT_NEAR(P("p_pp1_spres"), -dLine / 4, 1e-6);
  EXPECT_NEAR(P("p_pp2_dpres"), 0, 1e-9);  // pump 2 stands
  // Discharge valve closed: the pump runs on without flow. The line pressure is held at 1.5 bar
  // before each step (the step itself then ramps it toward 0, to 1.35).
  SetS("v11", 0);
  for (int i = 0; i < 300; ++i) {
    SetP("p_SW_Pump_PT", 1.5);
    Step();
  }
  ASSERT_EQ(S("s_sw_pump_1"), 1);
  ASSERT_NEAR(P("p_SW_Pump_PT"), 1.35, 1e-12);
  EXPECT_NEAR(P("p_pp1_dpres"), 1.35 * 1.66, 1e-6);
  EXPECT_NEAR(P("p_pp1_spres"), -1.35 * 1.66 / 4 * 0.34, 1e-6);
}

TEST_F(PlantStep, MotorValuesSettleAtFortyFiveRunningAndTwentyFiveStopped) {
  Step(5000);
  EXPECT_NEAR(P("p_motor1_actual"), 45, 1e-9);
  EXPECT_NEAR(P("p_motor2_actual"), 25, 1e-9);
}

TEST_F(PlantStep, ValveStateOtherThanZeroOrOneIsNeitherOpenNorClosed) {
  SetS("v29", 2);
  Step(2);
  EXPECT_EQ(S("s_sw_line_flow"), 0);
  // Neither closed: the pump's local discharge is not blocked by it either.
  SetS("v29", 1);
  SetS("v11", 2);
  Step(2);
  EXPECT_EQ(S("s_sw_pump1_flow"), 0);
}

TEST_F(PlantStep, ANegativeOrHugeIntervalNeverReachesTheRamps) {
  Step(1, -86400);
  EXPECT_EQ(P("p_standby_delay"), 0);
  Step(1, std::nan(""));
  EXPECT_EQ(P("p_standby_delay"), 0);
  Step(1, 1e9);
  EXPECT_NEAR(P("p_standby_delay"), 0.2, 1e-12);
}

TEST_F(PlantStep, StepWritesTheClockLabels) {
  Step();
  EXPECT_EQ(window->ui->label_Hour->text().size(), 11);  // "HH:MM:SS AM"
  EXPECT_EQ(window->ui->label_Data->text().size(), 10);  // "DD/MM/YYYY"
  EXPECT_EQ(window->ui->label_Data->text()[2], '/');
}

// From the defaults the plant settles: nothing infinite or undefined, nothing still moving.
TEST_F(PlantStep, LongRunFromTheDefaultsSettlesWithEveryValueFinite) {
  Step(6000);  // 20 minutes
  const auto settled = window->Values();
  Step();
  const auto next = window->Values();
  for (const auto& entry : next) {
    EXPECT_TRUE(std::isfinite(entry.second)) << entry.first;
    if (entry.first.find("RunTime") != std::string::npos || entry.first.find("Consum") != std::string::npos ||
        entry.first.find("Normal") != std::string::npos || entry.first.find("Saved") != std::string::npos ||
        entry.first.find("Aver_timer") != std::string::npos)
      continue;  // running hours and energies grow with time
    EXPECT_NEAR(entry.second, settled.at(entry.first), 1e-6) << entry.first;
  }
  EXPECT_EQ(S("s_sw_line_flow"), 1);
  EXPECT_NEAR(P("p_SW_Cooler_TT"), 48, 1e-6);
}

// No cooler cooling: the coolers' outlet reaches the sea temperature and the heat balance's
// temperature difference vanishes, yet every value stays finite and the pumps are asked for
// full speed.
TEST_F(PlantStep, LongRunWithoutCoolingKeepsEveryValueFinite) {
  for (const char* valve : {"v30", "v31", "v32", "v33"}) SetS(valve, 0);
  Step(12000);
  ASSERT_NEAR(P("p_SW_Cooler_TT"), P("p_SW_Temp"), 1e-9);
  for (const auto& entry : window->Values()) EXPECT_TRUE(std::isfinite(entry.second)) << entry.first;
  EXPECT_EQ(P("p_Par3_PID"), 100);
  EXPECT_EQ(P("p_PID_sw_main"), 100);
}

}  // namespace
