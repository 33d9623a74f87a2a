// Test fixture of the sound engine tests: a fresh current folder with "Sound", voice probes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include <FAudio.h>

#include "tests/sound/WaveFixtures.h"

// Wave lengths of the fixtures: long ones outlast any check made right after an update.
constexpr double kLongWaveSeconds = 1.0;
constexpr double kShortWaveSeconds = 0.05;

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

  std::string m_sDir;

 private:
  std::string m_sOldDir;
};
