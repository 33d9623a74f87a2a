// MenuButtonCommands: what a press on a menu button does: the map, navigation and page-list buttons'
// commands and the callbacks of the bar's buttons.
#include <cstring>
#include <string>

#include "host/HostApplication.h"
#include "framework/TextUtil.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"

bool g_bOptionsPageOpen = false;
bool g_bSetupPageOpen = false;
bool g_bAssessmentPageOpen = false;

namespace {

// Test, uncheck and toggle a button of the menu container (nothing without one).
bool IsChecked(int iId) {
  return g_pApp && g_pApp->m_pMenuButtons && g_pApp->m_pMenuButtons->IsButtonChecked(iId);
}
void Uncheck(int iId) {
  if (g_pApp && g_pApp->m_pMenuButtons) g_pApp->m_pMenuButtons->ClearButtonChecked(iId);
}
void Toggle(int iId) {
  if (g_pApp && g_pApp->m_pMenuButtons) g_pApp->m_pMenuButtons->ToggleButtonChecked(iId);
}

// The list buttons of a page live in the diagram container of its room; null without the room.
CMySpriteButtonsContainter* PageList(int iRoom) {
  return IsRoomIndex(iRoom) ? g_aRooms[iRoom].pRoomMapSpriteButtons : nullptr;
}
void UncheckInPage(int iRoom, int iId) {
  if (CMySpriteButtonsContainter* p = PageList(iRoom)) p->ClearButtonChecked(iId);
}
void CheckInPageByCommand(int iRoom, int iId, const char* szCommand) {
  if (CMySpriteButtonsContainter* p = PageList(iRoom)) p->CheckButtonByCommand(iId, szCommand, false);
}

void ClosePages() {
  g_bOptionsPageOpen = false;
  g_bSetupPageOpen = false;
  g_bAssessmentPageOpen = false;
  UncheckInPage(g_iAssessmentRoom, MENUBUTTON_ASSESSMENT_LIST);
  UncheckInPage(g_iOptionsRoom, MENUBUTTON_OPTIONS_LIST);
  UncheckInPage(g_iSetupRoom, MENUBUTTON_SETUP_LIST);
}

// Opens or closes one page; the other two close.
void TogglePage(bool* pbPage, int iRoom, int iListId) {
  const bool bOpen = !*pbPage;
  g_bOptionsPageOpen = g_bSetupPageOpen = g_bAssessmentPageOpen = false;
  *pbPage = bOpen;
  UncheckInPage(iRoom, iListId);
}

// The map window comes up: nothing is under the cursor, and the About panel, when it is still
// up, gives way (with the map forced on, the map window opens with its buttons).
void RevealMapWindow(CMyD3DApplication& app) {
  app.m_szClickedObjectName[0] = '\0';
  if (app.m_bAboutShown && app.m_pMenuButtons) app.CloseAboutWindow();
}

// Whether a window the map or the Options page opens may be revealed: on one monitor always,
// with several only from the monitor that shows the menus.
bool MayRevealMapWindow(const CMyD3DApplication& app) {
  return (IsChecked(MENUBUTTON_MAP_WINDOW) || IsChecked(MENUBUTTON_FAULTS)) &&
         (!app.m_HostConfig.bMultiMonitorsSet || app.m_iCursorMonitor == 1);
}

// Whether the map window covers the only monitor's view.
bool MapWindowCoversView(const CMyD3DApplication& app) {
  return (IsChecked(MENUBUTTON_MAP_WINDOW) || IsChecked(MENUBUTTON_FAULTS)) &&
         !app.m_HostConfig.bMultiMonitorsSet;
}

// In the map buttons, the one of the current room's first view is selected.
void SelectCurrentRoomMapButton(CMyD3DApplication& app) {
  if (!app.m_pMapButtons) return;
  const char* szFirst = FirstBoxViewName(g_iCurrentRoom);
  app.m_pMapButtons->SelectButtonByCommand(MENUBUTTON_MAP_VIEWS, szFirst ? szFirst : "");
}

// A button's box view: the pages close, the IAS view is left, and the view is entered.
int EnterButtonBoxView(CMyD3DApplication& app, const char* szBoxView, bool bForray, bool bResetBoxes) {
  ClosePages();
  if (IsChecked(MENUBUTTON_IAS)) {
    Toggle(MENUBUTTON_IAS);
    OnIASButton();
  }
  if (bResetBoxes) {
    app.SetViewMarker(0, 0, 0, 0, 0, 0);
    app.SetHoverMarker(0, 0, 0, 0, 0, 0);
  }
  // The name may be a text of the button that the entry changes: it is copied first.
  const std::string sBoxView = szBoxView;
  app.GoToRoom(sBoxView.c_str(), bForray, -1, bResetBoxes);
  if (app.m_bTopLevelView) Uncheck(MENUBUTTON_ZOOM_OUT);
  return 0;
}

// A press in the list of the open page: the page closes and its list shows the pick.
void TakePageSelection(const char* szCommand, int iId, bool bSticky) {
  g_bOptionsPageOpen = g_bSetupPageOpen = g_bAssessmentPageOpen = false;
  if (iId == MENUBUTTON_OPTIONS_LIST) UncheckInPage(g_iOptionsRoom, MENUBUTTON_OPTIONS_LIST);
  if (iId == MENUBUTTON_SETUP_LIST) UncheckInPage(g_iSetupRoom, MENUBUTTON_SETUP_LIST);
  if (iId == MENUBUTTON_OPTIONS_PICK) {
    UncheckInPage(g_iOptionsRoom, MENUBUTTON_OPTIONS_PICK);
    CheckInPageByCommand(g_iOptionsRoom, MENUBUTTON_OPTIONS_PICK, szCommand);
  }
  if (iId == MENUBUTTON_ASSESSMENT_LIST && bSticky && PageList(g_iAssessmentRoom)) {
    // A longer entry would be cut into another entry's name: it is refused.
    if (std::strlen(szCommand) < ASSESSMENT_PICK_LENGTH - 1)
      CopyString(g_szPendingAssessmentPick, szCommand);
    else
      OutputDebugStringA("WARNING - Assessment entry too long, not taken.\n");
  }
  if (iId == MENUBUTTON_OPTIONS_LIST && bSticky)
    CheckInPageByCommand(g_iOptionsRoom, MENUBUTTON_OPTIONS_LIST, szCommand);
  if (std::strcmp(szCommand, "LoadSetup") == 0)
    CheckInPageByCommand(g_iOptionsRoom, MENUBUTTON_OPTIONS_LIST, "");
  if (IsChecked(MENUBUTTON_MAP_WINDOW)) {
    Toggle(MENUBUTTON_MAP_WINDOW);
    OnMapButton();
  }
  if (IsChecked(MENUBUTTON_FAULTS)) {
    g_bAssessmentPageOpen = false;
    g_bOptionsPageOpen = false;
    Toggle(MENUBUTTON_FAULTS);
    UncheckInPage(g_iAssessmentRoom, MENUBUTTON_ASSESSMENT_LIST);
    UncheckInPage(g_iOptionsRoom, MENUBUTTON_OPTIONS_LIST);
  }
}

bool IsPageSelection(int iId) {
  return ((iId == MENUBUTTON_OPTIONS_LIST || iId == MENUBUTTON_OPTIONS_PICK) && g_bOptionsPageOpen) ||
         (iId == MENUBUTTON_SETUP_LIST && g_bSetupPageOpen) ||
         (iId == MENUBUTTON_ASSESSMENT_LIST && g_bAssessmentPageOpen);
}

// An armed button (zoom out, back) is checked while its action is available: a press on it acts,
// unless the map window covers the view; a press on a disarmed one only undoes its toggle.
template <class Action>
int PressArmedButton(int iId, Action act) {
  if (IsChecked(iId)) {
    Uncheck(iId);
    return 0;
  }
  if (!g_pApp || MapWindowCoversView(*g_pApp)) return 0;
  Toggle(iId);
  act(*g_pApp);
  return 0;
}

// A momentary button: its toggle is undone and its command becomes the pending command.
int SendMomentaryCommand(int iId, const char* szCommand) {
  Toggle(iId);
  if (g_pApp) g_pApp->m_sCommand = szCommand;
  return 0;
}

}  // namespace

