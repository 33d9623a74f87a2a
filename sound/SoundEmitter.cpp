// SOUND_EMITTER: a named sound source in a room, its voices, and creating and setting emitters.
#include "sound/SoundEmitter.h"

#include <algorithm>
#include <functional>

#include "platform/Windows.h"
#include "sound/SoundCurves.h"
#include "sound/SoundEngine.h"
#include "sound/SoundText.h"
#include "sound/WaveCache.h"

namespace {
// Pi/4 radians, used as each emitter's inner radius angle.
constexpr float kQuarterPi = 0.7853982f;

// Every voice plays 16-bit mono PCM at 44,100 samples per second, whatever a file's format says.
constexpr FAudioWaveFormatEx kVoiceFormat = {1, 1, 44100, 88200, 2, 16, 0};

// A null name becomes an empty string, so a null name and "" address the same emitter record.
std::wstring NameOf(const wchar_t* szName) { return szName ? std::wstring(szName) : std::wstring(); }

// A wave name is given when it is neither null nor empty.
bool Given(const wchar_t* szName) { return szName && *szName; }

// Loads one wave; a failure shows its box and goes to the debugger output.
HRESULT LoadEmitterWave(const std::wstring& sWave) {
  const HRESULT hr = LoadWavFile(sWave);
  if (FAILED(hr)) {
    const std::wstring sText = FormatSoundMessage(L"Error loading file \"%s\"!\n", sWave);
    ShowSoundErrorBox(sText);
    OutputDebugStringW(sText.c_str());
  }
  return hr;
}

// Stores a setter's value in the emitter of that name. A name without an emitter gets an empty
// record (so later calls store silently) and one box; its value is not stored.
HRESULT SetEmitterValue(const wchar_t* szName, const wchar_t* szNotFoundMessage,
                        const std::function<void(SOUND_EMITTER&)>& store) {
  // Checked before g_pSoundEngine is dereferenced below.
  if (!SoundEngineInitialised()) return kNoEngineResult;
  const std::wstring sName = NameOf(szName);
  auto& mapEmitters = g_pSoundEngine->mapEmitters;
  const auto it = mapEmitters.find(sName);
  if (it != mapEmitters.end()) {
    store(it->second);
    return S_OK;
  }
  // operator[] inserts a default record, so a later call with this name finds it and stores its
  // value without a box, while this call's value is dropped.
  mapEmitters[sName];
  ShowSoundErrorBox(FormatSoundMessage(szNotFoundMessage, sName));
  return kNoEmitterResult;
}
}  // namespace

HRESULT AddEmitter(const wchar_t* szName, int iRoomId, int bHeardEverywhere, EMITTER_TYPE_DLL eType, float fX,
                   float fY, float fZ, const wchar_t* szWave1, const wchar_t* szWave2, const wchar_t* szWave3,
                   float fVolume) {
  if (!SoundEngineUsable()) return kNoEngineResult;
  SOUND_ENGINE_STATE& state = *g_pSoundEngine;
  const std::wstring sName = NameOf(szName);
  // operator[] either creates the record or reuses one of the same name, so adding a name twice
  // overwrites the earlier settings.
  SOUND_EMITTER& emitter = state.mapEmitters[sName];

  // The first wave is loaded also when its name is empty; the others only when given.
  HRESULT hrLoad = S_OK;
  // Keeps the first failing result, while the later loads still run, so each failing wave gets its
  // own box.
  auto load = [&hrLoad](const std::wstring& sWave) {
    const HRESULT hr = LoadEmitterWave(sWave);
    if (FAILED(hr) && SUCCEEDED(hrLoad)) hrLoad = hr;
  };
  emitter.sWave1 = NameOf(szWave1);
  load(emitter.sWave1);
  if (Given(szWave2)) {
    emitter.sWave2 = szWave2;
    load(emitter.sWave2);
  }
  if (Given(szWave3)) {
    emitter.sWave3 = szWave3;
    load(emitter.sWave3);
  }
  // Any failed wave releases the whole engine, and the first failure is returned.
  if (FAILED(hrLoad)) {
    OutputDebugStringW(L"LoadWavFile() failed\n");
    ReleaseAudioEngine(&state);
    return hrLoad;
  }

  emitter.iRoomId = iRoomId;
  emitter.bHeardEverywhere = bHeardEverywhere;
  emitter.vPosition = {fX, fY, fZ};
  // The emitter starts with status 0 (stop) and previous status 0.
  emitter.iStatus = 0;
  emitter.iPreviousStatus = 0;
  emitter.fFrequencyRatio = kInitialFrequencyRatio;
  emitter.eType = eType;

  emitter.cone = {};
  // The volume goes into the cone's OuterVolume, which is the field SetEmitterVolume later
  // changes.
  emitter.cone.OuterVolume = fVolume;
  emitter.cone.OuterLPF = 1.0f;
  emitter.cone.OuterReverb = 1.0f;

  F3DAUDIO_EMITTER& x3d = emitter.x3dEmitter;
  x3d = {};
  // pCone points into this record, so that pointer is valid only while the record stays where it
  // is in mapEmitters.
  x3d.pCone = &emitter.cone;
  x3d.OrientFront = {0.0f, 0.0f, 1.0f};
  x3d.OrientTop = {0.0f, 1.0f, 0.0f};
  x3d.Position = {fX, fY, fZ};
  x3d.Velocity = {0.0f, 0.0f, 0.0f};
  x3d.InnerRadius = state.fRoomInnerRadius;
  x3d.InnerRadiusAngle = kQuarterPi;
  x3d.ChannelCount = 1;
  x3d.ChannelRadius = 1.0f;
  // The channel azimuth and the matrix below point into the shared engine state, so every emitter
  // uses the same buffers.
  x3d.pChannelAzimuths = &state.fChannelAzimuth;
  // The in-room volume curve is the starting choice.
  x3d.pVolumeCurve = &g_InRoomVolumeCurve;
  x3d.pLFECurve = &g_LowFrequencyCurve;
  x3d.pLPFDirectCurve = nullptr;
  x3d.pLPFReverbCurve = nullptr;
  x3d.pReverbCurve = &g_ReverbCurve;
  x3d.CurveDistanceScaler = state.fRoomCurveDistanceScaler;
  x3d.DopplerScaler = 1.0f;

  emitter.dspSettings = {};
  // One source channel, matching ChannelCount 1 and the mono kVoiceFormat.
  emitter.dspSettings.SrcChannelCount = 1;
  emitter.dspSettings.DstChannelCount = state.nOutputChannels;
  emitter.dspSettings.pMatrixCoefficients = state.afMatrix;

  HRESULT hrVoice = S_OK;
  // ET_START_LOOP_STOP makes two voices, start-loop and stop; ET_LOOP and ET_PLAY make one play
  // voice; ET_START_LOOP makes one start-loop voice. ET_OFF and any other value return S_OK with
  // no voice.
  switch (eType) {
    case ET_START_LOOP_STOP: {
      // Both voices are tried; the first failure is the result.
      hrVoice = PrepareSourceVoice(sName, kStartLoopVoice);
      const HRESULT hrStop = PrepareSourceVoice(sName, kStopVoice);
      // Both voices are attempted even when the first fails, and the first failure is kept.
      if (SUCCEEDED(hrVoice)) hrVoice = hrStop;
      break;
    }
    case ET_LOOP:
    case ET_PLAY:
      hrVoice = PrepareSourceVoice(sName, kPlayVoice);
      break;
    case ET_START_LOOP:
      hrVoice = PrepareSourceVoice(sName, kStartLoopVoice);
      break;
    default:
      return S_OK;
  }
  if (FAILED(hrVoice)) {
    OutputDebugStringW(L"PrepareSourceVoice() failed\n");
    ReleaseAudioEngine(&state);
    return hrVoice;
  }
  return S_OK;
}

