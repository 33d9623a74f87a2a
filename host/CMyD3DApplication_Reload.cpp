// CMyD3DApplication: reload of the configuration and every module's scene description while the host runs.
#include <algorithm>
#include <vector>

#include "host/HostApplication.h"
#include "framework/TextUtil.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "host/CSimModuleHolder.h"

int CMyD3DApplication::ReloadConfigAndScene() {
  PauseRendering(true);
  // The picking thread reads the scene objects that are deleted and made again here: it waits
  // for the end of the reload.
  const bool bPicking = m_PickingThread.joinable();
  StopPickingThread();
  // The trainee stays where they are; the configuration reader would put them in the start room.
  const SRoomPlace place = SaveRoomPlace();
  m_bReloadingScene = true;
  // The configuration the program runs with stays when the file cannot be read.
  const CHostConfig runningConfig = m_HostConfig;
  LoadConfig(m_HostConfig.sConfigPath);
  if (m_bClosingOnFailure) {
    // The reader has shown its box and posted the close: the reload stops before anything of
    // the scene is touched, and the program runs on as it was until the close ends it.
    m_HostConfig = runningConfig;
    RestoreRoomPlace(place);
    m_bReloadingScene = false;
    if (bPicking) StartPickingThread();
    PauseRendering(false);
    return 0;
  }
  // The monitor arrangement changed at run time outlives the value in the file.
  m_HostConfig.fMultiMonitorsSwap2Mons = m_dMultiMonitorsSwap2Mons;
  ClampMonitorSettings();

  for (int r = 0; r < ROOMS_COUNT && g_aRooms[r].sRoomName[0]; ++r) {
    g_aRooms[r].sRoomName[0] = '\0';
    g_aRooms[r].sRoomsGroup[0] = '\0';
    g_aRooms[r].sRoomMap_FileName[0] = '\0';
  }
  if (m_pMainEntity) {
    m_pMainEntity->m_pTransformObjects->DeleteAll();
    m_pMainEntity->m_pUVObjects->DeleteAll();
  }
  for (CRoom& room : g_aRooms)
    if (room.pRoomMapSpriteButtons) room.pRoomMapSpriteButtons->DeleteAllButtons();
  for (CRoom& room : g_aRooms) {
    if (room.pERCScreen) ScreenDelete(room.pERCScreen);
    room.pERCScreen = nullptr;
  }

  WaitForSingleObject(m_hSimModulesMutex, INFINITE);
  // Messages handled while a scene loads may change the list; the copy is read.
  const std::vector<CSimModuleDescription> descriptions = m_SimModuleDescriptions;
  int k = 0;
  for (const CSimModuleDescription& d : descriptions) {
    LoadSceneDescription(d.m_sSimModulePath.c_str(), d.m_sSceneINFOFileName.c_str(),
                         d.m_sSerializableName.c_str(), d.m_sSimModulesDllFileName.c_str(), true, k++,
                         d.m_i_gDT_ID);
    // A scene that ends the program (its box shown, the close posted) is the last one read.
    if (m_bClosingOnFailure) break;
  }
  ReleaseMutex(m_hSimModulesMutex);
  RestoreRoomPlace(place);

  if (m_pMainEntity) {
    const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
    for (int i = 0; i < iRendered; ++i)
      if (m_pMainEntity->m_apFrameRoot[i])
        m_pMainEntity->m_pTransformObjects->BindFrames(m_pMainEntity->m_apFrameRoot[i], i);
  }
  FillModuleHostData();
  for (auto& pHolder : g_SimModuleHolders) pHolder->Init(&g_SimModuleHostData);
  for (auto& pHolder : g_SimModuleHolders) pHolder->OnSceneLoaded();
  QueueModulesObjectStates();
  m_bReloadingScene = false;

  if (bPicking) StartPickingThread();
  PauseRendering(false);
  return 0;
}
