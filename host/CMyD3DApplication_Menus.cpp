// CMyD3DApplication: the menus built with the device objects: map buttons, button bar, navigation buttons,
// remote cursors and the About panel.
#include <algorithm>
#include <cmath>

#include "host/HostApplication.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"
#include "config/CNavButtonsGroup.h"
#include "config/OnMenuButton.h"
#include "host/MenuBarLayout.h"

namespace {

// The sheet of the remote cursor shown where the recorded or master station's cursor is.
const char kRemoteCursorSheet[] = "GFX_Common\\RecordCursor_128x128.dds";

// Deleting and nulling lets CreateMenuButtons run again: delete on null does nothing, and later
// code sees the container as gone.
template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

// The index is clamped into the slot range: -1 gives 0, and too large an index gives the last
// slot.
int ClampMonitor(int i) { return std::min(std::max(i, 0), MAX_MONITOR_SLOTS - 1); }

// A button of four looks side by side with alpha blending, filter and texts as given.
CMySpriteButton* AddSheetButton(CMySpriteButtonsContainter& container, PFN_SPRITEBUTTON_CALLBACK pfnCallback,
                                int eEnabled, int iRenderGroup, int x, int y, int w, int h, int iSrcX,
                                int iSrcY, int iId, bool bChecked, int iFilter, const char* szCommand,
                                const char* szBoxView, bool bForray, bool bResetBoxes,
                                PFN_SPRITEBUTTON_COMMAND pfnCommand, bool bNoGroupSelect) {
  return container.AddButton(pfnCallback, eEnabled, iRenderGroup, x, y, w, h, 2, 1, "", iSrcX, iSrcY, 0, 0, 0,
                             0, iId, bChecked, "", 0, iFilter, szCommand, szBoxView, bForray, bResetBoxes,
                             pfnCommand, bNoGroupSelect, false, "");
}

}  // namespace

// Size sources, in order: the configured resolution, the back buffer, the window's client area,
// each taken only when both sides are positive; e.g. a 0×0 config with a 1920×1080 back buffer
// gives 1920×1080.
SIZE MonitorWindowSize(const CMyD3DApplication& app, int iMonitor) {
  const CHostConfig& c = app.m_HostConfig;
  const int i = ClampMonitor(iMonitor);
  if (c.iResolutionWidth[i] > 0 && c.iResolutionHeight[i] > 0)
    return SIZE{c.iResolutionWidth[i], c.iResolutionHeight[i]};
  const D3DSURFACE_DESC& backBuffer = app.m_aBackBufferDesc[i];
  if (backBuffer.Width > 0 && backBuffer.Height > 0)
    return SIZE{static_cast<LONG>(backBuffer.Width), static_cast<LONG>(backBuffer.Height)};
  RECT rc = {0, 0, 0, 0};
  if (app.m_ahMonitorWindow[i] && GetClientRect(app.m_ahMonitorWindow[i], &rc) && rc.right > 0 &&
      rc.bottom > 0)
    return SIZE{rc.right, rc.bottom};
  // As a last resort the configured values are returned as they stand, even when they are zero or
  // negative.
  return SIZE{c.iResolutionWidth[i], c.iResolutionHeight[i]};
}

void CMyD3DApplication::CreateMenuButtons() {
  const CHostConfig& c = m_HostConfig;
  // A later run (new devices) builds the menus again on the new devices.
  DeleteAndClear(m_pMapButtons);
  DeleteAndClear(m_pMenuButtons);
  for (CMySpriteButtonsContainter*& pOverlay : m_apMonitorOverlayButtons) DeleteAndClear(pOverlay);

  // With swapped monitors the menu bar is laid out for monitor 1.
  const int m0 = c.bMultiMonitorsSwap ? 1 : 0;
  const SIZE window = MonitorWindowSize(*this, m0);
  const SMenuBarOffsets bar =
      ComputeMenuBarOffsets(c.iUI4kScale_ManualSetup, window.cx, window.cy, g_iUIScale);
  // The computed UI scale replaces the global before the menu container below is built with it.
  g_iUIScale = bar.iUIScale;

  int iMapOffsetX = 0, iMapOffsetY = 0;
  // The map container is built first, because its offsets place the map buttons added later.
  CreateMapButtonContainer(&iMapOffsetX, &iMapOffsetY);
  PumpMessagesDuringLoad();

  // The monitor count is clamped to 1..MAX_MONITOR_SLOTS, so a configured 0 still builds one
  // overlay.
  const int iMonitors = std::min(std::max(c.iMultiMonitorsMaxCount, 1), MAX_MONITOR_SLOTS);
  for (int i = 0; i < iMonitors; ++i)
    m_apMonitorOverlayButtons[i] =
        new CMySpriteButtonsContainter(m_pd3dDevice[i], kRemoteCursorSheet, nullptr, 1);

  // The bottom buttons go on the last configured monitor's device or on monitor 0's.
  IDirect3DDevice9* pMenuDevice = m_pd3dDevice[c.bBottomButtonsToLastMonitor ? iMonitors - 1 : 0];
  m_pMenuButtons =
      new CMySpriteButtonsContainter(pMenuDevice, c.sNavButtonsFileName.c_str(), nullptr, g_iUIScale);
  PumpMessagesDuringLoad();

  AddMapButtons(iMapOffsetX, iMapOffsetY);
  AddNavigationButtons();
  for (CMySpriteButtonsContainter* pOverlay : m_apMonitorOverlayButtons)
    if (pOverlay)
      AddSheetButton(*pOverlay, nullptr, MYBUTTONENABLE_ENABLED, 3, -9999, -9999, 32, 64, 0, 0,
                     MENUBUTTON_REMOTE_CURSOR, false, -1, nullptr, nullptr, false, false, nullptr, false);
  // The menu bar goes into the same container after the navigation buttons.
  AddMenuBar(bar.ox, bar.oy);
}

