// CAlarmSystem: the event log, its comment lines and the two tables that show it.
#include "datatable/CAlarmSystem.h"

#include <algorithm>
#include <cstring>

#include <QColor>
#include <QString>
#include <QTableWidget>

#include "platform/Windows.h"
#include "datatable/DataTableQtText.h"
#include "datatable/DataTableText.h"

namespace {

// The text colour of a line by its kind; kinds outside 0 to 4 are shown like events.
QColor ColorOfKind(int iKind) {
  // Kind 3 (event) has no case of its own and falls to black with any unknown kind. Grey, the
  // kind-4 colour, is also used when an existing comment's text is rewritten in place.
  switch (iKind) {
    case 0:
      return QColor("red");
    case 1:
      return QColor("blue");
    case 2:
      return QColor("green");
    case 4:
      return QColor("grey");
    default:
      return QColor("black");
  }
}

QTableWidgetItem* TextItem(const SLogEntry& line, const QColor& color) {
  auto* pItem = new QTableWidgetItem(DataTableText::ToQString(line.sText));
  pItem->setForeground(color);
  return pItem;
}

// Fills a row as a new line: time and text, or number, time and text.
void FillLogRow(QTableWidget* table, int iRow, const SLogEntry& line) {
  // A two-column table gets time and text. A three-column table also gets a leading "N." label,
  // where N is the table's row count after the insert, not the row's position. Tables with any
  // other column count are left with an empty row.
  const QString qsTime = QString::fromLatin1(line.sTime);
  if (table->columnCount() == 2) {
    table->setItem(iRow, 0, new QTableWidgetItem(qsTime));
    table->setItem(iRow, 1, TextItem(line, ColorOfKind(line.iKind)));
  } else if (table->columnCount() == 3) {
    // Example: appending to a table that already holds two rows makes rowCount() 3, so the label
    // is "3."; a row inserted at the top in newest-first mode is numbered the same way.
    table->setItem(iRow, 0, new QTableWidgetItem(QStringLiteral("%1.").arg(table->rowCount())));
    table->setItem(iRow, 1, new QTableWidgetItem(qsTime));
    table->setItem(iRow, 2, TextItem(line, ColorOfKind(line.iKind)));
  }
}

}  // namespace

// The time is cut to at most 8 characters, so "12:34:56.7" becomes "12:34:56". An empty time
// string stays empty, which makes the line a comment line; a null time takes the current time.
SLogEntry CAlarmSystem::MakeLogLine(const char* text, int kind, const char* time) {
  SLogEntry line;
  line.sText = DataTableText::OrEmpty(text);
  line.iKind = kind;
  const std::string sTime =
      time ? std::string(time, strnlen(time, sizeof(line.sTime) - 1)) : CurrentTimeText();
  DataTableText::CopyText(line.sTime, sizeof(line.sTime), sTime);
  return line;
}

// ---- Writing lines ----

void CAlarmSystem::AddLogEntry(const char* text, int kind, const char* time) {
  // The line is built before the lock, so reading the clock does not happen under m_LogMutex. Both
  // tables are written under the same lock as the vector.
  const SLogEntry line = MakeLogLine(text, kind, time);
  std::lock_guard<std::mutex> lock(m_LogMutex);
  m_vecLog.push_back(line);
  AddLogRow(m_pLogTable, line);
  AddLogRow(m_pEventLogTable, line);
}

void CAlarmSystem::SetLogEntryAt(int index, const char* text, int kind, const char* time) {
  // An index past the end grows the log with filler lines that have empty text, empty time and
  // kind 0. Example: size 2 and index 5 give size 6 with fillers at 2 to 4. Their empty time makes
  // the fillers count as comment lines. The tables only get the new line appended, whatever the
  // index.
  if (index < 0) return;
  const SLogEntry line = MakeLogLine(text, kind, time);
  std::lock_guard<std::mutex> lock(m_LogMutex);
  if (static_cast<size_t>(index) >= m_vecLog.size()) m_vecLog.resize(index + 1, SLogEntry{"", {}, 0});
  m_vecLog[index] = line;
  AddLogRow(m_pLogTable, line);
  AddLogRow(m_pEventLogTable, line);
}

// Only the table rows are cleared here, not m_vecLog. The lock is released before the loop because
// SetLogEntryAt takes the non-recursive m_LogMutex itself.
void CAlarmSystem::SetLogList(SLogList* lines) {
  {
    std::lock_guard<std::mutex> lock(m_LogMutex);
    if (m_pLogTable) m_pLogTable->setRowCount(0);
    if (m_pEventLogTable) m_pEventLogTable->setRowCount(0);
  }
  if (!lines) return;
  int n = 0;
  for (const SLogListElement& element : *lines) {
    const SLogListEntry& entry = element.second;
    const std::string sText(entry.szText, strnlen(entry.szText, sizeof(entry.szText)));
    // Entries with empty text or text starting with '0' are skipped. n counts only kept entries,
    // so kept lines are packed from index 0.
    if (sText.empty() || sText[0] == '0') continue;
    char szTime[sizeof(entry.szTime)];
    DataTableText::CopyText(szTime, sizeof(szTime), std::string(entry.szTime, strnlen(entry.szTime, 8)));
    SetLogEntryAt(n++, sText.c_str(), entry.ucKind, szTime);
  }
}

