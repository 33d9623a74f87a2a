// MainWindow: the plant's valve network, the pump modes from the panel, the standby start and the pump run
// states.
#include "qtengine/MainWindow.h"

#include <string>

void MainWindow::updateValveNetwork() {
  auto on = [this](const char* name) { return IsOn(name); };
  auto off = [this](const char* name) { return IsOff(name); };
  auto set = [this](const char* name, bool value) { PlantSS(name, value ? 1 : 0); };

  set("s_sw_suction_flow", (on("v01") && on("v04")) || (on("v02") && on("v03")));
  // The pumps' run states are those of the previous step.
  set("s_sw_pump1_flow", on("s_sw_suction_flow") && on("s_sw_pump_1") && on("v08") && on("v11"));
  set("s_sw_pump2_flow", on("s_sw_suction_flow") && on("s_sw_pump_2") && on("v07") && on("v12"));
  const bool bDelivering = on("s_sw_pump1_flow") || on("s_sw_pump2_flow");
  set("s_sw_cooler_1_flow", bDelivering && ((on("v21") && on("v22")) || (on("v20") && on("v23"))));
  set("s_sw_cooler_2_flow", bDelivering && ((on("v17") && on("v18")) || (on("v16") && on("v19"))));
  set("s_sw_line_flow", (on("s_sw_cooler_1_flow") || on("s_sw_cooler_2_flow")) && on("v29"));
  // A cooler cools with one of its pairs fully open, the other fully closed, and its fresh-water
  // side open.
  set("s_sw_cooler_1_cool", on("s_sw_line_flow") &&
                                ((on("v21") && on("v22") && off("v20") && off("v23")) ||
                                 (off("v21") && off("v22") && on("v20") && on("v23"))) &&
                                on("v32") && on("v33"));
  set("s_sw_cooler_2_cool", on("s_sw_line_flow") &&
                                ((on("v17") && on("v18") && off("v16") && off("v19")) ||
                                 (off("v17") && off("v18") && on("v16") && on("v19"))) &&
                                on("v30") && on("v31"));
}

void MainWindow::updatePumpModes() {
  updatePumpMode(1);
  updatePumpMode(2);
}

void MainWindow::updatePumpMode(int pump) {
  const std::string sPump = "pp" + std::to_string(pump);
  const std::string sSupply = "sw_supply_" + sPump;
  const std::string sMode = "sw_mode_" + sPump;
  const std::string sAutoOn = "s_" + sPump + "_auto_on";
  const std::string sAutoOff = "s_" + sPump + "_auto_off";
  const std::string s100On = "s_" + sPump + "_100_on";
  const std::string s100Off = "s_" + sPump + "_100_off";

  if (!IsOn(sSupply.c_str())) {
    // No supply: every lamp dark.
    for (const std::string& sLamp : {s100Off, s100On, sAutoOn, sAutoOff}) PlantSS(sLamp.c_str(), 0);
    return;
  }
  if (IsOff(sMode.c_str())) {
    // Local: the mode buttons, in this order; the last one pressed decides.
    struct SCommand {
      const char* szButton;
      int iAutoOn, iAutoOff, i100On, i100Off;
    };
    const SCommand commands[] = {
        {"auto_on", 1, 0, 0, 1}, {"auto_off", 0, 1, 0, 1}, {"100_on", 0, 1, 1, 0}, {"100_off", 0, 1, 0, 1}};
    for (const SCommand& command : commands) {
      if (!Is2DButtonPressed(("bt_" + sPump + "_" + command.szButton).c_str())) continue;
      PlantSS(sAutoOn.c_str(), command.iAutoOn);
      PlantSS(sAutoOff.c_str(), command.iAutoOff);
      PlantSS(s100On.c_str(), command.i100On);
      PlantSS(s100Off.c_str(), command.i100Off);
    }
  } else if (IsOn(sMode.c_str())) {
    // Held off.
    PlantSS(s100Off.c_str(), 1);
    PlantSS(s100On.c_str(), 0);
    PlantSS(sAutoOff.c_str(), 1);
    PlantSS(sAutoOn.c_str(), 0);
  }
  // In standby (position 2) the lamps keep their values and the buttons are not read.
}

void MainWindow::updateStandbyStart(double dt) {
  if (IsOn("s_sw_pump_1")) PlantSS("s_pp1_standby_start", 0);
  if (IsOn("s_sw_pump_2")) PlantSS("s_pp2_standby_start", 0);
  // Standby starts wait until the delay has climbed above 3 s.
  Ramp(dt, "p_standby_delay", 1, 1, IsOff("s_pp1_standby_start") && IsOff("s_pp2_standby_start") ? 5 : 0, 0);
  for (int pump : {1, 2}) {
    const std::string sPump = "pp" + std::to_string(pump);
    const std::string sRun = "s_sw_pump_" + std::to_string(pump);
    if (IsOn(("sw_supply_" + sPump).c_str()) && IsState2(("sw_mode_" + sPump).c_str()) &&
        GP("p_SW_Pump_PT") < 0.2 && IsOff(sRun.c_str()) && GP("p_standby_delay") > 3) {
      // A pump started from standby runs in auto mode.
      PlantSS(("s_" + sPump + "_auto_on").c_str(), 1);
      PlantSS(("s_" + sPump + "_auto_off").c_str(), 0);
      PlantSS(("s_" + sPump + "_100_on").c_str(), 0);
      PlantSS(("s_" + sPump + "_100_off").c_str(), 1);
      PlantSS(("s_" + sPump + "_standby_start").c_str(), 1);
    }
  }
}

void MainWindow::updatePumpRunStates() {
  PlantSS("s_sw_pump_1", IsOn("s_pp1_auto_on") || IsOn("s_pp1_100_on") ? 1 : 0);
  PlantSS("s_sw_pump_2", IsOn("s_pp2_auto_on") || IsOn("s_pp2_100_on") ? 1 : 0);
}
