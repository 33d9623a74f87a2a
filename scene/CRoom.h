// CRoom: a machinery room with its meshes, lights, box views, hints, map and screen, and the table of rooms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/D3D9Types.h"
#include "platform/D3DXMath.h"

struct IDirect3DDevice9;
class CERCScreen;
class CMySpriteButtonsContainter;
class CXfileEntity;
struct IDirect3D9;
struct CLCDFontDescription;

// Number of room slots; a room index is a position in the table, 0 to ROOMS_COUNT - 1.
constexpr int ROOMS_COUNT = 60;

// Capacities of a room record.
constexpr int ROOM_LIGHTS_COUNT = 10;
constexpr int ROOM_XFILES_COUNT = 50;
constexpr int ROOM_BOXVIEWS_COUNT = 200;
constexpr int ROOM_HINTS_COUNT = 500;
constexpr int ROOM_MONITORS_COUNT = 16;
// Length of the names of rooms, room groups and box views, with the terminating zero.
constexpr int ROOM_NAME_LENGTH = 50;

// True when iRoom can index the room table.
inline bool IsRoomIndex(int iRoom) { return iRoom >= 0 && iRoom < ROOMS_COUNT; }

// One camera view of a room: where the camera stands and looks on each monitor, how it flies
// there, and the view's rectangle on the room map.
struct SBoxView {
  char sBoxView[ROOM_NAME_LENGTH];
  char sBoxViewStartPoint[ROOM_NAME_LENGTH];  // view the flight starts from; empty = from where the camera is
  char sBoxViewParent[ROOM_NAME_LENGTH];      // the view the back button returns to
  char sBoxViewShowBoxes[ROOM_NAME_LENGTH];   // zoom boxes shown while the view is entered
  char sBoxViewRoomName[ROOM_NAME_LENGTH];    // room the host switches to when it enters the view
  char sBoxViewDestRoomName[ROOM_NAME_LENGTH];  // destination room of the view
  D3DXVECTOR3 vPos[ROOM_MONITORS_COUNT];        // camera position per monitor
  D3DXVECTOR3 vLook[ROOM_MONITORS_COUNT];       // look-at point per monitor
  float fBoxViewSpeed;
  float fBoxViewForayDelay;
  int32_t iBoxViewDiagX;
  int32_t iBoxViewDiagY;
  int32_t iBoxViewDiagWidth;
  int32_t iBoxViewDiagHeight;
  int32_t iBoxViewDiagDestX;
  int32_t iBoxViewDiagDestY;
  int32_t iSimModuleIndex;  // -1 = none
};

// One slot of the room table. The layout is shared with the simulation-module plug-in, which
// indexes the table directly. A slot is free while its name is empty. The record does not own
// what its pointers name: the host deletes the map containers and the screen.
class CRoom {
 public:
  // An empty room: texts empty, numbers zero except the stated defaults (map 100 x 100 at
  // (-1, -1), beacon 1.0, no module, the first ten box views with speed 1.0 and delay 0.3).
  CRoom();
  ~CRoom() {}

  // Creates the map background container with the one button that draws the map image, and
  // the empty map-button container, both fitted to the monitor (W x H). sdi-X and sdi-Y are the
  // map position the scene description gave. Nothing happens when the background exists.
  void CreateMapSpriteContainers(IDirect3DDevice9* pDevice, const char* szMapFile, const char* szModuleDir,
                                 bool bEnlarge, bool bShrink, int iMonitorWidth, int iMonitorHeight,
                                 int iSdiX, int iSdiY);

  // Creates the room's console screen with the screen's own arguments, unchanged, and keeps it
  // in pERCScreen (the host deletes and clears screens before a scene is read again).
  void CreateLCDScreen(IDirect3D9* pD3D, IDirect3DDevice9* const apDevices[16], CXfileEntity* pEntity,
                       const char* const aszMonitorObjects[16], const char* szAlarmMonitorObject,
                       const CLCDFontDescription& font1, const CLCDFontDescription& font2,
                       const CLCDFontDescription& font3, const CLCDFontDescription& font4, int iModuleIndex,
                       const char* szModuleDir, int iMultiMonitorsMaxCount, bool bMultiMonitor3D,
                       int iScreenWidth, int iScreenHeight, int iAlarmLog_ScrPanPage1,
                       int iAlarmLog_ScrPanPage2, int iAlarmList_ScrPanPage1, int iAlarmList_ScrPanPage2,
                       const int32_t aiAlarmTable[16], int iBtTexOffsX, int iBtTexOffsY);

