// CMyD3DApplication: rooms and their groups, box views entered with or without a camera flight, the right and
// back buttons, map and zoom-box entries.
#include <cfloat>
#include <cmath>
#include <cstring>

#include <boost/format.hpp>

#include "shared/CMyD3DApplication.h"
#include "framework/CFreeCamera.h"
#include "framework/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"

int g_iMapRoom = 0;
int g_iMapRoomGroup = 0;

namespace {

// The z of a console view's monitor-0 position is the view scale plus this offset.
const float kConsoleViewZOffset = -2.589172840118408f;

bool IsNone(const D3DXVECTOR3& v) { return v == D3DXVECTOR3(0.0f, 0.0f, 0.0f); }

// True when szText contains szPart; an empty part is contained in every text.
bool Contains(const char* szText, const char* szPart) { return std::strstr(szText, szPart) != nullptr; }

// Index of the first view of the room named szName, -1 when none.
int FindViewInRoom(const CRoom& room, const char* szName) {
  for (int v = 0; v <= room.iLastBoxView && v < ROOM_BOXVIEWS_COUNT; ++v)
    if (std::strcmp(room.RoomBoxViews[v].sBoxView, szName) == 0) return v;
  return -1;
}

int RoomGroupOf(int iRoom) { return IsRoomIndex(iRoom) ? GetRoomGroupId(g_aRooms[iRoom].sRoomsGroup) : -1; }

void SetArrowCursor() { SetCursor(LoadCursorA(nullptr, IDC_ARROW)); }

// The entity's box name (which zoom boxes are shown and pickable); a pick on the picking thread
// reads it under the hierarchy lock.
void SetEntityBoxName(CXfileEntity* pEntity, const char* szBoxes) {
  if (!pEntity) return;
  std::lock_guard<std::recursive_mutex> lock(pEntity->m_HierarchyLock);
  CopyStringCch(pEntity->m_szBoxName, szBoxes, 50);
}

void ShowRoomNotFound(HWND hOwner, const char* szRoom, const char* szView) {
  boost::format text("Room name '%1%' not found.\nPlease check '%2%' 'sBoxViewRoomName' in .sdi file.\n");
  MessageBoxA(hOwner, (text % szRoom % szView).str().c_str(), "ERROR", MB_OK);
}

}  // namespace

int FindRoomByName(const char* szName) {
  if (!szName || !szName[0]) return -1;
  for (int r = 0; r < ROOMS_COUNT; ++r)
    if (std::strcmp(g_aRooms[r].sRoomName, szName) == 0) return r;
  return -1;
}

const char* FirstBoxViewName(int iRoom) {
  if (!IsRoomIndex(iRoom) || !g_aRooms[iRoom].RoomBoxViews[0].sBoxView[0]) return nullptr;
  return g_aRooms[iRoom].RoomBoxViews[0].sBoxView;
}

void GoToRoom(const char* szBoxViewName, bool bFly, int iModuleNo, bool bAnyGroup) {
  if (g_pApp) g_pApp->GoToRoom(szBoxViewName, bFly, iModuleNo, bAnyGroup);
}

