// CMyD3DApplication::LoadSdiRooms: the rooms of a scene description with their map placement, meshes and
// lights.
#include "config/CMyD3DApplication.h"

#include <cmath>
#include <string>

#include <boost/format.hpp>
#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "platform/D3DXHierarchy.h"
#include "platform/Windows.h"
#include "scene/CXfileEntity.h"
#include "framework/D3DUtil.h"
#include "framework/MediaPath.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "config/InfoFile.h"
#include "config/SdiRoomViews.h"
#include "config/SdiValues.h"

namespace {

using boost::property_tree::ptree;

// A monitor index of the size tables and device array, kept within them.
int MonitorIndex(int i) { return i < 0 ? 0 : (i > 15 ? 15 : i); }

// Screen position of a map side: centred on the monitor, then moved by the scene's offset
// (-1 = centred) in map pixels scaled with the map; kept within the range of int.
int PlaceMapSide(int iMonitorSize, int iMapSize, int iSdiOffset, float fScale) {
  const double dFree = static_cast<float>(iMonitorSize - iMapSize * static_cast<double>(fScale));
  const double c = iSdiOffset != -1 ? 1.0 : 0.0;
  return SdiScreenPosition(std::trunc(dFree / 2 + c * iSdiOffset * static_cast<double>(fScale)));
}

// Begins reading the rooms' X files ahead, under the names the rooms' loads will resolve them to
// (the module's folder as media folder), so that each room's mesh load finds its file parsed.
void ReadRoomXFilesAhead(const ptree& rooms, int iFirstFreeRoom, const char* szModuleDir) {
  ForEachSdiRoom(rooms, iFirstFreeRoom, [&](const ptree& node, int) {
    int f = 0;
    for (const auto& file : SdiSection(node, "RoomXFiles")) {
      if (f++ >= ROOM_XFILES_COUNT) break;
      char szName[sizeof(CRoom::sRoomXFiles[0])];
      CopySdiText(szName, file.second.data());
      char szResolved[MAX_PATH] = "";
      if (szName[0] && ResolveMediaPathIn(szResolved, MAX_PATH, szName, szModuleDir) == S_OK)
        PlatformReadXFileAhead(szResolved);
    }
  });
}

// Drops what was read ahead and not loaded when the rooms are done.
struct SRoomXFilesReadAhead {
  ~SRoomXFilesReadAhead() { PlatformForgetXFilesReadAhead(); }
};

// What every room of one scene description is loaded with.
struct SRoomsLoad {
  const char* szModuleDir;
  std::string sSceneFile;
  const char* szSmdFileName;
  bool bReload;
  int iModuleIndex;
};

// The room's own keys into its record (texts cut to 49 characters), the module it belongs to,
// and its light flags switched off until its lights are read.
void ReadRoomKeys(CRoom& room, const ptree& node, int iModuleIndex) {
  CopySdiText(room.sRoomName, SdiText(node, "sRoomName"));
  CopySdiText(room.sRoomsGroup, SdiText(node, "sRoomsGroup"));
  CopySdiText(room.sRoomMap_FileName, SdiText(node, "sRoomMap_FileName"));
  room.iRoomMap_SrcX = SdiValue(node, "iRoomMap_SrcX", 0);
  room.iRoomMap_SrcY = SdiValue(node, "iRoomMap_SrcY", 0);
  room.iRoomMap_Width = SdiValue(node, "iRoomMap_Width", 0);
  room.iRoomMap_Height = SdiValue(node, "iRoomMap_Height", 0);
  room.iRoomMap_DestX = SdiValue(node, "iRoomMap_DestX", 0);
  room.iRoomMap_DestY = SdiValue(node, "iRoomMap_DestY", 0);
  room.fBeaconMag = SdiValue(node, "fBeaconMag", 1.0f);
  room.iSimModuleIndex = iModuleIndex;
  for (bool& bEnabled : room.bLight_Enabled) bEnabled = false;
}

// The menu screens are rooms of their own: the room named "ASSESSMENT", "OPTIONS" or "SETUP".
void NoteMenuRoom(const CRoom& room, int r) {
  const std::string sName = room.sRoomName;
  if (sName == "ASSESSMENT") g_iAssessmentRoom = r;
  if (sName == "OPTIONS") g_iOptionsRoom = r;
  if (sName == "SETUP") g_iSetupRoom = r;
}

// Fills in the size of every monitor the configuration leaves open (-1): its whole rectangle
// when the taskbar may be covered, else its work area. Later rooms find them filled.
void FillMonitorSizes(CMyD3DApplication& app) {
  CHostConfig& config = app.m_HostConfig;
  if (!app.m_pD3D) return;
  const int iMonitors = config.iMultiMonitorsMaxCount < 16 ? config.iMultiMonitorsMaxCount : 16;
  for (int i = 0; i < iMonitors; ++i) {
    if (config.iResolutionWidth[i] != -1) continue;
    MONITORINFO info;
    info.cbSize = sizeof(info);
    HMONITOR hMonitor = app.m_pD3D->GetAdapterMonitor(i);
    if (!hMonitor || !GetMonitorInfoA(hMonitor, &info)) continue;
    const RECT& rc = config.iTaskbarOverlay != 0 ? info.rcMonitor : info.rcWork;
    config.iResolutionWidth[i] = rc.right - rc.left;
    config.iResolutionHeight[i] = rc.bottom - rc.top;
  }
}

// The map's scale on a monitor of iWidth x iHeight: fitted to it while diagrams are fitted to the
// screen, only ever enlarged (bDiagToFullscreen alone) or shrunk (bDiagToLowRes alone).
float MapScale(const CHostConfig& config, const CRoom& room, int iWidth, int iHeight) {
  float fScale = 1.0f;
  if ((config.bDiagToFullscreen || config.bDiagToLowRes) && room.iRoomMap_Width > 0 &&
      room.iRoomMap_Height > 0) {
    const double dWidth =
        static_cast<double>(static_cast<float>(iWidth)) / static_cast<float>(room.iRoomMap_Width);
    const double dHeight =
        static_cast<double>(static_cast<float>(iHeight)) / static_cast<float>(room.iRoomMap_Height);
    fScale = static_cast<float>(dHeight <= dWidth ? dHeight : dWidth);
  }
  if (config.bDiagToFullscreen && !config.bDiagToLowRes && fScale <= 1.0f) fScale = 1.0f;
  if (config.bDiagToLowRes && !config.bDiagToFullscreen && fScale >= 1.0f) fScale = 1.0f;
  return fScale;
}

// Places the room's map on the monitor that shows the map, and at the first load makes its map
// containers on that monitor's device.
void PlaceRoomMap(CMyD3DApplication& app, CRoom& room, const SRoomsLoad& load) {
  FillMonitorSizes(app);
  const CHostConfig& config = app.m_HostConfig;
  const int iSwap = config.bMultiMonitorsSwap ? 1 : 0;
  const int iMapMonitor =
      MonitorIndex(config.bMultiMonitor3D ? iSwap : config.iMultiMonitorsMaxCount - 1 - iSwap);
  const int iWidth = config.iResolutionWidth[iMapMonitor], iHeight = config.iResolutionHeight[iMapMonitor];
  // The offsets the scene gives, before they become screen positions.
  const int iSdiX = room.iRoomMap_DestX, iSdiY = room.iRoomMap_DestY;
  const float fScale = MapScale(config, room, iWidth, iHeight);
  room.iRoomMap_DestX = PlaceMapSide(iWidth, room.iRoomMap_Width, iSdiX, fScale);
  room.iRoomMap_DestY = PlaceMapSide(iHeight, room.iRoomMap_Height, iSdiY, fScale);
  if (room.iRoomMap_DestX < 0 && iWidth < 1280) room.iRoomMap_DestX = 0;
  if (room.sRoomMap_FileName[0] && !load.bReload) {
    const int iDevice = MonitorIndex(config.bMultiMonitor3D ? 0 : config.iMultiMonitorsMaxCount - 1);
    room.CreateMapSpriteContainers(app.m_pd3dDevice[iDevice], room.sRoomMap_FileName, load.szModuleDir,
                                   config.bDiagToFullscreen, config.bDiagToLowRes, iWidth, iHeight, iSdiX,
                                   iSdiY);
  }
}

// The room's X files into its record; at the first load each named one is loaded into the main
// mesh entity (only room iLoadOnlyFollowingRoom's when that is set), a failure shown unless
// bIgnoreIfNotFound is on.
void LoadRoomXFiles(CMyD3DApplication& app, CRoom& room, int r, const ptree& node, const SRoomsLoad& load) {
  const CHostConfig& config = app.m_HostConfig;
  int iFile = 0, iLoaded = 0;
  for (const auto& file : SdiSection(node, "RoomXFiles")) {
    if (iFile >= ROOM_XFILES_COUNT) {
      boost::format text("%1%: room \"%2%\" names more than %3% X files; \"%4%\" is not loaded.\n");
      OutputDebugStringA(
          (text % load.sSceneFile % room.sRoomName % ROOM_XFILES_COUNT % file.second.data()).str().c_str());
      continue;
    }
    auto& szFile = room.sRoomXFiles[iFile++];
    CopySdiText(szFile, file.second.data());
    if (!szFile[0] || load.bReload || !app.m_pMainEntity ||
        (config.iLoadOnlyFollowingRoom != -1 && config.iLoadOnlyFollowingRoom != r))
      continue;
    const HRESULT hr =
        app.m_pMainEntity->LoadXFile(app.m_pd3dDevice, szFile, r, GetRoomGroupId(room.sRoomsGroup), iLoaded++,
                                     load.iModuleIndex, nullptr, load.szSmdFileName, load.szModuleDir);
    if (FAILED(hr) && !config.bIgnoreIfNotFound) {
      const std::string sText = (boost::format("Error loading \"%1%\" file.\n") % szFile).str();
      MessageBoxA(app.m_hMainWindow, sText.c_str(), "ERROR", MB_OK);
    }
    if (app.m_pMainEntity->m_pUVObjects)
      app.m_pMainEntity->m_pUVObjects->SetRootFrames(app.m_pMainEntity->m_apFrameRoot);
  }
}

// A light's type by its name; a name of no type is reported and taken as directional.
D3DLIGHTTYPE LightType(const std::string& sType, const std::string& sSceneFile, const CRoom& room,
                       int iLight) {
  if (sType == "D3DLIGHT_POINT") return D3DLIGHT_POINT;
  if (sType == "D3DLIGHT_SPOT") return D3DLIGHT_SPOT;
  if (sType != "D3DLIGHT_DIRECTIONAL") {
    boost::format text(
        "%1%: room \"%2%\", light %3%: eLightType \"%4%\" is not a light type; "
        "D3DLIGHT_DIRECTIONAL is used.\n");
    OutputDebugStringA((text % sSceneFile % room.sRoomName % (iLight + 1) % sType).str().c_str());
  }
  return D3DLIGHT_DIRECTIONAL;
}

// The room's lights, at most ROOM_LIGHTS_COUNT, their grey levels scaled by fLightningPercent.
void ReadRoomLights(CRoom& room, const ptree& node, const CHostConfig& config,
                    const std::string& sSceneFile) {
  const long double dPercent = static_cast<long double>(config.fLightningPercent) / 100;
  int iLight = 0;
  for (const auto& child : SdiSection(node, "RoomLights")) {
    if (iLight >= ROOM_LIGHTS_COUNT) break;
    const ptree& light = child.second;
    const D3DLIGHTTYPE eType =
        LightType(SdiText(light, "eLightType", "D3DLIGHT_DIRECTIONAL"), sSceneFile, room, iLight);
    room.bLight_Enabled[iLight] = SdiValue(light, "bLight_Enabled", false);
    const float fDiffuse = static_cast<float>(SdiValue(light, "fDiffuse", 0.0f) * dPercent);
    const float fSpecular = static_cast<float>(SdiValue(light, "fSpecular", 0.0f) * dPercent);
    MakeLight(&room.RoomLights[iLight], eType, SdiValue(light, "fPosX", 0.0f), SdiValue(light, "fPosY", 0.0f),
              SdiValue(light, "fPosZ", 0.0f), fDiffuse, fSpecular);
    ++iLight;
  }
}

}  // namespace