int HandleMenuButtonCommand(const char* szCommand, const char* szBoxView, bool bForray, bool bResetBoxes,
                            int iId, bool bSticky) {
  CMyD3DApplication* pApp = g_pApp;
  if (!pApp) return 0;
  if (!szCommand) return szBoxView ? EnterButtonBoxView(*pApp, szBoxView, bForray, bResetBoxes) : 0;

  if (std::strcmp(szCommand, "Assessment") == 0) {
    TogglePage(&g_bAssessmentPageOpen, g_iAssessmentRoom, MENUBUTTON_ASSESSMENT_LIST);
    return 0;
  }
  if (std::strcmp(szCommand, "Options") == 0) {
    TogglePage(&g_bOptionsPageOpen, g_iOptionsRoom, MENUBUTTON_OPTIONS_LIST);
    return 0;
  }
  if (std::strcmp(szCommand, "Setup") == 0) {
    TogglePage(&g_bSetupPageOpen, g_iSetupRoom, MENUBUTTON_SETUP_LIST);
    return 0;
  }
  if (std::strcmp(szCommand, "Exit") == 0) {
    pApp->SendExitCommand();
    return -1;
  }

  pApp->m_sCommand = szCommand;
  if (!IsPageSelection(iId))
    return szBoxView ? EnterButtonBoxView(*pApp, szBoxView, bForray, bResetBoxes) : 0;
  TakePageSelection(pApp->m_sCommand.c_str(), iId, bSticky);
  return 0;
}

