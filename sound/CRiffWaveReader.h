// CRiffWaveReader: reads the format and the data chunk of a RIFF WAVE file or wave resource.
#pragma once

#include <memory>
#include <vector>

#include <FAudio.h>

#include "platform/Win32Types.h"
#include "sound/CRiffFile.h"

#ifndef CO_E_NOTINITIALIZED
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)
#endif

class CRiffWaveReader {
 public:
  ~CRiffWaveReader();

  // Opens the wave file at the path (Windows form, resolved at the file system) or, when no
  // such file exists, the host program's "WAVE" or "WAV" resource of that name; reads the
  // format and finds the data chunk.
  HRESULT Open(const wchar_t* szPath);
  // Copies the next data bytes, at most the data not yet read, into pBuffer.
  HRESULT Read(BYTE* pBuffer, DWORD dwSizeToRead, DWORD* pdwSizeRead);
  HRESULT Close();

  // The format block of the file: 18 bytes, followed by the extra bytes of a non-PCM format.
  const FAudioWaveFormatEx* GetFormat() const;
  DWORD GetFormatBytes() const { return DWORD(pFormat.size()); }
  // Size of the data chunk in bytes.
  DWORD GetSize() const { return dwSize; }

 private:
  HRESULT OpenResource(const wchar_t* szPath);
  HRESULT ReadFormat();
  HRESULT FindData();

  std::vector<BYTE> pFormat;
  std::unique_ptr<CRiffFile> hMmio;
  SRiffChunk ckData;  // its size counts down the data bytes not yet read
  SRiffChunk ckRiff;
  DWORD dwSize = 0;
  std::unique_ptr<BYTE[]> pResourceCopy;
};
