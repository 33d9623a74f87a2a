// CScenarioEditorWindow: editing, scenario files and the timed run of a scenario.
#include "qtengine/CScenarioEditorWindow.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>

#include "platform/PathResolution.h"
#include "datatable/CQtDataTable.h"
#include "qtengine/CMainWindowMessages.h"
#include "qtengine/DialogPlace.h"
#include "ui_scenarioeditorwindow.h"

namespace {

// The stream version of the fault names: Qt 4.6's.
const int NAME_STREAM_VERSION = QDataStream::Qt_4_6;

// The folder's name with its leading slash, so that ScenarioFolder can append it straight to the
// program's directory.
const char* const SCENARIO_FOLDER = "/Scenarios";
// The extension without its dot: the save dialog takes it as its default suffix, and
// ChooseScenarioFile adds "." and it to a chosen name that lacks it.
const char* const SCENARIO_SUFFIX = "sc3";

// The timer's interval for an event's delay: a delay below 0 (a damaged file) fires at once, and
// the longest wait is what the timer's milliseconds can hold.
int DelayMilliseconds(int iDelaySeconds) { return std::clamp(iDelaySeconds, 0, INT_MAX / 1000) * 1000; }

}  // namespace

CScenarioEditorWindow::CScenarioEditorWindow() : QDialog(nullptr), m_pUi(new Ui_ScenarioEditorWindow) {
  m_pDataTable = nullptr;
  m_pUi->setupUi(this);
  setWindowFlags(Qt::WindowStaysOnTopHint);
  KeepPlaceAfterFirstShowing(this);
  // The timer is parented to the dialog, so Qt deletes it with the dialog. Each timeout fires one
  // run event in onScenarioTimer.
  m_pScenarioTimer = new QTimer(this);
  connect(m_pScenarioTimer, SIGNAL(timeout()), this, SLOT(onScenarioTimer()));
  QTableWidget* pTable = m_pUi->Scenario_QDTW;
  // Rows of 20 pixels whatever the style's minimum, so that the position line (94 pixels down the
  // viewport) lies on the first event at the top scroll position, beside "Position >>".
  pTable->verticalHeader()->setMinimumSectionSize(ROW_HEIGHT);
  pTable->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
  // The time and delay columns are 60 pixels wide each, and the fault text gets 356.
  pTable->setColumnWidth(0, 60);
  pTable->setColumnWidth(1, 60);
  pTable->setColumnWidth(2, 356);
  // Scrolling moves another row under the position line, so the green mark is redrawn on every
  // scroll.
  connect(pTable->verticalScrollBar(), SIGNAL(valueChanged(int)), this,
          SLOT(Scenario_QDTW_Scroled_Slot(int)));
  initScenarioTable();
}

CScenarioEditorWindow::~CScenarioEditorWindow() { delete m_pUi; }

// ---- The table ----

int CScenarioEditorWindow::PositionRow() const { return m_pUi->Scenario_QDTW->rowAt(POSITION_LINE_Y); }

const CFaultRecord* CScenarioEditorWindow::Fault(int iIndex) const {
  if (!m_pFaultsWindow || iIndex < 0 || iIndex >= m_pFaultsWindow->m_FaultList.size()) return nullptr;
  return &m_pFaultsWindow->m_FaultList[iIndex];
}

void CScenarioEditorWindow::ScrollToRow(int iRow) {
  if (QTableWidgetItem* pItem = m_pUi->Scenario_QDTW->item(iRow, 0))
    m_pUi->Scenario_QDTW->scrollToItem(pItem);
}

void CScenarioEditorWindow::SetRowCells(int iRow, const QString& sTime, const QString& sDelay,
                                        const QString& sFault) {
  QTableWidget* pTable = m_pUi->Scenario_QDTW;
  while (pTable->rowCount() <= iRow) pTable->insertRow(pTable->rowCount());
  // Rows are appended one at a time until iRow exists: writing row 12 into a ten-row table first
  // adds rows 10, 11 and 12. Each cell gets a new item in place of the old one.
  pTable->setItem(iRow, 0, new QTableWidgetItem(sTime));
  pTable->setItem(iRow, 1, new QTableWidgetItem(sDelay));
  pTable->setItem(iRow, 2, new QTableWidgetItem(sFault));
}

