// Tests of a whole application on the desktop: windows per monitor slot, frames, pauses, device
// reset and loss, the message loop and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/D3D9TestHooks.h"
#include "platform/PlatformDialogTestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "framework/AppTimer.h"
#include "framework/CD3DApplication.h"
#include "tests/support/TestSupport.h"

// Lets EXPECT_EQ compare window rectangles field by field; the operator<< below prints them as
// {left, top, right, bottom} when a check fails.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const RECT& rc) {
  return out << "{" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << "}";
}

namespace {

// The colour RenderFrame clears every device to. Pixels read back from windows and back buffers
// are compared with it, OR'ed with 0xFF000000.
const D3DCOLOR kClearColor = D3DCOLOR_XRGB(0x20, 0x80, 0xC0);

// An application that clears every rendered monitor, counts the operations the framework
// calls, and runs a script of the test on its frames and timer ticks.
class CTestApplication : public CD3DApplication {
 public:
  HRESULT InitApplication() override {
    ++m_iInit;
    return S_OK;
  }
  // Counts first and then runs m_onCreate, so a test can act while the scene objects are being
  // created, as the resize-while-loading test does.
  HRESULT CreateDeviceObjects() override {
    ++m_iCreate;
    if (m_onCreate) m_onCreate();
    return S_OK;
  }
  HRESULT ResetDeviceObjects() override {
    ++m_iReset;
    return S_OK;
  }
  HRESULT ReleaseDeviceObjects() override {
    ++m_iRelease;
    return S_OK;
  }
  HRESULT DestroyDeviceObjects() override {
    ++m_iDestroy;
    return S_OK;
  }
  HRESULT ShutdownApplication() override {
    ++m_iShutdown;
    return S_OK;
  }
  HRESULT LoadSimModules() override {
    ++m_iLoadModules;
    return S_OK;
  }
  // The count is raised before m_onFrame runs, so the first frame's script sees 1.
  HRESULT UpdateFrame() override {
    ++m_iFrames;
    if (m_onFrame) m_onFrame(m_iFrames);
    return S_OK;
  }
  // Stores how many WM_USER messages arrived since the last rendered frame and starts the count
  // again; the flood test reads these per-frame batches from m_aiMessagesPerFrame.
  HRESULT RenderFrame() override {
    ++m_iRendered;
    m_aiMessagesPerFrame.push_back(m_iUserMessages);
    m_iUserMessages = 0;
    // Clears target and depth (depth 1.0, stencil 0) on each rendered monitor, skipping slots with
    // no device.
    for (int i = 0; i < RenderedMonitorCount(); ++i) {
      IDirect3DDevice9* pDevice = m_pd3dDevice[i];
      if (!pDevice) continue;
      pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColor, 1.0f, 0);
      pDevice->BeginScene();
      pDevice->EndScene();
    }
    return S_OK;
  }
  // Every WM_TIMER runs m_onTimer, whatever its timer id. The message then goes on to the base
  // handler, so the framework still handles it as usual.
  LRESULT HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    if (uMsg == WM_USER) ++m_iUserMessages;
    if (uMsg == WM_TIMER && m_onTimer) m_onTimer();
    return CD3DApplication::HandleWindowMessage(hWnd, uMsg, wParam, lParam);
  }

  // Ends the run the way a user does: the main window's close button.
  void Close() { PostMessageA(m_ahMonitorWindow[0], WM_SYSCOMMAND, SC_CLOSE, 0); }

  // Run checks these counters in pairs: create against destroy and reset against release.
  int m_iInit = 0, m_iCreate = 0, m_iReset = 0, m_iRelease = 0, m_iDestroy = 0, m_iShutdown = 0;
  int m_iLoadModules = 0, m_iFrames = 0, m_iRendered = 0, m_iUserMessages = 0;
  std::vector<int> m_aiMessagesPerFrame;
  std::function<void(int)> m_onFrame;
  std::function<void()> m_onTimer;
  std::function<void()> m_onCreate;
};

