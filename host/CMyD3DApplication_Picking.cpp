// CMyD3DApplication: the picking thread that finds the object and the map hot spot under the cursor, and its
// hand-over with the frame.
#include <chrono>
#include <cstring>

#include "host/HostApplication.h"
#include "scene/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"

std::atomic<bool> g_bPickingThreadRun{false};
std::atomic<int> g_PickRequestCount{0};
bool g_bPickAwaitingResult = false;

// The thread reads only what is safe beside the main thread: the snapshot (the current room
// included) and its own results (handed over by the request counter), the frame hierarchies (under the
// entity's hierarchy lock, which Pick and GetMeshBoxCorners take), the UV objects' names and hidden flags
// (under their picking lock), the room table's names, map rectangles and box views (changed only while the
// frames are paused) and the map container's window fit (set with the menus). What it writes for the drawing,
// the map hover marker and the entity's hover box, it writes under m_HoverLock.

void CMyD3DApplication::StartPickingThread() {
  if (m_PickingThread.joinable()) return;
  m_bPickFramesMoving = m_bFramesActive;
  g_bPickingThreadRun = true;
  m_PickingThread = std::thread([this] { HandlePickingRequest(); });
  // Above-normal priority is left to the system: an ordinary thread may not raise its own.
}

void CMyD3DApplication::StopPickingThread() {
  g_bPickingThreadRun = false;
  g_bPickAwaitingResult = false;
  // Wait for the thread to end before anything it reads is freed.
  if (m_PickingThread.joinable()) m_PickingThread.join();
  if (g_PickRequestCount > 0) --g_PickRequestCount;
}

void CMyD3DApplication::PauseRendering(bool bPause) {
  CD3DApplication::PauseRendering(bPause);
  m_bPickFramesMoving = m_bFramesActive;
}

void CMyD3DApplication::CopyHoverMarks(RECT* prcHoverSource, RECT* prcHoverDest, SHighlightVertex* pBox,
                                       D3DXMATRIX* pBoxWorld) {
  std::lock_guard<std::mutex> lock(m_HoverLock);
  if (prcHoverSource) *prcHoverSource = m_MapHover.rcSource;
  if (prcHoverDest) *prcHoverDest = m_MapHover.rcDest;
  if (m_pMainEntity && pBox)
    std::memcpy(pBox, m_pMainEntity->m_aHighlightBox, sizeof(m_pMainEntity->m_aHighlightBox));
  if (m_pMainEntity && pBoxWorld) *pBoxWorld = m_pMainEntity->m_mHighlightWorld;
}

