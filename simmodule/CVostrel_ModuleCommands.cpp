// CVostrel_Module: the host commands a stand-alone module carries out, its file dialogs and timed box.
#include <cstring>
#include <string>

#include <boost/format.hpp>

#include "simmodule/CVostrel_Module.h"
#include "config/CMyD3DApplication.h"
#include "shared/CQtDataTable_Interface.h"
#include "scene/CMySpriteButtonsContainter.h"

namespace {

const UINT_PTR kTimedMessageTimer = 100;
const char kInstructorSetup[] = "%s\\Setups\\instr_ssi_compr.~sc";

// The filters of the dialogs: a description and a pattern, the list ended by an empty text.
const char kSetupFilter[] = "Clarimar_3D Setup File (*.ssi)\0*.ssi\0";
const char kScenarioFilter[] = "Clarimar_3D Scenario File (*.sc3)\0*.sc3\0";

// The caption of the last timed box.
std::string g_sTimedMessageCaption;

// Commands that open, close or start something of the 2D engine.
struct SEngineCommand {
  const char* szCommand;
  void (CQtDataTable_Interface::*pfnAction)();
};
const SEngineCommand kEngineCommands[] = {
    {"CloseScenario", &CQtDataTable_Interface::StopScenario},
    {"EventLog", &CQtDataTable_Interface::ShowEventLog},
    {"TrendDisplay", &CQtDataTable_Interface::ShowTrends},
    {"Resources", &CQtDataTable_Interface::ShowResources},
    {"FaultSimulations", &CQtDataTable_Interface::ShowFaultsSimulation},
    {"ScenarioEditor", &CQtDataTable_Interface::ShowScenarioEditor},
    {"IAS_Show", &CQtDataTable_Interface::ShowIAS},
    {"IAS_Close", &CQtDataTable_Interface::CloseIAS},
};

// The default set-ups and their files in the executable's folder.
struct SDefaultSetup {
  const char* szCommand;
  const char* szPattern;
};
const SDefaultSetup kDefaultSetups[] = {
    {"Setup_Dead", "%s\\Setups-default\\Dead.ssi"},
    {"Setup_PowerPlantReady", "%s\\Setups-default\\PowerPlantReady.ssi"},
    {"Setup_AllSystemsReady", "%s\\Setups-default\\AllSystemsReady.ssi"},
    {"Setup_LNGSystemReady", "%s\\Setups-default\\LNGSystemReady.ssi"},
    {"Setup_ThrustersReady", "%s\\Setups-default\\ThrustersReady.ssi"},
    {"Setup_Maneuvering", "%s\\Setups-default\\Maneuvering.ssi"},
};

// The folder of the running executable.
std::string ExecutableDirectory() {
  char szPath[260] = "";
  GetModuleFileNameA(nullptr, szPath, sizeof szPath);
  const char* pSlash = std::strrchr(szPath, '\\');
  if (const char* pForward = std::strrchr(szPath, '/'))
    if (!pSlash || pForward > pSlash) pSlash = pForward;
  return pSlash ? std::string(szPath, static_cast<size_t>(pSlash - szPath)) : std::string();
}

std::string InExecutableDirectory(const char* szPattern) {
  return (boost::format(szPattern) % ExecutableDirectory()).str();
}

// A set-up loads on a plant without a running scenario or fault.
void ClearScenarioAndFaults(CQtDataTable_Interface* pQDT) {
  if (!pQDT) return;
  pQDT->ClearScenario();
  pQDT->ClearAllFaults();
}

void ShowWaitCursor() { SetCursor(LoadCursorA(nullptr, IDC_WAIT)); }

// A file dialog of the module; the chosen file, or empty when the user cancelled.
std::string AskForFile(HWND hOwner, bool bSave, const char* szTitle, const char* szFilter,
                       const char* szInitialDir, const char* szDefExt) {
  char szFile[256] = "";
  OPENFILENAMEA ofn;
  std::memset(&ofn, 0, sizeof ofn);
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hOwner;
  ofn.lpstrFilter = szFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = szFile;
  ofn.nMaxFile = sizeof szFile;
  ofn.lpstrInitialDir = szInitialDir;
  ofn.lpstrTitle = szTitle;
  ofn.lpstrDefExt = szDefExt;
  ofn.lpfnHook = &CVostrel_Module::CentreFileDialogHook;
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!bSave) ofn.Flags |= OFN_FILEMUSTEXIST;
  const BOOL bChosen = bSave ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return bChosen ? std::string(szFile) : std::string();
}

