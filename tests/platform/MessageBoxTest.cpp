// Message boxes under the test policy: answered at once, recorded and logged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/PlatformMessageBox.h"
#include "platform/Windows.h"
#include "tests/support/TestSupport.h"

TEST(MessageBoxPolicy, PolicyAnswersWithDefaultButtonAndRecords) {
  // Drains boxes left by earlier tests so the count below covers only this test's five.
  TakeRecordedBoxes();
  // Without a forced answer each box gets its default button: the first unless MB_DEFBUTTONn names
  // another, so MB_YESNOCANCEL with MB_DEFBUTTON3 answers IDCANCEL.
  struct Row {
    UINT uType;
    int iExpected;
  } rows[] = {
      {MB_OK, IDOK},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OKCANCEL | MB_ICONERROR, IDOK},
  };
  for (const Row& row : rows) EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", row.uType), row.iExpected);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0].sCaption, "caption");
  EXPECT_EQ(boxes[0].sText, "text");
}

TEST(MessageBoxPolicy, ForcedAnswerOnlyForBoxesWithThatButton) {
  TakeRecordedBoxes();
  // A forced IDNO answers only boxes that have a No button; the OK box below still gets IDOK, and
  // 0 turns the forcing off again.
  PlatformSetMessageBoxAnswer(IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Do you really want to quit the simulator?", "Simulator",
                        MB_YESNO | MB_ICONQUESTION),
            IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Not enough memory.", "Tolvek", MB_OK | MB_ICONERROR), IDOK);
  PlatformSetMessageBoxAnswer(0);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDYES);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  // boxes[1] is the OK-only box, recorded with the answer it was given.
  EXPECT_EQ(boxes[1].iAnswer, IDOK);
}

// The log file holds one line per box; the copy on the error output shows the text as the box
// does, line breaks and all.
TEST(MessageBoxPolicy, LogFileGetsCaptionTabAndEscapedTextAndTheErrorOutputTheShownText) {
  std::string dir = MakeTempDir();
  std::string logPath = dir + "/boxes.log", debugPath = dir + "/debug.log";
  setenv("TOLVEK_MESSAGEBOX_LOG", logPath.c_str(), 1);
  // The debug log setting is saved so it can be put back after the two boxes and later tests see
  // it unchanged.
  const char* szDebugLog = std::getenv("TOLVEK_DEBUG_LOG");
  const std::string sSavedDebugLog = szDebugLog ? szDebugLog : "";
  setenv("TOLVEK_DEBUG_LOG", debugPath.c_str(), 1);
  MessageBoxA(nullptr, "MyTransformObject 'V1' not found!\n( In SetState() function )\n", "3D Tolvek Error",
              MB_OK);
  MessageBoxW(nullptr, L"Wide \u00e4 text", L"Wide", MB_OK);
  unsetenv("TOLVEK_MESSAGEBOX_LOG");
  if (sSavedDebugLog.empty())
    unsetenv("TOLVEK_DEBUG_LOG");
  else
    setenv("TOLVEK_DEBUG_LOG", sSavedDebugLog.c_str(), 1);
  auto Read = [](const std::string& sPath) {
    std::ifstream in(sPath);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  // Each log line is caption, tab and text, with the text's line breaks written as backslash-n so
  // a box stays one line; the wide box's text is written as UTF-8.
  EXPECT_EQ(Read(logPath),
            "3D Tolvek Error\tMyTransformObject 'V1' not found!\\n( In SetState() function )\\n\n"
            "Wide\tWide \xc3\xa4 text\n");
  // The debug log keeps the text's real line breaks, after a line of "[MessageBox] " and the
  // caption.
  EXPECT_EQ(Read(debugPath),
            "[MessageBox] 3D Tolvek Error\nMyTransformObject 'V1' not found!\n( In SetState() function )\n"
            "[MessageBox] Wide\nWide \xc3\xa4 text\n");
  TakeRecordedBoxes();
}

// A box its caller draws: recorded and answered by the policy without being drawn, drawn by the
// caller without the policy, logged either way.
TEST(MessageBoxPolicy, BoxesDrawnByTheCallerFollowThePolicy) {
  TakeRecordedBoxes();
  int iDrawn = 0;
  // The drawing function counts its calls and answers IDIGNORE, which an MB_OK policy answer
  // cannot be, so the result shows who answered.
  auto draw = [](void* pContext) {
    ++*static_cast<int*>(pContext);
    return IDIGNORE;
  };
  EXPECT_EQ(
      PlatformMessageBoxShownBy("Mutex timeout", "Wait Result error", MB_OK | MB_ICONWARNING, draw, &iDrawn),
      IDOK);
  EXPECT_EQ(iDrawn, 0);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Wait Result error");
  EXPECT_EQ(boxes[0].sText, "Mutex timeout");

  const std::string sPolicy = std::getenv("TOLVEK_MESSAGEBOX");
  // With the policy variable removed the caller's function draws the box; the variable is restored
  // right after.
  unsetenv("TOLVEK_MESSAGEBOX");
  const int iAnswer = PlatformMessageBoxShownBy("text", "caption", MB_OK, draw, &iDrawn);
  setenv("TOLVEK_MESSAGEBOX", sPolicy.c_str(), 1);
  EXPECT_EQ(iAnswer, IDIGNORE);
  EXPECT_EQ(iDrawn, 1);
  // A box drawn by the caller is not recorded.
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}
