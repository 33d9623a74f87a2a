// Menu sprite buttons: the menus as CreateMenuButtons builds them (map, navigation and bar buttons, remote
// cursors, the fit of the map buttons) and what a press on each button does to commands, pages, checked
// and enabled states, rooms and window messages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/TextUtil.h"
#include "config/CNavButtonsGroup.h"
#include "config/OnMenuButton.h"
#include "HostFrameSupport.h"

namespace {

const D3DXVECTOR3 kForward(0, 0, 1);

// Map buttons of the tests' configuration, in this order: two box views (the second in another
// room group, resetting the markers), the three pages, "Exit", a box view with a command, and a
// disabled button.
const char kMapButtons[] =
    "MapButtons\n{\n"
    " MAPBUTTON\n {\n  sBoxView PumpRoom_Overview\n  iMapButtonDestX 10\n  iMapButtonDestY 10\n"
    "  iMapButtonWidth 40\n  iMapButtonHeight 20\n }\n"
    " MAPBUTTON\n {\n  sBoxView CoolerRoom_Overview\n  bForray 0\n  bResetBoxes 1\n  iMapButtonDestX 60\n"
    "  iMapButtonDestY 10\n  iMapButtonWidth 40\n  iMapButtonHeight 20\n }\n"
    " MAPBUTTON\n {\n  sMapButtonCommand Options\n  iMapButtonDestX 110\n  iMapButtonDestY 10\n"
    "  iMapButtonWidth 40\n  iMapButtonHeight 20\n  bDisconectFromGroup 1\n }\n"
    " MAPBUTTON\n {\n  sMapButtonCommand Setup\n  iMapButtonDestX 160\n  iMapButtonDestY 10\n"
    "  iMapButtonWidth 40\n  iMapButtonHeight 20\n  bDisconectFromGroup 1\n }\n"
    " MAPBUTTON\n {\n  sMapButtonCommand Assessment\n  iMapButtonDestX 210\n  iMapButtonDestY 10\n"
    "  iMapButtonWidth 40\n  iMapButtonHeight 20\n  bDisconectFromGroup 1\n }\n"
    " MAPBUTTON\n {\n  sMapButtonCommand Exit\n  iMapButtonDestX 260\n  iMapButtonDestY 10\n"
    "  iMapButtonWidth 40\n  iMapButtonHeight 20\n }\n"
    " MAPBUTTON\n {\n  sMapButtonCommand Pumps_Show\n  sBoxView PumpRoom_Pumps\n  iMapButtonDestX 310\n"
    "  iMapButtonDestY 10\n  iMapButtonWidth 40\n  iMapButtonHeight 20\n }\n"
    " MAPBUTTON\n {\n  sMapButtonCommand Nothing\n  bMapButtonEnabled 0\n  iMapButtonDestX 360\n"
    "  iMapButtonDestY 10\n  iMapButtonWidth 40\n  iMapButtonHeight 20\n }\n"
    "}\n"
    "SimModules_NavButtons\n{\n"
    " Pumps\n {\n  sDestRoomsGroup Pumps\n  iNavButtonsSrcX 500\n  iNavButtonsSrcY 40\n  iNavButtonsWidth "
    "60\n"
    "  iNavButtonsHeight 12\n  NAVBUTTON\n  {\n   sBoxView PumpRoom_Overview\n  }\n"
    "  NAVBUTTON\n  {\n   sBoxView PumpRoom_Pumps\n  }\n }\n"
    " Nowhere\n {\n  sDestRoomsGroup Nowhere\n  NAVBUTTON\n  {\n   sBoxView PumpRoom_Overview\n  }\n }\n"
    "}\n";

// Every bar button of the row arrangement is shown.
const char kAllBarButtons[] =
    " bShowComputerButton 1\n bShowFaultsButton 1\n bShowMonitoringButton 1\n bShowEWorkPointButton 1\n"
    " bShowTechDocButton 1\n bShowPauseButton 1\n bShowBackButton 1\n iShowCustom1Button82x26 1\n"
    " iShowCustom2Button82x26 1\n iShowCustom3Button82x26 1\n iShowCustom9Button82x26 1\n"
    " iShowStatusButton82x26 1\n iShowRecordsButton82x26 1\n sComputerZoomBoxName Computer_View\n";

// Rooms: "PumpRoom" (0) and "ControlRoom" (1) of the group "Pumps", "CoolerRoom" (2) of
// "Coolers", and the three page rooms, whose diagram containers hold their lists: in OPTIONS two
// 2000 entries (one sticky, one with the command "LoadSetup") and one without a command, in SETUP
// one 2001 entry, in ASSESSMENT a sticky 2002 entry.
class MenuButtonsTest : public CHostFrameTest {
 protected:
  void SetUp() override {
    CHostFrameTest::SetUp();
    WriteFile("GFX_Common/RecordCursor_128x128.dds", "");
    SetRoom(0, "PumpRoom", "Pumps");
    AddBoxView(0, "PumpRoom_Overview", "", D3DXVECTOR3(0, 3, -5), kForward);
    AddBoxView(0, "PumpRoom_Pumps", "PumpRoom_Overview", D3DXVECTOR3(-1, 2, -3), kForward);
    SetRoom(1, "ControlRoom", "Pumps");
    AddBoxView(1, "Computer_View", "Computer_View", D3DXVECTOR3(5, 1, 0), kForward);
    SetRoom(2, "CoolerRoom", "Coolers");
    AddBoxView(2, "CoolerRoom_Overview", "", D3DXVECTOR3(0, 3, 5), kForward);
    SetPageRoom(3, "OPTIONS", &g_iOptionsRoom);
    SetPageRoom(4, "SETUP", &g_iSetupRoom);
    SetPageRoom(5, "ASSESSMENT", &g_iAssessmentRoom);
    AddListButton(3, MENUBUTTON_OPTIONS_LIST, 0, "Options_Sticky", true);
    AddListButton(3, MENUBUTTON_OPTIONS_LIST, 1, "LoadSetup", false);
    AddListButton(3, MENUBUTTON_OPTIONS_LIST, 2, "", false);
    AddListButton(4, MENUBUTTON_SETUP_LIST, 0, "Setup_Dead", false);
    AddListButton(5, MENUBUTTON_ASSESSMENT_LIST, 0, "Assessment_1", true);
    g_iCurrentRoom = 0;
    g_iCurrentRoomGroup = GetRoomGroupId("Pumps");
    g_iMapRoom = 0;
    g_iMapRoomGroup = g_iCurrentRoomGroup;
    CopyString(m_pApp->m_szCurrentBoxView, "PumpRoom_Overview");
    m_pApp->m_bTopLevelView = true;
  }
  void TearDown() override {
    DeleteMenus();
    for (int r = 3; r <= 5; ++r) g_aRooms[r].pRoomMapSpriteButtons = nullptr;
    g_iOptionsRoom = g_iSetupRoom = g_iAssessmentRoom = -2;
    g_bOptionsPageOpen = g_bSetupPageOpen = g_bAssessmentPageOpen = false;
    g_szPendingAssessmentPick[0] = '\0';
    g_iUIScale = 1;
    CHostFrameTest::TearDown();
  }

