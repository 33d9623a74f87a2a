// CAlarmSystem: raising, clearing and confirming alarms, group LEDs, alarm table, alarms of a set-up.
#include "datatable/CAlarmSystem.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <QHeaderView>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "platform/Windows.h"
#include "datatable/CQtDataTable.h"
#include "datatable/DataTableSeams.h"
#include "datatable/DataTableQtText.h"
#include "datatable/DataTableText.h"

namespace {

// Text of the Active and Confirmed columns of the alarm table.
QString YesNo(bool b) { return b ? QStringLiteral("Yes") : QStringLiteral("No"); }

// The start time as the number HHMMSS, for ordering alarms of one day.
long TimeOrder(const char* szTime) {
  // Each non-digit is skipped, so "09:15:02" gives 91502 and sorts before "10:00:00" (100000); an
  // empty time gives 0 and sorts first.
  long n = 0;
  for (const char* p = szTime; *p; ++p)
    if (*p >= '0' && *p <= '9') n = n * 10 + (*p - '0');
  return n;
}

// Alarm names become keys of a set-up tree, where "." would separate path elements.
std::string AlarmKeyOfName(std::string sName) {
  // "ME1.TT" is stored as "ME1`TT"; AlarmNameOfKey turns it back when a set-up is loaded.
  std::replace(sName.begin(), sName.end(), '.', '`');
  return sName;
}
std::string AlarmNameOfKey(std::string sKey) {
  std::replace(sKey.begin(), sKey.end(), '`', '.');
  return sKey;
}

// Every flag starts false and the group and colour 0; only the start time is set.
SAlarmRecord NewRecord(const std::string& sTime) {
  SAlarmRecord record{};
  DataTableText::CopyText(record.sTimeStart, sizeof(record.sTimeStart), sTime);
  return record;
}

}  // namespace

// Indexed by alarm group number. UpdateGroupLeds writes these states, and each entry pairs with
// the description of the same index.
const char* const CAlarmSystem::GROUP_LED_STATES[ALARM_GROUP_COUNT] = {
    "led_AG_ME1",   "led_AG_ME2",  "led_AG_PS",    "led_AG_FUEL",   "led_AG_LUBOIL",
    "led_AG_AIR",   "led_AG_DG",   "led_AG_BILGE", "led_AG_STGEAR", "led_AG_FIREF",
    "led_AG_SANIT", "led_AG_REFR", "led_AG_MISC"};

const char* const CAlarmSystem::GROUP_LED_DESCRIPTIONS[ALARM_GROUP_COUNT] = {
    "Alarm Group - Main Engien 1",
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

CAlarmSystem::CAlarmSystem() = default;

// Out-of-range groups, such as -1 or ALARM_GROUP_COUNT, give an empty name.
const char* CAlarmSystem::GroupLedName(int group) {
  return group >= 0 && group < ALARM_GROUP_COUNT ? GROUP_LED_STATES[group] : "";
}

// Returns a copy made under the lock, so the caller can iterate it while other threads change the
// list.
std::unordered_map<std::string, SAlarmRecord> CAlarmSystem::AlarmList() {
  std::lock_guard<std::mutex> lock(m_AlarmsMutex);
  return m_mapAlarms;
}

std::vector<SLogEntry> CAlarmSystem::EventLog() {
  std::lock_guard<std::mutex> lock(m_LogMutex);
  return m_vecLog;
}

// Local time as "HH:MM:SS", e.g. "14:03:27", the form that TimeOrder reads back.
std::string CAlarmSystem::CurrentTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char sz[16];
  std::strftime(sz, sizeof(sz), "%H:%M:%S", &local);
  return sz;
}

// ---- Start ----

