// Test fixture of the sound engine tests: a fresh current folder with "Sound", voice probes.
#include "tests/sound/SoundTestFixture.h"

#include <filesystem>
#include <thread>

#include "sound/SoundEngine.h"
#include "tests/support/TestSupport.h"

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
  CleanupAudio();
  std::filesystem::current_path(m_sOldDir);
}

void CSoundTest::WriteWave(const std::string& sName, const Bytes& file) {
  WriteBytes(m_sDir + "/Sound/" + sName, file);
}

FAudioSourceVoice* CSoundTest::Voice(const wchar_t* szEmitter, const wchar_t* szVoice) {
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

uint64_t CSoundTest::SamplesPlayed(FAudioSourceVoice* pVoice) {
  FAudioVoiceState state = {};
  FAudioSourceVoice_GetState(pVoice, &state, 0);
  return state.SamplesPlayed;
}

bool CSoundTest::WaitUntil(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool CSoundTest::Plays(FAudioSourceVoice* pVoice) {
  return pVoice && WaitUntil([pVoice] { return SamplesPlayed(pVoice) > 0; });
}
