// MainWindow: the control loops' lamps and alarm entries, the standby-start warnings and the common alarm.
#include "qtengine/MainWindow.h"

#include <string>

namespace {

// The plant's alarms all belong to this alarm group (its lamp state is "led_AG_DG").
constexpr int PLANT_ALARM_GROUP = 6;

struct SLoop {
  const char* szMeasured;  // measured value
  const char* szLed;       // loop lamp: 0 normal, 1 output at its limit, 2 warning, 3 alarm
  const char* szAtLimit;   // output that marks the loop at its limit from 99 on
  const char* szHighAlarm;
  const char* szLowAlarm;
  const char* szHighWarning;
  const char* szLowWarning;
};

const SLoop LOOPS[3] = {
    {"p_FW_3way_TT", "s_FW_3way_LED", "p_FW_3way_pos", "FW 3-Way Outlet Temperature High",
     "FW 3-Way Outlet Temperature Low", "FW 3-Way Outlet Temperature High, Warning",
     "FW 3-Way Outlet Temperature Low, Warning"},
    {"p_SW_Pump_PT", "s_SW_Pump_LED", "p_Par2_PID", "SW Discharge Pressure High", "SW Discharge Pressure Low",
     "SW Discharge Pressure High, Warning", "SW Discharge Pressure Low, Warning"},
    {"p_SW_Cooler_TT", "s_SW_Cooler_LED", "p_Par3_PID", "SW Outlet Temperature High",
     "SW Outlet Temperature Low", "SW Outlet Temperature High, Warning",
     "SW Outlet Temperature Low, Warning"}};

std::string LoopName(int loop, const char* prefix, const char* item) {
  return prefix + std::to_string(loop + 1) + "_" + item;
}

}  // namespace

void MainWindow::updateLoopLeds(double dt) {
  for (int loop = 0; loop < 3; ++loop) {
    const SLoop& info = LOOPS[loop];
    auto p = [&](const char* item) { return GP(LoopName(loop, "p_Par", item).c_str()); };
    auto active = [&](const char* item) { return IsOn(LoopName(loop, "s_Par", item).c_str()); };
    const double x = GP(info.szMeasured);
    const bool bHighAlarm = active("HH_Active") && x > p("HH_Alarm");
    const bool bLowAlarm = active("LL_Active") && x < p("LL_Alarm");
    const bool bHighWarning = active("H_Active") && x > p("H_Warning");
    const bool bLowWarning = active("L_Active") && x < p("L_Warning");
    // A level is reached only once its condition has held for its delay: the high limit's delay
    // while the high limit is exceeded, else the low limit's. Alarm and warning share one countdown.
    if (bHighAlarm || bLowAlarm)
      SS(dt, bHighAlarm ? p("HH_Delay") : p("LL_Delay"), info.szLed, 3);
    else if (bHighWarning || bLowWarning)
      SS(dt, bHighWarning ? p("H_Delay") : p("L_Delay"), info.szLed, 2);
    else
      PlantSS(info.szLed, GP(info.szAtLimit) >= 99 ? 1 : 0);
  }
}

void MainWindow::updateAlarms(double dt) {
  // An entry needs both its exceeded limit and the lamp at the matching level.
  for (int loop = 0; loop < 3; ++loop) {
    const SLoop& info = LOOPS[loop];
    auto p = [&](const char* item) { return GP(LoopName(loop, "p_Par", item).c_str()); };
    auto led = [&] { return GS(info.szLed); };
    UpdateAlarm(GP(info.szMeasured) > p("HH_Alarm") && led() == 3, info.szHighAlarm, PLANT_ALARM_GROUP);
    UpdateAlarm(GP(info.szMeasured) < p("LL_Alarm") && led() == 3, info.szLowAlarm, PLANT_ALARM_GROUP);
    UpdateAlarm(GP(info.szMeasured) > p("H_Warning") && led() == 2, info.szHighWarning, PLANT_ALARM_GROUP);
    UpdateAlarm(GP(info.szMeasured) < p("L_Warning") && led() == 2, info.szLowWarning, PLANT_ALARM_GROUP);
  }
  UpdateAlarm(IsOn("s_pp1_standby_start"), "Pump Nr 1 Standby Start, Warning", PLANT_ALARM_GROUP);
  UpdateAlarm(IsOn("s_pp2_standby_start"), "Pump Nr 2 Standby Start, Warning", PLANT_ALARM_GROUP);

  // The common alarm: the plant's group holds an unconfirmed alarm.
  PlantSS("sCL_Alarm", GS(CAlarmSystem::GroupLedName(PLANT_ALARM_GROUP)) == 3 ? 1 : 0);
}
