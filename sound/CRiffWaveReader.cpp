// CRiffWaveReader: reads the format and the data chunk of a RIFF WAVE file or wave resource.
#include "sound/CRiffWaveReader.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "platform/TextConversion.h"
#include "platform/Windows.h"

namespace {
constexpr DWORD kRiffId = MakeRiffId('R', 'I', 'F', 'F');
constexpr DWORD kWaveId = MakeRiffId('W', 'A', 'V', 'E');
constexpr DWORD kFormatId = MakeRiffId('f', 'm', 't', ' ');
constexpr DWORD kDataId = MakeRiffId('d', 'a', 't', 'a');
// The PCM part of a format chunk: tag, channels, rate, byte rate, block align, bits.
constexpr DWORD kPcmFormatBytes = 16;
constexpr WORD kFormatTagPcm = 1;

// The program's own resources: on this system they lie in an optional resource library beside
// the program, named as the program with ".rsrc" added ("Tolvek3D_KRV.rsrc").
class CProgramResources {
 public:
  CProgramResources() {
    char szProgram[4 * MAX_PATH] = {};
    const DWORD dwLength = GetModuleFileNameA(nullptr, szProgram, sizeof szProgram);
    if (dwLength == 0 || dwLength >= sizeof szProgram) return;
    const std::string sLibrary = std::string(szProgram) + ".rsrc";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sLibrary, ec)) return;
    m_hModule = LoadLibraryExA(sLibrary.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  ~CProgramResources() {
    if (m_hModule) FreeLibrary(m_hModule);
  }
  CProgramResources(const CProgramResources&) = delete;
  CProgramResources& operator=(const CProgramResources&) = delete;
  HMODULE Module() const { return m_hModule; }

 private:
  HMODULE m_hModule = nullptr;
};
}  // namespace

CRiffWaveReader::~CRiffWaveReader() { Close(); }

HRESULT CRiffWaveReader::Open(const wchar_t* szPath) {
  if (!szPath) return E_INVALIDARG;
  pFormat.clear();

  auto file = std::make_unique<CRiffFile>();
  if (file->OpenFile(PlatformResolvePath(PlatformWideToUtf8(szPath)))) {
    hMmio = std::move(file);
  } else {
    const HRESULT hr = OpenResource(szPath);
    if (FAILED(hr)) return hr;
  }

  HRESULT hr = ReadFormat();
  if (SUCCEEDED(hr)) hr = FindData();
  if (FAILED(hr)) {
    hMmio.reset();
    return hr;
  }
  dwSize = ckData.cksize;
  return S_OK;
}

HRESULT CRiffWaveReader::OpenResource(const wchar_t* szPath) {
  CProgramResources resources;
  const HMODULE hModule = resources.Module();
  if (!hModule) return E_FAIL;
  HRSRC hResource = FindResourceW(hModule, szPath, L"WAVE");
  if (!hResource) hResource = FindResourceW(hModule, szPath, L"WAV");
  if (!hResource) return E_FAIL;
  const HGLOBAL hData = LoadResource(hModule, hResource);
  if (!hData) return E_FAIL;
  const void* pData = LockResource(hData);
  const DWORD dwBytes = SizeofResource(hModule, hResource);
  if (!pData || dwBytes == 0) return E_FAIL;

  // The copy outlives the resource library, which is freed when this load is done.
  pResourceCopy.reset(new (std::nothrow) BYTE[dwBytes]);
  if (!pResourceCopy) return E_OUTOFMEMORY;
  std::memcpy(pResourceCopy.get(), pData, dwBytes);
  hMmio = std::make_unique<CRiffFile>();
  hMmio->OpenMemory(pResourceCopy.get(), dwBytes);
  return S_OK;
}

HRESULT CRiffWaveReader::ReadFormat() {
  if (!hMmio->Descend(&ckRiff, nullptr, 0)) return E_FAIL;
  if (ckRiff.ckid != kRiffId || ckRiff.fccType != kWaveId) return E_FAIL;

  SRiffChunk ckFormat;
  if (!hMmio->Descend(&ckFormat, &ckRiff, kFormatId)) return E_FAIL;
  if (ckFormat.cksize < kPcmFormatBytes) return E_FAIL;
  BYTE abPcm[kPcmFormatBytes];
  if (hMmio->Read(abPcm, sizeof abPcm) != sizeof abPcm) return E_FAIL;

  WORD wFormatTag;
  std::memcpy(&wFormatTag, abPcm, sizeof wFormatTag);
  WORD cbExtra = 0;
  if (wFormatTag != kFormatTagPcm) {
    // The extra-size and the extra bytes must lie inside the format chunk.
    DWORD dwLeft = ckFormat.cksize - kPcmFormatBytes;
    if (dwLeft < sizeof cbExtra || hMmio->Read(&cbExtra, sizeof cbExtra) != sizeof cbExtra) return E_FAIL;
    dwLeft -= sizeof cbExtra;
    if (cbExtra > dwLeft) return E_FAIL;
  }
  std::vector<BYTE> format(sizeof(FAudioWaveFormatEx) + cbExtra);
  std::memcpy(format.data(), abPcm, sizeof abPcm);
  std::memcpy(format.data() + kPcmFormatBytes, &cbExtra, sizeof cbExtra);
  if (cbExtra && hMmio->Read(format.data() + sizeof(FAudioWaveFormatEx), cbExtra) != cbExtra) return E_FAIL;

  if (!hMmio->Ascend(ckFormat)) return E_FAIL;
  pFormat = std::move(format);
  return S_OK;
}

HRESULT CRiffWaveReader::FindData() {
  if (!hMmio) return CO_E_NOTINITIALIZED;
  if (!hMmio->Seek(uint64_t(ckRiff.dwDataOffset) + 4)) return E_FAIL;
  if (!hMmio->Descend(&ckData, &ckRiff, kDataId)) return E_FAIL;
  // A data chunk that claims more bytes than the file holds is refused here, before a caller
  // sets aside memory for all that it claims.
  if (uint64_t(ckData.dwDataOffset) + ckData.cksize > hMmio->Size()) return E_FAIL;
  return S_OK;
}

HRESULT CRiffWaveReader::Read(BYTE* pBuffer, DWORD dwSizeToRead, DWORD* pdwSizeRead) {
  if (!hMmio) return CO_E_NOTINITIALIZED;
  if (!pBuffer || !pdwSizeRead) return E_INVALIDARG;
  *pdwSizeRead = 0;
  if (dwSizeToRead > ckData.cksize) dwSizeToRead = ckData.cksize;
  ckData.cksize -= dwSizeToRead;
  if (hMmio->Read(pBuffer, dwSizeToRead) != dwSizeToRead) return E_FAIL;
  *pdwSizeRead = dwSizeToRead;
  return S_OK;
}

HRESULT CRiffWaveReader::Close() {
  hMmio.reset();
  pResourceCopy.reset();
  return S_OK;
}

const FAudioWaveFormatEx* CRiffWaveReader::GetFormat() const {
  return pFormat.empty() ? nullptr : reinterpret_cast<const FAudioWaveFormatEx*>(pFormat.data());
}
