// Fuzz target of the gzip twin reader: the input is the compressed twin "<asset>.GZ" of an asset the
// installation does not hold, inflated into memory as an asset's loader asks for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/GzipTwin.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("Input.x.GZ", pData, nSize);
  void* pInflated = nullptr;
  DWORD dwSize = 0;
  if (LoadGzipTwin("Input.x", &pInflated, &dwSize)) std::free(pInflated);
  return 0;
}
