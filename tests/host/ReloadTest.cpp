// Reload of configuration and scene with stub modules: the order of the modules' calls, the run-time
// monitor arrangement kept, the objects' states queued again, frames running again afterwards.
#include <sstream>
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

// The trainee stays in the room they are in when the reloaded scene still has it (the same room at
// the same place); otherwise they are put into the start room. Rooms beyond the named ones stay
// empty.
TEST_F(ReloadTest, TheTraineeStaysOnlyInARoomTheReloadedSceneStillHas) {
  const struct {
    const char* szCase;
    const char* szRoomsInTheFile;  // ROOM entries of the scene read again; null: no module at all
    int iRoomAfter;
  } cases[] = {{"the room is still there", "Engine Pumps", 1},
               {"the room is gone", "Engine", 0},
               {"another room took its place", "Engine Boilers", 0},
               {"no scene is read again", nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    SetRoom(0, "Engine", "Engine");
    SetRoom(1, "Pumps", "Pumps");
    SetRoom(2, "", "");
    g_iCurrentRoom = g_iMapRoom = g_iLastRoom = 1;
    g_iCurrentRoomGroup = g_iMapRoomGroup = g_iLastRoomGroup = GetRoomGroupId("Pumps");
    std::string sModules;
    if (c.szRoomsInTheFile) {
      std::string sRooms;
      std::istringstream names(c.szRoomsInTheFile);
      for (std::string sName; names >> sName;)
        sRooms += "  ROOM\n  {\n   sRoomName " + sName + "\n   sRoomsGroup " + sName + "\n  }\n";
      WriteFile("Module/Scene.sdi", "SimModuleProperties\n{\n Rooms_Section\n {\n" + sRooms + " }\n}\n");
      sModules =
          "SimModules_DLL\n{\n M\n {\n  bEnabled 1\n  sSimModulePath Module\n  sSceneINFOFileName Scene.sdi\n"
          "  sSimModulesDllFileName Plug.smd\n  sSerializableName Scene\n }\n}\n";
    }
    WriteFile("Config.sci",
              "SimulatorConfig_Section\n{\n iMultiMonitorsMaxCount 1\n bPlaySounds 0\n"
              " iStartRoomNo 0\n}\n" +
                  sModules);
    m_pApp->ReloadConfigAndScene();
    EXPECT_EQ(g_iCurrentRoom, c.iRoomAfter);
    EXPECT_EQ(g_iCurrentRoomGroup, GetRoomGroupId(c.iRoomAfter ? "Pumps" : "Engine"));
    EXPECT_EQ(g_iMapRoom, c.iRoomAfter);
    EXPECT_STREQ(g_aRooms[2].sRoomName, "");
  }
}

// A configuration that cannot be read during a reload: its box, the close posted (the shut-down
// does not run inside the reload), the reload stopped before the scene is touched, the program
// running on with the configuration it had, and then ending with the failure exit code.
TEST_F(ReloadTest, AConfigurationThatCannotBeReadStopsTheReloadAndEndsTheProgramAsFailed) {
  CQueueTable table;
  AddModule("A", &table);
  SetRoom(0, "Engine", "Engine");
  WriteFile("Config.sci", "SimulatorConfig_Section\n{\n iMultiMonitorsMaxCount 2\n");
  WriteFile("stub.log", "");
  TakeRecordedBoxes();
  m_pApp->ReloadConfigAndScene();

  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText.find("Error loading PTree file"), 0u) << boxes[0].sText;
  EXPECT_TRUE(IsWindow(m_hMainWindow));
  EXPECT_TRUE(StubLog().empty()) << "no module is initialised again";
  EXPECT_EQ(table.m_iQueued, 0);
  EXPECT_STREQ(g_aRooms[0].sRoomName, "Engine");
  EXPECT_EQ(m_pApp->m_HostConfig.iMultiMonitorsMaxCount, 1);
  EXPECT_FALSE(m_pApp->m_HostConfig.bPlaySounds);
  EXPECT_TRUE(m_pApp->m_bFramesActive);

  EXPECT_EQ(m_pApp->RunMessageLoop(), FAILURE_EXIT_CODE);
  EXPECT_FALSE(IsWindow(m_hMainWindow));
  m_hMainWindow = nullptr;
}

}  // namespace
