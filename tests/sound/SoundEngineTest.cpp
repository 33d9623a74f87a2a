// Tests of the engine's life: no engine, a failed or repeated start, pausing, the listener.
#include "sound/SoundEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "sound/ReverbPresets.h"
#include "sound/SoundEmitter.h"
#include "sound/SoundListener.h"
#include "sound/SoundUpdate.h"
#include "tests/sound/SoundTestFixture.h"
#include "tests/support/TestSupport.h"

namespace {
// Starts the engine with SDL's audio driver set to a name that does not exist.
HRESULT StartWithoutAudioDevice() {
  // The previous SDL_AUDIODRIVER value is saved so it can be put back afterwards. An empty value
  // and an unset variable both end up unset.
  const std::string sDriver = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const HRESULT hr = InitAudio();
  if (sDriver.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", sDriver.c_str(), 1);
  return hr;
}
}  // namespace

class SoundEngine : public CSoundTest {};

// Before any start, and again after a start followed by cleanup, every core operation returns 1.
// Cleanup also sets g_pSoundEngine to null.
TEST_F(SoundEngine, WithoutAnEngineEveryOperationReturnsOne) {
  SCOPED_TRACE("before the start");
  ExpectNoEngine(CoreSoundOperations());

  ASSERT_EQ(InitAudio(), S_OK);
  CleanupAudio();
  EXPECT_EQ(g_pSoundEngine, nullptr);
  SCOPED_TRACE("after the clean-up");
  ExpectNoEngine(CoreSoundOperations());
}

// A failed start still leaves an engine object, with bInitialised false and null device pointers,
// and it behaves as no engine. CleanupAudio deletes that object, after which a new start succeeds.
TEST_F(SoundEngine, FailedStartLeavesNoEngineAndCleanupFreesItsState) {
  EXPECT_LT(StartWithoutAudioDevice(), 0);
  ASSERT_NE(g_pSoundEngine, nullptr);
  EXPECT_FALSE(g_pSoundEngine->bInitialised);
  EXPECT_EQ(g_pSoundEngine->pXAudio2, nullptr);
  EXPECT_EQ(g_pSoundEngine->pMasteringVoice, nullptr);
  ExpectNoEngine(CoreSoundOperations());

  CleanupAudio();
  EXPECT_EQ(g_pSoundEngine, nullptr);
  EXPECT_EQ(InitAudio(), S_OK);
  EXPECT_TRUE(g_pSoundEngine->bInitialised);
}

// A second InitAudio without cleanup discards the first engine's emitters and cached waves. The
// emitter added again afterwards still plays.
TEST_F(SoundEngine, RepeatedStartEndsTheFirstEngine) {
  ASSERT_EQ(InitAudio(), S_OK);
  ASSERT_EQ(AddEmitter(L"Pump", 1, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);

  ASSERT_EQ(InitAudio(), S_OK);
  EXPECT_TRUE(g_pSoundEngine->mapEmitters.empty());
  EXPECT_TRUE(g_pSoundEngine->mapWaves.empty());
  ASSERT_EQ(AddEmitter(L"Pump", 1, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(SetEmitterStatus(L"Pump", 1), S_OK);
  ASSERT_EQ(UpdateAudio(1), S_OK);
  EXPECT_TRUE(Plays(Voice(L"Pump", kPlayVoice)));
}

TEST_F(SoundEngine, FullSessionRunsTwiceInOneProcess) {
  for (int iRun = 0; iRun < 2; ++iRun) {
    SCOPED_TRACE(iRun);
    ASSERT_EQ(InitAudio(), S_OK);
    EXPECT_GE(g_pSoundEngine->nOutputChannels, 1u);
    EXPECT_LE(g_pSoundEngine->nOutputChannels, 8u);
    EXPECT_EQ(g_pSoundEngine->iLastRoomId, kNoRoomYet);
    ASSERT_EQ(AddListener(0, 0, 0, 0, 0, 0), S_OK);
    ASSERT_EQ(AddEmitter(L"Pump", 1, 0, ET_LOOP, 0, 0, 5, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
    ASSERT_EQ(AddEmitter(L"Valve", 1, 0, ET_PLAY, 2, 0, 5, L"Short.wav", nullptr, nullptr, 1.0f), S_OK);
    ASSERT_EQ(AddEmitter(L"Motor", 2, 1, ET_START_LOOP_STOP, 0, 0, 50, L"Short.wav", L"Long.wav",
                         L"Long2.wav", 1.0f),
              S_OK);
    for (int iFrame = 0; iFrame < 5; ++iFrame) {
      ASSERT_EQ(SetListenerPosition({0, 0, float(iFrame)}), S_OK);
      ASSERT_EQ(SetListenerOrientFront({0, 0, 1}), S_OK);
      ASSERT_EQ(SetEmitterStatus(L"Pump", iFrame % 2 ? 1 : 0), S_OK);
      ASSERT_EQ(SetEmitterStatus(L"Motor", iFrame < 3 ? 1 : 0), S_OK);
      ASSERT_EQ(SetEmitterPitch(L"Pump", 1.0f + 0.1f * iFrame), S_OK);
      ASSERT_EQ(UpdateAudio(1), S_OK);
    }
    // Motor is on for frames 0 to 2 and off from frame 3. After its status drops, its stop voice
    // must be playing.
    EXPECT_TRUE(Plays(Voice(L"Motor", kStopVoice)));
    CleanupAudio();
    EXPECT_EQ(g_pSoundEngine, nullptr);
  }
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// PauseAudio(false) stops the engine and PauseAudio(true) starts it again, the reverse of what the
// name suggests.
TEST_F(SoundEngine, PauseFalseStopsTheEngineAndTrueStartsIt) {
  ASSERT_EQ(InitAudio(), S_OK);
  ASSERT_EQ(AddListener(0, 0, 0, 0, 0, 1), S_OK);
  ASSERT_EQ(AddEmitter(L"Pump", 1, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(SetEmitterStatus(L"Pump", 1), S_OK);
  ASSERT_EQ(UpdateAudio(1), S_OK);
  FAudioSourceVoice* pVoice = Voice(L"Pump", kPlayVoice);
  ASSERT_TRUE(Plays(pVoice));

  // CEnginePasses counts the engine's processing passes. CReferenceEngine is a second engine that
  // serves as a clock while this one is stopped.
  CEnginePasses passes(g_pSoundEngine->pXAudio2);
  ASSERT_TRUE(passes.WaitFor(1));
  CReferenceEngine reference;
  ASSERT_TRUE(reference.Started());

  PauseAudio(false);
  // A pass under way when the engine stopped still ends; after that no pass runs and the voice
  // stays put while the reference engine goes on for six passes.
  ASSERT_TRUE(passes.WaitUntilNoPassRuns());
  const int nPasses = passes.Count();
  const uint64_t nStopped = SamplesPlayed(pVoice);
  ASSERT_TRUE(reference.WaitFor(6));
  EXPECT_EQ(passes.Count(), nPasses);
  EXPECT_EQ(SamplesPlayed(pVoice), nStopped);

  PauseAudio(true);
  EXPECT_TRUE(WaitUntil([&] { return SamplesPlayed(pVoice) > nStopped; }));
}

// The listener's front follows only its horizontal movement between updates. From (1,2,3) to
// (4,9,7), the floor move is (3,4), of length 5, so the front becomes (0.6, 0, 0.8).
TEST_F(SoundEngine, ListenerFacesItsHorizontalMovement) {
  ASSERT_EQ(InitAudio(), S_OK);
  const F3DAUDIO_LISTENER& listener = g_pSoundEngine->listener;
  auto expectFront = [&listener](float x, float y, float z) {
    EXPECT_FLOAT_EQ(listener.OrientFront.x, x);
    EXPECT_FLOAT_EQ(listener.OrientFront.y, y);
    EXPECT_FLOAT_EQ(listener.OrientFront.z, z);
  };

  ASSERT_EQ(AddListener(1, 2, 3, 0, 0, 0), S_OK);
  ASSERT_EQ(UpdateAudio(1), S_OK);
  SCOPED_TRACE("a zero front stays until it is set; the first update sees no movement");
  expectFront(0, 0, 0);
  EXPECT_FLOAT_EQ(listener.OrientTop.y, 1.0f);

  ASSERT_EQ(SetListenerOrientFront({0, 0.6f, 0.8f}), S_OK);
  expectFront(0, 0.6f, 0.8f);
  ASSERT_EQ(SetListenerPosition({1, 7, 3}), S_OK);
  // SetListenerPosition stores the new position, but Position takes it only at the next
  // UpdateAudio. So y is still 2 here and becomes 7 after the update.
  EXPECT_FLOAT_EQ(listener.Position.y, 2.0f);
  ASSERT_EQ(UpdateAudio(1), S_OK);
  SCOPED_TRACE("moved in height only");
  // The move from (1,2,3) to (1,7,3) is vertical only, so the front set by hand stays as it was.
  expectFront(0, 0.6f, 0.8f);
  EXPECT_FLOAT_EQ(listener.Position.y, 7.0f);

  ASSERT_EQ(SetListenerPosition({4, 9, 7}), S_OK);
  ASSERT_EQ(UpdateAudio(1), S_OK);
  SCOPED_TRACE("moved across the floor");
  expectFront(0.6f, 0.0f, 0.8f);
  EXPECT_FLOAT_EQ(listener.Position.x, 4.0f);
  EXPECT_FLOAT_EQ(listener.Position.y, 9.0f);
  EXPECT_FLOAT_EQ(listener.Position.z, 7.0f);
}