// The timed box of this module: a message box titled szCaption owned by the host's first window.
HWND FindTimedMessageBox(HWND hOwner, const char* szCaption) {
  HWND hBox = FindWindowA("#32770", szCaption);
  return hBox && GetParent(hBox) == hOwner ? hBox : nullptr;
}

}  // namespace

int CVostrel_Module::HandleWindowMessage(void*, UINT uMsg, WPARAM wParam, LPARAM) {
  if (uMsg != WM_USER || wParam != HOST_COMMAND_MESSAGE || !m_bStandAloneCBTModule) return 0;
  // A dialog's loop hands on the command messages that the repainted host posts meanwhile: the
  // command waits until the one that runs has finished, and no second dialog opens over the first.
  if (m_bExecutingHostCommand || !m_pApp) return 0;
  m_bExecutingHostCommand = true;
  try {
    ExecuteHostCommand();
  } catch (const std::exception& e) {
    OutputDebugStringA((std::string("Host command failed: ") + e.what() + "\n").c_str());
  } catch (...) {
    OutputDebugStringA("Host command failed.\n");
  }
  m_bExecutingHostCommand = false;
  return 0;
}

void CVostrel_Module::ExecuteHostCommand() {
  CMyD3DApplication* pApp = m_pApp;
  if (!pApp) return;
  const std::string sCommand = pApp->m_sCommand;
  if (sCommand == "3DApp_OnRButtonDown" && m_pQDT) m_pQDT->CloseIAS();
  if (sCommand == "StartReceivedScenario" || pApp->m_bStartReceivedScenarioPending) {
    pApp->m_bStartReceivedScenarioPending = false;
    if (m_pQDT) m_pQDT->StartScenario();
  }
  if (sCommand.empty() && !pApp->m_bLoadInstructorSetupPending) return;

  // Frames stop while the command runs; the command is emptied, the arrow is back and frames go
  // on again however the command ends.
  pApp->PauseRendering(true);
  struct SFinish {
    CMyD3DApplication* pApp;
    ~SFinish() {
      pApp->m_sCommand.clear();
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      pApp->PauseRendering(false);
    }
  } finish{pApp};

  const HWND hFirstWindow = pApp->m_ahMonitorWindow[0];
  if (sCommand == "LoadInstructorSetup" || pApp->m_bLoadInstructorSetupPending) {
    ClearScenarioAndFaults(m_pQDT);
    pApp->m_bLoadInstructorSetupPending = false;
    ShowWaitCursor();
    pApp->LoadSetup(InExecutableDirectory(kInstructorSetup).c_str());
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    ShowTimedMessage("A new Setup has been received from the instructor.", "Load Setup", 5000);
    pApp->PauseRendering(true);
    if (hFirstWindow) SendMessageA(hFirstWindow, WM_PAINT, 0, 0);
    pApp->PauseRendering(false);
  }

  if (sCommand == "LoadSetup") {
    const std::string sFile =
        AskForFile(pApp->m_hMainWindow, false, "Open Setup", kSetupFilter, ".\\Setups", "ssi");
    if (!sFile.empty()) {
      ClearScenarioAndFaults(m_pQDT);
      if (hFirstWindow) SendMessageA(hFirstWindow, WM_PAINT, 0, 0);
      ShowWaitCursor();
      pApp->LoadSetup(sFile.c_str());
    }
  } else if (sCommand == "SaveSetup") {
    const std::string sFile =
        AskForFile(pApp->m_hMainWindow, true, "Save Setup", kSetupFilter, ".\\Setups", "ssi");
    if (!sFile.empty()) {
      if (hFirstWindow) SendMessageA(hFirstWindow, WM_PAINT, 0, 0);
      ShowWaitCursor();
      pApp->SaveSetup(sFile.c_str());
    }
  } else if (sCommand == "OpenScenario") {
    const std::string sFile =
        AskForFile(pApp->m_hMainWindow, false, "Open Scenario", kScenarioFilter, ".\\Scenarios", "sc3");
    if (!sFile.empty() && m_pQDT) m_pQDT->StartScenarioFile(sFile.c_str());
  } else if (sCommand == "About") {
    if (pApp->m_pMenuButtons) pApp->m_pMenuButtons->SetButtonEnableState(MENUBUTTON_ABOUT, 3);
    pApp->m_bAboutShown = true;
    pApp->m_dAboutSeconds = 0.0;
  } else {
    for (const SEngineCommand& command : kEngineCommands)
      if (sCommand == command.szCommand) {
        if (m_pQDT) (m_pQDT->*command.pfnAction)();
        break;
      }
    for (const SDefaultSetup& setup : kDefaultSetups)
      if (sCommand == setup.szCommand) {
        ClearScenarioAndFaults(m_pQDT);
        ShowWaitCursor();
        pApp->LoadSetup(InExecutableDirectory(setup.szPattern).c_str());
        break;
      }
  }
}

