// CQtDataTable: the 2D engine's table of named plant states and parameters behind the shared interface.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Windows.h"
#include "shared/CQtDataTable_Interface.h"
#include "datatable/DataTableFiles.h"
#include "datatable/DataTableSeams.h"
#include "datatable/NameIndex.h"

class QString;
class QWidget;
class CAlarmSystem;
class CDataTableView;
class CDataTableWidgets;

// Every state and parameter of one 2D engine lives here under its name, one double per name.
// A set stores the value, shows a new name in the table view, logs on and off changes of
// described states that came from the 3D scene, queues changes of names tied to 3D objects for
// the host, and refreshes the widgets bound to the name. The table also keeps the button events
// of the 2D windows, the delayed sets, ramps and blink phases, and the description file that
// ties states to 3D objects. Each container has its own (re-entrant) Win32 mutex.
//
// Widgets, the table view, warning boxes and the event log are reached through the interfaces of
// DataTableSeams.h, so the table works, and is tested, without any window. InitDataTable gives a
// table with a main window its own named-widget binding and, when the window holds the table
// widget "QDTableWidget", its table view, unless others were installed before. The event log
// and the alarm list of set-ups belong to the main window's alarm system (CAlarmSystem).
class CQtDataTable : public virtual CQtDataTable_Interface {
  friend class CDataTableWidgets;
  friend class CDataTableView;

 public:
  CQtDataTable();
  virtual ~CQtDataTable();
  CQtDataTable(const CQtDataTable&) = delete;
  CQtDataTable& operator=(const CQtDataTable&) = delete;

  // Data-table files exchanged between stations and recorded (CQtDataTableExchange.cpp).
  int ExchangeAsSlave(const char* dir, const char* path) override;
  int ExchangeAsMaster(const char* dir, const char* path) override;
  int RecordSnapshot(const char* dir, const char* path) override;
  // Deletes the files a path names ("\*" at the end: the files of that folder), or a folder.
  bool DeletePath(const char* path, const char* unused) override;

  // Set-ups: the values of every name and the alarm list, as a subtree of a set-up tree.
  void SaveSetup(boost::property_tree::ptree& tree, const char* path) override;
  void LoadSetup(boost::property_tree::ptree& tree, const char* path) override;
  void RemoveSetup(boost::property_tree::ptree& tree, const char* name) override;
  // The 2D engine's own set-up files (".sav"), narrow file names; false when nothing was done.
  bool LoadSetupFile(QWidget* pParent, const char* szFileName);
  bool SaveSetupFile(QWidget* pParent, const char* szFileName);
  bool OpenSetupDialog(QWidget* pParent);
  bool SaveSetupDialog(QWidget* pParent);

  // Pressed buttons and changes for 3D objects.
  void GetPressedButtons(std::unordered_map<std::string, int>& buttons) override;
  void FreeButtonsMap(std::unordered_map<std::string, int>& buttons) override;
  int GetStatesCount() override;
  void MarkMissingObject(const char* objects, bool found) override;
  bool IsObjectNotMissing(const char* objects) override;

  // Kinds of names.
  bool IsState(const char* name) override;
  bool IsParameter(const char* name) override;
  bool IsButton(const char* name) override;
  bool IsSlider(const char* name) override;
  void AddButton(const char* name) override;
  bool Exists(const char* name) override;

  // 2D button events.
  bool Is2DButtonPressed(const char* name) override;
  void Set2DButtonPressed(const char* name, bool pulse) override;
  void QueueButtonValue(const char* name) override;
  void PressObjectButtons(const char* objectName) override;
  void OnObjectButtonsPressed(const char* objectName) override;
  bool IsLastPressed2DButton(const char* name) override;
  void ClearLastPressed2DButton() override;

  // Values set by the host's 3D objects, and the queues the host takes.
  void SetStateByObject(const char* objectName, bool buttonsOnly, int value, bool updateWidgets) override;
  void SetParameterByObject(const char* objectName, bool unused, float value, bool updateWidgets) override;
  SChangedStateRecord PopChangedState() override;
  SChangedParameterRecord PopChangedParameter() override;
  void QueueAllObjectStates() override;