// Two monitors side by side on the test display, each window 320 x 240 in the middle of its
// monitor, both rendered.
class Application : public ::testing::Test {
 protected:
  // Two 960 x 1080 monitors, the left one primary. A 320 x 240 window centred on the left monitor
  // gets left (960-320)/2 = 320 and top (1080-240)/2 = 420, so {320, 420, 640, 660}. On the right
  // monitor the left edge is 960+320 = 1280.
  void SetUp() override {
    SFakeMonitor left, right;
    left.rcMonitor = {0, 0, 960, 1080};
    left.bPrimary = true;
    right.rcMonitor = {960, 0, 1920, 1080};
    PlatformSetFakeMonitors({left, right});
    CHostConfig& c = m_App.m_HostConfig;
    c.iMultiMonitorsMaxCount = 2;
    c.bMultiMonitorsSet = true;
    c.bMultiMonitor3D = true;
    c.iWindowsWithBorder = 0;
    c.iDoNotUse1stMonitor = 0;
    c.iRenderQuality = 0;
    c.bNormaFrameRateInBG = true;
    for (int i = 0; i < 2; ++i) {
      c.iResolutionWidth[i] = 320;
      c.iResolutionHeight[i] = 240;
    }
    m_App.m_Enumerator.m_bUsesDepthBuffer = true;
    m_App.m_bAppActive = true;
    // Empties the boxes recorded by earlier tests, so each test sees only its own boxes.
    TakeRecordedBoxes();
  }
  // Clears the fake monitors and the fake clock, so later tests start from the real ones.
  void TearDown() override {
    PlatformSetFakeMonitors({});
    SetAppTimerClock(nullptr, 0);
  }

  // Starts the application, runs its loop to the end and checks that it ended cleanly.
  void Run() {
    // Creation is asserted, because the loop and the checks that follow it mean nothing without
    // it. After the loop, each create must have been matched by a destroy and each reset by a
    // release, and no device may be left alive.
    ASSERT_EQ(S_OK, m_App.CreateApplication(GetModuleHandleA(nullptr)));
    EXPECT_EQ(0, m_App.RunMessageLoop());
    EXPECT_EQ(1, m_App.m_iShutdown);
    EXPECT_EQ(m_App.m_iCreate, m_App.m_iDestroy);
    EXPECT_EQ(m_App.m_iReset, m_App.m_iRelease);
    EXPECT_EQ(nullptr, m_App.m_pD3D);
    EXPECT_EQ(nullptr, m_App.m_ahMonitorWindow[0]);
    EXPECT_EQ(0, PlatformD3DLiveDeviceCount());
  }

  CTestApplication m_App;
};