void CMyD3DApplication::CreateMapButtonContainer(int* piMapOffsetX, int* piMapOffsetY) {
  CHostConfig& c = m_HostConfig;
  const int iMonitors = std::min(std::max(c.iMultiMonitorsMaxCount, 1), MAX_MONITOR_SLOTS);
  // A 3D set-up uses monitor 0; otherwise the last monitor, or the one before it when swapped: 3
  // monitors with swap give 3 − 1 − 1 = 1.
  const int m = ClampMonitor(c.bMultiMonitor3D ? 0 : iMonitors - 1 - (c.bMultiMonitorsSwap ? 1 : 0));
  const SIZE window = MonitorWindowSize(*this, m);
  const int W = window.cx, H = window.cy;
  CMySpriteButtonsContainter* M = IsRoomIndex(g_iMapRoom) ? g_aRooms[g_iMapRoom].pRoomMapBackground : nullptr;

  // A wide map between full HD and 4K is not enlarged for the rest of the run.
  if (M && M->m_fDesignWidth >= 1920.0f &&
      ((1920.0f < M->m_fWindowWidth && M->m_fWindowWidth < 3840.0f) ||
       (1080.0f < M->m_fWindowHeight && M->m_fWindowHeight < 2160.0f)))
    c.bDiagToFullscreen = false;

  // The map container's device follows its own choice, which ignores the swap, so with swap it can
  // be a different monitor from the one measured above.
  IDirect3DDevice9* pDevice = m_pd3dDevice[c.bMultiMonitor3D ? 0 : iMonitors - 1];
  m_pMapButtons = new CMySpriteButtonsContainter(pDevice, c.sNavButtonsFileName.c_str(), nullptr, 1);

  const float fMapScale = M ? M->GetScale() : 1.0f;
  // The map is fitted only when a map exists, its room group is valid, and its scale goes the way
  // the configuration allows: enlarging above 1, shrinking below 1.
  const bool bFitted = M && g_iMapRoomGroup >= 0 &&
                       ((c.bDiagToFullscreen && fMapScale > 1.0f) || (c.bDiagToLowRes && fMapScale < 1.0f));
  // The map buttons take the map's fit; their layout's origin stays at 0, 0.
  if (bFitted) m_pMapButtons->TakeMapFit(*M, c.bDiagToFullscreen, c.bDiagToLowRes);
  const double s = bFitted ? fMapScale : 1.0;
  // Without a map the map buttons count from the window's bottom right corner.
  const double dDesignWidth = M ? M->m_fDesignWidth : 0.0, dDesignHeight = M ? M->m_fDesignHeight : 0.0;
  const double dOriginX = M ? M->m_fPosX : 0.0, dOriginY = M ? M->m_fPosY : 0.0;
  // Example: W = 1920, design width 1600, s = 1, map X 10 give 1920 − 1600 + 20 = 340;
  // AddMapButtons halves it to 170.
  int x = static_cast<int>(std::trunc(W - dDesignWidth * s + 2.0 * dOriginX * s));
  int y = static_cast<int>(std::trunc(H - dDesignHeight * s + 2.0 * dOriginY * s));
  if (M && (M->m_bFitEnlarge || M->m_bFitShrink)) {
    // Fitted maps also get twice their origin, unscaled.
    x += static_cast<int>(std::trunc(2.0 * dOriginX));
    y += static_cast<int>(std::trunc(2.0 * dOriginY));
  }
  *piMapOffsetX = x;
  *piMapOffsetY = y;
}

