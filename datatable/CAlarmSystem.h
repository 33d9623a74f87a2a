// CAlarmSystem: the plant's alarm list with its group lamps, and the event log of the 2D engine.
#pragma once

#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <QWidget>

#include "shared/CQtDataTable_Interface.h"

// A base of the main window, beside the state table. An alarm is raised by name when its
// condition arises and cleared when it goes; it leaves the list only once it is both confirmed
// and cleared. Each change is written to the event log, and the 13 group lamp states
// ("led_AG_ME1" ... "led_AG_MISC") of the main window's state table summarise the list.
//
// This is the part the plant model and the main window need: the alarm map, the group lamps
// and an event log kept in memory. The alarm and log table widgets, the set-up keys and the
// interface operations (the virtual ones below do nothing yet) come with the alarm list window.
class CAlarmSystem {
 public:
  // One alarm of the list.
  struct SAlarmRecord {
    char sTimeStart[9] = {0};  // "HH:MM:SS", local time at which it was raised
    bool bConfirmed = false;
    bool bActive = false;
    bool bSilenced = false;
    bool bSilencedOnBridge = false;
    int eAlarmGroup = 0;
    int eAlarmColor = 0;
  };
  // One line of the event log.
  struct SLogEntry {
    std::string sText;
    std::string sTime;  // "HH:MM:SS"
    int iKind = 0;      // 0 alarm, 2 alarm removed, 3 information
  };

  static constexpr int ALARM_GROUP_COUNT = 13;

  CAlarmSystem() = default;
  virtual ~CAlarmSystem() = default;
  CAlarmSystem(const CAlarmSystem&) = delete;
  CAlarmSystem& operator=(const CAlarmSystem&) = delete;

  // Operations behind the shared interface's event-log and alarm slots, in this order.
  virtual bool GetLogEntry(int index, char* text, char* time, int* kind) { return false; }
  virtual int GetLogCount() { return 0; }
  virtual void ClearLog() {}
  virtual void GetAlarms(SAlarmEntry* alarms) {}
  virtual void SetAlarms(const SAlarmEntry* alarms) {}
  virtual void SetLogList(SLogList* lines) {}
  virtual bool SetAlarm(bool active, const char* name, int group) { return false; }
  virtual bool IsAnyAlarmUnsilenced() { return false; }
  virtual bool IsAnyAlarmUnsilencedOnBridge() { return false; }
  virtual void SilenceAlarms() {}
  virtual void SilenceAlarmsOnBridge() {}

  // The LED state name of an alarm group (0 to 12), empty outside that range.
  static const char* GroupLedName(int group) {
    static const char* const names[ALARM_GROUP_COUNT] = {
        "led_AG_ME1",   "led_AG_ME2",  "led_AG_PS",    "led_AG_FUEL",   "led_AG_LUBOIL",
        "led_AG_AIR",   "led_AG_DG",   "led_AG_BILGE", "led_AG_STGEAR", "led_AG_FIREF",
        "led_AG_SANIT", "led_AG_REFR", "led_AG_MISC"};
    return group >= 0 && group < ALARM_GROUP_COUNT ? names[group] : "";
  }

  // Keeps the windows (the main window is also the state table that receives the group lamp
  // states), creates the 13 group lamp states at 0 and logs "Simulation started".
  void InitAlarmSystem(QWidget* mainWindow, QWidget* eventLogWindow, int newestFirst) {
    m_pMainWindow = mainWindow;
    m_pEventLogWindow = eventLogWindow;
    m_bNewestFirst = newestFirst != 0;
    m_pStateTable = dynamic_cast<CQtDataTable_Interface*>(mainWindow);
    static const char* const descriptions[ALARM_GROUP_COUNT] = {"Alarm Group - Main Engien 1",
                                                                "Alarm Group - Main Engien 2",
                                                                "Alarm Group - Propulsion System",
                                                                "Alarm Group - FO",
                                                                "Alarm Group - LO",
                                                                "Alarm Group - Compressed Air",
                                                                "Alarm Group - DG",
                                                                "Alarm Group - Bilge",
                                                                "Alarm Group - Steerign gear",
                                                                "Alarm Group - Fire fighting",
                                                                "Alarm Group - Sanitary Water",
                                                                "Alarm Group - Regrigeration",
                                                                "Alarm Group - Miscelenous"};
    if (m_pStateTable)
      for (int group = 0; group < ALARM_GROUP_COUNT; ++group)
        m_pStateTable->SS(GroupLedName(group), 0, descriptions[group], "", true);
    AddLogEntry("Simulation started", 3, nullptr);
  }

