// Fuzz target of the X-file reader: the input is a room's mesh file, loaded into the scene's mesh entity
// as the scene reader loads it (meshes on the CPU, no devices).
#include <cstddef>
#include <cstdint>

#include "framework/CD3DApplication.h"
#include "scene/CXfileEntity.h"
#include "fuzz/FuzzSupport.h"

namespace {
CD3DApplication* g_pFrameworkAppObject = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  g_pFrameworkAppObject = new CD3DApplication();
  // The materials' texture files are the texture reader's inputs, not this one's; no gzip
  // twin is made beside a file the input names.
  g_pFrameworkAppObject->m_HostConfig.bDoNotLoadTextures = true;
  g_pFrameworkAppObject->m_HostConfig.bLoadUncompressedXFiles = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("Room.x", pData, nSize);
  IDirect3DDevice9* apDevices[16] = {};
  CXfileEntity entity(0);
  entity.LoadXFile(apDevices, "Room.x", 1, 0, 0, 0, nullptr, nullptr, nullptr);
  FuzzForgetBoxes();
  return 0;
}
