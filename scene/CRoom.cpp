// CRoom: a machinery room with its meshes, lights, box views, hints, map and screen, and the table of rooms.
#include "scene/CRoom.h"

#include <cstring>

#include "scene/CERCScreen.h"
#include "scene/CMySpriteButtonsContainter.h"

CRoom g_aRooms[ROOMS_COUNT];

int g_iCurrentRoom = 0;
int g_iCurrentRoomGroup = -1;
int g_iLastRoom = 0;
int g_iLastRoomGroup = 0;

int g_iAssessmentRoom = -4;
int g_iOptionsRoom = -2;
int g_iSetupRoom = -3;

int g_iDontLoadRoomIndex = -1;

namespace {

bool CopyBounded(char* szDest, size_t uCapacity, const char* szSource) {
  if (!szDest) return false;
  if (!szSource) {
    szDest[0] = '\0';
    return true;
  }
  const size_t uLength = std::strlen(szSource);
  const size_t uCopied = uLength < uCapacity ? uLength : uCapacity - 1;
  std::memcpy(szDest, szSource, uCopied);
  szDest[uCopied] = '\0';
  return uCopied == uLength;
}

// How many of the table's records have been made by the program's start: they are made first,
// in order, while static storage still holds all-zero bytes.
int g_iTableRecordsMade = 0;

}  // namespace

bool StrCpy50(char* szDest, const char* szSource) { return CopyBounded(szDest, 50, szSource); }

bool StrCpy100(char* szDest, const char* szSource) { return CopyBounded(szDest, 100, szSource); }

int GetRoomGroupId(const char* szGroup) {
  if (!szGroup || !szGroup[0]) return -1;
  int iId = 0;
  const char* szPrevious = nullptr;
  for (const CRoom& room : g_aRooms) {
    if (!room.sRoomsGroup[0]) continue;
    if (szPrevious && std::strcmp(szPrevious, room.sRoomsGroup) == 0) continue;
    if (std::strcmp(room.sRoomsGroup, szGroup) == 0) return iId;
    szPrevious = room.sRoomsGroup;
    ++iId;
  }
  return -1;
}

CRoom::CRoom() {
  // The record holds only texts, numbers, light records and pointers: all-zero bytes make every
  // text empty, every number 0 and every pointer null. The table's records start zeroed at
  // program start and are left untouched there, so that its memory is neither read nor written
  // before the rooms are loaded; every other record (a room made again in place) is cleared.
  if (g_iTableRecordsMade < ROOMS_COUNT && this == &g_aRooms[g_iTableRecordsMade])
    ++g_iTableRecordsMade;
  else
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
  iRoomMap_Width = 100;
  iRoomMap_Height = 100;
  iRoomMap_DestX = -1;
  iRoomMap_DestY = -1;
  fBeaconMag = 1.0f;
  iSimModuleIndex = -1;
  for (int i = 0; i < 10; ++i) {
    RoomBoxViews[i].fBoxViewSpeed = 1.0f;
    RoomBoxViews[i].fBoxViewForayDelay = 0.3f;
    RoomBoxViews[i].iSimModuleIndex = -1;
  }
}

void CRoom::CreateMapSpriteContainers(IDirect3DDevice9* pDevice, const char* szMapFile,
                                      const char* szModuleDir, bool bEnlarge, bool bShrink, int iMonitorWidth,
                                      int iMonitorHeight, int iSdiX, int iSdiY) {
  if (pRoomMapBackground) return;

  pRoomMapBackground = new CMySpriteButtonsContainter(pDevice, szMapFile, szModuleDir, 1);
  pRoomMapBackground->AddButton(nullptr, MYBUTTONENABLE_SHOWN, 1, iRoomMap_DestX, iRoomMap_DestY,
                                iRoomMap_Width, iRoomMap_Height, 2, 1, "", iRoomMap_SrcX, iRoomMap_SrcY, 0, 0,
                                0, 0, 0, false, nullptr, -1, -1, nullptr, nullptr, false, false, nullptr,
                                false, false, nullptr);
  pRoomMapSpriteButtons = new CMySpriteButtonsContainter(pDevice, szMapFile, szModuleDir, 1);

  const float fWidth = static_cast<float>(iMonitorWidth), fHeight = static_cast<float>(iMonitorHeight);
  const double dWidthScale = static_cast<double>(fWidth) / static_cast<float>(iRoomMap_Width);
  const double dHeightScale = static_cast<double>(fHeight) / static_cast<float>(iRoomMap_Height);
  const float fScale = static_cast<float>(dWidthScale < dHeightScale ? dWidthScale : dHeightScale);
  if (bEnlarge && !bShrink && fScale <= 1.0f) bEnlarge = false;
  if (bShrink && !bEnlarge && fScale >= 1.0f) bShrink = false;

  for (CMySpriteButtonsContainter* pContainer : {pRoomMapBackground, pRoomMapSpriteButtons})
    pContainer->SetWindowFit(bEnlarge, bShrink, iMonitorWidth, iMonitorHeight, iRoomMap_DestX, iRoomMap_DestY,
                             iSdiX, iSdiY, iRoomMap_Width, iRoomMap_Height);
}

void CRoom::CreateLCDScreen(IDirect3D9* pD3D, IDirect3DDevice9* const apDevices[16], CXfileEntity* pEntity,
                            const char* const aszMonitorObjects[16], const char* szAlarmMonitorObject,
                            const CLCDFontDescription& font1, const CLCDFontDescription& font2,
                            const CLCDFontDescription& font3, const CLCDFontDescription& font4,
                            int iModuleIndex, const char* szModuleDir, int iMultiMonitorsMaxCount,
                            bool bMultiMonitor3D, int iScreenWidth, int iScreenHeight,
                            int iAlarmLog_ScrPanPage1, int iAlarmLog_ScrPanPage2, int iAlarmList_ScrPanPage1,
                            int iAlarmList_ScrPanPage2, const int32_t aiAlarmTable[16], int iBtTexOffsX,
                            int iBtTexOffsY) {
  pERCScreen =
      new CERCScreen(pD3D, apDevices, pEntity, aszMonitorObjects, szAlarmMonitorObject, font1, font2, font3,
                     font4, iModuleIndex, szModuleDir, iMultiMonitorsMaxCount, bMultiMonitor3D, iScreenWidth,
                     iScreenHeight, iAlarmLog_ScrPanPage1, iAlarmLog_ScrPanPage2, iAlarmList_ScrPanPage1,
                     iAlarmList_ScrPanPage2, aiAlarmTable, iBtTexOffsX, iBtTexOffsY);
}