  // Reads a configuration of one monitor (with the keys given) and builds the menus.
  void Build(const std::string& sKeys = kAllBarButtons) {
    WriteFile("Menus.sci", "SimulatorConfig_Section\n{\n" + sKeys +
                               " sNavButtonsFileName Buttons.dds\n sResolution 1024x768\n"
                               " iMultiMonitorsMaxCount 1\n bMultiMonitorsSet 0\n bPlaySounds 0\n}\n" +
                               kMapButtons);
    ASSERT_TRUE(SUCCEEDED(m_pApp->LoadConfig((m_sDir + "/Menus.sci").c_str())));
    DeleteMenus();
    m_pApp->CreateMenuButtons();
    ASSERT_NE(m_pApp->m_pMenuButtons, nullptr);
    ASSERT_NE(m_pApp->m_pMapButtons, nullptr);
    m_pApp->m_Messages.clear();
  }
  void DeleteMenus() {
    delete m_pApp->m_pMenuButtons;
    delete m_pApp->m_pMapButtons;
    m_pApp->m_pMenuButtons = m_pApp->m_pMapButtons = nullptr;
    for (CMySpriteButtonsContainter*& p : m_pApp->m_apMonitorOverlayButtons) {
      delete p;
      p = nullptr;
    }
  }

  void SetPageRoom(int iRoom, const char* szName, int* piRoom) {
    SetRoom(iRoom, szName, szName);
    g_aRooms[iRoom].pRoomMapSpriteButtons = MakeContainer();
    *piRoom = iRoom;
  }
  void AddListButton(int iRoom, int iId, int iRow, const char* szCommand, bool bSticky) {
    CMySpriteButton* p = AddButton(*g_aRooms[iRoom].pRoomMapSpriteButtons, iId, 0, 30 * iRow, 100, 20,
                                   szCommand, "", OnMenuButton);
    p->m_bKeepPushed = bSticky;
  }

