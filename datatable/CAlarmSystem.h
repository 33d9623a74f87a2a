// CAlarmSystem: the plant's alarm list with its group LEDs, and the event log.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "shared/DataTableRecords.h"

class QTableWidget;
class QWidget;
class CQtDataTable;

// One alarm of the list; the field names are also the keys of the alarm list in a set-up.
struct SAlarmRecord {
  char sTimeStart[9];  // local time the alarm was raised (or loaded), "HH:MM:SS"
  bool bConfirmed;
  bool bActive;  // the alarm's condition is present
  bool bSilenced;
  bool bSilencedOnBridge;
  int eAlarmGroup;  // 0 to 12, one LED state per group
  int eAlarmColor;  // kept and saved, never shown
};

// One line of the event log. A line without a time is a comment on the line below it.
struct SLogEntry {
  std::string sText;
  char sTime[9];  // "HH:MM:SS", empty for a comment line
  int iKind;      // 0 alarm, 1 set-up, 2 alarm removed, 3 event, 4 changed comment
};

// A base of the 2D engine's main window, beside its state table. The plant raises and clears
// alarms by name at every step; the trainee confirms them all at once; an alarm leaves the list
// when it is both confirmed and cleared. Each of the 13 alarm groups is summarised in a LED
// state of the main window's state table: 0 no alarm, 1 all confirmed, 3 an unconfirmed one.
// Every new and removed alarm is written to the event log, which also records set-ups and
// events. The list lives under m_AlarmsMutex and the log under m_LogMutex; when both are held
// the alarm lock is taken first.
//
// The order of the virtual operations is fixed; the main window overrides several of them with
// the state-table interface's operations of the same name. As with that interface there is no
// virtual destructor: the object is destroyed as part of the main window.
class CAlarmSystem {
 public:
  CAlarmSystem();
  CAlarmSystem(const CAlarmSystem&) = delete;
  CAlarmSystem& operator=(const CAlarmSystem&) = delete;

  // Event log (the reading side of the console screens).
  virtual bool GetLogEntry(int index, char* text, char* time, int* kind);
  virtual int GetLogCount();
  virtual void ClearLog();
  // The alarm list as the fixed arrays of ALARM_ENTRY_COUNT entries.
  virtual void GetAlarms(SAlarmEntry* alarms);
  virtual void SetAlarms(const SAlarmEntry* alarms);
  virtual void SetLogList(SLogList* lines);
  // Raises or clears an alarm; true when the call removed it.
  virtual bool SetAlarm(bool active, const char* name, int group);
  virtual bool IsAnyAlarmUnsilenced();
  virtual bool IsAnyAlarmUnsilencedOnBridge();
  virtual void SilenceAlarms();
  virtual void SilenceAlarmsOnBridge();

  // Finds the alarm and log tables, creates the group LED states and logs the start.
  void InitAlarmSystem(QWidget* mainWindow, QWidget* eventLogWindow, int newestFirst);
  bool UpdateAlarm(bool active, const char* name, int group);
  void ConfirmAllAlarms();
  void UpdateGroupLeds();
  void AddAlarmRow(const char* name);
  void RemoveAlarmRow(const char* name);

  // The alarm list inside a set-up tree, under the key the path gives.
  void SaveAlarms(boost::property_tree::ptree& tree, const char* path);
  void LoadAlarms(boost::property_tree::ptree& tree, const char* path);
  void RemoveAlarms(boost::property_tree::ptree& tree, const char* key);

  // Event log lines and their comment lines; rows are indexes of the log.
  void AddLogEntry(const char* text, int kind, const char* time);
  void SetLogEntryAt(int index, const char* text, int kind, const char* time);
  bool SetLogComment(int row, const char* text, int kind, const char* time);
  bool RemoveLogComment(int row);
  int GetLogCommentOffset(int row);
  bool GetLogComment(int row, char* text);
  void AddLogRow(QTableWidget* table, const SLogEntry& line);
  void InsertLogRow(int row, QTableWidget* table, const SLogEntry& line, bool update);
  void RemoveLogRow(int row, QTableWidget* table);

  // Number of alarm groups and the LED state and description of each.
  static const int ALARM_GROUP_COUNT = 13;
  static const char* const GROUP_LED_STATES[ALARM_GROUP_COUNT];
  static const char* const GROUP_LED_DESCRIPTIONS[ALARM_GROUP_COUNT];
  // The LED state of an alarm group, empty outside 0 to 12.
  static const char* GroupLedName(int group);

  // Copies of the alarm list and of the event log, taken under their locks.
  std::unordered_map<std::string, SAlarmRecord> AlarmList();
  std::vector<SLogEntry> EventLog();

 protected:
  ~CAlarmSystem() = default;

  // The local time now as "HH:MM:SS".
  static std::string CurrentTimeText();
  // A log line from its parts: the time copied (at most 8 characters) or now when null.
  static SLogEntry MakeLogLine(const char* text, int kind, const char* time);

  QWidget* m_pMainWindow = nullptr;
  QWidget* m_pEventLogWindow = nullptr;
  QTableWidget* m_pAlarmsTable = nullptr;
  QTableWidget* m_pLogTable = nullptr;
  QTableWidget* m_pEventLogTable = nullptr;
  bool m_bNewestFirst = false;
  std::mutex m_AlarmsMutex;
  std::unordered_map<std::string, SAlarmRecord> m_mapAlarms;
  std::mutex m_LogMutex;
  std::vector<SLogEntry> m_vecLog;

  // The main window's state table, which holds the group LED states.
  CQtDataTable* m_pDataTable = nullptr;

 private:
  void RenumberAlarmRows();
};
