// CFaultsSimulationWindow: the faults list, its table and the application of the choices to the plant.
#include "qtengine/CFaultsSimulationWindow.h"

#include <cstring>
#include <set>

#include <QComboBox>
#include <QTableWidget>

#include "datatable/CQtDataTable.h"
#include "qtengine/CMainWindowMessages.h"
#include "qtengine/DialogPlace.h"
#include "ui_faultssimulationwindow.h"

CFaultsSimulationWindow::CFaultsSimulationWindow() : QDialog(nullptr), ui(new Ui_FaultsSimulationWindow) {
  ui->setupUi(this);
  setWindowFlags(Qt::WindowStaysOnTopHint);
  KeepPlaceAfterFirstShowing(this);
  m_pDataTable = nullptr;
  // The table is looked up by its object name in the form. Its three columns hold the 1-based
  // number, the centred Yes/No status and the fault text.
  m_pTable = findChild<QTableWidget*>("QDT_Faults");
  m_pTable->setColumnWidth(0, 60);
  m_pTable->setColumnWidth(1, 120);
  m_pTable->setColumnWidth(2, 477);
}

CFaultsSimulationWindow::~CFaultsSimulationWindow() { delete ui; }

void CFaultsSimulationWindow::CopyFaultName(char* szBuffer, const QByteArray& name, QWidget* pOwner) {
  // A 55-byte name copies its first 49 bytes, and szBuffer[49] ends it. A name of up to 49 bytes
  // is copied whole and reports nothing.
  const int iLength = qMin(name.size(), FAULT_NAME_LENGTH);
  std::memcpy(szBuffer, name.constData(), static_cast<size_t>(iLength));
  szBuffer[iLength] = '\0';
  if (name.size() <= FAULT_NAME_LENGTH) return;
  // This set is static to the function, so it is shared by every window: each distinct overlong
  // name is reported once per run.
  static std::set<QByteArray> s_reported;
  if (!s_reported.insert(name).second) return;
  CMainWindowMessages::Show(pOwner, QMessageBox::Warning, "Fault name too long",
                            QString("The fault name '%1' is longer than %2 characters; it is used as '%3'.")
                                .arg(QString::fromLatin1(name))
                                .arg(FAULT_NAME_LENGTH)
                                .arg(QString::fromLatin1(szBuffer)),
                            QMessageBox::Ok);
}

// A null name or text counts as empty. The row and the list entry are appended together, so row i
// always shows fault i. Row 0 is numbered "1.".
void CFaultsSimulationWindow::addFault(const char* name, const char* text) {
  CFaultRecord record;
  CopyFaultName(record.m_szName, QByteArray(name ? name : ""), this);
  record.m_sText = QString::fromLatin1(text ? text : "");
  m_FaultList.append(record);

  const int iRow = m_pTable->rowCount();
  m_pTable->insertRow(iRow);
  m_pTable->setItem(iRow, 0, new QTableWidgetItem(QString("%1.").arg(iRow + 1)));
  auto* pStatus = new QTableWidgetItem("No");
  pStatus->setTextAlignment(Qt::AlignCenter);
  m_pTable->setItem(iRow, 1, pStatus);
  m_pTable->setItem(iRow, 2, new QTableWidgetItem(record.m_sText));

  // The state is written only if a data table is already set. Faults added before setDataTable
  // reach the table only at the next start_Simulation.
  if (m_pDataTable) m_pDataTable->SS(record.m_szName, 0, true, false, false, false);
}

void CFaultsSimulationWindow::ShowSelected(int iRow, bool bSelected) {
  // QTableWidget owns the new item and deletes the one it replaces, so each call allocates a fresh
  // item.
  auto* pItem = new QTableWidgetItem(bSelected ? "Yes" : "No");
  pItem->setTextAlignment(Qt::AlignCenter);
  m_pTable->setItem(iRow, 1, pItem);
}

void CFaultsSimulationWindow::start_Simulation() {
  // Every fault is written, changed or not, in list order. The close happens only when the dialog
  // is shown.
  for (CFaultRecord& fault : m_FaultList) {
    fault.m_bStatus = fault.m_bSelected;
    if (m_pDataTable) m_pDataTable->SS(fault.m_szName, fault.m_bStatus ? 1 : 0, true, false, false, false);
  }
  if (isVisible()) close();
}

void CFaultsSimulationWindow::changeFaultStatus(int i_iRow, int i_iCol) {
  // The clicked column does not matter; any cell of the row toggles the choice.
  if (i_iRow < 0 || i_iRow >= m_FaultList.size()) return;
  CFaultRecord& fault = m_FaultList[i_iRow];
  ShowSelected(i_iRow, !fault.m_bSelected);
  fault.m_bSelected = !fault.m_bSelected;
}

void CFaultsSimulationWindow::SetSelectedFaults(bool bSelected) {
  for (int i = 0; i < m_FaultList.size(); ++i) {
    const QTableWidgetItem* pItem = m_pTable->item(i, 1);
    // A row counts only if its Status cell is among the selected items; selecting only its number
    // or text cell does nothing.
    if (!pItem || !pItem->isSelected()) continue;
    m_FaultList[i].m_bSelected = bSelected;
    ShowSelected(i, bSelected);
  }
}

void CFaultsSimulationWindow::SetSelectedFaultOn() { SetSelectedFaults(true); }
void CFaultsSimulationWindow::SetSelectedFaultOff() { SetSelectedFaults(false); }

// Only the pending choices are cleared. m_bStatus stays as it is, so loadFaultsStatus can bring
// the last applied choices back.
void CFaultsSimulationWindow::ResetFaults() {
  for (int i = 0; i < m_FaultList.size(); ++i) {
    m_FaultList[i].m_bSelected = false;
    ShowSelected(i, false);
  }
}

void CFaultsSimulationWindow::ClearAllFaults() {
  // The fault states keep their values until the next start writes 0 for them.
  for (int i = 0; i < m_FaultList.size(); ++i) {
    // Clearing m_bStatus as well means a later loadFaultsStatus shows every fault as off.
    m_FaultList[i].m_bSelected = false;
    m_FaultList[i].m_bStatus = false;
    ShowSelected(i, false);
  }
}

void CFaultsSimulationWindow::loadFaultsStatus() {
  for (int i = 0; i < m_FaultList.size(); ++i) {
    // This undoes pending changes, for example after ResetFaults, by copying back the values last
    // applied.
    m_FaultList[i].m_bSelected = m_FaultList[i].m_bStatus;
    ShowSelected(i, m_FaultList[i].m_bSelected);
  }
}

void CFaultsSimulationWindow::setFaultSelected(int index, bool on) {
  if (index < 0 || index >= m_FaultList.size()) return;
  ShowSelected(index, on);
  m_FaultList[index].m_bSelected = on;
}

void CFaultsSimulationWindow::fillFaultsComboBox(QComboBox* pComboBox) {
  if (!pComboBox) return;
  pComboBox->clear();
  // Combo index i + 1 is fault i. Index 0 has empty text and empty data, for no fault.
  pComboBox->addItem(QString(), QString());
  for (const CFaultRecord& fault : m_FaultList)
    pComboBox->addItem(fault.m_sText, QString::fromLatin1(fault.m_szName));
}
