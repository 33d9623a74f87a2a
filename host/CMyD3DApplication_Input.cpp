// CMyD3DApplication: the window procedure's handling of mouse, touch and window messages in the 3D views and
// menus.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostApplication.h"
#include "framework/CFreeCamera.h"
#include "scene/CXfileEntity.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CopyTextToClipboard.h"
#include "scene/CRoom.h"
#include "host/CSimModuleHolder.h"

char g_szLastClickedBoxView[ROOM_NAME_LENGTH] = "";
char g_szBookmarkedBoxView[ROOM_NAME_LENGTH] = "";
int g_iPinchStartDistance = -1;
bool g_bPinchDone = false;

namespace {

// Seconds on the input's clock: the application's own, or else the system's.
double NowSeconds(const CMyD3DApplication& app) {
  return app.m_fnInputClock ? app.m_fnInputClock() : timeGetTime() * 0.001;
}

bool IsMenuPageClosed(int iRoom) {
  return (iRoom == g_iOptionsRoom && !g_bOptionsPageOpen) || (iRoom == g_iSetupRoom && !g_bSetupPageOpen) ||
         (iRoom == g_iAssessmentRoom && !g_bAssessmentPageOpen);
}

// A window manager may give a window another size than its back buffer (a title bar takes its
// height from a full-screen window): the back buffer is then stretched over the client area. The
// scene is picked and the buttons are drawn in back-buffer pixels, so a pointer position of a mouse
// message goes to the back-buffer pixel shown under the pointer.
LPARAM PointerInBackBuffer(const CMyD3DApplication& app, HWND hWnd, UINT uMsg, LPARAM lParam) {
  if (uMsg < WM_MOUSEMOVE || uMsg > WM_MBUTTONDBLCLK || !hWnd) return lParam;
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
    if (app.m_ahMonitorWindow[i] != hWnd) continue;
    RECT rc = {};
    const long w = static_cast<long>(app.m_aBackBufferDesc[i].Width);
    const long h = static_cast<long>(app.m_aBackBufferDesc[i].Height);
    if (!GetClientRect(hWnd, &rc) || rc.right <= 0 || rc.bottom <= 0 || w <= 0 || h <= 0 ||
        (rc.right == w && rc.bottom == h))
      return lParam;
    const long x = GET_X_LPARAM(lParam) * w / rc.right, y = GET_Y_LPARAM(lParam) * h / rc.bottom;
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
  }
  return lParam;
}

}  // namespace

void CopyTextToClipboardHost(const char* szText) { CopyTextToClipboard(szText); }

double RoundHalfAway(double x) { return x < 0.0 ? std::ceil(x - 0.5) : std::floor(x + 0.5); }

char* FindChar(char* szText, int c) { return std::strchr(szText, c); }

bool CMyD3DApplication::IsMapMonitor(int iMonitor) const {
  const CHostConfig& c = m_HostConfig;
  if (c.bMultiMonitorsSwap) return iMonitor == 1;
  return c.bMultiMonitor3D ? iMonitor == 0 : iMonitor == c.iMultiMonitorsMaxCount - 1;
}

bool CMyD3DApplication::IsMapWindowOpen() const {
  return m_pMenuButtons && m_pMenuButtons->IsButtonChecked(MENUBUTTON_MAP_WINDOW);
}

bool CMyD3DApplication::IsMenuWindowOpen() const {
  return IsMapWindowOpen() || (m_pMenuButtons && m_pMenuButtons->IsButtonChecked(MENUBUTTON_FAULTS));
}