HRESULT PrepareSourceVoice(const std::wstring& sEmitterName, const std::wstring& sVoiceName) {
  if (!SoundEngineUsable()) return E_FAIL;
  SOUND_ENGINE_STATE& state = *g_pSoundEngine;
  // A reference to the voice map slot, so the assignments below write back into it; operator[]
  // creates the emitter and the slot if they are missing.
  FAudioSourceVoice*& pVoice = state.mapEmitters[sEmitterName].mapVoices[sVoiceName];
  // An existing voice is stopped and destroyed first, so preparing the same emitter again does not
  // leave an old voice playing.
  if (pVoice) {
    FAudioSourceVoice_Stop(pVoice, 0, FAUDIO_COMMIT_NOW);
    FAudioVoice_DestroyVoice(pVoice);
    pVoice = nullptr;
  }

  // Each voice sends, with filtering enabled, both to the mastering voice and to the reverb
  // submix.
  FAudioSendDescriptor aSends[2] = {{FAUDIO_SEND_USEFILTER, state.pMasteringVoice},
                                    {FAUDIO_SEND_USEFILTER, state.pReverbSubmix}};
  const FAudioVoiceSends sends = {2, aSends};
  FAudioSourceVoice* pMade = nullptr;
  // kMaxVoiceFrequencyRatio is the largest frequency ratio the new voice accepts; flags are 0.
  const HRESULT hr = HRESULT(FAudio_CreateSourceVoice(state.pXAudio2, &pMade, &kVoiceFormat, 0,
                                                      kMaxVoiceFrequencyRatio, nullptr, &sends, nullptr));
  // On failure the slot holds null.
  pVoice = SUCCEEDED(hr) ? pMade : nullptr;
  // The counter grows on every attempt, whether it succeeds or fails.
  ++state.mapEmitters[sEmitterName].uVoicesMade;
  return hr;
}

HRESULT SetEmitterStatus(const wchar_t* szName, int iStatus) {
  return SetEmitterValue(szName, L"Sound emitter \"%s\" not found in SetEmitterStatus()!\n",
                         [iStatus](SOUND_EMITTER& emitter) { emitter.iStatus = iStatus; });
}

HRESULT SetEmitterPitch(const wchar_t* szName, float fPitch) {
  return SetEmitterValue(
      szName, L"Sound emitter \"%s\" not found in SetEmitterPitch()!\n", [fPitch](SOUND_EMITTER& emitter) {
        // Only the lower bound is applied here: a pitch below kMinFrequencyRatio is raised to it.
        emitter.fFrequencyRatio = fPitch < kMinFrequencyRatio ? kMinFrequencyRatio : fPitch;
      });
}

HRESULT SetEmitterVolume(const wchar_t* szName, float fVolume) {
  return SetEmitterValue(szName, L"Sound emitter \"%s\" not found in SetEmitterVolume()!\n",
                         [fVolume](SOUND_EMITTER& emitter) {
                           // For example, -0.5 becomes 0, and anything above kMaxVolume becomes
                           // kMaxVolume.
                           emitter.cone.OuterVolume = std::clamp(fVolume, 0.0f, kMaxVolume);
                         });
}
