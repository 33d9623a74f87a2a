// CDataTableView: rows, row index, colours, put-off updates, search and copy of the state table view.
#include "datatable/CDataTableView.h"

#include <algorithm>
#include <cstring>

#include <QColor>
#include <QHeaderView>
#include <QTableWidget>
#include <QWidget>

#include "platform/Windows.h"
#include "datatable/CMutexLock.h"
#include "datatable/CQtDataTable.h"
#include "datatable/CTableWidgetItem.h"
#include "datatable/DataTableQtText.h"

namespace {

using DataTableText::ToNarrow;
using DataTableText::ToQString;

// The last search, once for the whole process.
QString s_sLastSearch;
// Position within the latest match list. Like s_sLastSearch, it is static, so every view shares
// it.
int s_iSearchIndex = 0;

// Used for the name, value and kind cells; the objects and description cells stay editable.
QTableWidgetItem* ReadOnly(QTableWidgetItem* pItem) {
  pItem->setFlags(pItem->flags() & ~Qt::ItemIsEditable);
  return pItem;
}

}  // namespace

// The view keeps a reference to the table and does not own it.
CDataTableView::CDataTableView(CQtDataTable& table, QTableWidget* pTableWidget)
    : m_Table(table), m_pQDTableWidget(pTableWidget) {}

void CDataTableView::InitTableView() {
  m_pQDTableWidget->horizontalHeader()->setVisible(true);
  // The view starts unsorted, so InsertionRow appends until EndWidgetRows turns sorting on.
  m_pQDTableWidget->setSortingEnabled(false);
}

bool CDataTableView::IsSortingEnabled() { return m_pQDTableWidget->isSortingEnabled(); }

void CDataTableView::SetSortingEnabled(bool bEnabled) { m_pQDTableWidget->setSortingEnabled(bEnabled); }

void CDataTableView::BeginWidgetRows() {
  // With sorting off during binding, each new row is appended and the widget does not re-sort
  // after every insert. Widths are set for columns 0, 1 and 3 only.
  m_pQDTableWidget->setSortingEnabled(false);
  m_pQDTableWidget->setColumnWidth(0, 200);
  m_pQDTableWidget->setColumnWidth(1, 60);
  m_pQDTableWidget->setColumnWidth(3, 120);
}

void CDataTableView::EndWidgetRows() {
  // A single sort by name when binding ends. After it, sorting is on and later AddTableRow calls
  // place each row by binary search.
  m_pQDTableWidget->sortItems(0, Qt::AscendingOrder);
  m_pQDTableWidget->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  m_pQDTableWidget->setSortingEnabled(true);
}

// ---- Rows ----

void CDataTableView::AddTableRow(const char* name, const char* kind, bool bMarkNew, int iDecimals) {
  const std::string sName = name ? name : "";
  std::string sDescription, sObjects, s2ndObjects;
  {
    CMutexLock lock(m_Table.m_hDescriptionsMutex);
    // operator[] on these three maps inserts an empty entry for a name that is not yet known. The
    // value map uses find, so a missing value shows as 0.
    sDescription = m_Table.m_mapDescriptions[sName];
  }
  {
    CMutexLock lock(m_Table.m_h3DObjectsMutex);
    sObjects = m_Table.m_map3DObjects[sName];
  }
  {
    CMutexLock lock(m_Table.m_h3D2ndObjectsMutex);
    s2ndObjects = m_Table.m_map3D2ndObjects[sName];
  }
  double value = 0.0;
  {
    CMutexLock lock(m_Table.m_hValuesMutex);
    auto it = m_Table.m_mapValues.find(sName);
    if (it != m_Table.m_mapValues.end()) value = it->second;
  }

  QTableWidgetItem* apItems[5];
  apItems[0] = ReadOnly(new CTableWidgetItem(ToQString(sName)));
  if (bMarkNew) apItems[0]->setForeground(QColor("red"));
  // The value uses fixed notation: 2 decimals turn 3.14159 into "3.14".
  apItems[1] = ReadOnly(new CTableWidgetItem(QString::number(value, 'f', iDecimals)));
  apItems[2] = ReadOnly(new CTableWidgetItem(ToQString(kind ? kind : "")));
  // Objects "A" with second objects "B" show as "A/B"; without second objects the cell shows just
  // "A".
  const std::string sObjectText = s2ndObjects.empty() ? sObjects : sObjects + "/" + s2ndObjects;
  apItems[3] = new QTableWidgetItem(ToQString(sObjectText));
  apItems[4] = new QTableWidgetItem(ToQString(sDescription));

  // The row is found before insertRow, because the search reads the existing rows.
  const int iRow = InsertionRow(apItems);
  m_pQDTableWidget->insertRow(iRow);
  // Only as many cells as the widget has columns are handed over, up to 5. The rest were never
  // given to the widget and are deleted here; with 3 columns, cells 3 and 4 go.
  const int iColumns = std::min(m_pQDTableWidget->columnCount(), 5);
  for (int c = 0; c < iColumns; ++c) m_pQDTableWidget->setItem(iRow, c, apItems[c]);
  for (int c = iColumns; c < 5; ++c) delete apItems[c];
  if (iColumns > 0) {
    CMutexLock lock(m_Table.m_hRowIndexMutex);
    // The name cell is stored rather than a row number, so a later sort by the user does not stale
    // the index. With zero columns the name cell was deleted, so nothing is stored.
    m_mapRowIndex[sName] = apItems[0];
  }
}

