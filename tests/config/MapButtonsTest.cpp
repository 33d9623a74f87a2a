// Map buttons and navigation button groups read from MapButtons and SimModules_NavButtons.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "config/CNavButtonsGroup.h"
#include "tests/config/ConfigTestFixture.h"

namespace {

// Two sections in one text. Only the upper-case MAPBUTTON and NAVBUTTON children count, so the
// "MapButton" and "NavButton" blocks are skipped. "Network" depends on the NetworkVersion word and
// "Unknown" on a word that is no condition. The second Group has no buttons.
const char* const kButtons = R"(
MapButtons
{
    iMapButtonsSrcX 10
    iMapButtonsSrcY 20
    iMapButtonsWidth 150
    iMapButtonsHeight 30
    MAPBUTTON
    {
        sMapButtonCommand "Setup_Open"
        sBoxView "View_Setup"
        bForray 0
        bResetBoxes 1
        iMapButtonWidth 64
        iMapButtonHeight 32
        iMapButtonSrcX 128
        iMapButtonSrcY 96
        iMapButtonDestX -50
        iMapButtonDestY 40
        bMapButtonEnabled 0
        bDisconectFromGroup 1
    }
    MapButton
    {
        sMapButtonCommand "OtherCase"
    }
    MAPBUTTON
    {
        sMapButtonCommand "Network"
        sEnableOnlyOn "NetworkVersion"
    }
    MAPBUTTON
    {
        sMapButtonCommand "Unknown"
        sEnableOnlyOn "NoSuchWord"
    }
}
SimModules_NavButtons
{
    Group
    {
        sDestRoomsGroup "PumpRoom"
        iNavButtonsSrcX 1
        iNavButtonsSrcY 2
        iNavButtonsWidth 3
        iNavButtonsHeight 4
        NAVBUTTON
        {
            sBoxView "Pump1"
            bForray 0
            bResetBoxes 1
        }
        NavButton
        {
            sBoxView "Ignored"
        }
        NAVBUTTON
        {
            sBoxView "Pump2"
        }
    }
    Group
    {
        sDestRoomsGroup "PumpRoom"
    }
}
)";

// Returns the map buttons' commands in list order, so a single comparison checks both which
// buttons were kept and their order.
std::vector<std::string> Commands() {
  std::vector<std::string> commands;
  for (const CMapButtonDescription& b : g_MapButtonsGroup.m_Buttons)
    commands.push_back(b.m_sMapButtonCommand);
  return commands;
}

}  // namespace

TEST_F(ConfigTest, MapButtonsAreReadWithTheirSectionKeys) {
  ASSERT_EQ(Load(std::string("SimulatorConfig_Section\n{\nsResolution 1920x1080\n}\n") + kButtons), S_OK);
  EXPECT_EQ(g_MapButtonsGroup.m_iSrcX, 10);
  EXPECT_EQ(g_MapButtonsGroup.m_iSrcY, 20);
  EXPECT_EQ(g_MapButtonsGroup.m_iWidth, 150);
  EXPECT_EQ(g_MapButtonsGroup.m_iHeight, 30);
  // The map group's own button count stays 0 even though two buttons are kept, unlike the
  // navigation group below.
  EXPECT_EQ(g_MapButtonsGroup.m_iButtonsCount, 0);
  // "MapButton" is not a map button; a word that is no condition keeps its button.
  ASSERT_EQ(Commands(), (std::vector<std::string>{"Setup_Open", "Unknown"}));

  const CMapButtonDescription& b = g_MapButtonsGroup.m_Buttons.front();
  EXPECT_EQ(b.m_sBoxView, "View_Setup");
  EXPECT_FALSE(b.m_bForray);
  EXPECT_TRUE(b.m_bResetBoxes);
  EXPECT_EQ(b.m_iMapButtonDestX, -50);
  EXPECT_EQ(b.m_iMapButtonDestY, 40);
  EXPECT_FALSE(b.m_bMapButtonEnabled);
  EXPECT_EQ(b.m_iMapButtonWidth, 64);
  EXPECT_EQ(b.m_iMapButtonHeight, 32);
  EXPECT_EQ(b.m_iMapButtonSrcX, 128);
  EXPECT_EQ(b.m_iMapButtonSrcY, 96);
  EXPECT_TRUE(b.m_bDisconectFromGroup);

  const CMapButtonDescription& unknown = g_MapButtonsGroup.m_Buttons.back();
  EXPECT_EQ(unknown.m_sBoxView, "");
  EXPECT_TRUE(unknown.m_bForray);
  EXPECT_FALSE(unknown.m_bResetBoxes);
  EXPECT_TRUE(unknown.m_bMapButtonEnabled);
  EXPECT_FALSE(unknown.m_bDisconectFromGroup);
}

