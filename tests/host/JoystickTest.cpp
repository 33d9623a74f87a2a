// The joystick on a fake controller: dead zone, turns, the hat, held and edge buttons, the mouse buttons in
// client coordinates, the left stick's cursor, lost input and a failing read.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/Win32TestObservers.h"
#include "HostFrameSupport.h"
#include "framework/CFreeCamera.h"

namespace {

// A controller whose state the test sets; it counts what the host asks of it.
class CFakeJoystick : public IDirectInputDevice8A {
 public:
  CFakeJoystick() { Centre(); }
  // Every axis and button goes to zero and every hat to all ones, so that no hat reads as a
  // direction. A hat of 0 means forward in the rows below, so a zeroed hat would move the camera.
  void Centre() {
    std::memset(&m_State, 0, sizeof(m_State));
    for (DWORD& dwPov : m_State.rgdwPOV) dwPov = 0xFFFFFFFF;
  }
  // Only counts. The failing-read test expects the host to release the joystick exactly once.
  ULONG Release() override {
    ++m_iReleases;
    return 0;
  }
  HRESULT SetDataFormat(LPCDIDATAFORMAT) override { return DI_OK; }
  HRESULT SetCooperativeLevel(HWND, DWORD) override { return DI_OK; }
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override { return DI_OK; }
  HRESULT SetProperty(REFGUID, LPCDIPROPHEADER) override { return DI_OK; }
  // Hands out the queued results front first, then DI_OK once the queue is empty. Queuing two
  // losses and then DI_OK makes three calls before the acquire succeeds.
  HRESULT Acquire() override {
    ++m_iAcquires;
    if (!m_aAcquireResults.empty()) {
      const HRESULT hr = m_aAcquireResults.front();
      m_aAcquireResults.erase(m_aAcquireResults.begin());
      return hr;
    }
    return DI_OK;
  }
  HRESULT Unacquire() override { return DI_OK; }
  HRESULT Poll() override { return m_hrPoll; }
  // Each call is counted, failed ones too. The forced failure is returned before the size check,
  // and any buffer other than a DIJOYSTATE2 is refused.
  HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) override {
    ++m_iReads;
    if (FAILED(m_hrRead)) return m_hrRead;
    if (cbData != sizeof(DIJOYSTATE2)) return DIERR_INVALIDPARAM;
    std::memcpy(lpvData, &m_State, sizeof(m_State));
    return DI_OK;
  }
  HRESULT CreateEffect(REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT*, void*) override {
    return DIERR_UNSUPPORTED;
  }

  DIJOYSTATE2 m_State;
  HRESULT m_hrPoll = DI_OK;
  HRESULT m_hrRead = DI_OK;
  std::vector<HRESULT> m_aAcquireResults;
  int m_iAcquires = 0, m_iReads = 0, m_iReleases = 0;
};