void EnterBoxViewFromMap(int iRoom, int iView) {
  CMyD3DApplication* app = g_pApp;
  if (!app || !IsRoomIndex(iRoom) || iView < 0 || iView >= ROOM_BOXVIEWS_COUNT) return;
  const CHostConfig& c = app->m_HostConfig;
  const SBoxView& V = g_aRooms[iRoom].RoomBoxViews[iView];
  CMySpriteButtonsContainter* pMenu = app->m_pMenuButtons;

  if (pMenu && pMenu->IsButtonChecked(1005)) pMenu->ToggleButtonChecked(1005);
  CopyStringCch(g_szLastClickedBoxView, V.sBoxView, 50);
  CopyStringCch(app->m_szCurrentBoxView, V.sBoxView, 50);

  if (V.sBoxViewStartPoint[0]) {
    const CRoom& map = g_aRooms[iRoom];
    for (int s = 0; s <= map.iLastBoxView && s < ROOM_BOXVIEWS_COUNT; ++s)
      if (std::strcmp(map.RoomBoxViews[s].sBoxView, V.sBoxViewStartPoint) == 0)
        app->ResetFovAndSetMonitorCamera(map.RoomBoxViews[s].vPos[0], map.RoomBoxViews[s].vLook[0], 0);
  }
  SetEntityBoxName(app->m_pMainEntity, V.sBoxViewShowBoxes);

  int iNewRoom = 0, iNewGroup = 0;
  if (V.sBoxViewDestRoomName[0] && std::strcmp(V.sBoxViewDestRoomName, V.sBoxViewRoomName) != 0) {
    iNewRoom = FindRoomByName(V.sBoxViewDestRoomName);
    if (iNewRoom >= 0) {
      iNewGroup = RoomGroupOf(iNewRoom);
    } else {
      OutputDebugStringA("WARNING - Room not found in GetRoomId()!\n");
      iNewRoom = 0;
      iNewGroup = 0;
    }
  } else {
    g_iMapRoom = FindRoomByName(V.sBoxViewRoomName);
    if (IsRoomIndex(g_iMapRoom)) g_iMapRoomGroup = RoomGroupOf(g_iMapRoom);
    iNewRoom = g_iMapRoom;
    iNewGroup = g_iMapRoomGroup;
  }

  app->m_bPrevTopLevelView = app->m_bTopLevelView;
  app->m_bTopLevelView = Contains(V.sBoxView, V.sBoxViewParent);
  if (V.sBoxViewParent[0]) CopyStringCch(app->m_szParentBoxView, V.sBoxViewParent, 50);

  app->SetViewMarker(V.iBoxViewDiagX, V.iBoxViewDiagY, V.iBoxViewDiagWidth, V.iBoxViewDiagHeight,
                     V.iBoxViewDiagDestX, V.iBoxViewDiagDestY);
  if (!c.bForceShowDiagram && pMenu) {
    pMenu->ToggleButtonChecked(1002);
    OnMapButton();
  }
  app->m_szClickedObjectName[0] = '\0';
  SetArrowCursor();

  CFreeCamera* pCamera = app->m_apCameras[0];
  const D3DXVECTOR3 vFromPos = pCamera ? pCamera->GetPosition() : V.vPos[0];
  const D3DXVECTOR3 vFromLook = pCamera ? pCamera->GetLook() : V.vLook[0];
  app->SetMonitorCamera(0, vFromPos, vFromLook, V.vPos[0], V.vLook[0], V.fBoxViewSpeed, V.fBoxViewForayDelay);
  const int iRendered = app->RenderedMonitorCount();
  for (int m = 1; m < iRendered && m < MAX_MONITOR_SLOTS; ++m) {
    if (IsNone(V.vPos[m])) continue;
    app->m_avFlightToPos[m] = V.vPos[m];
    app->m_avFlightToLook[m] = V.vLook[m];
    if (app->m_apCameras[m]) app->m_apCameras[m]->SetPositionAndLook(V.vPos[m], V.vLook[m]);
  }

  g_iCurrentRoom = iNewRoom;
  g_iCurrentRoomGroup = iNewGroup;
  if (IsRoomIndex(iNewRoom)) CopyStringCch(app->m_szCurrentRoomName, g_aRooms[iNewRoom].sRoomName, 100);

  if (pMenu && app->m_HostConfig.bShowZoomOutButton && !app->m_bTopLevelView && !pMenu->IsButtonChecked(1007))
    pMenu->ToggleButtonChecked(1007);
  if (pMenu && app->m_HostConfig.bShowBackButton && !app->m_bTopLevelView && !pMenu->IsButtonChecked(1018))
    pMenu->ToggleButtonChecked(1018);
}