  // The n-th button with that id in the container; null when there is none.
  static CMySpriteButton* Find(CMySpriteButtonsContainter* pContainer, int iId, int n = 0) {
    for (CMySpriteButton* p = pContainer ? pContainer->m_pFirst : nullptr; p; p = p->m_pNext)
      if (p->m_iGroup == iId && n-- == 0) return p;
    return nullptr;
  }
  // A press in the middle of that button, as the window procedure hands it on.
  static void Press(CMySpriteButtonsContainter* pContainer, int iId, int n = 0) {
    CMySpriteButton* p = Find(pContainer, iId, n);
    ASSERT_NE(p, nullptr) << "button " << iId << " #" << n;
    pContainer->HandleMouse(p->m_iX + p->m_iWidth / 2, p->m_iY + p->m_iHeight / 2, 1, -1);
  }
  void PressBar(int iId) { Press(m_pApp->m_pMenuButtons, iId); }
  void PressMap(int n) { Press(m_pApp->m_pMapButtons, MENUBUTTON_MAP_VIEWS, n); }
  void PressList(int iRoom, int iId, int n) { Press(g_aRooms[iRoom].pRoomMapSpriteButtons, iId, n); }
  bool Checked(int iId) { return m_pApp->m_pMenuButtons->IsButtonChecked(iId); }
  int MapButtonState(int n) { return Find(m_pApp->m_pMapButtons, MENUBUTTON_MAP_VIEWS, n)->m_eEnabled; }
  bool MapButtonChecked(int n) { return Find(m_pApp->m_pMapButtons, MENUBUTTON_MAP_VIEWS, n)->m_bPushedDown; }
  int CountMessages(UINT uMsg, WPARAM wParam) {
    int n = 0;
    for (const auto& m : m_pApp->m_Messages) n += (m.uMsg == uMsg && m.wParam == wParam) ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(MenuButtonsTest, MapAndNavigationButtonsAsConfigured) {
  const double dProgress = m_pApp->m_dLoadingPercent;
  Build();
  CMySpriteButtonsContainter* pMap = m_pApp->m_pMapButtons;
  // Without a map container the offsets are the window's size; the buttons sit at half of them
  // plus their own place. On one monitor they wait hidden for the map window, the disabled one
  // locked; the button of the current room's first view is the checked one.
  CMySpriteButton* pFirst = Find(pMap, MENUBUTTON_MAP_VIEWS, 0);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->m_iX, 512 + 10);
  EXPECT_EQ(pFirst->m_iY, 384 + 10);
  EXPECT_EQ(pFirst->m_iDrawGroup, 3);
  EXPECT_EQ(pFirst->m_pfnCommandCallback, &OnMenuButton);
  for (int n = 0; n < 7; ++n) EXPECT_EQ(MapButtonState(n), MYBUTTONENABLE_HIDDEN) << n;
  EXPECT_EQ(MapButtonState(7), MYBUTTONENABLE_HIDDEN_LOCKED);
  EXPECT_TRUE(MapButtonChecked(0));
  for (int n = 1; n < 8; ++n) EXPECT_FALSE(MapButtonChecked(n)) << n;
  EXPECT_TRUE(Find(pMap, MENUBUTTON_MAP_VIEWS, 2)->m_bNotExclusive);

  // The group "Pumps" gets two navigation buttons stacked above the bottom of monitor 0, the
  // unknown group none; both advance the loading progress.
  CMySpriteButton* pNav0 = Find(m_pApp->m_pMenuButtons, MENUBUTTON_NAVIGATION, 0);
  CMySpriteButton* pNav1 = Find(m_pApp->m_pMenuButtons, MENUBUTTON_NAVIGATION, 1);
  ASSERT_NE(pNav0, nullptr);
  ASSERT_NE(pNav1, nullptr);
  EXPECT_EQ(Find(m_pApp->m_pMenuButtons, MENUBUTTON_NAVIGATION, 2), nullptr);
  EXPECT_EQ(pNav0->m_iX, 20);
  EXPECT_EQ(pNav0->m_iY, 768 - 2 * 12 - 15);
  EXPECT_EQ(pNav1->m_iY, 768 - 12 - 15);
  EXPECT_EQ(pNav0->m_iWidth, 120);
  EXPECT_EQ(pNav0->m_iHeight, 24);
  EXPECT_EQ(pNav1->m_ptNormal.y, 40 + 12);
  EXPECT_EQ(pNav0->m_iModuleFilter, GetRoomGroupId("Pumps"));
  EXPECT_EQ(pNav1->m_sBoxView, "PumpRoom_Pumps");
  EXPECT_TRUE(pNav0->m_bNotExclusive);
  EXPECT_EQ(g_NavButtonsGroups.back().m_iRoomsGroupIndex, -1);
  EXPECT_DOUBLE_EQ(m_pApp->m_dLoadingPercent - dProgress, 5.0);

  // The remote cursor waits off screen; the About panel is up at start.
  CMySpriteButton* pCursor = Find(m_pApp->m_apMonitorOverlayButtons[0], MENUBUTTON_REMOTE_CURSOR);
  ASSERT_NE(pCursor, nullptr);
  EXPECT_EQ(pCursor->m_iX, -9999);
  EXPECT_EQ(pCursor->m_iHeight, 64);
  EXPECT_EQ(m_pApp->m_apMonitorOverlayButtons[1], nullptr);
  EXPECT_NE(Find(m_pApp->m_pMenuButtons, MENUBUTTON_ABOUT, 3), nullptr);
  EXPECT_EQ(Find(m_pApp->m_pMenuButtons, MENUBUTTON_ABOUT, 4), nullptr);  // no strips at 1024
}

TEST_F(MenuButtonsTest, FourKWindowScalesTheBar) {
  Build(" sResolution 3840x2160\n");
  EXPECT_EQ(g_iUIScale, 2);
  EXPECT_EQ(m_pApp->m_pMenuButtons->m_iScaleMode, 2);
  CMySpriteButton* pExit = Find(m_pApp->m_pMenuButtons, MENUBUTTON_EXIT);
  ASSERT_NE(pExit, nullptr);
  EXPECT_EQ(pExit->m_iX, 896 + 930);
  EXPECT_EQ(pExit->m_iY, 312 + 730);
}

// A monitor the system sizes ("Auto") has no configured size until a scene description is read
// (without modules there is none): the menus lie on its window, which its back buffer covers.
TEST_F(MenuButtonsTest, MonitorSizedByTheSystemLaysTheMenusOutOnItsWindow) {
  m_pApp->m_aBackBufferDesc[0].Width = 1920;
  m_pApp->m_aBackBufferDesc[0].Height = 1080;
  Build(std::string(kAllBarButtons) + " sResolution Auto\n");
  ASSERT_EQ(m_pApp->m_HostConfig.iResolutionWidth[0], -1);
  EXPECT_EQ(g_iUIScale, 1);
  CMySpriteButton* pExit = Find(m_pApp->m_pMenuButtons, MENUBUTTON_EXIT);
  ASSERT_NE(pExit, nullptr);
  EXPECT_EQ(pExit->m_iX, 896 + 930);
  EXPECT_EQ(pExit->m_iY, 312 + 730);
  EXPECT_EQ(Find(m_pApp->m_pMenuButtons, MENUBUTTON_MAP_WINDOW)->m_iX, 896 + 898);
  EXPECT_EQ(Find(m_pApp->m_pMenuButtons, MENUBUTTON_NAVIGATION, 0)->m_iY, 1080 - 2 * 12 - 15);
  EXPECT_EQ(Find(m_pApp->m_pMapButtons, MENUBUTTON_MAP_VIEWS, 0)->m_iX, 960 + 10);
  EXPECT_EQ(Find(m_pApp->m_pMenuButtons, MENUBUTTON_ABOUT, 0)->m_iY, 312 / 2 + 251);
}

TEST_F(MenuButtonsTest, MapButtonsTakeTheFitOfTheMap) {
  struct Row {
    const char* szKeys;
    int iDesignWidth, iDesignHeight, iWindowWidth, iWindowHeight, iOriginX;
    int x;  // of the first map button
    bool bFitted, bFullscreenAfter;
  } rows[] = {
      // 2.56 times larger: fitted, the origin counted scaled and once more unscaled.
      {" bDiagToFullscreen 1\n", 400, 300, 1024, 768, 10, (51 + 20) / 2 + 10, true, true},
      // Not enlarged: the map's own size.
      {" bDiagToFullscreen 0\n", 400, 300, 1024, 768, 0, (1024 - 400) / 2 + 10, false, false},
      // A full-HD-wide map on a window between full HD and 4K is never enlarged.
      {" bDiagToFullscreen 1\n bDiagToLowRes 0\n", 1920, 1080, 2560, 1440, 0, (1024 - 1920) / 2 + 10, false,
       false},
  };
  for (const Row& r : rows) {
    CMySpriteButtonsContainter* pMap = MakeContainer();
    const bool bEnlarge = std::strstr(r.szKeys, "bDiagToFullscreen 1") != nullptr;
    pMap->SetWindowFit(bEnlarge, false, r.iWindowWidth, r.iWindowHeight, 0, 0, r.iOriginX, 0, r.iDesignWidth,
                       r.iDesignHeight);
    g_aRooms[0].pRoomMapBackground = pMap;
    Build(std::string(r.szKeys) + " bDiagToLowRes 0\n");
    g_aRooms[0].pRoomMapBackground = nullptr;
    EXPECT_EQ(Find(m_pApp->m_pMapButtons, MENUBUTTON_MAP_VIEWS)->m_iX, r.x) << r.szKeys;
    EXPECT_EQ(m_pApp->m_pMapButtons->IsWindowFitOn(), r.bFitted) << r.szKeys;
    EXPECT_EQ(m_pApp->m_HostConfig.bDiagToFullscreen, r.bFullscreenAfter) << r.szKeys;
  }
}

// The bar buttons that send a command or only change their own look.
TEST_F(MenuButtonsTest, BarButtonCommands) {
  struct Row {
    int iId;
    int iPresses;
    const char* szCommand;
    bool bChecked;
  } rows[] = {
      {MENUBUTTON_TECH_DOCS, 1, "Technical_Documents", false},
      {MENUBUTTON_PAUSE, 1, "Pause", true},
      {MENUBUTTON_PAUSE, 2, "UnPause", false},
      {MENUBUTTON_CUSTOM1, 1, "Custom1_Show", false},
      {MENUBUTTON_CUSTOM2, 1, "Custom2_Show", false},
      {MENUBUTTON_CUSTOM3, 1, "Custom3_Show", false},
      {MENUBUTTON_CUSTOM9, 1, "Custom9_Show", false},
      {MENUBUTTON_STATUS, 1, "Status_Show", false},
      {MENUBUTTON_RECORDS, 1, "Records_Show", false},
      {MENUBUTTON_MONITORING, 1, "", true},
      {MENUBUTTON_WORK_POINT, 1, "", true},
      {MENUBUTTON_WORK_POINT, 2, "", false},
  };
  for (const Row& r : rows) {
    Build();
    m_pApp->m_sCommand.clear();
    for (int i = 0; i < r.iPresses; ++i) PressBar(r.iId);
    EXPECT_EQ(m_pApp->m_sCommand, r.szCommand) << r.iId << " x" << r.iPresses;
    EXPECT_EQ(Checked(r.iId), r.bChecked) << r.iId << " x" << r.iPresses;
    EXPECT_EQ(g_iCurrentRoom, 0) << r.iId;
    EXPECT_EQ(CountMessages(WM_COMMAND, IDM_EXIT) + CountMessages(WM_RBUTTONDOWN, MK_RBUTTON), 0) << r.iId;
  }
}

// The pause button pauses the station: the next frames tell the 2D engine to skip its plant step.
TEST_F(MenuButtonsTest, PauseStopsThePlantStep) {
  CPauseTable table;
  AddModule("Pumps", &table);
  Build();
  Frame(0.05f);
  ASSERT_FALSE(table.m_abPause.empty());
  EXPECT_FALSE(table.m_abPause.back());
  PressBar(MENUBUTTON_PAUSE);
  EXPECT_TRUE(m_pApp->m_bPaused);
  Frame(0.05f);
  EXPECT_TRUE(table.m_abPause.back());
  PressBar(MENUBUTTON_PAUSE);
  Frame(0.05f);
  EXPECT_FALSE(table.m_abPause.back());
}

// "Exit" from the bar or a map button sends the framework's quit command (which asks first) and
// stops the press there.
TEST_F(MenuButtonsTest, ExitSendsTheQuitCommand) {
  Build();
  PressBar(MENUBUTTON_EXIT);
  ASSERT_EQ(CountMessages(WM_COMMAND, 40006), 1);
  for (const auto& m : m_pApp->m_Messages)
    if (m.uMsg == WM_COMMAND) {
      EXPECT_EQ(m.lParam, 0);
    }
  EXPECT_EQ(OnExitButton(), -1);
  EXPECT_EQ(OnMenuButton("Exit", nullptr, false, false, MENUBUTTON_MAP_VIEWS, false), -1);
  EXPECT_EQ(CountMessages(WM_COMMAND, 40006), 3);
  EXPECT_TRUE(m_pApp->m_sCommand.empty());
}

// The map button opens the map window: the About panel gives way and the map buttons show, the
// disabled one shown but locked; a second press hides them again.
TEST_F(MenuButtonsTest, MapButtonShowsTheMapButtons) {
  Build();
  m_pApp->m_szClickedObjectName[0] = 'V';
  PressBar(MENUBUTTON_MAP_WINDOW);
  EXPECT_TRUE(Checked(MENUBUTTON_MAP_WINDOW));
  EXPECT_FALSE(m_pApp->m_bAboutShown);
  EXPECT_EQ(Find(m_pApp->m_pMenuButtons, MENUBUTTON_ABOUT)->m_eEnabled, MYBUTTONENABLE_HIDDEN);
  EXPECT_STREQ(m_pApp->m_szClickedObjectName, "");
  EXPECT_EQ(MapButtonState(0), MYBUTTONENABLE_ENABLED);
  EXPECT_EQ(MapButtonState(7), MYBUTTONENABLE_SHOWN_LOCKED);
  PressBar(MENUBUTTON_MAP_WINDOW);
  EXPECT_FALSE(Checked(MENUBUTTON_MAP_WINDOW));
  EXPECT_EQ(MapButtonState(0), MYBUTTONENABLE_HIDDEN);
  EXPECT_EQ(MapButtonState(7), MYBUTTONENABLE_HIDDEN_LOCKED);
}

// The page buttons open one page at a time; a press in an open page's list is a selection that
// closes the page (and the map window), a press in a closed page's list only sets the command.
TEST_F(MenuButtonsTest, PagesOpenOneAtATimeAndCloseOnASelection) {
  Build();
  PressBar(MENUBUTTON_MAP_WINDOW);
  PressMap(2);  // Options
  EXPECT_TRUE(g_bOptionsPageOpen);
  PressMap(2);
  EXPECT_FALSE(g_bOptionsPageOpen);
  PressMap(2);
  PressMap(3);  // Setup
  EXPECT_FALSE(g_bOptionsPageOpen);
  EXPECT_TRUE(g_bSetupPageOpen);
  EXPECT_FALSE(g_bAssessmentPageOpen);
  EXPECT_TRUE(m_pApp->m_sCommand.empty());

  // The Options list while its page is closed: only the command text.
  PressList(3, MENUBUTTON_OPTIONS_LIST, 0);
  EXPECT_EQ(m_pApp->m_sCommand, "Options_Sticky");
  EXPECT_TRUE(g_bSetupPageOpen);
  EXPECT_TRUE(Checked(MENUBUTTON_MAP_WINDOW));

  // A selection in the open Setup page closes it and the map window.
  PressList(4, MENUBUTTON_SETUP_LIST, 0);
  EXPECT_EQ(m_pApp->m_sCommand, "Setup_Dead");
  EXPECT_FALSE(g_bSetupPageOpen);
  EXPECT_FALSE(Checked(MENUBUTTON_MAP_WINDOW));
  EXPECT_EQ(MapButtonState(0), MYBUTTONENABLE_HIDDEN);
}

TEST_F(MenuButtonsTest, StickyAssessmentEntryBecomesThePendingPick) {
  Build();
  PressBar(MENUBUTTON_MAP_WINDOW);
  PressMap(4);  // Assessment
  ASSERT_TRUE(g_bAssessmentPageOpen);
  PressList(5, MENUBUTTON_ASSESSMENT_LIST, 0);
  EXPECT_EQ(m_pApp->m_sCommand, "Assessment_1");
  EXPECT_STREQ(g_szPendingAssessmentPick, "Assessment_1");
  EXPECT_FALSE(g_bAssessmentPageOpen);

  // An entry too long for the pick is not cut into another entry's name.
  g_szPendingAssessmentPick[0] = '\0';
  g_bAssessmentPageOpen = true;
  const std::string sLong(300, 'A');
  OnMenuButton(sLong.c_str(), nullptr, false, false, MENUBUTTON_ASSESSMENT_LIST, true);
  EXPECT_STREQ(g_szPendingAssessmentPick, "");
  EXPECT_EQ(m_pApp->m_sCommand, sLong);
}

TEST_F(MenuButtonsTest, LoadSetupUnchecksTheOptionsEntriesWithACommand) {
  Build();
  CMySpriteButtonsContainter* pOptions = g_aRooms[3].pRoomMapSpriteButtons;
  for (int n = 0; n < 3; ++n) Find(pOptions, MENUBUTTON_OPTIONS_LIST, n)->m_bPushedDown = true;
  g_bOptionsPageOpen = true;
  PressList(3, MENUBUTTON_OPTIONS_LIST, 1);  // "LoadSetup"
  EXPECT_EQ(m_pApp->m_sCommand, "LoadSetup");
  EXPECT_FALSE(g_bOptionsPageOpen);
  EXPECT_FALSE(Find(pOptions, MENUBUTTON_OPTIONS_LIST, 0)->m_bPushedDown);
  EXPECT_FALSE(Find(pOptions, MENUBUTTON_OPTIONS_LIST, 1)->m_bPushedDown);
  EXPECT_TRUE(Find(pOptions, MENUBUTTON_OPTIONS_LIST, 2)->m_bPushedDown);  // the entry without a command
}

// Map buttons with box views enter them; one that resets the boxes clears the hover marker and
// may leave the room group; one with a command as well enters its view first, then sets it.
TEST_F(MenuButtonsTest, MapBoxViewButtonsEnterTheirViews) {
  Build();
  PressBar(MENUBUTTON_MAP_WINDOW);
  m_pApp->SetHoverMarker(1, 2, 3, 4, 5, 6);
  g_bOptionsPageOpen = true;
  PressMap(1);  // CoolerRoom_Overview, no flight, boxes reset
  EXPECT_EQ(g_iCurrentRoom, 2);
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "CoolerRoom_Overview");
  EXPECT_EQ(m_pApp->m_MapHover.rcSource.right, 0);
  EXPECT_FALSE(g_bOptionsPageOpen);
  EXPECT_TRUE(MapButtonChecked(1));

