// CMyD3DApplication::LoadSceneDescription: one module's scene description read into the room table and the
// scene.
#include "config/CMyD3DApplication.h"

#include <cstring>
#include <string>

#include <boost/format.hpp>
#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "platform/Windows.h"
#include "framework/MediaPath.h"
#include "scene/CRoom.h"
#include "framework/FindDataResource.h"
#include "config/InfoFile.h"
#include "config/SdiValues.h"

namespace {

using boost::property_tree::ptree;

// The parser's message with the line it stopped at; the file's folder is left out.
std::string ParserMessage(const boost::property_tree::file_parser_error& e) {
  if (e.line() == 0) return e.message();
  return (boost::format("%1%, line %2%") % e.message() % e.line()).str();
}

}  // namespace

// Returns E_FAIL only when there is no scene file or its full path does not fit in MAX_PATH. A
// description that fails to parse still returns S_OK, after an empty tree has run through the
// readers.
HRESULT CMyD3DApplication::LoadSceneDescription(const char* szModuleDir, const char* szSceneFile,
                                                const char* szSerializableName, const char* szSmdFileName,
                                                bool bReload, int iModuleIndex, int /*iDataTableId*/) {
  CHostConfig& config = m_HostConfig;
  // Without a second device, both multi-monitor flags are switched off before the readers below
  // consult the configuration.
  if (!m_pd3dDevice[1]) {
    config.bMultiMonitorsSet = false;
    config.bMultiMonitor3D = false;
  }

  // This scene's rooms start at the first slot with an empty name. If every slot is taken, the
  // index ends past the table.
  int iFirstFreeRoom = 0;
  while (IsRoomIndex(iFirstFreeRoom) && g_aRooms[iFirstFreeRoom].sRoomName[0]) ++iFirstFreeRoom;

  char szPath[MAX_PATH] = "";
  char* szFilePart = nullptr;
  // GetFullPathNameA returns the length without its terminator, or the buffer size it needs when
  // the path does not fit. A result of MAX_PATH or more therefore means the path was not written.
  const DWORD dwLength = szSceneFile ? GetFullPathNameA(szSceneFile, MAX_PATH, szPath, &szFilePart) : 0;
  std::string sFileName;
  if (dwLength != 0 && dwLength < MAX_PATH) {
    const char* szLastSeparator = std::strrchr(szPath, '/');
    const char* szLastBackslash = std::strrchr(szPath, '\\');
    // Whichever separator comes last wins, so "C:\mods\a/scene.sdi" gives "scene.sdi".
    if (szLastBackslash > szLastSeparator) szLastSeparator = szLastBackslash;
    sFileName = szLastSeparator ? szLastSeparator + 1 : szPath;
  }
  // szPath is replaced by the resolved media path. The full path only supplied sFileName.
  if (szSceneFile) {
    if (config.bGFXFromResource)
      ResolveMediaPath(szPath, MAX_PATH, szSceneFile, szModuleDir);
    else
      ResolveMediaPathOrWarn(m_hMainWindow, szPath, MAX_PATH, szSceneFile, szModuleDir);
  }
  if (dwLength == 0 || dwLength >= MAX_PATH) return E_FAIL;

  // A full room table is only reported. Loading goes on, and the readers receive the out-of-range
  // index.
  if (!IsRoomIndex(iFirstFreeRoom)) {
    boost::format text("%1%: every room slot is taken; the rooms of this scene are not loaded.\n");
    OutputDebugStringA((text % sFileName).str().c_str());
  }

  ptree tree;
  bool bRead = false;
  // The embedded resource is tried first. If it is missing or fails to read, the file at szPath is
  // parsed instead.
  if (config.bGFXFromResource) {
    const int iResource = FindDataResource(sFileName.c_str(), g_hResourceLibrary);
    bRead = ReadPTreeFromResource(g_hResourceLibrary, MAKEINTRESOURCEA(iResource), "DX3D_SDI", tree) == 0;
  }
  if (!bRead) {
    try {
      ReadInfoFile(szPath, tree);
    } catch (const boost::property_tree::file_parser_error& e) {
      // A partly parsed tree is dropped, so the sections below come out empty rather than half
      // filled.
      tree.clear();
      boost::format text("Error loading PTree file \"%1%\"  (%2%).\n");
      text % sFileName % ParserMessage(e);
      // The close request is posted: the scene is read while the devices are being set up,
      // and closing from inside would tear down what the readers still use.
      if (MessageBoxA(m_hMainWindow, text.str().c_str(), "ERROR", MB_OK) == IDOK && m_hMainWindow) {
        // The flag is set before the close request is posted, so that it is already set when
        // WM_CLOSE arrives.
        m_bClosingOnFailure = true;
        PostMessageA(m_hMainWindow, WM_CLOSE, 0, 0);
      }
    }
  }

  static const ptree kEmpty;
  // Missing sections resolve to kEmpty, so every reader still runs and finds no rooms.
  const ptree& rooms = tree.get_child("SimModuleProperties", kEmpty).get_child("Rooms_Section", kEmpty);

  // The readers stop once the main window has been closed while they pumped its messages.
  const bool bHadWindow = m_ahMonitorWindow[0] != nullptr;
  // Closed is true only if a monitor window existed on entry and is gone now. Without a window on
  // entry, the readers are never cut short.
  auto Closed = [&] { return bHadWindow && !m_ahMonitorWindow[0]; };
  LoadSdiRooms(szModuleDir, szSceneFile, szSerializableName, szSmdFileName, bReload, iModuleIndex,
               iFirstFreeRoom, rooms);
  // Stopping early still reports success; the rooms read so far stay in the table.
  if (Closed()) return S_OK;
  LoadSdiTransformObjects(szModuleDir, szSceneFile, szSerializableName, szSmdFileName, bReload, iModuleIndex,
                          iFirstFreeRoom, rooms);
  if (Closed()) return S_OK;
  LoadSdiUVObjects(szModuleDir, szSceneFile, szSerializableName, szSmdFileName, bReload, iModuleIndex,
                   iFirstFreeRoom, rooms);
  if (Closed()) return S_OK;
  LoadSdiSoundEmitters(szModuleDir, szSceneFile, szSerializableName, szSmdFileName, bReload, iModuleIndex,
                       iFirstFreeRoom, rooms);
  if (Closed()) return S_OK;
  LoadSdiLCDScreens(szModuleDir, szSceneFile, szSerializableName, szSmdFileName, bReload, iModuleIndex,
                    iFirstFreeRoom, rooms);
  return S_OK;
}
