// CMyD3DApplication: destruction of the device objects before the devices go, and the application's
// shut-down.
#include <cstdio>
#include "shared/CMyD3DApplication.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXFont.h"
#include "framework/CFreeCamera.h"
#include "framework/CXfileEntity.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"
#include "sound/Auravel_DLL.h"
#include "host/CSimModuleHolder.h"

namespace {

template <class T>
void ReleaseAndClear(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

// The entity's four common textures and the white texture of every monitor slot.
void ReleaseEntityTextures(CXfileEntity& entity) {
  ReleaseAndClear(entity.m_pFireFlameTexture);
  ReleaseAndClear(entity.m_pFireNoiseTexture);
  ReleaseAndClear(entity.m_pSprinklerTexture);
  ReleaseAndClear(entity.m_pIndValveStreamTexture);
  for (IDirect3DTexture9*& pTexture : entity.m_apDefaultTexture) ReleaseAndClear(pTexture);
}

}  // namespace

HRESULT CMyD3DApplication::DestroyDeviceObjects() {
  // The picking thread reads the scene and the rooms: it has ended before any of them goes.
  auto Dbg = [&](const char* w) {
    if (m_pd3dDevice[0]) {
      m_pd3dDevice[0]->AddRef();
      fprintf(stderr, "REFDBG %s %u\n", w, (unsigned)m_pd3dDevice[0]->Release());
    }
  };
  Dbg("start");
  StopPickingThread();
  for (auto& pHolder : g_SimModuleHolders) pHolder->StopWorkers();

  if (m_pMainEntity) ReleaseEntityTextures(*m_pMainEntity);
  Dbg("enttex");
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
    ReleaseAndClear(m_pFontBold[i]);
    ReleaseAndClear(m_pFontLarge[i]);
    ReleaseAndClear(m_pFontSmall[i]);
    ReleaseAndClear(m_pFontBoldSmall[i]);
    ReleaseAndClear(m_pFontNarrow[i]);
  }
  Dbg("fonts");
  for (CRoom& room : g_aRooms) {
    DeleteAndClear(room.pRoomMapBackground);
    DeleteAndClear(room.pRoomMapSpriteButtons);
    if (room.pERCScreen) ScreenDelete(room.pERCScreen);
    room.pERCScreen = nullptr;
  }
  DeleteAndClear(m_pMapButtons);
  DeleteAndClear(m_pMenuButtons);
  for (CMySpriteButtonsContainter*& pOverlay : m_apMonitorOverlayButtons) DeleteAndClear(pOverlay);
  Dbg("menus");
  if (m_pMainEntity) m_pMainEntity->DestroyHierarchies();
  Dbg("hier");
  return S_OK;
}

void CMyD3DApplication::FreeSceneObjects() {
  if (m_pMainEntity) ReleaseEntityTextures(*m_pMainEntity);
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
    ReleaseAndClear(m_pFontBold[i]);
    ReleaseAndClear(m_pFontLarge[i]);
    ReleaseAndClear(m_pFontSmall[i]);
    ReleaseAndClear(m_pFontBoldSmall[i]);
    ReleaseAndClear(m_pFontNarrow[i]);
  }
  DeleteAndClear(m_pMainEntity);
  for (CFreeCamera*& pCamera : m_apCameras) DeleteAndClear(pCamera);
}

HRESULT CMyD3DApplication::ShutdownApplication() {
  // Sound initialisation switches bPlaySounds off when it fails.
  if (m_HostConfig.bPlaySounds) Dll_CleanupAudio();
  FreeSceneObjects();
  for (auto& pHolder : g_SimModuleHolders) pHolder->StopWorkers();
  DeleteSimModuleHolders();
  return S_OK;
}
