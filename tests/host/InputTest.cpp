// The window procedure's mouse, key, touch and command handling: clicks reaching scene objects, menus and
// every module, the input gates, developer keys, the two-finger pinch and the deferred device dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/CFreeCamera.h"
#include "scene/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "platform/PlatformTestHooks.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "HostFrameSupport.h"
#include "PickSceneSupport.h"

namespace {

int g_iMenuPresses = 0;
int CountMenuPress() {
  ++g_iMenuPresses;
  return 0;
}
int g_iOtherMenuPresses = 0;
int CountOtherMenuPress() {
  ++g_iOtherMenuPresses;
  return 0;
}

// Touch points of the next WM_TOUCH, in hundredths of a pixel, and the handles closed.
std::vector<TOUCHINPUT> g_aTouchPoints;
int g_iTouchHandlesClosed = 0;
BOOL FakeGetTouchInputInfo(HTOUCHINPUT, UINT n, PTOUCHINPUT pInputs, int) {
  if (n != g_aTouchPoints.size()) return FALSE;
  for (UINT i = 0; i < n; ++i) pInputs[i] = g_aTouchPoints[i];
  return TRUE;
}
BOOL FakeCloseTouchInputHandle(HTOUCHINPUT) {
  ++g_iTouchHandlesClosed;
  return TRUE;
}

// The pick scene on a device of the main window (100 x 100, the scene's viewport), two modules
// of a stub plug-in, and an active application that has finished loading.
class InputTest : public CHostFrameTest {
 protected:
  void SetUp() override {
    CHostFrameTest::SetUp();
    BuildPickScene(*m_pApp, m_sDir);
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(m_pD3D, nullptr);
    D3DPRESENT_PARAMETERS params{};
    params.Windowed = TRUE;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferWidth = 100;
    params.BackBufferHeight = 100;
    params.hDeviceWindow = m_hMainWindow;
    ASSERT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, m_hMainWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                   &params, &m_pApp->m_pd3dDevice[0]),
              D3D_OK);
    m_pApp->m_pD3D = m_pD3D;
    AddModule("ModA", nullptr);
    AddModule("ModB", nullptr);
    m_pApp->m_bLoading = false;
    m_pApp->m_bAppActive = true;
    m_pApp->m_bAboutShown = false;
    m_pApp->m_fnInputClock = [this] { return m_dNow; };
    g_iMenuPresses = 0;
    g_iOtherMenuPresses = 0;
  }
  void TearDown() override {
    // A test that started the picking thread ends it before the scene it reads goes, as the host does.
    m_pApp->StopPickingThread();
    m_pApp->m_pD3D = nullptr;
    if (m_pApp->m_pd3dDevice[0]) m_pApp->m_pd3dDevice[0]->Release();
    m_pApp->m_pd3dDevice[0] = nullptr;
    if (m_pD3D) m_pD3D->Release();
    delete m_pApp->m_pMainEntity;
    m_pApp->m_pMainEntity = nullptr;
    CHostFrameTest::TearDown();
  }

  LRESULT Send(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return m_pApp->HandleWindowMessage(m_hMainWindow, uMsg, wParam, lParam);
  }
  void Click(int x, int y) {
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // A key with modifiers pressed around it, through the window's queue (the key state follows
  // the messages taken from it).
  void Key(WPARAM wKey, std::vector<WPARAM> modifiers = {}) {
    for (WPARAM m : modifiers) PostMessageA(m_hMainWindow, WM_KEYDOWN, m, 0);
    PostMessageA(m_hMainWindow, WM_KEYDOWN, wKey, 0);
    PostMessageA(m_hMainWindow, WM_KEYUP, wKey, 0xC0000000);
    for (WPARAM m : modifiers) PostMessageA(m_hMainWindow, WM_KEYUP, m, 0xC0000000);
    MSG msg;
    while (PeekMessageA(&msg, m_hMainWindow, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The state the valve was set to (its wheel still turns towards it).
  int ValveState() {
    int iState = -2;
    float fValue = 0.0f;
    m_pApp->m_pMainEntity->m_pTransformObjects->GetState("Valve_j", &iState, &fValue, -1, true);
    return iState;
  }
  int ModuleLines(const std::string& sLine) { return CountOf(StubLog(), sLine); }
  CFreeCamera& Camera() { return *m_pApp->m_apCameras[0]; }

  IDirect3D9* m_pD3D = nullptr;
  double m_dNow = 100.0;  // the input's clock, in seconds
};

}  // namespace

TEST_F(InputTest, ClickOnAValveTurnsItAndEveryModuleSeesTheMouse) {
  Click(kValveX, kValveY);
  EXPECT_STREQ(m_pApp->m_szClickedObjectName, "Valve_Wheel");
  EXPECT_EQ(m_pApp->m_iClickedObjectModule, 0);
  EXPECT_EQ(ValveState(), 1);
  EXPECT_TRUE(m_pApp->m_bClickStamped);
  EXPECT_EQ(m_pApp->m_iClickX, kValveX);
  for (const char* szModule : {"ModA", "ModB"}) {
    EXPECT_EQ(ModuleLines(std::string("plugin mouse ") + szModule + " " + std::to_string(WM_LBUTTONDOWN)), 1);
    EXPECT_EQ(ModuleLines(std::string("plugin mouse ") + szModule + " " + std::to_string(WM_LBUTTONUP)), 1);
  }
  // A lamp button is pressed by the click and released with the button.
  CMyUVObjectContainter& uv = *m_pApp->m_pMainEntity->m_pUVObjects;
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(kLampX, kLampY));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kLampX, kLampY));
  EXPECT_NE(uv.GetButtonPressState("Lamp"), 0);
  Send(WM_LBUTTONUP, 0, MAKELPARAM(kLampX, kLampY));
  EXPECT_TRUE(uv.IsButtonReleased("Lamp"));
}

