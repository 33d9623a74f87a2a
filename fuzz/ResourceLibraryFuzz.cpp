// Fuzz target of the resource-library reader: the input is "data.smr", loaded as the host loads it and
// searched for files by name and resource type as the readers of configuration and scene do.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Windows.h"
#include "framework/FindDataResource.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // A file that is not a Windows library is a shared object, which loading would run.
  if (nSize < 2 || std::memcmp(pData, "MZ", 2) != 0) return 0;
  FuzzWriteFile("data.smr", pData, nSize);
  HMODULE hLibrary = LoadLibraryA("data.smr");
  if (!hLibrary) return 0;
  for (const char* szFile : {"Config.sci", "Halcora.sdi", "SW_PumpRoom.x", "Steel.dds"}) {
    const int iResource = FindDataResource(szFile, hLibrary);
    for (const char* szType : {"DX3D_SCI", "DX3D_SDI", "DX3D_XFILE", "DX3D_DDS"}) {
      HRSRC hResource = FindResourceA(hLibrary, MAKEINTRESOURCEA(iResource), szType);
      if (!hResource) continue;
      const DWORD dwSize = SizeofResource(hLibrary, hResource);
      HGLOBAL hData = dwSize ? LoadResource(hLibrary, hResource) : nullptr;
      const volatile uint8_t* pBytes = hData ? static_cast<const uint8_t*>(LockResource(hData)) : nullptr;
      // Every byte the library reports is read, as a reader of the resource would.
      uint8_t uSum = 0;
      for (DWORD i = 0; pBytes && i < dwSize; ++i) uSum = uint8_t(uSum + pBytes[i]);
      (void)uSum;
    }
  }
  FreeLibrary(hLibrary);
  return 0;
}
