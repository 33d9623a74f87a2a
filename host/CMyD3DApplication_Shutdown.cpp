// CMyD3DApplication: destruction of the device objects before the devices go, and the application's
// shut-down.
#include "host/HostApplication.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXFont.h"
#include "framework/CFreeCamera.h"
#include "scene/CXfileEntity.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"
#include "host/SoundLibrary.h"
#include "host/CSimModuleHolder.h"

namespace {

// Texture stages a frame may leave a texture on.
const DWORD kTextureStages = 8;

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

// Every monitor's five fonts.
void ReleaseFonts(CMyD3DApplication& app) {
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i)
    for (int iSet = 0; iSet < CMyD3DApplication::FONT_SET_COUNT; ++iSet)
      ReleaseAndClear(*app.FontSlot(iSet, i));
}

}  // namespace

HRESULT CMyD3DApplication::DestroyDeviceObjects() {
  // The picking thread reads the scene and the rooms: it has ended before any of them goes.
  StopPickingThread();
  for (auto& pHolder : g_SimModuleHolders) pHolder->StopWorkers();

  // A device keeps the textures of its stages, and a texture its device: the last frame's
  // textures are taken off, so that the devices go when they are released.
  for (IDirect3DDevice9* pDevice : m_pd3dDevice)
    if (pDevice)
      for (DWORD dwStage = 0; dwStage < kTextureStages; ++dwStage) pDevice->SetTexture(dwStage, nullptr);

  if (m_pMainEntity) ReleaseEntityTextures(*m_pMainEntity);
  ReleaseFonts(*this);
  for (CRoom& room : g_aRooms) {
    DeleteAndClear(room.pRoomMapBackground);
    DeleteAndClear(room.pRoomMapSpriteButtons);
    if (room.pERCScreen) ScreenDelete(room.pERCScreen);
    room.pERCScreen = nullptr;
  }
  DeleteAndClear(m_pMapButtons);
  DeleteAndClear(m_pMenuButtons);
  for (CMySpriteButtonsContainter*& pOverlay : m_apMonitorOverlayButtons) DeleteAndClear(pOverlay);
  if (m_pMainEntity) m_pMainEntity->DestroyHierarchies();
  return S_OK;
}

void CMyD3DApplication::FreeSceneObjects() {
  if (m_pMainEntity) ReleaseEntityTextures(*m_pMainEntity);
  ReleaseFonts(*this);
  DeleteAndClear(m_pMainEntity);
  for (CFreeCamera*& pCamera : m_apCameras) DeleteAndClear(pCamera);
}

HRESULT CMyD3DApplication::ShutdownApplication() {
  // Sound initialisation switches bPlaySounds off when it fails.
  if (m_HostConfig.bPlaySounds && g_SoundLibrary.pfnCleanupAudio) g_SoundLibrary.pfnCleanupAudio();
  // The window's own end no longer reaches the host once Direct3D is gone: the controllers are
  // let go here.
  ReleaseDirectInput();
  FreeSceneObjects();
  for (auto& pHolder : g_SimModuleHolders) pHolder->StopWorkers();
  DeleteSimModuleHolders();
  return S_OK;
}
