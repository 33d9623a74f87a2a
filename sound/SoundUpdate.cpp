// The per-frame sound update: room rule, status changes, listener movement and positioning.
#include "sound/SoundUpdate.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "sound/SoundCurves.h"
#include "sound/SoundEngine.h"
#include "sound/WaveCache.h"

namespace {
constexpr float kPi = 3.14159265f;

// Stops a voice at once and drops what it had queued; results are not checked.
void StopVoice(SOUND_EMITTER& emitter, const wchar_t* szVoice) {
  const auto it = emitter.mapVoices.find(szVoice);
  if (it == emitter.mapVoices.end() || !it->second) return;
  FAudioSourceVoice_Stop(it->second, 0, FAUDIO_COMMIT_NOW);
  FAudioSourceVoice_FlushSourceBuffers(it->second);
}

void StartVoice(SOUND_EMITTER& emitter, const wchar_t* szVoice) {
  const auto it = emitter.mapVoices.find(szVoice);
  if (it == emitter.mapVoices.end() || !it->second) return;
  FAudioSourceVoice_Start(it->second, 0, FAUDIO_COMMIT_NOW);
}

// The volume curve, inner radius and distance scaler of every emitter for the listener's room.
void ApplyRoomRule(SOUND_ENGINE_STATE& state, int iRoomId) {
  for (auto& [sName, emitter] : state.mapEmitters) {
    F3DAUDIO_EMITTER& x3d = emitter.x3dEmitter;
    if (emitter.bHeardEverywhere) {
      x3d.pVolumeCurve = &g_HeardEverywhereVolumeCurve;
      x3d.InnerRadius = FLT_MAX;
      x3d.CurveDistanceScaler = FLT_MAX;
    } else if (emitter.iRoomId == iRoomId) {
      x3d.pVolumeCurve = &g_InRoomVolumeCurve;
      x3d.InnerRadius = state.fRoomInnerRadius;
      x3d.CurveDistanceScaler = state.fRoomCurveDistanceScaler;
    } else {
      x3d.pVolumeCurve = &g_OtherRoomVolumeCurve;
      x3d.InnerRadius = FLT_MAX;
      x3d.CurveDistanceScaler = FLT_MAX;
    }
  }
}

// Starts and stops the emitter's waves for a status change, by the emitter's kind.
void ActOnStatusChange(SOUND_EMITTER& emitter, int iStatus) {
  switch (emitter.eType) {
    case ET_START_LOOP_STOP:
    case ET_START_LOOP:
      if (iStatus == 0) {
        StopVoice(emitter, kStartLoopVoice);
        if (emitter.eType == ET_START_LOOP_STOP) {
          SubmitWaveBuffer(emitter.sWave3, kStopVoice, emitter, false, true);
          StartVoice(emitter, kStopVoice);
        }
      } else if (iStatus == 1) {
        if (emitter.eType == ET_START_LOOP_STOP) StopVoice(emitter, kStopVoice);
        StopVoice(emitter, kStartLoopVoice);
        SubmitWaveBuffer(emitter.sWave1, kStartLoopVoice, emitter, false, false);
        SubmitWaveBuffer(emitter.sWave2, kStartLoopVoice, emitter, true, true);
        StartVoice(emitter, kStartLoopVoice);
      }
      break;
    case ET_LOOP:
    case ET_PLAY:
      if (iStatus == 0) {
        StopVoice(emitter, kPlayVoice);
      } else if (iStatus == 1) {
        StopVoice(emitter, kPlayVoice);
        SubmitWaveBuffer(emitter.sWave1, kPlayVoice, emitter, emitter.eType == ET_LOOP, true);
        StartVoice(emitter, kPlayVoice);
      }
      break;
    default:
      break;
  }
}

// A moved listener faces its horizontal movement, then takes over the pending position.
void MoveListener(SOUND_ENGINE_STATE& state) {
  F3DAUDIO_LISTENER& listener = state.listener;
  const D3DXVECTOR3& vPending = state.vPendingListenerPosition;
  if (vPending.x != listener.Position.x || vPending.z != listener.Position.z) {
    const D3DXVECTOR3 vMove = {vPending.x - listener.Position.x, 0.0f, vPending.z - listener.Position.z};
    D3DXVECTOR3 vFront;
    D3DXVec3Normalize(&vFront, &vMove);
    listener.OrientFront = {vFront.x, vFront.y, vFront.z};
  }
  listener.Position = {vPending.x, vPending.y, vPending.z};
}

// Whether the emitter's voices were positioned from what the positioning would work from now, and if
// not, notes that they are about to be. The calculation gives the same result for the same input.
bool PositionedFromTheSame(const SOUND_ENGINE_STATE& state, SOUND_EMITTER& emitter,
                           uint32_t dwCalculateFlags) {
  SOUND_EMITTER::SPositionedFrom& from = emitter.positionedFrom;
  if (from.bValid && std::memcmp(&from.listener, &state.listener, sizeof(from.listener)) == 0 &&
      std::memcmp(&from.x3dEmitter, &emitter.x3dEmitter, sizeof(from.x3dEmitter)) == 0 &&
      std::memcmp(&from.cone, &emitter.cone, sizeof(from.cone)) == 0 &&
      std::memcmp(&from.fFrequencyRatio, &emitter.fFrequencyRatio, sizeof(float)) == 0 &&
      from.dwCalculateFlags == dwCalculateFlags && from.nDstChannels == emitter.dspSettings.DstChannelCount &&
      from.uVoicesMade == emitter.uVoicesMade)
    return true;
  from.bValid = true;
  std::memcpy(&from.listener, &state.listener, sizeof(from.listener));
  std::memcpy(&from.x3dEmitter, &emitter.x3dEmitter, sizeof(from.x3dEmitter));
  std::memcpy(&from.cone, &emitter.cone, sizeof(from.cone));
  from.fFrequencyRatio = emitter.fFrequencyRatio;
  from.dwCalculateFlags = dwCalculateFlags;
  from.nDstChannels = emitter.dspSettings.DstChannelCount;
  from.uVoicesMade = emitter.uVoicesMade;
  return false;
}

// Positions one emitter for the listener and applies the result to each of its voices; an emitter
// whose voices were positioned from the same listener, place, cone, pitch and voices is left as it is.
void PositionEmitter(SOUND_ENGINE_STATE& state, SOUND_EMITTER& emitter, uint32_t dwCalculateFlags) {
  emitter.x3dEmitter.Position = {emitter.vPosition.x, emitter.vPosition.y, emitter.vPosition.z};
  if (PositionedFromTheSame(state, emitter, dwCalculateFlags)) return;
  F3DAudioCalculate(state.x3dInstance, &state.listener, &emitter.x3dEmitter, dwCalculateFlags,
                    &emitter.dspSettings);
  const F3DAUDIO_DSP_SETTINGS& dsp = emitter.dspSettings;
  const FAudioFilterParameters directFilter = {FAudioLowPassFilter,
                                               2.0f * std::sin(kPi / 6.0f * dsp.LPFDirectCoefficient), 1.0f};
  const FAudioFilterParameters reverbFilter = {FAudioLowPassFilter,
                                               2.0f * std::sin(kPi / 6.0f * dsp.LPFReverbCoefficient), 1.0f};
  for (auto& [sVoice, pVoice] : emitter.mapVoices) {
    if (!pVoice) continue;
    FAudioSourceVoice_SetFrequencyRatio(pVoice, emitter.fFrequencyRatio, FAUDIO_COMMIT_NOW);
    FAudioVoice_SetOutputMatrix(pVoice, state.pMasteringVoice, 1, state.nOutputChannels, state.afMatrix,
                                FAUDIO_COMMIT_NOW);
    FAudioVoice_SetOutputMatrix(pVoice, state.pReverbSubmix, 1, 1, &dsp.ReverbLevel, FAUDIO_COMMIT_NOW);
    FAudioVoice_SetOutputFilterParameters(pVoice, state.pMasteringVoice, &directFilter, FAUDIO_COMMIT_NOW);
    FAudioVoice_SetOutputFilterParameters(pVoice, state.pReverbSubmix, &reverbFilter, FAUDIO_COMMIT_NOW);
  }
}
}  // namespace

