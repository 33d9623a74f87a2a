// CSimModuleHolder: binding of a plug-in and its module's 2D engine, the forwarders and the teardown.
#include "host/CSimModuleHolder.h"

#include <map>
#include <string>

#include <boost/format.hpp>

#include "config/CommandLineSwitches.h"
#include "framework/CD3DApplication.h"
#include "host/HostApplication.h"

// The list owns the holders in load order; ModuleTableAt indexes into it, and the exchanges walk
// it front to back.
std::list<std::unique_ptr<CSimModuleHolder>> g_SimModuleHolders;

void DeleteSimModuleHolders() {
  while (!g_SimModuleHolders.empty()) g_SimModuleHolders.pop_front();
}

namespace {

// Which plug-in library registered each module name, while its creator is in a factory.
std::map<std::string, HMODULE>& CreatorLibraries() {
  // A function-local static is built on first use, so the map exists before any holder's
  // constructor registers into it.
  static std::map<std::string, HMODULE> s_map;
  return s_map;
}

const char* const kErrorCaption = "Application error";

// A plug-in file whose name with "_KRV.smd" in place of its last four characters exists in the
// current folder is loaded under that name; the module keeps the configured name.
std::string KrvPluginFileName(const std::string& sFile) {
  // For example, "Pump.smd" becomes "Pump_KRV.smd"; a name shorter than four characters is used as
  // given. The check is relative to the current folder.
  if (sFile.size() < 4) return sFile;
  const std::string sKrv = sFile.substr(0, sFile.size() - 4) + "_KRV.smd";
  return GetFileAttributesA(sKrv.c_str()) != INVALID_FILE_ATTRIBUTES ? sKrv : sFile;
}

}  // namespace

