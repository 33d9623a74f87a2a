// CQtDataTable: construction, the state store (set, read, kinds of names) and the window-side seams.
#include "datatable/CQtDataTable.h"

#include <climits>
#include <fstream>
#include <iterator>

#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "platform/Windows.h"
#include "datatable/CAlarmSystem.h"
#include "datatable/CDataTableView.h"
#include "datatable/CDataTableWidgets.h"
#include "datatable/CMutexLock.h"
#include "datatable/DataTableText.h"

namespace {

// Each mutex is unnamed, so it is local to this process, and it is created unowned, so the first
// CMutexLock on it does not wait.
HANDLE NewMutex() { return CreateMutexW(nullptr, FALSE, nullptr); }

}  // namespace

// A value outside the int range (or not a number) gives INT_MIN, the integer that the
// processor's conversion produces for it.
int CQtDataTable::TruncateToState(double dValue) {
  // The bounds are open by one on each side, so every double that truncates into the int range
  // passes; for example -2147483648.9 gives INT_MIN and 2147483647.9 gives INT_MAX. A NaN fails
  // both comparisons and gives INT_MIN, as does 3e9.
  if (!(dValue > static_cast<double>(INT_MIN) - 1.0 && dValue < static_cast<double>(INT_MAX) + 1.0))
    return INT_MIN;
  // The cast truncates toward zero: 3.7 gives 3 and -2.5 gives -2.
  return static_cast<int>(dValue);
}

// Each guarded collection has its own mutex, so a thread that works on one of them does not hold
// up threads that work on another.
CQtDataTable::CQtDataTable()
    : m_hValuesMutex(NewMutex()),
      m_hParametersMutex(NewMutex()),
      m_hButtonsMutex(NewMutex()),
      m_hSlidersMutex(NewMutex()),
      m_hDescriptionsMutex(NewMutex()),
      m_h3DObjectsMutex(NewMutex()),
      m_h3D2ndObjectsMutex(NewMutex()),
      m_hChangedStatesMutex(NewMutex()),
      m_hChangedParametersMutex(NewMutex()),
      m_hMissingObjectsMutex(NewMutex()),
      m_hStepMutex(NewMutex()),
      m_hReturnedBtPressed2DMutex(NewMutex()),
      m_hChanged2DButStatesMutex(NewMutex()),
      m_hPressed2DButtonsMutex(NewMutex()),
      m_hButtonValuesMutex(NewMutex()),
      m_hPulseButtonsMutex(NewMutex()),
      m_hWidgetsMutex(NewMutex()),
      m_hPendingRefreshMutex(NewMutex()),
      m_hRowIndexMutex(NewMutex()),
      m_hPendingRowUpdatesMutex(NewMutex()) {}

// The order of the steps matters: exchange files first, then the window side, and the mutexes
// last, because the window side still locks them while it is torn down.
CQtDataTable::~CQtDataTable() {
  // A station leaves no exchange files behind.
  DeleteExchangeFiles();
  // The window side goes first: it works on the table's mutexes.
  m_pWidgets = nullptr;
  // The non-owning pointers are cleared before the owned objects are destroyed, so no forwarding
  // call can reach a view or widget set that is half destroyed.
  m_pTableView = nullptr;
  m_pOwnWidgets.reset();
  m_pOwnTableView.reset();
  for (HANDLE h : {m_hValuesMutex,
                   m_hParametersMutex,
                   m_hButtonsMutex,
                   m_hSlidersMutex,
                   m_hDescriptionsMutex,
                   m_h3DObjectsMutex,
                   m_h3D2ndObjectsMutex,
                   m_hChangedStatesMutex,
                   m_hChangedParametersMutex,
                   m_hMissingObjectsMutex,
                   m_hStepMutex,
                   m_hReturnedBtPressed2DMutex,
                   m_hChanged2DButStatesMutex,
                   m_hPressed2DButtonsMutex,
                   m_hButtonValuesMutex,
                   m_hPulseButtonsMutex,
                   m_hWidgetsMutex,
                   m_hPendingRefreshMutex,
                   m_hRowIndexMutex,
                   m_hPendingRowUpdatesMutex})
    CloseHandle(h);
}

// ---- Setting ----

