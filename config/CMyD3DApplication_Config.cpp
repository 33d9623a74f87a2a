// CMyD3DApplication: configuration reading and condition words of the host application.
#include "config/CMyD3DApplication.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <locale>
#include <string>

#include <boost/format.hpp>
#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "framework/CD3DApplication.h"
#include "framework/FindDataResource.h"
#include "framework/MediaPath.h"
#include "scene/CRoom.h"
#include "config/CNavButtonsGroup.h"
#include "config/CommandLineSwitches.h"
#include "config/InfoFile.h"
#include "config/ReadHostConfig.h"

int g_bNo3D = 0;

namespace {

using boost::property_tree::ptree;

// A configured field of view divisor of 0 or below (or not a number) gives no usable view.
void CheckCameraFovyDiv(const char* szPath, CHostConfig& config) {
  if (config.fCameraFovyDiv > 0.0f && std::isfinite(config.fCameraFovyDiv)) return;
  boost::format text("%1%: fCameraFovyDiv %2% is not above 0; the default 4 is used.\n");
  OutputDebugStringA((text % szPath % config.fCameraFovyDiv).str().c_str());
  config.fCameraFovyDiv = 4.0f;
}

// Warns that a configured room number cannot index the room table.
void WarnNotARoom(const char* szPath, const char* szKey, int iRoom, const char* szConsequence) {
  boost::format text("%1%: %2% %3% is not a room index (0 to %4%); %5%.\n");
  OutputDebugStringA((text % szPath % szKey % iRoom % (ROOMS_COUNT - 1) % szConsequence).str().c_str());
}

}  // namespace

HRESULT CMyD3DApplication::LoadConfig(const char* szPath) {
  // The full path's length is checked before the buffer is used.
  char szFullPath[MAX_PATH];
  DWORD dwLength = szPath ? GetFullPathNameA(szPath, MAX_PATH, szFullPath, nullptr) : 0;
  if (dwLength == 0 || dwLength >= MAX_PATH) return E_FAIL;

  // Where the search fails, the full path is what the reader tries.
  char szResolved[MAX_PATH];
  std::memcpy(szResolved, szFullPath, sizeof(szResolved));
  if (m_HostConfig.bGFXFromResource)
    ResolveMediaPath(szResolved, MAX_PATH, szPath, nullptr);
  else
    ResolveMediaPathOrWarn(g_hFrameworkMainWindow, szResolved, MAX_PATH, szPath, nullptr);

  ptree tree;
  bool bReadFromResource = false;
  if (m_HostConfig.bGFXFromResource) {
    int iResource = FindDataResource(szPath, g_hResourceLibrary);
    bReadFromResource =
        ReadPTreeFromResource(g_hResourceLibrary, MAKEINTRESOURCEA(iResource), "DX3D_SCI", tree) == 0;
  }
  if (!bReadFromResource) {
    try {
      ReadInfoFile(szResolved, tree);
    } catch (const boost::property_tree::file_parser_error& e) {
      tree.clear();
      boost::format text("Error loading PTree file \"%1%\"  (%2%).\n");
      text % szResolved % e.what();
      // The program does not run without its configuration. On a reload the close is posted
      // (the reload, which stops here, is still on the stack, and the shut-down runs from the
      // message loop); at start-up no window exists yet, and the program entry ends the program
      // before it makes any.
      HWND hMain = g_hFrameworkMainWindow;
      if (MessageBoxA(hMain, text.str().c_str(), "ERROR", MB_OK) == IDOK) {
        m_bClosingOnFailure = true;
        if (hMain) PostMessageA(hMain, WM_CLOSE, 0, 0);
      }
    }
  }

  static const ptree kEmpty;
  const ptree& section = tree.get_child("SimulatorConfig_Section", kEmpty);
  const char* szCommandLine = GetCommandLineA();
  bool bDoNotUse1stMonitor = HasCommandLineSwitch(szCommandLine, "-DoNotUse1stMonitor") ||
                             HasCommandLineSwitch(szCommandLine, "/DoNotUse1stMonitor");
  CHostConfig& config = m_HostConfig;
  ReadHostConfigKeys(section, bDoNotUse1stMonitor, IsWindows8OrLater(), config);
  if (config.iMasterSlaveInstr >= 200 && config.iMasterSlaveInstr <= 299) g_bNo3D = 1;

  if (!IsRoomIndex(config.iStartRoomNo)) {
    WarnNotARoom(szResolved, "iStartRoomNo", config.iStartRoomNo, "the default 0 is used");
    config.iStartRoomNo = 0;
  }
  g_iCurrentRoom = config.iStartRoomNo;
  CheckCameraFovyDiv(szResolved, config);
  config.fCameraFovy = static_cast<float>(static_cast<double>(3.1415927f) / config.fCameraFovyDiv);
  if (config.iMultiMonitorsMaxCount < 1) config.iMultiMonitorsMaxCount = 1;
  if (config.iLoadOnlyFollowingRoom != -1) {
    config.bIgnoreIfNotFound = true;
    // The menu rooms of the last scene read are never the only room loaded.
    if (config.iLoadOnlyFollowingRoom == g_iAssessmentRoom) ++config.iLoadOnlyFollowingRoom;
    if (config.iLoadOnlyFollowingRoom == g_iOptionsRoom) ++config.iLoadOnlyFollowingRoom;
    if (config.iLoadOnlyFollowingRoom == g_iSetupRoom) ++config.iLoadOnlyFollowingRoom;
    if (IsRoomIndex(config.iLoadOnlyFollowingRoom))
      g_iCurrentRoom = config.iLoadOnlyFollowingRoom;
    else
      WarnNotARoom(szResolved, "iLoadOnlyFollowingRoom", config.iLoadOnlyFollowingRoom,
                   "it does not become the current room");
  }
  if (!g_hResourceLibrary) config.bGFXFromResource = false;
  ReadHostConfigResolutions(section, GetSystemMetrics(SM_CMONITORS), config);

  ReadSimModuleDescriptions(tree, config.iLoadOnlySimModule, m_hSimModulesMutex, m_SimModuleDescriptions);
  ReadMapAndNavButtons(tree, *this);
  return S_OK;
}

bool CMyD3DApplication::CheckEnableOnlyOn(std::string sWord) const {
  const CHostConfig& c = m_HostConfig;
  if (sWord == "HardwareVersion_1") return c.iHardwareVersion == 1;
  if (sWord == "HardwareVersion_2") return c.iHardwareVersion == 2;
  if (sWord == "HardwareVersion_All") return c.iHardwareVersion > 0;
  if (sWord == "IntegrationServer_All") return c.iIntegrationServerVar > 0;
  if (sWord == "NetworkVersion") return c.bNetworkVersion;
  if (sWord == "NotNetworkVersion") return !c.bNetworkVersion;
  if (sWord == "CBTVersion") return c.bStandAloneCBTModule;
  // Both product-line words mark entries of the base product line (variant 0).
  if (sWord == "BroltVersionFor2PCs" || sWord == "BroltVersionFor4PCs") return c.iBroltVersion == 0;
  return true;
}
