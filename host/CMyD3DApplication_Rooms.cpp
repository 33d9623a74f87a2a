// CMyD3DApplication: rooms and their groups, box views entered with or without a camera flight, the right and
// back buttons, map and zoom-box entries.
#include <cfloat>
#include <cmath>
#include <cstring>

#include <boost/format.hpp>

#include "host/HostApplication.h"
#include "framework/CFreeCamera.h"
#include "scene/CXfileEntity.h"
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

// The rooms a box view names: its own room, which the map shows, and the room the camera is in
// there (the destination room, or the own room when the destination is empty or the same);
// -1 for a name that no room has.
struct SViewRooms {
  bool bOwnRoom;  // no other destination room
  int iTarget;
  int iMap;
};

SViewRooms RoomsOfView(const SBoxView& V) {
  SViewRooms rooms;
  rooms.bOwnRoom = !V.sBoxViewDestRoomName[0] || std::strcmp(V.sBoxViewDestRoomName, V.sBoxViewRoomName) == 0;
  rooms.iMap = FindRoomByName(V.sBoxViewRoomName);
  rooms.iTarget = rooms.bOwnRoom ? rooms.iMap : FindRoomByName(V.sBoxViewDestRoomName);
  return rooms;
}

// A room that was found becomes the map room, with its group; -1 leaves the map room.
void SetMapRoom(int iRoom) {
  if (iRoom < 0) return;
  g_iMapRoom = iRoom;
  g_iMapRoomGroup = RoomGroupOf(iRoom);
}

// Whether the view is at the top level (its name contains its parent's), and its parent as the
// view to go back to when it names one.
void TakeParentOfView(CMyD3DApplication& app, const SBoxView& V) {
  app.m_bTopLevelView = Contains(V.sBoxView, V.sBoxViewParent);
  if (V.sBoxViewParent[0]) CopyString(app.m_szParentBoxView, V.sBoxViewParent);
}

// The 3D monitors from iFirstMonitor up to which the view gives a position: their flight
// targets and their cameras at the view's position and look at once.
void PlaceMonitorCameras(CMyD3DApplication& app, const SBoxView& V, int iFirstMonitor) {
  const int iRendered = app.RenderedMonitorCount();
  for (int m = iFirstMonitor; m < iRendered && m < MAX_MONITOR_SLOTS; ++m) {
    if (IsNone(V.vPos[m])) continue;
    app.m_avFlightToPos[m] = V.vPos[m];
    app.m_avFlightToLook[m] = V.vLook[m];
    if (app.m_apCameras[m]) app.m_apCameras[m]->SetPositionAndLook(V.vPos[m], V.vLook[m]);
  }
}

// Starts monitor 0's flight from where its camera stands (from the target when it has none).
void FlyMonitorZeroFromItsCamera(CMyD3DApplication& app, const D3DXVECTOR3& vToPos,
                                 const D3DXVECTOR3& vToLook, float fDuration, float fDelay) {
  CFreeCamera* pCamera = app.m_apCameras[0];
  const D3DXVECTOR3 vFromPos = pCamera ? pCamera->GetPosition() : vToPos;
  const D3DXVECTOR3 vFromLook = pCamera ? pCamera->GetLook() : vToLook;
  app.SetMonitorCamera(0, vFromPos, vFromLook, vToPos, vToLook, fDuration, fDelay);
}

// The zoom-out and back buttons (those the configuration shows) are checked while a view below
// the top level is shown: their action is available.
void ArmZoomOutAndBackButtons(CMyD3DApplication& app) {
  CMySpriteButtonsContainter* pMenu = app.m_pMenuButtons;
  if (!pMenu || app.m_bTopLevelView) return;
  const struct {
    bool bShown;
    int iButton;
  } buttons[] = {{app.m_HostConfig.bShowZoomOutButton, MENUBUTTON_ZOOM_OUT},
                 {app.m_HostConfig.bShowBackButton, MENUBUTTON_BACK}};
  for (const auto& button : buttons)
    if (button.bShown && !pMenu->IsButtonChecked(button.iButton)) pMenu->ToggleButtonChecked(button.iButton);
}

void ToggleMapWindow(CMySpriteButtonsContainter* pMenu) {
  pMenu->ToggleButtonChecked(MENUBUTTON_MAP_WINDOW);
  OnMapButton();
}

