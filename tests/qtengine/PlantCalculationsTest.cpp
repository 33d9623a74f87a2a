// Tests of the heat balance, the pump curve, the speed demand and the energy saving against their worked
// numbers.
#include "tests/qtengine/PlantFixture.h"

#include <QTableWidget>

namespace {

// Fixture helpers that recompute the calculations once and read results from the parameter table
// or from the hours table widget.
class PlantCalculations : public PlantTest {
 protected:
  // Reads the table parameter at the given column and row, in that order.
  double Cell(int column, int row) { return window->GetTableParameter("p_HeatCalc_Table", column, row); }
  QString Shown(int column, int row) {
    // The widget takes row first, so the arguments are swapped here; an empty cell gives an empty
    // string.
    const QTableWidgetItem* pItem = window->ui->tableWidget_hours->item(row, column);
    return pItem ? pItem->text() : QString();
  }
  // Runs one pass of the calculations directly, with no tick and no plant step.
  void Calculate() { window->updateCalculationsAndTrends(); }
};

// A sea temperature of 0 and a cooler outlet of 42 make the row and total figures fixed, so exact
// equality holds.
TEST_F(PlantCalculations, HeatBalanceRowsAndTotalsAtTheDesignPower) {
  SetP("p_SW_Cooler_TT", 42);
  SetP("p_SW_Temp", 0);
  Calculate();
  EXPECT_EQ(Cell(0, 0), 2720);
  EXPECT_DOUBLE_EQ(Cell(1, 0), 2720 * 859.84522785899);
  EXPECT_EQ(Cell(2, 0), 100);
  EXPECT_EQ(Cell(3, 0), 36);
  EXPECT_EQ(Cell(4, 0), 59);
  EXPECT_EQ(Cell(5, 0), 5900);
  const QStringList shown = {Shown(0, 0), Shown(1, 0), Shown(2, 0), Shown(3, 0), Shown(4, 0), Shown(5, 0)};
  // Large values are shown in six significant digits, so 2720 × 859.845 appears as 2.33878e+06.
  EXPECT_EQ(shown, QStringList({"2720", "2.33878e+06", "100", "36", "59", "5900"}));
  for (int row : {21, 22}) {
    EXPECT_EQ(Cell(4, row), 37);
    EXPECT_EQ(Cell(5, row), 370);
  }
  EXPECT_EQ(P("p_total_heat"), 12919);
  EXPECT_EQ(P("p_total_flow"), 1066);
  EXPECT_NEAR(P("p_medium_temp"), 46.2467, 5e-5);
  EXPECT_NEAR(P("p_sw_capacity_full_load"), 269.909, 5e-4);
  // Full-load capacity is computed first; actual capacity scales it by engine load, so load 0
  // gives 0 and load 50 gives exactly half.
  EXPECT_EQ(P("p_actual_cool_capacity"), 0);  // engine load 0
  SetP("p_Engine_Load", 50);
  Calculate();
  EXPECT_DOUBLE_EQ(P("p_actual_cool_capacity"), P("p_sw_capacity_full_load") / 2);
}

// The set point is stored and shown as 36.4, while the computed outlet of 59.79 is rounded to 60.
TEST_F(PlantCalculations, DesignTemperatureIsNotRoundedButTheOutletIs) {
  SetP("p_glob_sp_fw_temp", 36.4);
  Calculate();
  EXPECT_EQ(Cell(3, 0), 36.4);
  EXPECT_EQ(Shown(3, 5), "36.4");
  EXPECT_EQ(Cell(4, 0), 60);  // 59.7877902
}

TEST_F(PlantCalculations, WithoutEnginePowerOnlyTheTemperaturesRemain) {
  SetP("p_me_power", 0);
  Calculate();
  // All 27 rows lose heat, flow and heat × flow at zero power; only the set point of 36 remains in
  // column 3.
  for (int row = 0; row < 27; ++row) {
    EXPECT_EQ(Cell(0, row) + Cell(1, row) + Cell(2, row) + Cell(5, row), 0) << row;
    EXPECT_EQ(Cell(3, row), 36) << row;
  }
  EXPECT_EQ(Cell(4, 23), 67);  // 36 + 30.7087..., rounded
  EXPECT_EQ(P("p_total_heat"), 0);
  EXPECT_EQ(P("p_total_flow"), 0);
  // No flow at all: the mean outlet temperature is the set point, not 0 / 0.
  EXPECT_EQ(P("p_medium_temp"), 36);
}

// Equal sea and outlet temperatures give a zero rise, yet the capacity stays finite and positive
// and the demand saturates at 100, which is 60 on the drive.
TEST_F(PlantCalculations, NoTemperatureRiseInTheCoolersAsksForFullSpeedWithFiniteValues) {
  SetP("p_Engine_Load", 50);
  SetP("p_SW_Temp", 5);
  SetP("p_SW_Cooler_TT", 5);
  Calculate();
  EXPECT_TRUE(std::isfinite(P("p_sw_capacity_full_load")));
  EXPECT_GT(P("p_sw_capacity_full_load"), 0);
  EXPECT_EQ(P("p_Par3_PID"), 100);
  EXPECT_EQ(P("p_PID_sw_main"), 100);
  EXPECT_EQ(P("p_VDF_speed"), 60);
}

// A rise of -1 makes the capacity 12919 × 3.6 / 4.10265 negative.
TEST_F(PlantCalculations, AnOutletBelowTheSeaGivesANegativeFlowDemandAndThePressureDemandRules) {
  SetP("p_Engine_Load", 50);
  SetP("p_SW_Temp", 5);
  SetP("p_SW_Cooler_TT", 4);
  Calculate();
  // 12919 kW at a rise of -1 degree.
  EXPECT_NEAR(P("p_sw_capacity_full_load"), -12919 * 3.6 / 4.10265, 1e-6);
  EXPECT_NEAR(P("p_actual_cool_capacity"), P("p_sw_capacity_full_load") / 2, 1e-9);
  EXPECT_LT(P("p_Par3_PID"), 0);
  // The negative flow demand loses, so the pressure demand of 49.0436 sets the main demand, and
  // the drive speed is that × 0.6.
  EXPECT_NEAR(P("p_PID_sw_main"), 49.0436, 5e-5);
  EXPECT_NEAR(P("p_VDF_speed"), P("p_PID_sw_main") * 0.6, 1e-9);
}

struct SCurvePoint {
  const char* szPoint;
  double dRpm, dCapacity, dHead, dPower;
};

// At 45 Hz the ratio is 0.75: rpm and capacity scale by 0.75, head by 0.5625 (20.39 → 11.469375)
// and power by 0.421875 (37 → 15.609375). Point "3" halves the speed, so head is a quarter and
// power an eighth.
TEST_F(PlantCalculations, PumpCurveFollowsTheAffinityLaws) {
  SetP("p_VFD1_Hz", 45);
  SetS("s_pp2_auto_on", 1);
  Calculate();
  const SCurvePoint points[] = {{"6", 1750, 300, 20.39, 37},
                                {"3", 875, 150, 5.0975, 4.625},
                                {"0", 0, 0, 0, 0},
                                {"act", 1750 * 0.75, 225, 11.469375, 15.609375}};
  for (const SCurvePoint& point : points) {
    const std::string sPoint = point.szPoint;
    EXPECT_NEAR(P(("p_calc_rpm_" + sPoint).c_str()), point.dRpm, 1e-9) << sPoint;
    EXPECT_NEAR(P(("p_calc_capacity_" + sPoint).c_str()), point.dCapacity, 1e-9) << sPoint;
    EXPECT_NEAR(P(("p_calc_head_" + sPoint).c_str()), point.dHead, 1e-9) << sPoint;
    EXPECT_NEAR(P(("p_calc_power_" + sPoint).c_str()), point.dPower, 1e-9) << sPoint;
  }
  // The actual point is drive 1's, even while only pump 2 runs.
  SetP("p_VFD1_Hz", 0);
  Calculate();
  EXPECT_EQ(P("p_calc_rpm_act") + P("p_calc_capacity_act") + P("p_calc_head_act") + P("p_calc_power_act"), 0);
}

TEST_F(PlantCalculations, SpeedDemandIsTheLargerOfFlowAndPressureDemand) {
  // Flow 150 of 300: 50 %; pressure 1 bar with a head of 20.39: 49.0436 %.
  SetP("p_SW_Cooler_TT", 42);
  SetP("p_SW_Temp", 0);
  Calculate();
  // Engine load is chosen so that the actual capacity comes out at exactly 150.
  SetP("p_Engine_Load", 150 * 100 / P("p_sw_capacity_full_load"));
  Calculate();
  EXPECT_NEAR(P("p_actual_cool_capacity"), 150, 1e-9);
  EXPECT_NEAR(P("p_Par3_PID"), 50, 1e-9);
  EXPECT_NEAR(P("p_Par2_PID"), 49.0436, 5e-5);
  EXPECT_NEAR(P("p_PID_sw_main"), 50, 1e-9);
  EXPECT_NEAR(P("p_VDF_speed"), 30, 1e-9);

  // A flow above the pump's capacity asks 100 %, not more.
  SetP("p_Engine_Load", 100);
  SetP("p_pump_capacity", 100);
  Calculate();
  EXPECT_EQ(P("p_Par3_PID"), 100);
  EXPECT_EQ(P("p_PID_sw_main"), 100);
}

// Each drive uses 20 against a curve power of 37, so it saves 17, which is 17 / 37 = 45.9459 %.
TEST_F(PlantCalculations, EnergySavingOfTheWorkedExample) {
  SetS("s_sw_pump_1", 0);  // running times stand still
  for (const char* drive : {"1", "2"}) {
    SetP((std::string("p_VFD") + drive + "_Power").c_str(), 20);
    SetP((std::string("p_SW_VFD") + drive + "_RunTime").c_str(), 60);
  }
  Calculate();
  for (const char* drive : {"1", "2"}) {
    const std::string sDrive = std::string("p_SW_VFD") + drive + "_";
    EXPECT_NEAR(P((sDrive + "Consum").c_str()), 20, 1e-12) << drive;
    EXPECT_NEAR(P((sDrive + "Normal").c_str()), 37, 1e-12) << drive;
    EXPECT_NEAR(P((sDrive + "Saved").c_str()), 17, 1e-12) << drive;
    EXPECT_NEAR(P((sDrive + "proc").c_str()), 45.9459, 5e-5) << drive;
  }
  // A saving of 0 or less leaves the percentage as it was.
  SetP("p_VFD1_Power", 40);
  Calculate();
  EXPECT_LT(P("p_SW_VFD1_Saved"), 0);
  EXPECT_NEAR(P("p_SW_VFD1_proc"), 45.9459, 5e-5);
}

TEST_F(PlantCalculations, RunningTimeGrowsOnlyWhileThePumpRunsAndStopsAtAThousand) {
  for (int i = 0; i < 300; ++i) Calculate();
  EXPECT_NEAR(P("p_SW_VFD1_RunTime"), 0.9999, 1e-9);
  EXPECT_EQ(P("p_SW_VFD2_RunTime"), 0);
  SetP("p_SW_VFD1_RunTime", 999.999);
  Calculate();
  EXPECT_EQ(P("p_SW_VFD1_RunTime"), 1000);
  Calculate();
  EXPECT_EQ(P("p_SW_VFD1_RunTime"), 1000);
}

// For 50 calls only the timer counts. The 51st call resets it and moves the average from 0 to 15,
// half of 30.
TEST_F(PlantCalculations, PowerAverageChangesOnTheFiftyFirstCall) {
  SetP("p_VFD1_Power", 30);
  for (int i = 0; i < 50; ++i) Calculate();
  EXPECT_EQ(P("p_SW_VFD1_Aver"), 0);
  EXPECT_EQ(P("p_SW_VFD1_Aver_timer"), 50);
  Calculate();
  EXPECT_EQ(P("p_SW_VFD1_Aver"), 15);
  EXPECT_EQ(P("p_SW_VFD1_Aver_timer"), 0);
}

// Zero frequency, head and capacity ratings would divide by zero; the checks require finite zeros
// both after a calculation and after three plant steps.
TEST_F(PlantCalculations, RatingsOfZeroGiveZeroResultsNotInfiniteOnes) {
  SetP("p_ship_freq", 0);
  SetP("p_pump_head", 0);
  SetP("p_pump_capacity", 0);
  SetP("p_VFD1_Hz", 30);
  Calculate();
  Step(3);
  for (const char* name : {"p_calc_rpm_6", "p_calc_head_act", "p_Par2_PID", "p_Par3_PID", "p_VFD1_Power"}) {
    EXPECT_TRUE(std::isfinite(P(name))) << name;
    EXPECT_EQ(P(name), 0) << name;
  }
}

}  // namespace
