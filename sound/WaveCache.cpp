// The wave cache: each wave file's data read once, and queuing a cached wave on a voice.
#include "sound/WaveCache.h"

#include <new>

#include <FAudio.h>

#include "sound/CRiffWaveReader.h"
#include "sound/SoundEngine.h"

namespace {
// Folder of the wave files under the current folder.
constexpr const wchar_t* kSoundFolder = L"Sound\\";
// Longest path "Sound\<name>" (a Windows path buffer less its terminating zero).
constexpr size_t kMaxPathChars = 259;
}  // namespace

HRESULT LoadWavFile(const std::wstring& sName) {
  if (!SoundEngineInitialised()) return E_FAIL;
  SOUND_ENGINE_STATE& state = *g_pSoundEngine;
  if (state.mapWaves.count(sName)) return S_OK;

  const std::wstring sPath = kSoundFolder + sName;
  if (sPath.size() > kMaxPathChars) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);

  CRiffWaveReader reader;
  HRESULT hr = reader.Open(sPath.c_str());
  if (FAILED(hr)) {
    reader.Close();
    return hr;
  }

  // The entry is made only once its bytes are read, so a failed read leaves no entry that a
  // later load of the same name would take for a cached wave.
  SWaveBuffer wave;
  wave.dwBytes = reader.GetSize();
  wave.pBytes.reset(new (std::nothrow) BYTE[wave.dwBytes ? wave.dwBytes : 1]);
  if (!wave.pBytes) return E_OUTOFMEMORY;
  DWORD dwRead = 0;
  hr = reader.Read(wave.pBytes.get(), wave.dwBytes, &dwRead);
  reader.Close();
  if (FAILED(hr)) return hr;
  state.mapWaves[sName] = std::move(wave);
  return S_OK;
}

HRESULT SubmitWaveBuffer(const std::wstring& sWaveName, const std::wstring& sVoiceName,
                         SOUND_EMITTER& emitter, bool bLoop, bool bEndOfStream) {
  if (!SoundEngineInitialised()) return E_FAIL;
  const auto itWave = g_pSoundEngine->mapWaves.find(sWaveName);
  // A wave that is not cached has no bytes, and the engine takes no empty buffer.
  if (itWave == g_pSoundEngine->mapWaves.end()) return HRESULT(FAUDIO_E_INVALID_CALL);
  const auto itVoice = emitter.mapVoices.find(sVoiceName);
  if (itVoice == emitter.mapVoices.end() || !itVoice->second) return E_FAIL;

  FAudioBuffer buffer = {};
  buffer.Flags = bEndOfStream ? FAUDIO_END_OF_STREAM : 0;
  buffer.AudioBytes = itWave->second.dwBytes;
  buffer.pAudioData = itWave->second.pBytes.get();
  buffer.PlayBegin = 0;
  buffer.PlayLength = 0;
  buffer.LoopBegin = 0;
  buffer.LoopLength = 0;
  buffer.LoopCount = bLoop ? FAUDIO_LOOP_INFINITE : 0;
  buffer.pContext = nullptr;
  return HRESULT(FAudioSourceVoice_SubmitSourceBuffer(itVoice->second, &buffer, nullptr));
}
