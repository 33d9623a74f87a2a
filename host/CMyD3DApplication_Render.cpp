// CMyD3DApplication: the frame's drawing on every monitor (scene, hover box, menus, hints, notices, map
// window) and on the map monitor and the overlays.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/HostApplication.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXFont.h"
#include "framework/CFreeCamera.h"
#include "scene/CXfileEntity.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CRoom.h"
#include "host/CSimModuleHolder.h"

namespace {

// The room group whose managed resources were evicted last (device-reset workaround).
int g_iEvictedRoomGroup = 0;
// Blink phases of "PAUSED" and of the synchronisation notice.
float g_fPausedBlinkTimer = 0.0f;
// Together with the wrap after drawing, the synchronisation notice first appears after 3.5 s. From
// then on it cycles every second: the timer runs from 3.0 to 4.0 and is visible only above 3.5.
float g_fSyncBlinkTimer = 0.0f;

// Edges of the hover box as pairs of its eight corners.
const WORD kHoverBoxEdges[24] = {0, 1, 0, 2, 0, 4, 7, 6, 7, 5, 7, 3, 1, 3, 1, 5, 2, 3, 2, 6, 4, 5, 4, 6};

// The state table of the first module, null when there is none.
CQtDataTable_Interface* FirstModuleTable() {
  if (g_SimModuleHolders.empty()) return nullptr;
  // Only the front holder is consulted, and its module pointer may be null.
  CSimModule* pModule = g_SimModuleHolders.front()->m_pSimModule;
  return pModule ? pModule->m_pQDT : nullptr;
}

}  // namespace

// Nothing is drawn while the scene reloads. The blink timers advance once per frame before any
// monitor is drawn and wrap only after all are drawn, so every monitor shows the same blink phase.
// The map monitor and the overlay buttons come last.
HRESULT CMyD3DApplication::RenderFrame() {
  if (m_bReloadingScene) return S_OK;
  const CHostConfig& c = m_HostConfig;
  if (c.bResetDXDeviceHack && g_iCurrentRoomGroup != g_iEvictedRoomGroup) {
    // After a change of room group the drivers get a frame to drop what they kept.
    g_iEvictedRoomGroup = g_iCurrentRoomGroup;
    // This frame draws nothing and leaves the blink timers untouched; drawing resumes on the next
    // frame, once the group is recorded as evicted.
    for (IDirect3DDevice9* pDevice : m_pd3dDevice)
      if (pDevice) pDevice->EvictManagedResources();
    return S_OK;
  }

  // The notices blink by the frame's time, whatever number of monitors shows them.
  if (m_bPaused) {
    g_fPausedBlinkTimer += m_fFrameElapsed;
  } else {
    g_fPausedBlinkTimer = 0.0f;
  }
  CQtDataTable_Interface* pFirstTable = FirstModuleTable();
  // The timer runs only while not paused and the first module's table reports a missing master
  // file; otherwise it is reset at once, which hides the notice.
  if (pFirstTable && pFirstTable->IsMasterFileMissing() && !m_bPaused) {
    g_fSyncBlinkTimer += m_fFrameElapsed;
  } else {
    g_fSyncBlinkTimer = 0.0f;
  }

  // The rendered count is clamped so the per-monitor arrays are never indexed past their slots.
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  for (int i = 0; i < iRendered; ++i)
    if (m_pd3dDevice[i]) RenderMonitor(i);

  // "PAUSED" shows above 0.5 and the timer wraps past 1.0, so it is visible for about half of each
  // second.
  if (g_fPausedBlinkTimer > 1.0f) g_fPausedBlinkTimer = 0.0f;
  if (g_fSyncBlinkTimer > 4.0f) g_fSyncBlinkTimer = 3.0f;

  // The configured count is clamped to 1..MAX_MONITOR_SLOTS, and its last slot is the map monitor.
  // For example, a count of 3 with 2 rendered monitors gives iLast 2, which lies beyond the
  // rendered ones, so slot 2 gets the map window.
  const int iMonitors = std::min(std::max(c.iMultiMonitorsMaxCount, 1), MAX_MONITOR_SLOTS);
  const int iLast = iMonitors - 1;
  IDirect3DDevice9* pMapDevice = m_pd3dDevice[iLast];
  if (c.bMultiMonitorsSet && !c.bMultiMonitor3D && iLast >= iRendered && pMapDevice) {
    // Only the render target is cleared here, to white when iMapBackGround is nonzero and to black
    // otherwise.
    if (pMapDevice->Clear(0, nullptr, D3DCLEAR_TARGET, c.iMapBackGround != 0 ? 0x00FFFFFF : 0x00000000, 1.0f,
                          0) == D3DERR_INVALIDCALL)
      OutputDebugStringA("Clear 2nd device error \n");
    if (SUCCEEDED(pMapDevice->BeginScene())) {
      RenderMapWindow(iLast, true);
      pMapDevice->EndScene();
    }
  }

  // The overlay buttons get their own scene on every configured monitor after all other drawing,
  // so they lie over it. A monitor is skipped when its device or container is missing or
  // BeginScene fails.
  for (int k = 0; k < iMonitors; ++k) {
    if (!m_pd3dDevice[k] || !m_apMonitorOverlayButtons[k]) continue;
    if (FAILED(m_pd3dDevice[k]->BeginScene())) continue;
    m_apMonitorOverlayButtons[k]->RenderButtons(3, -1);
    m_pd3dDevice[k]->EndScene();
  }
  return S_OK;
}

