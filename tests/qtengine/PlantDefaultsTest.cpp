// Tests of the plant's registered states and parameters and their starting values.
#include "tests/qtengine/PlantFixture.h"

#include <vector>

namespace {

struct SDefault {
  const char* szName;
  double dValue;
};

// Every state of the plant with its starting value.
const std::vector<SDefault> STATES = {{"s_unit", 0},
                                      {"fl_chest_s", 0},
                                      {"fl_chest_p", 0},
                                      {"fl_main_sw", 0},
                                      {"fl_pump_1", 0},
                                      {"fl_pump_2", 0},
                                      {"fl_sw_cool_1", 0},
                                      {"fl_sw_cool_1_main", 0},
                                      {"fl_sw_cool_1_back", 0},
                                      {"fl_sw_cool_2", 0},
                                      {"fl_sw_cool_2_main", 0},
                                      {"fl_sw_cool_2_back", 0},
                                      {"fl_main_fw", 0},
                                      {"fl_fw_cool_1", 0},
                                      {"fl_fw_cool_2", 0},
                                      {"s_sw_suction_flow", 0},
                                      {"s_sw_pump1_flow", 0},
                                      {"s_sw_pump2_flow", 0},
                                      {"s_sw_cooler_1_flow", 0},
                                      {"s_sw_cooler_2_flow", 0},
                                      {"s_sw_cooler_1_cool", 0},
                                      {"s_sw_cooler_2_cool", 0},
                                      {"s_sw_line_flow", 0},
                                      {"s_pp1_100_off", 1},
                                      {"s_pp1_100_on", 0},
                                      {"s_pp1_auto_off", 0},
                                      {"s_pp1_auto_on", 1},
                                      {"s_pp1_standby_start", 0},
                                      {"s_pp2_100_off", 1},
                                      {"s_pp2_100_on", 0},
                                      {"s_pp2_auto_off", 1},
                                      {"s_pp2_auto_on", 0},
                                      {"s_pp2_standby_start", 0},
                                      {"s_PopUp_HH_Active", 0},
                                      {"bt_PopUp_HH_Active", 0},
                                      {"s_PopUp_LL_Active", 0},
                                      {"bt_PopUp_LL_Active", 0},
                                      {"s_PopUp_H_Active", 0},
                                      {"bt_PopUp_H_Active", 0},
                                      {"s_PopUp_L_Active", 0},
                                      {"bt_PopUp_L_Active", 0},
                                      {"s_Par1_HH_Active", 0},
                                      {"s_Par1_LL_Active", 0},
                                      {"s_Par1_H_Active", 0},
                                      {"s_Par1_L_Active", 0},
                                      {"s_Par2_HH_Active", 0},
                                      {"s_Par2_LL_Active", 0},
                                      {"s_Par2_H_Active", 0},
                                      {"s_Par2_L_Active", 0},
                                      {"s_Par3_HH_Active", 0},
                                      {"s_Par3_LL_Active", 0},
                                      {"s_Par3_H_Active", 0},
                                      {"s_Par3_L_Active", 0},
                                      {"s_sw_pump_1", 1},
                                      {"s_sw_pump_2", 0},
                                      {"s_FW_3way_LED", 0},
                                      {"s_SW_Pump_LED", 0},
                                      {"s_SW_Cooler_LED", 0},
                                      {"s_PopUp_LED", 0},
                                      {"sCL_Alarm", 0},
                                      {"s_ClickedWindow", 0},
                                      {"s_backflush", 0}};

// Every parameter of the plant with its starting value, except the heat balance table's cells.
const std::vector<SDefault> PARAMETERS = {{"p_interval_time", 24},
                                          {"p_flush_time", 15},
                                          {"p_flush_speed_reference", 100},
                                          {"p_interval_time_left", 23},
                                          {"p_flush_time_left", 0},
                                          {"p_diff_pressure", 0.3},
                                          {"p_min_speed", 30},
                                          {"p_max_speed", 60},
                                          {"p_backflush_time", 0},
                                          {"p_acc_time", 0},
                                          {"p_motor1_actual", 20},
                                          {"p_motor1_limit", 80},
                                          {"p_motor2_actual", 20},
                                          {"p_motor2_limit", 80},
                                          {"p_start_speed", 50},
                                          {"p_recover_speed", 5},
                                          {"p_start_delay_time", 15},
                                          {"p_pump_capacity", 300},
                                          {"p_pump_rpm", 1750},
                                          {"p_pump_head", 20.39},
                                          {"p_ship_freq", 60},
                                          {"p_pump_power", 37},
                                          {"p_me_power", 8340},
                                          {"p_glob_sp_fw_temp", 36},
                                          {"p_total_heat", 0},
                                          {"p_total_flow", 0},
                                          {"p_sw_capacity_full_load", 0},
                                          {"p_medium_temp", 0},
                                          {"p_calc_rpm_1", 0},
                                          {"p_calc_rpm_2", 0},
                                          {"p_calc_rpm_3", 0},
                                          {"p_calc_rpm_4", 0},
                                          {"p_calc_rpm_5", 0},
                                          {"p_calc_rpm_6", 0},
                                          {"p_calc_rpm_0", 0},
                                          {"p_calc_rpm_act", 0},
                                          {"p_calc_capacity_1", 0},
                                          {"p_calc_capacity_2", 0},
                                          {"p_calc_capacity_3", 0},
                                          {"p_calc_capacity_4", 0},
                                          {"p_calc_capacity_5", 0},
                                          {"p_calc_capacity_6", 0},
                                          {"p_calc_capacity_0", 0},
                                          {"p_calc_capacity_act", 0},
                                          {"p_calc_head_1", 0},
                                          {"p_calc_head_2", 0},
                                          {"p_calc_head_3", 0},
                                          {"p_calc_head_4", 0},
                                          {"p_calc_head_5", 0},
                                          {"p_calc_head_6", 0},
                                          {"p_calc_head_0", 0},
                                          {"p_calc_head_act", 0},
                                          {"p_calc_power_1", 0},
                                          {"p_calc_power_2", 0},
                                          {"p_calc_power_3", 0},
                                          {"p_calc_power_4", 0},
                                          {"p_calc_power_5", 0},
                                          {"p_calc_power_6", 0},
                                          {"p_calc_power_0", 0},
                                          {"p_calc_power_act", 0},
                                          {"p_pp1_dpres", 0},
                                          {"p_pp1_spres", 0},
                                          {"p_pp2_dpres", 0},
                                          {"p_pp2_spres", 0},
                                          {"p_standby_delay", 0},
                                          {"p_cool1_spres", 0},
                                          {"p_cool1_dpres", 0},
                                          {"p_cool2_spres", 0},
                                          {"p_cool2_dpres", 0},
                                          {"pdll_power", 0},
                                          {"p_VDF_speed", 0},
                                          {"p_PID_sw_main", 0},
                                          {"p_VFD1_Hz", 0},
                                          {"p_VFD2_Hz", 0},
                                          {"p_VFD1_Power", 0},
                                          {"p_VFD2_Power", 0},
                                          {"p_VFD1_Current", 0},
                                          {"p_VFD2_Current", 0},
                                          {"p_FW_3way_TT", 23},
                                          {"p_FW_3way_pos", 23},
                                          {"p_SW_Pump_PT", 0},
                                          {"p_SW_Pump_over_PT", 0},
                                          {"p_SW_Cooler_TT", 42},
                                          {"p_SW_VFD1_Aver", 0},
                                          {"p_SW_VFD1_Aver_timer", 0},
                                          {"p_SW_VFD1_Consum", 0},
                                          {"p_SW_VFD1_Normal", 0},
                                          {"p_SW_VFD1_Saved", 0},
                                          {"p_SW_VFD1_proc", 0},
                                          {"p_SW_VFD1_RunTime", 0},
                                          {"p_SW_VFD2_Aver", 0},
                                          {"p_SW_VFD2_Aver_timer", 0},
                                          {"p_SW_VFD2_Consum", 0},
                                          {"p_SW_VFD2_Normal", 0},
                                          {"p_SW_VFD2_Saved", 0},
                                          {"p_SW_VFD2_proc", 0},
                                          {"p_SW_VFD2_RunTime", 0},
                                          {"p_PopUp_Value", 0},
                                          {"p_PopUp_Reference", 0},
                                          {"p_PopUp_PID", 0},
                                          {"p_PopUp_Gain", 0},
                                          {"p_PopUp_ITime", 0},
                                          {"p_PopUp_DTime", 0},
                                          {"p_PopUp_Scale", 0},
                                          {"p_PopUp_High", 0},
                                          {"p_PopUp_Low", 0},
                                          {"p_PopUp_HH_Alarm", 0},
                                          {"p_PopUp_HH_Delay", 0},
                                          {"p_PopUp_LL_Alarm", 0},
                                          {"p_PopUp_LL_Delay", 0},
                                          {"p_PopUp_H_Warning", 0},
                                          {"p_PopUp_H_Delay", 0},
                                          {"p_PopUp_L_Warning", 0},
                                          {"p_PopUp_L_Delay", 0},
                                          {"p_Par1_Reference", 31},
                                          {"p_Par1_PID", 0},
                                          {"p_Par1_PID_ref", 0},
                                          {"p_Par1_Gain", 2},
                                          {"p_Par1_ITime", 15},
                                          {"p_Par1_DTime", 0},
                                          {"p_Par1_High", 100},
                                          {"p_Par1_Low", 0},
                                          {"p_Par1_HH_Alarm", 40},
                                          {"p_Par1_HH_Delay", 2},
                                          {"p_Par1_LL_Alarm", 0},
                                          {"p_Par1_LL_Delay", 0},
                                          {"p_Par1_H_Warning", 38},
                                          {"p_Par1_H_Delay", 2},
                                          {"p_Par1_L_Warning", 0},
                                          {"p_Par1_L_Delay", 0},
                                          {"p_Par2_Reference", 1},
                                          {"p_Par2_PID", 5},
                                          {"p_Par2_Gain", 2},
                                          {"p_Par2_ITime", 15},
                                          {"p_Par2_DTime", 0},
                                          {"p_Par2_High", 10},
                                          {"p_Par2_Low", 0},
                                          {"p_Par2_HH_Alarm", 6},
                                          {"p_Par2_HH_Delay", 2},
                                          {"p_Par2_LL_Alarm", 0},
                                          {"p_Par2_LL_Delay", 0},
                                          {"p_Par2_H_Warning", 5},
                                          {"p_Par2_H_Delay", 2},
                                          {"p_Par2_L_Warning", 0},
                                          {"p_Par2_L_Delay", 0},
                                          {"p_Par3_Reference", 48},
                                          {"p_Par3_PID", 0},
                                          {"p_Par3_Gain", 2},
                                          {"p_Par3_ITime", 15},
                                          {"p_Par3_DTime", 0},
                                          {"p_Par3_High", 20},
                                          {"p_Par3_Low", 0},
                                          {"p_Par3_HH_Alarm", 55},
                                          {"p_Par3_HH_Delay", 2},
                                          {"p_Par3_LL_Alarm", 0},
                                          {"p_Par3_LL_Delay", 0},
                                          {"p_Par3_H_Warning", 50},
                                          {"p_Par3_H_Delay", 2},
                                          {"p_Par3_L_Warning", 0},
                                          {"p_Par3_L_Delay", 0},
                                          {"p_VFD1_Duty", 0},
                                          {"p_VFD2_Duty", 0},
                                          {"p_VFD_minSpeed", 0},
                                          {"i_window_pos", 1350},
                                          {"p_SW_Temp", 0},
                                          {"p_Engine_Load", 0}};

using PlantDefaults = PlantTest;

TEST_F(PlantDefaults, EveryStateIsRegisteredAsAStateWithItsStartingValue) {
  EXPECT_EQ(STATES.size(), 62u);
  for (const SDefault& state : STATES) {
    SCOPED_TRACE(state.szName);
    ASSERT_TRUE(window->Exists(state.szName));
    EXPECT_FALSE(window->IsParameter(state.szName));
    EXPECT_EQ(window->GP(state.szName, true), state.dValue);
  }
}

TEST_F(PlantDefaults, EveryParameterIsRegisteredAsAParameterWithItsStartingValue) {
  EXPECT_EQ(PARAMETERS.size(), 166u);
  for (const SDefault& parameter : PARAMETERS) {
    SCOPED_TRACE(parameter.szName);
    ASSERT_TRUE(window->Exists(parameter.szName));
    EXPECT_TRUE(window->IsParameter(parameter.szName));
    EXPECT_EQ(window->GP(parameter.szName, true), parameter.dValue);
  }
  for (int column = 0; column < 6; ++column)
    for (int row = 0; row < 27; ++row) {
      const std::string sCell = "p_HeatCalc_Table_" + std::to_string(column) + "_" + std::to_string(row);
      EXPECT_TRUE(window->IsParameter(sCell.c_str())) << sCell;
      EXPECT_EQ(window->GP(sCell.c_str(), true), 0) << sCell;
    }
}

TEST_F(PlantDefaults, OnlyLoopOneHasAReferenceDemandParameter) {
  EXPECT_FALSE(window->Exists("p_Par2_PID_ref"));
  EXPECT_FALSE(window->Exists("p_Par3_PID_ref"));
  EXPECT_EQ(P("p_Par2_PID_ref"), 0);
  const auto boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "GP(\"p_Par2_PID_ref\") error");
  EXPECT_EQ(
      boxes[0].sText,
      "Parameter 'p_Par2_PID_ref' not found in the QDataTable!\nPlease check the name or set a value for "
      "this parameter in InitVar().");
}

}  // namespace