void CVostrel_Module::ShowTimedMessage(const char* szText, const char* szCaption, int iMilliseconds) {
  g_sTimedMessageCaption = szCaption ? szCaption : "";
  const HWND hOwner = m_pApp ? m_pApp->m_ahMonitorWindow[0] : nullptr;
  if (HWND hEarlier = FindTimedMessageBox(hOwner, g_sTimedMessageCaption.c_str()))
    SendMessageA(hEarlier, WM_CLOSE, 0, 0);
  if (hOwner) SetTimer(hOwner, kTimedMessageTimer, static_cast<UINT>(iMilliseconds), &CloseTimedMessageProc);
  MessageBoxA(hOwner, szText, szCaption, MB_OK | MB_ICONINFORMATION);
  // Closed by the user before its time: the timer must not close a later box.
  if (hOwner) KillTimer(hOwner, kTimedMessageTimer);
}

void CVostrel_Module::CloseTimedMessageProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
  if (HWND hBox = FindTimedMessageBox(hWnd, g_sTimedMessageCaption.c_str()))
    PostMessageA(hBox, WM_CLOSE, 0, 0);
  KillTimer(hWnd, kTimedMessageTimer);
}

UINT_PTR CVostrel_Module::CentreFileDialogHook(HWND hHookWnd, UINT uMsg, WPARAM, LPARAM) {
  if (uMsg == WM_NOTIFY || uMsg == WM_PAINT) {
    // The host's 3D view is repainted behind the dialog.
    if (HWND hOwner = GetParent(GetParent(hHookWnd))) SendMessageA(hOwner, WM_PAINT, 0, 0);
  } else if (uMsg == WM_INITDIALOG) {
    const HWND hDialog = GetParent(hHookWnd);
    const HWND hOwner = GetParent(hDialog);
    RECT rcDialog, rcOwner;
    if (hDialog && hOwner && GetWindowRect(hDialog, &rcDialog) && GetWindowRect(hOwner, &rcOwner)) {
      const int iDialogWidth = rcDialog.right - rcDialog.left, iDialogHeight = rcDialog.bottom - rcDialog.top;
      const int iOwnerWidth = rcOwner.right - rcOwner.left, iOwnerHeight = rcOwner.bottom - rcOwner.top;
      SetWindowPos(hDialog, nullptr, rcOwner.left + (iOwnerWidth - iDialogWidth) / 2,
                   rcOwner.top + (iOwnerHeight - iDialogHeight) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    }
  }
  return 0;
}
