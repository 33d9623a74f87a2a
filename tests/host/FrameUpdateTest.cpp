// CMyD3DApplication::UpdateFrame over a fake clock: commands, start-up actions, About window, menus by
// station role, the assessment list, module steps and the 2D engines' pause, master pause, picks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/CFreeCamera.h"
#include "framework/TextUtil.h"
#include "HostFrameSupport.h"

namespace {

// Not drawn: hidden, or hidden and locked (a hidden button keeps its lock).
bool IsHidden(const CMySpriteButton* p) {
  return p->m_eEnabled == MYBUTTONENABLE_HIDDEN || p->m_eEnabled == MYBUTTONENABLE_HIDDEN_LOCKED;
}

class FrameUpdateTest : public CHostFrameTest {};

class StartFrameTest : public CHostFrameTest {
 protected:
  std::string ConfigKeys() const override {
    return " sLoadSetupOnStart Start.ssi\n SetArrowAtSetupMapButtonCommand B\n iShowIASOnStartup 1\n";
  }
};

class ForceDiagramTest : public CHostFrameTest {
 protected:
  std::string ConfigKeys() const override { return " bForceShowDiagram 1\n"; }
};

class SlaveFrameTest : public CHostFrameTest {
 protected:
  std::string ConfigKeys() const override { return " iMasterSlaveInstr 5\n"; }
};

class InstructorFrameTest : public CHostFrameTest {
 protected:
  std::string ConfigKeys() const override { return " iMasterSlaveInstr 300\n"; }
};

}  // namespace

TEST_F(StartFrameTest, FirstFrameLoadsTheStartSetupAndTheStartCommandIsPostedUntilCleared) {
  SetRoom(3, "OPTIONS", "Menus").pRoomMapSpriteButtons = MakeContainer();
  g_iOptionsRoom = 3;
  CMySpriteButton* pA = AddButton(*g_aRooms[3].pRoomMapSpriteButtons, 2000, 0, 0, 0, 0, "A");
  CMySpriteButton* pB = AddButton(*g_aRooms[3].pRoomMapSpriteButtons, 2000, 0, 0, 0, 0, "B");
  pA->m_bPushedDown = true;

  Frame(0.02f);
  ASSERT_EQ(m_pApp->m_asLoaded, std::vector<std::string>{"Start.ssi"});
  EXPECT_FALSE(m_pApp->m_bFramesActiveWhileLoading);
  EXPECT_TRUE(m_pApp->m_bFramesActive);
  EXPECT_FALSE(pA->m_bPushedDown);
  EXPECT_TRUE(pB->m_bPushedDown);
  // The start command is set after this frame's posting step.
  EXPECT_EQ(m_pApp->m_sCommand, "IAS_Show");
  EXPECT_EQ(TakePosted(WM_USER, 1001), 0);

  Frame(0.02f);
  Frame(0.02f);
  EXPECT_EQ(TakePosted(WM_USER, 1001), 2);
  EXPECT_EQ(m_pApp->m_asLoaded.size(), 1u);
  m_pApp->m_sCommand.clear();  // a module carried it out
  Frame(0.02f);
  EXPECT_EQ(TakePosted(WM_USER, 1001), 0);
}

TEST_F(FrameUpdateTest, FirstFrameWithoutStartActionsOnlyMarksItselfDone) {
  Frame(0.02f);
  Frame(0.02f);
  EXPECT_TRUE(m_pApp->m_asLoaded.empty());
  EXPECT_TRUE(m_pApp->m_sCommand.empty());
  EXPECT_EQ(TakePosted(WM_USER, 1001), 0);
}

TEST_F(ForceDiagramTest, AboutWindowClosesAfterSevenSecondsOfFrames) {
  m_pApp->m_pMenuButtons = MakeContainer();
  m_pApp->m_pMapButtons = MakeContainer();
  CMySpriteButton* pAbout = AddButton(*m_pApp->m_pMenuButtons, 1003);
  CMySpriteButton* pMap = AddButton(*m_pApp->m_pMenuButtons, 1002);
  CMySpriteButton* pMapButton = AddButton(*m_pApp->m_pMapButtons, 999);
  pMapButton->m_eEnabled = MYBUTTONENABLE_HIDDEN;
  // The first frame's time is the loading's (here longer than the window's 7 s), the second's
  // the drawing of the first frame before it showed: the window counts from the first frame shown.
  Frame(30.0f);
  Frame(2.0f);
  EXPECT_TRUE(m_pApp->m_bAboutShown);
  EXPECT_EQ(m_pApp->m_dAboutSeconds, 0.0);
  // 7.0 s of frames, then a frame that finds 7.0 s, not more: the window closes in the frame
  // after the one that passes 7 s.
  for (int i = 0; i < 7; ++i) Frame(1.0f);
  Frame(0.25f);
  EXPECT_TRUE(m_pApp->m_bAboutShown);
  EXPECT_EQ(pAbout->m_eEnabled, MYBUTTONENABLE_ENABLED);
  Frame(0.25f);
  EXPECT_FALSE(m_pApp->m_bAboutShown);
  EXPECT_EQ(m_pApp->m_dAboutSeconds, 0.0);
  EXPECT_TRUE(IsHidden(pAbout));
  EXPECT_TRUE(pMap->m_bPushedDown);
  EXPECT_EQ(pMapButton->m_eEnabled, MYBUTTONENABLE_ENABLED);
}

