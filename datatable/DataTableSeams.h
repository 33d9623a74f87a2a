// The state table's connections to its surroundings: widgets, table view, boxes, event log.
#pragma once

#include <string>

#include "datatable/NameIndex.h"

// The state table itself knows no window. What it shows goes through these small interfaces,
// which the 2D engine's window side implements and installs on the table before InitDataTable
// (CQtDataTable::SetWidgets and its companions). A table without them works the same, showing
// nothing, and its warnings go to the platform's message boxes. Texts are narrow texts in the
// system 8-bit code page.

// The named widgets of the main window: binding, refresh of their values and LED blinking.
class IDataTableWidgets {
 public:
  virtual ~IDataTableWidgets() = default;
  // Binds every named widget below the main window; called once by InitDataTable.
  virtual void BindWidgets() = 0;
  // Shows a value on every widget bound to the name.
  virtual void RefreshState(const char* name, double value, bool bAlsoPlainWidgets, bool bNoDeferral,
                            bool bForce) = 0;
  // The same for a name whose key (a NUL-terminated name, its length and hash) is known already.
  virtual void RefreshStateByKey(const SNameKey& key, double value, bool bAlsoPlainWidgets, bool bNoDeferral,
                                 bool bForce) {
    RefreshState(key.szName, value, bAlsoPlainWidgets, bNoDeferral, bForce);
  }
  // Flashes the LEDs marked for blinking: selector 3 for the slow phase, 4 for the fast one.
  virtual void BlinkLeds(double dSelector, bool bPhase) = 0;
};

// The state table view: one row per name with its value, kind, 3D objects and description.
class IDataTableView {
 public:
  virtual ~IDataTableView() = default;
  // Makes the view ready while the table is initialised (header shown, sorting off).
  virtual void InitTableView() = 0;
  virtual bool IsSortingEnabled() = 0;
  virtual void SetSortingEnabled(bool bEnabled) = 0;
  // Adds the name's row and indexes it: at the end, or, while the view sorts its rows, in its place
  // by the view's order, so that sorting stays on and nothing else moves.
  virtual void AddTableRow(const char* name, const char* kind, bool bMarkNew, int iDecimals) = 0;
  virtual void UpdateTableRow(const char* name, int iDecimals) = 0;
  // The same for a name whose key (a NUL-terminated name, its length and hash) is known already.
  virtual void UpdateTableRowByKey(const SNameKey& key, int iDecimals) {
    UpdateTableRow(key.szName, iDecimals);
  }
  virtual void RebuildRowIndex() = 0;
  virtual void MarkObjectRow(const char* objects, bool bMissing) = 0;
  // Around the rows of the bound widgets: before them sorting goes off and the columns get their
  // widths; after them the rows are sorted by name and sorting goes on.
  virtual void BeginWidgetRows() = 0;
  virtual void EndWidgetRows() = 0;
  // The row of the name, -1 when it has none.
  virtual int GetTableRow(const char* name) = 0;
};

// Buttons of the table's warning boxes.
enum EDataTableBoxButton { DATATABLE_BOX_IGNORE, DATATABLE_BOX_OK };

// Warning boxes of the table, shown with the main window as parent. A box may run a nested
// event loop in which the main window's timer calls the table again.
class IDataTableMessages {
 public:
  virtual ~IDataTableMessages() = default;
  virtual void ShowWarning(const std::string& sTitle, const std::string& sText,
                           EDataTableBoxButton eButton) = 0;
};

// The event log of the main window's alarm system, to which the table passes its log lines.
class IDataTableEventLog {
 public:
  virtual ~IDataTableEventLog() = default;
  virtual void AddLogEntry(const char* text, int kind, const char* time) = 0;
  virtual bool SetLogComment(int row, const char* text, int kind, const char* time) = 0;
  virtual bool RemoveLogComment(int row) = 0;
  virtual int GetLogCommentOffset(int row) = 0;
  virtual bool GetLogComment(int row, char* text) = 0;
};
