// MainWindow: the interface operations it serves, its menu commands, the variables table's edits and the
// automation-system panel's own window.
#include "qtengine/MainWindow.h"

#include <string>
#include <vector>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QWindow>

#include "platform/Windows.h"
#include "datatable/CMutexLock.h"
#include "datatable/DataTableQtText.h"
#include "datatable/DataTableText.h"
#include "qtengine/CEventLogWindow.h"
#include "qtengine/CFaultsSimulationWindow.h"
#include "qtengine/CIASWindow.h"
#include "qtengine/CMainWindowForm.h"
#include "qtengine/CResourcesWindow.h"
#include "qtengine/CScenarioEditorWindow.h"
#include "qtengine/CTrendsWindow.h"

namespace {

// The set-up the "Dead" menu entry loads, relative to the current folder.
const char* const DEAD_SETUP_FILE = "Setups-default\\Dead.sav";

// The first top-level window of the thread that no other window owns: the host's main window.
BOOL FindHostWindow(HWND hWnd, LPARAM lParam) {
  if (GetWindowLongPtrA(hWnd, GWLP_HWNDPARENT) != 0) return TRUE;
  *reinterpret_cast<HWND*>(lParam) = hWnd;
  return FALSE;
}

// The text of a map entry, empty when the name has none.
std::string MappedText(const std::map<std::string, std::string>& map, const std::string& sName) {
  auto it = map.find(sName);
  return it == map.end() ? std::string() : it->second;
}

// The name in column 0 of the row of the table's first selected cell, empty without one.
std::string FirstSelectedName(const QTableWidget* pTable) {
  const QList<QTableWidgetItem*> selected = pTable ? pTable->selectedItems() : QList<QTableWidgetItem*>();
  if (selected.isEmpty()) return std::string();
  const QTableWidgetItem* pNameItem = pTable->item(selected.first()->row(), 0);
  return pNameItem ? DataTableText::ToNarrow(pNameItem->text()) : std::string();
}

}  // namespace

// ---- Alarm system behind the interface ----

bool MainWindow::GetLogEntry(int index, char* text, char* time, int* kind) {
  return CAlarmSystem::GetLogEntry(index, text, time, kind);
}
int MainWindow::GetLogCount() { return CAlarmSystem::GetLogCount(); }
void MainWindow::GetAlarms(SAlarmEntry* alarms) { CAlarmSystem::GetAlarms(alarms); }
void MainWindow::SetAlarms(const SAlarmEntry* alarms) { CAlarmSystem::SetAlarms(alarms); }
void MainWindow::SetLogList(SLogList* lines) { CAlarmSystem::SetLogList(lines); }
bool MainWindow::SetAlarm(bool active, const char* name, int group) {
  return CAlarmSystem::SetAlarm(active, name, group);
}
bool MainWindow::IsAnyAlarmUnsilenced() { return CAlarmSystem::IsAnyAlarmUnsilenced(); }
void MainWindow::SilenceAlarms() { CAlarmSystem::SilenceAlarms(); }

// ---- Windows behind the interface ----

void MainWindow::ShowEventLog() { on_AlarmLog_pushButton_clicked(); }
void MainWindow::ShowResources() { on_actionResources_triggered(); }
void MainWindow::ShowFaultsSimulation() { on_actionFaults_Simulation_triggered(); }
void MainWindow::ShowScenarioEditor() { on_actionScenario_Editor_triggered(); }
void MainWindow::ShowIAS() { on_actionIAS_triggered(); }
void MainWindow::CloseIAS() { on_actionIAS_closed(); }
void MainWindow::ShowTrends() { ShowAboveMainWindow(m_pTrendsWindow); }

// ---- Faults and scenarios behind the interface ----