void CQtDataTable::SS(const char* name, int value, bool updateWidgets, bool from3D, bool noTableRow,
                      bool forceTableRow) {
  // A state is stored as a double like a parameter, so states and parameters share m_mapValues and
  // one index.
  const double dValue = value;
  bool bNew = false;
  bool bChanged = false;
  ValueEntry* pEntry;
  SNameKey key;
  {
    // Only the look-up and the write happen under the values mutex; the table row, the log, the 3D
    // queues and the widgets run after it is released.
    CMutexLock lock(m_hValuesMutex);
    pEntry = FindValueLocked(name);
    if (pEntry) {
      bChanged = pEntry->second != dValue;
      // An unchanged value does nothing more (unless its table row is asked for).
      if (!bChanged && !forceTableRow) return;
      pEntry->second = dValue;
    } else {
      // This enters the name that FindValueLocked just searched for under the same lock.
      pEntry = &AddValueLocked(dValue);
      bNew = bChanged = true;
    }
    // The look-up key is copied out while the lock is still held, because m_ValueKey is shared
    // scratch state that the next look-up overwrites.
    key = m_ValueKey;
  }
  const std::string& sName = pEntry->first;  // names are never removed: the entry's own stays
  key.szName = sName.c_str();                // the look-up's hash and length, the entry's own bytes

  // The described overload passes forceTableRow, so an existing state gets its row added again
  // rather than only updated.
  if (bNew || forceTableRow) {
    // A view that sorts its rows puts the new row in its place and indexes it: a name costs one
    // insertion, never a sort of the whole view (a peer may send thousands of names at once).
    if (m_pTableView && !noTableRow) AddTableRow(sName.c_str(), "State", m_pTableView->IsSortingEnabled(), 0);
  } else if (bChanged) {
    UpdateTableRow(key, 0);
  }

  // Only a change to a state that already existed is considered. For example, SS("Pump", 1, ...,
  // from3D=true) with the description "Main pump" logs "Main pump state changed to On" with kind
  // 3; a value of 2, or a missing description, logs nothing.
  if (bChanged && !bNew && from3D) {
    // A change made in the 3D scene is logged for described on/off states, not sent back.
    const int iNow = GS(sName.c_str());
    // The description is read under its own mutex, and an absent name yields an empty string,
    // which suppresses the log entry.
    const std::string sDescription = MapText(m_mapDescriptions, m_hDescriptionsMutex, sName);
    if ((iNow == 0 || iNow == 1) && !sDescription.empty())
      AddLogEntry((sDescription + " state changed to " + (iNow == 1 ? "On" : "Off")).c_str(), 3, nullptr);
  }
  if (bChanged && !bNew && !from3D) {
    // Only names bound to a non-empty 3D object are queued. Sliders go to the parameter queue even
    // though they are set as states.
    if (Has3DObjects(key)) {
      if (IsSlider(sName.c_str()))
        QueueChangedParameter(sName);
      else
        QueueChangedState(sName);
    }
  }
  // A new name is refreshed too. updateWidgets decides only whether the plain input widgets are
  // included.
  if (bChanged) RefreshState(key, dValue, updateWidgets, false, false);
}

void CQtDataTable::SS(const char* name, int value, const char* description, const char* objectName,
                      bool updateWidgets) {
  // A null name becomes the empty string, so the description and the object are stored under the
  // same name that the state gets.
  const std::string sName = DataTableText::OrEmpty(name);
  // An empty description or object name keeps whatever text is already stored; it never clears it.
  if (description && *description) {
    CMutexLock lock(m_hDescriptionsMutex);
    m_mapDescriptions[sName] = description;
  }
  if (objectName && *objectName) {
    CMutexLock lock(m_h3DObjectsMutex);
    m_map3DObjects[sName] = objectName;
  }
  SS(sName.c_str(), value, updateWidgets, false, false, true);
}

