// Tests of the plant's vocabulary (every state and parameter registered with its kind) and of the
// starting values the plant's worked numbers begin from.
#include "tests/qtengine/PlantFixture.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// "prefix" + each item + "suffix", in the items' order.
std::vector<std::string> Names(const std::string& sPrefix, std::initializer_list<const char*> items,
                               const std::string& sSuffix = "") {
  // Builds each name by plain concatenation, keeping the items' order. For example, Names("s_sw_",
  // {"pump1"}, "_flow") gives "s_sw_pump1_flow". An empty items list gives an empty vector.
  std::vector<std::string> names;
  for (const char* szItem : items) names.push_back(sPrefix + szItem + sSuffix);
  return names;
}

// Copies the entries of more onto the end of names, so each list grows in the order its groups are
// added.
void Append(std::vector<std::string>& names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
}

// The four limit levels in the order HH, LL, H, L. They are shared by the pop-up's switches, the
// three loops' switches and the start-value check below.
const std::initializer_list<const char*> LIMITS = {"HH", "LL", "H", "L"};

// Yields 15 listed names, 5 flows, 3 cooler and line flags, 10 pump lamps and start flags, 8
// pop-up switch pairs, 12 loop switches and 9 others. That makes the 62 the test asserts.
std::vector<std::string> StateNames() {
  std::vector<std::string> names = {"s_unit",       "fl_chest_s",        "fl_chest_p",
                                    "fl_main_sw",   "fl_pump_1",         "fl_pump_2",
                                    "fl_sw_cool_1", "fl_sw_cool_1_main", "fl_sw_cool_1_back",
                                    "fl_sw_cool_2", "fl_sw_cool_2_main", "fl_sw_cool_2_back",
                                    "fl_main_fw",   "fl_fw_cool_1",      "fl_fw_cool_2"};
  // Gives s_sw_suction_flow, s_sw_pump1_flow, s_sw_pump2_flow, s_sw_cooler_1_flow and
  // s_sw_cooler_2_flow.
  Append(names, Names("s_sw_", {"suction", "pump1", "pump2", "cooler_1", "cooler_2"}, "_flow"));
  Append(names, Names("s_sw_", {"cooler_1_cool", "cooler_2_cool", "line_flow"}));
  // Five names per pump, such as s_pp1_100_off and s_pp2_standby_start, ten in all.
  for (const char* szPump : {"1", "2"})
    Append(names, Names(std::string("s_pp") + szPump + "_",
                        {"100_off", "100_on", "auto_off", "auto_on", "standby_start"}));
  // Each limit adds a pop-up switch and its button, such as s_PopUp_HH_Active and
  // bt_PopUp_HH_Active. The button names are expected as states, not parameters.
  for (const char* szLimit : LIMITS) {
    names.push_back(std::string("s_PopUp_") + szLimit + "_Active");
    names.push_back(std::string("bt_PopUp_") + szLimit + "_Active");
  }
  // Three loops times four limits gives twelve names, such as s_Par3_LL_Active.
  for (const char* szLoop : {"1", "2", "3"})
    Append(names, Names(std::string("s_Par") + szLoop + "_", LIMITS, "_Active"));
  Append(names, {"s_sw_pump_1", "s_sw_pump_2", "s_FW_3way_LED", "s_SW_Pump_LED", "s_SW_Cooler_LED",
                 "s_PopUp_LED", "sCL_Alarm", "s_ClickedWindow", "s_backflush"});
  return names;
}

// The count is 28 base names, 32 calc names, 9 pressures and delay, 3 singles, 6 drive values, 5
// panel values, 14 per-drive totals, 17 pop-up names, 45 loop settings, 1 loop reference and 6
// closing names. That totals 166.
std::vector<std::string> ParameterNames() {
  std::vector<std::string> names =
      Names("p_", {"interval_time",      "flush_time",       "flush_speed_reference",
                   "interval_time_left", "flush_time_left",  "diff_pressure",
                   "min_speed",          "max_speed",        "backflush_time",
                   "acc_time",           "motor1_actual",    "motor1_limit",
                   "motor2_actual",      "motor2_limit",     "start_speed",
                   "recover_speed",      "start_delay_time", "pump_capacity",
                   "pump_rpm",           "pump_head",        "ship_freq",
                   "pump_power",         "me_power",         "glob_sp_fw_temp",
                   "total_heat",         "total_flow",       "sw_capacity_full_load",
                   "medium_temp"});
  // Each quantity gets eight names ending in 1 to 6, 0 and act, such as p_calc_head_act.
  for (const char* szQuantity : {"rpm", "capacity", "head", "power"})
    Append(names,
           Names(std::string("p_calc_") + szQuantity + "_", {"1", "2", "3", "4", "5", "6", "0", "act"}));
  Append(names, Names("p_", {"pp1_dpres", "pp1_spres", "pp2_dpres", "pp2_spres", "standby_delay",
                             "cool1_spres", "cool1_dpres", "cool2_spres", "cool2_dpres"}));
  // These three names are checked exactly as spelled, since they follow none of the prefixes built
  // around them.
  Append(names, {"pdll_power", "p_VDF_speed", "p_PID_sw_main"});
  Append(names, Names("p_VFD", {"1_Hz", "2_Hz", "1_Power", "2_Power", "1_Current", "2_Current"}));
  Append(names, Names("p_", {"FW_3way_TT", "FW_3way_pos", "SW_Pump_PT", "SW_Pump_over_PT", "SW_Cooler_TT"}));
  for (const char* szDrive : {"1", "2"})
    Append(names, Names(std::string("p_SW_VFD") + szDrive + "_",
                        {"Aver", "Aver_timer", "Consum", "Normal", "Saved", "proc", "RunTime"}));
  // The fifteen settings each loop and the pop-up carry. The pop-up adds p_PopUp_Value and
  // p_PopUp_Scale of its own.
  const std::initializer_list<const char*> settings = {
      "Reference", "PID",      "Gain",     "ITime",     "DTime",   "High",      "Low",    "HH_Alarm",
      "HH_Delay",  "LL_Alarm", "LL_Delay", "H_Warning", "H_Delay", "L_Warning", "L_Delay"};
  names.push_back("p_PopUp_Value");
  Append(names, Names("p_PopUp_", settings));
  names.push_back("p_PopUp_Scale");
  // Three loops times fifteen settings gives 45 names, such as p_Par2_HH_Delay.
  for (const char* szLoop : {"1", "2", "3"})
    Append(names, Names(std::string("p_Par") + szLoop + "_", settings));
  names.push_back("p_Par1_PID_ref");  // loop 1 alone has a reference demand
  Append(names,
         {"p_VFD1_Duty", "p_VFD2_Duty", "p_VFD_minSpeed", "i_window_pos", "p_SW_Temp", "p_Engine_Load"});
  return names;
}