TEST_F(Application, OpensAWindowPerSlotShowsTheClearedColourAndEndsWithExitCodeZero) {
  std::vector<uint32_t> window1, backBuffer0;
  int iWidth = 0, iHeight = 0;
  UINT uWidth = 0, uHeight = 0;
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 1) {
      RECT rc;
      ASSERT_TRUE(GetWindowRect(m_App.m_ahMonitorWindow[0], &rc));
      // Centred on the left monitor as worked out in SetUp.
      EXPECT_EQ((RECT{320, 420, 640, 660}), rc);
      ASSERT_TRUE(GetWindowRect(m_App.m_ahMonitorWindow[1], &rc));
      EXPECT_EQ(1280, rc.left);
      // The windows do not fill their monitors: a separate focus window spans both.
      ASSERT_NE(nullptr, m_App.m_hFocusWindow);
      EXPECT_NE(m_App.m_ahMonitorWindow[0], m_App.m_hFocusWindow);
      ASSERT_TRUE(GetWindowRect(m_App.m_hFocusWindow, &rc));
      EXPECT_EQ((RECT{0, 0, 1920, 1080}), rc);
    }
    // From frame 5 on, each frame reads window 1's pixels and checks its size (76800 pixels), the
    // top-left pixel and the centre pixel (row 120, column 160, index 38560).
    if (iFrame >= 5) {
      // Windows of other test programs may cover the window for a moment: raised, it shows the
      // next frame whole.
      PlatformGrabWindowPixels(m_App.m_ahMonitorWindow[1], window1, iWidth, iHeight);
      const bool bShown = window1.size() == 320u * 240u && window1[0] == (0xFF000000u | kClearColor) &&
                          window1[120 * 320 + 160] == (0xFF000000u | kClearColor);
      // Up to frame 39 a covered window is raised and the next frame tries again. From frame 40
      // on, whatever was read is kept and the checks after the loop decide.
      if (!bShown && iFrame < 40) {
        SetWindowPos(m_App.m_ahMonitorWindow[1], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
      }
      // Device 0's presented image is read before Close, while the device still exists.
      PlatformD3DReadPresentedImage(m_App.m_pd3dDevice[0], backBuffer0, uWidth, uHeight);
      m_App.Close();
    }
  };
  ASSERT_EQ(S_OK, m_App.CreateApplication(GetModuleHandleA(nullptr)));
  // Before the loop runs, initialisation, creation and the first reset have each happened once.
  EXPECT_EQ(1, m_App.m_iInit);
  EXPECT_EQ(1, m_App.m_iCreate);
  EXPECT_EQ(1, m_App.m_iReset);
  EXPECT_EQ(g_hFrameworkMainWindow, m_App.m_ahMonitorWindow[0]);
  EXPECT_EQ(m_App.m_ahMonitorWindow[0], m_App.m_hMainWindow);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(nullptr, m_App.m_pd3dDevice[i]);
    EXPECT_EQ(320u, m_App.m_aBackBufferDesc[i].Width);
    EXPECT_EQ(240u, m_App.m_aBackBufferDesc[i].Height);
    EXPECT_EQ(static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE |
                                 D3DCREATE_MULTITHREADED),
              m_App.m_adwBehaviorFlags[i]);
    // The stats text of each device must begin with this prefix; the text after the prefix is not
    // checked.
    EXPECT_EQ(0u, std::string(m_App.m_aszDeviceStats[i]).find("HAL (pure hw vp): "))
        << m_App.m_aszDeviceStats[i];
  }
  EXPECT_EQ(0, m_App.RunMessageLoop());

  ASSERT_EQ(320, iWidth);
  ASSERT_EQ(240, iHeight);
  EXPECT_EQ(0xFF000000u | kClearColor, window1[120 * 320 + 160]);
  EXPECT_EQ(0xFF000000u | kClearColor, window1[0]);
  ASSERT_EQ(320u * 240u, backBuffer0.size());
  // Index 239*320+319 = 76799, the last pixel of the 320 x 240 back buffer.
  EXPECT_EQ(0xFF000000u | kClearColor, backBuffer0[239 * 320 + 319]);
  EXPECT_EQ(1, m_App.m_iShutdown);
  EXPECT_EQ(1, m_App.m_iDestroy);
  EXPECT_EQ(1, m_App.m_iRelease);
  EXPECT_EQ(nullptr, m_App.m_pD3D);
  EXPECT_EQ(0, PlatformD3DLiveDeviceCount());
}

TEST_F(Application, NestedPausesStopFramesAndTheClockUntilBalanced) {
  // The timer reads a clock of milliseconds that moves on by one at every reading; every timer
  // tick while paused adds a minute.
  int64_t llNow = 0;
  // Each reading moves the clock by 1 ms, so app time keeps moving while the test runs. Each
  // paused timer tick adds 60000 ms on top.
  SetAppTimerClock([&llNow] { return ++llNow; }, 1000);
  int iRenderedAtPause = 0, iTicks = 0;
  float fAppTimeAtPause = 0.0f;
  bool bResumed = false;
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 3) {
      // Two pauses and one resume leave one pause outstanding, so frames stay stopped after this
      // frame.
      m_App.PauseRendering(true);
      m_App.PauseRendering(true);
      m_App.PauseRendering(false);
      // The frame that pauses is still rendered, hence the +1.
      iRenderedAtPause = m_App.m_iRendered + 1;  // this frame is still drawn
      fAppTimeAtPause = AppTimer(TIMERCMD_APP_TIME);
      // Timer 7 fires every 30 ms and drives the paused phase through m_onTimer.
      SetTimer(m_App.m_ahMonitorWindow[0], 7, 30, nullptr);
    }
    if (bResumed) {
      // The clock went on from where it stopped: the paused minutes are not in it.
      EXPECT_GT(m_App.m_fAppTime, fAppTimeAtPause);
      // Ticks 1 to 4 each add a minute, so 240 s pass while paused. A gap under 1 s shows that the
      // paused time is left out of app time.
      EXPECT_LT(m_App.m_fAppTime - fAppTimeAtPause, 1.0f);
      m_App.Close();
      bResumed = false;
    }
  };
  m_App.m_onTimer = [&]() {
    // Ticks 1 to 4 check that no frame was drawn and that the clock stood still. Tick 5 stops the
    // timer and releases the last pause, and the next frame closes the window.
    if (++iTicks < 5) {
      EXPECT_FALSE(m_App.m_bFramesActive);
      EXPECT_EQ(iRenderedAtPause, m_App.m_iRendered);
      EXPECT_EQ(fAppTimeAtPause, AppTimer(TIMERCMD_APP_TIME));
      llNow += 60000;
    } else if (iTicks == 5) {
      KillTimer(m_App.m_ahMonitorWindow[0], 7);
      m_App.PauseRendering(false);
      EXPECT_TRUE(m_App.m_bFramesActive);
      bResumed = true;
    }
  };
  Run();
  EXPECT_GE(iTicks, 5);
  EXPECT_GT(m_App.m_iRendered, iRenderedAtPause);
}

