// CQtDataTable_Interface: the state-table contract between the host, the plug-in and the 2D engine.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include <boost/property_tree/ptree.hpp>

#include "shared/DataTableRecords.h"

// 197 virtual operations over the named plant states, each with a body that does nothing (or
// answers false, 0 or an empty record). The 2D engine implements them; a host without a 2D
// engine for a module uses an object of this class itself.
//
// The order of declaration is the order of the virtual table and must never change: all three
// deliverables call these operations by slot. Overloads of one name are declared in slot order.
// There is deliberately no virtual destructor: each implementation is destroyed by its owner.
class CQtDataTable_Interface {
 public:
  // Data-table files, set-ups and pressed buttons (slots 0 to 9).
  virtual int ExchangeAsSlave(const char* dir, const char* path) { return 0; }
  virtual int ExchangeAsMaster(const char* dir, const char* path) { return 0; }
  virtual int RecordSnapshot(const char* dir, const char* path) { return 0; }
  virtual bool DeletePath(const char* path, const char* unused) { return false; }
  virtual void SaveSetup(boost::property_tree::ptree& tree, const char* path) {}
  virtual void LoadSetup(boost::property_tree::ptree& tree, const char* path) {}
  // Removes the first direct child of the tree whose key is name.
  virtual void RemoveSetup(boost::property_tree::ptree& tree, const char* name) {
    if (!name) return;
    for (auto it = tree.begin(); it != tree.end(); ++it) {
      if (it->first == name) {
        tree.erase(it);
        return;
      }
    }
  }
  virtual bool Reserved007() { return false; }
  virtual void GetPressedButtons(std::unordered_map<std::string, int>& buttons) {}
  virtual void FreeButtonsMap(std::unordered_map<std::string, int>& buttons) {}

  // Kinds of names, button events and changes for 3D objects (slots 10 to 29).
  virtual int GetStatesCount() { return 0; }
  virtual void MarkMissingObject(const char* objects, bool found) {}
  virtual bool IsObjectNotMissing(const char* objects) { return false; }
  virtual bool IsState(const char* name) { return false; }
  virtual bool IsParameter(const char* name) { return false; }
  virtual bool IsButton(const char* name) { return false; }
  virtual bool IsSlider(const char* name) { return false; }
  virtual void AddButton(const char* name) {}
  virtual bool Exists(const char* name) { return false; }
  virtual bool Is2DButtonPressed(const char* name) { return false; }
  virtual void Set2DButtonPressed(const char* name, bool pulse) {}
  virtual void QueueButtonValue(const char* name) {}
  virtual void PressObjectButtons(const char* objectName) {}
  virtual void OnObjectButtonsPressed(const char* objectName) {}
  virtual void SetStateByObject(const char* objectName, bool buttonsOnly, int value, bool updateWidgets) {}
  virtual void SetParameterByObject(const char* objectName, bool unused, float value, bool updateWidgets) {}
  virtual SChangedStateRecord PopChangedState() {
    SChangedStateRecord record;
    std::memset(&record, 0, sizeof(record));
    return record;
  }
  virtual SChangedParameterRecord PopChangedParameter() {
    SChangedParameterRecord record;
    std::memset(&record, 0, sizeof(record));
    return record;
  }
  virtual void QueueAllObjectStates() {}
  // Whether GS(name), called through the virtual table, equals value; dt and delay are ignored.
  virtual bool SetStateDelayedCheck(double dt, double delay, const char* name, int value) {
    return GS(name) == value;
  }

  // Setting and reading states and parameters (slots 30 to 39).
  virtual void SS(const char* name, int value, const char* description, const char* objectName,
                  bool updateWidgets) {}
  virtual void SS(const char* name, int value, bool updateWidgets, bool from3D, bool noTableRow,
                  bool forceTableRow) {}
  virtual void SS(double dt, double delay, const char* name, int value) {}
  virtual int GS(const char* name, bool silent) { return 0; }
  virtual int GS(const char* name) { return 0; }
  virtual void SP(const char* name, double value, const char* description, bool updateWidgets) {}
  virtual void SP(const char* name, double value, bool updateWidgets, bool from3D, bool noTableRow) {}
  virtual void SP(double dt, double delay, const char* name, double value) {}
  virtual double GP(const char* name, bool silent) { return 0.0; }
  virtual double GP(const char* name) { return 0.0; }