  // Setting and reading.
  void SS(const char* name, int value, const char* description, const char* objectName,
          bool updateWidgets) override;
  void SS(const char* name, int value, bool updateWidgets, bool from3D, bool noTableRow,
          bool forceTableRow) override;
  void SS(double dt, double delay, const char* name, int value) override;
  int GS(const char* name, bool silent) override;
  int GS(const char* name) override;
  void SP(const char* name, double value, const char* description, bool updateWidgets) override;
  void SP(const char* name, double value, bool updateWidgets, bool from3D, bool noTableRow) override;
  void SP(double dt, double delay, const char* name, double value) override;
  double GP(const char* name, bool silent) override;
  double GP(const char* name) override;

  // Delayed sets, steps and ramps.
  bool SetStateDelayedCheck(double dt, double delay, const char* name, int value) override;
  void IncState(const char* name, int delta, int max) override;
  void IncState(const char* name, int delta) override;
  void IncParameter(double dt, const char* name, double rate, double max, int mode) override;
  void IncParameter(double dt, const char* name, double rate, double max) override;
  void IncParameter(const char* name, double delta, double max) override;
  void IncParameter(const char* name, double delta) override;
  void DecParameter(double dt, const char* name, double rate, double min, int mode) override;
  void DecParameter(double dt, const char* name, double rate, double min) override;
  void DecParameter(const char* name, double delta, double min) override;
  void DecParameter(const char* name, double delta) override;
  void MoveParameterTo(double dt, const char* name, double rateUp, double rateDown, double target,
                       int mode) override;
  void MoveParameterTo(double dt, const char* name, double rateUp, double rateDown, double target) override;
  void MoveParameterTo(const char* name, double up, double down, double target) override;

  // Tests and setters of state values, blink phases.
  bool IsOn(const char* name) override;
  bool IsOff(const char* name) override;
  bool IsState2(const char* name) override;
  bool IsState3(const char* name) override;
  bool IsState4(const char* name) override;
  void SetOn(const char* name) override;
  void SetOff(const char* name) override;
  void SetState2(const char* name) override;
  void SetState3(const char* name) override;
  void SetState4(const char* name) override;
  bool GetSlowBlink() override;
  bool GetFastBlink() override;

  // Settings.
  void SetDoNotShowNotFoundMessages() override;
  void WriteDuplicatedAssigmentsInXLS() override;
  void SetPause(bool paused) override;
  void SetSpareValue(int value) override;

  // Event-log lines, passed on to the main window's alarm system.
  void AddLogEntry(const char* text, int kind, const char* time) override;
  bool SetLogComment(int row, const char* text, int kind, const char* time) override;
  bool RemoveLogComment(int row) override;
  int GetLogCommentOffset(int row) override;
  bool GetLogComment(int row, char* text) override;

  // Recorder state and record folders (CQtDataTableRecorder.cpp).
  bool IsMasterFileMissing() override;
  void SetRecording(int on) override;
  void SetPlayback(int playing, int offsetSeconds, int mode) override;
  void OpenRecord(const char* moduleName) override;
  void DeleteSelectedRecord() override;
  int IsPlaying() override;
  void SetStationNumbers(int slaveNo, int slavesCount) override;
  void SetRecordName(const char* name) override;
  void SetNewRecordName(const char* name) override;
  void CloseRecord() override;
  void SetDataPath(const char* path) override;
  int DeleteRecordFolder(const char* path) override;
  void SetSelectedRecord(const char* name) override;
  void GetRecorderStatus(int* recording, int* playing, int* length, int* position, int* mode, int64_t* start,
                         int64_t* end, int64_t* now, SViewBlock* view, int* status) override;
  void GetDataPath255(char* path) override;
  void SetViewBlock(const SViewBlock* block) override;
  void GetViewBlock(SViewBlock* block) override;
  void GetMasterViewBlock(SViewBlock* block) override;
  int IsSnapshotRead() override;
  int IsNextViewRead() override;
  int IsRecording() override;
  void GetNewRecordName(char* name) override;
  int64_t GetRecordStart() override;
  int GetPlaying() override;
  int GetPlaybackMode() override;
  void GetRecordName(char* name) override;
  void GetDataPath(char* path) override;
  void GetSlaveFolder(char* path) override;
  int64_t GetRecordCurrentTime() override;
  int64_t GetLastPlaybackTick() override;
  int64_t GetPlaybackClock() override;
  int64_t GetPlaybackOffset() override;
  int64_t GetRecordEnd() override;

