// Test fixture of the sound engine tests: a fresh current folder with "Sound", voice probes.
#include "tests/sound/SoundTestFixture.h"

#include <filesystem>
#include <string>
#include <thread>

#include "sound/ReverbPresets.h"
#include "sound/SoundEmitter.h"
#include "sound/SoundEngine.h"
#include "sound/SoundListener.h"
#include "sound/SoundUpdate.h"
#include "tests/support/TestSupport.h"

// Only the room id reaches the core's UpdateAudio; the float of the shared signature is dropped,
// so a test that passes a frame time to the core sees no effect of it.
SSoundOperations CoreSoundOperations() {
  SSoundOperations core;
  core.UpdateAudio = [](float, int iRoomId) { return UpdateAudio(iRoomId); };
  core.PauseAudio = PauseAudio;
  core.SetReverb = SetReverb;
  core.AddListener = AddListener;
  core.SetListenerPosition = SetListenerPosition;
  core.SetListenerOrientFront = SetListenerOrientFront;
  core.AddEmitter = AddEmitter;
  core.SetEmitterStatus = SetEmitterStatus;
  core.SetEmitterPitch = SetEmitterPitch;
  core.SetEmitterVolume = SetEmitterVolume;
  return core;
}

// Calls each operation once with ordinary arguments. Each HRESULT operation must return 1. The two
// PauseAudio calls have no result to check and are only followed by the box check. The final
// TakeRecordedBoxes check requires that none of these calls recorded a box.
void ExpectNoEngine(const SSoundOperations& f) {
  EXPECT_EQ(f.UpdateAudio(0.02f, 0), 1);
  EXPECT_EQ(f.SetReverb(0), 1);
  EXPECT_EQ(f.AddListener(1, 2, 3, 0, 0, 1), 1);
  EXPECT_EQ(f.SetListenerPosition({1, 2, 3}), 1);
  EXPECT_EQ(f.SetListenerOrientFront({0, 0, 1}), 1);
  EXPECT_EQ(f.AddEmitter(L"Pump", 1, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), 1);
  EXPECT_EQ(f.SetEmitterStatus(L"Pump", 1), 1);
  EXPECT_EQ(f.SetEmitterPitch(L"Pump", 1.0f), 1);
  EXPECT_EQ(f.SetEmitterVolume(L"Pump", 1.0f), 1);
  f.PauseAudio(true);
  f.PauseAudio(false);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// The old folder is saved before the current folder changes so TearDown can go back. Long2 and
// Long3 use seeds 2 and 3, so their tones differ from Long.wav while their lengths match: at 1.0 s
// each holds 44100 samples, 88200 data bytes. The last call drops boxes left by earlier tests.
void CSoundTest::SetUp() {
  m_sOldDir = std::filesystem::current_path().string();
  m_sDir = MakeTempDir();
  std::filesystem::create_directories(m_sDir + "/Sound");
  std::filesystem::current_path(m_sDir);
  WriteWave("Long.wav", PcmWaveSeconds(kLongWaveSeconds));
  WriteWave("Long2.wav", PcmWave(Samples(uint32_t(kLongWaveSeconds * 44100), 2)));
  WriteWave("Long3.wav", PcmWave(Samples(uint32_t(kLongWaveSeconds * 44100), 3)));
  WriteWave("Short.wav", PcmWaveSeconds(kShortWaveSeconds));
  TakeRecordedBoxes();
}

void CSoundTest::TearDown() {
  // gtest runs TearDown even after a fatal failure in the test body, so the engine is cleaned up
  // before the folder it read its waves from is left.
  CleanupAudio();
  std::filesystem::current_path(m_sOldDir);
}

void CSoundTest::WriteWave(const std::string& sName, const Bytes& file) {
  WriteBytes(m_sDir + "/Sound/" + sName, file);
}

FAudioSourceVoice* CSoundTest::Voice(const wchar_t* szEmitter, const wchar_t* szVoice) {
  // Uses find on both maps, so a lookup never adds an emitter or a voice; null for no engine, no
  // such emitter or no such voice.
  if (!g_pSoundEngine) return nullptr;
  const auto itEmitter = g_pSoundEngine->mapEmitters.find(szEmitter);
  if (itEmitter == g_pSoundEngine->mapEmitters.end()) return nullptr;
  const auto itVoice = itEmitter->second.mapVoices.find(szVoice);
  return itVoice == itEmitter->second.mapVoices.end() ? nullptr : itVoice->second;
}

uint32_t CSoundTest::QueuedBuffers(FAudioSourceVoice* pVoice) {
  FAudioVoiceState state = {};
  FAudioSourceVoice_GetState(pVoice, &state, 0);
  return state.BuffersQueued;
}

// Flags 0 asks for the full state, so SamplesPlayed is filled in and not skipped.
uint64_t CSoundTest::SamplesPlayed(FAudioSourceVoice* pVoice) {
  FAudioVoiceState state = {};
  FAudioSourceVoice_GetState(pVoice, &state, 0);
  return state.SamplesPlayed;
}

namespace {
// Polls the condition until it holds, at most ten seconds; its last value.
bool PollUntil(const std::function<bool()>& condition) {
  // Checks every 5 ms; once the deadline has passed, the condition is evaluated one more time, so
  // a condition that became true during the last sleep still counts as met.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
}  // namespace

bool CSoundTest::WaitUntil(const std::function<bool()>& condition) { return PollUntil(condition); }

bool CSoundTest::Plays(FAudioSourceVoice* pVoice) {
  // A null voice gives false at once without waiting the ten seconds.
  return pVoice && WaitUntil([pVoice] { return SamplesPlayed(pVoice) > 0; });
}

bool CSoundTest::WaitForEnginePasses(int nPasses) {
  // Counting starts inside this call, so only passes ending after it are counted; false without an
  // engine or its FAudio object.
  if (!g_pSoundEngine || !g_pSoundEngine->pXAudio2) return false;
  CEnginePasses passes(g_pSoundEngine->pXAudio2);
  return passes.WaitFor(nPasses);
}

// The lambdas cast the callback pointer back to SCallback because the address registered is that
// of m_Callback, which derives from FAudioEngineCallback. The counters are atomic because the
// engine's thread increments them while the test thread reads them. Copying is deleted since the
// engine keeps the member's address until the destructor unregisters it.
CEnginePasses::CEnginePasses(FAudio* pEngine) : m_pEngine(pEngine) {
  m_Callback.OnCriticalError = nullptr;
  m_Callback.OnProcessingPassStart = [](FAudioEngineCallback* pCallback) {
    ++static_cast<SCallback*>(pCallback)->nStarted;
  };
  m_Callback.OnProcessingPassEnd = [](FAudioEngineCallback* pCallback) {
    ++static_cast<SCallback*>(pCallback)->nPasses;
  };
  FAudio_RegisterForCallbacks(m_pEngine, &m_Callback);
}

CEnginePasses::~CEnginePasses() { FAudio_UnregisterForCallbacks(m_pEngine, &m_Callback); }

bool CEnginePasses::WaitFor(int nPasses) {
  // The target is relative to the count at call time: with 7 passes counted and nPasses 2, it
  // waits until the count reaches 9.
  const int nTarget = m_Callback.nPasses + nPasses;
  return PollUntil([&] { return m_Callback.nPasses >= nTarget; });
}

bool CEnginePasses::WaitUntilNoPassRuns() {
  // A pass that started before the callbacks were registered ends uncounted: one may be under way
  // while the counts are equal only if it began before the counter.
  return PollUntil([&] { return m_Callback.nStarted <= m_Callback.nPasses; });
}

CReferenceEngine::CReferenceEngine() : m_Program(TOLVEK_SOUND_SIGNAL_PROBE, {"reference"}) {
  // The probe in reference mode prints "ready" only after its callbacks are registered, and
  // returns 3 without printing when registration fails, so a started program that never sends
  // "ready" leaves m_bStarted false.
  m_bStarted = m_Program.Started() && m_Program.ReadLine() == "ready";
}

bool CReferenceEngine::WaitFor(int nPasses) {
  if (!m_bStarted) return false;
  // One request line, one answer line: the probe answers "done" or, after its own ten-second wait,
  // "late", and any answer but "done" gives false.
  m_Program.WriteLine("passes " + std::to_string(nPasses));
  return m_Program.ReadLine() == "done";
}
