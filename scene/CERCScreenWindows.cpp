// CERCScreen pop-up windows: menu and start/stop windows opened over a panel, with the covered pixels saved
// under.
#include <mutex>

#include "scene/CERCScreen.h"
#include "scene/ScreenSurfaces.h"

namespace {

// A zero width or height marks a slot with nothing saved; the RECT{} stored on close is empty.
bool EmptyRect(const RECT& rc) { return rc.left == rc.right || rc.top == rc.bottom; }

}  // namespace

// bToPanel sets the direction: true draws rcWindow of the window texture onto rcPanel, false saves
// rcPanel of the panel into rcWindow. Both surfaces are released on every path, and the result is
// false when either surface is missing or the copy fails.
bool CERCScreen::CopyWindowPixels(IDirect3DTexture9* pPanel, const RECT& rcPanel, IDirect3DTexture9* pWindow,
                                  const RECT& rcWindow, bool bToPanel) {
  IDirect3DSurface9* pPanelSurface = ScreenSurface(pPanel);
  IDirect3DSurface9* pWindowSurface = ScreenSurface(pWindow);
  bool bCopied = false;
  if (pPanelSurface && pWindowSurface)
    bCopied = bToPanel ? CopyScreenRect(pPanelSurface, rcPanel, pWindowSurface, rcWindow, D3DX_FILTER_NONE)
                       : CopyScreenRect(pWindowSurface, rcWindow, pPanelSurface, rcPanel, D3DX_FILTER_NONE);
  if (pPanelSurface) pPanelSurface->Release();
  if (pWindowSurface) pWindowSurface->Release();
  return bCopied;
}

// Where monitor m keeps the panel pixels under a window of the rectangle's size.
RECT CERCScreen::SaveSlot(int iMonitor, const RECT& rcWindow) const {
  // Each monitor owns a column m_iSaveSlotWidth wide at m_iSaveAreaTop, and the save starts one
  // window width into it: monitor 2, width 300, top 400 and a 120x80 window give {420, 400, 540,
  // 480}.
  const LONG w = rcWindow.right - rcWindow.left, h = rcWindow.bottom - rcWindow.top;
  const LONG sx = LONG(iMonitor - 1) * m_iSaveSlotWidth, sy = m_iSaveAreaTop;
  return RECT{sx + w, sy, sx + 2 * w, sy + h};
}

void CERCScreen::ShowMenuWindow(bool bClose, int iWindow, int iMonitor) {
  // The shared open-window index changes before any guard, so it is set even when the open is
  // refused or no texture is touched.
  m_iOpenMenuWindow = bClose ? -1 : iWindow;
  CMenuWindowsTextures* pMenus = m_pMenuWindows;
  if (!pMenus) return;
  const int n = DeviceCount();
  if (!bClose) {
    // A monitor that already has a window refuses another, so callers close first.
    if (iMonitor < 1 || iMonitor > SCREEN_MONITORS || pMenus->m_aiOpenWindow[iMonitor - 1] >= 0) return;
    if (iWindow < 0 || iWindow >= int(pMenus->m_vEntries.size())) return;
    const CMenuWindowDescription& e = pMenus->m_vEntries[iWindow];
    const RECT rcDest = e.GetDestRect();
    for (int d = 0; d < n; ++d) {
      CScreenPanel* pPanel = FindPanel(m_aiMonitorPanel[iMonitor - 1]);
      if (!pPanel) return;
      if (!pPanel->m_apTexture[d] || !pMenus->m_apTexture[d]) continue;
      // The covered pixels are saved before the window image is drawn over them; in the other
      // order the saved copy would be the window itself.
      CopyWindowPixels(pPanel->m_apTexture[d], rcDest, pMenus->m_apTexture[d], SaveSlot(iMonitor, rcDest),
                       false);
      CopyWindowPixels(pPanel->m_apTexture[d], rcDest, pMenus->m_apTexture[d], e.GetSourceRect(), true);
    }
    pMenus->m_aiOpenWindow[iMonitor - 1] = iWindow;
    pMenus->m_arcSaved[iMonitor - 1] = rcDest;
    return;
  }
  // Closing ignores iMonitor and restores every monitor that has an object and an open window,
  // then clears its records.
  for (int l = 1; l <= SCREEN_MONITORS; ++l) {
    if (!m_asMonitorObject[l - 1][0] || pMenus->m_aiOpenWindow[l - 1] < 0) continue;
    const RECT rcSaved = pMenus->m_arcSaved[l - 1];
    for (int d = 0; d < n; ++d) {
      CScreenPanel* pPanel = FindPanel(m_aiMonitorPanel[l - 1]);
      if (!pPanel) return;
      if (!pPanel->m_apTexture[d] || !pMenus->m_apTexture[d]) continue;
      CopyWindowPixels(pPanel->m_apTexture[d], rcSaved, pMenus->m_apTexture[d], SaveSlot(l, rcSaved), true);
    }
    pMenus->m_aiOpenWindow[l - 1] = -1;
    pMenus->m_arcSaved[l - 1] = RECT{};
  }
}