int CDataTableView::InsertionRow(QTableWidgetItem* const apItems[5]) const {
  const int iRows = m_pQDTableWidget->rowCount();
  if (!m_pQDTableWidget->isSortingEnabled()) return iRows;
  const QHeaderView* pHeader = m_pQDTableWidget->horizontalHeader();
  const int iColumn = pHeader->sortIndicatorSection();
  if (iColumn < 0 || iColumn >= 5 || iColumn >= m_pQDTableWidget->columnCount()) return iRows;
  // The first row that does not come before the new one in the view's order, found as the table
  // widget finds the place of an item that changes in a sorted view; so the widget leaves the
  // row where it is put. Rows without an item in that column stay at the end.
  const QTableWidgetItem& item = *apItems[iColumn];
  const bool bAscending = pHeader->sortIndicatorOrder() == Qt::AscendingOrder;
  // Example, ascending by name with rows "A", "C", "D" and new "B": middle 1 ("C") is not before
  // "B", so high becomes 1. Middle 0 ("A") is before "B", so low becomes 1, and the row goes at 1.
  int iLow = 0, iHigh = iRows;
  while (iLow < iHigh) {
    const int iMiddle = iLow + (iHigh - iLow) / 2;
    const QTableWidgetItem* pOther = m_pQDTableWidget->item(iMiddle, iColumn);
    const bool bBefore = pOther && (bAscending ? *pOther < item : item < *pOther);
    if (bBefore)
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  return iLow;
}

void CDataTableView::ShowValue(int iRow, const std::string& sName, int iDecimals) {
  // value starts at 0.0 before FindValue. A missing value cell is created read-only, and every
  // shown update is painted blue.
  double value = 0.0;
  m_Table.FindValue(sName, value);
  QTableWidgetItem* pItem = m_pQDTableWidget->item(iRow, 1);
  if (!pItem) {
    pItem = ReadOnly(new CTableWidgetItem());
    m_pQDTableWidget->setItem(iRow, 1, pItem);
  }
  pItem->setText(QString::number(value, 'f', iDecimals));
  pItem->setForeground(QColor("blue"));
}

void CDataTableView::UpdateTableRow(const char* name, int iDecimals) {
  UpdateTableRowByKey(CNameIndex<PendingRow>::MakeKey(name ? name : ""), iDecimals);
}

void CDataTableView::UpdateTableRowByKey(const SNameKey& key, int iDecimals) {
  const char* const name = key.szName;
  QWidget* pMain = m_Table.m_pParentWidget;
  // Updates are put off only when the main window is missing or hidden and the automation-system
  // panel is not visible either.
  const bool bMainHidden = !pMain || pMain->isHidden();
  CMutexLock lock(m_Table.m_hPendingRowUpdatesMutex);
  if (bMainHidden && !m_Table.IsIASWindowVisible()) {
    PendingRow* pPending = m_PendingRowIndex.Find(key);
    if (!pPending) {
      // unordered_map elements keep their address when the map rehashes, so the pointers held in
      // the index and in the list stay valid as the map grows.
      pPending = &*m_mapPendingRowUpdates.emplace(std::string(name, key.uLength), -1).first;
      m_PendingRowIndex.Add(key, pPending);
    }
    // A -1 marks a name that is not yet queued, so each name is queued once. Later updates only
    // replace its decimals.
    if (pPending->second < 0) m_vecPendingRows.push_back(pPending);
    pPending->second = iDecimals;
    return;
  }
  for (PendingRow* pPending : m_vecPendingRows) {
    const int iRow = GetTableRow(pPending->first.c_str());
    if (iRow >= 0) ShowValue(iRow, pPending->first, pPending->second);
    // Resetting to -1 lets the next hidden update queue this name again.
    pPending->second = -1;
  }
  m_vecPendingRows.clear();
  // Put-off rows are shown first, then the current one.
  const int iRow = GetTableRow(name);
  if (iRow >= 0) ShowValue(iRow, name, iDecimals);
}

void CDataTableView::RebuildRowIndex() {
  CMutexLock lock(m_Table.m_hRowIndexMutex);
  const int iRows = m_pQDTableWidget->rowCount();
  // Adds or overwrites an entry for each name cell; entries are never removed here.
  for (int i = 0; i < iRows; ++i)
    if (QTableWidgetItem* pItem = m_pQDTableWidget->item(i, 0))
      m_mapRowIndex[ToNarrow(pItem->text())] = pItem;
}

int CDataTableView::GetTableRow(const char* name) {
  CMutexLock lock(m_Table.m_hRowIndexMutex);
  auto it = m_mapRowIndex.find(name ? name : "");
  // row() reports the cell's current row after any sort; an unknown name gives -1.
  return it == m_mapRowIndex.end() ? -1 : it->second->row();
}

void CDataTableView::MarkObjectRow(const char* objects, bool bMissing) {
  const std::vector<std::string> names =
      m_Table.NamesOfObject(m_Table.m_map3DObjects, m_Table.m_h3DObjectsMutex, objects ? objects : "");
  // Only the first name tied to the objects has its cell marked: red when missing, black when
  // found.
  if (names.empty()) return;
  const int iRow = GetTableRow(names.front().c_str());
  if (iRow < 0) return;
  if (QTableWidgetItem* pItem = m_pQDTableWidget->item(iRow, 3))
    pItem->setForeground(QColor(bMissing ? "red" : "black"));
}

// ---- Search and clipboard ----

void CDataTableView::FindInTable(const QString& sText) {
  if (sText.isEmpty()) return;
  // MatchStartsWith without MatchCaseSensitive matches case-blind, across every column.
  const QList<QTableWidgetItem*> found = m_pQDTableWidget->findItems(sText, Qt::MatchStartsWith);
  if (found.isEmpty()) return;
  if (sText == s_sLastSearch) {
    // Repeating the same text steps to the next match and wraps to 0; a new text starts at the
    // first match.
    if (++s_iSearchIndex >= found.size()) s_iSearchIndex = 0;
  } else {
    s_iSearchIndex = 0;
  }
  s_sLastSearch = sText;
  m_pQDTableWidget->setCurrentItem(found.at(s_iSearchIndex));
}

void CDataTableView::CopyToClipboard(const char* text) {
  if (!text) return;
  const size_t iSize = std::strlen(text) + 1;
  // The copy includes the terminating zero. The clipboard needs a movable global block.
  HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, iSize);
  if (!hMemory) return;
  std::memcpy(GlobalLock(hMemory), text, iSize);
  GlobalUnlock(hMemory);
  if (!OpenClipboard(nullptr)) {
    // When the clipboard cannot be opened, the block is freed because nothing has taken it.
    GlobalFree(hMemory);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, hMemory);  // the clipboard owns the block from here on
  CloseClipboard();
}