  // Sets the room's light slots into the device (fixed-function skinning) or the three light
  // arrays into the entity's effect (skinning methods 3 and 4), dimmed and tinted as the mode's
  // two low hexadecimal digits ask. Does nothing without device or entity, while the current
  // room index is negative, or for a free slot.
  void SetSceneLights(IDirect3DDevice9* pDevice, CXfileEntity* pEntity, int iLightMode);

  char sRoomName[ROOM_NAME_LENGTH];
  char sRoomsGroup[ROOM_NAME_LENGTH];
  char sRoomMap_FileName[50];  // empty = no map
  int32_t iRoomMap_SrcX;
  int32_t iRoomMap_SrcY;
  int32_t iRoomMap_Width;
  int32_t iRoomMap_Height;
  int32_t iRoomMap_DestX;  // screen position of the map as placed by the reader
  int32_t iRoomMap_DestY;
  float fBeaconMag;  // strength of the coloured light tints
  bool bLight_Enabled[ROOM_LIGHTS_COUNT];
  char sRoomXFiles[ROOM_XFILES_COUNT][260];
  D3DLIGHT9 RoomLights[ROOM_LIGHTS_COUNT];  // Type 0 = empty slot
  SBoxView RoomBoxViews[ROOM_BOXVIEWS_COUNT];
  int32_t iLastBoxView;  // index of the last view read (0 also when none)
  // Hint table, text-number-major: entry e is element e of every array.
  char sHintText[6][ROOM_HINTS_COUNT][100];
  char sObjectName[10][ROOM_HINTS_COUNT][100];
  char sStateText[10][ROOM_HINTS_COUNT][100];
  char sObjectNameJ[ROOM_HINTS_COUNT][100];           // joint of the object the entry belongs to
  int32_t iLastHint;                                  // index of the last entry read (0 also when none)
  int32_t iSimModuleIndex;                            // -1 = none
  CMySpriteButtonsContainter* pRoomMapBackground;     // the one button drawing the map image
  CMySpriteButtonsContainter* pRoomMapSpriteButtons;  // the room's map buttons
  CERCScreen* pERCScreen;                             // console screen; null = none
};

// The layout the plug-in relies on.
static_assert(sizeof(SBoxView) == 720, "SBoxView layout");
static_assert(offsetof(SBoxView, vPos) == 300 && offsetof(SBoxView, fBoxViewSpeed) == 684, "SBoxView layout");
static_assert(offsetof(CRoom, iRoomMap_SrcX) == 152 && offsetof(CRoom, fBeaconMag) == 176, "CRoom layout");
static_assert(offsetof(CRoom, sRoomXFiles) == 190 && offsetof(CRoom, RoomLights) == 13192, "CRoom layout");
static_assert(offsetof(CRoom, RoomBoxViews) == 14232 && offsetof(CRoom, iLastBoxView) == 158232,
              "CRoom layout");
static_assert(offsetof(CRoom, sHintText) == 158236 && offsetof(CRoom, sObjectNameJ) == 1458236,
              "CRoom layout");
static_assert(offsetof(CRoom, iLastHint) == 1508236 && offsetof(CRoom, iSimModuleIndex) == 1508240,
              "CRoom layout");
static_assert(offsetof(CRoom, pRoomMapBackground) == 1508248 && sizeof(CRoom) == 1508272, "CRoom layout");

// The room table, built at program start.
extern CRoom g_aRooms[ROOMS_COUNT];

// Copy szSource into a text field of 50 (a name) or 100 (a hint text) characters. True when
// the whole text with its terminator fits; otherwise the field keeps the first 49 or 99
// characters and the result is false. A null source gives an empty field.
bool StrCpy50(char* szDest, const char* szSource);
bool StrCpy100(char* szDest, const char* szSource);

// Index of the room shown (set by the configuration reader and by every room switch), and
// the group id of its room group (-1 until a room is shown), which the mesh entity's drawing
// and picking compare frames with.
extern int g_iCurrentRoom;
extern int g_iCurrentRoomGroup;
// Room index and group id remembered at a room switch (also set by the box-view reader).
extern int g_iLastRoom;
extern int g_iLastRoomGroup;

// Group ids number the distinct room groups: the non-empty sRoomsGroup values of the table in
// room order, a value equal to the one just before it counted once. The id of szGroup is its
// first position in that list; -1 when szGroup is null, empty or not in the list.
int GetRoomGroupId(const char* szGroup);

// Indices of the menu rooms named "ASSESSMENT", "OPTIONS" and "SETUP", negative (and so never
// a room index) until a scene description names such a room. Users check IsRoomIndex first.
extern int g_iAssessmentRoom;
extern int g_iOptionsRoom;
extern int g_iSetupRoom;

// Slot at which the last room marked not to be loaded would have stood; -1 = none.
extern int g_iDontLoadRoomIndex;
