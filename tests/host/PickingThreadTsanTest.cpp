// The picking thread beside the main thread's frames, cursor moves, menu toggles, view changes, room
// changes and flights, set-up loads and scene reloads. tools/sanitize.sh thread runs it under the thread
// sanitizer, which fails the run on any data race.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include <boost/property_tree/ptree.hpp>

#include "scene/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "scene/CMyUVObjectContainter.h"
#include "HostFrameSupport.h"
#include "PickSceneSupport.h"

namespace {

class PickingThreadTsanTest : public CHostFrameTest {};

}  // namespace

TEST_F(PickingThreadTsanTest, ResultsAreCopiedOnlyWhileNoRequestIsOutstanding) {
  BuildPickScene(*m_pApp, m_sDir);
  CXfileEntity* pEntity = m_pApp->m_pMainEntity;
  m_pApp->m_pMenuButtons = MakeContainer();
  CMySpriteButton* pMap = AddButton(*m_pApp->m_pMenuButtons, 1002);
  // A map room whose hot spots the thread tests while the map window is open.
  SetRoom(0, "PumpRoom", "Pumps").pRoomMapBackground = MakeContainer();
  AddBoxView(0, "PumpRoom_Overview", "", D3DXVECTOR3(0, 3, -5), D3DXVECTOR3(0, 0, 1));
  AddBoxView(0, "Hatch_box01", "PumpRoom_Overview", D3DXVECTOR3(1, 1, -2), D3DXVECTOR3(0, 0, 1));
  // Another room with a view of its own, which the room changes below enter.
  SetRoom(1, "CoolerRoom", "Coolers");
  AddBoxView(1, "CoolerRoom_Overview", "", D3DXVECTOR3(0, 3, 5), D3DXVECTOR3(0, 0, -1));
  g_iMapRoom = 0;
  g_iCurrentRoom = 0;
  g_iCurrentRoomGroup = 0;

  m_pApp->StartPickingThread();
  const int aiX[] = {kValveX, kLampX, kHatchX, kNoneX}, aiY[] = {kValveY, kLampY, kHatchY, kNoneY};
  std::set<std::string> published;
  int iHoverBoxes = 0;
  for (int iFrame = 0; iFrame < 400; ++iFrame) {
    m_pApp->m_iMouseX = aiX[(iFrame / 12) % 4];
    m_pApp->m_iMouseY = aiY[(iFrame / 12) % 4];
    pMap->m_bPushedDown = iFrame % 100 >= 85;  // the map window is open for a while
    // A view change renames the zoom boxes that are shown, as the host does it.
    if (iFrame % 40 == 20) pEntity->SetBoxName(iFrame % 80 == 20 ? "_box02" : "_box01");
    if (iFrame % 100 == 70) {
      // A scene reload: frames stop while the UV objects are rebuilt.
      m_pApp->PauseRendering(true);
      pEntity->m_pUVObjects->DeleteAll();
      pEntity->m_pUVObjects->Add("Lamp", MUVO_TYPE_LAMPBUTTON, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f, 1024,
                                 true, "ModA", false, false, 0);
      m_pApp->PauseRendering(false);
    }
    if (iFrame % 100 == 30 || iFrame % 100 == 50) {
      // A set-up load while the frames go on hides the lamp and shows it again: its frame's hidden
      // flag changes while the picking thread tests the frames.
      boost::property_tree::ptree setup;
      setup.put("m_pUVObjects.Lamp.m_bHidden", iFrame % 100 == 30);
      pEntity->m_pUVObjects->Load(setup, "ModA\\m_pUVObjects");
    }
    if (iFrame % 12 == 0 || iFrame % 12 == 11) {
      // Each cursor place gets a request of its own, and its last frame publishes what the thread
      // found, however fast the thread runs: the first and the last frame at a place wait until
      // the thread has served the request that is out.
      const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (g_PickRequestCount.load() != 0 && std::chrono::steady_clock::now() < tEnd)
        std::this_thread::yield();
    }
    Frame(0.02f);
    published.insert(m_pApp->m_szClickedObjectName);
    RECT rcSource, rcDest;
    SHighlightVertex aBox[8];
    m_pApp->CopyHoverMarks(&rcSource, &rcDest, aBox, nullptr);
    if (aBox[0].position.x != 0.0f) ++iHoverBoxes;
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }

  // Room changes and flights into views (GoToRoom, EnterZoomBox), each made while a request is
  // outstanding, so that the thread's pick follows the change: the pick looks at the room the main
  // thread showed when it asked, not at the current room as it changes.
  pMap->m_bPushedDown = false;
  const int kChanges = 9;
  int iChanges = 0;
  for (int iFrame = 0; iFrame < 2000 && iChanges < kChanges; ++iFrame) {
    Frame(0.02f);
    if (g_PickRequestCount > 0 && !m_pApp->m_bFlying) {
      switch (iChanges++ % 3) {
        case 0:
          m_pApp->GoToRoom("CoolerRoom_Overview", true, -1, true);
          break;
        case 1:
          m_pApp->GoToRoom("PumpRoom_Overview", false, -1, true);
          break;
        default:
          EnterZoomBox("Hatch_box01", -1);
          break;
      }
      while (g_PickRequestCount > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(iChanges, kChanges);

  m_pApp->StopPickingThread();
  EXPECT_TRUE(published.count("Valve_Wheel"));
  EXPECT_TRUE(published.count("Lamp"));
  EXPECT_TRUE(published.count(""));
  EXPECT_GT(iHoverBoxes, 0);
  delete pEntity;
  m_pApp->m_pMainEntity = nullptr;
}