void CMyD3DApplication::ReadStartSceneXFilesAhead() {
  const CHostConfig& config = m_HostConfig;
  if (config.bGFXFromResource || config.iLoadOnlyFollowingRoom != -1) return;
  WaitForSingleObject(m_hSimModulesMutex, INFINITE);
  const bool bAny = !m_SimModuleDescriptions.empty();
  const std::string sModuleDir = bAny ? m_SimModuleDescriptions.front().m_sSimModulePath : std::string();
  const std::string sSceneFile = bAny ? m_SimModuleDescriptions.front().m_sSceneINFOFileName : std::string();
  ReleaseMutex(m_hSimModulesMutex);
  if (sSceneFile.empty()) return;
  // Found and read as the scene's load will find and read it; a description that cannot be read is
  // left to that load, which reports it.
  char szPath[MAX_PATH] = "";
  if (ResolveMediaPathIn(szPath, MAX_PATH, sSceneFile.c_str(), sModuleDir) != S_OK) return;
  ptree tree;
  try {
    ReadInfoFile(szPath, tree);
  } catch (const boost::property_tree::file_parser_error&) {
    return;
  }
  static const ptree kEmpty;
  // The first module's rooms take the table's slots from the first on.
  ReadRoomXFilesAhead(tree.get_child("SimModuleProperties", kEmpty).get_child("Rooms_Section", kEmpty), 0,
                      sModuleDir.c_str());
}

