// Tests of the reverb presets: the start's preset, choosing one by index, and refused indexes.
#include "sound/ReverbPresets.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sound/SoundEmitter.h"
#include "sound/SoundEngine.h"
#include "tests/sound/SoundTestFixture.h"

namespace {
class ReverbPresets : public CSoundTest {
 protected:
  // Current reads the parameters of effect 0 on the reverb submix. It is zero-initialised first so
  // that padding bytes compare equal in memcmp.
  static FAudioFXReverbParameters Current() {
    FAudioFXReverbParameters params = {};
    FAudioVoice_GetEffectParameters(g_pSoundEngine->pReverbSubmix, 0, &params, sizeof params);
    return params;
  }
  // The effect takes new parameters at its next processing pass.
  static bool Becomes(FAudioFXReverbI3DL2Parameters preset) {
    FAudioFXReverbParameters expected = {};
    ReverbConvertI3DL2ToNative(&preset, &expected);
    return WaitUntil([&] {
      const FAudioFXReverbParameters current = Current();
      return std::memcmp(&current, &expected, sizeof expected) == 0;
    });
  }
};

// Index 0 gives Forest, the same preset the start sets, index 1 gives Default and index 29 gives
// Plate.
TEST_F(ReverbPresets, StartSetsForestAndAnIndexChoosesItsPreset) {
  ASSERT_EQ(InitAudio(), S_OK);
  EXPECT_TRUE(Becomes(FAUDIOFX_I3DL2_PRESET_FOREST));

  EXPECT_EQ(SetReverb(29), S_OK);
  EXPECT_TRUE(Becomes(FAUDIOFX_I3DL2_PRESET_PLATE));
  EXPECT_EQ(SetReverb(1), S_OK);
  EXPECT_TRUE(Becomes(FAUDIOFX_I3DL2_PRESET_DEFAULT));
  EXPECT_EQ(SetReverb(0), S_OK);
  EXPECT_TRUE(Becomes(FAUDIOFX_I3DL2_PRESET_FOREST));
}

TEST_F(ReverbPresets, IndexOutsideTheTableFailsAndChangesNothing) {
  ASSERT_EQ(InitAudio(), S_OK);
  ASSERT_EQ(SetReverb(12), S_OK);
  ASSERT_TRUE(Becomes(FAUDIOFX_I3DL2_PRESET_HANGAR));
  // -1 and 30 lie just outside the indexes 0 to 29 that the other tests choose.
  for (int iIndex : {-1, 30}) {
    EXPECT_EQ(SetReverb(iIndex), E_FAIL) << iIndex;
  }
  // Waiting for engine passes gives any change from the refused calls time to reach the effect
  // before the preset is checked to still be Hangar.
  ASSERT_TRUE(WaitForEnginePasses());
  EXPECT_TRUE(Becomes(FAUDIOFX_I3DL2_PRESET_HANGAR));
}

TEST_F(ReverbPresets, ReleasedEngineRefusesWithOne) {
  ASSERT_EQ(InitAudio(), S_OK);
  // A missing wave makes AddEmitter fail and release the engine. After that, SetReverb returns 1
  // for a valid index and for one outside the table.
  ASSERT_LT(AddEmitter(L"Pump", 1, 0, ET_LOOP, 0, 0, 0, L"Missing.wav", nullptr, nullptr, 1.0f), 0);
  EXPECT_EQ(SetReverb(0), 1);
  EXPECT_EQ(SetReverb(30), 1);
}
}  // namespace