// A window manager left the window (200 x 200) another size than its back buffer (100 x 100), which
// is stretched over it: the pointer picks what is shown under it, the hover position is the
// back buffer's too, and a window of the same size as its back buffer takes positions as they are.
TEST_F(InputTest, PointerInAWindowOfAnotherSizeThanItsBackBufferPicksWhatIsShownUnderIt) {
  m_pApp->m_aBackBufferDesc[0].Width = 100;
  m_pApp->m_aBackBufferDesc[0].Height = 100;
  Click(2 * kValveX, 2 * kValveY);
  EXPECT_STREQ(m_pApp->m_szClickedObjectName, "Valve_Wheel");
  EXPECT_EQ(ValveState(), 1);
  EXPECT_EQ(m_pApp->m_iClickX, kValveX);
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(2 * kLampX + 1, 2 * kLampY + 1));
  EXPECT_EQ(m_pApp->m_iMouseX, kLampX);
  EXPECT_EQ(m_pApp->m_iMouseY, kLampY);

  m_pApp->m_aBackBufferDesc[0].Width = 200;
  m_pApp->m_aBackBufferDesc[0].Height = 200;
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(kLampX, kLampY));
  EXPECT_EQ(m_pApp->m_iMouseX, kLampX);
  EXPECT_EQ(m_pApp->m_iMouseY, kLampY);
}

TEST_F(InputTest, MessagesBeforeDirect3DExistsReachOnlyTheFramework) {
  m_pApp->m_pD3D = nullptr;
  Click(kValveX, kValveY);
  Key('A');
  EXPECT_EQ(ValveState(), 0);
  EXPECT_EQ(ModuleLines("plugin key ModA 65"), 0);
  m_pApp->m_pD3D = m_pD3D;
  Key('A');
  EXPECT_EQ(ModuleLines("plugin key ModA 65"), 1);
  EXPECT_EQ(ModuleLines("plugin key ModB 65"), 1);
}