// Only the vector is emptied; rows already in the two tables stay.
void CAlarmSystem::ClearLog() {
  std::lock_guard<std::mutex> lock(m_LogMutex);
  m_vecLog.clear();
}

// ---- Reading lines ----

bool CAlarmSystem::GetLogEntry(int index, char* text, char* time, int* kind) {
  std::lock_guard<std::mutex> lock(m_LogMutex);
  if (index < 0 || static_cast<size_t>(index) >= m_vecLog.size()) return false;
  const SLogEntry& line = m_vecLog[index];
  // The caller's text buffer must hold 128 bytes and the time buffer 9; kind may be null.
  DataTableText::CopyText(text, 128, line.sText);
  DataTableText::CopyText(time, sizeof(line.sTime), line.sTime);
  if (kind) *kind = line.iKind;
  return true;
}

int CAlarmSystem::GetLogCount() {
  std::lock_guard<std::mutex> lock(m_LogMutex);
  return static_cast<int>(m_vecLog.size());
}

// ---- Comment lines ----

int CAlarmSystem::GetLogCommentOffset(int row) {
  // Takes no lock; the callers that change the log hold m_LogMutex while calling it. Returns 1
  // when the line above the row is a comment and 0 when the row itself is one; the line above wins
  // when both are. Example: with [comment, alarm], row 1 gives 1 and row 0 gives 0.
  auto isComment = [this](int i) {
    return i >= 0 && static_cast<size_t>(i) < m_vecLog.size() && m_vecLog[i].sTime[0] == '\0';
  };
  if (row >= 1 && isComment(row - 1)) return 1;
  if (isComment(row)) return 0;
  return -1;
}

bool CAlarmSystem::GetLogComment(int row, char* text) {
  const int iOffset = GetLogCommentOffset(row);
  if (iOffset < 0) return false;
  // The text buffer must hold 1024 bytes.
  DataTableText::CopyText(text, 1024, m_vecLog[row - iOffset].sText);
  return true;
}

// Returns true only when a new line is inserted; editing an existing comment returns false. An
// edit replaces only the text and keeps that line's time and kind.
bool CAlarmSystem::SetLogComment(int row, const char* text, int kind, const char* time) {
  std::lock_guard<std::mutex> lock(m_LogMutex);
  const int iOffset = GetLogCommentOffset(row);
  if (iOffset < 0) {
    // A new line goes before an existing line or after the last one, nowhere else.
    if (row < 0 || static_cast<size_t>(row) > m_vecLog.size()) return false;
    const SLogEntry line = MakeLogLine(text, kind, time);
    m_vecLog.insert(m_vecLog.begin() + row, line);
    InsertLogRow(row, m_pLogTable, line, false);
    InsertLogRow(row, m_pEventLogTable, line, false);
    return true;
  }
  SLogEntry& line = m_vecLog[row - iOffset];
  line.sText = DataTableText::OrEmpty(text);
  // update=true only swaps the text cell of the row, clamped to the table's last row, and paints
  // it grey.
  InsertLogRow(row - iOffset, m_pLogTable, line, true);
  InsertLogRow(row - iOffset, m_pEventLogTable, line, true);
  return false;
}

bool CAlarmSystem::RemoveLogComment(int row) {
  std::lock_guard<std::mutex> lock(m_LogMutex);
  const int iOffset = GetLogCommentOffset(row);
  if (iOffset < 0) return false;
  const int iLine = row - iOffset;
  // Rechecks the computed line index before erasing.
  if (iLine < 0 || static_cast<size_t>(iLine) >= m_vecLog.size()) return false;
  m_vecLog.erase(m_vecLog.begin() + iLine);
  RemoveLogRow(iLine, m_pLogTable);
  RemoveLogRow(iLine, m_pEventLogTable);
  return true;
}

// ---- Table rows ----

void CAlarmSystem::AddLogRow(QTableWidget* table, const SLogEntry& line) {
  if (!table) return;
  // In newest-first mode every line goes to the top row; otherwise it goes to the bottom.
  const int iRow = m_bNewestFirst ? 0 : table->rowCount();
  table->insertRow(iRow);
  FillLogRow(table, iRow, line);
}

void CAlarmSystem::InsertLogRow(int row, QTableWidget* table, const SLogEntry& line, bool update) {
  if (!table || row < 0) return;
  if (update) {
    // An update on an empty table does nothing. An insert is clamped to the end, so a row past the
    // table's size is appended.
    if (table->rowCount() == 0) return;
    const int iRow = std::min(row, table->rowCount() - 1);
    const int iTextColumn = table->columnCount() == 3 ? 2 : 1;
    table->setItem(iRow, iTextColumn, TextItem(line, ColorOfKind(4)));
    return;
  }
  const int iRow = std::min(row, table->rowCount());
  table->insertRow(iRow);
  FillLogRow(table, iRow, line);
}

void CAlarmSystem::RemoveLogRow(int row, QTableWidget* table) {
  // A row out of the table's range is ignored.
  if (table && row >= 0 && row < table->rowCount()) table->removeRow(row);
}
