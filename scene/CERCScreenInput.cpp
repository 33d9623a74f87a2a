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
  pTable->SS(szName, iValue, true, false, false, false);
}

bool Ready(CQtDataTable_Interface* pTable) { return pTable && pTable->GetStatesCount() != 0; }

}  // namespace

bool CERCScreen::HitTest(float u, float v, const RECT& rc) const {
  const double w = iScreenWidth, h = iScreenHeight;
  const double du = u, dv = v;
  return double(rc.top - iBtTexOffsY) / h <= dv && dv < double(rc.bottom - iBtTexOffsY) / h &&
         double(rc.left - iBtTexOffsX) / w <= du && du < double(rc.right - iBtTexOffsX) / w;
}

int CERCScreen::FindMonitor(const char* szMesh) const {
  int m = 0;
  for (int i = 1; i <= SCREEN_MONITORS; ++i)
    if (std::strcmp(m_asMonitorObject[i - 1], szMesh) == 0) m = i;
  return m;
}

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

bool CERCScreen::TabHit(const CScreenPanel& p, int iMonitor, float u, float v) const {
  return HitTest(u, v, p.UpperTabRect()) ||
         (p.iBottomTab_YFrom >= 0 && m_aiTabGroup[iMonitor - 1] == p.iUpperTab_XFrom &&
          HitTest(u, v, p.BottomTabRect()));
}

int CERCScreen::MouseMonitor(const char* szMesh, float& u, float& v, bool bFlip) const {
  if (!szMesh || !szMesh[0]) return 0;
  if (!bFlip) {
    u = 1.0f - u;
    v = 1.0f - v;
  }
  return FindMonitor(szMesh);
}