LRESULT CMyD3DApplication::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (!g_bNo3D && !m_pD3D) return CD3DApplication::HandleWindowMessage(hWnd, uMsg, wParam, lParam);
  lParam = PointerInBackBuffer(*this, hWnd, uMsg, lParam);

  if (uMsg == WM_MOUSEMOVE || uMsg == WM_LBUTTONDOWN || uMsg == WM_RBUTTONDOWN || uMsg == WM_TOUCH) {
    m_iCursorMonitor = GetMonitorUnderCursor();
    if (uMsg == WM_LBUTTONDOWN || uMsg == WM_TOUCH) {
      m_bClickStamped = true;
      m_iClickMonitor = m_iCursorMonitor;
      m_iClickX = LOWORD(lParam);
      m_iClickY = HIWORD(lParam);
    }
  }

  bool bHandled = false;
  if (uMsg == WM_MOUSEMOVE || uMsg == WM_LBUTTONDOWN || uMsg == WM_LBUTTONUP)
    bHandled = HandleMenuMouse(uMsg, wParam, lParam);
  if (uMsg == WM_MOUSEMOVE && bHandled) {
    // A move onto a menu button is the menu's, but the pointer has left what lay under it: the
    // pick, the hint and the hover box follow the pointer, not its last place over the scene.
    m_iMouseX = m_iPrevMouseX = GET_X_LPARAM(lParam);
    m_iMouseY = m_iPrevMouseY = GET_Y_LPARAM(lParam);
  }

  // The pen's press-and-hold, which the Windows host switches off per window, does not exist
  // on this platform: there is no window property to set.

  if (uMsg == WM_LBUTTONDOWN) {
    const int m = m_iCursorMonitor;
    if (!m_bLoading && !g_SimModuleHolders.empty() && m_pMainEntity && m_bFramesActive && !m_bPaused &&
        !m_bFlying && m >= 0 && m < MAX_MONITOR_SLOTS && m_pMainEntity->m_apFrameRoot[m] && !m_bSetupLoading)
      PickAtClick(m_iMouseX, m_iMouseY, m);
  }

  if (!bHandled) {
    for (auto& pHolder : g_SimModuleHolders) pHolder->HandleWindowMessage(hWnd, uMsg, wParam, lParam);
    if (HandleViewMessage(hWnd, uMsg, wParam, lParam)) return 0;
  }
  return CD3DApplication::HandleWindowMessage(hWnd, uMsg, wParam, lParam);
}

bool CMyD3DApplication::HandleViewMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(hWnd, lParam);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, lParam);
      break;
    case WM_LBUTTONUP:
      OnLeftButtonUp();
      break;
    case WM_RBUTTONDOWN:
      if (!g_bNo3D) OnRButtonDown();
      break;
    case WM_KEYDOWN:
      OnKeyDown(wParam, lParam);
      break;
    case WM_TOUCH:
      if (IsTouchWindows7Mode()) OnTouch(hWnd, wParam, lParam);
      break;
    case WM_POINTERDOWN:
    case WM_POINTERUPDATE:
    case WM_POINTERUP:
      HandlePointerMessage(hWnd, uMsg, wParam, lParam);
      break;
    case WM_PAINT:
      if (m_bLoading) PaintLoadingScreen(hWnd);
      break;
    case WM_ACTIVATEAPP:
      m_bAppActive = wParam != 0;
      break;
    case WM_ACTIVATE:
      if (wParam != 0) AcquireJoystick();
      break;
    case WM_TIMER:
      // The gesture timer runs once.
      if (wParam == GestureTimerId()) KillTimer(hWnd, wParam);
      // Timer 0 paces the joystick; a controller that cannot be read is switched off, and the
      // simulator goes on without it.
      if (wParam == 0 && FAILED(PollJoystick(hWnd))) {
        KillTimer(hWnd, 0);
        ReleaseDirectInput();
        MessageBoxA(hWnd, "Error reading the joystick's input state.\nThe joystick is switched off.",
                    "Joystick error", MB_ICONERROR);
      }
      break;
    case WM_DESTROY:
      KillTimer(hWnd, 0);
      ReleaseDirectInput();
      break;
    case WM_COMMAND:
      // The device dialog waits for the next frame, which also reloads the scene for it.
      if (LOWORD(wParam) == IDM_CHANGEDEVICE) {
        m_bChangeDeviceRequested = 1;
        return true;
      }
      break;
  }
  return false;
}

bool CMyD3DApplication::IsRoomMapShown(int iRoom) const {
  // The pages' rooms have their own rule; a room's own map is drawn only as the map room's, on
  // the one monitor only while the map window is open (on a map monitor always).
  if (iRoom == g_iOptionsRoom || iRoom == g_iSetupRoom || iRoom == g_iAssessmentRoom) return true;
  if (iRoom != g_iMapRoom || g_bOptionsPageOpen || g_bSetupPageOpen || g_bAssessmentPageOpen) return false;
  return m_HostConfig.bMultiMonitorsSet || IsMenuWindowOpen();
}

bool CMyD3DApplication::HandleMenuMouse(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const CHostConfig& c = m_HostConfig;
  const int iPressed = ((wParam & MK_LBUTTON) && uMsg != WM_MOUSEMOVE) ? 1 : 0;
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  bool bHandled = false;

  if (IsMapMonitor(m_iCursorMonitor)) {
    int mx = x, my = y;
    CursorToMapPosition(&mx, &my);
    if (m_pMapButtons) bHandled = m_pMapButtons->HandleMouse(mx, my, iPressed, g_iMapRoom);
    for (int r = 0; r < ROOMS_COUNT; ++r) {
      CMySpriteButtonsContainter* pDiagram = g_aRooms[r].pRoomMapSpriteButtons;
      if (!pDiagram || IsMenuPageClosed(r) || !IsRoomMapShown(r)) continue;
      // A press may rebuild the buttons: the container is looked up again for each room.
      bHandled = pDiagram->HandleMouse(mx, my, iPressed, g_iMapRoom) || bHandled;
    }
  }

  if (m_iCursorMonitor == 0 && m_pMenuButtons) {
    const bool bUnderMap = !c.bMultiMonitorsSet && IsMapWindowOpen() && x < 1920 && y < 1080;
    const int mx = g_iUIScale > 1 ? x / g_iUIScale : x, my = g_iUIScale > 1 ? y / g_iUIScale : y;
    if (!bUnderMap) bHandled = m_pMenuButtons->HandleMouse(mx, my, iPressed, g_iMapRoom) || bHandled;
  }
  return bHandled;
}

