// CERCScreen input: the cursor over tabs, clicks on tabs, menus, buttons and start/stop windows, and button
// events.
#include <cstring>
#include <mutex>

#include "platform/Windows.h"
#include "scene/CERCScreen.h"
#include "shared/CQtDataTable_Interface.h"

namespace {

// SS with the flags of a screen button: widgets updated, not from 3D, a table row.
void SetButtonState(CQtDataTable_Interface* pTable, const char* szName, int iValue) {
  // Every button write in this file goes through here, so the values 0, 1 and 2 written to event
  // and state names all carry the same flags.
  pTable->SS(szName, iValue, true, false, false, false);
}

// True only for a non-null table that holds at least one state; clicks and pending events touch
// the table only after this passes.
bool Ready(CQtDataTable_Interface* pTable) { return pTable && pTable->GetStatesCount() != 0; }

// Whether the box's enabling state, where it names one, lets it act.
bool IsEnabled(const SBitmapBox& box, CQtDataTable_Interface* pTable) {
  // An empty name means the box has no enabling state and is enabled without reading the table;
  // otherwise any nonzero state enables it.
  return !box.sBB_EnabledTolv2DVar[0] || pTable->GS(box.sBB_EnabledTolv2DVar) != 0;
}

// The box's rectangle on its panel.
RECT ButtonRect(const SBitmapBox& box) {
  // Width and height come from the source size, so a box at (10, 20) of 40x16 gives {10, 20, 50,
  // 36}; right and bottom are exclusive, matching the < tests in HitTest.
  return RECT{box.iBB_DestX, box.iBB_DestY, box.iBB_DestX + box.iBB_SrcWidth,
              box.iBB_DestY + box.iBB_SrcHeight};
}

// The first or second button of the start/stop window that the box opened: that button's event,
// and, where the box changes its own state and is enabled, that state set to 0 (first) or 1
// (second) and queued.
void PressStartStopButton(SBitmapBox& box, bool bFirst, CQtDataTable_Interface* pTable) {
  SetButtonState(pTable, bFirst ? box.sBB_StartStopWindow2DVarBt1 : box.sBB_StartStopWindow2DVarBt2, 1);
  // Marks the event as pending, so SendPendingButtonEvents later moves the event name from 1 to 2.
  box.m_iEventState = 1;
  if (box.bBB_ChangeTolv2DVar && IsEnabled(box, pTable)) {
    SetButtonState(pTable, box.sBB_Tolv2D_VarName, bFirst ? 0 : 1);
    pTable->QueueButtonValue(box.sBB_Tolv2D_VarName);
  }
}

}  // namespace

// Moves the rectangle by the button texture offset, divides by the screen size and tests half-open
// ranges; with a 1024x768 screen, zero offsets and left 512, right 768, u must lie in [0.5, 0.75).
bool CERCScreen::HitTest(float u, float v, const RECT& rc) const {
  const double w = iScreenWidth, h = iScreenHeight;
  const double du = u, dv = v;
  return double(rc.top - iBtTexOffsY) / h <= dv && dv < double(rc.bottom - iBtTexOffsY) / h &&
         double(rc.left - iBtTexOffsX) / w <= du && du < double(rc.right - iBtTexOffsX) / w;
}

// Returns the 1-based monitor whose object name equals the mesh, or 0 when none does; with
// duplicate names the highest index wins because the loop never stops early.
int CERCScreen::FindMonitor(const char* szMesh) const {
  int m = 0;
  for (int i = 1; i <= SCREEN_MONITORS; ++i)
    if (std::strcmp(m_asMonitorObject[i - 1], szMesh) == 0) m = i;
  return m;
}

// When any two of the first four monitors show the same panel, the list holds every monitor with
// an object name, starting at m and wrapping past the last back to 1; otherwise it holds only m.
std::vector<int> CERCScreen::ScanMonitors(int m) const {
  bool bShared = false;
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b)
      if (m_aiMonitorPanel[a] == m_aiMonitorPanel[b]) bShared = true;
  if (!bShared) return {m};
  std::vector<int> a;
  for (int k = 0; k < SCREEN_MONITORS; ++k) {
    const int l = (m - 1 + k) % SCREEN_MONITORS + 1;
    if (m_asMonitorObject[l - 1][0]) a.push_back(l);
  }
  return a;
}