class JoystickTest : public CHostFrameTest {
 protected:
  // The previous-button table is cleared so edge detection starts with nothing held. The camera
  // starts at the origin looking along +z, the pose that ExpectPoll restores.
  void SetUp() override {
    CHostFrameTest::SetUp();
    g_pJoystick = &m_Joystick;
    std::memset(g_abPrevJoystickButtons, 0, sizeof(g_abPrevJoystickButtons));
    m_pApp->m_bWindowedMode = true;
    Camera().SetPositionAndLook(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
  }
  void TearDown() override {
    // The global is cleared before the base teardown, so nothing polls the fake after this test is
    // done with it.
    g_pJoystick = nullptr;
    CHostFrameTest::TearDown();
  }
  CFreeCamera& Camera() { return *m_pApp->m_apCameras[0]; }
  // Position and look of the camera once its pending turns are applied.
  static std::vector<float> Pose(CFreeCamera& camera) {
    D3DXMATRIX m;
    // Only the side effect is wanted: building the matrix applies pending turns. The matrix itself
    // is discarded.
    camera.BuildViewMatrix(&m);
    const D3DXVECTOR3 p = camera.GetPosition(), l = camera.GetLook();
    return {p.x, p.y, p.z, l.x, l.y, l.z};
  }
  // The camera after one poll of that state, against a camera moved by the expected calls.
  void ExpectPoll(const std::function<void(DIJOYSTATE2&)>& fnState,
                  const std::function<void(CFreeCamera&)>& fnExpected, const char* szCase) {
    // Recentring first keeps buttons and hats from the previous row from leaking into this one.
    m_Joystick.Centre();
    fnState(m_Joystick.m_State);
    Camera().SetPositionAndLook(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    CFreeCamera expected;
    // Both cameras start from the same pose, so any difference comes from the poll alone.
    expected.SetPositionAndLook(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    fnExpected(expected);
    EXPECT_EQ(m_pApp->PollJoystick(m_hMainWindow), S_OK) << szCase;
    const std::vector<float> got = Pose(Camera()), want = Pose(expected);
    // All six components, position then look, must match within 1e-5.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << szCase << " [" << i << "]";
  }
  CFakeJoystick m_Joystick;
};

TEST(JoystickDeadZone, CutsTheFirst150UnitsOfEitherDirection) {
  // Within ±150 the result is 0. Beyond that, 150 is taken off the magnitude and the sign kept,
  // e.g. 1000 → 850 and -151 → -1.
  const int rows[][2] = {{0, 0},   {149, 0},   {-149, 0},   {150, 0},
                         {151, 1}, {-151, -1}, {1000, 850}, {-1000, -850}};
  for (const auto& r : rows) EXPECT_EQ(JoystickDeadZone(r[0]), r[1]) << r[0];
}

TEST_F(JoystickTest, RightStickHatAndHeldButtonsMoveAndTurnTheCamera) {
  using S = DIJOYSTATE2;
  using C = CFreeCamera;
  struct SRow {
    const char* szCase;
    std::function<void(S&)> fnState;
    std::function<void(C&)> fnExpected;
  };
  // The expected camera is built only through the listed calls. "Z 151" expects a TurnByDelta(0,
  // 0) call, while "Z 149" expects no call at all. Button 5 sets the first flag of the move calls,
  // and buttons 5 and 7 together set both.
  const SRow rows[] = {
      {"Z 149", [](S& s) { s.lZ = 149; }, [](C&) {}},
      {"Z 151 turns by 0", [](S& s) { s.lZ = 151; }, [](C& c) { c.TurnByDelta(0, 0); }},
      {"Z 1000 doubled", [](S& s) { s.lZ = 1000; }, [](C& c) { c.TurnByDelta(17, 0); }},
      {"Z rotation -600", [](S& s) { s.lRz = -600; }, [](C& c) { c.TurnByDelta(0, -4); }},
      {"hat 0", [](S& s) { s.rgdwPOV[0] = 0; }, [](C& c) { c.MoveForward(false, false); }},
      {"hat 4500", [](S& s) { s.rgdwPOV[0] = 4500; },
       [](C& c) {
         c.TurnRight(false);
         c.MoveForward(false, false);
       }},
      {"hat 9000", [](S& s) { s.rgdwPOV[0] = 9000; }, [](C& c) { c.TurnRight(false); }},
      {"hat 13500", [](S& s) { s.rgdwPOV[0] = 13500; }, [](C& c) { c.MoveRight(false, false); }},
      {"hat 18000", [](S& s) { s.rgdwPOV[0] = 18000; }, [](C& c) { c.MoveBackward(false, false); }},
      {"hat 22500 fine", [](S& s) { s.rgdwPOV[0] = 22500, s.rgbButtons[5] = 0x80; },
       [](C& c) { c.MoveLeft(true, false); }},
      {"hat 27000", [](S& s) { s.rgdwPOV[0] = 27000; }, [](C& c) { c.TurnLeft(false); }},
      {"hat 31500", [](S& s) { s.rgdwPOV[0] = 31500; },
       [](C& c) {
         c.TurnLeft(false);
         c.MoveForward(false, false);
       }},
      {"hat centred 65535", [](S& s) { s.rgdwPOV[0] = 65535; }, [](C&) {}},
      {"button 3 up, very fine",
       [](S& s) { s.rgbButtons[3] = 0x80, s.rgbButtons[5] = 0x80, s.rgbButtons[7] = 0x80; },
       [](C& c) { c.MoveUp(true, true); }},
      {"button 1 down", [](S& s) { s.rgbButtons[1] = 0x80; }, [](C& c) { c.MoveDown(false, false); }},
      {"button 0 left", [](S& s) { s.rgbButtons[0] = 0x80; }, [](C& c) { c.MoveLeft(false, false); }},
      {"button 2 right", [](S& s) { s.rgbButtons[2] = 0x80; }, [](C& c) { c.MoveRight(false, false); }},
      {"button without bit 0x80", [](S& s) { s.rgbButtons[3] = 0x7F; }, [](C&) {}},
  };
  // Each row starts from a centred controller and a reset camera, so the rows do not depend on
  // each other.
  for (const SRow& r : rows) ExpectPoll(r.fnState, r.fnExpected, r.szCase);
}

TEST_F(JoystickTest, HelpAndMapButtonsToggleOncePerPress) {
  CMySpriteButtonsContainter* pMenu = MakeContainer();
  AddButton(*pMenu, MENUBUTTON_HELP);
  m_pApp->m_pMenuButtons = pMenu;
  m_pApp->m_bHelpEnabled = false;
  // Button 8 is held for three ticks, released, then pressed again. Help turns on at the first
  // press, stays on while held and after release, and turns off only at the second press.
  const BYTE aHeld[] = {0x80, 0x80, 0x80, 0, 0x80};
  const bool aHelp[] = {true, true, true, true, false};
  for (size_t i = 0; i < sizeof(aHeld); ++i) {
    m_Joystick.m_State.rgbButtons[8] = aHeld[i];
    m_pApp->PollJoystick(m_hMainWindow);
    EXPECT_EQ(pMenu->IsButtonChecked(MENUBUTTON_HELP), aHelp[i]) << "tick " << i;
    EXPECT_EQ(m_pApp->m_bHelpEnabled, aHelp[i]) << "tick " << i;
  }
}

TEST_F(JoystickTest, MouseButtonsClickAtTheCursorInClientCoordinates) {
  // The window's top left is at screen (300, 200), so cursor x 350 is client x 50. Only x is
  // asserted because y depends on the window frame; the expected point comes from ScreenToClient
  // instead.
  SetWindowPos(m_hMainWindow, nullptr, 300, 200, 200, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  SetCursorPos(350, 260);
  POINT ptExpected = {350, 260};
  ScreenToClient(m_hMainWindow, &ptExpected);
  ASSERT_EQ(ptExpected.x, 50);
  // Button 4 is left and button 6 is right. Left is pressed, held, released; right is pressed,
  // released. That gives exactly one down and one up each; holding for a second tick sends nothing
  // more.
  const BYTE aLeft[] = {0x80, 0x80, 0, 0};
  const BYTE aRight[] = {0, 0, 0x80, 0};
  for (size_t i = 0; i < sizeof(aLeft); ++i) {
    m_Joystick.m_State.rgbButtons[4] = aLeft[i];
    m_Joystick.m_State.rgbButtons[6] = aRight[i];
    m_pApp->PollJoystick(m_hMainWindow);
  }
  std::vector<CFrameTestApp::SMessage> clicks;
  for (const CFrameTestApp::SMessage& m : m_pApp->m_Messages)
    if (m.uMsg >= WM_LBUTTONDOWN && m.uMsg <= WM_RBUTTONUP) clicks.push_back(m);
  ASSERT_EQ(clicks.size(), 4u);
  const UINT aMsgs[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP};
  const WPARAM aFlags[] = {MK_LBUTTON, MK_LBUTTON, MK_RBUTTON, MK_RBUTTON};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(clicks[i].uMsg, aMsgs[i]) << i;
    EXPECT_EQ(clicks[i].wParam, aFlags[i]) << i;
    // MAKELPARAM packs client x in the low word and y in the high word.
    EXPECT_EQ(clicks[i].lParam, MAKELPARAM(ptExpected.x, ptExpected.y)) << i;
  }
}

TEST_F(JoystickTest, LeftStickMovesTheCursor) {
  // Each row is lX, lY and the expected move. 200 moves 1 pixel, 1000 moves 17, 149 is inside the
  // dead zone and -1000 on Y moves -17.
  const int rows[][3] = {{200, 0, 1}, {1000, 0, 17}, {149, 0, 0}, {0, -1000, -17}};
  for (const auto& r : rows) {
    SetCursorPos(500, 500);
    m_Joystick.Centre();
    m_Joystick.m_State.lX = r[0];
    m_Joystick.m_State.lY = r[1];
    m_pApp->PollJoystick(m_hMainWindow);
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    // One axis is zero in each row, so adding the two deltas gives that row's single movement.
    EXPECT_EQ(pt.x - 500 + pt.y - 500, r[2]) << r[0] << ", " << r[1];
  }
}

TEST_F(JoystickTest, LostInputIsAcquiredAgainWithoutReading) {
  // Poll reports lost input, and Acquire fails twice before succeeding. PollJoystick still returns
  // S_OK after three acquires and never reads the state.
  m_Joystick.m_hrPoll = DIERR_INPUTLOST;
  m_Joystick.m_aAcquireResults = {DIERR_INPUTLOST, DIERR_INPUTLOST, DI_OK};
  EXPECT_EQ(m_pApp->PollJoystick(m_hMainWindow), S_OK);
  EXPECT_EQ(m_Joystick.m_iAcquires, 3);
  EXPECT_EQ(m_Joystick.m_iReads, 0);
}

TEST_F(JoystickTest, AFailingReadSwitchesTheJoystickOffWithOneBoxAndTheProgramGoesOn) {
  m_Joystick.m_hrRead = DIERR_INPUTLOST;
  TakeRecordedBoxes();
  // Two timer ticks, but only one read. The first failure releases the joystick and clears the
  // global, so the second tick skips the joystick.
  m_pApp->HandleViewMessage(m_hMainWindow, WM_TIMER, 0, 0);
  m_pApp->HandleViewMessage(m_hMainWindow, WM_TIMER, 0, 0);
  EXPECT_EQ(g_pJoystick, nullptr);
  EXPECT_EQ(m_Joystick.m_iReads, 1);
  EXPECT_EQ(m_Joystick.m_iReleases, 1);
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText, "Error reading the joystick's input state.\nThe joystick is switched off.");
  // The window is still there.
  EXPECT_TRUE(IsWindow(m_hMainWindow));
}

TEST_F(JoystickTest, WithoutAControllerThereIsNoJoystickAndNoBox) {
  // No fake is installed, so InitDirectInput is left to find no controller. It succeeds and leaves
  // the global null.
  g_pJoystick = nullptr;
  // Empties the recorded boxes so the final check sees only boxes raised by this test.
  TakeRecordedBoxes();
  EXPECT_EQ(m_pApp->InitDirectInput(m_hMainWindow), S_OK);
  EXPECT_EQ(g_pJoystick, nullptr);
  // Polling with no joystick still returns S_OK.
  EXPECT_EQ(m_pApp->PollJoystick(m_hMainWindow), S_OK);
  m_pApp->ReleaseDirectInput();
  // Releasing clears the DirectInput object even though no joystick was ever created.
  EXPECT_EQ(g_pDI, nullptr);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

}  // namespace