void EnterZoomBox(const char* szBoxName, int iModuleNo) {
  CMyD3DApplication* app = g_pApp;
  if (!app || !szBoxName) return;
  CopyStringCch(g_szLastClickedBoxView, szBoxName, 50);
  CopyStringCch(app->m_szCurrentBoxView, szBoxName, 50);
  app->m_bPrevTopLevelView = false;
  app->SetProjection(app->m_HostConfig.fCameraNearPlane, app->m_HostConfig.fCameraFarPlane);
  // The name is copied first: it may be the published pick that the entry empties.
  const std::string sBox = szBoxName;
  app->GoToRoom(sBox.c_str(), true, iModuleNo, false);
  CMySpriteButtonsContainter* pMenu = app->m_pMenuButtons;
  if (pMenu && app->m_HostConfig.bShowZoomOutButton && !app->m_bTopLevelView && !pMenu->IsButtonChecked(1007))
    pMenu->ToggleButtonChecked(1007);
  if (pMenu && app->m_HostConfig.bShowBackButton && !app->m_bTopLevelView && !pMenu->IsButtonChecked(1018))
    pMenu->ToggleButtonChecked(1018);
  app->m_szClickedObjectName[0] = '\0';
  SetArrowCursor();
}

void CMyD3DApplication::ApplyCurrentRoomLights() {
  if (!IsRoomIndex(g_iCurrentRoom)) return;
  const int iRendered = RenderedMonitorCount();
  for (int i = 0; i < iRendered && i < MAX_MONITOR_SLOTS; ++i)
    g_aRooms[g_iCurrentRoom].SetSceneLights(m_pd3dDevice[i], m_pMainEntity, m_iSignalWord);
}

void CMyD3DApplication::SetMonitorCamera(int iMonitor, D3DXVECTOR3 vFromPos, D3DXVECTOR3 vFromLook,
                                         D3DXVECTOR3 vToPos, D3DXVECTOR3 vToLook, float fDuration,
                                         float fDelay) {
  if (iMonitor < 0 || iMonitor >= MAX_MONITOR_SLOTS) return;
  m_bFlightFixedRate = false;
  m_fFlightDelay = fDelay;
  m_fFlightTimeOffset = -fDelay;
  CFreeCamera* pCamera = m_apCameras[iMonitor];
  if (pCamera) pCamera->SetPositionAndLook(vFromPos, vFromLook);
  m_avFlightFromLook[iMonitor] = vFromLook;
  m_avFlightToPos[iMonitor] = vToPos;
  m_avFlightToLook[iMonitor] = vToLook;
  // A duration that is not above zero (a speed of 0 in a scene description) would stop the
  // flight from ever ending, and all input with it: such a flight ends at its first step.
  m_fFlightRate = fDuration > 0.0f ? 1.0f / fDuration : FLT_MAX;
  m_vFlightPosStep = D3DXVECTOR3(std::fabs(vToPos.x - vFromPos.x), std::fabs(vToPos.y - vFromPos.y),
                                 std::fabs(vToPos.z - vFromPos.z));
  m_vFlightLookStep = D3DXVECTOR3(std::fabs(vToLook.x - vFromLook.x), std::fabs(vToLook.y - vFromLook.y),
                                  std::fabs(vToLook.z - vFromLook.z));
  m_bFlying = true;
  m_fFlightStartTime = m_fAppTime;
  m_avFlightLook[iMonitor] = pCamera ? pCamera->GetLook() : vFromLook;
}

void CMyD3DApplication::ResetFovAndSetMonitorCamera(D3DXVECTOR3 vPos, D3DXVECTOR3 vLook, int) {
  SetProjection(m_HostConfig.fCameraNearPlane, m_HostConfig.fCameraFarPlane);
  SetMonitorCamera(0, vPos, vLook, vPos, vLook, 1.0f, 0.3f);
  m_bFlying = false;
}

namespace {

// The box-view search: the first view of that name (and module) in the rooms of the current
// room group, or of any room. Without a match view 0 of the current room; false when the current
// room is not a room either. The group is the one drawn and picked: after a flight into another
// room's group (a door's zoom box) the current room index still names the room left behind, and
// the zoom boxes the trainee clicks belong to the group that is shown.
bool FindBoxView(const char* szName, int iModuleNo, bool bAnyGroup, int* piRoom, int* piView) {
  *piRoom = g_iCurrentRoom;
  *piView = 0;
  const int iGroup = g_iCurrentRoomGroup;
  for (int r = 0; r < ROOMS_COUNT; ++r) {
    if (!bAnyGroup && GetRoomGroupId(g_aRooms[r].sRoomsGroup) != iGroup) continue;
    for (int v = 0; v <= g_aRooms[r].iLastBoxView && v < ROOM_BOXVIEWS_COUNT; ++v) {
      const SBoxView& view = g_aRooms[r].RoomBoxViews[v];
      if (iModuleNo != -1 && iModuleNo != view.iSimModuleIndex) continue;
      if (std::strcmp(view.sBoxView, szName) != 0) continue;
      *piRoom = r;
      *piView = v;
      return true;
    }
  }
  return IsRoomIndex(*piRoom);
}

}  // namespace