  // The recorder's wall clock in seconds since 1970 (the system's time unless set).
  void SetWallClock(std::function<int64_t()> fnNow) { m_fnWallClock = std::move(fnNow); }
  // The process-wide first-call flags of the exchange (the master's folder clean-up, the slave's
  // folder clean-up and its taking over of every value) set again, as when the library is loaded.
  static void ResetExchangeFirstCalls();

  // Table cells: one parameter per cell, named "<table>_<row>_<column>".
  void SetTableParameter(const char* name, int row, int column, double value);
  void SetTableParameterDescribed(const char* name, int row, int column, double value,
                                  const char* description);
  double GetTableParameter(const char* name, int row, int column);
  static std::string TableCellName(const char* name, int row, int column);

  // Stores a value that arrived through the data-table files and queues it for the host.
  void ApplyExchangedValue(const char* name, double value, bool updateWidgets);

  // Description file: chosen and read once while the main window is built, saved after edits.
  void InitDataTable(QWidget* pParentWidget, const char* szFileName);
  bool ReadDescriptionFile(const char* szFileName);
  bool SaveDescriptionFile(const char* szFileName);
  // The file name InitDataTable takes: the caller's name, else the name after "-xls" (or "/xls")
  // in the command line (UTF-8), else "QDTDescriptions.xls". Narrow text in the system code page.
  static std::string ChooseDescriptionFileName(const std::string& sCommandLine, const char* szCallerName);
  const std::string& GetDescriptionFileName() const { return m_szQDTDescriptionsXlsFileName; }
  const std::vector<std::string>& GetDuplicatedAssigments() const { return m_slDuplicatedAssigments; }

  // Blink clock: advanced once per timer tick with the measured interval.
  void Tick(double dt);
  void BlinkLeds(double dSelector, bool bPhase);

  // The table's part of the main window's 200 ms tick, in this order: the blink clock, the plant
  // step under m_hStepMutex unless paused, the pulse buttons, then the 2D button events of the
  // period are forgotten.
  void RunTimerTick(double dt, const std::function<void(double)>& simulatePlant);
  void AdvancePulseButtons();
  void ClearChanged2DButStates();

  // Widgets and table view (no effect while none is installed).
  void BindWidgets();
  void RefreshState(const char* name, double value, bool bAlsoPlainWidgets, bool bNoDeferral, bool bForce);
  void RefreshState(const SNameKey& key, double value, bool bAlsoPlainWidgets, bool bNoDeferral, bool bForce);
  void AddTableRow(const char* name, const char* kind, bool bMarkNew, int iDecimals);
  void UpdateTableRow(const char* name, int iDecimals);
  void UpdateTableRow(const SNameKey& key, int iDecimals);
  void RebuildRowIndex();
  void MarkObjectRow(const char* objects, bool bMissing);
  int GetTableRow(const char* name);
  // Selects the next cell of the table view whose text begins with the text.
  void FindInTable(const QString& sText);
  // Puts a narrow text on the system clipboard.
  static void CopyToClipboard(const char* text);
  IDataTableView* GetTableView() const { return m_pTableView; }

  // The state value of a stored double, cut toward zero (INT_MIN outside the int range).
  static int TruncateToState(double dValue);

