// SoundLibrary: binding of the sound library's exports by name.
#include "host/SoundLibrary.h"

const char* const SOUND_LIBRARY_FILE_NAME = "Auravel_DLL.dll";

SSoundLibrary g_SoundLibrary;

namespace {

// The library exports C++ functions (as its header declares them), so they are found by their
// decorated names; each name follows from the declaration in sound/Auravel_DLL.h.
template <typename T>
bool Bind(HMODULE hLibrary, const char* szName, T* ppfn) {
  *ppfn = reinterpret_cast<T>(GetProcAddress(hLibrary, szName));
  return *ppfn != nullptr;
}

}  // namespace

bool LoadSoundLibrary(const char* szFile) {
  FreeSoundLibrary();
  HMODULE hLibrary = LoadLibraryA(szFile);
  if (!hLibrary) return false;
  SSoundLibrary s;
  s.hLibrary = hLibrary;
  const bool bBound =
      Bind(hLibrary, "_Z13Dll_InitAudiov", &s.pfnInitAudio) &&
      Bind(hLibrary, "_Z16Dll_CleanupAudiov", &s.pfnCleanupAudio) &&
      Bind(hLibrary, "_Z15Dll_UpdateAudiofi", &s.pfnUpdateAudio) &&
      Bind(hLibrary, "_Z15Dll_AddListenerffffff", &s.pfnAddListener) &&
      Bind(hLibrary, "_Z23Dll_SetListenerPosition11D3DXVECTOR3", &s.pfnSetListenerPosition) &&
      Bind(hLibrary, "_Z26Dll_SetListenerOrientFront11D3DXVECTOR3", &s.pfnSetListenerOrientFront) &&
      Bind(hLibrary, "_Z14Dll_AddEmitterPKwii16EMITTER_TYPE_DLLfffS0_S0_S0_f", &s.pfnAddEmitter) &&
      Bind(hLibrary, "_Z20Dll_SetEmitterStatusPKwi", &s.pfnSetEmitterStatus) &&
      Bind(hLibrary, "_Z19Dll_SetEmitterPitchPKwf", &s.pfnSetEmitterPitch) &&
      Bind(hLibrary, "_Z20Dll_SetEmitterVolumePKwf", &s.pfnSetEmitterVolume);
  if (!bBound) {
    FreeLibrary(hLibrary);
    return false;
  }
  g_SoundLibrary = s;
  return true;
}

void FreeSoundLibrary() {
  if (g_SoundLibrary.hLibrary) FreeLibrary(g_SoundLibrary.hLibrary);
  g_SoundLibrary = SSoundLibrary();
}
