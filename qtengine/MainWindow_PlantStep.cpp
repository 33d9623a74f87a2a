// MainWindow::simulatePlant: one step of the sea-water cooling plant: demand, valve, drives, pressures and
// temperatures.
#include "qtengine/MainWindow.h"

#include <clocale>
#include <ctime>
#include <string>

#include <QLabel>

#include "qtengine/CMainWindowForm.h"

namespace {

// The plant advances only by a sane time step: an interval that is negative or not a number
// moves nothing, and one of 5 s or more counts as one nominal tick, as the tick itself does.
double PlantStepSeconds(double dt) {
  if (!(dt >= 0)) return 0;
  if (dt >= MainWindow::MAX_TICK_GAP_SECONDS) return MainWindow::NOMINAL_TICK_SECONDS;
  return dt;
}

std::string DriveName(int drive, const char* item) { return "p_VFD" + std::to_string(drive) + "_" + item; }

// The "C" locale, so that the clock reads the same ("AM", "PM") whatever the user's locale.
locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

}  // namespace

void MainWindow::simulatePlant(double dt) {
  dt = PlantStepSeconds(dt);

  // Back-flush flag, from the flows of the previous step.
  PlantSS("s_backflush", IsOn("fl_sw_cool_1_back") || IsOn("fl_sw_cool_2_back") ? 1 : 0);
  updateClockLabels();
  updateFlowsAndPanels(dt);
  updateCalculationsAndTrends();
  updateAlarms(dt);

  updateDemandRouting(dt);
  updateThreeWayValve(dt);
  PlantSP("p_VFD1_Duty", GP("p_pump_power"));
  PlantSP("p_VFD2_Duty", GP("p_pump_power"));
  updatePumpsAndTemperatures(dt);

  // Pressure after the coolers, never below 0.
  Ramp(dt, "p_SW_Pump_over_PT", 1, 1, (GP("p_SW_Pump_PT") * 10 - GP("p_VDF_speed") / 10) / 10, 1);
  if (GP("p_SW_Pump_over_PT") < 0) PlantSP("p_SW_Pump_over_PT", 0);

  updateLoopLeds(dt);

  // Pump motor values: 45 while the pump runs, 25 while it stands.
  Ramp(dt, "p_motor1_actual", 0.03, 0.03, 25 + 20 * OnValue("s_sw_pump_1"), 0);
  Ramp(dt, "p_motor2_actual", 0.03, 0.03, 25 + 20 * OnValue("s_sw_pump_2"), 0);

  // The line-up and the pump modes reach the process sections above on the next step.
  updateValveNetwork();
  updatePumpModes();
  updateStandbyStart(dt);
  updateLocalPumpPressures(dt);
  updatePumpRunStates();
  updateCoolerGauges(dt);
}

void MainWindow::updateClockLabels() {
  const std::time_t now = m_fnWallClock();
  std::tm local{};
  if (!localtime_r(&now, &local)) return;  // the labels keep their text
  char szHour[16] = {0};
  char szDate[16] = {0};
  if (!strftime_l(szHour, sizeof(szHour), "%H:%M:%S %p", &local, ClassicLocale()) ||
      !strftime_l(szDate, sizeof(szDate), "%d/%m/%Y", &local, ClassicLocale()))
    return;
  ui->label_Hour->setText(QString::fromLatin1(szHour));
  ui->label_Data->setText(QString::fromLatin1(szDate));
}

void MainWindow::updateDemandRouting(double dt) {
  // Pump 1's mode lamps decide the demand of both drives.
  if (IsOn("s_pp1_auto_on")) {
    PlantSP("p_Par1_PID_ref", GP("p_PID_sw_main"));
    Ramp(dt, "p_Par1_PID", 0.5, 0.5, GP("p_PID_sw_main"), 1);
  }
  if (IsOn("s_pp1_100_on")) {
    PlantSP("p_Par1_PID_ref", 100);
    Ramp(dt, "p_Par1_PID", 0.5, 0.5, 100, 1);
  }
  if (GP("p_Par1_PID_ref") > 100) PlantSP("p_Par1_PID_ref", 100);
  if (GP("p_Par1_PID") > 100) PlantSP("p_Par1_PID", 100);
}

