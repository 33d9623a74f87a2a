// The real program on the sample installation with the real sound library under SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostApplication.h"
#include "host/SoundLibrary.h"
#include "tests/support/RealHostSession.h"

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
  CRealHostSession session;
  // The library is bound here, as the host binds it, so that its status calls can be watched.
  ASSERT_TRUE(LoadSoundLibrary(SOUND_LIBRARY_FILE_NAME));
  g_pfnRealSetEmitterStatus = g_SoundLibrary.pfnSetEmitterStatus;
  g_SoundLibrary.pfnSetEmitterStatus = RecordSetEmitterStatus;
  g_aStatusCalls.clear();

  bool bSoundOnAtEnd = false;
  session.Step(
      "the pump's hum is started", [](CMyD3DApplication&) { return PumpHumStarted(); },
      [&](CMyD3DApplication& app) { bSoundOnAtEnd = app.m_HostConfig.bPlaySounds; });
  const int iExitCode = session.Run();
  FreeSoundLibrary();

  EXPECT_EQ(iExitCode, 0);
  EXPECT_TRUE(PumpHumStarted());
  EXPECT_TRUE(bSoundOnAtEnd);
  FailOnRecordedBoxes();
}