void CScenarioEditorWindow::initScenarioTable() {
  QTableWidget* pTable = m_pUi->Scenario_QDTW;
  // Clearing the contents and then the row count leaves no row, so the table is rebuilt from
  // nothing.
  pTable->clearContents();
  pTable->setRowCount(0);
  for (int iRow = 0; iRow < HEAD_ROWS; ++iRow) {
    SetRowCells(iRow, QString(), QString(), iRow == HEAD_ROWS - 1 ? "SCENARIO BEGINS" : QString());
    for (int iColumn = 0; iColumn < 3; ++iColumn)
      pTable->item(iRow, iColumn)->setBackground(QBrush(Qt::gray));
  }
  // After the four grey head rows (the last one reads "SCENARIO BEGINS"), one empty event row and
  // five tail rows: ten rows in all.
  for (int iRow = HEAD_ROWS; iRow < HEAD_ROWS + 1 + TAIL_ROWS; ++iRow)
    SetRowCells(iRow, QString(), QString(), QString());
  // At the top scroll position the position line (y = 94) falls in row 4 (pixels 80 to 99), the
  // first event row, which colourScenarioRows then paints green.
  ScrollToRow(0);
  colourScenarioRows(0);
}

void CScenarioEditorWindow::fillScenarioTable() {
  // The time column holds the sum of the delays before each event: delays 10, 5 and 30 show times
  // 0, 10 and 15.
  qint64 iRunning = 0;  // delays read from a file may be large
  for (int i = 0; i < m_EditList.size(); ++i) {
    const CScenarioEditEntry& entry = m_EditList[i];
    const CFaultRecord* pFault = Fault(entry.m_iFaultIndex);
    SetRowCells(HEAD_ROWS + i, tr("%1").arg(iRunning), tr("%1").arg(entry.m_iDelay),
                pFault ? pFault->m_sText : QString());
    iRunning += entry.m_iDelay;
  }
  // The five rows after the last event's row; without events, after the first event's row.
  const int iFirstEmpty = HEAD_ROWS + std::max(m_EditList.size(), 1);
  for (int iRow = iFirstEmpty; iRow < iFirstEmpty + TAIL_ROWS; ++iRow)
    SetRowCells(iRow, QString(), QString(), QString());
}

void CScenarioEditorWindow::colourScenarioRows(int offset) {
  QTableWidget* pTable = m_pUi->Scenario_QDTW;
  // Only rows from the first event row down lose their colour, so the head rows stay grey.
  for (int iRow = HEAD_ROWS; iRow < pTable->rowCount(); ++iRow)
    for (int iColumn = 0; iColumn < 3; ++iColumn)
      if (QTableWidgetItem* pItem = pTable->item(iRow, iColumn)) pItem->setBackground(QBrush(Qt::NoBrush));
  const int iPosition = PositionRow();
  // rowAt gives -1 when the line lies below the last row, and then no row is green.
  if (iPosition < 0) return;
  for (int iColumn = 0; iColumn < 3; ++iColumn)
    if (QTableWidgetItem* pItem = pTable->item(iPosition + offset, iColumn))
      pItem->setBackground(QBrush(Qt::green));
}

// ---- Editing ----

void CScenarioEditorWindow::OnAdd_Clicked() {
  const int iChoice = m_pUi->Faults_ComboBox->currentIndex();
  // Combo item i stands for fault i - 1 of the faults dialog's list. Replace, Insert and Read
  // shift by the same one.
  if (iChoice <= 0) return;  // the empty item
  m_EditList.append(CScenarioEditEntry{m_pUi->FaultDelay_SpinBox->value(), iChoice - 1});
  fillScenarioTable();
  ScrollToRow(0);
  // With n events, row n + 8 is the last tail row. Scrolling to the top first means scrollToItem
  // scrolls down only as far as that row needs.
  ScrollToRow(m_EditList.size() + HEAD_ROWS - 1 + TAIL_ROWS);
  colourScenarioRows(0);
}

