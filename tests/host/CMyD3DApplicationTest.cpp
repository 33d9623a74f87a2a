// CMyD3DApplication: the command line, the information file and the single-instance question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/PlatformTestHooks.h"
#include "shared/CMyD3DApplication.h"
#include "HostTestSupport.h"

namespace {

const char kHostInfo[] = "Tolvek3D - Info.txt";

class ApplicationTest : public CHostTest {
 protected:
  void SetUp() override {
    CHostTest::SetUp();
    WriteFile("Config.sci", "SimulatorConfig_Section\n{\n iCOMx 1\n}\n");
    WriteFile("Station2.sci", "SimulatorConfig_Section\n{\n iCOMx 2\n sWindowTitle \"Station 2\"\n}\n");
  }
};

}  // namespace

TEST_F(ApplicationTest, CommandLineNamesTheConfigurationAndAsksForTheInformationFile) {
  struct Row {
    const char* szCommandLine;
    int iCOMx;
    bool bInfo;
  } rows[] = {
      {"/opt/tolvek/Tolvek3D_KRV", 1, false},
      {"/opt/tolvek/Tolvek3D_KRV -sci Station2.sci", 2, false},
      {"/opt/tolvek/Tolvek3D_KRV /sci Station2.sci -info", 2, true},
      {"/opt/tolvek/Tolvek3D_KRV -sci", 1, false},
      {"/opt/tolvek/Tolvek3D_KRV -sci ", 1, false},
      {"/opt/tolvek/Tolvek3D_KRV /info", 1, true},
      // A substring search: the switch inside a longer word counts.
      {"/opt/tolvek/Tolvek3D_KRV -sci Station2.sci -information", 2, true},
      // The program's own path is not searched.
      {"/opt/x-info/sci/Tolvek3D_KRV", 1, false},
  };
  for (const Row& row : rows) {
    std::remove(kHostInfo);
    PlatformSetCommandLine(row.szCommandLine);
    CMyD3DApplication app;
    EXPECT_EQ(app.m_HostConfig.iCOMx, row.iCOMx) << row.szCommandLine;
    EXPECT_EQ(app.InitApplication(), S_OK);
    ASSERT_EQ(FileExists(kHostInfo), row.bInfo) << row.szCommandLine;
    if (row.bInfo) {
      EXPECT_EQ(ReadFile(kHostInfo), "Tolvek3D: v1.27\nRelease version\n\n");
    }
  }
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ApplicationTest, SecondInstanceOfATitleAsksAndGoesOnWithOK) {
  CMyD3DApplication first;
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  {
    CMyD3DApplication second;
    std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sCaption, "Information");
    EXPECT_EQ(boxes[0].sText,
              "One instance of the application is already running.\n"
              "Press OK button to continue, or Cancle to close the application.");
    EXPECT_EQ(boxes[0].uType, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(boxes[0].iAnswer, IDOK);
  }
  // Another window title is another application.
  PlatformSetCommandLine("/opt/tolvek/Tolvek3D_KRV -sci Station2.sci");
  { CMyD3DApplication other; }
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ApplicationTest, InstanceStartedAfterTheFirstEndedIsNotAsked) {
  { CMyD3DApplication first; }
  CMyD3DApplication next;
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ApplicationTest, CancelAtTheQuestionEndsTheProgramWithCode0) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        PlatformSetMessageBoxAnswer(IDCANCEL);
        CMyD3DApplication first;
        CMyD3DApplication second;
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}
