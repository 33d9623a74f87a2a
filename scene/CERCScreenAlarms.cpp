// CERCScreen alarm pages: the alarm list and the event log of the owning module drawn as table rows into
// their panels.
#include <algorithm>
#include <cstring>
#include <ctime>

#include <boost/format.hpp>

#include "scene/CERCScreen.h"
#include "shared/CQtDataTable_Interface.h"

namespace {

// Fixed x of the table's columns (date and row, time, -, text, status) and widths used.
const int COLUMN_X[5] = {75, 200, 359, 538, 987};
// The widths are the box widths passed to DrawScreenText for the date (whose background spans the
// whole row), time, text and status columns.
const int ROW_WIDTH = 1147, TIME_WIDTH = 157, TEXT_WIDTH = 441, STATUS_WIDTH = 236;
// Drawn over table rows that have no entry, so that the date column's background fill wipes out
// what an earlier, longer list left there.
const char* const BLANK_ROW = "          ";

// Entry 6 of the alarm table is the row count, clamped to 0..38: 50 gives 38, and -3 gives 0.
int Rows(const int32_t* aiTable) {
  const int n = aiTable[6];
  return n > SCREEN_ALARM_ROWS ? SCREEN_ALARM_ROWS : (n < 0 ? 0 : n);
}

// Two entries match only when their flags, name and time all agree. The drawn list is compared
// with this to decide whether to redraw.
bool SameEntry(const SAlarmEntry& a, const SAlarmEntry& b) {
  return a.bConfirmed == b.bConfirmed && a.bActive == b.bActive && std::strcmp(a.szName, b.szName) == 0 &&
         std::strcmp(a.szTime, b.szTime) == 0;
}

}  // namespace

// tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900. "%02.0d" zero-pads, so a
// tm_mday of 5 prints as "05".
std::string ScreenDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (boost::format("%02.0d/%02.0d/%4.0d") % local.tm_mday % (local.tm_mon + 1) % (local.tm_year + 1900))
      .str();
}

// Walks the first min(iRows, 38) entries from the last down to index 0, skipping entries without a
// name. With iRows 3 and only entries 0 and 2 named, the rows are entry 2 then entry 0. An iRows
// of 0 or less gives no rows.
std::vector<SScreenAlarmRow> AlarmListRows(const SAlarmEntry* aEntries, int iRows) {
  std::vector<SScreenAlarmRow> a;
  for (int i = std::min(iRows, SCREEN_ALARM_ROWS) - 1; i >= 0; --i) {
    const SAlarmEntry& e = aEntries[i];
    if (!e.szName[0]) continue;
    // A confirmed alarm gets colour 20 and "Confirmed", any other gets colour 21 and "Alarm".
    a.push_back({e.szTime, e.szName, e.bConfirmed ? "Confirmed" : "Alarm", e.bConfirmed ? 20 : 21});
  }
  return a;
}

std::vector<SScreenAlarmRow> EventLogRows(CQtDataTable_Interface* pTable, int iRows) {
  iRows = std::min(iRows, SCREEN_ALARM_ROWS);
  std::vector<SScreenAlarmRow> aWindow;
  if (!pTable || iRows <= 0) return aWindow;
  const int iCount = pTable->GetLogCount();
  // Start of the window of the last iRows entries. With 50 log entries and 38 rows, entries 12 to
  // 49 are read.
  const int s = iCount > iRows ? iCount - iRows : 0;
  for (int i = s; int(aWindow.size()) < iRows; ++i) {
    char szText[128] = "", szTime[9] = "";
    int iKind = 0;
    // A failed read ends the window early, so fewer than iRows rows may come back.
    if (!pTable->GetLogEntry(i, szText, szTime, &iKind)) break;
    // Text is cut to 60 characters and time to 8, which also keeps both terminated whatever
    // GetLogEntry wrote.
    szText[60] = '\0';
    szTime[8] = '\0';
    static const int s_aColour[4] = {21, 19, 20, 22};
    static const char* const s_aStatus[4] = {"Alarm Started", "-", "Alarm Removed", "---"};
    // Only the low byte of the kind counts. Any kind whose byte is 4 or more, such as -1, gets no
    // status and colour 19.
    const unsigned char ucKind = static_cast<unsigned char>(iKind);
    aWindow.push_back(
        {szTime, szText, ucKind < 4 ? s_aStatus[ucKind] : "", ucKind < 4 ? s_aColour[ucKind] : 19});
  }
  // The window is read oldest first, so it is reversed to put the newest on top. Entries with
  // empty text are dropped only now, after the window was taken.
  std::vector<SScreenAlarmRow> a;
  for (auto it = aWindow.rbegin(); it != aWindow.rend(); ++it)
    if (!it->sText.empty()) a.push_back(*it);
  return a;
}

