// SOUND_ENGINE_STATE: the sound library's one engine state, and starting, pausing and ending it.
#include "sound/SoundEngine.h"

#include <FAudioFX.h>

#include "sound/ReverbPresets.h"

SOUND_ENGINE_STATE* g_pSoundEngine = nullptr;

namespace {
// Speed of sound in scene units per second for the positioning calculation.
constexpr float kSpeedOfSound = 343.5f;

// Destroys every source voice of the state's emitters and drops their entries.
void DestroyEmitterVoices(SOUND_ENGINE_STATE& state) {
  for (auto& [sName, emitter] : state.mapEmitters) {
    for (auto& [sVoice, pVoice] : emitter.mapVoices)
      if (pVoice) FAudioVoice_DestroyVoice(pVoice);
    emitter.mapVoices.clear();
  }
}

// Frees whatever the state still holds, and the state itself.
void FreeEngineState() {
  SOUND_ENGINE_STATE* pState = g_pSoundEngine;
  if (!pState) return;
  ReleaseAudioEngine(pState);
  pState->mapWaves.clear();
  pState->bInitialised = false;
  delete pState;
  g_pSoundEngine = nullptr;
}
}  // namespace

bool SoundEngineInitialised() { return g_pSoundEngine && g_pSoundEngine->bInitialised; }

bool SoundEngineUsable() { return SoundEngineInitialised() && g_pSoundEngine->pXAudio2; }

void ReleaseAudioEngine(SOUND_ENGINE_STATE* pState) {
  // The engine's voices go with it: the source voices first, then the submix and the output.
  DestroyEmitterVoices(*pState);
  if (pState->pReverbSubmix) FAudioVoice_DestroyVoice(pState->pReverbSubmix);
  pState->pReverbSubmix = nullptr;
  if (pState->pMasteringVoice) FAudioVoice_DestroyVoice(pState->pMasteringVoice);
  pState->pMasteringVoice = nullptr;
  if (pState->pXAudio2) {
    FAudio_StopEngine(pState->pXAudio2);
    FAudio_Release(pState->pXAudio2);
  }
  pState->pXAudio2 = nullptr;
  if (pState->pReverbEffect) pState->pReverbEffect->Release(pState->pReverbEffect);
  pState->pReverbEffect = nullptr;
}

HRESULT InitAudio() {
  // A state left by an earlier start, failed or not, is freed with everything it holds.
  FreeEngineState();
  g_pSoundEngine = new SOUND_ENGINE_STATE;
  SOUND_ENGINE_STATE& state = *g_pSoundEngine;

  FAudio* pEngine = nullptr;
  HRESULT hr = HRESULT(FAudioCreate(&pEngine, 0, FAUDIO_DEFAULT_PROCESSOR));
  if (FAILED(hr)) return hr;
  state.pXAudio2 = pEngine;

  hr = HRESULT(FAudio_CreateMasteringVoice(state.pXAudio2, &state.pMasteringVoice, FAUDIO_DEFAULT_CHANNELS,
                                           FAUDIO_DEFAULT_SAMPLERATE, 0, 0, nullptr));
  if (FAILED(hr)) {
    state.pMasteringVoice = nullptr;
    ReleaseAudioEngine(&state);
    return hr;
  }

  FAudioDeviceDetails details = {};
  hr = HRESULT(FAudio_GetDeviceDetails(state.pXAudio2, 0, &details));
  if (FAILED(hr)) {
    ReleaseAudioEngine(&state);
    return hr;
  }
  if (details.OutputFormat.Format.nChannels > kMaxOutputChannels) {
    ReleaseAudioEngine(&state);
    return E_FAIL;
  }
  state.dwChannelMask = details.OutputFormat.dwChannelMask;
  state.nOutputChannels = details.OutputFormat.Format.nChannels;

  hr = HRESULT(FAudioCreateReverb(&state.pReverbEffect, 0));
  if (FAILED(hr)) {
    state.pReverbEffect = nullptr;
    ReleaseAudioEngine(&state);
    return hr;
  }

  FAudioEffectDescriptor effect = {};
  effect.pEffect = state.pReverbEffect;
  effect.InitialState = 1;
  effect.OutputChannels = 1;
  FAudioEffectChain chain = {1, &effect};
  hr = HRESULT(FAudio_CreateSubmixVoice(state.pXAudio2, &state.pReverbSubmix, 1,
                                        details.OutputFormat.Format.nSamplesPerSec, 0, 0, nullptr, &chain));
  if (FAILED(hr)) {
    state.pReverbSubmix = nullptr;
    ReleaseAudioEngine(&state);
    return hr;
  }

  ApplyReverbPreset(state, 0);
  F3DAudioInitialize(state.dwChannelMask, kSpeedOfSound, state.x3dInstance);

  state.bLfeOutput = (state.dwChannelMask & SPEAKER_LOW_FREQUENCY) != 0;
  state.iLastRoomId = kNoRoomYet;
  state.bInitialised = true;
  return S_OK;
}

void CleanupAudio() {
  // Also a state whose start failed is freed, so nothing of it stays behind.
  FreeEngineState();
}

void PauseAudio(bool bStart) {
  if (!SoundEngineUsable()) return;
  if (bStart)
    FAudio_StartEngine(g_pSoundEngine->pXAudio2);
  else
    FAudio_StopEngine(g_pSoundEngine->pXAudio2);
}