void CMyD3DApplication::RenderMonitor(int i) {
  const CHostConfig& c = m_HostConfig;
  IDirect3DDevice9* pDevice = m_pd3dDevice[i];
  // The clear colour differs whenever iLoadOnlySimModule is set (not -1); otherwise it follows
  // bBlackBackGround.
  const D3DCOLOR clear =
      c.iLoadOnlySimModule != -1 ? 0x00440044 : (c.bBlackBackGround ? 0x00000000 : 0x00808080);
  if (pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0) == D3DERR_INVALIDCALL)
    OutputDebugStringA("Clear device error \n");

  // The transpose must precede SetEffectCamera, which reads it. The effect receives monitor 0's
  // matrices only.
  D3DXMatrixTranspose(&m_mViewTransposed, &m_amView[i]);
  if (i == 0) SetEffectCamera();

  // A per-monitor lights-room override takes m_iSignalWord2; without one, the current room's
  // lights take m_iSignalWord.
  if (IsRoomIndex(m_aiLightsRoom[i]))
    g_aRooms[m_aiLightsRoom[i]].SetSceneLights(pDevice, m_pMainEntity, m_iSignalWord2);
  else if (IsRoomIndex(g_iCurrentRoom))
    g_aRooms[g_iCurrentRoom].SetSceneLights(pDevice, m_pMainEntity, m_iSignalWord);
  AimTorch(i);

  // Lights and the torch are already set, but if BeginScene fails nothing is drawn and no EndScene
  // is issued.
  if (FAILED(pDevice->BeginScene())) return;
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);

  // The menu containers draw their pass-2 buttons before the entity and their pass-1 buttons after
  // it.
  if (i == 0)
    for (CMySpriteButtonsContainter* pMenu : {m_pMapButtons, m_pMenuButtons})
      if (pMenu) pMenu->RenderButtons(2, g_iCurrentRoomGroup);

  RenderHoverBox(i);

  if (m_pMainEntity) {
    // The flag is copied on every frame, so a change in the configuration takes effect at the next
    // draw.
    m_pMainEntity->m_bRenderWithoutTextures = c.bRenderWithoutTextures;
    m_pMainEntity->Draw(i, m_aiRmbRoom[i], m_aiRmbRoomGroup[i]);
  }

  if (i == 0)
    for (CMySpriteButtonsContainter* pMenu : {m_pMapButtons, m_pMenuButtons})
      if (pMenu) pMenu->RenderButtons(1, g_iCurrentRoomGroup);

  if (m_pMainEntity && m_pMainEntity->m_pTransformObjects)
    m_pMainEntity->m_pTransformObjects->GlowClickableObject(m_szClickedObjectName, m_iClickedObjectModule);

  RenderObjectHint(i);
  DrawNotices(i);

  // With a single monitor, the map window is drawn inside monitor 0. With multiple monitors set,
  // RenderFrame draws it on the map monitor instead.
  if (i == 0 && !c.bMultiMonitorsSet && IsMenuWindowOpen()) RenderMapWindow(0, false);
  if (i == 0 && m_bAboutShown) DrawAboutText(0);
  if (m_bShowAllReadouts) DrawDebugInfo(i);

  pDevice->EndScene();
}

