// CFaultsSimulationWindow: the "Faults Simulation" dialog in which an instructor arms plant faults.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

class CQtDataTable;
class QComboBox;
class QTableWidget;
class Ui_FaultsSimulationWindow;

// Longest state name of a fault or a scenario event, in characters (a buffer of one more).
constexpr int FAULT_NAME_LENGTH = 49;

// One fault: a state of the plant set to 1 while the fault is on and to 0 while it is off.
struct CFaultRecord {
  QString m_sText;                         // column "Fault", and the scenario editor's item text
  char m_szName[FAULT_NAME_LENGTH + 1]{};  // the state the fault sets
  bool m_bStatus = false;                  // the value last applied to the state table
  bool m_bSelected = false;                // the pending choice, column "Status"
};

// Row i of the table shows fault i of the list: its number, "Yes" or "No" for the pending
// choice and its text. The buttons and a double click change pending choices; "Start
// Simulation" applies every choice to the state table in list order and closes the dialog.
// The list is empty until a caller adds faults; nothing in the sample plant does.
class CFaultsSimulationWindow : public QDialog {
  Q_OBJECT

 public:
  CFaultsSimulationWindow();
  ~CFaultsSimulationWindow() override;

  void setDataTable(CQtDataTable* pDataTable) { m_pDataTable = pDataTable; }
  // An empty item, then one item per fault with its text and its state name as the item's data.
  void fillFaultsComboBox(QComboBox* pComboBox);
  // Appends a fault (a longer name is cut to FAULT_NAME_LENGTH characters and reported once)
  // and creates its state, off.
  void addFault(const char* name, const char* text);
  // Every pending choice becomes the value last applied.
  void loadFaultsStatus();
  // One pending choice; an index outside the list is ignored.
  void setFaultSelected(int index, bool on);

  // Copies a fault's state name into a buffer of FAULT_NAME_LENGTH + 1 characters; a longer
  // name is cut, and reported in a box over the owner the first time it is met.
  static void CopyFaultName(char* szBuffer, const QByteArray& name, QWidget* pOwner);

  Ui_FaultsSimulationWindow* ui;
  QTableWidget* m_pTable = nullptr;
  QList<CFaultRecord> m_FaultList;
  CQtDataTable* m_pDataTable = nullptr;

 public slots:
  void start_Simulation();
  void changeFaultStatus(int i_iRow, int i_iCol);
  void SetSelectedFaultOn();
  void SetSelectedFaultOff();
  void ResetFaults();
  void ClearAllFaults();

 private:
  // Writes "Yes" or "No" into the Status cell of the row, centred.
  void ShowSelected(int iRow, bool bSelected);
  void SetSelectedFaults(bool bSelected);
};
