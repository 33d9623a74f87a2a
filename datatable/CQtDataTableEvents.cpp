// CQtDataTable: changes queued for the host's 3D objects, values set by 3D objects, 2D button events.
#include "datatable/CQtDataTable.h"

#include <cstring>

#include "platform/Windows.h"
#include "datatable/CMutexLock.h"
#include "datatable/DataTableText.h"

// ---- Values set by the host's 3D objects ----

void CQtDataTable::SetStateByObject(const char* objectName, bool buttonsOnly, int value, bool updateWidgets) {
  // Each name that NamesOfObject finds for this object in the 3D-object map gets the value. With
  // buttonsOnly set, only the names IsButton accepts get it.
  const std::string sObject = DataTableText::OrEmpty(objectName);
  for (const std::string& sName : NamesOfObject(m_map3DObjects, m_h3DObjectsMutex, sObject)) {
    if (!buttonsOnly || IsButton(sName.c_str())) SS(sName.c_str(), value, updateWidgets, true, false, false);
  }
  // The parameter whose second object this is gets its record again in the host's next frame.
  const std::vector<std::string> seconds = NamesOfObject(m_map3D2ndObjects, m_h3D2ndObjectsMutex, sObject);
  // Only the first name found for the second object is checked, and it is queued only when it is a
  // parameter. Any further names for the same second object are left alone.
  if (!seconds.empty() && IsParameter(seconds.front().c_str())) QueueChangedParameter(seconds.front());
}

// The unused flag is never read. Only the first name found for the object gets the value, widened
// from float to double before SP.
void CQtDataTable::SetParameterByObject(const char* objectName, bool unused, float value,
                                        bool updateWidgets) {
  const std::vector<std::string> names =
      NamesOfObject(m_map3DObjects, m_h3DObjectsMutex, DataTableText::OrEmpty(objectName));
  if (!names.empty()) SP(names.front().c_str(), static_cast<double>(value), updateWidgets, true, false);
}

// Each button tied to the object is pressed as a plain press, not a pulse. Set2DButtonPressed
// records it as the last press and queues it for GetPressedButtons.
void CQtDataTable::PressObjectButtons(const char* objectName) {
  for (const std::string& sName :
       NamesOfObject(m_map3DObjects, m_h3DObjectsMutex, DataTableText::OrEmpty(objectName))) {
    if (IsButton(sName.c_str())) Set2DButtonPressed(sName.c_str(), false);
  }
}

void CQtDataTable::OnObjectButtonsPressed(const char* objectName) { PressObjectButtons(objectName); }

// ---- Queues the host takes ----

SChangedStateRecord CQtDataTable::PopChangedState() {
  SChangedStateRecord record;
  // An empty queue returns this all-zero record, so the host can tell that nothing was waiting.
  std::memset(&record, 0, sizeof(record));
  std::string sName;
  {
    // Only the taking of the name happens under the queue's mutex. The record is filled after the
    // lock is released, so the map and value locks are never nested inside it.
    CMutexLock lock(m_hChangedStatesMutex);
    if (m_setChangedStates.empty()) return record;
    auto it = m_setChangedStates.begin();
    sName = *it;
    m_setChangedStates.erase(it);
  }
  // CopyText is bounded by the field's size, so a longer name or object text cannot overrun the
  // fixed record.
  DataTableText::CopyText(record.szName, sizeof(record.szName), sName);
  DataTableText::CopyText(record.szObjects, sizeof(record.szObjects),
                          MapText(m_map3DObjects, m_h3DObjectsMutex, sName));
  record.iValue = GS(sName.c_str());
  record.bButton = IsButton(sName.c_str());
  return record;
}

SChangedParameterRecord CQtDataTable::PopChangedParameter() {
  SChangedParameterRecord record;
  std::memset(&record, 0, sizeof(record));
  std::string sName;
  {
    CMutexLock lock(m_hChangedParametersMutex);
    if (m_setChangedParameters.empty()) return record;
    auto it = m_setChangedParameters.begin();
    sName = *it;
    m_setChangedParameters.erase(it);
  }
  DataTableText::CopyText(record.szName, sizeof(record.szName), sName);
  DataTableText::CopyText(record.szObjects, sizeof(record.szObjects),
                          MapText(m_map3DObjects, m_h3DObjectsMutex, sName));
  // A parameter record also carries the second-object text, and its value is narrowed from double
  // to float.
  DataTableText::CopyText(record.sz2ndObjects, sizeof(record.sz2ndObjects),
                          MapText(m_map3D2ndObjects, m_h3D2ndObjectsMutex, sName));
  record.fValue = static_cast<float>(GP(sName.c_str()));
  return record;
}