void MainWindow::StartScenarioFile(const char* file) {
  // The scenario editor keeps the name as given and reads it with a copy of its own.
  std::string sFile = file ? file : "";
  on_actionStart_Scenario_triggered(&sFile[0]);
}
void MainWindow::StopScenario() { on_actionStop_Scenario_triggered(); }
void MainWindow::SetFaultStatus(int index, bool on) { m_pFaultsWindow->setFaultSelected(index, on); }
void MainWindow::start_Simulation() { m_pFaultsWindow->start_Simulation(); }
void MainWindow::ClearAllFaults() { m_pFaultsWindow->ClearAllFaults(); }
void MainWindow::ClearScenario() { m_pScenarioEditor->stopScenario(); }
void MainWindow::StartScenario() { m_pScenarioEditor->startScenarioRun(); }
void MainWindow::AddScenarioEvent(int faultIndex, int delaySeconds, int unused) {
  m_pScenarioEditor->appendScenarioEvent(faultIndex, delaySeconds);
}

void MainWindow::on_actionStart_Scenario_triggered(char* file) {
  m_pScenarioEditor->OnStartScenario_Clicked(file);
}
void MainWindow::on_actionStop_Scenario_triggered() { m_pScenarioEditor->OnStopScenario_Clicked(); }

void MainWindow::ShowAboveMainWindow(QDialog* pDialog) {
  if (!pDialog) return;
  // Above this window, and, when modal, blocking this window alone: the host's windows (its 3D
  // view) take input all the while.
  winId();
  pDialog->winId();
  if (QWindow* pWindow = pDialog->windowHandle()) pWindow->setTransientParent(windowHandle());
  pDialog->show();
  pDialog->raise();
  pDialog->activateWindow();
}

void MainWindow::on_AlarmLog_pushButton_clicked() { ShowAboveMainWindow(m_pEventLogWindow); }
void MainWindow::on_actionTrends_triggered() { ShowAboveMainWindow(m_pTrendsWindow); }

void MainWindow::on_actionResources_triggered() {
  m_pResourcesWindow->loadSlidersFromStates();
  ShowAboveMainWindow(m_pResourcesWindow);
}

void MainWindow::on_actionFaults_Simulation_triggered() {
  m_pFaultsWindow->loadFaultsStatus();
  ShowAboveMainWindow(m_pFaultsWindow);
}

void MainWindow::on_actionScenario_Editor_triggered() {
  m_pFaultsWindow->fillFaultsComboBox(m_pScenarioEditor->findChild<QComboBox*>("Faults_ComboBox"));
  ShowAboveMainWindow(m_pScenarioEditor);
}

// ---- The automation-system panel in its own window ----

void MainWindow::on_actionIAS_triggered() {
  if (m_pIASPanelParent || !m_pIASWindow) return;
  // The panel's widgets show the present values, although every window may be hidden.
  RefreshAllStates(true);
  QWidget* pPanel = ui->tabIAS;
  m_pIASPanelParent = pPanel->parentWidget();
  m_IASPanelPos = pPanel->pos();
  pPanel->setParent(m_pIASWindow, Qt::WindowStaysOnTopHint);  // a child widget of the window
  pPanel->show();
  connect(m_pIASWindow, &CIASWindow::dialogClosed, this, &MainWindow::on_actionIAS_closed,
          Qt::UniqueConnection);
  m_pIASWindow->show();
  m_pIASWindow->raise();
  m_pIASWindow->activateWindow();
}

void MainWindow::on_actionIAS_closed() {
  if (!m_pIASWindow || !m_pIASPanelParent) return;
  // A panel floating over the window goes back first, as its CLOSE button puts it back.
  if (m_pPopupPanel && m_pPopupPanel->parentWidget() == m_pIASWindow) CloseFloatedPanel();
  // Forgotten before the window closes: its closing reports back here.
  QWidget* pHome = m_pIASPanelParent;
  const QPoint home = m_IASPanelPos;
  m_pIASPanelParent = nullptr;
  m_IASPanelPos = QPoint(0, 0);
  QWidget* pPanel = ui->tabIAS;
  pPanel->setParent(pHome);
  pPanel->move(home);
  pPanel->show();
  m_pIASWindow->close();
}

// ---- Menu commands ----

void MainWindow::on_actionLoad_triggered() { OpenSetupDialog(this); }
void MainWindow::on_actionSave_triggered() { SaveSetupDialog(this); }
void MainWindow::on_actionDead_triggered() { LoadSetupFile(this, DEAD_SETUP_FILE); }