// Every frame raises divide-by-zero and invalid. The test passes only if those flags are clear
// again whenever a WM_TIMER reaches the handler, checked on 3 ticks of timer 3.
TEST_F(Application, TimerMessagesFindTheFloatingPointExceptionFlagsClear) {
  int iChecked = 0;
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 2) SetTimer(m_App.m_ahMonitorWindow[0], 3, 10, nullptr);
    // A library that leaves exception flags set must not disturb the timer handlers.
    std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  };
  m_App.m_onTimer = [&]() {
    EXPECT_EQ(0, std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    if (++iChecked == 3) m_App.Close();
  };
  Run();
  EXPECT_EQ(3, iChecked);
}

// Both windows change size inside one move-size pair, so resets go from 1 to 3 and releases from 1
// to 2, one pair per window. The view matrix set before the resize must be on device 0 again
// afterwards. A second pair with no size change adds no reset. Shutdown brings releases to 3.
TEST_F(Application, ResizeResetsDeviceObjectsOncePerChangedWindow) {
  D3DXMATRIX view;
  D3DXMatrixTranslation(&view, 1.0f, 2.0f, 3.0f);
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 2) {
      m_App.m_amView[0] = view;
      ASSERT_EQ(1, m_App.m_iReset);
      // A drag on the desktop: the size changes between these two messages.
      SendMessageA(m_App.m_ahMonitorWindow[0], WM_ENTERSIZEMOVE, 0, 0);
      SetWindowPos(m_App.m_ahMonitorWindow[0], nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
      SetWindowPos(m_App.m_ahMonitorWindow[1], nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
      SendMessageA(m_App.m_ahMonitorWindow[0], WM_EXITSIZEMOVE, 0, 0);
      EXPECT_EQ(3, m_App.m_iReset);
      EXPECT_EQ(2, m_App.m_iRelease);
      EXPECT_TRUE(m_App.m_bDevicesWereReset);
      EXPECT_EQ(400u, m_App.m_aBackBufferDesc[0].Width);
      EXPECT_EQ(100u, m_App.m_aBackBufferDesc[1].Height);
      D3DMATRIX applied;
      m_App.m_pd3dDevice[0]->GetTransform(D3DTS_VIEW, &applied);
      EXPECT_EQ(0, std::memcmp(&applied, &view, sizeof(applied)));
      // Nothing changed since: no further reset.
      SendMessageA(m_App.m_ahMonitorWindow[0], WM_ENTERSIZEMOVE, 0, 0);
      SendMessageA(m_App.m_ahMonitorWindow[0], WM_EXITSIZEMOVE, 0, 0);
      EXPECT_TRUE(m_App.m_bFramesActive);
      EXPECT_EQ(3, m_App.m_iReset);
    }
    if (iFrame == 4) m_App.Close();
  };
  Run();
  EXPECT_EQ(3, m_App.m_iRelease);
}