// The upper tab always counts; the bottom tab counts only when the panel has one (iBottomTab_YFrom
// not negative) and the monitor's current tab group equals the panel's iUpperTab_XFrom.
bool CERCScreen::TabHit(const CScreenPanel& p, int iMonitor, float u, float v) const {
  return HitTest(u, v, p.UpperTabRect()) ||
         (p.iBottomTab_YFrom >= 0 && m_aiTabGroup[iMonitor - 1] == p.iUpperTab_XFrom &&
          HitTest(u, v, p.BottomTabRect()));
}

// Unless bFlip is set, u and v are mirrored in place (0.2 becomes 0.8) before callers hit-test
// with them; a null or empty mesh gives 0, which callers treat as no monitor.
int CERCScreen::MouseMonitor(const char* szMesh, float& u, float& v, bool bFlip) const {
  if (!szMesh || !szMesh[0]) return 0;
  if (!bFlip) {
    u = 1.0f - u;
    v = 1.0f - v;
  }
  return FindMonitor(szMesh);
}

// Panels with a positive menu number belong to menu windows and are skipped; the first panel in
// index order whose tab is hit wins.
const CScreenPanel* CERCScreen::TabPanelAt(int m, float u, float v) const {
  for (int j = 0; j < m_iPanelCount; ++j) {
    const CScreenPanel* p = FindPanel(j);
    if (p && p->iMenuNo <= 0 && TabHit(*p, m, u, v)) return p;
  }
  return nullptr;
}