void CERCScreen::DrawAlarmPages(CQtDataTable_Interface* pTable, bool& bChanged, std::vector<int>& changed) {
  // Alarm pages are drawn only by the screen whose alarm monitor object is the name of its monitor
  // 1.
  if (std::strcmp(sAlarm_Monitor1_3D_Obj, m_asMonitorObject[0]) != 0) return;
  DrawAlarmList(pTable, bChanged, changed);
  // The event log reads the table directly, so it needs one; DrawAlarmList checks for itself.
  if (pTable) DrawEventLog(pTable, bChanged, changed);
}

void CERCScreen::DrawAlarmList(CQtDataTable_Interface* pTable, bool& bChanged, std::vector<int>& changed) {
  if (!pTable || pTable->GetStatesCount() == 0) return;
  const int L = Rows(m_aiAlarmTable);
  SAlarmEntry aEntries[SCREEN_ALARM_ROWS] = {};
  pTable->GetAlarms(aEntries);
  bool bDiffers = false;
  // Only the L shown rows decide whether to redraw.
  for (int i = 0; i < L; ++i) bDiffers |= !SameEntry(aEntries[i], m_aLastAlarms[i]);
  // The whole fetched array is stored even when nothing differs, so the next frame compares
  // against it.
  std::memcpy(m_aLastAlarms, aEntries, sizeof(m_aLastAlarms));
  if (!bDiffers) return;
  DrawTablePages(iAlarmList_ScrPanPage1, iAlarmList_ScrPanPage2, AlarmListRows(aEntries, L), bChanged,
                 changed);
}

void CERCScreen::DrawEventLog(CQtDataTable_Interface* pTable, bool& bChanged, std::vector<int>& changed) {
  const int iCount = pTable->GetLogCount();
  // The log is redrawn only when its entry count changes. A changed entry with an unchanged count
  // is not redrawn.
  if (iCount == m_iLastLogCount) return;
  m_iLastLogCount = iCount;
  const int L = Rows(m_aiAlarmTable);
  DrawTablePages(iAlarmLog_ScrPanPage1, iAlarmLog_ScrPanPage2, EventLogRows(pTable, L), bChanged, changed);
}

// Both pages of a table: each row's date (which also fills the row's background), time, text and
// status, then the rows left blank.
void CERCScreen::DrawTablePages(int iPage1, int iPage2, const std::vector<SScreenAlarmRow>& aRows,
                                bool& bChanged, std::vector<int>& changed) {
  const int L = Rows(m_aiAlarmTable);
  const int* t = m_aiAlarmTable;
  // Both pages get the same rows. Each is marked changed whether or not any of its textures was
  // drawn.
  for (int iPage : {iPage1, iPage2}) {
    const std::string sDate = ScreenDateText();
    for (int r = 0; r < L; ++r) {
      // Rows are 22 pixels apart below y 270 plus the table's offset t[5]. With t[5] at 0, row 3
      // lands at y 336.
      const int y = 270 + t[5] + 22 * r;
      if (r >= int(aRows.size())) {
        // Blank rows use colour 20 and font slot 2, with height change 1 like the date, so the
        // background fill clears the row.
        DrawScreenText(iPage, BLANK_ROW, COLUMN_X[0] + t[0], y, ROW_WIDTH, 20, FA_LEFT, 1, 2);
        continue;
      }
      const SScreenAlarmRow& row = aRows[r];
      // The date is drawn first with the full row width and height change 1, so its background
      // covers the row before the other columns are drawn onto it.
      DrawScreenText(iPage, sDate.c_str(), COLUMN_X[0] + t[0], y, ROW_WIDTH, row.iColour, FA_LEFT, 1, 2);
      DrawScreenText(iPage, row.sTime.c_str(), COLUMN_X[1] + t[1], y, TIME_WIDTH, row.iColour, FA_LEFT, 0, 2);
      DrawScreenText(iPage, row.sText.c_str(), COLUMN_X[3] + t[3], y, TEXT_WIDTH, row.iColour, FA_LEFT, 0, 2);
      // A row without status text leaves the status column as the date's background fill left it.
      if (!row.sStatus.empty())
        DrawScreenText(iPage, row.sStatus.c_str(), COLUMN_X[4] + t[4], y, STATUS_WIDTH, row.iColour, FA_LEFT,
                       1, 2);
    }
    changed.push_back(iPage);
    bChanged = true;
  }
}
