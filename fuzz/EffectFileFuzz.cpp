// Fuzz target of the effect-file reader: the input is the effect file, split into its sections as
// the effect loader does before it compiles the programs (compiling needs a device).
#include <cstddef>
#include <cstdint>
#include <string>

#include "d3dx-core/EffectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  TolvekPlatform::SEffectFile file;
  std::string sError;
  TolvekPlatform::ParseEffectFile(std::string(reinterpret_cast<const char*>(pData), nSize), file, sError);
  return 0;
}