void CAlarmSystem::InitAlarmSystem(QWidget* mainWindow, QWidget* eventLogWindow, int newestFirst) {
  m_pMainWindow = mainWindow;
  m_pEventLogWindow = eventLogWindow;
  m_bNewestFirst = newestFirst != 0;
  // Null when the main window is no CQtDataTable; the group LEDs are then neither registered here
  // nor written by UpdateGroupLeds.
  m_pDataTable = dynamic_cast<CQtDataTable*>(mainWindow);
  if (mainWindow) {
    // Tables are found by object name; a missing one stays null, and the row methods then return
    // at once.
    m_pAlarmsTable = mainWindow->findChild<QTableWidget*>(QStringLiteral("QDTableWidget_Alarms"));
    m_pLogTable = mainWindow->findChild<QTableWidget*>(QStringLiteral("QDTableWidget_Log"));
  }
  if (eventLogWindow)
    m_pEventLogTable = eventLogWindow->findChild<QTableWidget*>(QStringLiteral("QDTableWidget_Log"));

  if (m_pAlarmsTable) {
    // Columns: 0 row number, 1 name, 2 start time, 3 active, 4 confirmed, as AddAlarmRow fills
    // them.
    m_pAlarmsTable->setColumnWidth(0, 35);
    m_pAlarmsTable->setColumnWidth(2, 60);
    m_pAlarmsTable->setColumnWidth(1, 200);
    m_pAlarmsTable->setColumnWidth(3, 60);
    m_pAlarmsTable->setColumnWidth(4, 60);
    m_pAlarmsTable->verticalHeader()->hide();
  }
  if (m_pLogTable) {
    m_pLogTable->setColumnWidth(0, 60);
    m_pLogTable->setColumnWidth(1, 515);
  }
  if (m_pEventLogTable) {
    m_pEventLogTable->setColumnWidth(0, 60);
    m_pEventLogTable->setColumnWidth(1, 538);
  }

  if (m_pDataTable) {
    IDataTableView* pView = m_pDataTable->GetTableView();
    // Sorting is off while the group LED states are added and switched on again afterwards.
    if (pView) pView->SetSortingEnabled(false);
    // Each group LED state is registered with value 0 and its description.
    for (int i = 0; i < ALARM_GROUP_COUNT; ++i)
      m_pDataTable->SS(GROUP_LED_STATES[i], 0, GROUP_LED_DESCRIPTIONS[i], "", true);
    if (pView) pView->SetSortingEnabled(true);
  }
  AddLogEntry("Simulation started", 3, nullptr);
}

// ---- Raising, clearing, confirming ----

bool CAlarmSystem::SetAlarm(bool active, const char* name, int group) {
  // Returns true only when the call removed the alarm from the list.
  return UpdateAlarm(active, name, group);
}

// A known name takes the new active flag and is erased once it is both confirmed and inactive; an
// unconfirmed inactive alarm stays listed. An unknown name is added only when active, with the
// current time and this group; an existing record keeps its first group. An unknown inactive name
// only refreshes the LEDs.
bool CAlarmSystem::UpdateAlarm(bool active, const char* name, int group) {
  const std::string sName = DataTableText::OrEmpty(name);
  bool bRemoved = false;
  bool bTouched = false;
  {
    std::lock_guard<std::mutex> lock(m_AlarmsMutex);
    auto it = m_mapAlarms.find(sName);
    if (it != m_mapAlarms.end()) {
      it->second.bActive = active;
      bTouched = true;
      if (it->second.bConfirmed && !active) {
        AddLogEntry((sName + " Alarm removed").c_str(), 2, nullptr);
        m_mapAlarms.erase(it);
        bRemoved = true;
      }
    } else if (active) {
      AddLogEntry((sName + " Alarm").c_str(), 0, nullptr);
      SAlarmRecord record = NewRecord(CurrentTimeText());
      record.bActive = true;
      record.eAlarmGroup = group;
      m_mapAlarms.emplace(sName, record);
      bTouched = true;
    }
  }
  // The row and LED updates run after the lock is released, because AddAlarmRow and
  // UpdateGroupLeds take m_AlarmsMutex themselves and std::mutex cannot be locked twice by one
  // thread.
  if (bRemoved) {
    RemoveAlarmRow(sName.c_str());
    UpdateGroupLeds();
    return true;
  }
  if (bTouched) AddAlarmRow(sName.c_str());
  UpdateGroupLeds();
  return false;
}

