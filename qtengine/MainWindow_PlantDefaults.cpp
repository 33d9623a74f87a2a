// MainWindow::InitVar: every state and parameter of the sea-water cooling plant with its starting value.
#include "qtengine/MainWindow.h"

#include <string>

namespace {

struct SDefault {
  const char* szName;
  double dValue;
};

// One control loop's settings, registered loop by loop in this order.
const char* const LOOP_ITEMS[] = {"Reference", "PID",     "PID_ref",   "Gain",     "ITime",    "DTime",
                                  "High",      "Low",     "HH_Alarm",  "HH_Delay", "LL_Alarm", "LL_Delay",
                                  "H_Warning", "H_Delay", "L_Warning", "L_Delay"};
// Values per loop, in the order of LOOP_ITEMS; only loop 1 has PID_ref.
const double LOOP_VALUES[3][16] = {{31, 0, 0, 2, 15, 0, 100, 0, 40, 2, 0, 0, 38, 2, 0, 0},
                                   {1, 5, 0, 2, 15, 0, 10, 0, 6, 2, 0, 0, 5, 2, 0, 0},
                                   {48, 0, 0, 2, 15, 0, 20, 0, 55, 2, 0, 0, 50, 2, 0, 0}};

}  // namespace

void MainWindow::InitVar() {
  auto states = [this](std::initializer_list<SDefault> list) {
    for (const SDefault& item : list) PlantSS(item.szName, static_cast<int>(item.dValue));
  };
  auto parameters = [this](std::initializer_list<SDefault> list) {
    for (const SDefault& item : list) PlantSP(item.szName, item.dValue);
  };

  // Unit selector of the loop set-up pop-up: 0 °C, 1 bar.
  states({{"s_unit", 0}});

  // Back-flush and motor settings shown on the panel.
  parameters({{"p_interval_time", 24},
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
              {"p_start_delay_time", 15}});

  // Flow animations.
  states({{"fl_chest_s", 0},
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
          {"fl_fw_cool_2", 0}});

  // Pump and plant ratings.
  parameters({{"p_pump_capacity", 300},
              {"p_pump_rpm", 1750},
              {"p_pump_head", 20.39},
              {"p_ship_freq", 60},
              {"p_pump_power", 37},
              {"p_me_power", 8340},
              {"p_glob_sp_fw_temp", 36}});

  // Heat balance results and its table, column by column.
  parameters(
      {{"p_total_heat", 0}, {"p_total_flow", 0}, {"p_sw_capacity_full_load", 0}, {"p_medium_temp", 0}});
  for (int column = 0; column < 6; ++column)
    for (int row = 0; row < 27; ++row) SetTableParameter("p_HeatCalc_Table", column, row, 0);

  // Pump performance points.
  for (const char* quantity : {"rpm", "capacity", "head", "power"}) {
    const std::string sBase = std::string("p_calc_") + quantity + "_";
    for (const char* point : {"1", "2", "3", "4", "5", "6", "0", "act"}) PlantSP((sBase + point).c_str(), 0);
  }

  // Sea-water flows.
  states({{"s_sw_suction_flow", 0},
          {"s_sw_pump1_flow", 0},
          {"s_sw_pump2_flow", 0},
          {"s_sw_cooler_1_flow", 0},
          {"s_sw_cooler_2_flow", 0},
          {"s_sw_cooler_1_cool", 0},
          {"s_sw_cooler_2_cool", 0},
          {"s_sw_line_flow", 0}});

  // Pump pressures.
  parameters({{"p_pp1_dpres", 0}, {"p_pp1_spres", 0}, {"p_pp2_dpres", 0}, {"p_pp2_spres", 0}});

  // Pump mode lamps and standby starts: pump 1 in auto mode, pump 2 with only its off lamps lit.
  states({{"s_pp1_100_off", 1},
          {"s_pp1_100_on", 0},
          {"s_pp1_auto_off", 0},
          {"s_pp1_auto_on", 1},
          {"s_pp1_standby_start", 0},
          {"s_pp2_100_off", 1},
          {"s_pp2_100_on", 0},
          {"s_pp2_auto_off", 1},
          {"s_pp2_auto_on", 0},
          {"s_pp2_standby_start", 0}});

  // Further plant parameters: standby delay, cooler gauges, module signal, drives.
  parameters({{"p_standby_delay", 0},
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
              {"p_VFD2_Current", 0}});

  // Measured values of the loops.
  parameters({{"p_FW_3way_TT", 23},
              {"p_FW_3way_pos", 23},
              {"p_SW_Pump_PT", 0},
              {"p_SW_Pump_over_PT", 0},
              {"p_SW_Cooler_TT", 42}});

  // Energy saving and running hours, drive 1 then drive 2.
  for (const char* drive : {"1", "2"})
    for (const char* item : {"Aver", "Aver_timer", "Consum", "Normal", "Saved", "proc", "RunTime"})
      PlantSP((std::string("p_SW_VFD") + drive + "_" + item).c_str(), 0);

  // Working copy of the loop set-up pop-up.
  parameters({{"p_PopUp_Value", 0},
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
              {"p_PopUp_L_Delay", 0}});
  states({{"s_PopUp_HH_Active", 0},
          {"bt_PopUp_HH_Active", 0},
          {"s_PopUp_LL_Active", 0},
          {"bt_PopUp_LL_Active", 0},
          {"s_PopUp_H_Active", 0},
          {"bt_PopUp_H_Active", 0},
          {"s_PopUp_L_Active", 0},
          {"bt_PopUp_L_Active", 0}});

  // The three control loops; every alarm and warning starts disabled.
  for (int loop = 0; loop < 3; ++loop) {
    const std::string sLoop = std::to_string(loop + 1);
    for (size_t item = 0; item < sizeof(LOOP_ITEMS) / sizeof(LOOP_ITEMS[0]); ++item) {
      const std::string sItem = LOOP_ITEMS[item];
      if (sItem == "PID_ref" && loop != 0) continue;
      PlantSP(("p_Par" + sLoop + "_" + sItem).c_str(), LOOP_VALUES[loop][item]);
    }
    for (const char* item : {"HH_Active", "LL_Active", "H_Active", "L_Active"})
      PlantSS(("s_Par" + sLoop + "_" + item).c_str(), 0);
  }

  // Drive set-up.
  parameters({{"p_VFD1_Duty", 0}, {"p_VFD2_Duty", 0}, {"p_VFD_minSpeed", 0}});

  // Panel inputs: the sliding menu's x position, sea temperature and engine load.
  parameters({{"i_window_pos", 1350}, {"p_SW_Temp", 0}, {"p_Engine_Load", 0}});

  // Pumps, loop lamps and panel states.
  states({{"s_sw_pump_1", 1},
          {"s_sw_pump_2", 0},
          {"s_FW_3way_LED", 0},
          {"s_SW_Pump_LED", 0},
          {"s_SW_Cooler_LED", 0},
          {"s_PopUp_LED", 0},
          {"sCL_Alarm", 0},
          {"s_ClickedWindow", 0},
          {"s_backflush", 0}});

  // The master station's pause, which its slave stations follow (they take it with the master's table).
  states({{"sMasterPause_ForSlaves", 0}});
}