TEST_F(InputTest, InputGatesOfTheThreeDView) {
  // The hatch is a zoom box with a view of its name.
  SetRoom(0, "PumpRoom", "Pumps");
  AddBoxView(0, "PumpRoom_Overview", "", D3DXVECTOR3(0, 3, -5), D3DXVECTOR3(0, 0, 1));
  AddBoxView(0, "Hatch_box01", "PumpRoom_Overview", D3DXVECTOR3(2, 1, 0), D3DXVECTOR3(1, 0, 0));
  struct Row {
    const char* szGate;
    std::function<void(CFrameTestApp&)> set;
    const char* szPicked;
    int iValveState;
    bool bZoomBoxEntered;
  } rows[] = {
      {"none", [](CFrameTestApp&) {}, "Valve_Wheel", 1, true},
      // A pause stops object clicks only.
      {"paused", [](CFrameTestApp& a) { a.m_bPaused = true; }, "Valve_Wheel", 0, true},
      {"flying", [](CFrameTestApp& a) { a.m_bFlying = true; }, "Valve_Wheel", 0, false},
      {"set-up loaded", [](CFrameTestApp& a) { a.m_bSetupLoaded = true; }, "Valve_Wheel", 0, false},
      {"frames stopped", [](CFrameTestApp& a) { a.PauseRendering(true); }, "", 0, false},
      {"no 3D", [](CFrameTestApp&) { g_bNo3D = 1; }, "Valve_Wheel", 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.szGate);
    m_pApp->m_pMainEntity->m_pTransformObjects->SetStateImmediate("Valve_j", 0);
    m_pApp->m_szClickedObjectName[0] = '\0';
    m_pApp->m_szCurrentBoxView[0] = '\0';
    row.set(*m_pApp);
    Click(kValveX, kValveY);
    EXPECT_STREQ(m_pApp->m_szClickedObjectName, row.szPicked);
    EXPECT_EQ(ValveState(), row.iValveState);
    Click(kHatchX, kHatchY);
    EXPECT_EQ(std::string(m_pApp->m_szCurrentBoxView) == "Hatch_box01", row.bZoomBoxEntered);
    // Back to an open gate.
    m_pApp->m_bPaused = m_pApp->m_bFlying = m_pApp->m_bSetupLoaded = false;
    if (!m_pApp->m_bFramesActive) m_pApp->PauseRendering(false);
    g_bNo3D = 0;
  }
}

TEST_F(InputTest, ImmediatePickNamesTheObjectUnderTheCursorBeforeTheModulesSeeTheClick) {
  // A loaded set-up stops the click itself after the immediate pick, so the name comes from the
  // cursor position of the last move, not from the click's own position.
  struct Row {
    const char* szGate;
    std::function<void(CFrameTestApp&)> set;
    const char* szPicked;
  } rows[] = {
      {"none", [](CFrameTestApp&) {}, "Lamp"},
      {"paused", [](CFrameTestApp& a) { a.m_bPaused = true; }, ""},
      {"flying", [](CFrameTestApp& a) { a.m_bFlying = true; }, ""},
      {"loading", [](CFrameTestApp& a) { a.m_bLoading = true; }, ""},
      {"set-up loading", [](CFrameTestApp& a) { a.m_bSetupLoading = true; }, ""},
      {"frames stopped", [](CFrameTestApp& a) { a.PauseRendering(true); }, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.szGate);
    m_pApp->m_szClickedObjectName[0] = '\0';
    m_pApp->m_bSetupLoaded = true;
    row.set(*m_pApp);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(kLampX, kLampY));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kNoneX, kNoneY));
    EXPECT_STREQ(m_pApp->m_szClickedObjectName, row.szPicked);
    m_pApp->m_bPaused = m_pApp->m_bFlying = m_pApp->m_bLoading = m_pApp->m_bSetupLoading = false;
    if (!m_pApp->m_bFramesActive) m_pApp->PauseRendering(false);
  }
  // The modules saw every click.
  EXPECT_EQ(ModuleLines("plugin mouse ModB " + std::to_string(WM_LBUTTONDOWN)), 6);
}

