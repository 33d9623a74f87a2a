// Tests of the event log: lines, tables, comment lines, the shown list, the way through the table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/datatable/DataTableTestSeams.h"
#include "tests/datatable/DataTableTestWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// SetUp starts the window, so every test begins with one line, index 0 "Simulation started". The
// indexes used below count that line.
class CAlarmSystemEventLog : public ::testing::Test {
 protected:
  void SetUp() override { window.Start(); }  // logs "Simulation started"

  // The texts of a log table's rows.
  static std::vector<std::string> Rows(QTableWidget* pTable) {
    std::vector<std::string> rows;
    // Column 1 holds a row's text and column 0 its time.
    for (int r = 0; r < pTable->rowCount(); ++r) rows.push_back(CellText(pTable, r, 1));
    return rows;
  }
  // Texts of m_vecLog, the log as it is kept. After SetLogList this can differ from what the
  // tables show.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const SLogEntry& line : window.m_vecLog) lines.push_back(line.sText);
    return lines;
  }

  CTestMainWindow window;
};

TEST_F(CAlarmSystemEventLog, LinesAreStampedKeptAndShownInBothTables) {
  window.AddLogEntry("Setup saved.", 1, nullptr);
  window.AddLogEntry("Pump No.1 state changed to On", 3, "12:34:56");
  ASSERT_EQ(window.GetLogCount(), 3);

  // szTime holds "hh:mm:ss" plus its terminator.
  char szText[128] = "untouched", szTime[9] = "";
  int iKind = -1;
  // Index 1 is the first line added here, because index 0 is the start line.
  ASSERT_TRUE(window.GetLogEntry(1, szText, szTime, &iKind));
  EXPECT_STREQ(szText, "Setup saved.");
  EXPECT_TRUE(IsClockTime(szTime)) << szTime;
  EXPECT_EQ(iKind, 1);
  ASSERT_TRUE(window.GetLogEntry(2, szText, szTime, &iKind));
  EXPECT_STREQ(szTime, "12:34:56");

  for (QTableWidget* pTable : {window.pLogTable, window.pEventLogTable}) {
    ASSERT_EQ(pTable->rowCount(), 3);
    EXPECT_EQ(CellText(pTable, 1, 1), "Setup saved.");
    // Kind 1 is drawn blue and kind 3 black.
    EXPECT_EQ(CellColor(pTable, 1, 1), "blue");
    EXPECT_EQ(CellText(pTable, 2, 0), "12:34:56");
    EXPECT_EQ(CellColor(pTable, 2, 1), "black");
  }

  // Outside the log the buffers stay as they were.
  std::strcpy(szText, "untouched");
  // Valid indexes run from 0 to count - 1, so -1 and 3 (the count) are refused.
  EXPECT_FALSE(window.GetLogEntry(-1, szText, szTime, &iKind));
  EXPECT_FALSE(window.GetLogEntry(3, szText, szTime, &iKind));
  EXPECT_STREQ(szText, "untouched");

  // The 200-character text comes back as 127 characters, which fills szText[128] together with its
  // terminator.
  window.AddLogEntry(std::string(200, 'x').c_str(), 3, nullptr);
  ASSERT_TRUE(window.GetLogEntry(3, szText, szTime, &iKind));
  EXPECT_EQ(std::string(szText), std::string(127, 'x'));
}

TEST_F(CAlarmSystemEventLog, CommentLineIsAddedChangedAndRemovedAboveItsLine) {
  for (const char* szText : {"one", "two", "three", "four"}) window.AddLogEntry(szText, 3, nullptr);
  ASSERT_EQ(Lines(), (std::vector<std::string>{"Simulation started", "one", "two", "three", "four"}));

  // The comment is inserted at index 3 and pushes "three" to index 4. The empty time string marks
  // the line as a comment.
  EXPECT_TRUE(window.SetLogComment(3, "Checked by the trainee", 3, ""));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Simulation started", "one", "two", "Checked by the trainee",
                                               "three", "four"}));
  EXPECT_EQ(Rows(window.pLogTable), Lines());
  EXPECT_EQ(Rows(window.pEventLogTable), Lines());
  // The offset is measured from a line to its comment: "three" at index 4 has its comment one line
  // above, the comment line itself gives 0, and a line without a comment gives -1.
  EXPECT_EQ(window.GetLogCommentOffset(4), 1);
  EXPECT_EQ(window.GetLogCommentOffset(3), 0);
  EXPECT_EQ(window.GetLogCommentOffset(2), -1);
  char szComment[1024] = "";
  ASSERT_TRUE(window.GetLogComment(4, szComment));
  EXPECT_STREQ(szComment, "Checked by the trainee");
  EXPECT_FALSE(window.GetLogComment(1, szComment));

  // A second comment for the same line changes the text and greys it.
  EXPECT_FALSE(window.SetLogComment(4, "Second thought", 3, ""));
  EXPECT_EQ(Lines()[3], "Second thought");
  EXPECT_EQ(window.GetLogCount(), 6);
  EXPECT_EQ(CellText(window.pLogTable, 3, 1), "Second thought");
  EXPECT_EQ(CellColor(window.pLogTable, 3, 1), "grey");
  EXPECT_EQ(CellColor(window.pEventLogTable, 3, 1), "grey");

  // RemoveLogComment takes the index of the commented line, not of the comment. Once the comment
  // is gone, a second call at index 3 finds nothing to remove.
  EXPECT_TRUE(window.RemoveLogComment(4));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Simulation started", "one", "two", "three", "four"}));
  EXPECT_EQ(Rows(window.pLogTable), Lines());
  EXPECT_FALSE(window.RemoveLogComment(3));

  // With no time given the inserted line is stamped, so it is an ordinary line.
  EXPECT_TRUE(window.SetLogComment(1, "Stamped", 3, nullptr));
  EXPECT_TRUE(IsClockTime(window.m_vecLog[1].sTime));
  EXPECT_EQ(window.GetLogCommentOffset(2), -1);
}