void CQtDataTable::SP(const char* name, double value, bool updateWidgets, bool from3D, bool noTableRow) {
  // SP follows the same steps as SS, with 4 decimals in the table row, no forceTableRow and no
  // logging.
  bool bNew = false;
  bool bChanged = false;
  ValueEntry* pEntry;
  SNameKey key;
  {
    CMutexLock lock(m_hValuesMutex);
    pEntry = FindValueLocked(name);
    if (pEntry) {
      bChanged = pEntry->second != value;
      if (!bChanged) return;  // an unchanged value does nothing more
      pEntry->second = value;
    } else {
      pEntry = &AddValueLocked(value);
      bNew = bChanged = true;
    }
    key = m_ValueKey;
  }
  const std::string& sName = pEntry->first;  // names are never removed: the entry's own stays
  key.szName = sName.c_str();                // the look-up's hash and length, the entry's own bytes

  if (bNew) {
    // As in SS: the row goes to its place in a sorted view.
    if (m_pTableView && !noTableRow)
      AddTableRow(sName.c_str(), "Parameter", m_pTableView->IsSortingEnabled(), 4);
    // A name is marked as a parameter only when SP creates it. A name first created by SS stays a
    // state even after SP writes to it.
    CMutexLock lock(m_hParametersMutex);
    m_setParameters.insert(sName);
  } else if (bChanged) {
    UpdateTableRow(key, 4);
  }

  // Parameters are never logged, and a change from the 3D scene is not sent back to it.
  if (bChanged && !bNew && !from3D) {
    if (Has3DObjects(key)) QueueChangedParameter(sName);
  }
  if (bChanged) RefreshState(key, value, updateWidgets, false, false);
}

void CQtDataTable::SP(const char* name, double value, const char* description, bool updateWidgets) {
  const std::string sName = DataTableText::OrEmpty(name);
  if (description && *description) {
    CMutexLock lock(m_hDescriptionsMutex);
    m_mapDescriptions[sName] = description;
  }
  SP(sName.c_str(), value, updateWidgets, false, false);
}

// ---- Reading ----

int CQtDataTable::GS(const char* name, bool silent) {
  std::string sName;
  {
    CMutexLock lock(m_hValuesMutex);
    // A stored parameter such as 2.9 reads back as the state 2.
    if (const ValueEntry* pEntry = FindValueLocked(name)) return TruncateToState(pEntry->second);
    // The name is entered before the box is shown: the box runs a nested event loop in which the
    // plant's timer reads the same name again, and that read must neither warn nor stack a box.
    sName = AddValueLocked(0.0).first;
  }
  // The lock is released before the box is shown, so other threads can still read and write values
  // while the box waits. Because the name now exists with 0, the next GS of it returns 0 without a
  // box.
  if (!silent && !m_bDoNotShowNotFoundMessages)
    ShowWarningBox(
        DataTableText::Format("GS(\"%1\") error", {sName}),
        DataTableText::Format("State '%1' not found in the QDataTable!\nPlease check the name or set a "
                              "value for this state in InitVar().",
                              {sName}),
        DATATABLE_BOX_IGNORE);
  // A missing name reads as 0, the same value it was just entered with.
  return 0;
}

int CQtDataTable::GS(const char* name) { return GS(name, false); }

double CQtDataTable::GP(const char* name, bool silent) {
  std::string sName;
  {
    CMutexLock lock(m_hValuesMutex);
    if (const ValueEntry* pEntry = FindValueLocked(name)) return pEntry->second;
    sName = AddValueLocked(0.0).first;  // entered before the box, as in GS
  }
  if (!silent && !m_bDoNotShowNotFoundMessages)
    ShowWarningBox(
        DataTableText::Format("GP(\"%1\") error", {sName}),
        DataTableText::Format("Parameter '%1' not found in the QDataTable!\nPlease check the name or set "
                              "a value for this parameter in InitVar().",
                              {sName}),
        DATATABLE_BOX_IGNORE);
  return 0.0;
}

double CQtDataTable::GP(const char* name) { return GP(name, false); }

// ---- Kinds of names ----

bool CQtDataTable::Exists(const char* name) {
  CMutexLock lock(m_hValuesMutex);
  // This searches the map itself rather than the index, so it also sees names entered directly
  // into the map.
  return m_mapValues.count(DataTableText::OrEmpty(name)) != 0;
}

// Every existing name that is not a parameter counts, including buttons and sliders.
bool CQtDataTable::IsState(const char* name) { return Exists(name) && !IsParameter(name); }

bool CQtDataTable::IsParameter(const char* name) {
  CMutexLock lock(m_hParametersMutex);
  return m_setParameters.count(DataTableText::OrEmpty(name)) != 0;
}

bool CQtDataTable::IsButton(const char* name) {
  CMutexLock lock(m_hButtonsMutex);
  return m_setButtons.count(DataTableText::OrEmpty(name)) != 0;
}