// Steps run in a fixed order: load the plug-in, resolve its exports, read its name, check its
// version, register it with the factory, create the module, then bind its 2D engine. A failed step
// reports through FailLoad or FailBinding and returns before the module is created.
CSimModuleHolder::CSimModuleHolder(int iModuleNo, std::string sSimModulePath, std::string sSmdFileName,
                                   std::string sSerializableName, std::string sTolvek2DQtFileName,
                                   std::string sDescriptionsFileName, std::string sUseTolvek2DQtFromSM,
                                   std::string sTolvek2DQtPath, CSimModuleFactory* pFactory, int i_gDT_ID,
                                   CSimModuleHostData* pHostData)
    : m_sSimModulesDllFileName(std::move(sSmdFileName)),
      m_sSimModulePath(std::move(sSimModulePath)),
      m_sSerializableName(std::move(sSerializableName)),
      m_sTolvek2DQtFileName(std::move(sTolvek2DQtFileName)),
      m_sSimModule_QDTDescriptionsXlsFileName(std::move(sDescriptionsFileName)),
      m_sUseTolvek2DQtFromSM(std::move(sUseTolvek2DQtFromSM)),
      m_sTolvek2DQtPath(std::move(sTolvek2DQtPath)),
      m_pFactory(pFactory),
      m_pHostData(pHostData) {
  DWORD dwError = 0;
  // The plug-in path is the only extra folder, tried after the plain name.
  m_hSimModuleLibrary =
      LoadFromFolders(KrvPluginFileName(m_sSimModulesDllFileName), &m_sSimModulePath, 1, &dwError);
  if (!m_hSimModuleLibrary) {
    FailLoad(dwError, m_sSimModulesDllFileName);
    return;
  }

  m_pfnRegisterSimModulePlugin = reinterpret_cast<PFN_RegisterSimModulePlugin>(
      GetProcAddress(m_hSimModuleLibrary, "RegisterSimModulePlugin"));
  m_pfnUnregisterSimModulePlugin = reinterpret_cast<PFN_UnregisterSimModulePlugin>(
      GetProcAddress(m_hSimModuleLibrary, "UnregisterSimModulePlugin"));
  m_pfnGetSimModulePluginName = reinterpret_cast<PFN_GetSimModulePluginName>(
      GetProcAddress(m_hSimModuleLibrary, "GetSimModulePluginName"));
  m_pfnGetSimModulePluginTolvek3DVersion = reinterpret_cast<PFN_GetSimModulePluginTolvek3DVersion>(
      GetProcAddress(m_hSimModuleLibrary, "GetSimModulePluginTolvek3DVersion"));

  // The module name is read before the version check, whose box names the module. A plug-in
  // that cannot name its module (or, when versions are checked, report its version) is refused
  // like a library that fails to load.
  if (!m_pfnGetSimModulePluginName) {
    FailLoad(ERROR_PROC_NOT_FOUND, m_sSimModulesDllFileName);
    return;
  }
  const char* szName = m_pfnGetSimModulePluginName();
  m_sSimModuleName = szName ? szName : "";

  const char* szCommandLine = GetCommandLineA();
  if (!HasCommandLineSwitch(szCommandLine, "-ignoreversion") &&
      !HasCommandLineSwitch(szCommandLine, "/ignoreversion")) {
    if (!m_pfnGetSimModulePluginTolvek3DVersion) {
      FailLoad(ERROR_PROC_NOT_FOUND, m_sSimModulesDllFileName);
      return;
    }
    const double dVersion = m_pfnGetSimModulePluginTolvek3DVersion();
    if (dVersion < TOLVEK3D_VERSION) {
      boost::format text(
          "SMD file %1% has been designed for Tolvek3D v%2% and should be recompiled for Tolvek3D v%3%.\n"
          "The application will be closed.");
      FailBinding((text % m_sSimModuleName % dVersion % TOLVEK3D_VERSION).str());
      return;
    }
  }

  // Without a register export or a factory, the constructor ends with no module created and no
  // failure reported.
  if (!m_pfnRegisterSimModulePlugin || !m_pFactory) return;
  m_bRegistrationCalled = true;
  m_bRegistered = m_pfnRegisterSimModulePlugin(m_pFactory);
  // The map records which library provided this module name's creator, so that a later holder
  // whose registration fails can keep that library loaded.
  if (m_bRegistered) CreatorLibraries()[m_sSimModuleName] = m_hSimModuleLibrary;
  m_pSimModule =
      m_pFactory->Create(iModuleNo, m_sSimModuleName, m_sSerializableName.c_str(),
                         m_sSimModulesDllFileName.c_str(), m_sSimModulePath.c_str(),
                         m_sTolvek2DQtFileName.c_str(), m_sSimModule_QDTDescriptionsXlsFileName.c_str(),
                         m_sUseTolvek2DQtFromSM.c_str(), m_sTolvek2DQtPath.c_str(), i_gDT_ID, m_pHostData);
  if (!m_pSimModule) return;
  m_pSimModule->m_bNotRegistered = !m_bRegistered;
  // The table is cleared here and set only by LoadTolvek2DEngine or by a shared engine handed over
  // later.
  m_pSimModule->m_pQDT = nullptr;
  m_pSimModule->m_bQDTBypass = false;
  // When registration fails, the creator the factory used belongs to the library recorded under
  // this name; an extra reference keeps that library loaded for as long as this module lives.
  if (!m_bRegistered) KeepCreatorLibraryLoaded();
  LoadTolvek2DEngine();
}

CSimModuleHolder::~CSimModuleHolder() {
  // The module is deleted before any library is freed, because its code may live in one of them.
  if (m_pSimModule) {
    delete m_pSimModule;
    m_pSimModule = nullptr;
  }
  if (m_hCreatorLibrary) {
    FreeLibrary(m_hCreatorLibrary);
    m_hCreatorLibrary = nullptr;
  }
  if (m_hTolvek2DLibrary) {
    PFN_DestroyTolvek2QtDDL pfnDestroy =
        reinterpret_cast<PFN_DestroyTolvek2QtDDL>(GetProcAddress(m_hTolvek2DLibrary, "DestroyTolvek2QtDDL"));
    if (pfnDestroy) pfnDestroy();
    FreeLibrary(m_hTolvek2DLibrary);
    m_hTolvek2DLibrary = nullptr;
  }
  if (m_hSimModuleLibrary) {
    // The map entry is erased only when it still points at this holder's library, so an entry
    // written by another holder's library stays in place.
    if (m_bRegistrationCalled && m_pfnUnregisterSimModulePlugin && m_pFactory &&
        m_pfnUnregisterSimModulePlugin(m_pFactory)) {
      auto it = CreatorLibraries().find(m_sSimModuleName);
      if (it != CreatorLibraries().end() && it->second == m_hSimModuleLibrary) CreatorLibraries().erase(it);
    }
    FreeLibrary(m_hSimModuleLibrary);
    m_hSimModuleLibrary = nullptr;
  }
}

