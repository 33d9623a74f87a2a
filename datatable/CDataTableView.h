// CDataTableView: the state table view, one row per name with its value, kind, 3D objects and description.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "datatable/DataTableSeams.h"
#include "datatable/NameIndex.h"

class QString;
class QTableWidget;
class QTableWidgetItem;
class CQtDataTable;

// Rows are only added, never removed; a view that sorts its rows gets each new row in its place,
// so adding names never sorts the whole view again. A name added while the view sorts is shown red,
// an updated value blue, and the 3D-object cell of an object the host did not find red. While
// the main window and the automation-system panel are both hidden, value updates are only
// remembered (one entry per name) and shown at the next update made while one of them is shown.
class CDataTableView : public IDataTableView {
 public:
  CDataTableView(CQtDataTable& table, QTableWidget* pTableWidget);

  void InitTableView() override;
  bool IsSortingEnabled() override;
  void SetSortingEnabled(bool bEnabled) override;
  void AddTableRow(const char* name, const char* kind, bool bMarkNew, int iDecimals) override;
  void UpdateTableRow(const char* name, int iDecimals) override;
  void UpdateTableRowByKey(const SNameKey& key, int iDecimals) override;
  void RebuildRowIndex() override;
  void MarkObjectRow(const char* objects, bool bMissing) override;
  int GetTableRow(const char* name) override;
  void BeginWidgetRows() override;
  void EndWidgetRows() override;

  // Selects the next cell whose text begins with the text (case-blind); the same text again
  // moves on to the next match, wrapping to the first.
  void FindInTable(const QString& sText);
  // Puts a narrow text on the system clipboard.
  static void CopyToClipboard(const char* text);

  QTableWidget* TableWidget() const { return m_pQDTableWidget; }

 private:
  void ShowValue(int iRow, const std::string& sName, int iDecimals);
  // Where a row of these five cells goes: at the end, or in a sorted view in its place.
  int InsertionRow(QTableWidgetItem* const apItems[5]) const;

  CQtDataTable& m_Table;
  QTableWidget* m_pQDTableWidget;
  // The row of each name, kept as its name cell: the row follows the cell however the user
  // sorts the view.
  std::unordered_map<std::string, QTableWidgetItem*> m_mapRowIndex;
  // Value updates put off while the windows are hidden: name and number of decimals, -1 for a
  // name with no update put off. A name once entered stays (the map only grows), so that
  // putting off an update is a look-up by C string, without building a key; the names put
  // off since the last visible update are listed in the order they came.
  using PendingRow = std::pair<const std::string, int>;
  std::unordered_map<std::string, int> m_mapPendingRowUpdates;
  CNameIndex<PendingRow> m_PendingRowIndex;
  std::vector<PendingRow*> m_vecPendingRows;
};
