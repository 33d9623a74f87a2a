// SOUND_ENGINE_STATE: the sound library's one engine state, and starting, pausing and ending it.
#pragma once

#include <map>
#include <string>

#include <F3DAudio.h>
#include <FAPO.h>
#include <FAudio.h>

#include "platform/Win32Types.h"
#include "sound/SoundEmitter.h"
#include "platform/D3DXMath.h"
#include "sound/WaveCache.h"

// At most this many output channels: the size of the one output matrix.
constexpr UINT kMaxOutputChannels = 8;

struct SOUND_ENGINE_STATE {
  // True once InitAudio has finished; every operation but InitAudio does nothing while false.
  bool bInitialised = false;
  // The engine; none after a failed AddEmitter has released it.
  FAudio* pXAudio2 = nullptr;
  // The default output device with its default channel count and sample rate.
  FAudioMasteringVoice* pMasteringVoice = nullptr;
  // One input channel at the device's rate, carrying the reverb; feeds the mastering voice.
  FAudioSubmixVoice* pReverbSubmix = nullptr;
  FAPO* pReverbEffect = nullptr;
  // Wave file name (as the caller gave it) to the bytes of its data chunk.
  std::map<std::wstring, SWaveBuffer> mapWaves;
  // Emitter name to emitter, ordered by name.
  std::map<std::wstring, SOUND_EMITTER> mapEmitters;
  F3DAUDIO_HANDLE x3dInstance = {};
  DWORD dwChannelMask = 0;
  UINT nOutputChannels = 0;
  F3DAUDIO_LISTENER listener = {};
  // Position given by SetListenerPosition, taken over at the next update.
  D3DXVECTOR3 vPendingListenerPosition = {0.0f, 0.0f, 0.0f};
  // The speaker mask holds the low-frequency speaker.
  bool bLfeOutput = false;
  // Room id of the last update; the first update after start always counts as a room change.
  int iLastRoomId = 0;
  // Distance scaler and inner radius of an emitter in the listener's room.
  float fRoomCurveDistanceScaler = 54.0f;
  float fRoomInnerRadius = 215.0f;
  // The one-entry channel-azimuth table that every single-channel emitter points to.
  float fChannelAzimuth = 0.0f;
  // Output matrix of one source channel, filled for each emitter in turn by the update.
  float afMatrix[kMaxOutputChannels] = {};
};

// The library's only global state: none before InitAudio and again after CleanupAudio.
extern SOUND_ENGINE_STATE* g_pSoundEngine;

// The plain result 1: no usable engine, or no emitter of the given name.
constexpr HRESULT kNoEngineResult = 1;
constexpr HRESULT kNoEmitterResult = 1;

// Room id the state holds before the first update, so that update counts as a room change.
constexpr int kNoRoomYet = -999999;

// The engine state exists and InitAudio finished.
bool SoundEngineInitialised();
// The engine state is initialised and its engine was not released.
bool SoundEngineUsable();

// Starts the engine: output device, reverb submix with preset 0, positioning. A state left by
// an earlier start (failed or not) is cleaned up first. On failure the new state stays with
// bInitialised false and the engine objects made so far are freed.
HRESULT InitAudio();
// Destroys every voice, the engine and the wave cache, and frees the state.
void CleanupAudio();
// true starts the engine, false stops it; nothing without a usable engine.
void PauseAudio(bool bStart);
// Destroys every voice of the engine and releases the engine and its objects; the emitter
// records and the wave cache stay. Used when AddEmitter fails.
void ReleaseAudioEngine(SOUND_ENGINE_STATE* pState);