TEST_F(InputTest, RightButtonReachesTheModulesAndGoesUpOneViewUnlessThereIsNo3D) {
  SetRoom(0, "PumpRoom", "Pumps");
  AddBoxView(0, "PumpRoom_Overview", "", D3DXVECTOR3(0, 3, -5), D3DXVECTOR3(0, 0, 1));
  AddBoxView(0, "PumpRoom_Valves", "PumpRoom_Overview", D3DXVECTOR3(2, 1, 0), D3DXVECTOR3(1, 0, 0));
  for (bool bNo3D : {true, false}) {
    SCOPED_TRACE(bNo3D ? "no 3D" : "3D");
    m_pApp->GoToRoom("PumpRoom_Valves", false, -1, false);
    m_pApp->m_sCommand.clear();
    g_bNo3D = bNo3D;
    Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(kValveX, kValveY));
    g_bNo3D = 0;
    EXPECT_EQ(m_pApp->m_sCommand, bNo3D ? "" : "3DApp_OnRButtonDown");
    EXPECT_STREQ(m_pApp->m_szCurrentBoxView, bNo3D ? "PumpRoom_Valves" : "PumpRoom_Overview");
  }
  EXPECT_EQ(ModuleLines("plugin mouse ModA " + std::to_string(WM_RBUTTONDOWN)), 2);
}

TEST_F(InputTest, InactiveApplicationTakesNoKeysAndNoCameraTurnsButItsModulesDo) {
  m_pApp->m_pMenuButtons = MakeContainer();
  AddButton(*m_pApp->m_pMenuButtons, 1002, 300, 300, 10, 10);
  Send(WM_ACTIVATEAPP, 0);
  ASSERT_FALSE(m_pApp->m_bAppActive);
  Key(VK_F1, {VK_SHIFT, VK_CONTROL, VK_MENU});
  Key(VK_F2);
  EXPECT_FALSE(m_pApp->m_bDeveloperMode);
  EXPECT_FALSE(m_pApp->m_pMenuButtons->IsButtonChecked(1002));
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(30, 10));
  EXPECT_EQ(Camera().m_fPendingYaw, 0.0f);
  EXPECT_EQ(ModuleLines("plugin key ModA " + std::to_string(VK_F2)), 1);

  Send(WM_ACTIVATEAPP, 1);
  Key(VK_F2);
  EXPECT_TRUE(m_pApp->m_pMenuButtons->IsButtonChecked(1002));
  Key(VK_F1, {VK_SHIFT, VK_CONTROL, VK_MENU});
  EXPECT_TRUE(m_pApp->m_bDeveloperMode);
}

TEST_F(InputTest, SpringReturnValveIsHeldUntilTheButtonComesUp) {
  CMyTransformObjectContainter& objects = *m_pApp->m_pMainEntity->m_pTransformObjects;
  objects.SetReturningTo0State("Valve_j", true, -1);
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(kValveX, kValveY));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kValveX, kValveY));
  EXPECT_TRUE(objects.IsClickableObjectActive("Valve_Wheel", 0));
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kValveX + 2, kValveY));
  EXPECT_TRUE(objects.IsClickableObjectActive("Valve_Wheel", 0));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(kValveX + 2, kValveY));
  EXPECT_FALSE(objects.IsClickableObjectActive("Valve_Wheel", 0));
}

TEST_F(InputTest, FirstClickClosesTheAboutWindowOnly) {
  m_pApp->m_pMenuButtons = MakeContainer();
  CMySpriteButton* pAbout = AddButton(*m_pApp->m_pMenuButtons, 1003, 300, 300, 10, 10);
  m_pApp->m_bAboutShown = true;
  Click(kValveX, kValveY);
  EXPECT_FALSE(m_pApp->m_bAboutShown);
  EXPECT_TRUE(pAbout->m_eEnabled == MYBUTTONENABLE_HIDDEN ||
              pAbout->m_eEnabled == MYBUTTONENABLE_HIDDEN_LOCKED);
  EXPECT_EQ(ValveState(), 0);
  Click(kValveX, kValveY);
  EXPECT_EQ(ValveState(), 1);
}