void CERCScreen::OnMouseMove(const char* szMesh, float u, float v, bool bFlip) {
  const int m = MouseMonitor(szMesh, u, v, bFlip);
  if (!m) return;
  bool bHand = false;
  for (int j = 0; j < m_iPanelCount; ++j) {
    const CScreenPanel* p = FindPanel(j);
    if (p && p->iMenuNo <= 0 && TabHit(*p, m, u, v)) {
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      bHand = true;
    }
  }
  if (m_aiMonitorPanel[m - 1] < 0) return;
  if (!bHand) SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void CERCScreen::OnClick(const char* szMesh, float u, float v, bool bFlip) {
  const int m = MouseMonitor(szMesh, u, v, bFlip);
  if (!m) return;
  CQtDataTable_Interface* pTable = Table(m_iModuleIndex);

  // 1. Tabs: by panel number, the first panel whose upper tab, or whose bottom tab while active, is
  // hit.
  for (int j = 0; j < m_iPanelCount; ++j) {
    const CScreenPanel* p = FindPanel(j);
    if (p && p->iMenuNo <= 0 && TabHit(*p, m, u, v)) {
      m_aiTabGroup[m - 1] = p->iUpperTab_XFrom;
      if (m_pMenuWindows) ShowMenuWindow(true, 0, m);
      SetMonitorDefaultPanel(p->m_iNumber, m);
      break;
    }
  }

  // 2. The monitors a scan visits.
  const std::vector<int> aScan = ScanMonitors(m);

  // 3. Menu buttons, and the close buttons of open menu windows.
  if (m_pMenuWindows) {
    bool bHandled = false;
    for (int k = 0; k < int(m_pMenuWindows->m_vEntries.size()); ++k) {
      if (HitTest(u, v, m_pMenuWindows->m_vEntries[k].GetButtonRect())) {
        const bool bWasOpen = m_iOpenMenuWindow == k;
        ShowMenuWindow(true, 0, m);
        if (m_pStartStopWindows) ShowStartStopWindow(true, 0, m, -1, 0);
        ShowMenuWindow(false, k, m);
        if (!bWasOpen) bHandled = true;
      }
      for (int l : aScan) {
        const int w = m_pMenuWindows->m_aiOpenWindow[l - 1];
        if (w >= 0 && w < int(m_pMenuWindows->m_vEntries.size()) &&
            HitTest(u, v, m_pMenuWindows->m_vEntries[w].GetCloseButtonRect()))
          ShowMenuWindow(true, 0, m);
      }
    }
    if (bHandled) return;

    // 4. Entries of open menu windows, and bottom tabs of the panels reached by menus.
    for (int l : aScan) {
      for (int n = 0; n < m_iPanelCount; ++n) {
        const CScreenPanel* p = FindPanel(n);
        if (!p) continue;
        const int w = m_pMenuWindows->m_aiOpenWindow[l - 1];
        const RECT& s = m_pMenuWindows->m_arcSaved[l - 1];
        const bool bOnMenu = w >= 0 && p->iMenuNo == w &&
                             HitTest(u, v,
                                     RECT{s.left + p->iOnMenu_XFrom, s.top + p->iOnMenu_YFrom,
                                          s.left + p->iOnMenu_XTo, s.top + p->iOnMenu_YTo});
        const bool bBottomTab = p->iBottomTab_YFrom >= 0 && m_aiTabGroup[l - 1] == p->iOnMenu_YFrom &&
                                HitTest(u, v, p->BottomTabRect());
        if (bOnMenu || bBottomTab) {
          m_aiTabGroup[l - 1] = p->iOnMenu_YFrom;
          ShowMenuWindow(true, 0, l);
          SetMonitorDefaultPanel(p->m_iNumber, l);
          bHandled = true;
          break;
        }
      }
    }
    if (bHandled) return;

    // 5. The panel under an open menu window takes no clicks.
    if (m_pMenuWindows->m_aiOpenWindow[m - 1] >= 0) return;
  }

  // 6. Buttons.
  std::lock_guard<std::recursive_mutex> lock(m_hBitmapBoxMutex);
  const bool bSSWOpenHere = m_pStartStopWindows && m_pStartStopWindows->m_aiOpenWindow[m - 1] >= 0;
  for (int j = 0; j < int(m_vBitmapBoxes.size()); ++j) {
    SBitmapBox& b = m_vBitmapBoxes[j];
    if (!b.bBB_IsButton || b.m_iPanel != m_aiMonitorPanel[m - 1] || b.m_iState < 0) continue;
    bool bTest = true;
    if (bSSWOpenHere && b.iBB_ButtonOnSSWNo < 0) bTest = false;
    if (b.iBB_ButtonOnSSWNo >= 0 &&
        !(m_iOpenStartStopWindow >= 0 && m_iOpenStartStopWindow == b.iBB_ButtonOnSSWNo))
      bTest = false;
    if (bTest && Ready(pTable) &&
        HitTest(
            u, v,
            RECT{b.iBB_DestX, b.iBB_DestY, b.iBB_DestX + b.iBB_SrcWidth, b.iBB_DestY + b.iBB_SrcHeight})) {
      if (b.iBB_StartStopWindowNo < 0) {
        if (b.sBB_ButtonEvent2DVar[0]) {
          SetButtonState(pTable, b.sBB_ButtonEvent2DVar, 1);
          b.m_iEventState = 1;
          pTable->QueueButtonValue(b.sBB_ButtonEvent2DVar);
        }
      } else if (m_pStartStopWindows) {
        if (m_pMenuWindows) ShowMenuWindow(true, 0, m);
        ShowStartStopWindow(true, 0, m, -1, 0);
        if (!b.sBB_EnabledTolv2DVar[0] || pTable->GS(b.sBB_EnabledTolv2DVar) != 0) {
          ShowStartStopWindow(false, b.iBB_StartStopWindowNo, m, j, pTable->GS(b.sBB_Tolv2D_VarName));
          RedrawStartStopButtons();
        }
      }
      return;
    }
    if (!m_pStartStopWindows) continue;
    for (int l : aScan) {
      const int w = m_pStartStopWindows->m_aiOpenWindow[l - 1];
      if (w < 0 || w >= int(m_pStartStopWindows->m_vEntries.size()) ||
          m_pStartStopWindows->m_aiOpenerBox[l - 1] != j)
        continue;
      const CStartStopWindowDescription& e = m_pStartStopWindows->m_vEntries[w];
      if (HitTest(u, v, e.GetCloseButtonRect())) {
        ShowStartStopWindow(true, 0, m, -1, 0);
        return;
      }
      const bool bFirst = HitTest(u, v, e.GetFirstButtonRect());
      if (bFirst || HitTest(u, v, e.GetSecondButtonRect())) {
        if (Ready(pTable)) {
          SetButtonState(pTable, bFirst ? b.sBB_StartStopWindow2DVarBt1 : b.sBB_StartStopWindow2DVarBt2, 1);
          b.m_iEventState = 1;
          if (b.bBB_ChangeTolv2DVar &&
              (!b.sBB_EnabledTolv2DVar[0] || pTable->GS(b.sBB_EnabledTolv2DVar) != 0)) {
            SetButtonState(pTable, b.sBB_Tolv2D_VarName, bFirst ? 0 : 1);
            pTable->QueueButtonValue(b.sBB_Tolv2D_VarName);
          }
        }
        ShowStartStopWindow(true, 0, m, -1, 0);
        return;
      }
    }
  }
}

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
