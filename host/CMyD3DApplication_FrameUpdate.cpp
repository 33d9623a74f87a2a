// CMyD3DApplication: the per-frame logic between two pictures (commands, start-up actions, cameras, module
// steps, pause, picks, view exchange).
#include <algorithm>
#include <cstring>

#include "host/HostApplication.h"
#include "framework/CFreeCamera.h"
#include "scene/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "host/CSimModuleHolder.h"

char g_szPendingAssessmentPick[ASSESSMENT_PICK_LENGTH] = "";
char g_szLastAssessmentPick[ASSESSMENT_PICK_LENGTH] = "";

namespace {

bool g_bFirstFrameDone = false;
// Frame updates so far, counted up to 2. The first frame shows when its drawing ends, just before
// the second update: the third update's elapsed time is the first that passed with a frame shown.
int g_iFrameUpdates = 0;
float g_fSlavePauseTimer = 0.0f;
float g_fScreenHoverTimer = 0.0f;

bool IsSlave(int iRole) { return iRole >= 1 && iRole <= 99; }

// The state table of a holder's module; null when the holder has none.
CQtDataTable_Interface* TableOf(CSimModuleHolder& holder) {
  return holder.m_pSimModule ? holder.m_pSimModule->m_pQDT : nullptr;
}

}  // namespace

HRESULT CMyD3DApplication::UpdateFrame() {
  const float dt = m_fFrameElapsed;
  if (m_bSetupLoading) return S_OK;

  if (!m_sCommand.empty() && m_ahMonitorWindow[0])
    PostMessageA(m_ahMonitorWindow[0], WM_USER, HOST_COMMAND_MESSAGE, 0);
  if (!g_bFirstFrameDone) {
    RunStartUpActions();
    g_bFirstFrameDone = true;
  }
  if (m_HostConfig.bPlaySounds) UpdateSound();
  // The About window counts its seconds from the first frame shown: the first update's elapsed
  // time holds the whole loading, the second's the drawing of the first frame before it showed.
  CountDownAboutWindow(g_iFrameUpdates >= 2 ? dt : 0.0f);
  g_iFrameUpdates = std::min(g_iFrameUpdates + 1, 2);
  if (IsSlave(m_HostConfig.iMasterSlaveInstr)) HideMasterPages();
  TakeAssessmentPick();
  if (m_bChangeDeviceRequested) {
    m_bChangeDeviceRequested = 0;
    PauseRendering(true);
    UserSelectNewDevice();
    ReloadConfigAndScene();
    PauseRendering(false);
  }

  UpdateCameras(dt);
  m_fPickTimer += dt;
  const bool bEndSettling = !m_bSetupLoading && !m_bSetupLoaded && m_bSetupSettling;
  StepModules(dt);
  if (bEndSettling) m_bSetupSettling = false;
  FollowMasterPause(dt);
  UpdateScreens(dt);

  // A finished pick is published before the next one is asked for: with picks slower than the
  // request period the thread would otherwise be busy at every frame that could publish.
  PublishPick();
  RequestPick();
  ExchangeViews(dt);
  return S_OK;
}

void CMyD3DApplication::RunStartUpActions() {
  const CHostConfig& c = m_HostConfig;
  if (c.sLoadSetupOnStart[0]) {
    // Frames and input stop while the start-up set-up loads.
    PauseRendering(true);
    LoadSetup(c.sLoadSetupOnStart);
    if (IsRoomIndex(g_iOptionsRoom) && g_aRooms[g_iOptionsRoom].pRoomMapSpriteButtons)
      g_aRooms[g_iOptionsRoom].pRoomMapSpriteButtons->CheckButtonByCommand(
          MENUBUTTON_OPTIONS_LIST, c.SetArrowAtSetupMapButtonCommand, false);
    PauseRendering(false);
  }
  if (c.iShowIASOnStartup != 0) m_sCommand = "IAS_Show";
}

void CMyD3DApplication::CountDownAboutWindow(float dt) {
  if (!m_pMenuButtons || !m_bAboutShown) return;
  if (m_dAboutSeconds > 7.0) {
    CloseAboutWindow();
    m_dAboutSeconds = 0.0;
  } else {
    m_dAboutSeconds += dt;
  }
}

void CMyD3DApplication::CloseAboutWindow() {
  m_pMenuButtons->SetButtonEnableState(MENUBUTTON_ABOUT, MYBUTTONENABLE_HIDDEN);
  m_bAboutShown = false;
  if (m_HostConfig.bForceShowDiagram) {
    if (!m_pMenuButtons->IsButtonChecked(MENUBUTTON_MAP_WINDOW))
      m_pMenuButtons->ToggleButtonChecked(MENUBUTTON_MAP_WINDOW);
    if (m_pMapButtons) m_pMapButtons->SetButtonEnableState(MENUBUTTON_MAP_VIEWS, MYBUTTONENABLE_ENABLED);
  }
}

void CMyD3DApplication::HideMasterPages() {
  if (m_pMapButtons) {
    m_pMapButtons->SetEnableStateByCommand(MENUBUTTON_MAP_VIEWS, "Options", MYBUTTONENABLE_HIDDEN);
    m_pMapButtons->SetEnableStateByCommand(MENUBUTTON_MAP_VIEWS, "Assessment", MYBUTTONENABLE_HIDDEN);
  }
  g_bOptionsPageOpen = false;
  g_bAssessmentPageOpen = false;
}

