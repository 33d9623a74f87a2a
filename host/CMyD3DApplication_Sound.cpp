// CMyD3DApplication: the bridge to the sound library (start, listener, the emitters' forwarders, the
// per-frame update).
#include "host/HostApplication.h"

#include "framework/CFreeCamera.h"
#include "host/CSimModuleHolder.h"
#include "host/SoundLibrary.h"

namespace {

// Sound is off for the rest of the run; the box (no owner window) says why.
void SwitchSoundOff(CHostConfig& config, const char* szText) {
  // Clearing the flag also makes ShutdownApplication skip the library's cleanup call.
  config.bPlaySounds = false;
  MessageBoxA(nullptr, szText, "Sound card error", MB_ICONERROR);
}

}  // namespace

void CMyD3DApplication::InitSound() {
  SSoundLibrary& lib = g_SoundLibrary;
  // The library is loaded only when neither its handle nor its init function is set, so a later
  // call reuses a loaded library; a failed load switches sound off and returns before any library
  // function is called.
  if (!lib.hLibrary && !lib.pfnInitAudio && !LoadSoundLibrary(SOUND_LIBRARY_FILE_NAME)) {
    SwitchSoundOff(m_HostConfig,
                   "The sound library \"Auravel_DLL\" could not be loaded.\n"
                   "The simulator runs without sound.\n");
    return;
  }
  // A failed init switches sound off but does not return, so the listener call below still runs.
  if (FAILED(lib.pfnInitAudio()))
    SwitchSoundOff(m_HostConfig, "Sound card not found or sound card drivers problem.\n");
  // Without an engine the library refuses the listener; it is asked all the same.
  lib.pfnAddListener(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

void CMyD3DApplication::UpdateSound() {
  SSoundLibrary& lib = g_SoundLibrary;
  // The listener follows the first camera; without one, only the modules and the library are
  // updated.
  if (CFreeCamera* pCamera = m_apCameras[0]) {
    if (lib.pfnSetListenerPosition) lib.pfnSetListenerPosition(pCamera->GetPosition());
    if (lib.pfnSetListenerOrientFront) lib.pfnSetListenerOrientFront(pCamera->GetLook());
  }
  for (auto& pHolder : g_SimModuleHolders) pHolder->UpdateSound(m_fFrameElapsed);
  // A missing update function yields 1, the same value as a failed update, so either one switches
  // sound off.
  const HRESULT hr = lib.pfnUpdateAudio ? lib.pfnUpdateAudio(m_fFrameElapsed, g_iCurrentRoomGroup) : 1;
  if (hr == 1) SwitchSoundOff(m_HostConfig, "Dll_UpdateAudio() function problem.\n");
}

int CMyD3DApplication::AddEmitter(const wchar_t* szName, int iRoomId, int bHeardEverywhere, int eType,
                                  float fX, float fY, float fZ, const wchar_t* szWave1,
                                  const wchar_t* szWave2, const wchar_t* szWave3, float fVolume) {
  // Each forwarder answers 1 when the library lacks the function, the value UpdateSound treats as
  // failure.
  if (!g_SoundLibrary.pfnAddEmitter) return 1;
  return g_SoundLibrary.pfnAddEmitter(szName, iRoomId, bHeardEverywhere, static_cast<EMITTER_TYPE_DLL>(eType),
                                      fX, fY, fZ, szWave1, szWave2, szWave3, fVolume);
}

int CMyD3DApplication::SetEmitterStatus(const wchar_t* szName, int iStatus) {
  return g_SoundLibrary.pfnSetEmitterStatus ? g_SoundLibrary.pfnSetEmitterStatus(szName, iStatus) : 1;
}

int CMyD3DApplication::SetEmitterPitch(const wchar_t* szName, float fPitch) {
  return g_SoundLibrary.pfnSetEmitterPitch ? g_SoundLibrary.pfnSetEmitterPitch(szName, fPitch) : 1;
}

int CMyD3DApplication::SetEmitterVolume(const wchar_t* szName, float fVolume) {
  return g_SoundLibrary.pfnSetEmitterVolume ? g_SoundLibrary.pfnSetEmitterVolume(szName, fVolume) : 1;
}

// The input is clamped to its range, then mapped linearly onto the pitch range: with input range
// 0..100 and pitch range 0.5..1.5, input 25 gives 0.5 + 0.25 * 1.0 = 0.75, and input 150 is
// clamped to 100 and gives 1.5.
float EmitterPitch(const CSoundEmitterDescription& emitter, float fInput) {
  const float fMin = emitter.fPitchMinForScaledVar, fMax = emitter.fPitchMaxForScaledVar;
  if (fInput < fMin) fInput = fMin;
  if (fInput > fMax) fInput = fMax;
  // An input range without width maps everything onto the low pitch.
  if (fMax == fMin) return emitter.fPitchMinValue;
  return emitter.fPitchMinValue +
         (fInput - fMin) / (fMax - fMin) * (emitter.fPitchMaxValue - emitter.fPitchMinValue);
}
