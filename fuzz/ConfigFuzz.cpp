// Fuzz target of the configuration reader: the input is "Config.sci", read by the host's application
// object with its module list and map buttons, as at every start and full reload.
#include <cstddef>
#include <cstdint>

#include "config/CMyD3DApplication.h"
#include "fuzz/FuzzSupport.h"

namespace {
CMyD3DApplication* g_pHostApp = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  // The application reads the work folder's configuration when it starts: an empty one.
  FuzzWriteFile("Config.sci", nullptr, 0);
  g_pHostApp = new CMyD3DApplication();
  FuzzForgetBoxes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("Config.sci", pData, nSize);
  g_pHostApp->LoadConfig("Config.sci");
  FuzzForgetBoxes();
  return 0;
}
