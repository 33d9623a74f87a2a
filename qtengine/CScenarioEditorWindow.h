// CScenarioEditorWindow: the scenario editor, its scenario files (".sc3") and the timed run of a scenario.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include "qtengine/CFaultsSimulationWindow.h"

class CQtDataTable;
class QTimer;
class Ui_ScenarioEditorWindow;

// An event of the edited scenario: its delay after the previous event and its fault (an index
// into the faults dialog's list).
struct CScenarioEditEntry {
  int m_iDelay = 0;
  int m_iFaultIndex = 0;
};

// An event still to fire: its delay after the previous one and the state name of its fault.
struct CScenarioEvent {
  int m_iDelay = 0;
  char m_szFaultName[FAULT_NAME_LENGTH + 1]{};
};

// A scenario is a timed list of faults. The dialog edits one (the edit list, shown from row 4 of
// its table, under four grey head rows), saves it and reads it back; separately it plays one
// (the run list), from a file or event by event through the state-table interface: a timer
// fires each event its delay after the previous one and switches its fault on in the faults
// dialog and in the state table. Editing never touches a running scenario.
//
// A scenario file is a big-endian QDataStream: the magic 0xA9B3C1D5 and the format version 1
// (both 32-bit), then, to the end of the file, pairs of a 32-bit delay in seconds and the fault's
// state name as a QString of stream version 12 (Qt 4.6).
class CScenarioEditorWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr quint32 SCENARIO_MAGIC = 0xA9B3C1D5;
  static constexpr qint32 SCENARIO_VERSION = 1;
  // The row of the table's viewport that the buttons act on ("Position >>"), and the rows' height.
  static constexpr int POSITION_LINE_Y = 94;
  static constexpr int ROW_HEIGHT = 20;
  // Rows above the first event.
  static constexpr int HEAD_ROWS = 4;
  // Empty rows below the last event.
  static constexpr int TAIL_ROWS = 5;

  // One event of a file: delay and fault name.
  typedef QPair<int, QByteArray> SFileEvent;

  CScenarioEditorWindow();
  ~CScenarioEditorWindow() override;

  void setDataTable(CQtDataTable* pDataTable) { m_pDataTable = pDataTable; }
  // Appends a run event for fault faultIndex of the faults dialog (an index outside its list
  // adds nothing); the timer is not touched.
  void appendScenarioEvent(int faultIndex, int delaySeconds);
  // Starts the run list, when it holds events.
  void startScenarioRun();
  // Stops the timer and empties the run list.
  void stopScenario();

  // The edit list from a file, or into one; false, with a box saying why, when the file cannot
  // be read or written (the edit list is kept).
  bool LoadScenarioFile(const QString& sFile);
  bool SaveScenarioFile(const QString& sFile);
  // A scenario file's events in file order; false, with the reason, when it cannot be opened.
  // A file shorter than its header, or ending within an event, gives the whole events before.
  static bool ReadScenarioFile(const QString& sFile, QList<SFileEvent>& events, QString& sError);
  // Writes the events whole or not at all; false, with the reason, when it cannot.
  static bool WriteScenarioFile(const QString& sFile, const QList<SFileEvent>& events, QString& sError);

  // The table row on the position line, -1 when there is none.
  int PositionRow() const;
  // The folder "Scenarios" beside the program, where the file dialogs start; made when missing.
  static QString ScenarioFolder();

  Ui_ScenarioEditorWindow* m_pUi;
  CFaultsSimulationWindow* m_pFaultsWindow = nullptr;
  QList<CScenarioEditEntry> m_EditList;
  CQtDataTable* m_pDataTable = nullptr;
  QTimer* m_pScenarioTimer = nullptr;
  QList<CScenarioEvent> m_RunList;

 public slots:
  void OnAdd_Clicked();
  void OnReplace_Clicked();
  void OnInsert_Clicked();
  void OnRead_Clicked();
  void OnDelete_Clicked();
  void OnLoad_Clicked();
  void OnSaveAs_Clicked();
  void OnClear_Clicked();
  void OnScenarioCellClicked(int row, int column);
  void Scenario_QDTW_Scroled_Slot(int value);
  void onScenarioTimer();
  // Stops any running scenario and plays the file.
  void OnStartScenario_Clicked(char* file);
  void OnStopScenario_Clicked();

 protected:
  // Asks for a scenario file to open or to save; empty when the user cancels.
  virtual QString ChooseScenarioFile(bool bSave);

 private:
  void initScenarioTable();
  void fillScenarioTable();
  void colourScenarioRows(int offset);
  void loadAndStartScenario(const QString& sFile);
  // The fault of an edit entry, null when the index lies outside the faults dialog's list.
  const CFaultRecord* Fault(int iIndex) const;
  // Scrolls the table so that the row shows, when it exists.
  void ScrollToRow(int iRow);
  // Three empty cells in the row, inserting rows up to it.
  void SetRowCells(int iRow, const QString& sTime, const QString& sDelay, const QString& sFault);
};