TEST_F(SlaveFrameTest, SlaveHidesOptionsAndAssessmentAndFollowsTheMastersPause) {
  m_pApp->m_pMapButtons = MakeContainer();
  CMySpriteButton* pOptions = AddButton(*m_pApp->m_pMapButtons, 999, 0, 0, 0, 0, "Options");
  CMySpriteButton* pAssessment = AddButton(*m_pApp->m_pMapButtons, 999, 0, 0, 0, 0, "Assessment");
  CMySpriteButton* pOther = AddButton(*m_pApp->m_pMapButtons, 999, 0, 0, 0, 0, "PumpRoom_Overview");
  g_bOptionsPageOpen = g_bAssessmentPageOpen = true;
  CPauseTable table;
  table.m_iMasterPause = 5;
  AddModule("ModA", &table);

  for (int i = 0; i < 4; ++i) Frame(0.1f);
  EXPECT_TRUE(IsHidden(pOptions));
  EXPECT_TRUE(IsHidden(pAssessment));
  EXPECT_EQ(pOther->m_eEnabled, MYBUTTONENABLE_ENABLED);
  EXPECT_FALSE(g_bOptionsPageOpen || g_bAssessmentPageOpen);
  EXPECT_FALSE(m_pApp->m_bPaused);  // 0.4 s: the master's pause is read after 0.49 s
  Frame(0.1f);
  EXPECT_TRUE(m_pApp->m_bPaused);
  table.m_iMasterPause = 0;
  for (int i = 0; i < 4; ++i) Frame(0.1f);
  EXPECT_TRUE(m_pApp->m_bPaused);
  Frame(0.1f);
  EXPECT_FALSE(m_pApp->m_bPaused);
}

TEST_F(FrameUpdateTest, OtherRolesLeaveMapButtonsAndPauseAlone) {
  m_pApp->m_pMapButtons = MakeContainer();
  CMySpriteButton* pOptions = AddButton(*m_pApp->m_pMapButtons, 999, 0, 0, 0, 0, "Options");
  CPauseTable table;
  table.m_iMasterPause = 1;
  AddModule("ModA", &table);
  for (int i = 0; i < 10; ++i) Frame(0.1f);
  EXPECT_EQ(pOptions->m_eEnabled, MYBUTTONENABLE_ENABLED);
  EXPECT_FALSE(m_pApp->m_bPaused);
  EXPECT_EQ(table.m_iReads, 0);
}

TEST_F(FrameUpdateTest, AssessmentEntryIsAcceptedWhenPressedTwiceInARow) {
  SetRoom(4, "ASSESSMENT", "Menus").pRoomMapSpriteButtons = MakeContainer();
  g_iAssessmentRoom = 4;
  CMySpriteButton* pQ1 = AddButton(*g_aRooms[4].pRoomMapSpriteButtons, 2002, 0, 0, 0, 0, "Q1");
  CMySpriteButton* pQ2 = AddButton(*g_aRooms[4].pRoomMapSpriteButtons, 2002, 0, 0, 0, 0, "Q2");
  auto Press = [&](CMySpriteButton* p, const char* szCommand) {
    p->m_bPushedDown = true;  // as the press left it
    CopyString(g_szPendingAssessmentPick, szCommand);
    Frame(0.02f);
  };
  Press(pQ1, "Q1");
  EXPECT_FALSE(pQ1->m_bPushedDown);
  Press(pQ2, "Q2");
  EXPECT_FALSE(pQ2->m_bPushedDown);
  Press(pQ2, "Q2");
  EXPECT_TRUE(pQ2->m_bPushedDown);
  EXPECT_FALSE(pQ1->m_bPushedDown);
  EXPECT_STREQ(g_szLastAssessmentPick, "Q2");
  EXPECT_STREQ(g_szPendingAssessmentPick, "");
}