bool CQtDataTable::IsSlider(const char* name) {
  CMutexLock lock(m_hSlidersMutex);
  return m_setSliders.count(DataTableText::OrEmpty(name)) != 0;
}

void CQtDataTable::AddButton(const char* name) {
  // SS runs first, so the button exists before it joins the set. SS returns early when an existing
  // button is already 0, and it resets a non-zero one to 0.
  SS(name, 0, true, false, false, false);
  CMutexLock lock(m_hButtonsMutex);
  m_setButtons.insert(DataTableText::OrEmpty(name));
}

int CQtDataTable::GetStatesCount() {
  CMutexLock lock(m_hValuesMutex);
  return static_cast<int>(m_mapValues.size());
}

void CQtDataTable::SetDoNotShowNotFoundMessages() { m_bDoNotShowNotFoundMessages = true; }

void CQtDataTable::SetPause(bool paused) { m_bPause = paused; }

void CQtDataTable::SetSpareValue(int value) { m_iSpareValue = value; }

// ---- Table cells and exchanged values ----

std::string CQtDataTable::TableCellName(const char* name, int row, int column) {
  // For example, ("Tab", 2, 3) gives "Tab_2_3"; a null name gives "_2_3".
  return DataTableText::Format("%1_%2_%3",
                               {DataTableText::OrEmpty(name), std::to_string(row), std::to_string(column)});
}

void CQtDataTable::SetTableParameter(const char* name, int row, int column, double value) {
  SP(TableCellName(name, row, column).c_str(), value, true, false, false);
}

void CQtDataTable::SetTableParameterDescribed(const char* name, int row, int column, double value,
                                              const char* description) {
  SP(TableCellName(name, row, column).c_str(), value, description, true);
}

double CQtDataTable::GetTableParameter(const char* name, int row, int column) {
  return GP(TableCellName(name, row, column).c_str());
}

// Unlike SS and SP, this writes every value, even an unchanged one, and it always queues and
// refreshes.
void CQtDataTable::ApplyExchangedValue(const char* name, double value, bool updateWidgets) {
  const std::string sName = DataTableText::OrEmpty(name);
  {
    CMutexLock lock(m_hValuesMutex);
    // The value is written into the map directly, bypassing the index; a new name joins the index
    // later through FindUnindexedValueLocked. No table row is added for a new name, since only an
    // update is asked for.
    m_mapValues[sName] = value;
  }
  UpdateTableRow(sName.c_str(), 4);
  if (Has3DObjects(sName)) {
    // Parameters and sliders go to the parameter queue, and all other names go to the state queue.
    if (IsParameter(sName.c_str()) || IsSlider(sName.c_str()))
      QueueChangedParameter(sName);
    else
      QueueChangedState(sName);
  }
  RefreshState(sName.c_str(), value, updateWidgets, false, false);
}

// ---- Helpers ----

bool CQtDataTable::FindValue(const std::string& sName, double& dValue) {
  CMutexLock lock(m_hValuesMutex);
  auto it = m_mapValues.find(sName);
  if (it == m_mapValues.end()) return false;
  dValue = it->second;
  return true;
}

// This runs on a value look-up that the index could not resolve.
CQtDataTable::ValueEntry* CQtDataTable::FindUnindexedValueLocked() {
  // A name that other code entered in the map directly (the widgets, the delayed sets) joins the
  // index on its first look-up here.
  m_sValueKey.assign(m_ValueKey.szName, m_ValueKey.uLength);
  auto it = m_mapValues.find(m_sValueKey);
  if (it == m_mapValues.end()) return nullptr;
  // The index holds the address of the map's node, which std::map keeps stable, so later look-ups
  // reach the same entry without searching the map.
  m_ValueIndex.Add(m_ValueKey, &*it);
  return &*it;
}

CQtDataTable::ValueEntry& CQtDataTable::AddValueLocked(double dValue) {
  // emplace never overwrites: if the name is already present, the existing entry and its value are
  // returned unchanged.
  ValueEntry& entry = *m_mapValues.emplace(m_sValueKey, dValue).first;
  m_ValueIndex.Add(m_ValueKey, &entry);
  return entry;
}

bool CQtDataTable::HasMapText(const std::map<std::string, std::string>& map, HANDLE hMutex,
                              const std::string& sName) {
  CMutexLock lock(hMutex);
  auto it = map.find(sName);
  return it != map.end() && !it->second.empty();
}