// The plain name is tried first with the system's library search. Only ERROR_MOD_NOT_FOUND moves
// on to the next folder, and any other error stops the search. For example, with folders {A, B},
// "x.smd" is tried, then "A\x.smd", then "B\x.smd". The last error, or 0 on success, goes to
// pdwError.
HMODULE CSimModuleHolder::LoadFromFolders(const std::string& sFile, const std::string* asFolders,
                                          int iFolders, DWORD* pdwError) {
  HMODULE hLibrary = LoadLibraryA(sFile.c_str());
  DWORD dwError = hLibrary ? 0 : GetLastError();
  for (int i = 0; !hLibrary && dwError == ERROR_MOD_NOT_FOUND && i < iFolders; ++i) {
    const std::string sPath = asFolders[i] + "\\" + sFile;
    hLibrary = LoadLibraryA(sPath.c_str());
    dwError = hLibrary ? 0 : GetLastError();
  }
  *pdwError = dwError;
  return hLibrary;
}

void CSimModuleHolder::FailLoad(DWORD dwError, const std::string& sFile) {
  std::string sText;
  // Not-found and out-of-memory errors get their own text; any other error code is shown as a
  // number.
  if (dwError == ERROR_MOD_NOT_FOUND)
    sText = (boost::format("File %1% not found!\nThe application will be closed.") % sFile).str();
  else if (dwError == ERROR_NOT_ENOUGH_MEMORY)
    sText = (boost::format("Not enough memory to load %1%!\nPlease upgrade the system memory.\n"
                           "The application will be closed.") %
             sFile)
                .str();
  else
    sText = (boost::format("Error #%1% loadng file %2%!\nThe application will be closed.") % dwError % sFile)
                .str();
  FailBinding(sText);
}

void CSimModuleHolder::FailBinding(const std::string& sText) {
  // The flag marks this holder as failed; m_bClosingOnFailure makes the application end with the
  // failure exit code.
  m_bBindingFailed = true;
  HWND hMain = g_hFrameworkMainWindow;
  MessageBoxA(hMain, sText.c_str(), kErrorCaption, MB_OK | MB_ICONERROR);
  if (g_pFrameworkApp) g_pFrameworkApp->m_bClosingOnFailure = true;
  // The start-up that binds the modules is still on the stack: the close is posted, so that the
  // shut-down runs from the message loop once the start-up has returned.
  if (hMain) PostMessageA(hMain, WM_CLOSE, 0, 0);
}

void CSimModuleHolder::KeepCreatorLibraryLoaded() {
  auto it = CreatorLibraries().find(m_sSimModuleName);
  if (it == CreatorLibraries().end()) return;
  char szPath[MAX_PATH];
  DWORD dwLength = GetModuleFileNameA(it->second, szPath, MAX_PATH);
  // A length of 0 is a failure, and a length of MAX_PATH means the path was cut. Loading the
  // already-loaded library again by its full path only adds a reference, which the destructor
  // releases.
  if (dwLength == 0 || dwLength >= MAX_PATH) return;
  m_hCreatorLibrary = LoadLibraryA(szPath);
}