  g_iCurrentRoom = 0;
  g_iCurrentRoomGroup = GetRoomGroupId("Pumps");
  PressMap(6);  // PumpRoom_Pumps with "Pumps_Show"
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "PumpRoom_Pumps");
  EXPECT_EQ(m_pApp->m_sCommand, "Pumps_Show");
  EXPECT_TRUE(m_pApp->m_bFlying);
}

// The back button acts only while armed, and not while the map window covers the view.
TEST_F(MenuButtonsTest, BackButtonActsOnlyWhenArmed) {
  Build();
  m_pApp->GoToRoom("PumpRoom_Pumps", false, -1, false);
  PressBar(MENUBUTTON_BACK);  // not armed: undone, nothing else
  EXPECT_FALSE(Checked(MENUBUTTON_BACK));
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "PumpRoom_Pumps");

  m_pApp->m_pMenuButtons->ToggleButtonChecked(MENUBUTTON_BACK);  // armed
  PressBar(MENUBUTTON_MAP_WINDOW);
  PressBar(MENUBUTTON_BACK);  // the map window covers the view: disarmed without acting
  EXPECT_FALSE(Checked(MENUBUTTON_BACK));
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "PumpRoom_Pumps");

  PressBar(MENUBUTTON_MAP_WINDOW);
  m_pApp->m_pMenuButtons->ToggleButtonChecked(MENUBUTTON_BACK);
  PressBar(MENUBUTTON_BACK);  // armed: up to the parent, which is at the top level
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "PumpRoom_Overview");
  EXPECT_FALSE(Checked(MENUBUTTON_BACK));
}