TEST_F(InputTest, MenuButtonUnderTheClickKeepsItFromModulesAndScene) {
  m_pApp->m_pMenuButtons = MakeContainer();
  AddButton(*m_pApp->m_pMenuButtons, 1010, 40, 40, 20, 20, "", "", nullptr, CountMenuPress);
  Click(kValveX, kValveY);
  EXPECT_EQ(g_iMenuPresses, 1);
  EXPECT_EQ(ValveState(), 0);
  EXPECT_EQ(ModuleLines("plugin mouse ModA " + std::to_string(WM_LBUTTONDOWN)), 0);

  // With the map window open on the only monitor the menu buttons do not answer inside the
  // first 1920 x 1080 pixels; the click belongs to the map.
  CMySpriteButton* pMap = AddButton(*m_pApp->m_pMenuButtons, 1002, 300, 300, 10, 10);
  pMap->m_bPushedDown = true;
  Click(kValveX, kValveY);
  EXPECT_EQ(g_iMenuPresses, 1);
  EXPECT_EQ(ValveState(), 0);
  EXPECT_EQ(ModuleLines("plugin mouse ModA " + std::to_string(WM_LBUTTONDOWN)), 1);
}

// A move onto a menu button belongs to the menu, but the pointer has left the object under it:
// the pick follows the pointer, and with it the hint and the hover box, also when the pointer
// then rests on the button (as after a quick move from an object onto the map button).
TEST_F(InputTest, PickFollowsThePointerOntoAMenuButton) {
  m_pApp->m_pMenuButtons = MakeContainer();
  AddButton(*m_pApp->m_pMenuButtons, 1010, kNoneX - 4, kNoneY - 4, 8, 8);
  m_pApp->StartPickingThread();
  auto published = [&] { return std::string(m_pApp->m_szClickedObjectName); };
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(kValveX, kValveY));
  ASSERT_TRUE(FramesUntil([&] { return published() == "Valve_Wheel"; }));
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(kNoneX, kNoneY));
  EXPECT_TRUE(FramesUntil([&] { return published().empty(); })) << published();
  EXPECT_EQ(m_pApp->m_iMouseX, kNoneX);
  EXPECT_EQ(m_pApp->m_iMouseY, kNoneY);
}

// The buttons on a room's map (its diagram) answer only while that map is shown: with the map
// window closed a click at their place is the scene's, and with it open only the map room's
// buttons take it, not those of another room drawn nowhere.
TEST_F(InputTest, MapButtonsOfARoomAnswerOnlyWhileItsMapIsShown) {
  SetRoom(0, "PumpRoom", "Pumps").pRoomMapSpriteButtons = MakeContainer();
  SetRoom(1, "CoolerRoom", "Coolers").pRoomMapSpriteButtons = MakeContainer();
  AddButton(*g_aRooms[0].pRoomMapSpriteButtons, 500, 40, 40, 20, 20, "TrendDisplay", "", nullptr,
            CountMenuPress);
  AddButton(*g_aRooms[1].pRoomMapSpriteButtons, 500, 40, 40, 20, 20, "FaultSimulations", "", nullptr,
            CountOtherMenuPress);
  g_iMapRoom = 0;
  m_pApp->m_pMenuButtons = MakeContainer();
  CMySpriteButton* pMap = AddButton(*m_pApp->m_pMenuButtons, 1002, 300, 300, 10, 10);

  Click(kValveX, kValveY);
  EXPECT_EQ(g_iMenuPresses + g_iOtherMenuPresses, 0);
  EXPECT_EQ(ValveState(), 1);

  pMap->m_bPushedDown = true;
  Click(kValveX, kValveY);
  EXPECT_EQ(g_iMenuPresses, 1);
  EXPECT_EQ(g_iOtherMenuPresses, 0);
  EXPECT_EQ(ValveState(), 1);
  for (int r : {0, 1}) g_aRooms[r].pRoomMapSpriteButtons = nullptr;
}