  // The window side; none of them is owned by the table.
  void SetWidgets(IDataTableWidgets* pWidgets) { m_pWidgets = pWidgets; }
  void SetTableView(IDataTableView* pTableView) { m_pTableView = pTableView; }
  void SetMessages(IDataTableMessages* pMessages) { m_pMessages = pMessages; }
  void SetEventLog(IDataTableEventLog* pEventLog) { m_pEventLog = pEventLog; }

  // How long Is2DButtonPressed waits for each of its two mutexes (5000 ms unless set).
  void Set2DButtonWaitTimeout(DWORD dwMilliseconds) { m_dw2DButtonWaitTimeout = dwMilliseconds; }

 protected:
  // The process's command line as UTF-8 text, searched for "-xls" by InitDataTable.
  virtual std::string GetProcessCommandLine() const;
  // Whether a window of the 2D engine other than the main window shows widgets (its dialogs and
  // a floated panel): refreshes are then applied although the main window is hidden.
  virtual bool IsOtherWindowVisible() { return false; }
  // Whether the automation-system panel's window is shown: the table view's values are then
  // kept up to date although the main window is hidden.
  virtual bool IsIASWindowVisible() { return false; }
  // Asks for a set-up file to open or save (UTF-8); empty when the user cancels.
  virtual std::string ChooseSetupFileName(QWidget* pParent, bool bSave);

  // Gives a table with a main window its own widget binding and table view (see the class).
  void InstallWindowSide();
  // The alarm system of the main window, null without one.
  CAlarmSystem* AlarmSystemOfWindow() const;
  // Writes the set-up subtree under the node; SaveSetup logs it, SaveSetupFile once the file is written.
  void WriteSetupTree(boost::property_tree::ptree& tree, const char* path);
  // A warning box with the main window as parent (through the installed messages, else the platform).
  void ShowWarningBox(const std::string& sTitle, const std::string& sText, EDataTableBoxButton eButton);

  // Looks a value up without creating it.
  bool FindValue(const std::string& sName, double& dValue);
  using ValueEntry = std::pair<const std::string, double>;
  // The entry of a name, null when it has none; the caller holds m_hValuesMutex. The name is
  // found through m_ValueIndex, so that the reads and the unchanged writes of the plant and the
  // host build no string of their own; a name that has no entry is left in m_sValueKey.
  ValueEntry* FindValueLocked(const char* name) {
    m_ValueKey = CNameIndex<ValueEntry>::MakeKey(name ? name : "");
    if (ValueEntry* pEntry = m_ValueIndex.Find(m_ValueKey)) return pEntry;
    return FindUnindexedValueLocked();
  }
  // FindValueLocked's look-up of a name that is not in the index (yet).
  ValueEntry* FindUnindexedValueLocked();
  // Enters a new name (the one FindValueLocked left in m_sValueKey); the caller holds m_hValuesMutex.
  ValueEntry& AddValueLocked(double dValue);
  // Whether the name has a non-empty text in a description or object map.
  bool HasMapText(const std::map<std::string, std::string>& map, HANDLE hMutex, const std::string& sName);
  // Whether the name has a non-empty 3D-object text: HasMapText on m_map3DObjects, through its
  // index (the check every changed value makes, with the key of the value's own look-up).
  bool Has3DObjects(const std::string& sName);
  bool Has3DObjects(const SNameKey& key);
  // The text of a description or object map, empty when the name has none.
  std::string MapText(const std::map<std::string, std::string>& map, HANDLE hMutex, const std::string& sName);
  // The names whose object text equals the object name exactly, in name order.
  std::vector<std::string> NamesOfObject(const std::map<std::string, std::string>& map, HANDLE hMutex,
                                         const std::string& sObjectName);
  void QueueChangedState(const std::string& sName);
  void QueueChangedParameter(const std::string& sName);