// There are three outcomes. A shared engine leaves the table null here; no engine file makes the
// holder itself serve as the table; otherwise the engine is loaded from the plug-in path or the
// engine path, and it creates the table.
void CSimModuleHolder::LoadTolvek2DEngine() {
  m_hTolvek2DLibrary = nullptr;
  if (!m_pSimModule) return;
  // A shared engine is handed over once every holder exists.
  if (!m_sUseTolvek2DQtFromSM.empty()) return;
  if (m_sTolvek2DQtFileName.empty()) {
    m_pSimModule->m_pQDT = this;
    return;
  }

  const std::string asFolders[2] = {m_sSimModulePath, m_sTolvek2DQtPath};
  DWORD dwError = 0;
  HMODULE hLibrary = LoadFromFolders(m_sTolvek2DQtFileName, asFolders, 2, &dwError);
  if (!hLibrary) {
    FailLoad(dwError, m_sTolvek2DQtFileName);
    return;
  }
  m_hTolvek2DLibrary = hLibrary;

  PFN_CreateTolvek2QtDDL pfnCreate =
      reinterpret_cast<PFN_CreateTolvek2QtDDL>(GetProcAddress(hLibrary, "CreateTolvek2QtDDL"));
  // These exports may be absent and stay null; HandleWindowMessage checks the toggle before it
  // calls it.
  m_pSimModule->m_pfnGetTolvek2QtDDLVersion =
      reinterpret_cast<PFN_GetTolvek2QtDDLVersion>(GetProcAddress(hLibrary, "GetTolvek2QtDDLVersion"));
  m_pSimModule->m_pfnGetTolvek2Qt_RunApp =
      reinterpret_cast<PFN_GetTolvek2Qt_RunApp>(GetProcAddress(hLibrary, "GetTolvek2Qt_RunApp"));
  m_pSimModule->m_pfnToggleVisibleTolvek2QtDDLWindow = reinterpret_cast<PFN_ToggleVisibleTolvek2QtDDLWindow>(
      GetProcAddress(hLibrary, "ToggleVisibleTolvek2QtDDLWindow"));
  // Without the create export, the module has no table, but the engine library stays loaded until
  // the destructor frees it.
  if (!pfnCreate) return;
  CQtDataTable_Interface* pTable = pfnCreate(m_pSimModule->m_sSimModule_QDTDescriptionsXlsFileName.c_str());
  m_pSimModule->m_pQDT = pTable;
  // The first frame then sets every 3D object from the 2D engine.
  if (pTable && pTable->GetStatesCount() != 0) pTable->QueueAllObjectStates();
}

void CSimModuleHolder::RenderText(ID3DXFont* pFont, int x, int y, bool bAll) {
  if (m_pSimModule) m_pSimModule->RenderText(pFont, x, y, bAll);
}

void CSimModuleHolder::Init(CSimModuleHostData* pHostData) {
  if (m_pSimModule) m_pSimModule->Init(pHostData);
}

HRESULT CSimModuleHolder::CreateDeviceObjects(HMODULE hResourceLibrary, bool bFromResource) {
  if (!m_pSimModule) return E_FAIL;
  return m_pSimModule->CreateDeviceObjects(hResourceLibrary, bFromResource);
}

HRESULT CSimModuleHolder::StopWorkers() {
  if (!m_pSimModule) return E_FAIL;
  return m_pSimModule->StopWorkers();
}

void CSimModuleHolder::OnSceneLoaded() {
  if (m_pSimModule) m_pSimModule->OnSceneLoaded();
}

LRESULT CSimModuleHolder::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Without a module, E_FAIL is returned as the message result.
  if (!m_pSimModule) return E_FAIL;
  // F5 toggles the engine window only while the application is active and in developer mode, and
  // the key still passes on to the module.
  if (uMsg == WM_KEYDOWN && wParam == VK_F5 && g_pApp && g_pApp->m_bAppActive && g_pApp->m_bDeveloperMode &&
      m_pSimModule->m_pfnToggleVisibleTolvek2QtDDLWindow)
    m_pSimModule->m_pfnToggleVisibleTolvek2QtDDLWindow();
  return m_pSimModule->HandleWindowMessage(hWnd, uMsg, wParam, lParam);
}