void CMyD3DApplication::AddMapButtons(int iMapOffsetX, int iMapOffsetY) {
  const CHostConfig& c = m_HostConfig;
  // The button descriptions are read while holding the group's mutex, and it is released only
  // after the loop.
  WaitForSingleObject(g_MapButtonsGroup.m_hMutex, INFINITE);
  bool bOneChecked = false;
  for (const CMapButtonDescription& d : g_MapButtonsGroup.m_Buttons) {
    // On one monitor the map buttons show only with the map window (OnMapButton).
    int eEnabled;
    // With several monitors the map buttons show, enabled or locked; on one they start hidden.
    if (c.bMultiMonitorsSet)
      eEnabled = d.m_bMapButtonEnabled ? MYBUTTONENABLE_ENABLED : MYBUTTONENABLE_SHOWN_LOCKED;
    else
      eEnabled = d.m_bMapButtonEnabled ? MYBUTTONENABLE_HIDDEN : MYBUTTONENABLE_HIDDEN_LOCKED;
    // Only the first enabled button starts checked.
    const bool bChecked = d.m_bMapButtonEnabled && !bOneChecked;
    bOneChecked = bOneChecked || bChecked;
    AddSheetButton(*m_pMapButtons, nullptr, eEnabled, 3, iMapOffsetX / 2 + d.m_iMapButtonDestX,
                   iMapOffsetY / 2 + d.m_iMapButtonDestY, d.m_iMapButtonWidth, d.m_iMapButtonHeight,
                   d.m_iMapButtonSrcX, d.m_iMapButtonSrcY, MENUBUTTON_MAP_VIEWS, bChecked, -1,
                   d.m_sMapButtonCommand.c_str(), d.m_sBoxView.c_str(), d.m_bForray, d.m_bResetBoxes,
                   OnMenuButton, d.m_bDisconectFromGroup);
  }
  ReleaseMutex(g_MapButtonsGroup.m_hMutex);
  AdvanceLoadingProgress(2.0, true);
  const char* szFirst = FirstBoxViewName(g_iCurrentRoom);
  // The button whose command matches the current room's first box view is selected; with none, the
  // empty text is matched.
  m_pMapButtons->SelectButtonByCommand(MENUBUTTON_MAP_VIEWS, szFirst ? szFirst : "");
}

void CMyD3DApplication::AddNavigationButtons() {
  // The navigation buttons are placed by monitor 0's height, even when the menu bar is on the last
  // monitor.
  const int H0 = MonitorWindowSize(*this, 0).cy;
  const double dGroups = static_cast<double>(g_NavButtonsGroups.size());
  for (CNavButtonsGroup& group : g_NavButtonsGroups) {
    group.m_iRoomsGroupIndex = GetRoomGroupId(group.m_sDestRoomsGroup.c_str());
    // A group whose room group is unknown adds no buttons, but still advances the progress below.
    if (group.m_iRoomsGroupIndex >= 0) {
      WaitForSingleObject(g_MapButtonsGroup.m_hMutex, INFINITE);
      const int n = static_cast<int>(group.m_Buttons.size());
      int i = 0;
      for (const CMapButtonDescription& d : group.m_Buttons) {
        // Buttons stack upward from the bottom: with H0 = 1080, n = 3 and height 40, button 0 sits
        // at 945 and button 2 at 1025. They are drawn at twice the sheet size, and the source row
        // steps by the height.
        AddSheetButton(*m_pMenuButtons, nullptr, MYBUTTONENABLE_ENABLED, 1, 20,
                       H0 - (n - i) * group.m_iHeight - 15, 2 * group.m_iWidth, 2 * group.m_iHeight,
                       group.m_iSrcX, group.m_iSrcY + i * group.m_iHeight, MENUBUTTON_NAVIGATION, false,
                       group.m_iRoomsGroupIndex, d.m_sMapButtonCommand.c_str(), d.m_sBoxView.c_str(),
                       d.m_bForray, d.m_bResetBoxes, OnMenuButton, true);
        ++i;
      }
      ReleaseMutex(g_MapButtonsGroup.m_hMutex);
    }
    // Each group adds 3 divided by the group count, so all groups together add 3.0; with no groups
    // the loop does not run, so there is no division by zero.
    AdvanceLoadingProgress(3.0 / dGroups, true);
  }
}

void CMyD3DApplication::AddMenuBar(int ox, int oy) {
  std::vector<SMenuBarButton> buttons = LayOutMenuBar(m_HostConfig, ox, oy);
  // The About panel is laid out with the same offsets and added after the bar.
  if (m_bAboutShown) {
    const std::vector<SMenuBarButton> about = LayOutAboutPanel(ox, oy);
    buttons.insert(buttons.end(), about.begin(), about.end());
  }
  for (const SMenuBarButton& b : buttons)
    AddSheetButton(*m_pMenuButtons, b.pfnCallback, b.eEnabled, 1, b.x, b.y, b.iWidth, b.iHeight, b.iSrcX,
                   b.iSrcY, b.iId, false, -1, nullptr, nullptr, false, false, nullptr, false);
}