void CMyD3DApplication::LoadSdiRooms(const char* szModuleDir, const char* szSceneFile,
                                     const char* szSerializableName, const char* szSmdFileName, bool bReload,
                                     int iModuleIndex, int iFirstFreeRoom, const ptree& rooms) {
  if (!PumpSceneLoadMessages(*this)) return;
  const CHostConfig& config = m_HostConfig;
  const SRoomsLoad load{szModuleDir, szSceneFile ? szSceneFile : "", szSmdFileName, bReload, iModuleIndex};

  const SRoomXFilesReadAhead readAhead;
  if (!bReload && m_pMainEntity && !config.bGFXFromResource && config.iLoadOnlyFollowingRoom == -1 &&
      szModuleDir)
    ReadRoomXFilesAhead(rooms, iFirstFreeRoom, szModuleDir);

  auto fnSkipped = [](int r) { g_iDontLoadRoomIndex = r; };
  auto fnRoom = [&](const ptree& node, int r) {
    CRoom& room = g_aRooms[r];
    ReadRoomKeys(room, node, iModuleIndex);
    NoteMenuRoom(room, r);
    PlaceRoomMap(*this, room, load);
    LoadRoomXFiles(*this, room, r, node, load);
    ReadRoomLights(room, node, config, load.sSceneFile);
    LoadSdiBoxViews(*this, node, r, iModuleIndex, load.sSceneFile);
    LoadSdiHints(node, r, load.sSceneFile);
    LoadSdiMapButtons(*this, node, r, iModuleIndex, szSerializableName);
  };
  ForEachSdiRoom(rooms, iFirstFreeRoom, szSceneFile ? szSceneFile : "", fnRoom, fnSkipped);
}