void CMyD3DApplication::GoToRoom(const char* szBoxViewName, bool bFly, int iModuleNo, bool bAnyGroup) {
  if (!szBoxViewName || !szBoxViewName[0]) return;
  int r = 0, v = 0;
  // An unknown view while the current room lies outside the table has nothing to enter.
  if (!FindBoxView(szBoxViewName, iModuleNo, bAnyGroup, &r, &v)) return;
  const CRoom& R = g_aRooms[r];
  const SBoxView& V = R.RoomBoxViews[v];
  const int iRendered = RenderedMonitorCount();

  D3DXVECTOR3 vTarget = V.vPos[0];
  if (Contains(V.sBoxView, "CONS_Mon")) vTarget.z = ComputeViewScale() + kConsoleViewZOffset;

  auto PlaceOtherMonitors = [&] {
    for (int m = 1; m < iRendered && m < MAX_MONITOR_SLOTS; ++m) {
      if (IsNone(V.vPos[m])) continue;
      m_avFlightToPos[m] = V.vPos[m];
      m_avFlightToLook[m] = V.vLook[m];
      if (m_apCameras[m]) m_apCameras[m]->SetPositionAndLook(V.vPos[m], V.vLook[m]);
    }
  };
  auto SetBoxName = [&](const char* szBoxes) { SetEntityBoxName(m_pMainEntity, szBoxes); };

  if (!bFly) {
    m_bTopLevelView = Contains(V.sBoxView, V.sBoxViewParent);
    if (V.sBoxViewParent[0]) CopyStringCch(m_szParentBoxView, V.sBoxViewParent, 50);
    SetBoxName(V.sBoxViewShowBoxes);

    const int iOld = g_iCurrentRoom;
    if (!V.sBoxViewDestRoomName[0] || std::strcmp(V.sBoxViewDestRoomName, V.sBoxViewRoomName) == 0) {
      g_iCurrentRoom = FindRoomByName(V.sBoxViewRoomName);
      if (g_iCurrentRoom < 0) {
        ShowRoomNotFound(m_ahMonitorWindow[0], V.sBoxViewRoomName, V.sBoxView);
        g_iCurrentRoom = iOld;
      }
      if (IsRoomIndex(g_iCurrentRoom)) g_iCurrentRoomGroup = GetRoomGroupId(R.sRoomsGroup);
      g_iMapRoom = g_iCurrentRoom;
      g_iMapRoomGroup = g_iCurrentRoomGroup;
    } else {
      g_iCurrentRoom = FindRoomByName(V.sBoxViewDestRoomName);
      if (g_iCurrentRoom < 0) {
        ShowRoomNotFound(m_ahMonitorWindow[0], V.sBoxViewRoomName, V.sBoxView);
        g_iCurrentRoom = iOld;
      }
      if (IsRoomIndex(g_iCurrentRoom)) g_iCurrentRoomGroup = RoomGroupOf(g_iCurrentRoom);
      const int iMap = FindRoomByName(V.sBoxViewRoomName);
      if (iMap >= 0) {
        g_iMapRoom = iMap;
        g_iMapRoomGroup = RoomGroupOf(iMap);
      }
    }
    CopyStringCch(m_szCurrentBoxView, V.sBoxView, 50);
    CopyStringCch(m_szCurrentRoomName, R.sRoomName, 100);

    ApplyCurrentRoomLights();
    SetViewMarker(V.iBoxViewDiagX, V.iBoxViewDiagY, V.iBoxViewDiagWidth, V.iBoxViewDiagHeight,
                  V.iBoxViewDiagDestX, V.iBoxViewDiagDestY);
    if (!IsNone(V.vPos[0])) ResetFovAndSetMonitorCamera(vTarget, V.vLook[0], 0);
    PlaceOtherMonitors();
    return;
  }

  // With a flight: first where it starts.
  bool bStarted = false;
  const int iStart = V.sBoxViewStartPoint[0] ? FindViewInRoom(R, V.sBoxViewStartPoint) : -1;
  const bool bOwnParent = std::strcmp(V.sBoxViewParent, V.sBoxView) == 0;
  if (iStart >= 0) {
    ResetFovAndSetMonitorCamera(R.RoomBoxViews[iStart].vPos[0], R.RoomBoxViews[iStart].vLook[0], 0);
    bStarted = true;
  } else {
    const int iParent = FindViewInRoom(R, V.sBoxViewParent);
    if (iParent >= 0) {
      const SBoxView& P = R.RoomBoxViews[iParent];
      if (bOwnParent) {
        m_bTopLevelView = true;
        if (V.sBoxViewParent[0]) CopyStringCch(m_szParentBoxView, V.sBoxViewParent, 50);
        g_iMapRoom = g_iCurrentRoom;
        g_iMapRoomGroup = g_iCurrentRoomGroup;
        SetBoxName(P.sBoxViewShowBoxes);
        const int iRoom = FindRoomByName(P.sBoxViewRoomName);
        if (iRoom >= 0) g_iCurrentRoomGroup = RoomGroupOf(iRoom);
        ApplyCurrentRoomLights();
        SetViewMarker(P.iBoxViewDiagX, P.iBoxViewDiagY, P.iBoxViewDiagWidth, P.iBoxViewDiagHeight,
                      P.iBoxViewDiagDestX, P.iBoxViewDiagDestY);
        if (iRoom >= 0) CopyStringCch(m_szCurrentRoomName, g_aRooms[iRoom].sRoomName, 100);
      }
      ResetFovAndSetMonitorCamera(P.vPos[0], P.vLook[0], 0);
    }
  }
  if (bOwnParent && (!bStarted || std::strcmp(V.sBoxViewStartPoint, V.sBoxView) == 0)) return;

  SetBoxName(V.sBoxViewShowBoxes);
  int iTarget = -1;
  if (!V.sBoxViewDestRoomName[0] || std::strcmp(V.sBoxViewDestRoomName, V.sBoxViewRoomName) == 0) {
    iTarget = FindRoomByName(V.sBoxViewRoomName);
    if (iTarget >= 0) {
      g_iCurrentRoomGroup = g_iMapRoomGroup = RoomGroupOf(iTarget);
      g_iMapRoom = iTarget;
    }
  } else {
    iTarget = FindRoomByName(V.sBoxViewDestRoomName);
    if (iTarget >= 0) g_iCurrentRoomGroup = RoomGroupOf(iTarget);
    const int iMap = FindRoomByName(V.sBoxViewRoomName);
    if (iMap >= 0) {
      g_iMapRoom = iMap;
      g_iMapRoomGroup = RoomGroupOf(iMap);
    }
  }
  if (iTarget >= 0) CopyStringCch(m_szCurrentRoomName, g_aRooms[iTarget].sRoomName, 100);

  if (m_pMapButtons) {
    const char* szFirst = FirstBoxViewName(g_iMapRoom);
    m_pMapButtons->SelectButtonByCommand(999, szFirst ? szFirst : "");
  }
  ApplyCurrentRoomLights();
  SetViewMarker(V.iBoxViewDiagX, V.iBoxViewDiagY, V.iBoxViewDiagWidth, V.iBoxViewDiagHeight,
                V.iBoxViewDiagDestX, V.iBoxViewDiagDestY);
  if (!IsNone(V.vPos[0])) {
    CFreeCamera* pCamera = m_apCameras[0];
    const D3DXVECTOR3 vFromPos = pCamera ? pCamera->GetPosition() : vTarget;
    const D3DXVECTOR3 vFromLook = pCamera ? pCamera->GetLook() : V.vLook[0];
    SetMonitorCamera(0, vFromPos, vFromLook, vTarget, V.vLook[0], V.fBoxViewSpeed, 0.3f);
  }
  PlaceOtherMonitors();
  SetViewMarker(V.iBoxViewDiagX, V.iBoxViewDiagY, V.iBoxViewDiagWidth, V.iBoxViewDiagHeight,
                V.iBoxViewDiagDestX, V.iBoxViewDiagDestY);
  m_bTopLevelView = Contains(V.sBoxView, V.sBoxViewParent);
  if (V.sBoxViewParent[0]) CopyStringCch(m_szParentBoxView, V.sBoxViewParent, 50);
  CopyStringCch(m_szCurrentBoxView, V.sBoxView, 50);
}

