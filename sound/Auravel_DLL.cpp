// Auravel_DLL: the exported functions of the 3D sound library, each handing on to the engine.
#include "sound/Auravel_DLL.h"

#include "shared/ExportGuard.h"
#include "sound/ReverbPresets.h"
#include "sound/SoundEmitter.h"
#include "sound/SoundEngine.h"
#include "sound/SoundListener.h"
#include "sound/SoundUpdate.h"

// No exception leaves the library: one thrown inside an export goes to the debugger output and the
// export returns E_FAIL.

HRESULT Dll_InitAudio() {
  return GuardExport("Dll_InitAudio", E_FAIL, [] { return InitAudio(); });
}

// The void exports call the guard without a fallback value, since they have no result to return.
void Dll_CleanupAudio() {
  GuardExport("Dll_CleanupAudio", [] { CleanupAudio(); });
}

HRESULT Dll_UpdateAudio(float fElapsedSeconds, int iRoomId) {
  // Only iRoomId is captured and handed to UpdateAudio.
  return GuardExport("Dll_UpdateAudio", E_FAIL, [iRoomId] { return UpdateAudio(iRoomId); });
}

void Dll_PauseAudio(bool bStart) {
  GuardExport("Dll_PauseAudio", [bStart] { PauseAudio(bStart); });
}

HRESULT Dll_SetReverb(int iPreset) {
  // The preset index is not checked here; SetReverb checks it.
  return GuardExport("Dll_SetReverb", E_FAIL, [iPreset] { return SetReverb(iPreset); });
}

HRESULT Dll_AddListener(float fPosX, float fPosY, float fPosZ, float fFrontX, float fFrontY, float fFrontZ) {
  // The lambda takes the six floats by reference; they are this export's parameters and live until
  // it returns.
  return GuardExport("Dll_AddListener", E_FAIL,
                     [&] { return AddListener(fPosX, fPosY, fPosZ, fFrontX, fFrontY, fFrontZ); });
}

HRESULT Dll_SetListenerPosition(D3DXVECTOR3 vPosition) {
  // The vector is taken by value, so the lambda refers to this export's own copy.
  return GuardExport("Dll_SetListenerPosition", E_FAIL, [&] { return SetListenerPosition(vPosition); });
}

HRESULT Dll_SetListenerOrientFront(D3DXVECTOR3 vFront) {
  return GuardExport("Dll_SetListenerOrientFront", E_FAIL, [&] { return SetListenerOrientFront(vFront); });
}

HRESULT Dll_AddEmitter(const wchar_t* szName, int iRoomId, int bHeardEverywhere, EMITTER_TYPE_DLL eType,
                       float fX, float fY, float fZ, const wchar_t* szWave1, const wchar_t* szWave2,
                       const wchar_t* szWave3, float fVolume) {
  return GuardExport("Dll_AddEmitter", E_FAIL, [&] {
    // Arguments pass on unchanged, including null wave pointers. AddEmitter turns a null first
    // wave into an empty name and skips a second or third wave that is null or empty.
    return AddEmitter(szName, iRoomId, bHeardEverywhere, eType, fX, fY, fZ, szWave1, szWave2, szWave3,
                      fVolume);
  });
}

HRESULT Dll_SetEmitterStatus(const wchar_t* szName, int iStatus) {
  // An unknown name gets an empty record and a message box, and kNoEmitterResult is returned; a
  // later call with the same name finds that record and stores its value.
  return GuardExport("Dll_SetEmitterStatus", E_FAIL, [&] { return SetEmitterStatus(szName, iStatus); });
}

HRESULT Dll_SetEmitterPitch(const wchar_t* szName, float fPitch) {
  return GuardExport("Dll_SetEmitterPitch", E_FAIL, [&] { return SetEmitterPitch(szName, fPitch); });
}

HRESULT Dll_SetEmitterVolume(const wchar_t* szName, float fVolume) {
  return GuardExport("Dll_SetEmitterVolume", E_FAIL, [&] { return SetEmitterVolume(szName, fVolume); });
}
