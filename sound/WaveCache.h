// The wave cache: each wave file's data read once, and queuing a cached wave on a voice.
#pragma once

#include <memory>
#include <string>

#include "platform/Win32Types.h"

struct SOUND_EMITTER;

// The raw bytes of one wave file's data chunk.
struct SWaveBuffer {
  std::unique_ptr<BYTE[]> pBytes;
  DWORD dwBytes = 0;
};

// Loads "Sound\<name>" under the current folder into the cache once; 0 when it is cached.
HRESULT LoadWavFile(const std::wstring& sName);
// Queues the cached wave on the emitter's voice of that name, looping or once, with or without
// the end-of-stream mark. A wave that is not cached is refused.
HRESULT SubmitWaveBuffer(const std::wstring& sWaveName, const std::wstring& sVoiceName,
                         SOUND_EMITTER& emitter, bool bLoop, bool bEndOfStream);