// The resize happens inside CreateDeviceObjects, before any reset. The first frame then sees a
// single reset, no release, and a 300 x 200 back buffer, so the devices took the new size before
// the scene objects were first reset.
TEST_F(Application, ResizeWhileLoadingResetsTheDevicesBeforeTheSceneObjectsAreFirstReset) {
  m_App.m_onCreate = [&] {
    // A window manager frames the window while the scene loads.
    SendMessageA(m_App.m_ahMonitorWindow[0], WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(m_App.m_ahMonitorWindow[0], nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(m_App.m_ahMonitorWindow[0], WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(0, m_App.m_iReset);
  };
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame != 1) return;
    EXPECT_EQ(1, m_App.m_iReset);
    EXPECT_EQ(0, m_App.m_iRelease);
    EXPECT_EQ(300u, m_App.m_aBackBufferDesc[0].Width);
    EXPECT_EQ(200u, m_App.m_aBackBufferDesc[0].Height);
    EXPECT_TRUE(m_App.m_bSceneObjectsReset);
    m_App.Close();
  };
  Run();
  EXPECT_EQ(1, m_App.m_iReset);
}

// The loss is triggered at frame 2. The next frame must find the devices back, with one release
// and one more reset. The iFramesAtLoss test in the close condition keeps frame 3 from closing
// before any loss, when 0+3 would match.
TEST_F(Application, ForcedDeviceLossResetsDeviceObjectsOnce) {
  int iFramesAtLoss = 0;
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 2) {
      PlatformD3DLoseDevice(nullptr, 2);
      iFramesAtLoss = iFrame;
    }
    if (iFramesAtLoss && iFrame == iFramesAtLoss + 1) {
      // The next frame runs only once the devices are back.
      EXPECT_FALSE(m_App.m_bDevicesLost);
      EXPECT_EQ(2, m_App.m_iReset);
      EXPECT_EQ(1, m_App.m_iRelease);
      EXPECT_TRUE(m_App.m_bDevicesWereReset);
    }
    if (iFrame == iFramesAtLoss + 3 && iFramesAtLoss) m_App.Close();
  };
  Run();
  EXPECT_EQ(2, m_App.m_iReset);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// 500 WM_USER messages are posted at frame 3. Each rendered frame may record at most 101 of them,
// so at least 5 non-empty batches are needed (4 x 101 = 404 < 500), and one batch must reach 101
// exactly. The run closes once two frames in a row saw no messages.
TEST_F(Application, AFloodOfMessagesStillLetsFramesThroughEvery101) {
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 3)
      for (int i = 0; i < 500; ++i) PostMessageA(m_App.m_ahMonitorWindow[0], WM_USER, 0, 0);
    if (iFrame > 3 && m_App.m_iUserMessages == 0 && m_App.m_aiMessagesPerFrame.back() == 0) m_App.Close();
  };
  Run();
  const std::vector<int>& counts = m_App.m_aiMessagesPerFrame;
  int iTotal = 0, iBatches = 0;
  for (int n : counts) {
    EXPECT_LE(n, 101);
    iTotal += n;
    if (n > 0) ++iBatches;
  }
  EXPECT_EQ(500, iTotal);
  EXPECT_GE(iBatches, 5);
  EXPECT_NE(counts.end(), std::find(counts.begin(), counts.end(), 101));
}

TEST_F(Application, EscapeAnsweredNoKeepsRunning) {
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 2) {
      // The answer is set back to 0 right after the command, so the box at frame 4 gets the
      // default answer. Answering No must leave frames running.
      PlatformSetMessageBoxAnswer(IDNO);
      SendMessageA(m_App.m_ahMonitorWindow[0], WM_COMMAND, IDM_EXIT, 0);
      PlatformSetMessageBoxAnswer(0);
      auto boxes = TakeRecordedBoxes();
      ASSERT_EQ(1u, boxes.size());
      EXPECT_EQ("Do you really want to quit the simulator?", boxes[0].sText);
      EXPECT_EQ("Simulator", boxes[0].sCaption);
      EXPECT_TRUE(m_App.m_bFramesActive);
    }
    if (iFrame == 4) {
      // The accelerator table turns Esc into the quit command; Yes (the default) quits.
      PostMessageA(m_App.m_ahMonitorWindow[0], WM_KEYDOWN, VK_ESCAPE, 1);
    }
  };
  Run();
  auto boxes = TakeRecordedBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Do you really want to quit the simulator?", boxes[0].sText);
}

