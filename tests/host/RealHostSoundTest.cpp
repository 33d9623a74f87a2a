// The real program on the sample installation with the real sound library under SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/HostApplication.h"
#include "host/SoundLibrary.h"
#include "shared/CQtDataTable_Interface.h"
#include "tests/support/RealHostSession.h"
#include "tests/support/TestSupport.h"

namespace {

// What the host asked of the library: each emitter as it was registered, each status it was given
// (with the library's answer), and the pitches it was given.
struct SEmitter {
  std::wstring sWave1;
  EMITTER_TYPE_DLL eType;
  int bHeardEverywhere;
};
std::map<std::wstring, SEmitter> g_Emitters;
struct SStatusCall {
  std::wstring sName;
  int iStatus;
  HRESULT hr;
};
std::vector<SStatusCall> g_aStatusCalls;
std::map<std::wstring, std::vector<float>> g_Pitches;
SSoundLibrary g_RealLibrary;

HRESULT RecordAddEmitter(const wchar_t* szName, int iRoomId, int bHeardEverywhere, EMITTER_TYPE_DLL eType,
                         float fX, float fY, float fZ, const wchar_t* szWave1, const wchar_t* szWave2,
                         const wchar_t* szWave3, float fVolume) {
  g_Emitters[szName] = {szWave1, eType, bHeardEverywhere};
  return g_RealLibrary.pfnAddEmitter(szName, iRoomId, bHeardEverywhere, eType, fX, fY, fZ, szWave1, szWave2,
                                     szWave3, fVolume);
}
HRESULT RecordSetEmitterStatus(const wchar_t* szName, int iStatus) {
  const HRESULT hr = g_RealLibrary.pfnSetEmitterStatus(szName, iStatus);
  g_aStatusCalls.push_back({szName, iStatus, hr});
  return hr;
}
HRESULT RecordSetEmitterPitch(const wchar_t* szName, float fPitch) {
  g_Pitches[szName].push_back(fPitch);
  return g_RealLibrary.pfnSetEmitterPitch(szName, fPitch);
}

// The emitter was switched on, and the library knew it.
bool Started(const wchar_t* szName) {
  for (const SStatusCall& call : g_aStatusCalls)
    if (call.sName == szName && call.iStatus == 1 && call.hr == S_OK) return true;
  return false;
}

// The 16-bit samples of a wave file's data chunk.
std::vector<int16_t> WaveSamples(const std::string& sPath) {
  const std::string sBytes = ReadFileBytes(sPath);
  const size_t iData = sBytes.find("data");
  if (iData == std::string::npos || iData + 8 > sBytes.size()) return {};
  uint32_t uSize = 0;
  std::memcpy(&uSize, sBytes.data() + iData + 4, 4);
  std::vector<int16_t> samples(std::min<size_t>(uSize, sBytes.size() - iData - 8) / 2);
  std::memcpy(samples.data(), sBytes.data() + iData + 8, samples.size() * 2);
  return samples;
}

int Peak(std::vector<int16_t>::const_iterator from, std::vector<int16_t>::const_iterator to) {
  int iPeak = 0;
  for (auto it = from; it != to; ++it) iPeak = std::max(iPeak, std::abs(int(*it)));
  return iPeak;
}

}  // namespace

// The sample's emitters sound as their names say, through the real library: the pumps' hums run
// while their pumps run (pump 2's joins pump 1's), pitched by their discharge pressure near the
// recorded speed; the alarm loops its beep while the plant's common alarm stands, and it and the
// start click play at their recorded speed (a pitch of 100 would play the beep as an 8 kHz whistle
// and the click in a fraction of a millisecond). The alarm's wave is a beep and a pause, so that
// its loop beeps.
TEST(RealHostSound, TheSamplesEmittersSoundAsTheirNamesSay) {
  CRealHostSession session;
  // The library is bound here, as the host binds it, so that the host's calls can be watched.
  ASSERT_TRUE(LoadSoundLibrary(SOUND_LIBRARY_FILE_NAME));
  g_RealLibrary = g_SoundLibrary;
  g_SoundLibrary.pfnAddEmitter = RecordAddEmitter;
  g_SoundLibrary.pfnSetEmitterStatus = RecordSetEmitterStatus;
  g_SoundLibrary.pfnSetEmitterPitch = RecordSetEmitterPitch;
  g_Emitters.clear();
  g_aStatusCalls.clear();
  g_Pitches.clear();

  bool bSoundOnAtEnd = false;
  session.Step(
      "pump 1's hum is started", [](CMyD3DApplication&) { return Started(L"SW_Pump1_Hum"); },
      [](CMyD3DApplication& app) {
        // Both pumps at 100 %, and an alarm of the plant's group (6) that nobody confirms.
        app.LoadSetup("Setups-default/ThrustersReady.ssi");
        CRealHostSession::Plant().SetAlarm(true, "SOUND TEST ALARM", 6);
      });
  session.Step(
      "pump 2's hum and the alarm are started",
      [](CMyD3DApplication&) { return Started(L"SW_Pump2_Hum") && Started(L"SW_CommonAlarm"); },
      [&](CMyD3DApplication& app) { bSoundOnAtEnd = app.m_HostConfig.bPlaySounds; });
  const int iExitCode = session.Run();
  FreeSoundLibrary();

  EXPECT_EQ(iExitCode, 0);
  EXPECT_TRUE(bSoundOnAtEnd);
  const struct {
    const wchar_t* szName;
    const wchar_t* szWave;
    EMITTER_TYPE_DLL eType;
    int bHeardEverywhere;
    float fPitchMin, fPitchMax;
  } expected[] = {{L"SW_Pump1_Hum", L"PumpHum.wav", ET_LOOP, 0, 0.9f, 1.1f},
                  {L"SW_Pump2_Hum", L"PumpHum.wav", ET_LOOP, 0, 0.9f, 1.1f},
                  {L"SW_StartClick", L"ValveClick.wav", ET_PLAY, 0, 1.0f, 1.0f},
                  {L"SW_CommonAlarm", L"AlarmBeep.wav", ET_LOOP, 1, 1.0f, 1.0f}};
  for (const auto& e : expected) {
    SCOPED_TRACE(std::string(e.szName, e.szName + std::wcslen(e.szName)));
    ASSERT_EQ(g_Emitters.count(e.szName), 1u);
    EXPECT_EQ(g_Emitters[e.szName].sWave1, e.szWave);
    EXPECT_EQ(g_Emitters[e.szName].eType, e.eType);
    EXPECT_EQ(g_Emitters[e.szName].bHeardEverywhere, e.bHeardEverywhere);
    const std::vector<float>& pitches = g_Pitches[e.szName];
    ASSERT_FALSE(pitches.empty());
    EXPECT_GE(*std::min_element(pitches.begin(), pitches.end()), e.fPitchMin);
    EXPECT_LE(*std::max_element(pitches.begin(), pitches.end()), e.fPitchMax);
  }

  // 0.3 s of beep, then 0.3 s of silence, at 44,100 samples a second.
  const std::vector<int16_t> beep = WaveSamples(TestRunDir() + "/Sound/AlarmBeep.wav");
  ASSERT_EQ(beep.size(), 26460u);
  EXPECT_GT(Peak(beep.begin(), beep.begin() + 13230), 8000);
  EXPECT_EQ(Peak(beep.begin() + 13230, beep.end()), 0);
  FailOnRecordedBoxes();
}