TEST_F(InputTest, ZoomBoxClickFliesIntoItsView) {
  SetRoom(0, "PumpRoom", "Pumps");
  AddBoxView(0, "PumpRoom_Overview", "", D3DXVECTOR3(0, 3, -5), D3DXVECTOR3(0, 0, 1));
  AddBoxView(0, "Hatch_box01", "PumpRoom_Overview", D3DXVECTOR3(2, 1, 0), D3DXVECTOR3(1, 0, 0));
  Click(kHatchX, kHatchY);
  EXPECT_TRUE(m_pApp->m_bFlying);
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "Hatch_box01");
  EXPECT_STREQ(m_pApp->m_szClickedObjectName, "");
  // The right button goes back up to the parent view.
  Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(kValveX, kValveY));
  EXPECT_EQ(m_pApp->m_sCommand, "3DApp_OnRButtonDown");
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "PumpRoom_Overview");
  EXPECT_FALSE(m_pApp->m_bFlying);
}

TEST_F(InputTest, HelpModeActsOnDoubleClicksOnly) {
  m_pApp->m_HostConfig.bTouchScreenHelp = true;
  m_pApp->m_bHelpEnabled = true;
  Click(kValveX, kValveY);
  EXPECT_EQ(ValveState(), 0);
  m_dNow += 0.375;
  Click(kValveX, kValveY);  // within 0.5 s of the first
  EXPECT_EQ(ValveState(), 1);
  // Half a second after the last click a click is a single one again.
  m_pApp->m_pMainEntity->m_pTransformObjects->SetStateImmediate("Valve_j", 0);
  m_dNow += 0.5;
  Click(kValveX, kValveY);
  EXPECT_EQ(ValveState(), 0);
}

TEST_F(InputTest, ShiftDragTurnsTheCameraAndAValveDragFollowsTheCursor) {
  Camera().SetPositionAndLook(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(30, 10));
  EXPECT_NE(Camera().m_fPendingYaw, 0.0f);
  m_pApp->m_bFlying = true;
  Camera().m_fPendingYaw = 0.0f;
  Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(50, 10));
  EXPECT_EQ(Camera().m_fPendingYaw, 0.0f);
  EXPECT_EQ(m_pApp->m_iMouseX, 50);
}

TEST_F(InputTest, DeveloperKeysNeedDeveloperMode) {
  Camera().SetPositionAndLook(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(0, 0, 1));
  Key('1', {VK_CONTROL});
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  EXPECT_EQ(m_pApp->m_avCBTCameraPos[1], D3DXVECTOR3(0, 0, 0));

  Key(VK_F1, {VK_SHIFT, VK_CONTROL, VK_MENU});
  ASSERT_TRUE(m_pApp->m_bDeveloperMode);
  Key(VK_NUMPAD3, {VK_CONTROL});
  Key('1', {VK_CONTROL});
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].sCaption, "Camera speed setting");
  EXPECT_EQ(boxes[0].sText, "Camera speed for CBT animation set to 3.000000.");
  EXPECT_EQ(boxes[1].sCaption, "Camera position save confirmation");
  EXPECT_EQ(boxes[1].sText, "Camera position No.1 for CBT animation saved.");
  EXPECT_EQ(m_pApp->m_avCBTCameraPos[1], D3DXVECTOR3(1, 2, 3));

  // The digit flies to the saved position in the chosen 3 s.
  Camera().SetPositionAndLook(D3DXVECTOR3(7, 2, 3), D3DXVECTOR3(0, 0, 1));
  Key('1');
  EXPECT_TRUE(m_pApp->m_bFlying);
  EXPECT_EQ(m_pApp->m_avFlightToPos[0], D3DXVECTOR3(1, 2, 3));
  EXPECT_FLOAT_EQ(m_pApp->m_fFlightRate, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(m_pApp->m_fFlightDelay, 0.3f);
  m_pApp->m_bFlying = false;

  // Shift with the camera keys moves the camera of the monitor under the cursor.
  Key('W', {VK_SHIFT});
  EXPECT_GT(Camera().GetPosition().z, 3.0f);
  Key('H', {VK_SHIFT});
  EXPECT_TRUE(m_pApp->m_bShowAllReadouts);
  // Shift+Ctrl+digit asks before it saves a set-up; Cancel keeps the file.
  PlatformSetMessageBoxAnswer(IDCANCEL);
  Key('2', {VK_SHIFT, VK_CONTROL});
  PlatformSetMessageBoxAnswer(0);
  Key('3', {VK_SHIFT, VK_CONTROL});
  boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].sText, "Overwrite setup '~Setup_2.ssi'?");
  EXPECT_EQ(boxes[0].sCaption, "Save");
  EXPECT_EQ(m_pApp->m_asSaved, std::vector<std::string>{".\\~Setup_3.ssi"});
  // Every module saw every key.
  EXPECT_EQ(ModuleLines("plugin key ModB 72"), 1);
}

