// Tests of emitters: their voices by kind, the wave cache, load failures and the three setters.
#include "sound/SoundEmitter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/Windows.h"
#include "sound/SoundEngine.h"
#include "sound/SoundListener.h"
#include "sound/SoundUpdate.h"
#include "sound/WaveCache.h"
#include "tests/sound/SoundTestFixture.h"
#include "tests/support/TestSupport.h"

namespace {
class SoundEmitter : public CSoundTest {
 protected:
  // Each test in this fixture starts with a running engine and one listener already added.
  void SetUp() override {
    CSoundTest::SetUp();
    ASSERT_EQ(InitAudio(), S_OK);
    ASSERT_EQ(AddListener(0, 0, 0, 0, 0, 1), S_OK);
  }
  // at throws for an unknown name, so a test that looks up an emitter that was never created fails
  // instead of reading a default entry.
  static SOUND_EMITTER& Emitter(const wchar_t* szName) { return g_pSoundEngine->mapEmitters.at(szName); }
  // Only voices that exist are listed, and map entries holding a null voice are left out. The
  // names come in the map's order, so "Play_vo" comes before "StartLoop_vo".
  static std::vector<std::wstring> VoiceNames(const wchar_t* szName) {
    std::vector<std::wstring> names;
    for (const auto& [sVoice, pVoice] : Emitter(szName).mapVoices)
      if (pVoice) names.push_back(sVoice);
    return names;
  }
};

struct SKindCase {
  int iKind;
  std::vector<std::wstring> voices;
};

void PrintTo(const SKindCase& c, std::ostream* os) { *os << "kind " << c.iKind; }

class SoundEmitterKinds : public SoundEmitter, public ::testing::WithParamInterface<SKindCase> {};

// Whatever the kind, the new emitter's status is 0, the last argument (0.5) becomes the cone's
// OuterVolume, and the inner radius and curve scale stay at 215 and 54. Only the set of voices
// depends on the kind. Kind 7, which is outside the named kinds, makes no voice.
TEST_P(SoundEmitterKinds, KindMakesItsVoices) {
  const SKindCase& c = GetParam();
  ASSERT_EQ(AddEmitter(L"E", 1, 0, EMITTER_TYPE_DLL(c.iKind), 1, 2, 3, L"Short.wav", L"Long.wav",
                       L"Long2.wav", 0.5f),
            S_OK);
  EXPECT_EQ(VoiceNames(L"E"), c.voices);
  const SOUND_EMITTER& e = Emitter(L"E");
  EXPECT_EQ(e.iStatus, 0);
  EXPECT_EQ(e.fFrequencyRatio, 2.0f);
  EXPECT_EQ(e.x3dEmitter.ChannelCount, 1u);
  EXPECT_EQ(e.x3dEmitter.pCone, &e.cone);
  EXPECT_EQ(e.cone.OuterVolume, 0.5f);
  EXPECT_EQ(e.x3dEmitter.InnerRadius, 215.0f);
  EXPECT_EQ(e.x3dEmitter.CurveDistanceScaler, 54.0f);
  EXPECT_EQ(e.dspSettings.DstChannelCount, g_pSoundEngine->nOutputChannels);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SoundEmitterKinds,
                         ::testing::Values(SKindCase{ET_START_LOOP_STOP, {L"StartLoop_vo", L"Stop_vo"}},
                                           SKindCase{ET_LOOP, {L"Play_vo"}}, SKindCase{ET_PLAY, {L"Play_vo"}},
                                           SKindCase{ET_OFF, {}}, SKindCase{ET_START_LOOP, {L"StartLoop_vo"}},
                                           SKindCase{7, {}}),
                         [](const ::testing::TestParamInfo<SKindCase>& info) {
                           // Kinds up to ET_START_LOOP take their names from
                           // g_aszEmitterTypeNames. Kind 7 lies past that table, so it is named
                           // "Unknown7".
                           return info.param.iKind <= ET_START_LOOP
                                      ? std::string(g_aszEmitterTypeNames[info.param.iKind])
                                      : "Unknown" + std::to_string(info.param.iKind);
                         });

// Adding an existing name again keeps the voice object already made and resets the status to 0. It
// takes the new kind, room and first wave, while a null wave argument leaves that stored wave name
// unchanged.
TEST_F(SoundEmitter, AddingAgainWithAnotherKindMakesItsVoicesAndKeepsTheOldOnes) {
  ASSERT_EQ(AddEmitter(L"E", 1, 0, ET_START_LOOP, 0, 0, 0, L"Short.wav", L"Long.wav", nullptr, 1.0f), S_OK);
  FAudioSourceVoice* pOld = Voice(L"E", kStartLoopVoice);
  ASSERT_EQ(SetEmitterStatus(L"E", 1), S_OK);
  ASSERT_EQ(AddEmitter(L"E", 2, 1, ET_LOOP, 4, 5, 6, L"Long3.wav", nullptr, nullptr, 1.0f), S_OK);

  EXPECT_EQ(VoiceNames(L"E"), (std::vector<std::wstring>{L"Play_vo", L"StartLoop_vo"}));
  EXPECT_EQ(Voice(L"E", kStartLoopVoice), pOld);
  const SOUND_EMITTER& e = Emitter(L"E");
  EXPECT_EQ(e.eType, ET_LOOP);
  EXPECT_EQ(e.iStatus, 0);
  EXPECT_EQ(e.iRoomId, 2);
  EXPECT_EQ(e.sWave1, L"Long3.wav");
  EXPECT_EQ(e.sWave2, L"Long.wav");  // a wave not given keeps its name
}

TEST_F(SoundEmitter, WaveUsedBySeveralEmittersIsReadOnce) {
  ASSERT_EQ(AddEmitter(L"A", 1, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  // The file is removed after the first add, so the second add can succeed only through the cache.
  // The cached byte count must still be the size read the first time.
  std::filesystem::remove(m_sDir + "/Sound/Long.wav");
  EXPECT_EQ(AddEmitter(L"B", 1, 0, ET_PLAY, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  EXPECT_EQ(g_pSoundEngine->mapWaves.size(), 1u);
  EXPECT_EQ(g_pSoundEngine->mapWaves.at(L"Long.wav").dwBytes, 88200u);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(SoundEmitter, WaveFileNamesAreFoundWithoutRegardToCase) {
  EXPECT_EQ(AddEmitter(L"A", 1, 0, ET_LOOP, 0, 0, 0, L"LONG.WAV", nullptr, nullptr, 1.0f), S_OK);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// Short.wav loads but the other two waves do not. Each failing wave gets its own box, in argument
// order, the call returns a negative HRESULT and pXAudio2 becomes null.
TEST_F(SoundEmitter, MissingWavesShowTheirBoxesAndReleaseTheEngine) {
  const HRESULT hr = AddEmitter(L"E", 1, 0, ET_START_LOOP_STOP, 0, 0, 0, L"Short.wav", L"Missing2.wav",
                                L"Missing3.wav", 1.0f);
  EXPECT_LT(hr, 0);
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].sText, "Error loading file \"Missing2.wav\"!\n");
  EXPECT_EQ(boxes[1].sText, "Error loading file \"Missing3.wav\"!\n");
  for (const SRecordedMessageBox& box : boxes) {
    EXPECT_EQ(box.sCaption, "ERROR");
    EXPECT_EQ(box.uType, UINT(MB_OK));
  }

  // The engine is gone: nothing plays any more, but the setters still store.
  EXPECT_EQ(g_pSoundEngine->pXAudio2, nullptr);
  EXPECT_EQ(UpdateAudio(1), 1);
  EXPECT_EQ(AddEmitter(L"F", 1, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), 1);
  EXPECT_EQ(SetEmitterPitch(L"E", 1.5f), S_OK);
  EXPECT_EQ(Emitter(L"E").fFrequencyRatio, 1.5f);
  EXPECT_EQ(Emitter(L"E").sWave2, L"Missing2.wav");
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(SoundEmitter, EmptyFirstWaveNameFailsWithItsBox) {
  EXPECT_LT(AddEmitter(L"E", 1, 0, ET_PLAY, 0, 0, 0, L"", nullptr, nullptr, 1.0f), 0);
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText, "Error loading file \"\"!\n");
}

// The message is capped at 254 characters. The prefix "Error loading file \"" has 20, leaving 234
// 'a's and no closing quote.
TEST_F(SoundEmitter, OverlongWaveNameIsRefusedAndItsMessageCut) {
  const std::wstring sName(300, L'a');
  EXPECT_LT(AddEmitter(L"E", 1, 0, ET_PLAY, 0, 0, 0, sName.c_str(), nullptr, nullptr, 1.0f), 0);
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText, "Error loading file \"" + std::string(254 - 20, 'a'));
}

// A data chunk claiming 5000 bytes fails the load and leaves no cache entry. Loading the rewritten
// file under the same name therefore reads it fresh.
TEST_F(SoundEmitter, FailedReadLeavesNoCacheEntry) {
  WriteWave("Cut.wav", Riff("WAVE", {FormatChunk(1), Chunk("data", Samples(10), 5000)}));
  EXPECT_EQ(LoadWavFile(L"Cut.wav"), E_FAIL);
  EXPECT_EQ(g_pSoundEngine->mapWaves.count(L"Cut.wav"), 0u);

  WriteWave("Cut.wav", PcmWave(Samples(10)));
  ASSERT_EQ(LoadWavFile(L"Cut.wav"), S_OK);
  const SWaveBuffer& wave = g_pSoundEngine->mapWaves.at(L"Cut.wav");
  const Bytes expected = Samples(10);
  EXPECT_EQ(Bytes(wave.pBytes.get(), wave.pBytes.get() + wave.dwBytes), expected);
}

TEST_F(SoundEmitter, PitchAndVolumeAreLimited) {
  ASSERT_EQ(AddEmitter(L"E", 1, 0, ET_LOOP, 0, 0, 0, L"Long.wav", nullptr, nullptr, 1.0f), S_OK);
  // The pitch is raised to at least 1/1024, so 0 and -3 both give 1/1024. The volume is kept
  // between 0 and 16777216, so -1 gives 0 and 33554432 gives 16777216. Values inside these ranges
  // are stored as given.
  const struct {
    float fGiven, fStored;
  } aPitches[] = {{0.0f, 1.0f / 1024}, {-3.0f, 1.0f / 1024}, {0.5f, 0.5f}, {250.0f, 250.0f}},
    aVolumes[] = {{-1.0f, 0.0f}, {33554432.0f, 16777216.0f}, {0.25f, 0.25f}};
  for (const auto& c : aPitches) {
    EXPECT_EQ(SetEmitterPitch(L"E", c.fGiven), S_OK);
    EXPECT_EQ(Emitter(L"E").fFrequencyRatio, c.fStored) << c.fGiven;
  }
  for (const auto& c : aVolumes) {
    EXPECT_EQ(SetEmitterVolume(L"E", c.fGiven), S_OK);
    EXPECT_EQ(Emitter(L"E").cone.OuterVolume, c.fStored) << c.fGiven;
  }
}

struct SSetterCase {
  const char* szName;
  std::function<HRESULT(const wchar_t*)> set;
  std::function<bool(const SOUND_EMITTER&)> stored;
};

void PrintTo(const SSetterCase& c, std::ostream* os) { *os << c.szName; }

class SoundEmitterSetters : public SoundEmitter, public ::testing::WithParamInterface<SSetterCase> {};

// The first call with an unknown name returns 1 and shows one box. It creates an entry without
// storing the value. The second call finds that entry, stores the value and returns S_OK with no
// box. The created emitter is ET_OFF with no voices and zero channels, and it stays without voices
// even after it is switched on and updated.
TEST_P(SoundEmitterSetters, UnknownNameIsWarnedOnceAndStaysSilent) {
  const SSetterCase& c = GetParam();
  EXPECT_EQ(c.set(L"Ghost"), 1);
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText, std::string("Sound emitter \"Ghost\" not found in ") + c.szName + "()!\n");
  EXPECT_EQ(boxes[0].sCaption, "ERROR");
  EXPECT_FALSE(c.stored(Emitter(L"Ghost")));

  EXPECT_EQ(c.set(L"Ghost"), S_OK);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  EXPECT_TRUE(c.stored(Emitter(L"Ghost")));

  const SOUND_EMITTER& ghost = Emitter(L"Ghost");
  EXPECT_EQ(ghost.eType, ET_OFF);
  EXPECT_TRUE(ghost.mapVoices.empty());
  EXPECT_EQ(ghost.x3dEmitter.ChannelCount, 0u);
  EXPECT_EQ(SetEmitterStatus(L"Ghost", 1), S_OK);
  EXPECT_EQ(UpdateAudio(1), S_OK);
  EXPECT_TRUE(Emitter(L"Ghost").mapVoices.empty());
}

// Each case pairs the setter's name, as it appears in the box text, with a call to it and a check
// of the field it stores.
INSTANTIATE_TEST_SUITE_P(
    Setters, SoundEmitterSetters,
    ::testing::Values(SSetterCase{"SetEmitterStatus", [](const wchar_t* n) { return SetEmitterStatus(n, 1); },
                                  [](const SOUND_EMITTER& e) { return e.iStatus == 1; }},
                      SSetterCase{"SetEmitterPitch",
                                  [](const wchar_t* n) { return SetEmitterPitch(n, 1.5f); },
                                  [](const SOUND_EMITTER& e) { return e.fFrequencyRatio == 1.5f; }},
                      SSetterCase{"SetEmitterVolume",
                                  [](const wchar_t* n) { return SetEmitterVolume(n, 0.5f); },
                                  [](const SOUND_EMITTER& e) { return e.cone.OuterVolume == 0.5f; }}),
    [](const ::testing::TestParamInfo<SSetterCase>& info) { return std::string(info.param.szName); });
}  // namespace