void CMyD3DApplication::JumpToBoxView(const char* szBoxViewName, int, int iModuleNo, bool bAnyGroup) {
  if (!szBoxViewName || !szBoxViewName[0]) return;
  int r = 0, v = 0;
  if (!FindBoxView(szBoxViewName, iModuleNo, bAnyGroup, &r, &v)) return;
  const SBoxView& V = g_aRooms[r].RoomBoxViews[v];
  const int iRendered = RenderedMonitorCount();
  for (int m = 0; m < iRendered && m < MAX_MONITOR_SLOTS; ++m) {
    if (IsNone(V.vPos[m])) continue;
    m_avFlightToPos[m] = V.vPos[m];
    m_avFlightToLook[m] = V.vLook[m];
    if (m_apCameras[m]) m_apCameras[m]->SetPositionAndLook(V.vPos[m], V.vLook[m]);
  }
}

namespace {

// Sets the monitor's room override from a room name: an unknown room is reported and leaves
// the entry; a monitor outside the per-monitor arrays is refused the same way.
void SetMonitorRoomOverride(HWND hOwner, int iMonitor, const char* szRoomName, const char* szOperation,
                            int* aiRoom, int* aiGroup) {
  const int r = FindRoomByName(szRoomName);
  if (r < 0 || iMonitor < 0 || iMonitor >= MAX_MONITOR_SLOTS) {
    boost::format text(r < 0 ? "Room name '%1%' in %2%() not found.\n"
                             : "Monitor %3% in %2%() does not exist.\n");
    text.exceptions(boost::io::no_error_bits);
    MessageBoxA(hOwner, (text % (szRoomName ? szRoomName : "") % szOperation % iMonitor).str().c_str(),
                "ERROR", MB_OK);
    return;
  }
  aiRoom[iMonitor] = r;
  if (aiRoom[iMonitor] >= 0) aiGroup[iMonitor] = RoomGroupOf(r);
}

}  // namespace