TEST_F(InputTest, MonitorSwapTenthsStepWithinTheirDigit) {
  m_pApp->m_bDeveloperMode = true;
  struct Row {
    double dFrom;
    WPARAM wKey;
    double dTo;
  } rows[] = {{1.9, VK_ADD, 2.0},
              {1.2, VK_ADD, 1.3},
              {1.3, VK_SUBTRACT, 1.2},
              {1.1, VK_SUBTRACT, 1.1},
              {2.0, VK_SUBTRACT, 2.0}};
  for (const Row& row : rows) {
    m_pApp->m_dMultiMonitorsSwap2Mons = row.dFrom;
    Key(row.wKey, {VK_SHIFT});
    EXPECT_NEAR(m_pApp->m_dMultiMonitorsSwap2Mons, row.dTo, 1e-9) << row.dFrom;
  }
}

TEST_F(InputTest, TwoFingersMovingTogetherGiveOneRightButton) {
  m_pApp->m_HostConfig.bTouchInWin8As7 = true;
  if (!m_pApp->IsTouchWindows7Mode())
    GTEST_SKIP() << "the touch messages of this system are pointer messages";
  m_pApp->m_pfnGetTouchInputInfo = FakeGetTouchInputInfo;
  m_pApp->m_pfnCloseTouchInputHandle = FakeCloseTouchInputHandle;
  auto Touch = [&](std::vector<int> aiDistances) {
    int iRightButtons = 0;
    for (int d : aiDistances) {
      g_aTouchPoints.assign(2, TOUCHINPUT{});
      g_aTouchPoints[0].x = 1000 * 100;
      g_aTouchPoints[0].y = 500 * 100;
      g_aTouchPoints[1].x = (1000 + d) * 100;
      g_aTouchPoints[1].y = 500 * 100;
      m_pApp->m_sCommand.clear();
      Send(WM_TOUCH, 2, 1);
      if (m_pApp->m_sCommand == "3DApp_OnRButtonDown") ++iRightButtons;
    }
    return iRightButtons;
  };
  // One finger more than half a second after the last two-finger touch ends the pinch.
  auto Lift = [&] {
    m_dNow += 0.6;
    g_aTouchPoints.assign(1, TOUCHINPUT{});
    Send(WM_TOUCH, 1, 1);
  };
  EXPECT_EQ(Touch({150, 119}), 1);     // 150 > 119 + 30
  EXPECT_EQ(Touch({100, 60, 50}), 0);  // the same touch gives no second one
  Lift();
  EXPECT_EQ(Touch({150, 120}), 0);
  Lift();
  EXPECT_EQ(Touch({90, 200, 40}), 0);    // fingers closer than 100 pixels never count
  EXPECT_EQ(g_iTouchHandlesClosed, 12);  // every message read
}

TEST_F(InputTest, DeviceChangeWaitsForTheNextFrame) {
  EXPECT_EQ(Send(WM_COMMAND, IDM_CHANGEDEVICE, 0), 0);
  EXPECT_EQ(m_pApp->m_bChangeDeviceRequested, 1);
}
