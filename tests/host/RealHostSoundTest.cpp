// The real program on the sample installation with the real sound library under SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTimer>

#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "host/HostWinMain.h"
#include "host/SoundLibrary.h"
#include "tests/support/TestSupport.h"

namespace {

struct SStatusCall {
  std::wstring sName;
  int iStatus;
  HRESULT hr;
};
std::vector<SStatusCall> g_aStatusCalls;
HRESULT (*g_pfnRealSetEmitterStatus)(const wchar_t*, int) = nullptr;

// Passes the call on to the real library and keeps what it answered.
HRESULT RecordSetEmitterStatus(const wchar_t* szName, int iStatus) {
  const HRESULT hr = g_pfnRealSetEmitterStatus(szName, iStatus);
  g_aStatusCalls.push_back({szName, iStatus, hr});
  return hr;
}

bool PumpHumStarted() {
  for (const SStatusCall& call : g_aStatusCalls)
    if (call.sName == L"SW_Pump1_Hum" && call.iStatus == 1 && call.hr == S_OK) return true;
  return false;
}

}  // namespace

// The sample plant starts with pump 1 running: the host switches its hum on in the real library,
// which knows the emitter (registered from the scene description) and plays it on the dummy device.
TEST(RealHostSound, PumpHumIsStartedThroughTheRealLibrary) {
  const std::string sRun = TestRunDir();
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV");
  TakeRecordedBoxes();
  // The library is bound here, as the host binds it, so that its status calls can be watched.
  ASSERT_TRUE(LoadSoundLibrary(SOUND_LIBRARY_FILE_NAME));
  g_pfnRealSetEmitterStatus = g_SoundLibrary.pfnSetEmitterStatus;
  g_SoundLibrary.pfnSetEmitterStatus = RecordSetEmitterStatus;
  g_aStatusCalls.clear();

  bool bSoundOnAtEnd = false;
  int iTicks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    if (!g_pApp || !g_pApp->m_ahMonitorWindow[0]) return;
    if (PumpHumStarted() || iTicks > 1200) {
      bSoundOnAtEnd = g_pApp->m_HostConfig.bPlaySounds;
      PostMessageA(g_pApp->m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
      timer.stop();
    }
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();
  FreeSoundLibrary();

  EXPECT_EQ(iExitCode, 0);
  EXPECT_TRUE(PumpHumStarted());
  EXPECT_TRUE(bSoundOnAtEnd);
  for (const SRecordedMessageBox& box : TakeRecordedBoxes())
    ADD_FAILURE() << box.sCaption << ": " << box.sText;
}