bool CQtDataTable::Has3DObjects(const std::string& sName) {
  return Has3DObjects(CNameIndex<ObjectEntry>::MakeKey(sName.c_str()));
}

bool CQtDataTable::Has3DObjects(const SNameKey& key) {
  CMutexLock lock(m_h3DObjectsMutex);
  // The index is rebuilt only when the map's size differs from the size recorded at the last pass.
  // Reassigning an existing name's object changes no node, and the index points at that node, so
  // the new text is seen without re-indexing.
  if (m_map3DObjects.size() != m_u3DObjectsIndexed) {
    for (ObjectEntry& entry : m_map3DObjects) {
      const auto key = CNameIndex<ObjectEntry>::MakeKey(entry.first.c_str());
      // Names that are already indexed are skipped, so each pass adds only the entries that are
      // new.
      if (!m_3DObjectsIndex.Find(key)) m_3DObjectsIndex.Add(key, &entry);
    }
    m_u3DObjectsIndexed = m_map3DObjects.size();
  }
  const ObjectEntry* pEntry = m_3DObjectsIndex.Find(key);
  // A name bound to an empty object string counts as having no 3D object.
  return pEntry && !pEntry->second.empty();
}

std::string CQtDataTable::MapText(const std::map<std::string, std::string>& map, HANDLE hMutex,
                                  const std::string& sName) {
  CMutexLock lock(hMutex);
  auto it = map.find(sName);
  return it == map.end() ? std::string() : it->second;
}

std::vector<std::string> CQtDataTable::NamesOfObject(const std::map<std::string, std::string>& map,
                                                     HANDLE hMutex, const std::string& sObjectName) {
  std::vector<std::string> names;
  CMutexLock lock(hMutex);
  // This is a linear scan of the whole map; the names come out in the map's key order.
  for (const auto& entry : map)
    if (entry.second == sObjectName) names.push_back(entry.first);
  return names;
}

void CQtDataTable::QueueChangedState(const std::string& sName) {
  CMutexLock lock(m_hChangedStatesMutex);
  m_setChangedStates.insert(sName);
}

void CQtDataTable::QueueChangedParameter(const std::string& sName) {
  CMutexLock lock(m_hChangedParametersMutex);
  m_setChangedParameters.insert(sName);
}

// ---- The window side ----

void CQtDataTable::ShowWarningBox(const std::string& sTitle, const std::string& sText,
                                  EDataTableBoxButton eButton) {
  // An installed message sink takes precedence over the platform box.
  if (m_pMessages) {
    m_pMessages->ShowWarning(sTitle, sText, eButton);
    return;
  }
  // Without a window: the platform's box (which tests answer and record).
  MessageBoxA(nullptr, PlatformCp1252ToUtf8(sText).c_str(), PlatformCp1252ToUtf8(sTitle).c_str(),
              MB_OK | MB_ICONWARNING);
}

void CQtDataTable::BindWidgets() {
  if (m_pWidgets) m_pWidgets->BindWidgets();
}

void CQtDataTable::RefreshState(const char* name, double value, bool bAlsoPlainWidgets, bool bNoDeferral,
                                bool bForce) {
  if (m_pWidgets) m_pWidgets->RefreshState(name, value, bAlsoPlainWidgets, bNoDeferral, bForce);
}

void CQtDataTable::RefreshState(const SNameKey& key, double value, bool bAlsoPlainWidgets, bool bNoDeferral,
                                bool bForce) {
  if (m_pWidgets) m_pWidgets->RefreshStateByKey(key, value, bAlsoPlainWidgets, bNoDeferral, bForce);
}

void CQtDataTable::BlinkLeds(double dSelector, bool bPhase) {
  if (m_pWidgets) m_pWidgets->BlinkLeds(dSelector, bPhase);
}

void CQtDataTable::AddTableRow(const char* name, const char* kind, bool bMarkNew, int iDecimals) {
  if (m_pTableView) m_pTableView->AddTableRow(name, kind, bMarkNew, iDecimals);
}

void CQtDataTable::UpdateTableRow(const char* name, int iDecimals) {
  if (m_pTableView) m_pTableView->UpdateTableRow(name, iDecimals);
}