void CMyD3DApplication::SetEffectCamera() {
  ID3DXEffect* pEffect = m_pMainEntity ? m_pMainEntity->m_pEffect : nullptr;
  // Without the main entity's effect or camera 0, the effect keeps its previous values.
  if (!pEffect || !m_apCameras[0]) return;
  const D3DXVECTOR3& vPosition = m_apCameras[0]->GetPosition();
  const D3DXVECTOR3& vLook = m_apCameras[0]->GetLook();
  const D3DXVECTOR4 vCameraPosition(vPosition.x, vPosition.y, vPosition.z, 0.0f);
  const D3DXVECTOR4 vCameraLook(vLook.x, vLook.y, vLook.z, 0.0f);
  D3DXMATRIX mViewProjection;
  // D3DX uses row vectors, so view times projection gives the combined transform the effect
  // expects as g_mVP.
  D3DXMatrixMultiply(&mViewProjection, &m_amView[0], &m_amProjection[0]);
  pEffect->SetMatrix("g_mProjection", &m_amProjection[0]);
  pEffect->SetMatrix("g_mWorld", &m_mWorld);
  pEffect->SetMatrix("g_mView", &m_amView[0]);
  pEffect->SetMatrix("g_mViewT", &m_mViewTransposed);
  pEffect->SetVector("g_vCameraPosition", &vCameraPosition);
  pEffect->SetVector("g_vCameraLookDir", &vCameraLook);
  pEffect->SetMatrix("g_mVP", &mViewProjection);
}

void CMyD3DApplication::AimTorch(int i) {
  // Light 10 shines from just before the camera, along the ray under the cursor on the cursor's
  // monitor while no menu window is open, else along the view.
  IDirect3DDevice9* pDevice = m_pd3dDevice[i];
  // The torch is on for every monitor when the low nibble of m_iSignalWord is 2, and on monitors
  // above 0 also when that of m_iSignalWord2 is 2. For example, 0x12 gives 2.
  if (!((m_iSignalWord & 0xF) == 2 || ((m_iSignalWord2 & 0xF) == 2 && i > 0))) {
    pDevice->LightEnable(10, FALSE);
    return;
  }
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  D3DVIEWPORT9 viewport;
  pDevice->GetViewport(&viewport);
  D3DXVECTOR3 vNear, vFar;
  // The cursor, unprojected at depths 0 and 1 through this device's viewport, gives the near and
  // far points of the pick ray. Their difference is an unnormalised direction.
  const D3DXVECTOR3 vCursorNear(static_cast<float>(m_iMouseX), static_cast<float>(m_iMouseY), 0.0f);
  const D3DXVECTOR3 vCursorFar(static_cast<float>(m_iMouseX), static_cast<float>(m_iMouseY), 1.0f);
  D3DXVec3Unproject(&vNear, &vCursorNear, &viewport, &m_amProjection[i], &m_amView[i], &m_mWorld);
  D3DXVec3Unproject(&vFar, &vCursorFar, &viewport, &m_amProjection[i], &m_amView[i], &m_mWorld);
  D3DXVECTOR3 vPosition(0.0f, 0.0f, 0.0f), vLook(0.0f, 0.0f, 1.0f);
  if (m_apCameras[i]) {
    vPosition = m_apCameras[i]->GetPosition();
    vLook = m_apCameras[i]->GetLook();
  }
  // The light sits 5 units ahead of the camera along its look.
  g_SpotLight.Position = vPosition + 5.0f * vLook;
  bool bEnable = true;
  if (!IsMenuWindowOpen() && m_iCursorMonitor >= 0 && m_iCursorMonitor < iRendered) {
    g_SpotLight.Direction = vFar - vNear;
    // Only the monitor under the cursor keeps the torch lit while it follows the cursor ray.
    bEnable = i == m_iCursorMonitor;
  } else {
    g_SpotLight.Direction = vLook;
  }
  pDevice->SetLight(10, &g_SpotLight);
  pDevice->LightEnable(10, bEnable ? TRUE : FALSE);
}

void CMyD3DApplication::DrawNotices(int i) {
  if (!m_pFontLarge[i]) return;
  const LONG lWidth = static_cast<LONG>(m_aBackBufferDesc[i].Width);
  if (m_bPaused && g_fPausedBlinkTimer > 0.5f) {
    // Both notices share this rectangle at the top left.
    RECT rc = {10, 10, lWidth, 44};
    m_pFontLarge[i]->DrawTextA(nullptr, "PAUSED", -1, &rc, 0, 0xFFFF4040);
  }
  if (g_fSyncBlinkTimer > 3.5f) {
    RECT rc = {10, 10, lWidth, 44};
    m_pFontLarge[i]->DrawTextA(nullptr, "Waiting for sync with Brolt_101", -1, &rc, 0, 0xFFFF4040);
  }
}

