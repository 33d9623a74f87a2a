// CMyD3DApplication: construction and destruction, the one-time start-up and the common textures of the
// device objects.
#include "host/HostApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <boost/format.hpp>

#include "platform/D3D9Texture.h"
#include "platform/PathResolution.h"
#include "scene/CMeshHeirarchy.h"
#include "framework/MediaPath.h"
#include "framework/FindDataResource.h"
#include "config/CommandLineSwitches.h"
#include "config/OnMenuButton.h"
#include "host/CSimModuleHolder.h"
#include "host/InformationFiles.h"

CMyD3DApplication* g_pApp = nullptr;

CMyD3DApplication::CMyD3DApplication() {
  // Before the first read the configuration is looked for in the resource library, and the
  // first monitor counts as left out until the file says otherwise.
  m_HostConfig.bGFXFromResource = true;
  m_HostConfig.iDoNotUse1stMonitor = 1;
  m_HostConfig.bTouchInWin8As7 = false;
  m_HostConfig.bDiagToLowRes = false;

  m_hSimModulesMutex = CreateMutexA(nullptr, FALSE, nullptr);
  // The command function of the scene's list buttons and the map buttons reaches the menus.
  g_pfnMenuButtonHandler = HandleMenuButtonCommand;

  g_hResourceLibrary = LoadLibraryA("data.smr");
  if (!g_hResourceLibrary) m_HostConfig.bGFXFromResource = false;

  std::string sPath = ConfigPathFromCommandLine(GetCommandLineA());
  if (sPath.size() < sizeof(m_HostConfig.sConfigPath)) {
    std::strcpy(m_HostConfig.sConfigPath, sPath.c_str());
    LoadConfig(m_HostConfig.sConfigPath);
  } else {
    // A path cut to fit would name another file: it is refused, and the simulator starts with
    // the values it has before any file is read.
    boost::format text(
        "The configuration path on the command line is too long (%1% characters, at most %2%):\n%3%\n"
        "The simulator starts with its default configuration.\n");
    text % sPath.size() % (sizeof(m_HostConfig.sConfigPath) - 1) % sPath;
    MessageBoxA(nullptr, text.str().c_str(), "ERROR", MB_OK);
  }

  BindTouchApi();
  // The help mode, which the help button and the hint drawing switch later, starts as configured.
  m_bHelpEnabled = m_HostConfig.bHelpEnabledOnStartup;
  m_dMultiMonitorsSwap2Mons = m_HostConfig.fMultiMonitorsSwap2Mons;
  m_Enumerator.m_bUsesDepthBuffer = true;
  m_bStartInFullscreen = false;
  m_bCursorInFullscreen = true;

  if (m_SingleInstanceMutex.Create(m_HostConfig.sWindowTitle)) {
    const int iAnswer = MessageBoxA(nullptr,
                                    "One instance of the application is already running.\n"
                                    "Press OK button to continue, or Cancle to close the application.",
                                    "Information", MB_OKCANCEL);
    if (iAnswer == IDCANCEL) {
      std::fflush(nullptr);
      std::_Exit(0);
    }
  }
}

CMyD3DApplication::~CMyD3DApplication() {
  // A start that failed before the shut-down ran leaves the scene objects and the controllers
  // to free here.
  StopPickingThread();
  FreeSceneObjects();
  ReleaseDirectInput();
  DestroyInteractionContexts();
  if (m_hSimModulesMutex) CloseHandle(m_hSimModulesMutex);
  m_hSimModulesMutex = nullptr;
  if (g_hResourceLibrary) {
    FreeLibrary(g_hResourceLibrary);
    g_hResourceLibrary = nullptr;
  }
  if (g_pApp == this) g_pApp = nullptr;
}

HRESULT CMyD3DApplication::InitApplication() {
  if (CommandLineAsksForInfo())
    WriteInformationFile("Tolvek3D - Info.txt",
                         "Tolvek3D: v" + FormatDouble(TOLVEK3D_VERSION) + "\nRelease version\n\n");
  // The loading screen shows at once.
  if (m_ahMonitorWindow[0]) SendMessageA(m_ahMonitorWindow[0], WM_PAINT, 0, 0);
  if (m_HostConfig.bPlaySounds) InitSound();
  if (FAILED(InitDirectInput(m_ahMonitorWindow[0])))
    OutputDebugStringA("ERROR - Initializing DirectInput! \n");
  // Timer 0 paces the joystick poll.
  if (m_ahMonitorWindow[0]) SetTimer(m_ahMonitorWindow[0], 0, 33, nullptr);
  return S_OK;
}

HRESULT CMyD3DApplication::LoadCommonTexture(IDirect3DDevice9* pDevice, const char* szFileName,
                                             IDirect3DTexture9** ppTexture, const char* szFolder) {
  const bool bFromResource = m_HostConfig.bGFXFromResource;
  char szPath[MAX_PATH] = "";
  const HRESULT hrSearch =
      bFromResource ? ResolveMediaPath(szPath, MAX_PATH, szFileName, nullptr)
                    : ResolveMediaPathOrWarn(m_ahMonitorWindow[0], szPath, MAX_PATH, szFileName, szFolder);
  if (hrSearch != S_OK) return 2;
  const int iResource = FindDataResource(szFileName, g_hResourceLibrary);
  if (iResource != 0 && bFromResource)
    return CalborClasses::CMeshHeirarchy::LoadMeshTextureFromResource(pDevice, iResource, ppTexture,
                                                                      g_hResourceLibrary);
  return D3DXCreateTextureFromFileA(pDevice, szPath, ppTexture);
}

void FillWhiteTexel(D3DXVECTOR4* pOut, const D3DXVECTOR2*, const D3DXVECTOR2*, void*) {
  if (pOut) *pOut = D3DXVECTOR4(1.0f, 1.0f, 1.0f, 1.0f);
}
