// MakeDefaultSetups: the real host on the installation of its folder saves the six default set-ups.
// Run in the run folder, with a display; the set-ups land in its folder "Setups-default".
// Each set-up is a plant condition set on the 2D engine's pump modes and saved by the host's own
// "SaveSetup" command, its file dialog answered with the file in the output folder: Dead is the
// plant as it starts; the others run the sea-water pumps as their names' manoeuvres need them,
// and AllSystemsReady also has loop alarms and warnings switched on for a trainee to meet.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <QTimer>

#include "platform/PlatformDialogTestHooks.h"
#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"
#include "host/HostWinMain.h"

namespace {

typedef std::vector<std::pair<std::string, int>> StateList;

// The pump mode lamps of one pump: off, auto or 100 %.
StateList PumpMode(int iPump, const char* szMode) {
  const std::string p = "s_pp" + std::to_string(iPump);
  const bool bAuto = std::string(szMode) == "auto", bFull = std::string(szMode) == "100";
  return {{p + "_auto_on", bAuto ? 1 : 0},
          {p + "_auto_off", bAuto ? 0 : 1},
          {p + "_100_on", bFull ? 1 : 0},
          {p + "_100_off", bFull ? 0 : 1}};
}

// The loop alarms a trainee meets in a set-up that switches them on: loop 2's pump discharge
// pressure (about 1 bar with the pumps in auto) warns and alarms low when the pumps stop and
// high when the overboard valve closes (2 bar); loop 1's fresh-water temperature (31 degrees)
// warns and alarms high when the overboard valve closes (37.5). Each level after 2 seconds.
const std::pair<const char*, double> kAlarmLimits[] = {
    {"p_Par1_HH_Alarm", 36},  {"p_Par1_H_Warning", 34},  {"p_Par1_HH_Delay", 2},   {"p_Par1_H_Delay", 2},
    {"p_Par2_HH_Alarm", 1.8}, {"p_Par2_H_Warning", 1.5}, {"p_Par2_LL_Alarm", 0.5}, {"p_Par2_L_Warning", 0.8},
    {"p_Par2_HH_Delay", 2},   {"p_Par2_H_Delay", 2},     {"p_Par2_LL_Delay", 2},   {"p_Par2_L_Delay", 2},
};
const char* const kAlarmSwitches[] = {"s_Par1_HH_Active", "s_Par1_H_Active",  "s_Par2_HH_Active",
                                      "s_Par2_H_Active",  "s_Par2_LL_Active", "s_Par2_L_Active"};

struct SCondition {
  const char* szFile;
  const char* szPump1;  // nullptr: as the plant starts
  const char* szPump2;
  bool bAlarms;  // the loop alarms above switched on, once the plant lies within them
};

// The set-up with alarms comes last, so that its limits reach no other set-up.
const SCondition kConditions[] = {
    {"Dead.ssi", nullptr, nullptr, false},        {"PowerPlantReady.ssi", "100", "off", false},
    {"LNGSystemReady.ssi", "off", "auto", false}, {"ThrustersReady.ssi", "100", "100", false},
    {"Maneuvering.ssi", "100", "auto", false},    {"AllSystemsReady.ssi", "auto", "auto", true},
};
const int kConditionCount = sizeof kConditions / sizeof kConditions[0];

// Whether the plant's loops lie within the warning limits above, so that switching them on
// raises nothing.
bool WithinAlarmLimits(CQtDataTable_Interface* pPlant) {
  const double dPressure = pPlant->GP("p_SW_Pump_PT"), dTemperature = pPlant->GP("p_FW_3way_TT");
  return dPressure > 0.85 && dPressure < 1.45 && dTemperature < 33.5;
}

// Whether the alarm list holds an entry.
bool AnyAlarm(CQtDataTable_Interface* pPlant) {
  SAlarmEntry aAlarms[ALARM_ENTRY_COUNT] = {};
  pPlant->GetAlarms(aAlarms);
  for (const SAlarmEntry& alarm : aAlarms)
    if (alarm.szName[0]) return true;
  return false;
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  char szFolder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof szFolder, szFolder);
  const std::string sOutput = std::string(szFolder) + "/Setups-default";
  QTimer timer;
  int iTicks = 0, iCondition = 0, iWait = 0, iSaved = 0, iAlarmsOnAt = 0;
  bool bClosing = false, bSaving = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || bClosing) return;
    const HWND hMain = pApp->m_ahMonitorWindow[0];
    if (++iTicks > 2400 || iCondition >= kConditionCount) {
      bClosing = true;
      PostMessageA(hMain, WM_CLOSE, 0, 0);
      return;
    }
    if (pApp->m_bLoading || g_SimModuleHolders.empty() || !g_SimModuleHolders.front()->m_pSimModule) return;
    CQtDataTable_Interface* pPlant = g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
    if (!pPlant || pPlant->GetStatesCount() == 0) return;
    const SCondition& c = kConditions[iCondition];
    if (bSaving) {
      if (!pApp->m_sCommand.empty()) return;
      std::printf("saved %s\n", c.szFile);
      bSaving = false;
      ++iSaved;
      ++iCondition;
      iWait = 0;
      return;
    }
    if (iWait == 0 && c.szPump1) {
      StateList states = PumpMode(1, c.szPump1);
      for (const auto& s : PumpMode(2, c.szPump2)) states.push_back(s);
      for (const auto& s : states) pPlant->SS(s.first.c_str(), s.second, true, false, false, false);
    }
    // Three seconds for the plant to follow the condition.
    if (++iWait < 60) return;
    if (c.bAlarms) {
      // The alarms go on once the plant has settled within their limits; three seconds later
      // the list must still be empty.
      if (iAlarmsOnAt == 0) {
        if (!WithinAlarmLimits(pPlant)) return;
        for (const auto& limit : kAlarmLimits) pPlant->SP(limit.first, limit.second, true, false, false);
        for (const char* szSwitch : kAlarmSwitches) pPlant->SS(szSwitch, 1, true, false, false, false);
        iAlarmsOnAt = iWait;
        return;
      }
      if (iWait < iAlarmsOnAt + 60) return;
      if (AnyAlarm(pPlant)) {
        std::printf("%s: an alarm was raised while the plant lay within the limits\n", c.szFile);
        bClosing = true;
        PostMessageA(hMain, WM_CLOSE, 0, 0);
        return;
      }
    }
    PlatformSetFileDialogAnswer(sOutput + "/" + c.szFile);
    pApp->m_sCommand = "SaveSetup";
    bSaving = true;
  });
  timer.start(50);
  const int iExitCode = HostWinMain(hInstance);
  std::printf("%d of %d set-ups saved\n", iSaved, kConditionCount);
  return iExitCode != 0 ? iExitCode : (iSaved == kConditionCount ? 0 : 1);
}