// Marks all alarms confirmed and silenced, then passes each through UpdateAlarm with its own
// active flag: inactive ones are logged and removed, active ones get their row redrawn with
// Confirmed "Yes".
void CAlarmSystem::ConfirmAllAlarms() {
  std::unordered_map<std::string, SAlarmRecord> copy;
  {
    std::lock_guard<std::mutex> lock(m_AlarmsMutex);
    for (auto& entry : m_mapAlarms) {
      entry.second.bConfirmed = true;
      entry.second.bSilenced = true;
      entry.second.bSilencedOnBridge = true;
    }
    // UpdateAlarm locks and may erase entries, so it is called on a copy after the lock is
    // released.
    copy = m_mapAlarms;
  }
  for (const auto& entry : copy)
    UpdateAlarm(entry.second.bActive, entry.first.c_str(), entry.second.eAlarmGroup);
  UpdateGroupLeds();
}

// Per group: 3 if any alarm is unconfirmed, 1 if there are alarms and all are confirmed, 0 if
// there are none. One confirmed and one unconfirmed alarm give 3 in either order. Alarms of an
// out-of-range group are ignored.
void CAlarmSystem::UpdateGroupLeds() {
  int aiValue[ALARM_GROUP_COUNT] = {};
  {
    std::lock_guard<std::mutex> lock(m_AlarmsMutex);
    for (const auto& entry : m_mapAlarms) {
      const int iGroup = entry.second.eAlarmGroup;
      if (iGroup < 0 || iGroup >= ALARM_GROUP_COUNT) continue;
      if (!entry.second.bConfirmed)
        aiValue[iGroup] = 3;
      else if (aiValue[iGroup] != 3)
        aiValue[iGroup] = 1;
    }
  }
  if (!m_pDataTable) return;
  // Every group is written on each call, so a group whose last alarm went away is set back to 0.
  for (int i = 0; i < ALARM_GROUP_COUNT; ++i)
    m_pDataTable->SS(GROUP_LED_STATES[i], aiValue[i], true, false, false, false);
}

// ---- Silencing ----

bool CAlarmSystem::IsAnyAlarmUnsilenced() {
  // An empty list gives false.
  std::lock_guard<std::mutex> lock(m_AlarmsMutex);
  for (const auto& entry : m_mapAlarms)
    if (!entry.second.bSilenced) return true;
  return false;
}

bool CAlarmSystem::IsAnyAlarmUnsilencedOnBridge() {
  // A confirmed alarm counts as silent on the bridge even when its bridge flag is false.
  std::lock_guard<std::mutex> lock(m_AlarmsMutex);
  for (const auto& entry : m_mapAlarms)
    if (!entry.second.bSilencedOnBridge && !entry.second.bConfirmed) return true;
  return false;
}

// Silencing changes flags only; it neither confirms nor updates the table or LEDs.
void CAlarmSystem::SilenceAlarms() {
  std::lock_guard<std::mutex> lock(m_AlarmsMutex);
  for (auto& entry : m_mapAlarms) entry.second.bSilenced = true;
}

void CAlarmSystem::SilenceAlarmsOnBridge() {
  std::lock_guard<std::mutex> lock(m_AlarmsMutex);
  for (auto& entry : m_mapAlarms) entry.second.bSilencedOnBridge = true;
}

// ---- The fixed arrays ----

void CAlarmSystem::GetAlarms(SAlarmEntry* alarms) {
  // Copies are ordered oldest start first; alarms of the same second keep the map's unspecified
  // order. With a null array the sort runs and nothing is written.
  std::vector<std::pair<std::string, SAlarmRecord>> copies;
  {
    std::lock_guard<std::mutex> lock(m_AlarmsMutex);
    copies.assign(m_mapAlarms.begin(), m_mapAlarms.end());
  }
  std::stable_sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
    return TimeOrder(a.second.sTimeStart) < TimeOrder(b.second.sTimeStart);
  });
  if (!alarms) return;
  // At most ALARM_ENTRY_COUNT entries are written. Later entries keep what the caller put there,
  // so a caller that counts names must clear the array first.
  const size_t n = std::min(copies.size(), static_cast<size_t>(ALARM_ENTRY_COUNT));
  for (size_t i = 0; i < n; ++i) {
    SAlarmEntry& entry = alarms[i];
    DataTableText::CopyText(entry.szName, sizeof(entry.szName), copies[i].first);
    DataTableText::CopyText(entry.szTime, sizeof(entry.szTime), copies[i].second.sTimeStart);
    entry.bConfirmed = copies[i].second.bConfirmed;
    entry.bActive = copies[i].second.bActive;
  }
}

