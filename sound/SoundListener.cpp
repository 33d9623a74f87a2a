// The listener: placing it, and the position and front direction the host sets every frame.
#include "sound/SoundListener.h"

#include "sound/SoundEngine.h"

namespace {
// The listener's cone, shared by every listener: full level in front, quieter and duller behind.
F3DAUDIO_CONE g_ListenerCone = {
    2.6179940f,  // inner angle, 5 pi / 6
    5.7595868f,  // outer angle, 11 pi / 6
    1.0f,        // inner volume
    0.75f,       // outer volume
    0.0f,        // inner low-pass factor
    0.25f,       // outer low-pass factor
    0.708f,      // inner reverb
    1.0f         // outer reverb
};
}  // namespace

HRESULT AddListener(float fPosX, float fPosY, float fPosZ, float fFrontX, float fFrontY, float fFrontZ) {
  if (!SoundEngineInitialised()) return kNoEngineResult;
  SOUND_ENGINE_STATE& state = *g_pSoundEngine;
  state.listener.Position = {fPosX, fPosY, fPosZ};
  state.vPendingListenerPosition = {fPosX, fPosY, fPosZ};
  state.listener.OrientFront = {fFrontX, fFrontY, fFrontZ};
  state.listener.OrientTop = {0.0f, 1.0f, 0.0f};
  state.listener.Velocity = {0.0f, 0.0f, 0.0f};
  state.listener.pCone = &g_ListenerCone;
  return S_OK;
}

HRESULT SetListenerPosition(const D3DXVECTOR3& vPosition) {
  if (!SoundEngineInitialised()) return kNoEngineResult;
  g_pSoundEngine->vPendingListenerPosition = vPosition;
  return S_OK;
}

HRESULT SetListenerOrientFront(const D3DXVECTOR3& vFront) {
  if (!SoundEngineInitialised()) return kNoEngineResult;
  g_pSoundEngine->listener.OrientFront = {vFront.x, vFront.y, vFront.z};
  return S_OK;
}