int CMyD3DApplication::SendExitCommand() {
  if (m_hMainWindow) SendMessageA(m_hMainWindow, WM_COMMAND, IDM_EXIT, 0);
  return 0;
}

int OnMapButton() {
  CMyD3DApplication* pApp = g_pApp;
  if (!pApp) return 0;
  if (IsChecked(MENUBUTTON_IAS)) {
    // The IAS view is left; the map button keeps the state the press gave it.
    Toggle(MENUBUTTON_IAS);
    Toggle(MENUBUTTON_MAP_WINDOW);
    OnIASButton();
    Toggle(MENUBUTTON_MAP_WINDOW);
  }
  Uncheck(MENUBUTTON_FAULTS);
  ClosePages();
  if (MayRevealMapWindow(*pApp)) RevealMapWindow(*pApp);
  // On one monitor the map buttons show only with the map window.
  if (!pApp->m_HostConfig.bMultiMonitorsSet && pApp->m_pMapButtons)
    pApp->m_pMapButtons->SetButtonEnableState(MENUBUTTON_MAP_VIEWS, IsChecked(MENUBUTTON_MAP_WINDOW)
                                                                        ? MYBUTTONENABLE_ENABLED
                                                                        : MYBUTTONENABLE_HIDDEN);
  return 0;
}

int OnFaultsButton() {
  CMyD3DApplication* pApp = g_pApp;
  if (!pApp) return 0;
  if (IsChecked(MENUBUTTON_FAULTS)) {
    Uncheck(MENUBUTTON_IAS);
    Uncheck(MENUBUTTON_MAP_WINDOW);
  }
  g_bAssessmentPageOpen = false;
  g_bSetupPageOpen = false;
  g_bOptionsPageOpen = !g_bOptionsPageOpen;
  UncheckInPage(g_iAssessmentRoom, MENUBUTTON_ASSESSMENT_LIST);
  UncheckInPage(g_iOptionsRoom, MENUBUTTON_OPTIONS_LIST);
  if (MayRevealMapWindow(*pApp)) RevealMapWindow(*pApp);
  return 0;
}

