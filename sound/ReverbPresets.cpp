// The 30 reverb presets, their conversion to the reverb effect's parameters, and choosing one.
#include "sound/ReverbPresets.h"

#include "sound/SoundEngine.h"

// The order fixes the indices that SetReverb and Dll_SetReverb take, so inserting or reordering
// entries changes which room a host's index selects.
const FAudioFXReverbI3DL2Parameters g_aReverbPresets[kReverbPresetCount] = {
    FAUDIOFX_I3DL2_PRESET_FOREST,           // 0
    FAUDIOFX_I3DL2_PRESET_DEFAULT,          // 1
    FAUDIOFX_I3DL2_PRESET_GENERIC,          // 2
    FAUDIOFX_I3DL2_PRESET_PADDEDCELL,       // 3
    FAUDIOFX_I3DL2_PRESET_ROOM,             // 4
    FAUDIOFX_I3DL2_PRESET_BATHROOM,         // 5
    FAUDIOFX_I3DL2_PRESET_LIVINGROOM,       // 6
    FAUDIOFX_I3DL2_PRESET_STONEROOM,        // 7
    FAUDIOFX_I3DL2_PRESET_AUDITORIUM,       // 8
    FAUDIOFX_I3DL2_PRESET_CONCERTHALL,      // 9
    FAUDIOFX_I3DL2_PRESET_CAVE,             // 10
    FAUDIOFX_I3DL2_PRESET_ARENA,            // 11
    FAUDIOFX_I3DL2_PRESET_HANGAR,           // 12
    FAUDIOFX_I3DL2_PRESET_CARPETEDHALLWAY,  // 13
    FAUDIOFX_I3DL2_PRESET_HALLWAY,          // 14
    FAUDIOFX_I3DL2_PRESET_STONECORRIDOR,    // 15
    FAUDIOFX_I3DL2_PRESET_ALLEY,            // 16
    FAUDIOFX_I3DL2_PRESET_CITY,             // 17
    FAUDIOFX_I3DL2_PRESET_MOUNTAINS,        // 18
    FAUDIOFX_I3DL2_PRESET_QUARRY,           // 19
    FAUDIOFX_I3DL2_PRESET_PLAIN,            // 20
    FAUDIOFX_I3DL2_PRESET_PARKINGLOT,       // 21
    FAUDIOFX_I3DL2_PRESET_SEWERPIPE,        // 22
    FAUDIOFX_I3DL2_PRESET_UNDERWATER,       // 23
    FAUDIOFX_I3DL2_PRESET_SMALLROOM,        // 24
    FAUDIOFX_I3DL2_PRESET_MEDIUMROOM,       // 25
    FAUDIOFX_I3DL2_PRESET_LARGEROOM,        // 26
    FAUDIOFX_I3DL2_PRESET_MEDIUMHALL,       // 27
    FAUDIOFX_I3DL2_PRESET_LARGEHALL,        // 28
    FAUDIOFX_I3DL2_PRESET_PLATE,            // 29
};

FAudioFXReverbParameters ConvertReverbPreset(const FAudioFXReverbI3DL2Parameters& preset) {
  FAudioFXReverbParameters native = {};
  // The FAudio converter fills the native parameter block from the I3DL2 values; native starts
  // zeroed.
  ReverbConvertI3DL2ToNative(&preset, &native);
  return native;
}

void ApplyReverbPreset(SOUND_ENGINE_STATE& state, int iIndex) {
  // Without a reverb submix there is nothing to set, so the call does nothing.
  if (!state.pReverbSubmix) return;
  // iIndex is not checked here; SetReverb does the range check before calling.
  FAudioFXReverbParameters native = ConvertReverbPreset(g_aReverbPresets[iIndex]);
  // The parameters go to effect index 0 of the submix. FAUDIO_COMMIT_NOW applies them at once
  // instead of waiting for an operation-set commit.
  FAudioVoice_SetEffectParameters(state.pReverbSubmix, 0, &native, sizeof native, FAUDIO_COMMIT_NOW);
}

HRESULT SetReverb(int iIndex) {
  // The engine check comes first, so without an engine even index 30 gives 1 rather than E_FAIL;
  // with an engine, 30 gives E_FAIL and 29 selects Plate.
  if (!SoundEngineUsable()) return kNoEngineResult;
  if (iIndex < 0 || iIndex >= kReverbPresetCount) return E_FAIL;
  ApplyReverbPreset(*g_pSoundEngine, iIndex);
  return S_OK;
}