HRESULT UpdateAudio(int iRoomId) {
  if (!SoundEngineUsable()) return kNoEngineResult;
  SOUND_ENGINE_STATE& state = *g_pSoundEngine;

  if (iRoomId != state.iLastRoomId) {
    state.iLastRoomId = iRoomId;
    ApplyRoomRule(state, iRoomId);
  }

  // A status change is acted on once, at the first update that sees it.
  for (auto& [sName, emitter] : state.mapEmitters) {
    const int iStatus = emitter.iStatus;
    const int iOldStatus = emitter.iPreviousStatus;
    emitter.iPreviousStatus = iStatus;
    if (iStatus != iOldStatus) ActOnStatusChange(emitter, iStatus);
  }

  FAudio_CommitOperationSet(state.pXAudio2, FAUDIO_COMMIT_ALL);

  MoveListener(state);

  uint32_t dwFlags = F3DAUDIO_CALCULATE_MATRIX | F3DAUDIO_CALCULATE_LPF_DIRECT |
                     F3DAUDIO_CALCULATE_LPF_REVERB | F3DAUDIO_CALCULATE_REVERB;
  if (state.bLfeOutput) dwFlags |= F3DAUDIO_CALCULATE_REDIRECT_TO_LFE;

  // Records that a setter made for a name without an emitter have no channel and no voices.
  for (auto& [sName, emitter] : state.mapEmitters)
    if (emitter.x3dEmitter.ChannelCount > 0) PositionEmitter(state, emitter, dwFlags);
  return S_OK;
}
