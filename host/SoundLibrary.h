// SoundLibrary: the sound library Auravel_DLL as the host binds it by name at start-up.
#pragma once

#include "platform/D3DXMath.h"
#include "platform/Windows.h"
#include "sound/Auravel_DLL.h"

// The file the host loads the sound library from (found beside the program like a plug-in).
extern const char* const SOUND_LIBRARY_FILE_NAME;

// The library's exports the host calls. Each pointer is null until the library is bound; the
// application's forwarders answer 1 (no sound engine) while a pointer is null, as the library
// itself does without an engine. Tests fill the pointers with recording functions.
typedef HRESULT (*PFN_AddEmitter)(const wchar_t* szName, int iRoomId, int bHeardEverywhere,
                                  EMITTER_TYPE_DLL eType, float fX, float fY, float fZ,
                                  const wchar_t* szWave1, const wchar_t* szWave2, const wchar_t* szWave3,
                                  float fVolume);
struct SSoundLibrary {
  HMODULE hLibrary = nullptr;
  HRESULT (*pfnInitAudio)() = nullptr;
  void (*pfnCleanupAudio)() = nullptr;
  HRESULT (*pfnUpdateAudio)(float fElapsedSeconds, int iRoomId) = nullptr;
  HRESULT (*pfnAddListener)(float, float, float, float, float, float) = nullptr;
  HRESULT (*pfnSetListenerPosition)(D3DXVECTOR3 vPosition) = nullptr;
  HRESULT (*pfnSetListenerOrientFront)(D3DXVECTOR3 vFront) = nullptr;
  PFN_AddEmitter pfnAddEmitter = nullptr;
  HRESULT (*pfnSetEmitterStatus)(const wchar_t* szName, int iStatus) = nullptr;
  HRESULT (*pfnSetEmitterPitch)(const wchar_t* szName, float fPitch) = nullptr;
  HRESULT (*pfnSetEmitterVolume)(const wchar_t* szName, float fVolume) = nullptr;
};

// The host's one binding of the sound library.
extern SSoundLibrary g_SoundLibrary;

// Loads szFile by name and binds every export; false (nothing bound, the file freed) when the
// file cannot be loaded or lacks one of them. A library already bound is freed first.
bool LoadSoundLibrary(const char* szFile);
// Frees the library and clears every pointer.
void FreeSoundLibrary();