  // Raises (active) or clears an alarm by name; true only when the call removed it.
  bool UpdateAlarm(bool active, std::string name, int group) {
    bool bRemoved = false;
    {
      std::lock_guard<std::mutex> lock(m_AlarmsMutex);
      auto it = m_mapAlarms.find(name);
      if (it != m_mapAlarms.end()) {
        it->second.bActive = active;
        if (it->second.bConfirmed && !active) {
          AddLogEntry((name + " Alarm removed").c_str(), 2, nullptr);
          m_mapAlarms.erase(it);
          bRemoved = true;
        }
      } else if (active) {
        AddLogEntry((name + " Alarm").c_str(), 0, nullptr);
        SAlarmRecord record;
        const std::string sNow = TimeNow();
        sNow.copy(record.sTimeStart, 8);
        record.bActive = true;
        record.eAlarmGroup = group;
        m_mapAlarms.emplace(name, record);
      }
    }
    UpdateGroupLeds();
    return bRemoved;
  }

  // Confirms and silences every alarm; the cleared ones leave the list.
  void ConfirmAllAlarms() {
    std::unordered_map<std::string, SAlarmRecord> copy;
    {
      std::lock_guard<std::mutex> lock(m_AlarmsMutex);
      for (auto& entry : m_mapAlarms) {
        entry.second.bConfirmed = true;
        entry.second.bSilenced = true;
        entry.second.bSilencedOnBridge = true;
      }
      copy = m_mapAlarms;
    }
    for (const auto& entry : copy) UpdateAlarm(entry.second.bActive, entry.first, entry.second.eAlarmGroup);
    UpdateGroupLeds();
  }

  // Sets each group lamp: 3 while the group holds an unconfirmed alarm, 1 while it holds only
  // confirmed ones, 0 when it holds none.
  void UpdateGroupLeds() {
    int values[ALARM_GROUP_COUNT] = {0};
    {
      std::lock_guard<std::mutex> lock(m_AlarmsMutex);
      for (const auto& entry : m_mapAlarms) {
        const int group = entry.second.eAlarmGroup;
        if (group < 0 || group >= ALARM_GROUP_COUNT) continue;
        if (!entry.second.bConfirmed)
          values[group] = 3;
        else if (values[group] != 3)
          values[group] = 1;
      }
    }
    if (m_pStateTable)
      for (int group = 0; group < ALARM_GROUP_COUNT; ++group)
        m_pStateTable->SS(GroupLedName(group), values[group], true, false, false, false);
  }

  // Appends a line to the event log; a null time stands for now.
  void AddLogEntry(const char* text, int kind, const char* time) {
    std::lock_guard<std::mutex> lock(m_LogMutex);
    m_vecLog.push_back({text ? text : "", time ? std::string(time) : TimeNow(), kind});
  }

  // A copy of the alarm list and of the event log.
  std::unordered_map<std::string, SAlarmRecord> AlarmList() {
    std::lock_guard<std::mutex> lock(m_AlarmsMutex);
    return m_mapAlarms;
  }
  std::vector<SLogEntry> EventLog() {
    std::lock_guard<std::mutex> lock(m_LogMutex);
    return m_vecLog;
  }

 protected:
  static std::string TimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[9] = "00:00:00";
    if (localtime_r(&now, &local)) std::strftime(buffer, sizeof(buffer), "%H:%M:%S", &local);
    return buffer;
  }

  QWidget* m_pMainWindow = nullptr;
  QWidget* m_pEventLogWindow = nullptr;
  CQtDataTable_Interface* m_pStateTable = nullptr;
  bool m_bNewestFirst = false;
  std::mutex m_AlarmsMutex;
  std::unordered_map<std::string, SAlarmRecord> m_mapAlarms;
  std::mutex m_LogMutex;
  std::vector<SLogEntry> m_vecLog;
};
