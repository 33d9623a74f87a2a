// SOUND_EMITTER: a named sound source in a room, its voices, and creating and setting emitters.
#pragma once

#include <map>
#include <string>

#include <F3DAudio.h>
#include <FAudio.h>

#include "platform/Win32Types.h"
#include "sound/Auravel_DLL.h"
#include "platform/D3DXMath.h"

// Voice names of an emitter, as its kind needs them.
inline constexpr const wchar_t* kStartLoopVoice = L"StartLoop_vo";
inline constexpr const wchar_t* kStopVoice = L"Stop_vo";
inline constexpr const wchar_t* kPlayVoice = L"Play_vo";

// Frequency ratio of a new emitter's voices, until a pitch is set.
constexpr float kInitialFrequencyRatio = 2.0f;
// Limits of the pitch and the volume a setter stores.
constexpr float kMinFrequencyRatio = 1.0f / 1024.0f;
constexpr float kMaxVolume = 16777216.0f;
// Largest frequency ratio a voice is made for.
constexpr float kMaxVoiceFrequencyRatio = 100.0f;

struct SOUND_EMITTER {
  // One source channel to the device's channels through the engine's output matrix; the
  // update fills the matrix, the two low-pass coefficients and the reverb level.
  F3DAUDIO_DSP_SETTINGS dspSettings = {};
  // What the positioning calculation sees; a record made by a setter has no channel.
  F3DAUDIO_EMITTER x3dEmitter = {};
  // The emitter's sound cone, pointed to by x3dEmitter.
  F3DAUDIO_CONE cone = {};
  D3DXVECTOR3 vPosition = {0.0f, 0.0f, 0.0f};
  // Last status given by SetEmitterStatus, and the status the last update saw.
  int iStatus = 0;
  int iPreviousStatus = 0;
  float fFrequencyRatio = kInitialFrequencyRatio;
  EMITTER_TYPE_DLL eType = ET_OFF;
  std::wstring sWave1;
  std::wstring sWave2;
  std::wstring sWave3;
  int iRoomId = 0;
  // Non-zero: heard at full level in every room.
  int bHeardEverywhere = 0;
  // Voice name to source voice.
  std::map<std::wstring, FAudioSourceVoice*> mapVoices;
  // Counts the voices made for the emitter, so that a new voice is positioned also where it took
  // the place (and the address) of an old one.
  unsigned uVoicesMade = 0;
  // What the emitter's voices were last positioned from: the update positions an emitter again only
  // when one of these differs (its voices keep the settings they were given).
  struct SPositionedFrom {
    bool bValid = false;
    F3DAUDIO_LISTENER listener;
    F3DAUDIO_EMITTER x3dEmitter;
    F3DAUDIO_CONE cone;
    float fFrequencyRatio;
    uint32_t dwCalculateFlags;
    uint32_t nDstChannels;
    unsigned uVoicesMade;
  } positionedFrom;
};

// Creates the named emitter, or overwrites the one of that name keeping its voices: loads its
// wave files, sets its place and kind and makes the voices its kind needs. 1 without a usable
// engine; a failed load or voice releases the engine and returns the failure.
HRESULT AddEmitter(const wchar_t* szName, int iRoomId, int bHeardEverywhere, EMITTER_TYPE_DLL eType, float fX,
                   float fY, float fZ, const wchar_t* szWave1, const wchar_t* szWave2, const wchar_t* szWave3,
                   float fVolume);
// (Re)creates one source voice of an emitter, sending to the output device and the reverb.
HRESULT PrepareSourceVoice(const std::wstring& sEmitterName, const std::wstring& sVoiceName);

// Setters: 0 when stored, 1 without an engine or for a name that has no emitter (which then
// gets an empty record and one box).
HRESULT SetEmitterStatus(const wchar_t* szName, int iStatus);
HRESULT SetEmitterPitch(const wchar_t* szName, float fPitch);
HRESULT SetEmitterVolume(const wchar_t* szName, float fVolume);