void CERCScreen::OnMouseMove(const char* szMesh, float u, float v, bool bFlip) {
  const int m = MouseMonitor(szMesh, u, v, bFlip);
  if (!m) return;
  // Only tabs give the hand cursor.
  const bool bHand = TabPanelAt(m, u, v) != nullptr;
  if (bHand) SetCursor(LoadCursor(nullptr, IDC_HAND));
  // The hand cursor is set even on a monitor showing no panel, but the arrow is restored only when
  // the monitor shows one.
  if (m_aiMonitorPanel[m - 1] < 0) return;
  if (!bHand) SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// Tab selection runs first and never ends the click; menu buttons and menu entries can consume it,
// and an open menu window on this monitor keeps the buttons underneath from being pressed.
void CERCScreen::OnClick(const char* szMesh, float u, float v, bool bFlip) {
  const int m = MouseMonitor(szMesh, u, v, bFlip);
  if (!m) return;
  SelectTab(m, u, v);
  const std::vector<int> aScan = ScanMonitors(m);
  if (m_pMenuWindows) {
    if (ClickMenuButtons(m, aScan, u, v)) return;
    if (ClickMenuEntries(aScan, u, v)) return;
    // The panel under an open menu window takes no clicks.
    if (m_pMenuWindows->m_aiOpenWindow[m - 1] >= 0) return;
  }
  ClickButtons(m, aScan, u, v);
}

// Stores the tab group, closes menu windows on every monitor, then switches the panel; closing
// first matters because restoring saved pixels uses the panel the monitor shows at that moment.
void CERCScreen::SelectTab(int m, float u, float v) {
  const CScreenPanel* p = TabPanelAt(m, u, v);
  if (!p) return;
  m_aiTabGroup[m - 1] = p->iUpperTab_XFrom;
  if (m_pMenuWindows) ShowMenuWindow(true, 0, m);
  SetMonitorDefaultPanel(p->m_iNumber, m);
}

// Each close restores the saved pixels on every monitor with an open window, not only on m.
void CERCScreen::CloseAllWindows(int m) {
  if (m_pMenuWindows) ShowMenuWindow(true, 0, m);
  if (m_pStartStopWindows) ShowStartStopWindow(true, 0, m, -1, 0);
}

bool CERCScreen::ClickMenuButtons(int m, const std::vector<int>& aScan, float u, float v) {
  bool bHandled = false;
  for (int k = 0; k < int(m_pMenuWindows->m_vEntries.size()); ++k) {
    if (HitTest(u, v, m_pMenuWindows->m_vEntries[k].GetButtonRect())) {
      // The button of the window already open opens it again and lets the click go on.
      const bool bWasOpen = m_iOpenMenuWindow == k;
      CloseAllWindows(m);
      // The preceding close clears every monitor's open-window record, so the open-window guard in
      // ShowMenuWindow does not refuse this open.
      ShowMenuWindow(false, k, m);
      // Reopening the window that was already open leaves the click unhandled, so it goes on to
      // menu entries and buttons.
      if (!bWasOpen) bHandled = true;
    }
    // A hit on the close button of an open window on a scanned monitor closes all menus without
    // consuming the click.
    if (MenuCloseButtonHit(aScan, u, v)) ShowMenuWindow(true, 0, m);
  }
  return bHandled;
}

bool CERCScreen::MenuCloseButtonHit(const std::vector<int>& aScan, float u, float v) const {
  for (int l : aScan) {
    const int w = m_pMenuWindows->m_aiOpenWindow[l - 1];
    if (w >= 0 && w < int(m_pMenuWindows->m_vEntries.size()) &&
        HitTest(u, v, m_pMenuWindows->m_vEntries[w].GetCloseButtonRect()))
      return true;
  }
  return false;
}

// For each scanned monitor, the first panel by index hit on its open menu or its bottom tab
// becomes that monitor's panel; monitors sharing a panel can all switch on one click.
bool CERCScreen::ClickMenuEntries(const std::vector<int>& aScan, float u, float v) {
  bool bHandled = false;
  for (int l : aScan) {
    for (int n = 0; n < m_iPanelCount; ++n) {
      const CScreenPanel* p = FindPanel(n);
      if (p && MenuPanelHit(*p, l, u, v)) {
        m_aiTabGroup[l - 1] = p->iOnMenu_YFrom;
        ShowMenuWindow(true, 0, l);
        SetMonitorDefaultPanel(p->m_iNumber, l);
        bHandled = true;
        break;
      }
    }
  }
  return bHandled;
}

// The item rectangle is the panel's iOnMenu offsets added to the saved window origin: a window at
// left 100, top 50 with offsets 10, 20, 90, 40 gives {110, 70, 190, 90}.
bool CERCScreen::MenuPanelHit(const CScreenPanel& p, int l, float u, float v) const {
  const int w = m_pMenuWindows->m_aiOpenWindow[l - 1];
  const RECT& rcWindow = m_pMenuWindows->m_arcSaved[l - 1];
  const bool bOnMenu = w >= 0 && p.iMenuNo == w &&
                       HitTest(u, v,
                               RECT{rcWindow.left + p.iOnMenu_XFrom, rcWindow.top + p.iOnMenu_YFrom,
                                    rcWindow.left + p.iOnMenu_XTo, rcWindow.top + p.iOnMenu_YTo});
  const bool bBottomTab =
      p.iBottomTab_YFrom >= 0 && m_aiTabGroup[l - 1] == p.iOnMenu_YFrom && HitTest(u, v, p.BottomTabRect());
  return bOnMenu || bBottomTab;
}

void CERCScreen::ClickButtons(int m, const std::vector<int>& aScan, float u, float v) {
  CQtDataTable_Interface* pTable = Table(m_iModuleIndex);
  // The lock is held for the whole scan because pressing a button or a window button writes box
  // state.
  std::lock_guard<std::recursive_mutex> lock(m_hBitmapBoxMutex);
  const bool bStartStopOpenHere = m_pStartStopWindows && m_pStartStopWindows->m_aiOpenWindow[m - 1] >= 0;
  for (int j = 0; j < int(m_vBitmapBoxes.size()); ++j) {
    SBitmapBox& box = m_vBitmapBoxes[j];
    // Only button boxes on the monitor's current panel with a non-negative state are considered;
    // the first hit ends the scan.
    if (!box.bBB_IsButton || box.m_iPanel != m_aiMonitorPanel[m - 1] || box.m_iState < 0) continue;
    if (IsButtonHitTested(box, bStartStopOpenHere) && Ready(pTable) && HitTest(u, v, ButtonRect(box))) {
      PressButton(j, m, pTable);
      return;
    }
    // Each box also gets a chance to answer for a start/stop window it opened, so window buttons
    // are checked even when the box itself was not hit.
    if (m_pStartStopWindows && ClickStartStopWindow(j, m, aScan, u, v, pTable)) return;
  }
}

// A box outside any start/stop window is clickable only while none is open on this monitor; a box
// on a window is clickable only while that window is the open one.
bool CERCScreen::IsButtonHitTested(const SBitmapBox& box, bool bStartStopOpenHere) const {
  if (box.iBB_ButtonOnSSWNo < 0) return !bStartStopOpenHere;
  return m_iOpenStartStopWindow >= 0 && m_iOpenStartStopWindow == box.iBB_ButtonOnSSWNo;
}

// A plain button with an event name sets it to 1, marks it pending and queues it. A window opener
// closes all windows first, then opens its window only when enabled, with its own state value as
// the image variant.
void CERCScreen::PressButton(int j, int m, CQtDataTable_Interface* pTable) {
  SBitmapBox& box = m_vBitmapBoxes[j];
  if (box.iBB_StartStopWindowNo < 0) {
    if (box.sBB_ButtonEvent2DVar[0]) {
      SetButtonState(pTable, box.sBB_ButtonEvent2DVar, 1);
      box.m_iEventState = 1;
      pTable->QueueButtonValue(box.sBB_ButtonEvent2DVar);
    }
  } else if (m_pStartStopWindows) {
    CloseAllWindows(m);
    if (IsEnabled(box, pTable)) {
      ShowStartStopWindow(false, box.iBB_StartStopWindowNo, m, j, pTable->GS(box.sBB_Tolv2D_VarName));
      RedrawStartStopButtons();
    }
  }
}

// Only monitors whose open window was opened by box j are checked; the close button closes without
// an event, and the first or second button sends the event when the table is ready and closes the
// window either way.
bool CERCScreen::ClickStartStopWindow(int j, int m, const std::vector<int>& aScan, float u, float v,
                                      CQtDataTable_Interface* pTable) {
  for (int l : aScan) {
    const int w = m_pStartStopWindows->m_aiOpenWindow[l - 1];
    if (w < 0 || w >= int(m_pStartStopWindows->m_vEntries.size()) ||
        m_pStartStopWindows->m_aiOpenerBox[l - 1] != j)
      continue;
    const CStartStopWindowDescription& window = m_pStartStopWindows->m_vEntries[w];
    if (HitTest(u, v, window.GetCloseButtonRect())) {
      ShowStartStopWindow(true, 0, m, -1, 0);
      return true;
    }
    const bool bFirst = HitTest(u, v, window.GetFirstButtonRect());
    if (bFirst || HitTest(u, v, window.GetSecondButtonRect())) {
      if (Ready(pTable)) PressStartStopButton(m_vBitmapBoxes[j], bFirst, pTable);
      ShowStartStopWindow(true, 0, m, -1, 0);
      return true;
    }
  }
  return false;
}

// Each pending box moves from 1 to 2 even when the table is not ready, so an event skipped then is
// not sent later; each non-empty name still at 1 in the table is set to 2 and its pressed flag
// cleared.
void CERCScreen::SendPendingButtonEvents() {
  std::lock_guard<std::recursive_mutex> lock(m_hBitmapBoxMutex);
  CQtDataTable_Interface* pTable = Table(m_iModuleIndex);
  for (SBitmapBox& b : m_vBitmapBoxes) {
    if (!b.bBB_IsButton || b.m_iEventState != 1) continue;
    b.m_iEventState = 2;
    if (!Ready(pTable)) continue;
    for (const char* szName : {b.sBB_ButtonEvent2DVar, b.sBB_StartStopWindow2DVarBt1,
                               b.sBB_StartStopWindow2DVarBt2, b.sBB_StartStopWindow2DVarBt3})
      if (szName[0] && pTable->GS(szName) == 1) {
        SetButtonState(pTable, szName, 2);
        pTable->Set2DButtonPressed(szName, false);
      }
  }
}