void CScenarioEditorWindow::OnReplace_Clicked() {
  const int iChoice = m_pUi->Faults_ComboBox->currentIndex();
  // The event under the position line: row 4 is entry 0. Head and tail rows give an index outside
  // the list.
  const int iEntry = PositionRow() - HEAD_ROWS;
  if (iChoice <= 0 || iEntry < 0 || iEntry >= m_EditList.size()) return;  // not on an event
  m_EditList[iEntry] = CScenarioEditEntry{m_pUi->FaultDelay_SpinBox->value(), iChoice - 1};
  fillScenarioTable();
  colourScenarioRows(0);
}

void CScenarioEditorWindow::OnInsert_Clicked() {
  const int iChoice = m_pUi->Faults_ComboBox->currentIndex();
  if (iChoice <= 0) return;
  // A head row inserts at the front, and a tail row appends: with three events, row 9 gives 5,
  // which is clamped to 3.
  const int iEntry = std::clamp(PositionRow() - HEAD_ROWS, 0, static_cast<int>(m_EditList.size()));
  m_EditList.insert(iEntry, CScenarioEditEntry{m_pUi->FaultDelay_SpinBox->value(), iChoice - 1});
  fillScenarioTable();
  colourScenarioRows(0);
}

void CScenarioEditorWindow::OnRead_Clicked() {
  const int iEntry = PositionRow() - HEAD_ROWS;
  if (iEntry < 0 || iEntry >= m_EditList.size()) return;  // not on an event
  const CScenarioEditEntry& entry = m_EditList[iEntry];
  // Adding 1 undoes the combo's shift past its empty item.
  m_pUi->Faults_ComboBox->setCurrentIndex(entry.m_iFaultIndex + 1);
  m_pUi->FaultDelay_SpinBox->setValue(entry.m_iDelay);
}

void CScenarioEditorWindow::OnDelete_Clicked() {
  const int iPosition = PositionRow();
  if (iPosition < 0 || m_EditList.isEmpty()) return;
  // The row is removed only while the table holds more than nine rows (head plus tail), so the
  // tail rows move up beneath the shortened list.
  if (m_pUi->Scenario_QDTW->rowCount() > HEAD_ROWS + TAIL_ROWS) m_pUi->Scenario_QDTW->removeRow(iPosition);
  const int iEntry = iPosition - HEAD_ROWS;
  // Only a position on an event row removes an event.
  if (iEntry >= 0 && iEntry < m_EditList.size()) m_EditList.removeAt(iEntry);
  fillScenarioTable();
  colourScenarioRows(0);
}

void CScenarioEditorWindow::OnClear_Clicked() {
  m_EditList.clear();
  // The table is rebuilt rather than refilled, so rows left from a longer list go away.
  initScenarioTable();
}

void CScenarioEditorWindow::OnScenarioCellClicked(int row, int column) {
  ScrollToRow(0);
  // Clicking row 10 with three events scrolls to row min(3, 7) + 8 = 11. Clicking row 2 scrolls to
  // row min(3, -1) + 8 = 7.
  ScrollToRow(std::min(static_cast<int>(m_EditList.size()), row - 3) + 8);
  colourScenarioRows(0);
}

void CScenarioEditorWindow::Scenario_QDTW_Scroled_Slot(int value) { colourScenarioRows(0); }

// ---- Scenario files ----

bool CScenarioEditorWindow::ReadScenarioFile(const QString& sFile, QList<SFileEvent>& events,
                                             QString& sError) {
  // The list is emptied first, so a file that cannot be opened leaves it empty.
  events.clear();
  QFile file(sFile);
  if (!file.open(QIODevice::ReadOnly)) {
    sError = file.errorString();
    return false;
  }
  QDataStream in(&file);
  quint32 uMagic = 0;
  qint32 iVersion = 0;
  in >> uMagic >> iVersion;  // neither is checked: a file is read from its ninth byte on
  // The version is set after the header because the two 32-bit numbers are encoded the same under
  // any stream version. Only the names need Qt 4.6's.
  in.setVersion(NAME_STREAM_VERSION);
  while (!in.atEnd()) {
    qint32 iDelay = 0;
    QString sName;
    in >> iDelay >> sName;
    if (in.status() != QDataStream::Ok) break;  // an event cut short by the end of the file
    // toLatin1 turns characters outside Latin-1 into '?'.
    events.append(SFileEvent(iDelay, sName.toLatin1()));
  }
  // This is true even when no event was read: an empty or header-only file gives an empty list.
  return true;
}