void CMyD3DApplication::D3DApp_ForceAndBlockRMB_RoomNameForMonitor(int iMonitor, const char* szRoomName) {
  SetMonitorRoomOverride(m_ahMonitorWindow[0], iMonitor, szRoomName,
                         "D3DApp_ForceAndBlockRMB_RoomNameForMonitor", m_aiRmbRoom, m_aiRmbRoomGroup);
}

void CMyD3DApplication::D3DApp_BlockLights_RoomNameForMonitor(int iMonitor, const char* szRoomName) {
  SetMonitorRoomOverride(m_ahMonitorWindow[0], iMonitor, szRoomName, "D3DApp_BlockLights_RoomNameForMonitor",
                         m_aiLightsRoom, m_aiLightsRoomGroup);
}

void CMyD3DApplication::ReturnToSavedRoom() {
  CopyStringCch(m_szCurrentBoxView, m_szParentBoxView, 50);
  g_iCurrentRoom = g_iMapRoom;
  g_iCurrentRoomGroup = g_iMapRoomGroup;
  const std::string sParent = m_szParentBoxView;
  GoToRoom(sParent.c_str(), false, -1, false);
}

void CMyD3DApplication::OnRButtonDown() {
  const CHostConfig& c = m_HostConfig;
  if (c.bTouchScreenHelp && GetMouseMessageSource()) return;
  m_sCommand = "3DApp_OnRButtonDown";
  const int iMonitor = m_iCursorMonitor;
  if (m_bSetupLoaded || (iMonitor >= 0 && iMonitor < MAX_MONITOR_SLOTS && m_aiRmbRoom[iMonitor] != -1))
    return;

  CMySpriteButtonsContainter* pMenu = m_pMenuButtons;
  if (pMenu && pMenu->IsButtonChecked(1005)) {
    pMenu->ToggleButtonChecked(1005);
    OnIASButton();
  }

  const bool bMenuOpen = pMenu && (pMenu->IsButtonChecked(1002) || pMenu->IsButtonChecked(1006));
  if (bMenuOpen && !c.bMultiMonitorsSet) {
    if (!c.bForceShowDiagram) {
      // The first open page closes; with none open the map window does.
      struct {
        bool* pbOpen;
        int iRoom;
        int iButton;
      } pages[] = {{&g_bAssessmentPageOpen, g_iAssessmentRoom, 2002},
                   {&g_bOptionsPageOpen, g_iOptionsRoom, 2000},
                   {&g_bSetupPageOpen, g_iSetupRoom, 2001}};
      bool bClosed = false;
      for (auto& page : pages) {
        if (!*page.pbOpen) continue;
        *page.pbOpen = false;
        if (IsRoomIndex(page.iRoom) && g_aRooms[page.iRoom].pRoomMapSpriteButtons)
          g_aRooms[page.iRoom].pRoomMapSpriteButtons->ClearButtonChecked(page.iButton);
        bClosed = true;
        break;
      }
      if (!bClosed) {
        pMenu->ToggleButtonChecked(1002);
        OnMapButton();
      }
    }
    m_szClickedObjectName[0] = '\0';
    SetArrowCursor();
    return;
  }

  SetProjection(c.fCameraNearPlane, c.fCameraFarPlane);
  SetViewMarker(0, 0, 0, 0, 0, 0);
  if (pMenu && m_bTopLevelView && !m_bPrevTopLevelView && !c.bMultiMonitorsSet) {
    pMenu->ToggleButtonChecked(1002);
    OnMapButton();
  }
  ReturnToSavedRoom();
  if (IsRoomIndex(g_iCurrentRoom))
    CopyStringCch(m_szCurrentRoomName, g_aRooms[g_iCurrentRoom].sRoomName, 100);
  if (m_bPrevTopLevelView && m_bTopLevelView && !c.bMultiMonitorsSet) {
    if (pMenu) {
      pMenu->ToggleButtonChecked(1002);
      OnMapButton();
    }
    m_bPrevTopLevelView = false;
  }
  if (pMenu && m_bTopLevelView) pMenu->ClearButtonChecked(1007);
  m_szClickedObjectName[0] = '\0';
  SetArrowCursor();
}