int OnIASButton() {
  CMyD3DApplication* pApp = g_pApp;
  if (!pApp) return 0;
  CMyD3DApplication& app = *pApp;
  const CHostConfig& c = app.m_HostConfig;
  if (c.sComputerZoomBoxName.empty()) return 0;
  ClosePages();
  if (IsChecked(MENUBUTTON_IAS)) {
    if (c.iComputer2DWindow != 0) {
      // The module opens the IAS window of its 2D engine; the button does not stay checked.
      Toggle(MENUBUTTON_IAS);
      app.m_sCommand = "IAS_Show";
    } else {
      app.m_iIASSavedRoom = g_iCurrentRoom;
      app.m_iIASSavedRoomGroup = g_iCurrentRoomGroup;
      CopyString(app.m_szIASSavedBoxView, app.m_szCurrentBoxView);
      g_iCurrentRoom = 0;
      g_iCurrentRoomGroup = 0;
      app.GoToRoom(c.sComputerZoomBoxName.c_str(), false, -1, false);
    }
  } else if (c.iComputer2DWindow == 0) {
    g_iCurrentRoom = app.m_iIASSavedRoom;
    g_iCurrentRoomGroup = app.m_iIASSavedRoomGroup;
    const std::string sSaved = app.m_szIASSavedBoxView;
    app.GoToRoom(sSaved.c_str(), false, -1, false);
  }
  if (IsRoomIndex(g_iCurrentRoom)) CopyString(app.m_szCurrentRoomName, g_aRooms[g_iCurrentRoom].sRoomName);

  if (!c.bForceShowDiagram && MapWindowCoversView(app)) {
    // The map window closes over the view the button went to; the IAS button keeps its state.
    const bool bIAS = IsChecked(MENUBUTTON_IAS);
    if (bIAS) Toggle(MENUBUTTON_IAS);
    Toggle(MENUBUTTON_MAP_WINDOW);
    OnMapButton();
    if (bIAS) Toggle(MENUBUTTON_IAS);
    app.m_szClickedObjectName[0] = '\0';
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  }
  SelectCurrentRoomMapButton(app);
  return 0;
}

int OnBackButton() {
  return PressArmedButton(MENUBUTTON_BACK,
                          [](CMyD3DApplication& app) { app.BackToParentView(0, WM_RBUTTONDOWN, 2, 0); });
}

int OnZoomOutButton() {
  return PressArmedButton(MENUBUTTON_ZOOM_OUT, [](CMyD3DApplication& app) {
    // The right button goes up one view; its handler reads the cursor in client coordinates.
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    ScreenToClient(app.m_hMainWindow, &pt);
    SendMessageA(app.m_hMainWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
  });
}

int OnMonitoringButton() { return 0; }

int OnEWorkPointButton() { return 0; }

int OnTechDocButton() {
  if (g_pApp) g_pApp->m_sCommand = "Technical_Documents";
  Uncheck(MENUBUTTON_TECH_DOCS);
  return 0;
}

int OnPauseButton() {
  if (!g_pApp) return 0;
  const bool bPause = IsChecked(MENUBUTTON_PAUSE);
  g_pApp->m_sCommand = bPause ? "Pause" : "UnPause";
  // The station's own pause: no module carries the command out.
  g_pApp->m_bPaused = bPause;
  return 0;
}

int OnCustom1Button() { return SendMomentaryCommand(MENUBUTTON_CUSTOM1, "Custom1_Show"); }

int OnCustom2Button() { return SendMomentaryCommand(MENUBUTTON_CUSTOM2, "Custom2_Show"); }

int OnCustom3Button() { return SendMomentaryCommand(MENUBUTTON_CUSTOM3, "Custom3_Show"); }

int OnCustom9Button() { return SendMomentaryCommand(MENUBUTTON_CUSTOM9, "Custom9_Show"); }

int OnStatusButton() { return SendMomentaryCommand(MENUBUTTON_STATUS, "Status_Show"); }

int OnRecordsButton() { return SendMomentaryCommand(MENUBUTTON_RECORDS, "Records_Show"); }

int OnExitButton() {
  if (g_pApp) g_pApp->SendExitCommand();
  return -1;
}

int OnHelpButton() {
  if (g_pApp) g_pApp->m_bHelpEnabled = IsChecked(MENUBUTTON_HELP);
  return 0;
}