// The armed zoom-out button sends a right-button press at the cursor, in the window's client
// coordinates (the view going up on it is the right button's own handling).
TEST_F(MenuButtonsTest, ZoomOutSendsARightButtonPressInClientCoordinates) {
  Build(" bShowZoomOutButton 1\n");
  SetWindowPos(m_hMainWindow, nullptr, 300, 200, 200, 200, SWP_NOZORDER);
  POINT origin = {0, 0};
  ScreenToClient(m_hMainWindow, &origin);
  origin = {-origin.x, -origin.y};
  ASSERT_NE(origin.x, 0);
  SetCursorPos(origin.x + 37, origin.y + 41);
  m_pApp->GoToRoom("PumpRoom_Pumps", false, -1, false);
  m_pApp->m_pMenuButtons->ToggleButtonChecked(MENUBUTTON_ZOOM_OUT);
  PressBar(MENUBUTTON_ZOOM_OUT);
  ASSERT_EQ(CountMessages(WM_RBUTTONDOWN, MK_RBUTTON), 1);
  for (const auto& m : m_pApp->m_Messages)
    if (m.uMsg == WM_RBUTTONDOWN) {
      EXPECT_EQ(m.lParam, MAKELPARAM(37, 41));
    }
  EXPECT_TRUE(Checked(MENUBUTTON_ZOOM_OUT));
}