void MainWindow::updateThreeWayValve(double dt) {
  if (IsOn("s_sw_cooler_1_cool") || IsOn("s_sw_cooler_2_cool"))
    Ramp(dt, "p_FW_3way_pos", 0.9, 0.9,
         (GP("p_FW_3way_TT") - GP("p_Par1_Reference")) * 3 + GP("p_Par1_PID") * 0.8, 0);
  else
    Ramp(dt, "p_FW_3way_pos", 0.3, 0.3, 100, 0);
  if (GP("p_FW_3way_pos") > 100) PlantSP("p_FW_3way_pos", 100);
}

void MainWindow::updateDrive(double dt, int drive, double hzTarget) {
  const std::string sHz = DriveName(drive, "Hz");
  const std::string sPower = DriveName(drive, "Power");
  const std::string sCurrent = DriveName(drive, "Current");
  Ramp(dt, sHz.c_str(), 1, 1, hzTarget, 1);
  const double dShipFreq = GP("p_ship_freq");
  const double dPowerTarget = dShipFreq != 0 ? GP(sHz.c_str()) * GP("p_pump_power") / dShipFreq : 0;
  Ramp(dt, sPower.c_str(), 1, 1, dPowerTarget, 1);
  Ramp(dt, sCurrent.c_str(), 1, 1, GP(sPower.c_str()) * 1.71, 1);
}

void MainWindow::runDownDrive(double dt, int drive) {
  for (const char* item : {"Current", "Hz", "Power"}) Ramp(dt, DriveName(drive, item).c_str(), 1, 1, 0, 1);
}

void MainWindow::updatePumpsAndTemperatures(double dt) {
  const bool bPump1 = IsOn("s_sw_pump_1");
  const bool bPump2 = IsOn("s_sw_pump_2");
  if (!bPump1 && !bPump2) {
    Ramp(dt, "p_FW_3way_TT", 0.1, 0.1, GP("p_Engine_Load") * 0.5 + 30, 0);
    Ramp(dt, "p_SW_Cooler_TT", 0.1, 0.1, GP("p_SW_Temp"), 0);
    Ramp(dt, "p_SW_Pump_PT", 1, 0.1, 0, 0);
    for (int drive : {1, 2})
      for (const char* item : {"Hz", "Power", "Current"})
        Ramp(dt, DriveName(drive, item).c_str(), 1, 1, 0, 0);
    return;
  }

  const double dPID = GP("p_Par1_PID");
  if (bPump1 && IsOff("s_sw_pump_2")) {
    // Pump 1 alone.
    if (IsOn("s_sw_pump1_flow") && IsOn("s_sw_line_flow")) {
      Ramp(dt, "p_SW_Pump_PT", 1, 1, dPID * 0.02, 1);
    } else {
      if (IsOn("s_sw_pump1_flow") && IsOff("s_sw_line_flow")) Ramp(dt, "p_SW_Pump_PT", 1, 1, 2.0, 1);
      if (IsOff("s_sw_pump1_flow")) Ramp(dt, "p_SW_Pump_PT", 1, 1, 0, 1);
    }
    updateDrive(dt, 1, dPID * 0.6);
    runDownDrive(dt, 2);
  } else if (IsOff("s_sw_pump_1") && bPump2) {
    // Pump 2 alone.
    if (IsOn("s_sw_pump2_flow") && IsOn("s_sw_line_flow")) {
      Ramp(dt, "p_SW_Pump_PT", 1, 1, dPID * 0.02, 1);
    } else {
      if (IsOn("s_sw_pump2_flow") && IsOff("s_sw_line_flow")) Ramp(dt, "p_SW_Pump_PT", 1, 1, 2.0, 1);
      if (IsOff("s_sw_pump2_flow")) Ramp(dt, "p_SW_Pump_PT", 1, 1, 0, 1);
    }
    updateDrive(dt, 2, dPID * 0.6);
    runDownDrive(dt, 1);
  } else if (bPump1 && bPump2) {
    // Both pumps. With line flow and only one of them delivering, the pressure holds.
    if (IsOn("s_sw_pump1_flow") && IsOn("s_sw_pump2_flow") && IsOn("s_sw_line_flow")) {
      Ramp(dt, "p_SW_Pump_PT", 1, 1, dPID * 0.02, 1);
    } else {
      if (IsOff("s_sw_line_flow")) Ramp(dt, "p_SW_Pump_PT", 1, 1, 2.0, 1);
      if (IsOff("s_sw_pump1_flow") && IsOff("s_sw_pump2_flow")) Ramp(dt, "p_SW_Pump_PT", 1, 1, 0, 1);
    }
    updateDrive(dt, 1, dPID * 0.6 * 0.8);
    updateDrive(dt, 2, dPID * 0.6 * 0.8);
  }

  if (IsOn("s_sw_cooler_1_cool") || IsOn("s_sw_cooler_2_cool")) {
    Ramp(dt, "p_FW_3way_TT", 0.3, 0.3, (GP("p_Par1_PID_ref") - GP("p_Par1_PID")) + GP("p_Par1_Reference"), 0);
    Ramp(dt, "p_SW_Cooler_TT", 0.3, 0.3, GP("p_Par3_Reference"), 0);
  } else {
    Ramp(dt, "p_FW_3way_TT", 0.3, 0.3, GP("p_Engine_Load") / 2 + 35, 0);
    Ramp(dt, "p_SW_Cooler_TT", 0.03, 0.03, GP("p_SW_Temp"), 0);
  }
}