void CMyD3DApplication::PickAtClick(int x, int y, int iMonitor) {
  if (!m_pMainEntity || iMonitor < 0 || iMonitor >= MAX_MONITOR_SLOTS || !m_pd3dDevice[iMonitor]) return;
  D3DVIEWPORT9 viewport = {};
  m_pd3dDevice[iMonitor]->GetViewport(&viewport);
  const std::string sOldName = m_szClickedObjectName, sOldJoints = m_szClickedJointNames;
  DWORD dwFace = 0;
  m_pMainEntity->Pick(&viewport, m_pMainEntity->m_apFrameRoot[iMonitor], x, y, &m_amProjection[iMonitor],
                      &m_amView[iMonitor], false, m_aiRmbRoom[iMonitor], m_aiRmbRoomGroup[iMonitor],
                      &m_fClickHitU, &m_fClickHitV, &dwFace, &m_iClickedFrameMark, m_szClickedObjectName,
                      m_szClickedJointNames, &m_iClickedFrameFileNo, &m_iClickedObjectModule);
  m_iClickHitFace = static_cast<int>(dwFace);
  if (sOldName != m_szClickedObjectName || sOldJoints != m_szClickedJointNames) m_iHintTextIndex = -1;
}

void CMyD3DApplication::OnLeftButtonDown(HWND hWnd, LPARAM lParam) {
  const CHostConfig& c = m_HostConfig;
  const int m = m_iCursorMonitor;
  SetCapture(hWnd);
  if (m_bSetupLoaded || g_bNo3D) return;

  if (m_bAboutShown && m_pMenuButtons) {
    CloseAboutWindow();
    // The click that closes the About window does nothing else on the main view.
    if (!((c.bMultiMonitorsSet || c.bMultiMonitor3D) && m != 0)) return;
  }

  const double dNow = NowSeconds(*this);
  const bool bDouble = dNow - m_dLastClickTime < 0.5;
  m_dLastClickTime = dNow;
  if (!m_bFramesActive) return;

  const bool bMapOpen = IsMapWindowOpen();
  const bool bMenuOpen = IsMenuWindowOpen();
  if (c.bTouchScreenHelp && m_bHelpEnabled && !(!c.bMultiMonitorsSet && bMapOpen)) {
    // In help mode a single click shows the hint only; a double click acts.
    const bool bGoesOn = (m == 1 && !c.bMultiMonitor3D) || (bDouble && (m == 0 || c.bMultiMonitor3D));
    if (!bGoesOn) return;
  }

  const bool bMapClick = (bMenuOpen && !c.bMultiMonitorsSet) ||
                         (!c.bMultiMonitor3D && c.bMultiMonitorsSet && m == c.iMultiMonitorsMaxCount - 1);
  if (bMapClick) {
    ClickOnMap(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return;
  }
  if (m < 0 || m >= RenderedMonitorCount()) return;
  PickAtClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), m);
  ClickOnScene(bDouble);
}

void CMyD3DApplication::ClickOnMap(int x, int y) {
  const int iMap = g_iMapRoom;
  if (g_bOptionsPageOpen || g_bSetupPageOpen || g_bAssessmentPageOpen || !IsRoomIndex(iMap)) return;
  const CRoom& map = g_aRooms[iMap];
  if (!map.sRoomName[0] || !map.pRoomMapBackground) return;
  for (int j = 0; j <= map.iLastBoxView && j < ROOM_BOXVIEWS_COUNT; ++j) {
    bool bHit;
    {
      std::lock_guard<std::mutex> lock(m_HoverLock);
      bHit = IsOnMapHotSpot(map, map.RoomBoxViews[j], x, y);
    }
    if (bHit) EnterBoxViewFromMap(iMap, j);
  }
}