bool CScenarioEditorWindow::WriteScenarioFile(const QString& sFile, const QList<SFileEvent>& events,
                                              QString& sError) {
  // QSaveFile writes to a temporary file and replaces the target only on commit. On any failure
  // the previous file stays as it was, and the temporary is discarded.
  QSaveFile file(sFile);
  if (!file.open(QIODevice::WriteOnly)) {
    sError = file.errorString();
    return false;
  }
  QDataStream out(&file);
  // The header is written at the stream's default version and the names at Qt 4.6's, in the order
  // ReadScenarioFile expects.
  out << SCENARIO_MAGIC << SCENARIO_VERSION;
  out.setVersion(NAME_STREAM_VERSION);
  for (const SFileEvent& event : events) out << qint32(event.first) << QString::fromLatin1(event.second);
  if (out.status() != QDataStream::Ok || !file.commit()) {
    sError = file.errorString();
    return false;
  }
  return true;
}

bool CScenarioEditorWindow::LoadScenarioFile(const QString& sFile) {
  QList<SFileEvent> events;
  QString sError;
  // When the file cannot be read, the table and the edit list are left as they were.
  if (!ReadScenarioFile(sFile, events, sError)) {
    CMainWindowMessages::Show(this, QMessageBox::Warning, "Scenario Editor",
                              QString("Unable to load file %1\n%2").arg(sFile, sError), QMessageBox::Ok);
    return false;
  }
  // The table is reset to its ten rows before the list is rebuilt, so no row of an earlier, longer
  // scenario is left.
  initScenarioTable();
  m_EditList.clear();
  // Events whose fault the faults dialog does not hold are dropped.
  for (const SFileEvent& event : events) {
    char szName[FAULT_NAME_LENGTH + 1];
    CFaultsSimulationWindow::CopyFaultName(szName, event.second, this);
    // Each event takes the first fault with an equal name. Without a faults dialog every event is
    // dropped.
    for (int i = 0; m_pFaultsWindow && i < m_pFaultsWindow->m_FaultList.size(); ++i)
      if (std::strcmp(m_pFaultsWindow->m_FaultList[i].m_szName, szName) == 0) {
        m_EditList.append(CScenarioEditEntry{event.first, i});
        break;
      }
  }
  fillScenarioTable();
  colourScenarioRows(0);
  return true;
}

bool CScenarioEditorWindow::SaveScenarioFile(const QString& sFile) {
  QList<SFileEvent> events;
  for (const CScenarioEditEntry& entry : m_EditList) {
    const CFaultRecord* pFault = Fault(entry.m_iFaultIndex);
    // An entry whose index lies outside the faults list is saved with an empty name.
    events.append(SFileEvent(entry.m_iDelay, pFault ? QByteArray(pFault->m_szName) : QByteArray()));
  }
  QString sError;
  if (WriteScenarioFile(sFile, events, sError)) return true;
  CMainWindowMessages::Show(this, QMessageBox::Warning, "Scenario Editor",
                            QString("Unable to save file %1\n%2").arg(sFile, sError), QMessageBox::Ok);
  return false;
}

QString CScenarioEditorWindow::ScenarioFolder() {
  // A program in /opt/sim/bin uses /opt/sim/bin/Scenarios.
  const QString sFolder = QCoreApplication::applicationDirPath() + SCENARIO_FOLDER;
  QDir().mkpath(sFolder);  // when it cannot be made, the dialogs start where the system puts them
  return sFolder;
}