// The log holds 2 lines, so a valid place runs from 0 to 2. Index 2 appends at the end, while 3
// and 100 are refused along with the negative indexes.
TEST_F(CAlarmSystemEventLog, CommentAtARowOutsideTheLogIsRefused) {
  window.AddLogEntry("one", 3, nullptr);
  const std::vector<std::string> before = Lines();
  for (int iRow : {-1, -5, 3, 100}) {
    EXPECT_FALSE(window.SetLogComment(iRow, "Nowhere", 3, "")) << iRow;
    EXPECT_EQ(Lines(), before) << iRow;
    EXPECT_EQ(Rows(window.pLogTable), before) << iRow;
  }
  // After the last line is still a place for a line.
  EXPECT_TRUE(window.SetLogComment(2, "At the end", 3, nullptr));
  EXPECT_EQ(Lines().back(), "At the end");
  EXPECT_EQ(Rows(window.pLogTable).back(), "At the end");
}

TEST_F(CAlarmSystemEventLog, SetLogListShowsExactlyTheListAndKeepsLongerLogs) {
  // Builds one list element from a text, a time and a kind, setting both kind fields to the same
  // value.
  auto element = [](const char* szText, const char* szTime, unsigned char ucKind) {
    SLogListEntry entry{};
    std::strcpy(entry.szText, szText);
    std::strcpy(entry.szTime, szTime);
    entry.ucKind = entry.ucKind2 = ucKind;
    return SLogListElement(0, entry);
  };
  // The element with an empty text is left out, so the tables show two rows and the kept log
  // becomes those two lines.
  SLogList list = {element("Alarm A", "10:00:00", 0), element("", "10:00:01", 3),
                   element("Setup loaded.", "10:00:02", 1)};
  window.SetLogList(&list);
  for (QTableWidget* pTable : {window.pLogTable, window.pEventLogTable}) {
    EXPECT_EQ(Rows(pTable), (std::vector<std::string>{"Alarm A", "Setup loaded."}));
    EXPECT_EQ(CellText(pTable, 1, 0), "10:00:02");
    EXPECT_EQ(CellColor(pTable, 0, 1), "red");
  }
  EXPECT_EQ(window.GetLogCount(), 2);

  // A longer log keeps its later lines; only the tables show the list.
  for (const char* szText : {"a", "b", "c"}) window.AddLogEntry(szText, 3, nullptr);
  // Only "Only" is shown and it overwrites the first kept line. "0 skipped" is left out and
  // overwrites nothing, so "Setup loaded." and the lines after it stay.
  SLogList shorter = {element("Only", "11:00:00", 3), element("0 skipped", "11:00:01", 3)};
  window.SetLogList(&shorter);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Only", "Setup loaded.", "a", "b", "c"}));
  EXPECT_EQ(Rows(window.pLogTable), (std::vector<std::string>{"Only"}));

  // A null list empties the tables, but all 5 kept lines remain.
  window.SetLogList(nullptr);
  EXPECT_EQ(window.pLogTable->rowCount(), 0);
  EXPECT_EQ(window.GetLogCount(), 5);

  // The qualified calls reach CAlarmSystem's own members even where the window class declares its
  // own.
  window.CAlarmSystem::ClearLog();  // the alarm system's own: the lines go, the tables stay
  EXPECT_EQ(window.CAlarmSystem::GetLogCount(), 0);
}

// Calls made through the CQtDataTable_Interface pointer arrive at the window's alarm system. A
// count of 2 means the start line plus the new line.
TEST(CAlarmSystemEventLogPassing, StateTableHandsLinesToItsWindowsAlarmSystem) {
  CTestMainWindow window;
  window.Start();
  CQtDataTable_Interface* pInterface = &window;
  pInterface->AddLogEntry("From the host", 1, "01:02:03");
  EXPECT_EQ(window.GetLogCount(), 2);
  EXPECT_EQ(window.m_vecLog.back().sText, "From the host");
  // The comment is inserted at index 1, which moves "From the host" to index 2 with its comment
  // one line above.
  EXPECT_TRUE(pInterface->SetLogComment(1, "Noted", 3, ""));
  EXPECT_EQ(pInterface->GetLogCommentOffset(2), 1);
  char szText[1024] = "";
  EXPECT_TRUE(pInterface->GetLogComment(2, szText));
  EXPECT_STREQ(szText, "Noted");
  EXPECT_TRUE(pInterface->RemoveLogComment(2));

  // A table without a main window (the automation-system panel's) has no log.
  CTestDataTable table;
  // Without a main window every log call does nothing: setting and removing return false, the
  // offset is -1 and no comment is found.
  CQtDataTable_Interface* pBare = &table;
  pBare->AddLogEntry("Lost", 1, nullptr);
  EXPECT_FALSE(pBare->SetLogComment(0, "x", 3, ""));
  EXPECT_FALSE(pBare->RemoveLogComment(0));
  EXPECT_EQ(pBare->GetLogCommentOffset(0), -1);
  EXPECT_FALSE(pBare->GetLogComment(0, szText));
}

}  // namespace
