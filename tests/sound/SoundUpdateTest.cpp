// Tests of the per-frame update: status changes by kind, the room rule and the positioning.
#include "sound/SoundUpdate.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "sound/SoundCurves.h"
#include "sound/SoundEmitter.h"
#include "sound/SoundEngine.h"
#include "sound/SoundListener.h"
#include "tests/sound/SoundTestFixture.h"

namespace {
// Each test starts with the engine running and a listener at the origin facing +z; CSoundTest's
// TearDown cleans the engine up.
class SoundUpdate : public CSoundTest {
 protected:
  void SetUp() override {
    CSoundTest::SetUp();
    ASSERT_EQ(InitAudio(), S_OK);
    ASSERT_EQ(AddListener(0, 0, 0, 0, 0, 1), S_OK);
  }
  // One frame: the emitter's status, then the update for the listener in room 1.
  static void Frame(const wchar_t* szEmitter, int iStatus) {
    // An ASSERT in this void helper returns only from the helper, so after a failure here the
    // calling test carries on.
    ASSERT_EQ(SetEmitterStatus(szEmitter, iStatus), S_OK);
    ASSERT_EQ(UpdateAudio(1), S_OK);
  }
  // Stopped voices drop their queued buffers at the engine's next pass.
  static bool Queues(FAudioSourceVoice* pVoice, uint32_t nBuffers) {
    // Polls because the engine drops the buffers on its own thread, not inside the update call.
    return WaitUntil([=] { return QueuedBuffers(pVoice) == nBuffers; });
  }
  // The voice still queues that many buffers after a few engine passes.
  static bool KeepsQueued(FAudioSourceVoice* pVoice, uint32_t nBuffers) {
    // Waits for passes first, so a change the update queued has had time to be applied before the
    // count is read; false also when the engine makes no passes.
    return WaitForEnginePasses() && QueuedBuffers(pVoice) == nBuffers;
  }
  static const F3DAUDIO_EMITTER& X3d(const wchar_t* szName) {
    // at throws for an unknown name, so a typo in a test ends that test with an exception.
    return g_pSoundEngine->mapEmitters.at(szName).x3dEmitter;
  }
  // Sum of the levels from the voice to the output device.
  static float OutputLevel(FAudioSourceVoice* pVoice) {
    // Reads one row of levels because the fixture waves are mono; summing over all output channels
    // means 0 only when the voice is silent on every channel.
    float afLevels[8] = {};
    const UINT nChannels = g_pSoundEngine->nOutputChannels;
    FAudioVoice_GetOutputMatrix(pVoice, g_pSoundEngine->pMasteringVoice, 1, nChannels, afLevels);
    float fSum = 0;
    for (UINT i = 0; i < nChannels; ++i) fSum += afLevels[i];
    return fSum;
  }
};

TEST_F(SoundUpdate, StartLoopStopPlaysTheStopWaveAndCutsIt) {
  ASSERT_EQ(
      AddEmitter(L"M", 1, 0, ET_START_LOOP_STOP, 0, 0, 0, L"Long.wav", L"Long2.wav", L"Long3.wav", 1.0f),
      S_OK);
  FAudioSourceVoice* pStartLoop = Voice(L"M", kStartLoopVoice);
  FAudioSourceVoice* pStop = Voice(L"M", kStopVoice);

  Frame(L"M", 1);
  EXPECT_EQ(QueuedBuffers(pStartLoop), 2u);  // first wave, then the loop
  EXPECT_EQ(QueuedBuffers(pStop), 0u);
  EXPECT_TRUE(Plays(pStartLoop));

  // Switching to 0 empties the start-loop voice at the next pass and queues the stop wave once.
  Frame(L"M", 0);
  EXPECT_TRUE(Queues(pStartLoop, 0));
  EXPECT_EQ(QueuedBuffers(pStop), 1u);
  EXPECT_TRUE(Plays(pStop));

  // Back to 1 cuts the stop wave and queues the first wave and the loop again.
  Frame(L"M", 1);
  EXPECT_TRUE(Queues(pStop, 0));
  EXPECT_TRUE(Queues(pStartLoop, 2));
  // After more passes the stop voice stays empty, so the stop wave is not queued again.
  EXPECT_TRUE(KeepsQueued(pStop, 0));
}

TEST_F(SoundUpdate, StartLoopRestartsOnlyAfterAnotherStatus) {
  // At 0.25 s the first wave holds 11025 samples and ends well within the wait, leaving only the
  // loop buffer.
  WriteWave("Quarter.wav", PcmWaveSeconds(0.25));
  ASSERT_EQ(AddEmitter(L"S", 1, 0, ET_START_LOOP, 0, 0, 0, L"Quarter.wav", L"Long.wav", nullptr, 1.0f), S_OK);
  FAudioSourceVoice* pVoice = Voice(L"S", kStartLoopVoice);

  Frame(L"S", 1);
  EXPECT_EQ(QueuedBuffers(pVoice), 2u);
  ASSERT_TRUE(Queues(pVoice, 1));  // the first wave is over; the loop goes on

  // The same status again does not restart, and status 2 counts as another status that leaves the
  // loop going; only the change from 2 back to 1 starts again from the first wave.
  Frame(L"S", 1);
  EXPECT_TRUE(KeepsQueued(pVoice, 1));
  Frame(L"S", 2);
  EXPECT_TRUE(KeepsQueued(pVoice, 1));
  Frame(L"S", 1);
  EXPECT_GE(QueuedBuffers(pVoice), 2u);  // from the first wave again
  Frame(L"S", 0);
  EXPECT_TRUE(Queues(pVoice, 0));
}

TEST_F(SoundUpdate, LoopRepeatsItsWaveUntilStopped) {
  ASSERT_EQ(AddEmitter(L"L", 1, 0, ET_LOOP, 0, 0, 0, L"Short.wav", nullptr, nullptr, 1.0f), S_OK);
  FAudioSourceVoice* pVoice = Voice(L"L", kPlayVoice);
  Frame(L"L", 1);
  // Short.wav holds 2205 samples, so more than 6615 samples played shows the wave went round more
  // than three times while the queue held a single buffer.
  const uint64_t nWaveSamples = uint64_t(kShortWaveSeconds * 44100);
  EXPECT_TRUE(WaitUntil([&] { return SamplesPlayed(pVoice) > 3 * nWaveSamples; }));
  EXPECT_EQ(QueuedBuffers(pVoice), 1u);
  Frame(L"L", 0);
  EXPECT_TRUE(Queues(pVoice, 0));
}

TEST_F(SoundUpdate, PlayEndsAndPlaysAgainOnlyAfterAnotherStatus) {
  ASSERT_EQ(AddEmitter(L"P", 1, 0, ET_PLAY, 0, 0, 0, L"Short.wav", nullptr, nullptr, 1.0f), S_OK);
  FAudioSourceVoice* pVoice = Voice(L"P", kPlayVoice);
  Frame(L"P", 1);
  EXPECT_EQ(QueuedBuffers(pVoice), 1u);
  ASSERT_TRUE(WaitUntil([&] { return QueuedBuffers(pVoice) == 0; }));

  // Once the wave has ended, status 1 again queues nothing; only 0 and then 1 queues the wave
  // anew.
  Frame(L"P", 1);
  EXPECT_EQ(QueuedBuffers(pVoice), 0u);
  Frame(L"P", 0);
  Frame(L"P", 1);
  EXPECT_EQ(QueuedBuffers(pVoice), 1u);
}

TEST_F(SoundUpdate, StatusSetAndResetBetweenTwoUpdatesPlaysNothing) {
  ASSERT_EQ(AddEmitter(L"L", 1, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(AddEmitter(L"Off", 1, 0, ET_OFF, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  // Both statuses are set before any update, and L is reset to 0 before its first one, so the
  // update sees only the final status.
  ASSERT_EQ(SetEmitterStatus(L"L", 1), S_OK);
  ASSERT_EQ(SetEmitterStatus(L"Off", 1), S_OK);
  Frame(L"L", 0);
  // Waiting for passes gives a start, had one been queued, time to show in the counts below.
  ASSERT_TRUE(WaitForEnginePasses());
  FAudioSourceVoice* pVoice = Voice(L"L", kPlayVoice);
  EXPECT_EQ(QueuedBuffers(pVoice), 0u);
  EXPECT_EQ(SamplesPlayed(pVoice), 0u);
  // The ET_OFF emitter was updated with status 1 yet holds no voice at all.
  EXPECT_TRUE(g_pSoundEngine->mapEmitters.at(L"Off").mapVoices.empty());
}

TEST_F(SoundUpdate, RoomRuleIsAppliedWhenTheRoomChanges) {
  // The second argument is the room id; the third, 1 for Everywhere, gives it the heard-everywhere
  // values in every room.
  ASSERT_EQ(AddEmitter(L"Everywhere", 7, 1, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(AddEmitter(L"Here", 5, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(AddEmitter(L"There", 6, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  auto expectRule = [](const wchar_t* szName, const F3DAUDIO_DISTANCE_CURVE* pCurve, float fRadius,
                       float fScaler) {
    SCOPED_TRACE(std::string(szName, szName + wcslen(szName)));
    EXPECT_EQ(X3d(szName).pVolumeCurve, pCurve);
    EXPECT_EQ(X3d(szName).InnerRadius, fRadius);
    EXPECT_EQ(X3d(szName).CurveDistanceScaler, fScaler);
  };

  // The first update counts as a room change, except for the start's own room id.
  ASSERT_EQ(UpdateAudio(kNoRoomYet), S_OK);
  expectRule(L"There", &g_InRoomVolumeCurve, 215.0f, 54.0f);

  // Room 5 is the first real change: every emitter gets its rule, 215 and 54 in its own room,
  // FLT_MAX for other rooms and for heard-everywhere.
  ASSERT_EQ(UpdateAudio(5), S_OK);
  expectRule(L"Everywhere", &g_HeardEverywhereVolumeCurve, FLT_MAX, FLT_MAX);
  expectRule(L"Here", &g_InRoomVolumeCurve, 215.0f, 54.0f);
  expectRule(L"There", &g_OtherRoomVolumeCurve, FLT_MAX, FLT_MAX);

  // An emitter added later keeps the in-room values until the room changes.
  ASSERT_EQ(AddEmitter(L"Late", 6, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(UpdateAudio(5), S_OK);
  expectRule(L"Late", &g_InRoomVolumeCurve, 215.0f, 54.0f);
  // Adding Late again with room 8 returns S_OK, and with the room still 5 its values stay the
  // in-room ones.
  ASSERT_EQ(AddEmitter(L"Late", 8, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(UpdateAudio(5), S_OK);
  expectRule(L"Late", &g_InRoomVolumeCurve, 215.0f, 54.0f);

  // Late gets the other-room values in room 6, so its second AddEmitter with room 8 replaced its
  // first room 6.
  ASSERT_EQ(UpdateAudio(6), S_OK);
  expectRule(L"Everywhere", &g_HeardEverywhereVolumeCurve, FLT_MAX, FLT_MAX);
  expectRule(L"Here", &g_OtherRoomVolumeCurve, FLT_MAX, FLT_MAX);
  expectRule(L"There", &g_InRoomVolumeCurve, 215.0f, 54.0f);
  expectRule(L"Late", &g_OtherRoomVolumeCurve, FLT_MAX, FLT_MAX);
}

TEST_F(SoundUpdate, PositioningSetsEveryVoiceForTheListener) {
  // The listener is in room 1 at the origin: Near is 2 away and Far 100 away in room 1, Everywhere
  // 100 away and Other 2 away, both in room 2.
  ASSERT_EQ(AddEmitter(L"Near", 1, 0, ET_LOOP, 0, 0, 2, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(AddEmitter(L"Far", 1, 0, ET_LOOP, 0, 0, 100, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(AddEmitter(L"Everywhere", 2, 1, ET_LOOP, 0, 0, 100, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(AddEmitter(L"Other", 2, 0, ET_LOOP, 0, 0, 2, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(SetEmitterPitch(L"Near", 1.5f), S_OK);
  ASSERT_EQ(UpdateAudio(1), S_OK);

  const float fNear = OutputLevel(Voice(L"Near", kPlayVoice));
  const float fOther = OutputLevel(Voice(L"Other", kPlayVoice));
  EXPECT_GT(fNear, 0.5f);
  EXPECT_NEAR(OutputLevel(Voice(L"Far", kPlayVoice)), 0.0f, 1e-4f);  // past the in-room curve's end
  // Though 100 away, the heard-everywhere emitter must sound within 20% of Near; Other, close but
  // in another room, must lie between 5% and 20% of Near.
  EXPECT_NEAR(OutputLevel(Voice(L"Everywhere", kPlayVoice)), fNear, 0.2f * fNear);
  EXPECT_GT(fOther, 0.05f * fNear);
  EXPECT_LT(fOther, 0.2f * fNear);

  for (const wchar_t* szName : {L"Near", L"Far"}) {
    FAudioSourceVoice* pVoice = Voice(szName, kPlayVoice);
    const F3DAUDIO_DSP_SETTINGS& dsp = g_pSoundEngine->mapEmitters.at(szName).dspSettings;
    float fRatio = 0;
    FAudioSourceVoice_GetFrequencyRatio(pVoice, &fRatio);
    EXPECT_FLOAT_EQ(fRatio, szName == std::wstring(L"Near") ? 1.5f : 2.0f);
    float fReverb = -1;
    // A single level, one source channel to the one-channel reverb submix, must match the reverb
    // level the positioning computed.
    FAudioVoice_GetOutputMatrix(pVoice, g_pSoundEngine->pReverbSubmix, 1, 1, &fReverb);
    EXPECT_FLOAT_EQ(fReverb, dsp.ReverbLevel);
    FAudioFilterParameters direct = {}, reverb = {};
    FAudioVoice_GetOutputFilterParameters(pVoice, g_pSoundEngine->pMasteringVoice, &direct);
    FAudioVoice_GetOutputFilterParameters(pVoice, g_pSoundEngine->pReverbSubmix, &reverb);
    EXPECT_EQ(direct.Type, FAudioLowPassFilter);
    // The expected frequency is 2·sin(π/6·coefficient): a coefficient of 1 gives 2·sin(π/6) = 1.0,
    // and 0 gives 0.
    EXPECT_FLOAT_EQ(direct.Frequency, 2.0f * std::sin(3.14159265f / 6.0f * dsp.LPFDirectCoefficient));
    EXPECT_FLOAT_EQ(reverb.Frequency, 2.0f * std::sin(3.14159265f / 6.0f * dsp.LPFReverbCoefficient));
    EXPECT_FLOAT_EQ(direct.OneOverQ, 1.0f);
  }
}
TEST_F(SoundUpdate, AnEmitterIsPositionedAgainOnlyWhenWhatItIsPositionedFromChanges) {
  ASSERT_EQ(AddEmitter(L"Near", 1, 0, ET_LOOP, 0, 0, 2, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  ASSERT_EQ(UpdateAudio(1), S_OK);
  const UINT nChannels = g_pSoundEngine->nOutputChannels;
  // A ratio and levels that the positioning never gives, put on the voice behind its back.
  auto mark = [&] {
    FAudioSourceVoice* pVoice = Voice(L"Near", kPlayVoice);
    const float afZero[8] = {};
    // 0.25 and all-zero levels are values the positioning is not expected to set, so seeing them
    // after an update shows the update left the voice alone.
    FAudioSourceVoice_SetFrequencyRatio(pVoice, 0.25f, FAUDIO_COMMIT_NOW);
    FAudioVoice_SetOutputMatrix(pVoice, g_pSoundEngine->pMasteringVoice, 1, nChannels, afZero,
                                FAUDIO_COMMIT_NOW);
  };
  auto ratio = [] {
    float f = 0;
    FAudioSourceVoice_GetFrequencyRatio(Voice(L"Near", kPlayVoice), &f);
    return f;
  };
  mark();
  ASSERT_EQ(UpdateAudio(1), S_OK);
  // With nothing changed the update skips the emitter, so the marked ratio stays.
  EXPECT_FLOAT_EQ(ratio(), 0.25f);  // nothing changed: the voice keeps what it holds

  const struct {
    const char* szChange;
    int iRoom;
    std::function<void()> change;
  } aChanges[] = {
      {"listener moved", 1,
       [] {
         SetListenerPosition({0.0f, 0.0f, 1.0f});
       }},
      {"listener turned", 1,
       [] {
         SetListenerOrientFront({1.0f, 0.0f, 0.0f});
       }},
      {"pitch", 1, [] { SetEmitterPitch(L"Near", 1.5f); }},
      {"volume", 1, [] { SetEmitterVolume(L"Near", 0.5f); }},
      {"room", 2, [] {}},
      {"voice made again", 2, [] { PrepareSourceVoice(L"Near", kPlayVoice); }},
  };
  for (const auto& c : aChanges) {
    // The mark comes before the change, so only the update can overwrite it; for the voice made
    // again the mark lands on the old voice and the checks read the new one.
    mark();
    c.change();
    ASSERT_EQ(UpdateAudio(c.iRoom), S_OK);
    // Both the stored ratio and a nonzero level must be back on the voice, with the change's name
    // printed on failure.
    EXPECT_FLOAT_EQ(ratio(), g_pSoundEngine->mapEmitters.at(L"Near").fFrequencyRatio) << c.szChange;
    EXPECT_GT(OutputLevel(Voice(L"Near", kPlayVoice)), 0.0f) << c.szChange;
  }
}
}  // namespace