QString CScenarioEditorWindow::ChooseScenarioFile(bool bSave) {
  const QString sFolder = ScenarioFolder();
  const QString sFilter = tr("Kastrel Scenario Files (*.sc3)");
  if (!bSave) return QFileDialog::getOpenFileName(this, tr("Open Scenario"), sFolder, sFilter);
  // A name typed without the extension gets it (the dialog asks before replacing that file), so
  // that the file is listed when scenarios are opened.
  QFileDialog dialog(this, tr("Save Scenario As"), sFolder, sFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(SCENARIO_SUFFIX);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  QString sFile = dialog.selectedFiles().first();
  // The check ignores case, so "drill.SC3" is kept, while "drill.txt" becomes "drill.txt.sc3".
  if (!sFile.endsWith(QString(".") + SCENARIO_SUFFIX, Qt::CaseInsensitive))
    sFile += QString(".") + SCENARIO_SUFFIX;
  return sFile;
}

void CScenarioEditorWindow::OnLoad_Clicked() {
  const QString sFile = ChooseScenarioFile(false);
  // An empty name means the user cancelled.
  if (!sFile.isEmpty()) LoadScenarioFile(sFile);
}

void CScenarioEditorWindow::OnSaveAs_Clicked() {
  const QString sFile = ChooseScenarioFile(true);
  if (!sFile.isEmpty()) SaveScenarioFile(sFile);
}

// ---- Running ----

void CScenarioEditorWindow::loadAndStartScenario(const QString& sFile) {
  // An empty name leaves the run list and the timer untouched.
  if (sFile.isEmpty()) return;
  QList<SFileEvent> events;
  QString sError;
  // The run list is emptied first, so events appended with appendScenarioEvent are dropped.
  m_RunList.clear();
  ReadScenarioFile(sFile, events, sError);  // a file that cannot be read plays nothing
  for (const SFileEvent& fileEvent : events) {
    CScenarioEvent event;
    event.m_iDelay = fileEvent.first;
    CFaultsSimulationWindow::CopyFaultName(event.m_szFaultName, fileEvent.second, this);
    m_RunList.append(event);
  }
  startScenarioRun();
}

void CScenarioEditorWindow::OnStartScenario_Clicked(char* file) {
  // A null or empty name is ignored without stopping a running scenario.
  if (!file || !*file) return;
  // Stopping first empties the run list and halts the timer, so the old scenario's events cannot
  // fire into the new one.
  stopScenario();
  // The name as the host writes it: Windows-1252 text, "\" between folders.
  loadAndStartScenario(QString::fromStdString(PlatformResolvePath(file)));
}

void CScenarioEditorWindow::OnStopScenario_Clicked() { stopScenario(); }

void CScenarioEditorWindow::stopScenario() {
  m_pScenarioTimer->stop();
  m_RunList.clear();
}

void CScenarioEditorWindow::startScenarioRun() {
  // With nothing to play, the timer keeps its state.
  if (m_RunList.isEmpty()) return;
  // Only the first delay is armed; onScenarioTimer arms each later one. Delays 0, 10 and 5 fire at
  // 0, 10 and 15 seconds.
  m_pScenarioTimer->start(DelayMilliseconds(m_RunList.first().m_iDelay));
}

void CScenarioEditorWindow::appendScenarioEvent(int faultIndex, int delaySeconds) {
  const CFaultRecord* pFault = Fault(faultIndex);
  if (!pFault) return;  // no such fault
  CScenarioEvent event;
  event.m_iDelay = delaySeconds;
  std::memcpy(event.m_szFaultName, pFault->m_szName, sizeof(event.m_szFaultName));
  m_RunList.append(event);
}

void CScenarioEditorWindow::onScenarioTimer() {
  if (!m_RunList.isEmpty()) {
    // The event is taken off the list before matching, so an event whose fault is unknown is
    // simply skipped.
    const CScenarioEvent event = m_RunList.takeFirst();
    // The loop has no break, so every fault carrying the name is switched on.
    for (int i = 0; m_pFaultsWindow && i < m_pFaultsWindow->m_FaultList.size(); ++i) {
      CFaultRecord& fault = m_pFaultsWindow->m_FaultList[i];
      if (std::strcmp(fault.m_szName, event.m_szFaultName) != 0) continue;
      fault.m_bSelected = true;
      fault.m_bStatus = true;
      // Without a data table, only the faults dialog's flags change.
      if (m_pDataTable) m_pDataTable->SS(fault.m_szName, 1, true, false, false, false);
    }
  }
  // Each following delay is counted from this firing. After the last event the timer stops.
  if (m_RunList.isEmpty())
    m_pScenarioTimer->stop();
  else
    m_pScenarioTimer->start(DelayMilliseconds(m_RunList.first().m_iDelay));
}