void CMyD3DApplication::RenderHoverBox(int i) {
  if (m_HostConfig.iHideYellow3DZoomBoxes != 0 || !m_pMainEntity) return;
  SHighlightVertex aCorners[8];
  D3DXMATRIX mWorld;
  // The hover box is taken as absent when corner 0 has an x of exactly zero.
  CopyHoverMarks(nullptr, nullptr, aCorners, &mWorld);
  if (aCorners[0].position.x == 0.0f) return;

  IDirect3DDevice9* pDevice = m_pd3dDevice[i];
  pDevice->SetTexture(0, m_pMainEntity->m_apDefaultTexture[i]);
  pDevice->SetMaterial(&m_pMainEntity->m_HighlightMaterial);
  DWORD dwPreviousFVF = 0;
  // The vertex format is saved and restored around the draw, but the render states set here stay
  // changed.
  pDevice->GetFVF(&dwPreviousFVF);
  pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
  pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  pDevice->SetTransform(D3DTS_WORLD, &mWorld);
  // 24 indices over the 8 corners make the 12 edge lines.
  pDevice->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, 8, 12, kHoverBoxEdges, D3DFMT_INDEX16, aCorners,
                                  sizeof(SHighlightVertex));
  pDevice->SetFVF(dwPreviousFVF);
}

void CMyD3DApplication::RenderObjectHint(int i) {
  // This returns without drawing when help is off, the current room is outside the table, or that
  // room has no hints.
  if (!m_bHelpEnabled || !IsRoomIndex(g_iCurrentRoom) || g_aRooms[g_iCurrentRoom].iLastHint < 0) return;
  const float dt = m_fFrameElapsed;
  bool bShown = false;
  // The entry of room r, entry j, name slot k: 1 shown, 0 not this object, -1 help switched off.
  auto Try = [&](int r, int j, int k) {
    const int iResult =
        ShowObjectHint(HintEntryOf(r, j, k), dt, m_iMouseX, m_iMouseY, m_iClickedObjectModule, i);
    if (iResult == 1) {
      // The index packs room, slot and entry: r 3, k 2, j 15 gives 32015. This needs k below 10
      // and j below 1000.
      m_iHintTextIndex = r * 10000 + k * 1000 + j;
      bShown = true;
    } else if (iResult == -1) {
      // A description whose joint names no object would fail on every frame.
      if (m_pMenuButtons) m_pMenuButtons->ClearButtonChecked(MENUBUTTON_HELP);
      m_bHelpEnabled = false;
    }
    return iResult;
  };

  // With no remembered hint, the rooms of the clicked module in the current group are scanned,
  // every entry up to the clamped last hint and every non-empty name slot. The scan stops at the
  // first shown hint or when help is switched off.
  if (m_iHintTextIndex < 0) {
    for (int r = 0; r < ROOMS_COUNT && !bShown && m_bHelpEnabled; ++r) {
      const CRoom& room = g_aRooms[r];
      if (room.iSimModuleIndex != m_iClickedObjectModule ||
          GetRoomGroupId(room.sRoomsGroup) != g_iCurrentRoomGroup)
        continue;
      const int iLast = std::min(room.iLastHint, ROOM_HINTS_COUNT - 1);
      for (int j = 0; j <= iLast && !bShown && m_bHelpEnabled; ++j)
        for (int k = 0; k < 10 && !bShown && m_bHelpEnabled; ++k)
          if (room.sObjectName[k][j][0]) Try(r, j, k);
    }
  } else {
    // Decoding 32015 gives r 32015/10000 = 3, k 32 % 10 = 2 and j 15.
    const int r = m_iHintTextIndex / 10000, k = (m_iHintTextIndex / 1000) % 10, j = m_iHintTextIndex % 1000;
    // The remembered entry is tried again only while its room, entry and name are still valid.
    if (IsRoomIndex(r) && j < ROOM_HINTS_COUNT && g_aRooms[r].sObjectName[k][j][0]) Try(r, j, k);
  }
  // With no hint shown, the hint box is called with no entry.
  if (!bShown) DrawHintBox(nullptr, dt, m_iMouseX, m_iMouseY, true, i);
}

