// Test fixture of the sound engine tests: a fresh current folder with "Sound", voice probes.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include <FAudio.h>

#include "sound/Auravel_DLL.h"
#include "tests/support/ChildProcess.h"
#include "tests/sound/WaveFixtures.h"

// Wave lengths of the fixtures: long ones outlast any check made right after an update.
constexpr double kLongWaveSeconds = 1.0;
constexpr double kShortWaveSeconds = 0.05;

// The library's operations that need an engine, with the signatures of its exports: from the
// deliverable or from the static core.
struct SSoundOperations {
  std::function<HRESULT(float, int)> UpdateAudio;
  std::function<void(bool)> PauseAudio;
  std::function<HRESULT(int)> SetReverb;
  std::function<HRESULT(float, float, float, float, float, float)> AddListener;
  std::function<HRESULT(D3DXVECTOR3)> SetListenerPosition;
  std::function<HRESULT(D3DXVECTOR3)> SetListenerOrientFront;
  std::function<HRESULT(const wchar_t*, int, int, EMITTER_TYPE_DLL, float, float, float, const wchar_t*,
                        const wchar_t*, const wchar_t*, float)>
      AddEmitter;
  std::function<HRESULT(const wchar_t*, int)> SetEmitterStatus;
  std::function<HRESULT(const wchar_t*, float)> SetEmitterPitch;
  std::function<HRESULT(const wchar_t*, float)> SetEmitterVolume;
};
// The static core's operations.
SSoundOperations CoreSoundOperations();
// Without an engine every operation refuses with 1 (pausing does nothing) and shows no box.
void ExpectNoEngine(const SSoundOperations& operations);

// Counts an engine's processing passes while it lives.
class CEnginePasses {
 public:
  explicit CEnginePasses(FAudio* pEngine);
  ~CEnginePasses();
  CEnginePasses(const CEnginePasses&) = delete;
  CEnginePasses& operator=(const CEnginePasses&) = delete;
  // Waits until the engine has finished that many more passes; false after a few seconds.
  bool WaitFor(int nPasses);
  // The passes finished so far.
  int Count() const { return m_Callback.nPasses; }
  // Waits until no pass is under way; false after a few seconds.
  bool WaitUntilNoPassRuns();

 private:
  struct SCallback : FAudioEngineCallback {
    std::atomic<int> nStarted{0};
    std::atomic<int> nPasses{0};
  };
  FAudio* m_pEngine;
  SCallback m_Callback;
};

// An engine of its own in another program (an audio device serves one engine per program), running
// beside the one under test: its passes are the pace at which a running engine works on this
// machine, however fast or slow it is. A test that checks that a stopped engine does nothing waits
// for passes of this one where it would otherwise let a fixed time pass.
class CReferenceEngine {
 public:
  CReferenceEngine();
  // Whether its engine runs.
  bool Started() const { return m_bStarted; }
  // Waits until it has finished that many more passes; false when it does not within a few
  // seconds.
  bool WaitFor(int nPasses);

 private:
  CChildProcess m_Program;
  bool m_bStarted = false;
};

class CSoundTest : public ::testing::Test {
 protected:
  // Makes the folder current with "Sound\" holding "Long.wav", "Long2.wav", "Long3.wav" and
  // "Short.wav"; forgets earlier boxes.
  void SetUp() override;
  // Cleans up the engine and goes back to the old current folder.
  void TearDown() override;

  void WriteWave(const std::string& sName, const Bytes& file);

  // The voice of an emitter, or null.
  static FAudioSourceVoice* Voice(const wchar_t* szEmitter, const wchar_t* szVoice);
  static uint32_t QueuedBuffers(FAudioSourceVoice* pVoice);
  static uint64_t SamplesPlayed(FAudioSourceVoice* pVoice);
  // Waits until the condition holds, at most a few seconds; its last value.
  static bool WaitUntil(const std::function<bool()>& condition);
  // Waits until the voice has played some samples: it was started and the engine runs.
  static bool Plays(FAudioSourceVoice* pVoice);
  // Waits until the started engine has finished that many passes: what the calls before queued
  // for it has been applied.
  static bool WaitForEnginePasses(int nPasses = 2);

  std::string m_sDir;

 private:
  std::string m_sOldDir;
};