void CMyD3DApplication::HandlePickingRequest() {
  // The entity's box name as it was at the last request served: the main thread changes the
  // entity's own name with the views.
  char szBoxName[sizeof(SPickSnapshot::szBoxName)] = "";
  while (g_bPickingThreadRun) {
    const SPickSnapshot& s = m_PickSnapshot;
    // Only a request seen here is served and lowered below: one raised meanwhile waits for the
    // next pass, whose snapshot is complete.
    const bool bRequest = g_PickRequestCount > 0;
    if (bRequest) std::memcpy(szBoxName, s.szBoxName, sizeof(szBoxName));
    if (bRequest && m_bPickFramesMoving && !g_bNo3D) {
      PickUnderCursor(s);
      FindMapHotSpot(s);
    }
    // The hover box follows the last result between requests too.
    if (CXfileEntity* pEntity = m_pMainEntity) UpdateHoverBox(*pEntity, szBoxName);
    if (bRequest) --g_PickRequestCount;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void CMyD3DApplication::PickUnderCursor(const SPickSnapshot& s) {
  // Nothing is under the cursor while a menu window covers the views or on a monitor without 3D.
  const int m = s.iMonitor;
  const bool bRendered = m >= 0 && m < RenderedMonitorCount() && m < MAX_MONITOR_SLOTS;
  if (s.bMenuWindowOpen || !bRendered || !m_pMainEntity) {
    m_szPickName[0] = '\0';
    m_szPickJointNames[0] = '\0';
    m_fPickV = 0.0f;
    m_iPickModule = -1;
    return;
  }
  DWORD dwFace = 0;
  m_pMainEntity->Pick(&s.viewport, m_pMainEntity->m_apFrameRoot[m], s.iMouseX, s.iMouseY, &s.mProjection,
                      &s.mView, false, s.iRmbRoom, s.iRmbRoomGroup, s.iCurrentRoom, s.iCurrentRoomGroup,
                      &m_fPickU, &m_fPickV, &dwFace, &m_iPickFrameMark, m_szPickName, m_szPickJointNames,
                      &m_iPickFrameFileNo, &m_iPickModule);
  m_iPickFace = static_cast<int>(dwFace);
}

void CMyD3DApplication::FindMapHotSpot(const SPickSnapshot& s) {
  const CHostConfig& c = m_HostConfig;
  const int iCount = c.iMultiMonitorsMaxCount;
  const int iMapMonitor = c.bMultiMonitor3D ? 0 : iCount - 1;
  std::lock_guard<std::mutex> lock(m_HoverLock);
  m_MapHover = SMapHoverMarker();
  const bool bMapShown =
      (s.bMapWindowOpen && !c.bMultiMonitorsSet) || (iCount > 1 && s.iMonitor == iMapMonitor);
  if (!bMapShown || !IsRoomIndex(s.iMapRoom)) return;
  const CRoom& map = g_aRooms[s.iMapRoom];
  if (!map.sRoomName[0] || !map.pRoomMapBackground) return;
  for (int j = 0; j <= map.iLastBoxView && j < ROOM_BOXVIEWS_COUNT; ++j) {
    const SBoxView& view = map.RoomBoxViews[j];
    if (!IsOnMapHotSpot(map, view, s.iMouseX, s.iMouseY)) continue;
    m_MapHover.rcSource = {view.iBoxViewDiagX, view.iBoxViewDiagY,
                           view.iBoxViewDiagX + view.iBoxViewDiagWidth,
                           view.iBoxViewDiagY + view.iBoxViewDiagHeight};
    m_MapHover.rcDest = {view.iBoxViewDiagDestX, view.iBoxViewDiagDestY,
                         view.iBoxViewDiagDestX + view.iBoxViewDiagWidth,
                         view.iBoxViewDiagDestY + view.iBoxViewDiagHeight};
  }
}

bool CMyD3DApplication::IsOnMapHotSpot(const CRoom& map, const SBoxView& view, int x, int y) {
  // Only views of the map room itself have a hot spot on its map.
  if (std::strcmp(view.sBoxViewRoomName, map.sRoomName) != 0) return false;
  CMySpriteButtonsContainter* pMap = map.pRoomMapBackground;
  const float fScale = pMap->GetScale();
  const int mx = x - map.iRoomMap_DestX + static_cast<int>(fScale * map.iRoomMap_SrcX);
  const int my = y - map.iRoomMap_DestY + static_cast<int>(fScale * map.iRoomMap_SrcY);
  return HitTestHoverMarker(pMap->m_bFitEnlarge, pMap->m_bFitShrink, fScale, mx, my, view.iBoxViewDiagX,
                            view.iBoxViewDiagY, view.iBoxViewDiagWidth, view.iBoxViewDiagHeight,
                            view.iBoxViewDiagDestX, view.iBoxViewDiagDestY);
}

void CMyD3DApplication::UpdateHoverBox(CXfileEntity& entity, const char* szBoxName) {
  CMyUVObjectContainter* pUV = entity.m_pUVObjects;
  const bool bBox = std::strstr(m_szPickName, szBoxName) && std::strstr(m_szPickName, "_box") &&
                    !(pUV && pUV->IsHidden(m_szPickName));
  SHighlightVertex aCorners[8];
  D3DXMATRIX mWorld;
  std::memset(&mWorld, 0, sizeof(mWorld));
  if (bBox) entity.GetMeshBoxCorners(nullptr, m_szPickName, aCorners, &mWorld, m_iPickModule);
  {
    std::lock_guard<std::mutex> lock(m_HoverLock);
    if (bBox) {
      std::memcpy(entity.m_aHighlightBox, aCorners, sizeof(aCorners));
      entity.m_mHighlightWorld = mWorld;
    } else {
      entity.m_aHighlightBox[0].position.x = 0.0f;
    }
  }
  // The pointer-over look of UV buttons under the cursor.
  if (pUV) pUV->SetMouseOver(m_szPickName);
}

void CMyD3DApplication::RequestPick() {
  if (!(m_fPickTimer > 0.125f) || g_PickRequestCount != 0) return;
  if (!m_bFlying && !m_bSetupLoading) {
    SPickSnapshot& s = m_PickSnapshot;
    const int m = m_iCursorMonitor;
    s.iMonitor = m;
    if (m >= 0 && m < MAX_MONITOR_SLOTS) {
      s.mProjection = m_amProjection[m];
      s.mView = m_amView[m];
      if (m_pd3dDevice[m]) m_pd3dDevice[m]->GetViewport(&s.viewport);
      s.iRmbRoom = m_aiRmbRoom[m];
      s.iRmbRoomGroup = m_aiRmbRoomGroup[m];
    }
    s.iCurrentRoom = g_iCurrentRoom;
    s.iCurrentRoomGroup = g_iCurrentRoomGroup;
    s.mWorld = m_mWorld;
    s.iMouseX = m_iMouseX;
    s.iMouseY = m_iMouseY;
    s.bMapWindowOpen = IsMapWindowOpen();
    s.bMenuWindowOpen = IsMenuWindowOpen();
    s.iMapRoom = g_iMapRoom;
    if (m_pMainEntity) CopyString(s.szBoxName, m_pMainEntity->GetBoxName().c_str());
    if (g_PickRequestCount == 0) {
      ++g_PickRequestCount;
      g_bPickAwaitingResult = true;
    }
  }
  m_fPickTimer = 0.0f;
  if ((m_HostConfig.iMasterSlaveInstr >= 200 && m_HostConfig.iMasterSlaveInstr <= 399) || g_bRecording) {
    RefreshRecorderStatus();
  }
}

void CMyD3DApplication::RefreshRecorderStatus() {
  SRecorderStatus& r = m_RecorderStatus;
  GetRecorderStatus(&r.iRecording, &r.iPlaying, &r.iLength, &r.iPosition, &r.iMode, &r.iStart, &r.iEnd,
                    &r.iNow, &r.view, &r.iStatus);
}

void CMyD3DApplication::PublishPick() {
  if (g_PickRequestCount != 0 || !(g_bPickAwaitingResult || m_iHintTextIndex < 0)) return;
  g_bPickAwaitingResult = false;
  m_fClickHitU = m_fPickU;
  m_fClickHitV = m_fPickV;
  m_iClickHitFace = m_iPickFace;
  m_iClickedFrameMark = m_iPickFrameMark;
  if (std::strcmp(m_szPickName, m_szClickedObjectName) != 0 ||
      std::strcmp(m_szPickJointNames, m_szClickedJointNames) != 0)
    m_iHintTextIndex = -1;
  CopyString(m_szClickedObjectName, m_szPickName);
  CopyString(m_szClickedJointNames, m_szPickJointNames);
  m_iClickedFrameFileNo = m_iPickFrameFileNo;
  m_iClickedObjectModule = m_iPickModule;
}
