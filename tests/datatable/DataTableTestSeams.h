// Test doubles of the state table's window side: they record what the table would show.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datatable/CQtDataTable.h"
#include "datatable/DataTableSeams.h"

// Records every call the table makes to its widgets, table view, boxes and event log.
class CRecordingSeams : public IDataTableWidgets,
                        public IDataTableView,
                        public IDataTableMessages,
                        public IDataTableEventLog {
 public:
  // One AddTableRow call with its arguments; rows keeps them in call order, so tests can check
  // both which rows were added and the order they were added in.
  struct SRow {
    std::string sName, sKind;
    bool bMarkNew;
    int iDecimals;
  };
  // RefreshState keeps only the name, the value and the bAlsoPlainWidgets flag and drops its last
  // two flags, so tests cannot check those two.
  struct SRefresh {
    std::string sName;
    double dValue;
    bool bAlsoPlainWidgets;
  };
  // One ShowWarning call. It is recorded before onBox runs, so the callback can already find its
  // own box at the back of boxes.
  struct SBox {
    std::string sTitle, sText;
    EDataTableBoxButton eButton;
  };
  // AddLogEntry keeps the text and the kind and drops its third argument.
  struct SLog {
    std::string sText;
    int iKind;
  };

  // Installs every seam on the table.
  void InstallOn(CQtDataTable& table) {
    // The same object is passed for all four roles, so every call the table makes to its window
    // side lands in the vectors and counters below.
    table.SetWidgets(this);
    table.SetTableView(this);
    table.SetMessages(this);
    table.SetEventLog(this);
  }

  void BindWidgets() override { ++iBindCalls; }
  void RefreshState(const char* name, double value, bool bAlsoPlainWidgets, bool, bool) override {
    refreshes.push_back({name, value, bAlsoPlainWidgets});
  }
  void BlinkLeds(double dSelector, bool bPhase) override { blinks.emplace_back(dSelector, bPhase); }

  void InitTableView() override { ++iInitViewCalls; }
  // bSorting starts false. SetSortingEnabled adds one to iSortingSwitches on every call, even when
  // the value does not change.
  bool IsSortingEnabled() override { return bSorting; }
  void SetSortingEnabled(bool bEnabled) override {
    bSorting = bEnabled;
    ++iSortingSwitches;
  }
  void AddTableRow(const char* name, const char* kind, bool bMarkNew, int iDecimals) override {
    rows.push_back({name, kind, bMarkNew, iDecimals});
  }
  void UpdateTableRow(const char* name, int iDecimals) override { updates.emplace_back(name, iDecimals); }
  void RebuildRowIndex() override { ++iRebuilds; }
  void MarkObjectRow(const char* objects, bool bMissing) override { marked.emplace_back(objects, bMissing); }
  // Always answers -1, so the table finds no row for any name.
  int GetTableRow(const char*) override { return -1; }
  // BeginWidgetRows and EndWidgetRows set bSorting directly and leave iSortingSwitches alone, so a
  // test can tell these calls apart from SetSortingEnabled calls.
  void BeginWidgetRows() override { bSorting = false; }
  void EndWidgetRows() override { bSorting = true; }

  void ShowWarning(const std::string& sTitle, const std::string& sText,
                   EDataTableBoxButton eButton) override {
    boxes.push_back({sTitle, sText, eButton});
    if (onBox) onBox();  // what runs in the box's nested event loop
  }

  void AddLogEntry(const char* text, int kind, const char*) override { log.push_back({text, kind}); }
  // The log-comment calls report success and an offset of 0 without storing anything;
  // GetLogComment writes nothing into the buffer.
  bool SetLogComment(int, const char*, int, const char*) override { return true; }
  bool RemoveLogComment(int) override { return true; }
  int GetLogCommentOffset(int) override { return 0; }
  bool GetLogComment(int, char*) override { return true; }

  int iBindCalls = 0, iInitViewCalls = 0, iRebuilds = 0, iSortingSwitches = 0;
  bool bSorting = false;
  std::vector<SRow> rows;
  std::vector<std::pair<std::string, int>> updates;
  std::vector<SRefresh> refreshes;
  std::vector<std::pair<double, bool>> blinks;
  std::vector<std::pair<std::string, bool>> marked;
  std::vector<SBox> boxes;
  std::vector<SLog> log;
  std::function<void()> onBox;
};

// The table with its protected parts opened for tests.
class CTestDataTable : public CQtDataTable {
 public:
  using CQtDataTable::m_hChanged2DButStatesMutex;
  using CQtDataTable::m_map3D2ndObjects;
  using CQtDataTable::m_map3DObjects;
  using CQtDataTable::m_mapDescriptions;
  using CQtDataTable::m_setButtons;
  using CQtDataTable::m_setPulseButtons;
  using CQtDataTable::m_setSliders;

  // GetProcessCommandLine returns this text, and a test may change it before the table reads it.
  std::string sCommandLine = "Tolvek3D_KRV";
  std::string GetProcessCommandLine() const override { return sCommandLine; }

  // Ties a name to 3D objects as the description file would.
  void Tie(const std::string& sName, const std::string& sObjects, const std::string& s2ndObjects = "") {
    // A repeated name overwrites its earlier objects. The second objects are stored only when
    // non-empty, so calling again with an empty text leaves an earlier second entry in place.
    m_map3DObjects[sName] = sObjects;
    if (!s2ndObjects.empty()) m_map3D2ndObjects[sName] = s2ndObjects;
  }
  // m_setSliders is a set, so marking a name twice keeps it once.
  void MarkSlider(const std::string& sName) { m_setSliders.insert(sName); }
};