  // The exchange's view of the value map: its values in the exchange order (m_ExchangeOrder),
  // which first takes in the names made since the last call.
  std::vector<double> ExchangeValues();
  // The place in the exchange order of every value of a data-table file just read (bParsed false
  // when it was no data-table file). A file whose values cannot be placed is reported once, in the
  // event log and the debug output, and nothing of it is applied.
  bool PlaceFile(const std::string& sPath, bool bParsed, const DataTableFiles::SDataTableFile& file,
                 std::vector<size_t>& places);
  // Moves the playback position on by the wall clock and the playback speed.
  void AdvancePlayback();
  // The steps of ExchangeAsSlave, over the files of one call.
  struct SSlaveExchangeFiles;
  // A player's: moves the playback position on and names the record files of its second and of
  // the next (left empty where the record has none); nothing while no record is played.
  void AdvancePlaybackRecord(const std::string& sDir, const std::string& sPrefix, std::string& sRecord,
                             std::string& sNextRecord);
  // A playing player's: copies the record files into the master folder as the master's snapshot.
  static void PublishRecordFiles(const SSlaveExchangeFiles& files, const std::string& sRecord,
                                 const std::string& sNextRecord);
  // A slave's: makes its folder, or empties it on the process's first call.
  void PrepareSlaveFolder(const SSlaveExchangeFiles& files);
  // A slave's: copies the master's snapshot into its folder, noting whether there was one.
  void CopyMasterSnapshot(const SSlaveExchangeFiles& files);
  // Reads the own copy of the master snapshot with its view block and takes over what the master
  // changed since the previous copy (a player everything, a slave on its first read everything);
  // master gets the snapshot's value of every place it holds. False when the copy cannot be read
  // or placed. values are the table's values in the exchange order before the call.
  bool TakeOverSnapshot(const SSlaveExchangeFiles& files, bool bPlayer, const std::vector<double>& values,
                        std::vector<std::optional<double>>& master);
  // Reads the view block of the next second's snapshot, where there is one.
  void ReadNextViewBlock(const SSlaveExchangeFiles& files);
  // A slave's: writes the states in which it now differs from the master's snapshot; false when
  // the file could not be written.
  bool WriteChangeFile(const SSlaveExchangeFiles& files, const std::vector<std::optional<double>>& master);
  // A slave's: copies its change file into the master folder and remembers the names there.
  void SendChangeFile(const SSlaveExchangeFiles& files);
  int64_t WallClockNow() const;
  // Deletes the exchange files this table remembered (when it is destroyed).
  void DeleteExchangeFiles();

  // State store.
  // Names are only ever added, never removed: the index and the setters keep pointers to entries.
  std::unordered_map<std::string, double> m_mapValues;
  CNameIndex<ValueEntry> m_ValueIndex;        // m_mapValues by C string, under m_hValuesMutex
  CNameIndex<ValueEntry>::SKey m_ValueKey{};  // FindValueLocked's last key: its hash serves AddValueLocked
  std::string m_sValueKey;  // the last name FindValueLocked did not find, under m_hValuesMutex
  std::unordered_set<std::string> m_setParameters;
  std::unordered_set<std::string> m_setButtons;
  std::unordered_set<std::string> m_setSliders;
  bool m_bDoNotShowNotFoundMessages = false;
  bool m_bPause = false;
  int m_iSpareValue = 0;

  // Description file.
  std::map<std::string, std::string> m_mapDescriptions;
  std::map<std::string, std::string> m_map3DObjects;
  // m_map3DObjects by C string, under m_h3DObjectsMutex. Its names are only ever added (by
  // several writers, the table view's rows among them): the index takes in the new ones when the
  // map has grown since it last looked.
  using ObjectEntry = std::pair<const std::string, std::string>;
  CNameIndex<ObjectEntry> m_3DObjectsIndex;
  size_t m_u3DObjectsIndexed = 0;
  std::map<std::string, std::string> m_map3D2ndObjects;
  std::string m_szQDTDescriptionsXlsFileName;
  std::vector<std::string> m_slDuplicatedAssigments;
  QWidget* m_pParentWidget = nullptr;