// Redraws entry m_iOpenMenuWindow at its destination on every monitor with any menu open; true
// when at least one copy succeeded.
bool CERCScreen::RedrawMenuWindow() {
  CMenuWindowsTextures* pMenus = m_pMenuWindows;
  if (!pMenus || m_iOpenMenuWindow < 0 || m_iOpenMenuWindow >= int(pMenus->m_vEntries.size())) return false;
  const CMenuWindowDescription& e = pMenus->m_vEntries[m_iOpenMenuWindow];
  bool bCopied = false;
  for (int l = 1; l <= SCREEN_MONITORS; ++l) {
    if (!m_asMonitorObject[l - 1][0] || pMenus->m_aiOpenWindow[l - 1] < 0) continue;
    for (int d = 0; d < DeviceCount(); ++d) {
      CScreenPanel* pPanel = FindPanel(m_aiMonitorPanel[l - 1]);
      if (!pPanel) return false;
      if (pPanel->m_apTexture[d] && pMenus->m_apTexture[d])
        bCopied |= CopyWindowPixels(pPanel->m_apTexture[d], e.GetDestRect(), pMenus->m_apTexture[d],
                                    e.GetSourceRect(), true);
    }
  }
  return bCopied;
}

void CERCScreen::ShowStartStopWindow(bool bClose, int iWindow, int iMonitor, int iOpenerBox, int iVariant) {
  m_iOpenStartStopWindow = bClose ? -1 : iWindow;
  // A closed window always gets variant 0.
  m_iStartStopVariant = bClose ? 0 : iVariant;
  CStartStopWindowsTextures* pWindows = m_pStartStopWindows;
  if (!pWindows) return;
  const int n = DeviceCount();
  if (!bClose) {
    if (iMonitor < 1 || iMonitor > SCREEN_MONITORS || pWindows->m_aiOpenWindow[iMonitor - 1] >= 0) return;
    if (iWindow < 0 || iWindow >= int(pWindows->m_vEntries.size())) return;
    const CStartStopWindowDescription& e = pWindows->m_vEntries[iWindow];
    const RECT rcDest = e.GetDestRect();
    for (int d = 0; d < n; ++d) {
      CScreenPanel* pPanel = FindPanel(m_aiMonitorPanel[iMonitor - 1]);
      if (!pPanel) return;
      if (!pPanel->m_apTexture[d] || !pWindows->m_apTexture[d]) continue;
      CopyWindowPixels(pPanel->m_apTexture[d], rcDest, pWindows->m_apTexture[d], SaveSlot(iMonitor, rcDest),
                       false);
      // The variant selects which image of the window is drawn, for example the opener's state
      // value passed by PressButton.
      CopyWindowPixels(pPanel->m_apTexture[d], rcDest, pWindows->m_apTexture[d], e.GetSourceRect(iVariant),
                       true);
    }
    pWindows->m_aiOpenWindow[iMonitor - 1] = iWindow;
    pWindows->m_arcSaved[iMonitor - 1] = rcDest;
    // The opener box is remembered so ClickStartStopWindow answers only for that box.
    pWindows->m_aiOpenerBox[iMonitor - 1] = iOpenerBox;
    return;
  }
  for (int l = 1; l <= SCREEN_MONITORS; ++l) {
    if (!m_asMonitorObject[l - 1][0] || pWindows->m_aiOpenWindow[l - 1] < 0) continue;
    const RECT rcSaved = pWindows->m_arcSaved[l - 1];
    for (int d = 0; d < n; ++d) {
      CScreenPanel* pPanel = FindPanel(m_aiMonitorPanel[l - 1]);
      if (!pPanel) return;
      // An empty saved rectangle skips the restore, while its records are still cleared below.
      if (!pPanel->m_apTexture[d] || !pWindows->m_apTexture[d] || EmptyRect(rcSaved)) continue;
      CopyWindowPixels(pPanel->m_apTexture[d], rcSaved, pWindows->m_apTexture[d], SaveSlot(l, rcSaved), true);
    }
    pWindows->m_aiOpenWindow[l - 1] = -1;
    pWindows->m_aiOpenerBox[l - 1] = -1;
    pWindows->m_arcSaved[l - 1] = RECT{};
  }
}

// Only monitors whose shown panel number appears in changed are redrawn, with the stored variant;
// the result is true when such a monitor was found, whether or not a copy succeeded.
bool CERCScreen::RedrawStartStopWindow(const std::vector<int>& changed) {
  CStartStopWindowsTextures* pWindows = m_pStartStopWindows;
  if (!pWindows || m_iOpenStartStopWindow < 0 || m_iOpenStartStopWindow >= int(pWindows->m_vEntries.size()))
    return false;
  const CStartStopWindowDescription& e = pWindows->m_vEntries[m_iOpenStartStopWindow];
  bool bFound = false;
  for (int l = 1; l <= SCREEN_MONITORS; ++l) {
    if (!m_asMonitorObject[l - 1][0] || pWindows->m_aiOpenWindow[l - 1] < 0) continue;
    CScreenPanel* pPanel = FindPanel(m_aiMonitorPanel[l - 1]);
    if (!pPanel) return false;
    bool bListed = false;
    for (int iPanel : changed) bListed |= iPanel == pPanel->m_iNumber;
    if (!bListed) continue;
    bFound = true;
    for (int d = 0; d < DeviceCount(); ++d)
      if (pPanel->m_apTexture[d] && pWindows->m_apTexture[d])
        CopyWindowPixels(pPanel->m_apTexture[d], e.GetDestRect(), pWindows->m_apTexture[d],
                         e.GetSourceRect(m_iStartStopVariant), true);
  }
  return bFound;
}

// Redraws, under the box mutex, every box placed on the open start/stop window; nothing when none
// is open.
void CERCScreen::RedrawStartStopButtons() {
  std::lock_guard<std::recursive_mutex> lock(m_hBitmapBoxMutex);
  if (m_iOpenStartStopWindow < 0) return;
  for (int j = 0; j < int(m_vBitmapBoxes.size()); ++j)
    if (m_vBitmapBoxes[j].iBB_ButtonOnSSWNo == m_iOpenStartStopWindow) RedrawBitmapBox(j);
}