void CMyD3DApplication::BackToParentView(int, int, int, int) {
  SetProjection(m_HostConfig.fCameraNearPlane, m_HostConfig.fCameraFarPlane);
  SetViewMarker(0, 0, 0, 0, 0, 0);
  ReturnToSavedRoom();
  if (IsRoomIndex(g_iCurrentRoom))
    CopyStringCch(m_szCurrentRoomName, g_aRooms[g_iCurrentRoom].sRoomName, 100);
  if (m_pMenuButtons && m_bTopLevelView) m_pMenuButtons->ClearButtonChecked(1018);
  m_szClickedObjectName[0] = '\0';
  SetArrowCursor();
}

void CMyD3DApplication::CursorToMapPosition(int* px, int* py) {
  if (!m_pMapButtons || !IsRoomIndex(g_iMapRoom)) return;
  CMySpriteButtonsContainter* pMap = g_aRooms[g_iMapRoom].pRoomMapBackground;
  if (!pMap) return;
  const float s = pMap->GetScale();
  if (!((s > 1.0f && m_HostConfig.bDiagToFullscreen) || (s < 1.0f && m_HostConfig.bDiagToLowRes))) return;
  int aiOffset[2];
  m_pMapButtons->GetOffset(aiOffset);
  const float ox = aiOffset[0] - pMap->m_fOffsetX * s;
  const float oy = aiOffset[1] - pMap->m_fOffsetY * s;
  *px = static_cast<int>(std::trunc((*px - ox) / s));
  *py = static_cast<int>(std::trunc((*py - oy) / s));
}