// After a click that changed the view: the published pick is forgotten and the cursor is the arrow.
void ForgetClickedObject(CMyD3DApplication& app) {
  app.m_szClickedObjectName[0] = '\0';
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// The entity's box name (which zoom boxes are shown and pickable).
void SetEntityBoxName(CXfileEntity* pEntity, const char* szBoxes) {
  if (pEntity) pEntity->SetBoxName(szBoxes);
}

void ShowRoomNotFound(HWND hOwner, const char* szRoom, const char* szView) {
  boost::format text("Room name '%1%' not found.\nPlease check '%2%' 'sBoxViewRoomName' in .sdi file.\n");
  MessageBoxA(hOwner, (text % szRoom % szView).str().c_str(), "ERROR", MB_OK);
}

// The room a map hot spot enters, with its group: the view's destination room (room 0 of group 0
// when there is none of that name), or else its own room, which becomes the map room.
int EnterMapViewRooms(const SBoxView& V, int* piGroup) {
  const SViewRooms rooms = RoomsOfView(V);
  if (rooms.bOwnRoom) {
    g_iMapRoom = rooms.iMap;
    if (IsRoomIndex(g_iMapRoom)) g_iMapRoomGroup = RoomGroupOf(g_iMapRoom);
    *piGroup = g_iMapRoomGroup;
    return g_iMapRoom;
  }
  if (rooms.iTarget >= 0) {
    *piGroup = RoomGroupOf(rooms.iTarget);
    return rooms.iTarget;
  }
  OutputDebugStringA("WARNING - Room not found in GetRoomId()!\n");
  *piGroup = 0;
  return 0;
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
  const CRoom& map = g_aRooms[iRoom];
  const SBoxView& V = map.RoomBoxViews[iView];
  CMySpriteButtonsContainter* pMenu = app->m_pMenuButtons;

  if (pMenu && pMenu->IsButtonChecked(MENUBUTTON_IAS)) pMenu->ToggleButtonChecked(MENUBUTTON_IAS);
  CopyString(g_szLastClickedBoxView, V.sBoxView);
  CopyString(app->m_szCurrentBoxView, V.sBoxView);

  if (V.sBoxViewStartPoint[0])
    for (int s = 0; s <= map.iLastBoxView && s < ROOM_BOXVIEWS_COUNT; ++s)
      if (std::strcmp(map.RoomBoxViews[s].sBoxView, V.sBoxViewStartPoint) == 0)
        app->ResetFovAndSetMonitorCamera(map.RoomBoxViews[s].vPos[0], map.RoomBoxViews[s].vLook[0], 0);
  SetEntityBoxName(app->m_pMainEntity, V.sBoxViewShowBoxes);

  int iNewGroup = 0;
  const int iNewRoom = EnterMapViewRooms(V, &iNewGroup);

  app->m_bPrevTopLevelView = app->m_bTopLevelView;
  TakeParentOfView(*app, V);
  app->SetViewMarker(V);
  if (!app->m_HostConfig.bForceShowDiagram && pMenu) ToggleMapWindow(pMenu);
  ForgetClickedObject(*app);

  FlyMonitorZeroFromItsCamera(*app, V.vPos[0], V.vLook[0], V.fBoxViewSpeed, V.fBoxViewForayDelay);
  PlaceMonitorCameras(*app, V, 1);

  g_iCurrentRoom = iNewRoom;
  g_iCurrentRoomGroup = iNewGroup;
  if (IsRoomIndex(iNewRoom)) CopyString(app->m_szCurrentRoomName, g_aRooms[iNewRoom].sRoomName);
  ArmZoomOutAndBackButtons(*app);
}

void EnterZoomBox(const char* szBoxName, int iModuleNo) {
  CMyD3DApplication* app = g_pApp;
  if (!app || !szBoxName) return;
  CopyString(g_szLastClickedBoxView, szBoxName);
  CopyString(app->m_szCurrentBoxView, szBoxName);
  app->m_bPrevTopLevelView = false;
  app->SetProjection(app->m_HostConfig.fCameraNearPlane, app->m_HostConfig.fCameraFarPlane);
  // The name is copied first: it may be the published pick that the entry empties.
  const std::string sBox = szBoxName;
  app->GoToRoom(sBox.c_str(), true, iModuleNo, false);
  ArmZoomOutAndBackButtons(*app);
  ForgetClickedObject(*app);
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

  D3DXVECTOR3 vTarget = V.vPos[0];
  if (Contains(V.sBoxView, "CONS_Mon")) vTarget.z = ComputeViewScale() + kConsoleViewZOffset;
  if (bFly)
    FlyIntoBoxView(R, V, vTarget);
  else
    EnterBoxViewAtOnce(R, V, vTarget);
}

void CMyD3DApplication::EnterBoxViewAtOnce(const CRoom& R, const SBoxView& V, const D3DXVECTOR3& vTarget) {
  TakeParentOfView(*this, V);
  SetEntityBoxName(m_pMainEntity, V.sBoxViewShowBoxes);

  // The room the view shows becomes the current room; a name no room has is reported and the
  // current room stays.
  const SViewRooms rooms = RoomsOfView(V);
  if (rooms.iTarget >= 0)
    g_iCurrentRoom = rooms.iTarget;
  else
    ShowRoomNotFound(m_ahMonitorWindow[0], V.sBoxViewRoomName, V.sBoxView);
  if (IsRoomIndex(g_iCurrentRoom))
    g_iCurrentRoomGroup = rooms.bOwnRoom ? GetRoomGroupId(R.sRoomsGroup) : RoomGroupOf(g_iCurrentRoom);
  if (rooms.bOwnRoom) {
    g_iMapRoom = g_iCurrentRoom;
    g_iMapRoomGroup = g_iCurrentRoomGroup;
  } else {
    SetMapRoom(rooms.iMap);
  }
  CopyString(m_szCurrentBoxView, V.sBoxView);
  CopyString(m_szCurrentRoomName, R.sRoomName);

  ApplyCurrentRoomLights();
  SetViewMarker(V);
  if (!IsNone(V.vPos[0])) ResetFovAndSetMonitorCamera(vTarget, V.vLook[0], 0);
  PlaceMonitorCameras(*this, V, 1);
}

bool CMyD3DApplication::PlaceFlightStart(const CRoom& R, const SBoxView& V) {
  const bool bOwnParent = std::strcmp(V.sBoxViewParent, V.sBoxView) == 0;
  const int iStart = V.sBoxViewStartPoint[0] ? FindViewInRoom(R, V.sBoxViewStartPoint) : -1;
  if (iStart >= 0) {
    ResetFovAndSetMonitorCamera(R.RoomBoxViews[iStart].vPos[0], R.RoomBoxViews[iStart].vLook[0], 0);
    // A top-level view that starts from itself is reached already.
    return !(bOwnParent && std::strcmp(V.sBoxViewStartPoint, V.sBoxView) == 0);
  }
  const int iParent = FindViewInRoom(R, V.sBoxViewParent);
  if (iParent >= 0) {
    const SBoxView& P = R.RoomBoxViews[iParent];
    if (bOwnParent) {
      // A top-level view is entered from itself: its room and map come with it.
      TakeParentOfView(*this, V);
      g_iMapRoom = g_iCurrentRoom;
      g_iMapRoomGroup = g_iCurrentRoomGroup;
      SetEntityBoxName(m_pMainEntity, P.sBoxViewShowBoxes);
      const int iRoom = FindRoomByName(P.sBoxViewRoomName);
      if (iRoom >= 0) g_iCurrentRoomGroup = RoomGroupOf(iRoom);
      ApplyCurrentRoomLights();
      SetViewMarker(P);
      if (iRoom >= 0) CopyString(m_szCurrentRoomName, g_aRooms[iRoom].sRoomName);
    }
    ResetFovAndSetMonitorCamera(P.vPos[0], P.vLook[0], 0);
  }
  // A top-level view without a start point flies nowhere.
  return !bOwnParent;
}

void CMyD3DApplication::FlyIntoBoxView(const CRoom& R, const SBoxView& V, const D3DXVECTOR3& vTarget) {
  if (!PlaceFlightStart(R, V)) return;
  SetEntityBoxName(m_pMainEntity, V.sBoxViewShowBoxes);

  // The current room index stays; its group, the map room and the room name follow the view.
  const SViewRooms rooms = RoomsOfView(V);
  if (rooms.iTarget >= 0) g_iCurrentRoomGroup = RoomGroupOf(rooms.iTarget);
  SetMapRoom(rooms.iMap);
  if (rooms.iTarget >= 0) CopyString(m_szCurrentRoomName, g_aRooms[rooms.iTarget].sRoomName);

  if (m_pMapButtons) {
    const char* szFirst = FirstBoxViewName(g_iMapRoom);
    m_pMapButtons->SelectButtonByCommand(MENUBUTTON_MAP_VIEWS, szFirst ? szFirst : "");
  }
  ApplyCurrentRoomLights();
  SetViewMarker(V);
  if (!IsNone(V.vPos[0])) FlyMonitorZeroFromItsCamera(*this, vTarget, V.vLook[0], V.fBoxViewSpeed, 0.3f);
  PlaceMonitorCameras(*this, V, 1);
  SetViewMarker(V);
  TakeParentOfView(*this, V);
  CopyString(m_szCurrentBoxView, V.sBoxView);
}

void CMyD3DApplication::JumpToBoxView(const char* szBoxViewName, int, int iModuleNo, bool bAnyGroup) {
  if (!szBoxViewName || !szBoxViewName[0]) return;
  int r = 0, v = 0;
  if (!FindBoxView(szBoxViewName, iModuleNo, bAnyGroup, &r, &v)) return;
  PlaceMonitorCameras(*this, g_aRooms[r].RoomBoxViews[v], 0);
}

void CMyD3DApplication::SetViewMarker(const SBoxView& view) {
  SetViewMarker(view.iBoxViewDiagX, view.iBoxViewDiagY, view.iBoxViewDiagWidth, view.iBoxViewDiagHeight,
                view.iBoxViewDiagDestX, view.iBoxViewDiagDestY);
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
  CopyString(m_szCurrentBoxView, m_szParentBoxView);
  g_iCurrentRoom = g_iMapRoom;
  g_iCurrentRoomGroup = g_iMapRoomGroup;
  const std::string sParent = m_szParentBoxView;
  GoToRoom(sParent.c_str(), false, -1, false);
}

namespace {

// With a menu window open on one monitor, the right button closes the first open page
// (assessment, options, set-up), or the map window when none is open.
void CloseFirstPageOrMapWindow(CMySpriteButtonsContainter* pMenu) {
  struct {
    bool* pbOpen;
    int iRoom;
    int iButton;
  } pages[] = {{&g_bAssessmentPageOpen, g_iAssessmentRoom, MENUBUTTON_ASSESSMENT_LIST},
               {&g_bOptionsPageOpen, g_iOptionsRoom, MENUBUTTON_OPTIONS_LIST},
               {&g_bSetupPageOpen, g_iSetupRoom, MENUBUTTON_SETUP_LIST}};
  for (auto& page : pages) {
    if (!*page.pbOpen) continue;
    *page.pbOpen = false;
    if (IsRoomIndex(page.iRoom) && g_aRooms[page.iRoom].pRoomMapSpriteButtons)
      g_aRooms[page.iRoom].pRoomMapSpriteButtons->ClearButtonChecked(page.iButton);
    return;
  }
  ToggleMapWindow(pMenu);
}

// The right and back buttons go up from a view in two halves, between which the right button
// may switch the map window: first the normal projection and no view marker, then the parent
// view in the map room with its room's name.
void LeaveViewForItsParent(CMyD3DApplication& app) {
  app.SetProjection(app.m_HostConfig.fCameraNearPlane, app.m_HostConfig.fCameraFarPlane);
  app.SetViewMarker(0, 0, 0, 0, 0, 0);
}
void EnterParentView(CMyD3DApplication& app) {
  app.ReturnToSavedRoom();
  if (IsRoomIndex(g_iCurrentRoom)) CopyString(app.m_szCurrentRoomName, g_aRooms[g_iCurrentRoom].sRoomName);
}

}  // namespace

void CMyD3DApplication::OnRButtonDown() {
  const CHostConfig& c = m_HostConfig;
  if (c.bTouchScreenHelp && GetMouseMessageSource()) return;
  m_sCommand = "3DApp_OnRButtonDown";
  const int iMonitor = m_iCursorMonitor;
  if (m_bSetupLoaded || (iMonitor >= 0 && iMonitor < MAX_MONITOR_SLOTS && m_aiRmbRoom[iMonitor] != -1))
    return;

  CMySpriteButtonsContainter* pMenu = m_pMenuButtons;
  if (pMenu && pMenu->IsButtonChecked(MENUBUTTON_IAS)) {
    pMenu->ToggleButtonChecked(MENUBUTTON_IAS);
    OnIASButton();
  }

  if (IsMenuWindowOpen() && !c.bMultiMonitorsSet) {
    if (!c.bForceShowDiagram) CloseFirstPageOrMapWindow(pMenu);
    ForgetClickedObject(*this);
    return;
  }

  LeaveViewForItsParent(*this);
  if (pMenu && m_bTopLevelView && !m_bPrevTopLevelView && !c.bMultiMonitorsSet) ToggleMapWindow(pMenu);
  EnterParentView(*this);
  if (m_bPrevTopLevelView && m_bTopLevelView && !c.bMultiMonitorsSet) {
    if (pMenu) ToggleMapWindow(pMenu);
    m_bPrevTopLevelView = false;
  }
  if (pMenu && m_bTopLevelView) pMenu->ClearButtonChecked(MENUBUTTON_ZOOM_OUT);
  ForgetClickedObject(*this);
}

void CMyD3DApplication::BackToParentView(int, int, int, int) {
  LeaveViewForItsParent(*this);
  EnterParentView(*this);
  if (m_pMenuButtons && m_bTopLevelView) m_pMenuButtons->ClearButtonChecked(MENUBUTTON_BACK);
  ForgetClickedObject(*this);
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