// Replaces the whole list; a null array leaves it empty. The silenced flags and the group come
// from NewRecord, and no table rows or LEDs are updated here.
void CAlarmSystem::SetAlarms(const SAlarmEntry* alarms) {
  std::lock_guard<std::mutex> lock(m_AlarmsMutex);
  m_mapAlarms.clear();
  if (!alarms) return;
  for (int i = 0; i < ALARM_ENTRY_COUNT; ++i) {
    const SAlarmEntry& entry = alarms[i];
    // The names are read within their fields, whatever the sender left after them.
    const std::string sName(entry.szName, strnlen(entry.szName, sizeof(entry.szName)));
    // Entries with an empty name or a name whose first character is '0' are skipped.
    if (sName.empty() || sName[0] == '0') continue;
    SAlarmRecord record =
        NewRecord(std::string(entry.szTime, strnlen(entry.szTime, sizeof(entry.szTime) - 1)));
    record.bConfirmed = entry.bConfirmed;
    record.bActive = entry.bActive;
    m_mapAlarms.emplace(sName, record);  // a name already there keeps its first record
  }
}

// ---- The alarm table ----

void CAlarmSystem::AddAlarmRow(const char* name) {
  // A name that is not in the list, e.g. one just removed, adds no row.
  if (!m_pAlarmsTable) return;
  const std::string sName = DataTableText::OrEmpty(name);
  std::lock_guard<std::mutex> lock(m_AlarmsMutex);
  auto it = m_mapAlarms.find(sName);
  if (it == m_mapAlarms.end()) return;
  const SAlarmRecord& record = it->second;
  const QString qsName = DataTableText::ToQString(sName);
  const QList<QTableWidgetItem*> found =
      m_pAlarmsTable->findItems(qsName, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found.isEmpty()) {
    // In oldest-first order the row is appended and numbered iRow + 1, e.g. "3." for the third;
    // newest first inserts at the top and renumbers every row.
    const int iRow = m_bNewestFirst ? 0 : m_pAlarmsTable->rowCount();
    m_pAlarmsTable->insertRow(iRow);
    m_pAlarmsTable->setItem(iRow, 0, new QTableWidgetItem(QStringLiteral("%1.").arg(iRow + 1)));
    m_pAlarmsTable->setItem(iRow, 1, new QTableWidgetItem(qsName));
    m_pAlarmsTable->setItem(iRow, 2, new QTableWidgetItem(QString::fromLatin1(record.sTimeStart)));
    m_pAlarmsTable->setItem(iRow, 3, new QTableWidgetItem(YesNo(record.bActive)));
    m_pAlarmsTable->setItem(iRow, 4, new QTableWidgetItem(YesNo(record.bConfirmed)));
    if (m_bNewestFirst) RenumberAlarmRows();
    return;
  }
  // An existing row gets new Active and Confirmed cells; its number and start time stay.
  const int iRow = found.first()->row();
  m_pAlarmsTable->setItem(iRow, 3, new QTableWidgetItem(YesNo(record.bActive)));
  m_pAlarmsTable->setItem(iRow, 4, new QTableWidgetItem(YesNo(record.bConfirmed)));
}

void CAlarmSystem::RemoveAlarmRow(const char* name) {
  if (!m_pAlarmsTable) return;
  const QList<QTableWidgetItem*> found = m_pAlarmsTable->findItems(
      DataTableText::ToQString(DataTableText::OrEmpty(name)), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found.isEmpty()) return;
  m_pAlarmsTable->removeRow(found.first()->row());
  if (m_bNewestFirst) RenumberAlarmRows();
}