void CMyD3DApplication::TakeAssessmentPick() {
  if (!g_szPendingAssessmentPick[0]) return;
  CMySpriteButtonsContainter* pList =
      IsRoomIndex(g_iAssessmentRoom) ? g_aRooms[g_iAssessmentRoom].pRoomMapSpriteButtons : nullptr;
  if (pList) {
    // An entry pressed twice in a row is accepted; the first press shows it unchecked.
    if (std::strcmp(g_szPendingAssessmentPick, g_szLastAssessmentPick) == 0)
      pList->CheckButtonByCommand(MENUBUTTON_ASSESSMENT_LIST, g_szPendingAssessmentPick, false);
    else
      pList->UncheckButtonByCommand(MENUBUTTON_ASSESSMENT_LIST, g_szPendingAssessmentPick);
  }
  CopyString(g_szLastAssessmentPick, g_szPendingAssessmentPick);
  g_szPendingAssessmentPick[0] = '\0';
}

void CMyD3DApplication::UpdateCameras(float dt) {
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  D3DXMatrixIdentity(&m_mWorld);
  for (int i = 0; i < iRendered; ++i)
    if (m_pd3dDevice[i]) m_pd3dDevice[i]->SetTransform(D3DTS_WORLD, &m_mWorld);

  StepCameraFlight();

  if (m_bDevicesWereReset) {
    // A turn too small to see makes the next view build rebuild the camera axes.
    for (int i = 0; i < iRendered; ++i)
      if (m_apCameras[i]) m_apCameras[i]->SetPendingTurn(1e-7f, 1e-7f);
    m_bDevicesWereReset = false;
  }

  for (int i = 0; i < iRendered; ++i) {
    if (!m_pd3dDevice[i] || !m_apCameras[i]) continue;
    m_apCameras[i]->BuildViewMatrix(&m_amView[i]);
    m_pd3dDevice[i]->SetTransform(D3DTS_VIEW, &m_amView[i]);
  }

  if (m_apCameras[0] && m_pMainEntity) m_pMainEntity->Update(dt, &m_mWorld, m_apCameras[0]->GetPosition());
}

void CMyD3DApplication::StepModules(float dt) {
  if (!m_bSetupLoaded) {
    int i = 0;
    for (auto& pHolder : g_SimModuleHolders) {
      if (!m_bSetupLoading && !m_bPaused && (i == 0 || !m_bFlying)) pHolder->UpdateFrame(dt);
      ++i;
    }
  } else {
    // Right after a set-up load every module steps once, also during a flight.
    m_bSetupLoaded = false;
    for (auto& pHolder : g_SimModuleHolders)
      if (!m_bSetupLoading && !m_bPaused) pHolder->UpdateFrame(dt);
  }

  if (m_pMainEntity && m_pMainEntity->m_pUVObjects) m_pMainEntity->m_pUVObjects->FinishButtonReleases();

  const bool bPause2D = m_bFlying || m_bPaused || m_bSetupLoading || m_bSetupLoaded || m_bSetupSettling;
  for (auto& pHolder : g_SimModuleHolders)
    if (CQtDataTable_Interface* pTable = TableOf(*pHolder)) pTable->SetPause(bPause2D);
}

void CMyD3DApplication::FollowMasterPause(float dt) {
  g_fSlavePauseTimer += dt;
  if (!(g_fSlavePauseTimer > 0.49f)) return;
  g_fSlavePauseTimer = 0.0f;
  if (!IsSlave(m_HostConfig.iMasterSlaveInstr)) return;
  for (auto& pHolder : g_SimModuleHolders)
    if (CQtDataTable_Interface* pTable = TableOf(*pHolder))
      m_bPaused = pTable->GS("sMasterPause_ForSlaves") != 0;
}

void CMyD3DApplication::UpdateScreens(float dt) {
  if (!m_bSetupLoading && !m_bSetupLoaded)
    for (CRoom& room : g_aRooms)
      if (room.pERCScreen) ScreenUpdateScreens(room.pERCScreen, room.iSimModuleIndex, false);

  g_fScreenHoverTimer += dt;
  if (g_fScreenHoverTimer > 0.15f) {
    for (CRoom& room : g_aRooms)
      if (room.pERCScreen)
        ScreenOnMouseMove(room.pERCScreen, m_szClickedObjectName, m_fClickHitU, m_fClickHitV,
                          m_iClickHitFace);
    g_fScreenHoverTimer = 0.0f;
  }
}

void CMyD3DApplication::ExchangeViews(float dt) {
  m_fViewExchangeTimer += dt;
  if (!(m_fViewExchangeTimer > 1.0f && g_PickRequestCount == 0)) return;
  m_fViewExchangeTimer = 0.0f;
  const int iRole = m_HostConfig.iMasterSlaveInstr;
  const char* szFolder = m_RecorderStatus.szDataFolder;
  if (IsSlave(iRole)) SlaveDataExchange(szFolder);
  if ((iRole >= 100 && iRole <= 199) || iRole == 399) MasterDataExchange(szFolder);
  if (g_bRecording) {
    RecordDataExchange(szFolder);
    RefreshRecorderStatus();
  }
  if ((iRole >= 200 && iRole <= 399) || g_bRecording) {
    SlaveDataExchange(szFolder);
    RefreshRecorderStatus();
  }
}