void CQtDataTable::UpdateTableRow(const SNameKey& key, int iDecimals) {
  if (m_pTableView) m_pTableView->UpdateTableRowByKey(key, iDecimals);
}

void CQtDataTable::RebuildRowIndex() {
  if (m_pTableView) m_pTableView->RebuildRowIndex();
}

void CQtDataTable::MarkObjectRow(const char* objects, bool bMissing) {
  if (m_pTableView) m_pTableView->MarkObjectRow(objects, bMissing);
}

int CQtDataTable::GetTableRow(const char* name) {
  return m_pTableView ? m_pTableView->GetTableRow(name) : -1;
}

// The event log is the main window's alarm system's (or an installed one's).
CAlarmSystem* CQtDataTable::AlarmSystemOfWindow() const {
  // This is null when there is no main window, or when the main window is not an alarm system.
  return m_pParentWidget ? dynamic_cast<CAlarmSystem*>(m_pParentWidget) : nullptr;
}

void CQtDataTable::AddLogEntry(const char* text, int kind, const char* time) {
  // An installed event log takes precedence; with neither an installed log nor an alarm system,
  // the entry is dropped.
  if (m_pEventLog)
    m_pEventLog->AddLogEntry(text, kind, time);
  else if (CAlarmSystem* pAlarms = AlarmSystemOfWindow())
    pAlarms->AddLogEntry(text, kind, time);
}

bool CQtDataTable::SetLogComment(int row, const char* text, int kind, const char* time) {
  if (m_pEventLog) return m_pEventLog->SetLogComment(row, text, kind, time);
  CAlarmSystem* pAlarms = AlarmSystemOfWindow();
  // The fallbacks without a log are false for the comment calls and -1 for the offset.
  return pAlarms ? pAlarms->SetLogComment(row, text, kind, time) : false;
}

bool CQtDataTable::RemoveLogComment(int row) {
  if (m_pEventLog) return m_pEventLog->RemoveLogComment(row);
  CAlarmSystem* pAlarms = AlarmSystemOfWindow();
  return pAlarms ? pAlarms->RemoveLogComment(row) : false;
}

int CQtDataTable::GetLogCommentOffset(int row) {
  if (m_pEventLog) return m_pEventLog->GetLogCommentOffset(row);
  CAlarmSystem* pAlarms = AlarmSystemOfWindow();
  return pAlarms ? pAlarms->GetLogCommentOffset(row) : -1;
}

bool CQtDataTable::GetLogComment(int row, char* text) {
  if (m_pEventLog) return m_pEventLog->GetLogComment(row, text);
  CAlarmSystem* pAlarms = AlarmSystemOfWindow();
  return pAlarms ? pAlarms->GetLogComment(row, text) : false;
}

void CQtDataTable::InstallWindowSide() {
  // Without a main window, nothing is installed, and every forwarding call stays a no-op.
  if (!m_pParentWidget) return;
  if (!m_pTableView) {
    // A view is built only when the main window has a child table named "QDTableWidget"; otherwise
    // m_pTableView stays null and table rows are skipped.
    if (auto* pTable = m_pParentWidget->findChild<QTableWidget*>(QStringLiteral("QDTableWidget"))) {
      m_pOwnTableView = std::make_unique<CDataTableView>(*this, pTable);
      m_pTableView = m_pOwnTableView.get();
    }
  }
  // Widgets and views that were installed from outside are kept; only missing ones are created and
  // owned here.
  if (!m_pWidgets) {
    m_pOwnWidgets = std::make_unique<CDataTableWidgets>(*this);
    m_pWidgets = m_pOwnWidgets.get();
  }
}

void CQtDataTable::FindInTable(const QString& sText) {
  // A search goes only to a view that this table created and still uses, never to an installed
  // one.
  if (m_pOwnTableView && m_pTableView == m_pOwnTableView.get()) m_pOwnTableView->FindInTable(sText);
}

void CQtDataTable::CopyToClipboard(const char* text) { CDataTableView::CopyToClipboard(text); }

std::string CQtDataTable::GetProcessCommandLine() const {
  // The arguments of this process joined by blanks, as the host's command line reads.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  // An arguments file that cannot be opened yields an empty string.
  std::string sRaw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!sRaw.empty() && sRaw.back() == '\0') sRaw.pop_back();
  for (char& c : sRaw)
    if (c == '\0') c = ' ';
  return sRaw;
}
