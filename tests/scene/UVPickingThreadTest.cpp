// The picking thread's pointer-over and hidden-flag queries beside the main thread's frame updates.
// tools/sanitize.sh thread runs it under the thread sanitizer, which fails the run on any data race.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <boost/property_tree/ptree.hpp>

#include "scene/CMyUVObjectContainter.h"
#include "tests/support/SceneTestSupport.h"

namespace {

const char* const kNames[] = {"Backing", "LampButton", "Glow", "Lamp", "Unknown"};

void AddObjects(CMyUVObjectContainter& container) {
  const int aTypes[] = {MUVO_TYPE_BUTTONBACKING, MUVO_TYPE_LAMPBUTTON, MUVO_TYPE_GLOWLAMPBUTTON,
                        MUVO_TYPE_LAMP};
  for (int i = 0; i < 4; ++i)
    container.Add(kNames[i], aTypes[i], MUVO_STATE_BLINKING1, false, 1, 64, 0, 0, 1.0f, 1024, true, "Module",
                  false, false, 0);
}

}  // namespace

TEST(UVPickingThread, HoverAndHiddenQueriesBesideFrameUpdatesShareNoUnguardedData) {
  CFrameTree tree;
  SMeshFrame* pRoom = tree.Add("Room");
  for (int i = 0; i < 4; ++i) tree.Add(kNames[i], pRoom, kNames[i]);
  CMyUVObjectContainter container(false);
  container.SetMonitorLayout(true, 1);
  D3DXFRAME* apRoots[16] = {tree.Root()};
  container.SetRootFrames(apRoots);
  AddObjects(container);
  CRecordingTable table;

  std::atomic<bool> bDone{false};
  std::atomic<int> iHovered{0};
  std::atomic<int> iRounds{0};
  std::thread picking([&] {
    for (unsigned i = 0; !bDone.load(); ++i) {
      const char* szName = kNames[i % 5];
      if (container.SetMouseOver(szName)) ++iHovered;
      container.IsHidden(szName);
      ++iRounds;
    }
  });

  // Frames go on until the picking thread has run its queries many times beside them, however
  // the two threads are scheduled.
  boost::property_tree::ptree setup;
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int iFrame = 0; (iFrame < 3000 || iRounds.load() < 3000) && std::chrono::steady_clock::now() < tEnd;
       ++iFrame) {
    const char* szName = kNames[iFrame % 4];
    container.UpdateFrame(0.016f, iFrame == 0);
    if (iFrame % 7 == 0) container.PressButton(szName, false);
    if (iFrame % 7 == 3) container.ReleaseAllButtons(false);
    container.SetState(szName, iFrame % 5 == 0 ? MUVO_STATE_ON : MUVO_STATE_BLINKING2);
    container.SendChangedStates(&table, "Module");
    container.SendButtonEvents(&table, "Module");
    container.FinishButtonReleases();
    table.Take();
    if (iFrame % 50 == 10) {
      setup.put("m_pUVObjects.Lamp.m_bHidden", iFrame % 100 == 10);
      setup.put("m_pUVObjects.Glow.m_bHidden", iFrame % 100 != 10);
      container.Load(setup, "Module\\m_pUVObjects");
    }
    if (iFrame % 500 == 499) {  // a scene reload
      container.DeleteAll();
      AddObjects(container);
    }
  }
  bDone = true;
  picking.join();
  EXPECT_GE(iRounds.load(), 3000);
  EXPECT_GT(iHovered.load(), 0);
}
