// Fuzz target of path resolution: the input is a file name written the Windows way (as configurations
// and scene descriptions name files), resolved in a folder tree of the sample installation's shape.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/PathResolution.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  static const uint8_t kByte = 0;
  for (const char* szFile : {"Config.sci", "Halcora/Halcora.sdi", "Halcora/SW_PumpRoom.x",
                             "Halcora/sw_pumproom.X", "GFX_Common/FireFlame.dds", "Sound/PumpHum.wav",
                             "Setups-default/Dead.sav", "\xc3\xa9l\xc3\xa8ve/Caf\xc3\xa9.x"})
    FuzzWriteFile(szFile, &kByte, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string sName(reinterpret_cast<const char*>(pData), nSize);
  const std::string sResolved = PlatformResolvePath(sName);
  // Whatever it finds is written with "/" alone.
  if (sResolved.find('\\') != std::string::npos) {
    std::fprintf(stderr, "A resolved path keeps a backslash: %s\n", sResolved.c_str());
    std::abort();
  }
  return 0;
}
