// The 30 reverb presets, their conversion to the reverb effect's parameters, and choosing one.
#pragma once

#include <FAudioFX.h>

#include "platform/Win32Types.h"

struct SOUND_ENGINE_STATE;

constexpr int kReverbPresetCount = 30;

// The I3DL2 parameter sets in preset-index order: 0 Forest, 1 Default, ... 29 Plate.
extern const FAudioFXReverbI3DL2Parameters g_aReverbPresets[kReverbPresetCount];

// The reverb effect's native parameters for an I3DL2 parameter set.
FAudioFXReverbParameters ConvertReverbPreset(const FAudioFXReverbI3DL2Parameters& preset);

// Sets preset iIndex on the reverb submix at once; the index must lie in 0..29.
void ApplyReverbPreset(SOUND_ENGINE_STATE& state, int iIndex);

// 0; 1 without a usable engine; E_FAIL for an index outside 0..29.
HRESULT SetReverb(int iIndex);