void MainWindow::updateLocalPumpPressures(double dt) {
  // A running pump against a blocked discharge shows 66 % more than the line pressure.
  struct SPump {
    const char* szDischargeValve;
    const char* szSuctionValve;
    const char* szRun;
    const char* szDischarge;
    const char* szSuction;
  };
  const SPump pumps[] = {{"v11", "v08", "s_sw_pump_1", "p_pp1_dpres", "p_pp1_spres"},
                         {"v12", "v07", "s_sw_pump_2", "p_pp2_dpres", "p_pp2_spres"}};
  for (const SPump& pump : pumps) {
    auto blocked = [&] { return IsOff("s_sw_line_flow") || IsOff(pump.szDischargeValve) ? 1 : 0; };
    auto running = [&] {
      return IsOn("s_sw_suction_flow") && IsOn(pump.szSuctionValve) && IsOn(pump.szRun) ? 1 : 0;
    };
    Ramp(dt, pump.szDischarge, 5, 3, GP("p_SW_Pump_PT") * running() * (1 + 0.66 * blocked()), 1);
    Ramp(dt, pump.szSuction, 5, 3, -GP(pump.szDischarge) / 4 * running() * (1 - 0.66 * blocked()), 1);
  }
}

void MainWindow::updateCoolerGauges(double dt) {
  Ramp(dt, "p_cool1_spres", 5, 3, GP("p_SW_Pump_PT") * OnValue("v18"), 0);
  Ramp(dt, "p_cool1_dpres", 5, 3, GP("p_SW_Pump_over_PT") * OnValue("s_sw_cooler_1_flow"), 0);
  Ramp(dt, "p_cool2_spres", 5, 3, GP("p_SW_Pump_PT") * OnValue("v22"), 0);
  Ramp(dt, "p_cool2_dpres", 5, 3, GP("p_SW_Pump_over_PT") * OnValue("s_sw_cooler_2_flow"), 0);
}
