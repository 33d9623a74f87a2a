// Tests of the loop's helpers: the pause count, frame statistics texts, and loading progress with
// the pump that drops input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Windows.h"
#include "framework/AppTimer.h"
#include "framework/CD3DApplication.h"
#include "CFakeDirect3D.h"

namespace {

// The pause count starts at one from the constructor, and frames are active only when it is back
// at zero. Traced: pause makes 2, resume 1, resume 0 (active), an extra resume -1 (inactive
// again), and one more pause brings it back to 0.
TEST(PauseRendering, PausesNestAndAnExtraResumeNeedsAFurtherPause) {
  CD3DApplication app;  // constructed paused once
  EXPECT_FALSE(app.m_bFramesActive);
  app.PauseRendering(true);
  app.PauseRendering(false);
  EXPECT_FALSE(app.m_bFramesActive);
  app.PauseRendering(false);
  EXPECT_TRUE(app.m_bFramesActive);
  app.PauseRendering(false);
  EXPECT_FALSE(app.m_bFramesActive);
  app.PauseRendering(true);
  EXPECT_TRUE(app.m_bFramesActive);
}

// Builds a device setup on a fake Direct3D with one adapter. The settings chosen here give the
// X8R8G8B8 back buffer, D24X8 depth and 4x multisampling that the expected texts name, at a
// 320x240 back buffer.
class FrameStats : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pD3D = new CFakeDirect3D({SFakeAdapter()});
    m_App.m_pD3D = m_pD3D;
    m_App.m_Enumerator.m_pD3D = m_pD3D;
    m_App.m_Enumerator.m_bUsesDepthBuffer = true;
    ASSERT_EQ(S_OK, m_App.m_Enumerator.BuildAdapterList());
    m_App.m_HostConfig.iRenderQuality = 5;
    ASSERT_EQ(S_OK, m_App.ChooseInitialDeviceSettings());
    m_App.m_aBackBufferDesc[0].Width = 320;
    m_App.m_aBackBufferDesc[0].Height = 240;
    // The texts are made once more than a second of absolute time has passed for the slot; the
    // timer reads a clock of milliseconds that starts 2 s on.
    SetAppTimerClock([this] { return m_llNowMilliseconds; }, 1000);
  }
  // The clock is handed back so later tests see real time. m_pD3D is cleared before the fake is
  // released, so the application holds no pointer to a released object.
  void TearDown() override {
    SetAppTimerClock(nullptr, 0);
    m_App.m_Enumerator.ClearAdapterList();
    m_App.m_pD3D = nullptr;
    m_pD3D->Release();
  }
  CD3DApplication m_App;
  CFakeDirect3D* m_pD3D = nullptr;
  int64_t m_llNowMilliseconds = 2000;
};

TEST_F(FrameStats, TextNamesSizeFormatsAndMultisamplingAtMostOncePerSecond) {
  // The first call counts one frame over the 2 s since the clock's start, which gives 1 / 2 = 0.50
  // fps.
  m_App.UpdateFrameStats(0);  // one frame in the first 2 s
  EXPECT_STREQ("0.50 fps (320x240), X8R8G8B8 (D24X8) (4x Multisample)", m_App.m_aszFrameStats[0]);
  EXPECT_FLOAT_EQ(m_App.m_fFramesPerSecond, 0.5f);

  // Frames within a second of the last text leave it as it is; the next counts them all.
  std::strcpy(m_App.m_aszFrameStats[0], "unchanged");
  // The last text was made at 2000 ms. Even at 3000 ms exactly one second has passed, which is not
  // more than a second, so the text stays.
  for (int64_t llAt : {2000, 2500, 3000}) {
    m_llNowMilliseconds = llAt;
    m_App.UpdateFrameStats(0);
    EXPECT_STREQ("unchanged", m_App.m_aszFrameStats[0]) << llAt;
  }
  // At 3500 ms, 1.5 s have passed, and four frames are counted: the three held back plus this one.
  // That gives 4 / 1.5 = 2.67 fps.
  m_llNowMilliseconds = 3500;
  m_App.UpdateFrameStats(0);
  EXPECT_FLOAT_EQ(m_App.m_fFramesPerSecond, 4.0f / 1.5f);
  EXPECT_STREQ("2.67 fps (320x240), X8R8G8B8 (D24X8) (4x Multisample)", m_App.m_aszFrameStats[0]);
}

// A 16-bit desktop under the 32-bit back buffer names both formats. With no depth buffer, nothing
// sits between the adapter format and the multisample text.
TEST_F(FrameStats, DifferentBackBufferAndDisplayFormatsAreBothNamed) {
  m_App.m_Settings.aWindowedDesktopMode[0].Format = D3DFMT_R5G6B5;
  m_App.m_Settings.aWindowedMultisampleType[0] = D3DMULTISAMPLE_NONMASKABLE;
  m_App.m_Enumerator.m_bUsesDepthBuffer = false;
  m_App.UpdateFrameStats(0);
  const std::string sText = m_App.m_aszFrameStats[0];
  EXPECT_NE(std::string::npos, sText.find("backbuf X8R8G8B8, adapter R5G6B5 (Nonmaskable Multisample)"))
      << sText;
}

// A function-local static shared by the window procedure and the test, built on first use.
std::vector<UINT>& Reached() {
  static std::vector<UINT> v;
  return v;
}
// Messages below WM_KEYDOWN, such as those from creating the window, are not recorded.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg >= WM_KEYDOWN) Reached().push_back(uMsg);
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

TEST(LoadingProgress, StaysWithin100AndDropsInputWhileLoading) {
  WNDCLASSEXA wc;
  std::memset(&wc, 0, sizeof(wc));
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "Loading Test Window";
  RegisterClassExA(&wc);
  CD3DApplication app;
  app.m_ahMonitorWindow[0] = CreateWindowExA(0, "Loading Test Window", "", WS_POPUP, 0, 0, 100, 100, nullptr,
                                             nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, app.m_ahMonitorWindow[0]);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  Reached().clear();

  for (UINT uMsg :
       {WM_KEYDOWN, WM_LBUTTONDOWN, WM_USER, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_USER + 1})
    PostMessageA(app.m_ahMonitorWindow[0], uMsg, 0, 0);
  // The pump dispatches the two WM_USER messages but drops the key and mouse messages. So, of the
  // seven posted, only WM_USER and WM_USER + 1 reach the procedure.
  app.AdvanceLoadingProgress(60.0, false);
  EXPECT_EQ(60.0, app.m_dLoadingPercent);
  EXPECT_EQ((std::vector<UINT>{WM_USER, WM_USER + 1}), Reached());

  // 60 + 30 gives 90. A further 30 would give 120, but it is held at 100.
  app.AdvanceLoadingProgress(30.0, true);
  EXPECT_EQ(90.0, app.m_dLoadingPercent);
  app.AdvanceLoadingProgress(30.0, true);
  EXPECT_EQ(100.0, app.m_dLoadingPercent);
  DestroyWindow(app.m_ahMonitorWindow[0]);
  app.m_ahMonitorWindow[0] = nullptr;
}

}  // namespace