// Numbers count down from the top: with 4 rows they read 4., 3., 2., 1., so the oldest row shows
// 1.
void CAlarmSystem::RenumberAlarmRows() {
  const int iRows = m_pAlarmsTable->rowCount();
  for (int i = 0; i < iRows; ++i)
    m_pAlarmsTable->setItem(i, 0, new QTableWidgetItem(QStringLiteral("%1.").arg(iRows - i)));
}

// ---- The alarm list of a set-up ----

void CAlarmSystem::SaveAlarms(boost::property_tree::ptree& tree, const char* path) {
  // An empty key writes nothing. put_child replaces any earlier subtree at the key, so a new save
  // drops the alarms saved there before.
  const std::string sKey = DataTableText::SetupKeyOfPath(path);
  if (sKey.empty()) return;
  boost::property_tree::ptree& alarms =
      tree.put_child(boost::property_tree::ptree::path_type(sKey, '.'), boost::property_tree::ptree());
  std::lock_guard<std::mutex> lock(m_AlarmsMutex);
  for (const auto& entry : m_mapAlarms) {
    const SAlarmRecord& record = entry.second;
    boost::property_tree::ptree alarm;
    alarm.put("sTimeStart", std::string(record.sTimeStart));
    alarm.put("bConfirmed", record.bConfirmed);
    alarm.put("bActive", record.bActive);
    alarm.put("bSilenced", record.bSilenced);
    alarm.put("bSilencedOnBridge", record.bSilencedOnBridge);
    alarm.put("eAlarmGroup", record.eAlarmGroup);
    alarm.put("eAlarmColor", record.eAlarmColor);
    alarms.push_back(std::make_pair(AlarmKeyOfName(entry.first), alarm));
  }
}

// Table rows and the list are cleared first, so a path without a key or subtree leaves no alarms.
void CAlarmSystem::LoadAlarms(boost::property_tree::ptree& tree, const char* path) {
  if (m_pAlarmsTable) m_pAlarmsTable->setRowCount(0);
  std::vector<std::string> added;
  {
    std::lock_guard<std::mutex> lock(m_AlarmsMutex);
    m_mapAlarms.clear();
    const std::string sKey = DataTableText::SetupKeyOfPath(path);
    boost::optional<boost::property_tree::ptree&> alarms;
    if (!sKey.empty()) alarms = tree.get_child_optional(boost::property_tree::ptree::path_type(sKey, '.'));
    if (alarms) {
      const std::string sNow = CurrentTimeText();
      for (const auto& child : *alarms) {
        const boost::property_tree::ptree& fields = child.second;
        // The saved start time is not read back; every loaded alarm starts at the load time.
        // Missing fields default to false or 0.
        SAlarmRecord record = NewRecord(sNow);
        record.bConfirmed = fields.get("bConfirmed", false);
        record.bActive = fields.get("bActive", false);
        record.bSilenced = fields.get("bSilenced", false);
        record.bSilencedOnBridge = fields.get("bSilencedOnBridge", false);
        record.eAlarmGroup = fields.get("eAlarmGroup", 0);
        record.eAlarmColor = fields.get("eAlarmColor", 0);
        const std::string sName = AlarmNameOfKey(child.first);
        // A name that occurs twice keeps its first record and gets one row.
        if (m_mapAlarms.emplace(sName, record).second) added.push_back(sName);
      }
    }
  }
  // Rows are added after the lock is released, because AddAlarmRow takes it itself.
  for (const std::string& sName : added) AddAlarmRow(sName.c_str());
}

// Erases only the first top-level child whose key equals key exactly; the key is not read as a
// path.
void CAlarmSystem::RemoveAlarms(boost::property_tree::ptree& tree, const char* key) {
  if (!key) return;
  for (auto it = tree.begin(); it != tree.end(); ++it) {
    if (it->first == key) {
      tree.erase(it);
      return;
    }
  }
}
