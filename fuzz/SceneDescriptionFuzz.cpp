// Fuzz target of the scene-description reader: the input is a module's ".sdi" file, read into the room
// table and the scene by the host's application object on one full-HD monitor (meshes on the CPU).
#include <cstddef>
#include <cstdint>
#include <new>

#include "scene/CXfileEntity.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"
#include "config/CMyD3DApplication.h"
#include "fuzz/FuzzSupport.h"

namespace {

CMyD3DApplication* g_pHostApp = nullptr;

// The rooms an input filled are made empty again, with the map containers they own.
void EmptyRooms() {
  for (CRoom& room : g_aRooms) {
    if (!room.sRoomName[0] && !room.pRoomMapBackground && !room.pRoomMapSpriteButtons) continue;
    delete room.pRoomMapBackground;
    delete room.pRoomMapSpriteButtons;
    room.~CRoom();
    new (&room) CRoom();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  // The application reads the work folder's configuration when it starts: an empty one.
  FuzzWriteFile("Config.sci", nullptr, 0);
  g_pHostApp = new CMyD3DApplication();
  CHostConfig& config = g_pHostApp->m_HostConfig;
  config.iMultiMonitorsMaxCount = 1;
  config.bMultiMonitor3D = false;
  config.iResolutionWidth[0] = 1920;
  config.iResolutionHeight[0] = 1080;
  // Meshes and textures the input names are other readers' inputs; no gzip twin is made beside
  // a file the input names.
  config.bDoNotLoadTextures = true;
  config.bLoadUncompressedXFiles = true;
  config.bIgnoreIfNotFound = true;
  FuzzForgetBoxes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("Halcora/Scene.sdi", pData, nSize);
  g_pHostApp->m_pMainEntity = new CXfileEntity(0);
  g_pHostApp->LoadSceneDescription("Halcora", "Scene.sdi", "Halcora", "Halcora_3D_SMD_KRV.smd", false, 0, 0);
  delete g_pHostApp->m_pMainEntity;
  g_pHostApp->m_pMainEntity = nullptr;
  EmptyRooms();
  FuzzForgetBoxes();
  return 0;
}