  // Changes for 3D objects and button events.
  std::unordered_set<std::string> m_setChangedStates;
  std::unordered_set<std::string> m_setChangedParameters;
  std::unordered_set<std::string> m_setMissingObjects;
  std::unordered_set<std::string> m_setChanged2DButStates;
  std::unordered_set<std::string> m_setReturnedBtPressed2D;
  std::unordered_set<std::string> m_setPressed2DButtons;
  std::unordered_set<std::string> m_setButtonValues;
  std::unordered_set<std::string> m_setPulseButtons;
  std::string m_sLastPressed2DButton;

  // Blink clock: the phases of this table, and the time and count shared by every table.
  bool m_bSlowBlink = false;
  bool m_bFastBlink = false;
  static double s_dBlinkTimer;
  static int s_iBlinkCount;

  // The twenty mutexes, one per container (and one for the plant step).
  HANDLE m_hValuesMutex;
  HANDLE m_hParametersMutex;
  HANDLE m_hButtonsMutex;
  HANDLE m_hSlidersMutex;
  HANDLE m_hDescriptionsMutex;
  HANDLE m_h3DObjectsMutex;
  HANDLE m_h3D2ndObjectsMutex;
  HANDLE m_hChangedStatesMutex;
  HANDLE m_hChangedParametersMutex;
  HANDLE m_hMissingObjectsMutex;
  HANDLE m_hStepMutex;
  HANDLE m_hReturnedBtPressed2DMutex;
  HANDLE m_hChanged2DButStatesMutex;
  HANDLE m_hPressed2DButtonsMutex;
  HANDLE m_hButtonValuesMutex;
  HANDLE m_hPulseButtonsMutex;
  HANDLE m_hWidgetsMutex;
  HANDLE m_hPendingRefreshMutex;
  HANDLE m_hRowIndexMutex;
  HANDLE m_hPendingRowUpdatesMutex;

  DWORD m_dw2DButtonWaitTimeout = 5000;

  // Recorder and station exchange.
  int m_iRecording = 0;
  int m_iPlaying = 0;
  int m_iPlaybackMode = 0;
  int m_iMasterSlaveInstr = 0;
  int m_iSlavesCount = 1;
  std::string m_sNewRecordName;
  std::string m_sRecordName;
  std::string m_sSelectedRecordName;
  std::string m_sDataPath;
  std::string m_sMasterFileName;
  std::string m_sMasterTempFileName;
  std::string m_sSlaveFolder;
  std::string m_sSlaveChangeFileName;
  std::string m_sSlaveChangeOldFileName;
  int64_t m_tRecordStart = 0;
  int64_t m_tRecordEnd = 0;
  int64_t m_tRecordCurrent = 0;
  int64_t m_tPlaybackClock = 0;
  int64_t m_tPlaybackOffset = 0;
  int64_t m_tLastPlaybackTick = 0;
  SViewBlock m_ViewBlock = {};
  SViewBlock m_MasterViewBlock = {};
  int m_iSnapshotRead = 0;
  int m_iNextViewRead = 0;
  unsigned char m_bMasterFileMissing = 0;
  std::function<int64_t()> m_fnWallClock;
  // Where the values stand in the data-table files this table writes and reads.
  DataTableFiles::CExchangeOrder m_ExchangeOrder;
  // Files whose values could not be placed in the table, reported once until they can again.
  std::unordered_set<std::string> m_setMisfitFiles;
  static bool s_bMasterFirstCall;
  static bool s_bSlaveFirstFolderCheck;
  static bool s_bSlaveApplyAll;

  IDataTableWidgets* m_pWidgets = nullptr;
  IDataTableView* m_pTableView = nullptr;
  IDataTableMessages* m_pMessages = nullptr;
  IDataTableEventLog* m_pEventLog = nullptr;
  // The window side that InitDataTable made for the main window.
  std::unique_ptr<CDataTableWidgets> m_pOwnWidgets;
  std::unique_ptr<CDataTableView> m_pOwnTableView;
};