// The "Network" button appears only with bNetworkVersion 1. The first button's destination X of
// -50 is kept at widths 1920 and 1280 but reads as 0 at 1024x768 and with Auto.
TEST_F(ConfigTest, MapButtonConditionAndPlaceFollowTheConfiguration) {
  struct Row {
    const char* szKeys;
    int iDestX;
    std::vector<std::string> commands;
  } rows[] = {
      {"sResolution 1920x1080\nbNetworkVersion 1", -50, {"Setup_Open", "Network", "Unknown"}},
      {"sResolution 1280x1024", -50, {"Setup_Open", "Unknown"}},
      {"sResolution 1024x768", 0, {"Setup_Open", "Unknown"}},
      {"sResolution Auto", 0, {"Setup_Open", "Unknown"}},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(Load(std::string("SimulatorConfig_Section\n{\n") + row.szKeys + "\n}\n" + kButtons), S_OK);
    EXPECT_EQ(Commands(), row.commands) << row.szKeys;
    ASSERT_FALSE(g_MapButtonsGroup.m_Buttons.empty());
    EXPECT_EQ(g_MapButtonsGroup.m_Buttons.front().m_iMapButtonDestX, row.iDestX) << row.szKeys;
  }
}

TEST_F(ConfigTest, NavigationGroupsAreReadInFileOrder) {
  // No SimulatorConfig_Section is given, so the configuration keys take their defaults while the
  // button sections are still read.
  ASSERT_EQ(Load(kButtons), S_OK);
  ASSERT_EQ(g_NavButtonsGroups.size(), 2u);
  const CNavButtonsGroup& first = g_NavButtonsGroups.front();
  EXPECT_EQ(first.m_sDestRoomsGroup, "PumpRoom");
  EXPECT_EQ(first.m_iSrcX, 1);
  EXPECT_EQ(first.m_iSrcY, 2);
  EXPECT_EQ(first.m_iWidth, 3);
  EXPECT_EQ(first.m_iHeight, 4);
  // -1 means the group name has not been matched to a room group.
  EXPECT_EQ(first.m_iRoomsGroupIndex, -1);
  EXPECT_EQ(first.m_iButtonsCount, 2);
  ASSERT_EQ(first.m_Buttons.size(), 2u);
  const CMapButtonDescription& pump1 = first.m_Buttons.front();
  EXPECT_EQ(pump1.m_sBoxView, "Pump1");
  EXPECT_FALSE(pump1.m_bForray);
  EXPECT_TRUE(pump1.m_bResetBoxes);
  EXPECT_EQ(pump1.m_sMapButtonCommand, "");
  EXPECT_TRUE(pump1.m_bMapButtonEnabled);
  EXPECT_EQ(pump1.m_iMapButtonWidth, 0);
  const CMapButtonDescription& pump2 = first.m_Buttons.back();
  EXPECT_EQ(pump2.m_sBoxView, "Pump2");
  EXPECT_TRUE(pump2.m_bForray);
  EXPECT_FALSE(pump2.m_bResetBoxes);

  // A group without buttons, with the section's defaults, is still created.
  const CNavButtonsGroup& second = g_NavButtonsGroups.back();
  EXPECT_EQ(second.m_sDestRoomsGroup, "PumpRoom");
  EXPECT_EQ(second.m_iSrcX, 0);
  EXPECT_EQ(second.m_iWidth, 100);
  EXPECT_EQ(second.m_iHeight, 24);
  EXPECT_EQ(second.m_iButtonsCount, 0);
  // Each navigation group gets its own mutex.
  EXPECT_NE(second.m_hMutex, first.m_hMutex);
}

// A reload without button sections must clear both lists and reset the map group's source and
// size, while keeping the same mutex handle.
TEST_F(ConfigTest, ReloadWithoutSectionsEmptiesTheButtonsAndKeepsTheMapGroup) {
  ASSERT_EQ(Load(kButtons), S_OK);
  HANDLE hMutex = g_MapButtonsGroup.m_hMutex;
  ASSERT_FALSE(g_MapButtonsGroup.m_Buttons.empty());
  ASSERT_EQ(Load(""), S_OK);
  EXPECT_TRUE(g_MapButtonsGroup.m_Buttons.empty());
  EXPECT_TRUE(g_NavButtonsGroups.empty());
  EXPECT_EQ(g_MapButtonsGroup.m_iSrcX, 0);
  EXPECT_EQ(g_MapButtonsGroup.m_iWidth, 200);
  EXPECT_EQ(g_MapButtonsGroup.m_iHeight, 24);
  EXPECT_EQ(g_MapButtonsGroup.m_hMutex, hMutex);
  // Released after the rebuild: another thread can take it.
  DWORD dwWait = WAIT_FAILED;
  // A mutex is owned per thread, so the test thread's own wait would succeed even if it held the
  // mutex. Only a wait from another thread shows that the reload released it.
  std::thread([&] {
    dwWait = WaitForSingleObject(hMutex, 0);
    // Releasing before the thread ends keeps the mutex from being left abandoned by a finished
    // thread.
    if (dwWait == WAIT_OBJECT_0) ReleaseMutex(hMutex);
  }).join();
  EXPECT_EQ(dwWait, WAIT_OBJECT_0);
}