void CMyD3DApplication::ClickOnScene(bool bDouble) {
  const CHostConfig& c = m_HostConfig;
  CMyTransformObjectContainter* pObjects = m_pMainEntity ? m_pMainEntity->m_pTransformObjects : nullptr;
  CMyUVObjectContainter* pUV = m_pMainEntity ? m_pMainEntity->m_pUVObjects : nullptr;

  if (!m_bFlying && !g_bPinchDone)
    for (CRoom& room : g_aRooms)
      if (room.pERCScreen)
        ScreenOnClick(room.pERCScreen, m_szClickedObjectName, m_fClickHitU, m_fClickHitV, m_iClickHitFace,
                      false);

  const bool bZoomBlocked = (c.bTouchScreenHelp && GetMouseMessageSource() && !bDouble) || g_bPinchDone;
  if (!bZoomBlocked && std::strstr(m_szClickedObjectName, "_box") && !m_bFlying &&
      !(pUV && pUV->IsHidden(m_szClickedObjectName)))
    EnterZoomBox(m_szClickedObjectName, m_iClickedObjectModule);

  if (!m_bPaused && !m_bFlying && !g_bPinchDone) {
    if (pObjects)
      pObjects->OnObjectClicked(m_szClickedObjectName, m_fClickHitU, m_fClickHitV, m_iClickHitFace,
                                m_iClickedObjectModule, false);
    if (pUV) pUV->PressButton(m_szClickedObjectName, false);
  }
}

void CMyD3DApplication::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  const bool bLeft = (wParam & MK_LBUTTON) != 0, bShift = (wParam & MK_SHIFT) != 0;
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  const int m = m_iCursorMonitor;
  if (m >= 0 && m < RenderedMonitorCount() && m < MAX_MONITOR_SLOTS && bLeft && bShift && m_bAppActive &&
      !m_bFlying && m_apCameras[m])
    m_apCameras[m]->TurnByDelta(x - m_iPrevMouseX, y - m_iPrevMouseY);
  m_iMouseX = x;
  m_iMouseY = y;
  m_iPrevMouseX = x;
  m_iPrevMouseY = y;

  CMyTransformObjectContainter* pObjects = m_pMainEntity ? m_pMainEntity->m_pTransformObjects : nullptr;
  if (bLeft && pObjects && pObjects->IsClickableObjectActive(m_szClickedObjectName, m_iClickedObjectModule))
    pObjects->OnObjectClicked(m_szClickedObjectName, m_fClickHitU, m_fClickHitV, m_iClickHitFace,
                              m_iClickedObjectModule, true);
}

void CMyD3DApplication::OnLeftButtonUp() {
  ReleaseCapture();
  if (!m_pMainEntity || g_bNo3D) return;
  if (m_pMainEntity->m_pTransformObjects) m_pMainEntity->m_pTransformObjects->ReleaseDraggedObject();
  if (m_pMainEntity->m_pUVObjects) m_pMainEntity->m_pUVObjects->ReleaseAllButtons(false);
  for (CRoom& room : g_aRooms)
    if (room.pERCScreen) ScreenSendPendingButtonEvents(room.pERCScreen);
}

void CMyD3DApplication::OnTouch(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  const UINT n = LOWORD(wParam);
  auto ResetPinch = [&] {
    if (NowSeconds(*this) - m_dLastTwoFingerTime > 0.5) {
      g_iPinchStartDistance = -1;
      g_bPinchDone = false;
    }
  };
  if (n <= 1) ResetPinch();

  std::vector<TOUCHINPUT> inputs(n);
  HTOUCHINPUT hTouch = reinterpret_cast<HTOUCHINPUT>(lParam);
  if (n == 0 || !SafeGetTouchInputInfo(hTouch, n, inputs.data(), sizeof(TOUCHINPUT))) return;

  if (n == 2) {
    m_dLastTwoFingerTime = NowSeconds(*this);
    const int x1 = inputs[0].x / 100, y1 = inputs[0].y / 100, x2 = inputs[1].x / 100, y2 = inputs[1].y / 100;
    const int d =
        static_cast<int>(RoundHalfAway(std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1))));
    if (d < 100) {
      g_iPinchStartDistance = -1;
    } else if (g_iPinchStartDistance >= 0 && g_iPinchStartDistance > d + 30 && !g_bPinchDone) {
      // Two fingers moved together: the right button (up one view).
      g_bPinchDone = true;
      POINT pt = {(x1 + x2) / 2, (y1 + y2) / 2};
      ScreenToClient(hWnd, &pt);
      const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
      SendMessageA(hWnd, WM_RBUTTONDOWN, MK_RBUTTON, lPoint);
      if (m_bWasFlying || m_bFlying) PostMessageA(hWnd, WM_RBUTTONDOWN, MK_RBUTTON, lPoint);
    }
    if (g_iPinchStartDistance <= 0) g_iPinchStartDistance = d;
  } else {
    ResetPinch();
  }
  SafeCloseTouchInputHandle(hTouch);
}