void CMyD3DApplication::RenderMapWindow(int i, bool bMapMonitor) {
  CMyTransformObjectContainter* pObjects = m_pMainEntity ? m_pMainEntity->m_pTransformObjects : nullptr;
  // A page room's map and list buttons, refreshed from the scene's objects.
  auto DrawPageRoom = [&](CRoom& room) {
    for (CMySpriteButtonsContainter* p : {room.pRoomMapBackground, room.pRoomMapSpriteButtons}) {
      if (!p) continue;
      if (pObjects) p->UpdateFromTransformObjects(pObjects);
      p->RenderButtons(1, g_iMapRoomGroup);
    }
  };

  // An open page takes precedence over the map room, in the order assessment, options, then
  // set-up. The set-up page additionally needs a map background.
  if (!g_bOptionsPageOpen && !g_bSetupPageOpen && !g_bAssessmentPageOpen) {
    if (IsRoomIndex(g_iMapRoom)) {
      CRoom& map = g_aRooms[g_iMapRoom];
      // Map coordinates are shifted by destination minus source to land on the screen.
      const int iOffsetX = map.iRoomMap_DestX - map.iRoomMap_SrcX;
      const int iOffsetY = map.iRoomMap_DestY - map.iRoomMap_SrcY;
      if (map.pRoomMapBackground && g_iMapRoomGroup >= 0) {
        CMySpriteButtonsContainter* pMap = map.pRoomMapBackground;
        if (pObjects) pMap->UpdateFromTransformObjects(pObjects);
        pMap->RenderButtons(1, g_iMapRoomGroup);
        const RECT& rcMarker = m_MapMarker.rcSource;
        pMap->DrawTextureRect(rcMarker.left, rcMarker.top, rcMarker.right, rcMarker.bottom,
                              m_MapMarker.ptDest.x + iOffsetX, m_MapMarker.ptDest.y + iOffsetY, 255);
        RECT rcHoverSource, rcHoverDest;
        CopyHoverMarks(&rcHoverSource, &rcHoverDest, nullptr, nullptr);
        // An empty hover rectangle draws no pulse.
        if (rcHoverSource.right > rcHoverSource.left && rcHoverSource.bottom > rcHoverSource.top) {
          // A pulse of 0.8 s.
          const int iAlpha = std::abs(static_cast<int>(m_fAppTime * 255.0f * 2.5f) % 510 - 255);
          pMap->DrawTextureRect(rcHoverSource.left, rcHoverSource.top, rcHoverSource.right,
                                rcHoverSource.bottom, rcHoverDest.left + iOffsetX, rcHoverDest.top + iOffsetY,
                                iAlpha);
        }
      }
      if (CMySpriteButtonsContainter* pDiagram = map.pRoomMapSpriteButtons) {
        if (pObjects) pDiagram->UpdateFromTransformObjects(pObjects);
        // The diagram is refreshed from the state table of every module that has one.
        for (auto& pHolder : g_SimModuleHolders)
          if (pHolder->m_pSimModule && pHolder->m_pSimModule->m_pQDT)
            pDiagram->UpdateFromDataTable(pHolder->m_pSimModule->m_pQDT);
        pDiagram->RenderButtons(1, g_iMapRoomGroup);
      }
      // On the map monitor, the texts are placed at the map's destination coordinates rather than
      // at the window offset.
      if (bMapMonitor)
        RenderModuleTexts(i, map.iRoomMap_DestX, map.iRoomMap_DestY, m_bShowAllReadouts, map.iSimModuleIndex);
      else
        RenderModuleTexts(i, iOffsetX, iOffsetY, m_bShowAllReadouts, map.iSimModuleIndex);
    }
  } else if (g_bAssessmentPageOpen && IsRoomIndex(g_iAssessmentRoom)) {
    DrawPageRoom(g_aRooms[g_iAssessmentRoom]);
  } else if (g_bOptionsPageOpen && IsRoomIndex(g_iOptionsRoom)) {
    DrawPageRoom(g_aRooms[g_iOptionsRoom]);
  } else if (g_bSetupPageOpen && IsRoomIndex(g_iSetupRoom) && g_aRooms[g_iSetupRoom].pRoomMapBackground) {
    DrawPageRoom(g_aRooms[g_iSetupRoom]);
  }

  // The menu containers draw their pass-3 buttons last, with the map room group, above the map
  // content.
  for (CMySpriteButtonsContainter* pMenu : {m_pMapButtons, m_pMenuButtons})
    if (pMenu) pMenu->RenderButtons(3, g_iMapRoomGroup);
}