  // Steps and ramps (slots 40 to 52).
  virtual void IncState(const char* name, int delta, int max) {}
  virtual void IncState(const char* name, int delta) {}
  virtual void IncParameter(double dt, const char* name, double rate, double max, int mode) {}
  virtual void IncParameter(double dt, const char* name, double rate, double max) {}
  virtual void IncParameter(const char* name, double delta, double max) {}
  virtual void IncParameter(const char* name, double delta) {}
  virtual void DecParameter(double dt, const char* name, double rate, double min, int mode) {}
  virtual void DecParameter(double dt, const char* name, double rate, double min) {}
  virtual void DecParameter(const char* name, double delta, double min) {}
  virtual void DecParameter(const char* name, double delta) {}
  virtual void MoveParameterTo(double dt, const char* name, double rateUp, double rateDown, double target,
                               int mode) {}
  virtual void MoveParameterTo(double dt, const char* name, double rateUp, double rateDown, double target) {}
  virtual void MoveParameterTo(const char* name, double up, double down, double target) {}

  // Tests and setters of state values, blink phases (slots 53 to 64).
  virtual bool IsOn(const char* name) { return false; }
  virtual bool IsOff(const char* name) { return false; }
  virtual bool IsState2(const char* name) { return false; }
  virtual bool IsState3(const char* name) { return false; }
  virtual bool IsState4(const char* name) { return false; }
  virtual void SetOn(const char* name) {}
  virtual void SetOff(const char* name) {}
  virtual void SetState2(const char* name) {}
  virtual void SetState3(const char* name) {}
  virtual void SetState4(const char* name) {}
  virtual bool GetSlowBlink() { return false; }
  virtual bool GetFastBlink() { return false; }

  // Event log and alarms (slots 65 to 78). text holds 128 bytes, time 9, alarms 38 entries.
  virtual bool GetLogEntry(int index, char* text, char* time, int* kind) { return false; }
  virtual void ClearLog() {}
  virtual int GetLogCount() { return 0; }
  virtual bool Reserved068(int, int) { return false; }
  virtual int Reserved069() { return 0; }
  virtual bool Reserved070(int, int) { return false; }
  virtual int Reserved071() { return 0; }
  virtual bool Reserved072(int) { return false; }
  virtual void GetAlarms(SAlarmEntry* alarms) {}
  virtual void SetAlarms(const SAlarmEntry* alarms) {}
  virtual void SetLogList(SLogList* lines) {}
  virtual bool SetAlarm(bool active, const char* name, int group) { return false; }
  virtual bool IsAnyAlarmUnsilenced() { return false; }
  virtual void SilenceAlarms() {}

  // Reserved (slots 79 to 102).
  virtual void Reserved079() {}
  virtual bool Reserved080() { return false; }
  virtual void Reserved081() {}
  virtual int Reserved082() { return 0; }
  virtual int Reserved083() { return 0; }
  virtual int Reserved084() { return 0; }
  virtual int Reserved085() { return 0; }
  virtual int Reserved086() { return 0; }
  virtual int Reserved087() { return 0; }
  virtual int Reserved088() { return 0; }
  virtual int Reserved089() { return 0; }
  virtual int Reserved090() { return 0; }
  virtual int Reserved091() { return 0; }
  virtual int Reserved092() { return 0; }
  virtual void Reserved093() {}
  virtual void Reserved094() {}
  virtual void Reserved095(int) {}
  virtual double Reserved096() { return 0.0; }
  virtual void Reserved097(int) {}
  virtual void Reserved098(int) {}
  virtual void Reserved099() {}
  virtual void Reserved100(int) {}
  virtual void Reserved101() {}
  virtual void Reserved102() {}

  // Windows of the 2D engine (slots 103 to 108).
  virtual void ShowEventLog() {}
  virtual void ShowResources() {}
  virtual void ShowFaultsSimulation() {}
  virtual void ShowScenarioEditor() {}
  virtual void ShowIAS() {}
  virtual void CloseIAS() {}