void MainWindow::on_actionStay_on_top_triggered(bool checked) {
  setWindowFlags(checked ? Qt::WindowFlags(Qt::WindowStaysOnTopHint) : Qt::WindowFlags());
  show();
}

void MainWindow::on_action_Quit_triggered() { QuitProgram(); }

void MainWindow::QuitProgram() {
  // Inside the host the host closes as when its own window is closed: its shut-down stops its
  // threads, sound and modules and ends its loop with exit code 0. Alone, the engine's own loop
  // ends with 0.
  HWND hHost = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindHostWindow, reinterpret_cast<LPARAM>(&hHost));
  if (hHost)
    PostMessageA(hHost, WM_CLOSE, 0, 0);
  else
    QCoreApplication::exit(0);
}

void MainWindow::on_bt_Alarm_Confirm_clicked() { ConfirmAllAlarms(); }
void MainWindow::on_bt_History_clicked() {}

// ---- Variables table ----

void MainWindow::on_QDTWFindEdit_returnPressed() {
  if (auto* pFind = FormObject<QLineEdit>("QDTWFindEdit")) FindInTable(pFind->text());
}

void MainWindow::on_QDTableWidget_itemDoubleClicked(QTableWidgetItem* item) {
  // Column 3 is left to the table's editing.
  if (item && item->column() != 3) CopyToClipboard(DataTableText::ToNarrow(item->text()).c_str());
}

void MainWindow::on_QDTableWidget_itemChanged(QTableWidgetItem* item) {
  if (m_bInitialising || !item || (item->column() != 3 && item->column() != 4)) return;
  QTableWidgetItem* pNameItem = item->tableWidget()->item(item->row(), 0);
  if (!pNameItem) return;
  const std::string sName = DataTableText::ToNarrow(pNameItem->text());
  const std::string sText = DataTableText::ToNarrow(item->text());

  CMutexLock lockDescriptions(m_hDescriptionsMutex);
  CMutexLock lockObjects(m_h3DObjectsMutex);
  CMutexLock lock2ndObjects(m_h3D2ndObjectsMutex);
  CMutexLock lockChangedParameters(m_hChangedParametersMutex);
  CMutexLock lockChangedStates(m_hChangedStatesMutex);
  CMutexLock lockMissing(m_hMissingObjectsMutex);

  if (item->column() == 4) {
    if (MappedText(m_mapDescriptions, sName) == sText) return;
    m_mapDescriptions[sName] = sText;
    SaveDescriptionFile(GetDescriptionFileName().c_str());
    return;
  }

  // "object/second object": empty parts kept, a third part ignored.
  const std::vector<std::string> parts = DataTableText::Split(sText, '/');
  const std::string sObject = parts.empty() ? std::string() : parts[0];
  const std::string s2ndObject = parts.size() > 1 ? parts[1] : std::string();
  if (MappedText(m_map3DObjects, sName) == sObject && MappedText(m_map3D2ndObjects, sName) == s2ndObject)
    return;
  m_map3DObjects[sName] = sObject;
  m_map3D2ndObjects[sName] = s2ndObject;
  SaveDescriptionFile(GetDescriptionFileName().c_str());
  m_setMissingObjects.erase(sObject);
  MarkObjectRow(sObject.c_str(), false);
  // The host applies the value to the new object on its next frame.
  if (IsParameter(sName.c_str()))
    QueueChangedParameter(sName);
  else
    QueueChangedState(sName);
}

// A value typed by hand into the selected row's name: text that is no number counts as 0.
void MainWindow::on_SSButton_clicked() {
  auto* pValue = FormObject<QLineEdit>("lineEdit_SSorSP");
  const std::string sName = FirstSelectedName(FormObject<QTableWidget>("QDTableWidget"));
  if (pValue && !sName.empty()) SS(sName.c_str(), pValue->text().toInt(), true, false, false, false);
}

void MainWindow::on_SPButton_clicked() {
  auto* pValue = FormObject<QLineEdit>("lineEdit_SSorSP");
  const std::string sName = FirstSelectedName(FormObject<QTableWidget>("QDTableWidget"));
  if (pValue && !sName.empty()) SP(sName.c_str(), pValue->text().toDouble(), true, false, false);
}