// The IAS button flies to the computer view and back to where it left, also after another room
// was visited meanwhile; with a 2D IAS window it only asks the module to show that window.
TEST_F(MenuButtonsTest, IASButtonGoesToTheComputerViewAndBack) {
  Build();
  m_pApp->GoToRoom("PumpRoom_Pumps", false, -1, false);
  PressBar(MENUBUTTON_IAS);
  EXPECT_TRUE(Checked(MENUBUTTON_IAS));
  EXPECT_EQ(g_iCurrentRoom, 1);
  EXPECT_STREQ(m_pApp->m_szCurrentRoomName, "ControlRoom");
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "Computer_View");
  m_pApp->GoToRoom("CoolerRoom_Overview", false, -1, true);
  PressBar(MENUBUTTON_IAS);
  EXPECT_FALSE(Checked(MENUBUTTON_IAS));
  EXPECT_EQ(g_iCurrentRoom, 0);
  EXPECT_STREQ(m_pApp->m_szCurrentRoomName, "PumpRoom");
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "PumpRoom_Pumps");

  Build(std::string(kAllBarButtons) + " iComputer2DWindow 1\n");
  PressBar(MENUBUTTON_IAS);
  EXPECT_FALSE(Checked(MENUBUTTON_IAS));
  EXPECT_EQ(m_pApp->m_sCommand, "IAS_Show");
  EXPECT_EQ(g_iCurrentRoom, 0);

  // Without a computer view the button is a plain toggle.
  Build(" bShowComputerButton 1\n");
  PressBar(MENUBUTTON_IAS);
  EXPECT_TRUE(Checked(MENUBUTTON_IAS));
  EXPECT_EQ(g_iCurrentRoom, 0);
}