void CQtDataTable::QueueAllObjectStates() {
  // The map is copied under its mutex so that the QueueChanged calls below run without holding
  // m_h3DObjectsMutex. States with an empty object text are skipped. Parameters go to the
  // parameter queue and everything else to the state queue.
  std::map<std::string, std::string> objects;
  {
    CMutexLock lock(m_h3DObjectsMutex);
    objects = m_map3DObjects;
  }
  for (const auto& entry : objects) {
    if (entry.second.empty()) continue;
    if (IsParameter(entry.first.c_str()))
      QueueChangedParameter(entry.first);
    else
      QueueChangedState(entry.first);
  }
}

void CQtDataTable::MarkMissingObject(const char* objects, bool found) {
  // Because found only returns early, an entry is never removed from the set.
  if (found) return;  // an object text once reported missing stays so
  const std::string sObjects = DataTableText::OrEmpty(objects);
  CMutexLock lock(m_hMissingObjectsMutex);
  // MarkObjectRow runs only when the object text is newly inserted, so each distinct text marks
  // its row once.
  if (m_setMissingObjects.insert(sObjects).second) MarkObjectRow(sObjects.c_str(), true);
}

bool CQtDataTable::IsObjectNotMissing(const char* objects) {
  CMutexLock lock(m_hMissingObjectsMutex);
  return m_setMissingObjects.count(DataTableText::OrEmpty(objects)) == 0;
}

// ---- 2D button events ----

void CQtDataTable::Set2DButtonPressed(const char* name, bool pulse) {
  const std::string sName = DataTableText::OrEmpty(name);
  // The step mutex is held for the whole press. A press therefore cannot land in the middle of the
  // plant simulation, which RunTimerTick runs under the same mutex.
  CMutexLock step(m_hStepMutex);
  m_sLastPressed2DButton = sName;
  {
    CMutexLock lock(m_hChanged2DButStatesMutex);
    m_setChanged2DButStates.insert(sName);
  }
  {
    CMutexLock lock(m_hPressed2DButtonsMutex);
    m_setPressed2DButtons.insert(sName);
  }
  // A pulse press sets the value to 1 and enters the button in the pulse set. AdvancePulseButtons
  // then turns it to 2 at the next tick and drops it.
  if (pulse) {
    CMutexLock lock(m_hPulseButtonsMutex);
    m_setPulseButtons.insert(sName);
    SS(sName.c_str(), 1, false, false, true, false);
  }
  // A new press (the button now at 1) ends a press reported earlier. Without this, a plain push
  // button held across a tick stays marked as reported, since its release sends no event, and
  // the next quick click (pressed and released within one tick) would be taken for that release.
  double dValue = 0.0;
  if (FindValue(sName, dValue) && dValue == 1.0) {
    CMutexLock lock(m_hReturnedBtPressed2DMutex);
    m_setReturnedBtPressed2D.erase(sName);
  }
}

bool CQtDataTable::Is2DButtonPressed(const char* name) {
  const std::string sName = DataTableText::OrEmpty(name);
  // Raw waits with a timeout are used instead of CMutexLock so that a timeout can be reported. An
  // abandoned mutex still counts as owned.
  const DWORD dwWaitResult1 = WaitForSingleObject(m_hReturnedBtPressed2DMutex, m_dw2DButtonWaitTimeout);
  const DWORD dwWaitResult2 = WaitForSingleObject(m_hChanged2DButStatesMutex, m_dw2DButtonWaitTimeout);
  const bool bHave1 = dwWaitResult1 == WAIT_OBJECT_0 || dwWaitResult1 == WAIT_ABANDONED;
  const bool bHave2 = dwWaitResult2 == WAIT_OBJECT_0 || dwWaitResult2 == WAIT_ABANDONED;
  if (!bHave1 || !bHave2) {
    // Release first: the box runs a nested event loop and must not hold a mutex meanwhile.
    if (bHave2) ReleaseMutex(m_hChanged2DButStatesMutex);
    if (bHave1) ReleaseMutex(m_hReturnedBtPressed2DMutex);
    const std::string sForm = "Mutex '%1' timeout (%2) in the QDataTable!\n";
    if (!bHave1)
      ShowWarningBox("Wait Result error",
                     DataTableText::Format(sForm, {"m_hReturnedBtPressed2DMutex", "l_dwWaitResult1"}),
                     DATATABLE_BOX_IGNORE);
    if (!bHave2)
      ShowWarningBox("Wait Result error",
                     DataTableText::Format(sForm, {"m_hChanged2DButStatesMutex", "l_dwWaitResult2"}),
                     DATATABLE_BOX_IGNORE);
    // After a timeout the answer is "not pressed", and any mutex that was taken has already been
    // released above.
    return false;
  }

  // A button counts as pressed while it is in the changed set, which the end of every tick clears.
  bool bPressed = m_setChanged2DButStates.count(sName) != 0;
  // For example, a press reported while the value was 1 and then seen again at value 0 is its
  // release, so it reads false once and is forgotten.
  if (bPressed && GS(sName.c_str()) == 0 && m_setReturnedBtPressed2D.count(sName)) {
    // The release of a press already reported.
    m_setReturnedBtPressed2D.erase(sName);
    bPressed = false;
  }
  // Only a value of 1 marks the press as reported. Any other value, such as 2, leaves it unmarked.
  if (bPressed && GS(sName.c_str()) == 1) m_setReturnedBtPressed2D.insert(sName);

  // The mutexes are released in the reverse order of the waits.
  ReleaseMutex(m_hChanged2DButStatesMutex);
  ReleaseMutex(m_hReturnedBtPressed2DMutex);
  return bPressed;
}