TEST_F(Application, FullScreenToggleResetsTheDevicesAndComesBackToTheWindow) {
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 2) {
      // Full screen reuses the device through a reset rather than creating it again. The window
      // then covers monitor 0 (960 x 1080) with WS_SYSMENU added. The second toggle brings back
      // the centred rectangles and the plain popup style.
      SendMessageA(m_App.m_ahMonitorWindow[0], WM_COMMAND, IDM_TOGGLEFULLSCREEN, 0);
      EXPECT_FALSE(m_App.m_bWindowedMode);
      EXPECT_EQ(1, m_App.m_iCreate);  // reset, not created again
      EXPECT_EQ(2, m_App.m_iReset);
      EXPECT_EQ(960u, m_App.m_aBackBufferDesc[0].Width);
      EXPECT_EQ(1080u, m_App.m_aBackBufferDesc[0].Height);
      RECT rc;
      GetWindowRect(m_App.m_ahMonitorWindow[0], &rc);
      EXPECT_EQ((RECT{0, 0, 960, 1080}), rc);
      EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_SYSMENU | WS_VISIBLE),
                GetWindowLongA(m_App.m_ahMonitorWindow[0], GWL_STYLE));
      SendMessageA(m_App.m_ahMonitorWindow[0], WM_COMMAND, IDM_TOGGLEFULLSCREEN, 0);
      EXPECT_TRUE(m_App.m_bWindowedMode);
      EXPECT_EQ(3, m_App.m_iReset);
      GetWindowRect(m_App.m_ahMonitorWindow[0], &rc);
      EXPECT_EQ((RECT{320, 420, 640, 660}), rc);
      EXPECT_EQ(320u, m_App.m_aBackBufferDesc[0].Width);
      GetWindowRect(m_App.m_ahMonitorWindow[1], &rc);
      EXPECT_EQ((RECT{1280, 420, 1600, 660}), rc);
      // The window gets back the style it had before full screen.
      EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_VISIBLE),
                GetWindowLongA(m_App.m_ahMonitorWindow[0], GWL_STYLE));
      EXPECT_TRUE(m_App.m_bFramesActive);
    }
    if (iFrame == 4) m_App.Close();
  };
  Run();
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(Application, SettingsDialogRecreatesTheDevicesOnlyWhenAccepted) {
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 2) {
      // The dialog driver answers the settings dialog. Cancel leaves the devices alone. OK
      // destroys and creates them once, so shutdown brings destroys to 2.
      PlatformSetDialogDriver([](HWND hDlg) { PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); });
      SendMessageA(m_App.m_ahMonitorWindow[0], WM_COMMAND, IDM_CHANGEDEVICE, 0);
      EXPECT_EQ(1, m_App.m_iCreate);
      EXPECT_EQ(0, m_App.m_iDestroy);
      PlatformSetDialogDriver([](HWND hDlg) { PostMessageA(hDlg, WM_COMMAND, IDOK, 0); });
      SendMessageA(m_App.m_ahMonitorWindow[0], WM_COMMAND, IDM_CHANGEDEVICE, 0);
      PlatformSetDialogDriver(nullptr);
      EXPECT_EQ(2, m_App.m_iCreate);
      EXPECT_EQ(1, m_App.m_iDestroy);
      EXPECT_NE(nullptr, m_App.m_pd3dDevice[1]);
      EXPECT_TRUE(m_App.m_bFramesActive);
    }
    if (iFrame == 4) m_App.Close();
  };
  Run();
  EXPECT_EQ(2, m_App.m_iDestroy);
}

// A width of -1 with one monitor gives a window covering the whole primary monitor, and that
// window is also the focus window.
TEST_F(Application, WindowFillingThePrimaryWorkAreaIsItsOwnFocusWindow) {
  m_App.m_HostConfig.iMultiMonitorsMaxCount = 1;
  m_App.m_HostConfig.iResolutionWidth[0] = -1;
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 1) {
      EXPECT_EQ(m_App.m_ahMonitorWindow[0], m_App.m_hFocusWindow);
      RECT rc;
      GetWindowRect(m_App.m_ahMonitorWindow[0], &rc);
      EXPECT_EQ((RECT{0, 0, 960, 1080}), rc);
      m_App.Close();
    }
  };
  Run();
}

// At 1000 wide the window is wider than the 960 monitor, so it starts at x 0. Vertical centring
// stays: (1080-240)/2 = 420.
TEST_F(Application, WindowWiderThanItsMonitorStartsAtTheLeftEdge) {
  m_App.m_HostConfig.iMultiMonitorsMaxCount = 1;
  m_App.m_HostConfig.iResolutionWidth[0] = 1000;
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 1) {
      RECT rc;
      GetWindowRect(m_App.m_ahMonitorWindow[0], &rc);
      EXPECT_EQ(0, rc.left);
      EXPECT_EQ(420, rc.top);
      m_App.Close();
    }
  };
  Run();
}