// The faults button opens the Options page over the map window's place, leaving the map button.
TEST_F(MenuButtonsTest, FaultsButtonOpensTheOptionsPage) {
  Build();
  PressBar(MENUBUTTON_MAP_WINDOW);
  PressBar(MENUBUTTON_FAULTS);
  EXPECT_TRUE(Checked(MENUBUTTON_FAULTS));
  EXPECT_FALSE(Checked(MENUBUTTON_MAP_WINDOW));
  EXPECT_TRUE(g_bOptionsPageOpen);
  PressBar(MENUBUTTON_FAULTS);
  EXPECT_FALSE(g_bOptionsPageOpen);
}

TEST_F(MenuButtonsTest, HelpButtonFollowsItsMissingButton) {
  Build();
  m_pApp->m_bHelpEnabled = true;
  OnHelpButton();
  EXPECT_FALSE(m_pApp->m_bHelpEnabled);
}

// The sample installation's set-up buttons over the map send the set-up commands that the module
// carries out.
TEST_F(MenuButtonsTest, SampleSetUpButtonsSendTheirCommands) {
  std::filesystem::copy_file(TestRunDir() + "/NavButtons.png", m_sDir + "/NavButtons.png");
  ASSERT_TRUE(SUCCEEDED(m_pApp->LoadConfig((TestRunDir() + "/Config.sci").c_str())));
  m_pApp->CreateMenuButtons();
  PressBar(MENUBUTTON_MAP_WINDOW);
  for (const char* szCommand : {"LoadSetup", "SaveSetup"}) {
    int n = 0;
    CMySpriteButton* p = Find(m_pApp->m_pMapButtons, MENUBUTTON_MAP_VIEWS, n);
    while (p && p->m_sCommand != szCommand) p = Find(m_pApp->m_pMapButtons, MENUBUTTON_MAP_VIEWS, ++n);
    ASSERT_NE(p, nullptr) << szCommand;
    m_pApp->m_sCommand.clear();
    PressMap(n);
    EXPECT_EQ(m_pApp->m_sCommand, szCommand);
  }
}