using PlantDefaults = PlantTest;

// A name counts as a state when it exists and is not a parameter. Checking both keeps a state
// wrongly registered as a parameter, or the reverse, from passing.
TEST_F(PlantDefaults, EveryNameIsRegisteredWithItsKind) {
  const std::vector<std::string> states = StateNames();
  const std::vector<std::string> parameters = ParameterNames();
  // ASSERT stops the test if a builder above drifts from its count, before any per-name check
  // runs.
  ASSERT_EQ(states.size(), 62u);
  ASSERT_EQ(parameters.size(), 166u);
  for (const std::string& sName : states) {
    // Streaming the name into the failure message shows which entry failed.
    EXPECT_TRUE(window->Exists(sName.c_str())) << sName;
    EXPECT_FALSE(window->IsParameter(sName.c_str())) << sName;
  }
  for (const std::string& sName : parameters) {
    EXPECT_TRUE(window->Exists(sName.c_str())) << sName;
    EXPECT_TRUE(window->IsParameter(sName.c_str())) << sName;
  }
  // The heat-balance table, column by column: parameters starting at 0.
  for (int column = 0; column < 6; ++column)
    for (int row = 0; row < 27; ++row) {
      // Names run from p_HeatCalc_Table_0_0 to p_HeatCalc_Table_5_26, giving 162 cells checked
      // column by column.
      const std::string sCell = "p_HeatCalc_Table_" + std::to_string(column) + "_" + std::to_string(row);
      EXPECT_TRUE(window->IsParameter(sCell.c_str())) << sCell;
      EXPECT_EQ(window->GP(sCell.c_str(), true), 0) << sCell;
    }
}

// One expected starting value: the name read through GP and the exact double it must equal.
struct SDefault {
  const char* szName;
  double dValue;
};

// EXPECT_EQ compares doubles exactly, so a rating such as 20.39 must be stored as that same
// literal.
TEST_F(PlantDefaults, PlantStartsFromItsRatingsReferencesAndLineUp) {
  const SDefault defaults[] = {// Pump 1 runs in auto mode, pump 2 stands with its off lamps lit.
                               {"s_sw_pump_1", 1},
                               {"s_sw_pump_2", 0},
                               {"s_pp1_auto_on", 1},
                               {"s_pp1_100_off", 1},
                               {"s_pp2_auto_off", 1},
                               {"s_pp2_100_off", 1},
                               // The ratings behind the heat balance, the pump curve and the drives.
                               {"p_pump_capacity", 300},
                               {"p_pump_rpm", 1750},
                               {"p_pump_head", 20.39},
                               {"p_ship_freq", 60},
                               {"p_pump_power", 37},
                               {"p_me_power", 8340},
                               {"p_glob_sp_fw_temp", 36},
                               // The loops' references and the measured values they start from.
                               {"p_Par1_Reference", 31},
                               {"p_Par2_Reference", 1},
                               {"p_Par3_Reference", 48},
                               {"p_FW_3way_TT", 23},
                               {"p_FW_3way_pos", 23},
                               {"p_SW_Cooler_TT", 42},
                               // The panel's menu rests at its closed position.
                               {"i_window_pos", 1350}};
  // Each value is read before any Step, so these are the values as constructed.
  for (const SDefault& value : defaults)
    EXPECT_EQ(window->GP(value.szName, true), value.dValue) << value.szName;
  // Every loop's alarms and warnings start switched off.
  for (const char* szLoop : {"1", "2", "3"})
    for (const std::string& sSwitch : Names(std::string("s_Par") + szLoop + "_", LIMITS, "_Active"))
      EXPECT_EQ(S(sSwitch.c_str()), 0) << sSwitch;
}

// Reading a name that does not exist returns 0 and records one message box.
TEST_F(PlantDefaults, OnlyLoopOneHasAReferenceDemandParameter) {
  EXPECT_FALSE(window->Exists("p_Par2_PID_ref"));
  EXPECT_FALSE(window->Exists("p_Par3_PID_ref"));
  // P reads through GP, and here it meets the missing name.
  EXPECT_EQ(P("p_Par2_PID_ref"), 0);
  // Taking the boxes here also keeps TearDown from reporting this expected box as a failure.
  const auto boxes = TakeRecordedBoxes();
  // Exactly one box shows that the two Exists calls above raised none.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "GP(\"p_Par2_PID_ref\") error");
  EXPECT_EQ(
      boxes[0].sText,
      "Parameter 'p_Par2_PID_ref' not found in the QDataTable!\nPlease check the name or set a value for "
      "this parameter in InitVar().");
}

}  // namespace