TEST_F(FrameUpdateTest, ModulesStepAndTheir2DEnginesPauseThroughFlightsPausesAndSetupLoads) {
  CPauseTable tableA, tableB;
  AddModule("ModA", &tableA);
  AddModule("ModB", &tableB);
  auto Steps = [&](const char* szModule) {
    return CountOf(StubLog(), std::string("plugin update ") + szModule + " 0.020");
  };
  struct Expect {
    int iA, iB;
    bool bPaused;
  };
  auto Check = [&](const char* szWhen, Expect e) {
    SCOPED_TRACE(szWhen);
    const int iA = Steps("ModA"), iB = Steps("ModB");
    const size_t nA = tableA.m_abPause.size(), nB = tableB.m_abPause.size();
    Frame(0.02f);
    EXPECT_EQ(Steps("ModA") - iA, e.iA);
    EXPECT_EQ(Steps("ModB") - iB, e.iB);
    ASSERT_EQ(tableA.m_abPause.size(), nA + 1);
    ASSERT_EQ(tableB.m_abPause.size(), nB + 1);
    EXPECT_EQ(tableA.m_abPause.back(), e.bPaused);
    EXPECT_EQ(tableB.m_abPause.back(), e.bPaused);
  };
  Check("running", {1, 1, false});
  // During a flight only the first module steps; every 2D engine pauses.
  m_pApp->SetMonitorCamera(0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(5, 0, 0),
                           D3DXVECTOR3(0, 0, 1), 10.0f, 0.0f);
  Check("flying", {1, 0, true});
  // Right after a set-up load every module steps once, also during the flight; the engines stay
  // paused for that frame and the settling one.
  m_pApp->m_bSetupLoaded = true;
  m_pApp->m_bSetupSettling = true;
  Check("loaded", {1, 1, true});
  m_pApp->m_bFlying = false;
  Check("settling", {1, 1, true});
  EXPECT_FALSE(m_pApp->m_bSetupSettling);
  Check("settled", {1, 1, false});
  m_pApp->m_bPaused = true;
  Check("paused", {0, 0, true});
  m_pApp->m_bPaused = false;

  // While a set-up loads the whole update is skipped.
  m_pApp->m_bSetupLoading = true;
  m_pApp->m_sCommand = "Pause";
  const int iA = Steps("ModA");
  Frame(0.02f);
  EXPECT_EQ(Steps("ModA"), iA);
  EXPECT_EQ(TakePosted(WM_USER, 1001), 0);
  m_pApp->m_bSetupLoading = false;
}

TEST_F(FrameUpdateTest, PickRequestsWaitForTheThreadAndSlowPicksAreStillPublished) {
  auto Requested = [] { return g_PickRequestCount.load() == 1; };
  Frame(0.05f);
  Frame(0.05f);
  EXPECT_FALSE(Requested());
  Frame(0.05f);  // 0.15 s
  ASSERT_TRUE(Requested());
  EXPECT_TRUE(g_bPickAwaitingResult);
  EXPECT_EQ(m_pApp->m_fPickTimer, 0.0f);

  // While the request is outstanding no other is made and nothing is published.
  CopyString(m_pApp->m_szPickName, "Valve_Wheel");
  CopyString(m_pApp->m_szPickJointNames, "Valve_j");
  m_pApp->m_iPickModule = 1;
  m_pApp->m_iHintTextIndex = 7;
  for (int i = 0; i < 5; ++i) Frame(0.05f);
  EXPECT_TRUE(Requested());
  EXPECT_STREQ(m_pApp->m_szClickedObjectName, "");

  // The thread lowers the counter after more than 0.125 s: the result is published in the very
  // frame that asks for the next pick.
  --g_PickRequestCount;
  Frame(0.05f);
  EXPECT_STREQ(m_pApp->m_szClickedObjectName, "Valve_Wheel");
  EXPECT_STREQ(m_pApp->m_szClickedJointNames, "Valve_j");
  EXPECT_EQ(m_pApp->m_iClickedObjectModule, 1);
  EXPECT_EQ(m_pApp->m_iHintTextIndex, -1);  // another object: its hint is looked up again
  EXPECT_TRUE(Requested());
}

TEST_F(FrameUpdateTest, NoPickIsRequestedDuringAFlight) {
  m_pApp->SetMonitorCamera(0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(5, 0, 0),
                           D3DXVECTOR3(0, 0, 1), 10.0f, 0.0f);
  for (int i = 0; i < 10; ++i) Frame(0.05f);
  EXPECT_EQ(g_PickRequestCount.load(), 0);
}

TEST_F(InstructorFrameTest, RecorderStatusEveryEighthSecondAndAfterTheExchange) {
  int iCalls = 0;
  for (int i = 1; i <= 16; ++i) {
    Frame(0.07f);
    g_PickRequestCount = 0;  // the thread served the request
    const int iNew = m_pApp->m_iRecorderStatusCalls - iCalls;
    iCalls = m_pApp->m_iRecorderStatusCalls;
    // Every second frame passes 0.125 s; the fifteenth passes the exchange's second (and asks
    // for no pick, which the exchange would wait for).
    EXPECT_EQ(iNew, (i % 2 == 0 ? 1 : 0) + (i == 15 ? 1 : 0)) << "frame " << i;
  }
}
