// A stub sound library: its exports log what the host asks of them. TOLVEK_STUB_SOUND set to
// "init-fails" makes the engine's start fail, "update-fails" makes every update report a missing
// engine.
#include <cstdlib>
#include <cstring>
#include <string>

#include "sound/Auravel_DLL.h"
#include "StubLog.h"

namespace {

// Casts each wide character to char, keeping only its low byte; a null pointer gives an empty
// string.
std::string Narrow(const wchar_t* sz) {
  std::string s;
  for (; sz && *sz; ++sz) s += static_cast<char>(*sz);
  return s;
}

// True only when TOLVEK_STUB_SOUND is set and equals the mode exactly; when the variable is unset,
// nothing fails.
bool Fails(const char* szWhat) {
  const char* szMode = std::getenv("TOLVEK_STUB_SOUND");
  return szMode && std::strcmp(szMode, szWhat) == 0;
}

}  // namespace

HRESULT Dll_InitAudio() {
  StubLog("sound init");
  // Logs before deciding the result, so a failing init still shows in the log.
  return Fails("init-fails") ? E_FAIL : S_OK;
}
void Dll_CleanupAudio() { StubLog("sound cleanup"); }
HRESULT Dll_UpdateAudio(float, int iRoomId) {
  StubLog("sound update %d", iRoomId);
  // Returns 1 under update-fails and 0 otherwise; the room id is logged either way.
  return Fails("update-fails") ? 1 : 0;
}
HRESULT Dll_AddListener(float x, float y, float z, float fx, float fy, float fz) {
  StubLog("sound listener %g %g %g %g %g %g", x, y, z, fx, fy, fz);
  return 0;
}
HRESULT Dll_SetListenerPosition(D3DXVECTOR3 v) {
  StubLog("sound position %g %g %g", v.x, v.y, v.z);
  return 0;
}
HRESULT Dll_SetListenerOrientFront(D3DXVECTOR3 v) {
  StubLog("sound front %g %g %g", v.x, v.y, v.z);
  return 0;
}
// Logs only the name, the room, the everywhere flag, the type as an integer and the first wave
// file; the three floats, the other waves and the last float are ignored.
HRESULT Dll_AddEmitter(const wchar_t* szName, int iRoomId, int bEverywhere, EMITTER_TYPE_DLL eType, float,
                       float, float, const wchar_t* szWave1, const wchar_t*, const wchar_t*, float) {
  StubLog("sound emitter %s %d %d %d %s", Narrow(szName).c_str(), iRoomId, bEverywhere,
          static_cast<int>(eType), Narrow(szWave1).c_str());
  return 0;
}
HRESULT Dll_SetEmitterStatus(const wchar_t* szName, int iStatus) {
  StubLog("sound status %s %d", Narrow(szName).c_str(), iStatus);
  return 0;
}
HRESULT Dll_SetEmitterPitch(const wchar_t* szName, float fPitch) {
  StubLog("sound pitch %s %g", Narrow(szName).c_str(), fPitch);
  return 0;
}
HRESULT Dll_SetEmitterVolume(const wchar_t* szName, float fVolume) {
  StubLog("sound volume %s %g", Narrow(szName).c_str(), fVolume);
  return 0;
}
// Logs 1 or 0 for the flag.
void Dll_PauseAudio(bool bStart) { StubLog("sound pause %d", bStart ? 1 : 0); }
HRESULT Dll_SetReverb(int iPreset) {
  StubLog("sound reverb %d", iPreset);
  return 0;
}