  // Reserved (slots 109 to 142).
  virtual void Reserved109() {}
  virtual void Reserved110() {}
  virtual void Reserved111() {}
  virtual void Reserved112() {}
  virtual void Reserved113() {}
  virtual void Reserved114() {}
  virtual void Reserved115() {}
  virtual void Reserved116() {}
  virtual void Reserved117() {}
  virtual void Reserved118() {}
  virtual void Reserved119() {}
  virtual void Reserved120() {}
  virtual void Reserved121() {}
  virtual void Reserved122() {}
  virtual void Reserved123() {}
  virtual void Reserved124() {}
  virtual void Reserved125() {}
  virtual void Reserved126() {}
  virtual void Reserved127() {}
  virtual void Reserved128() {}
  virtual void Reserved129() {}
  virtual void Reserved130() {}
  virtual void Reserved131() {}
  virtual void Reserved132() {}
  virtual void Reserved133() {}
  virtual void Reserved134() {}
  virtual void Reserved135() {}
  virtual void Reserved136() {}
  virtual void Reserved137() {}
  virtual void Reserved138() {}
  virtual void Reserved139() {}
  virtual void Reserved140() {}
  virtual void Reserved141() {}
  virtual void Reserved142() {}

  // Scenarios, trends and faults (slots 143 to 152).
  virtual void StartScenarioFile(const char* file) {}
  virtual void StopScenario() {}
  virtual void ShowTrends() {}
  virtual void Reserved146() {}
  virtual void SetFaultStatus(int index, bool on) {}
  virtual void start_Simulation() {}
  virtual void ClearAllFaults() {}
  virtual void ClearScenario() {}
  virtual void StartScenario() {}
  virtual void AddScenarioEvent(int faultIndex, int delaySeconds, int unused) {}

  // Settings, event-log comments and the last pressed button (slots 153 to 164).
  virtual void SetDoNotShowNotFoundMessages() {}
  virtual void WriteDuplicatedAssigmentsInXLS() {}
  virtual void SetPause(bool paused) {}
  virtual void SetSpareValue(int value) {}
  virtual bool IsMasterFileMissing() { return false; }
  virtual void AddLogEntry(const char* text, int kind, const char* time) {}
  virtual bool SetLogComment(int row, const char* text, int kind, const char* time) { return false; }
  virtual bool RemoveLogComment(int row) { return false; }
  virtual int GetLogCommentOffset(int row) { return -1; }
  // text holds 1024 bytes.
  virtual bool GetLogComment(int row, char* text) { return false; }
  virtual bool IsLastPressed2DButton(const char* name) { return false; }
  virtual void ClearLastPressed2DButton() {}

  // Recorder and station exchange (slots 165 to 196). Out-texts hold 255 or 260 bytes as named.
  virtual void SetRecording(int on) {}
  virtual void SetPlayback(int playing, int offsetSeconds, int mode) {}
  virtual void OpenRecord(const char* moduleName) {}
  virtual void DeleteSelectedRecord() {}
  virtual int IsPlaying() { return 0; }
  virtual void SetStationNumbers(int slaveNo, int slavesCount) {}
  virtual void SetRecordName(const char* name) {}
  virtual void SetNewRecordName(const char* name) {}
  virtual void CloseRecord() {}
  virtual void SetDataPath(const char* path) {}
  virtual int DeleteRecordFolder(const char* path) { return 0; }
  virtual void SetSelectedRecord(const char* name) {}
  virtual void GetRecorderStatus(int* recording, int* playing, int* length, int* position, int* mode,
                                 int64_t* start, int64_t* end, int64_t* now, SViewBlock* view, int* status) {}
  virtual void GetDataPath255(char* path) {}
  virtual void SetViewBlock(const SViewBlock* block) {}
  virtual void GetViewBlock(SViewBlock* block) {}
  virtual void GetMasterViewBlock(SViewBlock* block) {}
  virtual int IsSnapshotRead() { return 0; }
  virtual int IsNextViewRead() { return 0; }
  virtual int IsRecording() { return 0; }
  virtual void GetNewRecordName(char* name) {}
  virtual int64_t GetRecordStart() { return 0; }
  virtual int GetPlaying() { return 0; }
  virtual int GetPlaybackMode() { return 0; }
  virtual void GetRecordName(char* name) {}
  virtual void GetDataPath(char* path) {}
  virtual void GetSlaveFolder(char* path) {}
  virtual int64_t GetRecordCurrentTime() { return 0; }
  virtual int64_t GetLastPlaybackTick() { return 0; }
  virtual int64_t GetPlaybackClock() { return 0; }
  virtual int64_t GetPlaybackOffset() { return 0; }
  virtual int64_t GetRecordEnd() { return 0; }
};
