// The picking thread beside the frame update: the object and the zoom-box hover box under the cursor, the
// menu window, paused frames, and the start and stop of the thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "scene/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "HostFrameSupport.h"
#include "PickSceneSupport.h"

namespace {

class PickingThreadTest : public CHostFrameTest {
 protected:
  void SetUp() override {
    CHostFrameTest::SetUp();
    BuildPickScene(*m_pApp, m_sDir);
  }
  void TearDown() override {
    m_pApp->StopPickingThread();
    delete m_pApp->m_pMainEntity;
    m_pApp->m_pMainEntity = nullptr;
    CHostFrameTest::TearDown();
  }
  void MoveTo(int x, int y) {
    m_pApp->m_iMouseX = x;
    m_pApp->m_iMouseY = y;
  }
  std::string Published() const { return m_pApp->m_szClickedObjectName; }
  bool HasHoverBox() {
    SHighlightVertex aBox[8];
    m_pApp->CopyHoverMarks(nullptr, nullptr, aBox, nullptr);
    return aBox[0].position.x != 0.0f;
  }
};

}  // namespace

TEST_F(PickingThreadTest, PublishedPickFollowsTheCursor) {
  m_pApp->StartPickingThread();
  MoveTo(kValveX, kValveY);
  ASSERT_TRUE(FramesUntil([&] { return Published() == "Valve_Wheel"; }));
  EXPECT_EQ(m_pApp->m_iClickedObjectModule, 0);
  EXPECT_EQ(m_pApp->m_iHintTextIndex, -1);
  EXPECT_FALSE(HasHoverBox());
  MoveTo(kNoneX, kNoneY);
  ASSERT_TRUE(FramesUntil([&] { return Published().empty(); }));
  EXPECT_EQ(m_pApp->m_iClickedObjectModule, -1);
}

TEST_F(PickingThreadTest, ZoomBoxUnderTheCursorGetsTheHoverBox) {
  m_pApp->StartPickingThread();
  MoveTo(kHatchX, kHatchY);
  ASSERT_TRUE(FramesUntil([&] { return Published() == "Hatch_box01" && HasHoverBox(); }));
  // Another box name for the view: the mesh is no zoom box of it any more.
  m_pApp->m_pMainEntity->SetBoxName("_box02");
  MoveTo(kValveX, kValveY);
  ASSERT_TRUE(FramesUntil([&] { return Published() == "Valve_Wheel"; }));
  EXPECT_FALSE(HasHoverBox());
}

TEST_F(PickingThreadTest, MapWindowStopsTheObjectPick) {
  m_pApp->m_pMenuButtons = MakeContainer();
  CMySpriteButton* pMap = AddButton(*m_pApp->m_pMenuButtons, 1002);
  m_pApp->StartPickingThread();
  MoveTo(kValveX, kValveY);
  ASSERT_TRUE(FramesUntil([&] { return Published() == "Valve_Wheel"; }));
  pMap->m_bPushedDown = true;
  ASSERT_TRUE(FramesUntil([&] { return Published().empty(); }));
  EXPECT_EQ(m_pApp->m_iClickedObjectModule, -1);
}

TEST_F(PickingThreadTest, RequestWhileTheFramesArePausedIsDropped) {
  MoveTo(kValveX, kValveY);
  for (int i = 0; i < 7; ++i) Frame(0.02f);  // 0.14 s: a request waits for the thread
  ASSERT_EQ(g_PickRequestCount.load(), 1);
  m_pApp->PauseRendering(true);
  m_pApp->StartPickingThread();
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (g_PickRequestCount.load() != 0 && std::chrono::steady_clock::now() < tEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(g_PickRequestCount.load(), 0);
  EXPECT_STREQ(m_pApp->m_szPickName, "");  // lowered without a pick
  m_pApp->PauseRendering(false);
  ASSERT_TRUE(FramesUntil([&] { return Published() == "Valve_Wheel"; }));
}

TEST_F(PickingThreadTest, ThreadStartsOnceAndStopWaitsForItsEnd) {
  m_pApp->StartPickingThread();
  const std::thread::id first = m_pApp->m_PickingThread.get_id();
  // Device objects made a second time (another device) keep the running thread.
  m_pApp->StartPickingThread();
  EXPECT_EQ(m_pApp->m_PickingThread.get_id(), first);
  MoveTo(kValveX, kValveY);
  for (int i = 0; i < 7; ++i) Frame(0.02f);
  m_pApp->StopPickingThread();
  EXPECT_FALSE(m_pApp->m_PickingThread.joinable());
  EXPECT_FALSE(g_bPickingThreadRun.load());
  EXPECT_FALSE(g_bPickAwaitingResult);
  EXPECT_EQ(g_PickRequestCount.load(), 0);
  // Nothing runs any more that could read the scene being freed.
  delete m_pApp->m_pMainEntity;
  m_pApp->m_pMainEntity = nullptr;
  m_pApp->StartPickingThread();
  EXPECT_TRUE(m_pApp->m_PickingThread.joinable());
}