// The right-hand fixture monitors are replaced. Window 1 is centred on the left monitor at
// -960+320 = -640, and the focus window covers both monitors, -960 to 960.
TEST_F(Application, FocusWindowSpansMonitorsLeftOfThePrimary) {
  // The second monitor lies left of the primary one, at negative coordinates: the focus
  // window spans from its left edge to the primary's right edge.
  SFakeMonitor primary, left;
  primary.rcMonitor = {0, 0, 960, 1080};
  primary.bPrimary = true;
  left.rcMonitor = {-960, 0, 0, 1080};
  PlatformSetFakeMonitors({primary, left});
  m_App.m_onFrame = [&](int iFrame) {
    if (iFrame == 1) {
      RECT rc;
      GetWindowRect(m_App.m_ahMonitorWindow[1], &rc);
      EXPECT_EQ(-640, rc.left);
      GetWindowRect(m_App.m_hFocusWindow, &rc);
      EXPECT_EQ((RECT{-960, 0, 960, 1080}), rc);
      m_App.Close();
    }
  };
  Run();
}

// A plain test without the fixture, so it sets up and clears its own fake monitors and D3D object.
// (100, 100) lies on the first monitor and (1200, 500) on the second, and setting
// bMultiMonitorsSwap gives the other entry.
TEST(MonitorUnderCursor, GivesTheDeviceEntryOfTheMonitorUnderTheCursor) {
  SFakeMonitor left, right;
  left.rcMonitor = {0, 0, 960, 1080};
  left.bPrimary = true;
  right.rcMonitor = {960, 0, 1920, 1080};
  PlatformSetFakeMonitors({left, right});
  CD3DApplication app;
  app.m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  app.m_HostConfig.iMultiMonitorsMaxCount = 2;
  app.m_HostConfig.bMultiMonitorsSet = true;
  struct SCase {
    POINT pt;
    bool bSwap;
    int iExpected;
  };
  for (const SCase& c : {SCase{{100, 100}, false, 0}, SCase{{1200, 500}, false, 1},
                         SCase{{100, 100}, true, 1}, SCase{{1200, 500}, true, 0}}) {
    app.m_HostConfig.bMultiMonitorsSwap = c.bSwap;
    ASSERT_TRUE(SetCursorPos(c.pt.x, c.pt.y));
    EXPECT_EQ(c.iExpected, app.GetMonitorUnderCursor()) << c.pt.x << (c.bSwap ? " swapped" : "");
  }
  app.m_pD3D->Release();
  app.m_pD3D = nullptr;
  PlatformSetFakeMonitors({});
}

// Starting without 3D loads the modules once, switches sounds off and allows only one monitor. It
// opens one 1550 x 550 window with a menu and no D3D object. Timer 1 closes the run on its first
// tick, and no device objects are ever created.
TEST_F(Application, StartWithout3DOpensOneBorderedWindowAndLoadsTheModules) {
  m_App.m_HostConfig.bPlaySounds = true;
  ASSERT_EQ(S_OK, m_App.CreateApplicationWithout3D(GetModuleHandleA(nullptr)));
  EXPECT_EQ(1, m_App.m_iLoadModules);
  EXPECT_FALSE(m_App.m_HostConfig.bPlaySounds);
  EXPECT_EQ(1, m_App.m_HostConfig.iMultiMonitorsMaxCount);
  EXPECT_EQ(nullptr, m_App.m_pD3D);
  EXPECT_EQ(nullptr, m_App.m_ahMonitorWindow[1]);
  EXPECT_NE(nullptr, GetMenu(m_App.m_ahMonitorWindow[0]));
  RECT rc;
  GetWindowRect(m_App.m_ahMonitorWindow[0], &rc);
  EXPECT_EQ(1550, rc.right - rc.left);
  EXPECT_EQ(550, rc.bottom - rc.top);
  SetTimer(m_App.m_ahMonitorWindow[0], 1, 20, nullptr);
  m_App.m_onTimer = [&]() { m_App.Close(); };
  EXPECT_EQ(0, m_App.RunMessageLoop());
  EXPECT_EQ(1, m_App.m_iShutdown);
  EXPECT_EQ(0, m_App.m_iCreate);
}

}  // namespace
