// Reload of configuration and scene with stub modules: the order of the modules' calls, the run-time
// monitor arrangement kept, the objects' states queued again, frames running again afterwards.
#include <string>
#include <vector>

#include "HostFrameSupport.h"

namespace {

class CQueueTable : public CQtDataTable_Interface {
 public:
  int GetStatesCount() override { return 4; }
  void QueueAllObjectStates() override { ++m_iQueued; }
  int m_iQueued = 0;
};

class ReloadTest : public CHostFrameTest {
 protected:
  std::string ConfigKeys() const override { return " fMultiMonitorsSwap2Mons 1.5\n"; }
};

TEST_F(ReloadTest, EachReloadInitialisesEveryModuleThenTellsEachTheSceneIsLoaded) {
  CQueueTable tableA, tableB;
  AddModule("A", &tableA);
  AddModule("B", &tableB);
  m_pApp->m_dMultiMonitorsSwap2Mons = 1.3;
  ASSERT_TRUE(m_pApp->m_bFramesActive);

  for (int iReload = 1; iReload <= 2; ++iReload) {
    SCOPED_TRACE(iReload);
    WriteFile("stub.log", "");
    EXPECT_EQ(m_pApp->ReloadConfigAndScene(), 0);
    const std::vector<std::string> log = StubLog();
    EXPECT_EQ(log, (std::vector<std::string>{"plugin init A", "plugin init B", "plugin scene A",
                                             "plugin scene B"}));
    EXPECT_EQ(tableA.m_iQueued, iReload);
    EXPECT_EQ(tableB.m_iQueued, iReload);
    // The file says 1.5; the arrangement changed at run time holds.
    EXPECT_DOUBLE_EQ(m_pApp->m_HostConfig.fMultiMonitorsSwap2Mons, 1.3);
    EXPECT_TRUE(m_pApp->m_bFramesActive);
  }
}

TEST_F(ReloadTest, TheTraineeStaysInTheRoomAndRoomsBeyondTheNamedOnesStayEmpty) {
  SetRoom(0, "Engine", "Engine");
  SetRoom(1, "Pumps", "Pumps");
  g_iCurrentRoom = 1;
  g_iCurrentRoomGroup = GetRoomGroupId("Pumps");
  // The configuration names no module: nothing is read again, the named rooms are emptied.
  m_pApp->ReloadConfigAndScene();
  EXPECT_STREQ(g_aRooms[0].sRoomName, "");
  EXPECT_STREQ(g_aRooms[1].sRoomsGroup, "");
  EXPECT_STREQ(g_aRooms[2].sRoomName, "");
  EXPECT_EQ(g_iCurrentRoom, 1);
}

}  // namespace