// A queued name is reported by GetPressedButtons with its current value, read at that time.
void CQtDataTable::QueueButtonValue(const char* name) {
  CMutexLock lock(m_hButtonValuesMutex);
  m_setButtonValues.insert(DataTableText::OrEmpty(name));
}

void CQtDataTable::GetPressedButtons(std::unordered_map<std::string, int>& buttons) {
  {
    CMutexLock lock(m_hPressed2DButtonsMutex);
    // emplace never overwrites an entry. A button both pressed and queued therefore keeps 10, and
    // entries already in the caller's map stay as they are.
    for (const std::string& sName : m_setPressed2DButtons) buttons.emplace(sName, 10);  // 10 marks a press
    // Each set is cleared after it is read, so every press and queued value is handed over once.
    // The two locks are never held together.
    m_setPressed2DButtons.clear();
  }
  CMutexLock lock(m_hButtonValuesMutex);
  for (const std::string& sName : m_setButtonValues) buttons.emplace(sName, GS(sName.c_str()));
  m_setButtonValues.clear();
}

void CQtDataTable::FreeButtonsMap(std::unordered_map<std::string, int>& buttons) { buttons.clear(); }

bool CQtDataTable::IsLastPressed2DButton(const char* name) {
  CMutexLock step(m_hStepMutex);
  // A null name compares as the text OrEmpty gives it.
  return m_sLastPressed2DButton == DataTableText::OrEmpty(name);
}

void CQtDataTable::ClearLastPressed2DButton() {
  CMutexLock step(m_hStepMutex);
  m_sLastPressed2DButton.clear();
}

// ---- The table's part of the main window's tick ----

void CQtDataTable::RunTimerTick(double dt, const std::function<void(double)>& simulatePlant) {
  // Tick runs first, then the plant step under the step mutex unless paused, then the pulse
  // advance. Clearing the changed 2D states comes last, so presses made since the previous tick
  // stay visible throughout this one.
  Tick(dt);
  {
    CMutexLock step(m_hStepMutex);
    if (!m_bPause && simulatePlant) simulatePlant(dt);
  }
  AdvancePulseButtons();
  ClearChanged2DButStates();
}

void CQtDataTable::AdvancePulseButtons() {
  // The pulse mutex stays held for the whole loop. Names that are no longer buttons are dropped
  // from the set.
  CMutexLock lock(m_hPulseButtonsMutex);
  // A copy: the sets below refresh widgets, whose signals may come back into the table.
  const std::vector<std::string> names(m_setPulseButtons.begin(), m_setPulseButtons.end());
  for (const std::string& sName : names) {
    const char* name = sName.c_str();
    if (!IsButton(name)) {
      m_setPulseButtons.erase(sName);
      continue;
    }
    // The check for 2 comes before the check for 1, so a button moves one step per tick. For
    // example, a value of 1 becomes 2 and leaves the set; it does not also fall to 0 within the
    // same tick.
    if (GS(name) == 2) SS(name, 0, false, false, true, false);
    if (GS(name) == 1) {
      SS(name, 2, false, false, true, false);
      m_setPulseButtons.erase(sName);
    }
  }
}

void CQtDataTable::ClearChanged2DButStates() {
  CMutexLock lock(m_hChanged2DButStatesMutex);
  m_setChanged2DButStates.clear();
}
