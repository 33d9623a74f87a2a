// Auravel_DLL: the 3D sound library's exported functions and emitter kinds, as the host calls them.
#pragma once

#include "platform/D3DXMath.h"
#include "platform/Win32Types.h"
#include "sound/AuravelDllExport.h"

// What an emitter plays when its status becomes 1 (play) or 0 (stop).
enum EMITTER_TYPE_DLL {
  ET_START_LOOP_STOP = 0,  // first wave once, then the second looping; on stop the third once
  ET_LOOP = 1,             // first wave looping
  ET_PLAY = 2,             // first wave once
  ET_OFF = 3,              // nothing
  ET_START_LOOP = 4        // first wave once, then the second looping
};

// The kinds' names in value order; scene descriptions name kinds by these texts.
inline constexpr const char* g_aszEmitterTypeNames[] = {"ET_START_LOOP_STOP", "ET_LOOP", "ET_PLAY", "ET_OFF",
                                                        "ET_START_LOOP"};

// Results: 0 for success, a negative result code for a failure, and 1 when there is no usable
// sound engine or no emitter has the given name; an unexpected error inside the library gives
// E_FAIL and a line in the debugger output. Call everything from one thread.
AURAVEL_DLL_EXPORT HRESULT Dll_InitAudio();
AURAVEL_DLL_EXPORT void Dll_CleanupAudio();
// The elapsed seconds are not used; iRoomId is the room the listener is in.
AURAVEL_DLL_EXPORT HRESULT Dll_UpdateAudio(float fElapsedSeconds, int iRoomId);
// true starts the engine, false stops it.
AURAVEL_DLL_EXPORT void Dll_PauseAudio(bool bStart);
// Reverb preset index 0 to 29.
AURAVEL_DLL_EXPORT HRESULT Dll_SetReverb(int iPreset);
AURAVEL_DLL_EXPORT HRESULT Dll_AddListener(float fPosX, float fPosY, float fPosZ, float fFrontX,
                                           float fFrontY, float fFrontZ);
AURAVEL_DLL_EXPORT HRESULT Dll_SetListenerPosition(D3DXVECTOR3 vPosition);
AURAVEL_DLL_EXPORT HRESULT Dll_SetListenerOrientFront(D3DXVECTOR3 vFront);
// Wave names are relative to "Sound\" under the current folder; the second and third may be
// null or empty.
AURAVEL_DLL_EXPORT HRESULT Dll_AddEmitter(const wchar_t* szName, int iRoomId, int bHeardEverywhere,
                                          EMITTER_TYPE_DLL eType, float fX, float fY, float fZ,
                                          const wchar_t* szWave1, const wchar_t* szWave2,
                                          const wchar_t* szWave3, float fVolume);
// Status 1 plays, 0 stops.
AURAVEL_DLL_EXPORT HRESULT Dll_SetEmitterStatus(const wchar_t* szName, int iStatus);
// Frequency ratio of the emitter's voices.
AURAVEL_DLL_EXPORT HRESULT Dll_SetEmitterPitch(const wchar_t* szName, float fPitch);
AURAVEL_DLL_EXPORT HRESULT Dll_SetEmitterVolume(const wchar_t* szName, float fVolume);
