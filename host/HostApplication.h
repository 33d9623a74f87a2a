// HostApplication: the host program's own state and helpers beside its application object, which the plug-in
// does not see.
#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <string>

#include "platform/D3D9.h"
#include "platform/D3DXMath.h"
#include "platform/DInput8.h"
#include "platform/Windows.h"
#include "config/CMyD3DApplication.h"

class CERCScreen;

// Texel fill callback of the device objects' white texture: every texel (1, 1, 1, 1).
void FillWhiteTexel(D3DXVECTOR4* pOut, const D3DXVECTOR2* pTexCoord, const D3DXVECTOR2* pTexelSize,
                    void* pData);

// The one application object of the host program (the plug-in reaches it through its module).
extern CMyD3DApplication* g_pApp;

// The torch: a spot light following the camera or the cursor, light 10 of the devices.
extern D3DLIGHT9 g_SpotLight;

// Room state: the current room (drawn, picked and heard with its group) is g_iCurrentRoom with
// g_iCurrentRoomGroup (scene); the map window shows the map of g_iMapRoom.
extern int g_iMapRoom;
extern int g_iMapRoomGroup;
// Index of the first room named szName (case-sensitive); -1 for a null or empty name or none.
int FindRoomByName(const char* szName);
// Name of box view 0 of the room; null when the room is not a room index or the name is empty.
const char* FirstBoxViewName(int iRoom);
// The application's GoToRoom (for callers without the application pointer).
void GoToRoom(const char* szBoxViewName, bool bFly, int iModuleNo, bool bAnyGroup);
// A click on the map hot spot of box view iView of room iRoom, and on a zoom box.
void EnterBoxViewFromMap(int iRoom, int iView);
void EnterZoomBox(const char* szBoxName, int iModuleNo);

// Picking thread hand-over: the thread loops while the run flag is set; the request counter
// (0 or 1) is raised by the frame update and lowered by the thread; the frame update remembers
// that a result is due.
extern std::atomic<bool> g_bPickingThreadRun;
extern std::atomic<int> g_PickRequestCount;
extern bool g_bPickAwaitingResult;

// Input state of the window procedure: the box view entered last from the map or a zoom box,
// the developer's bookmark, the pinch of a two-finger touch and the window painting the
// loading screen.
extern char g_szLastClickedBoxView[ROOM_NAME_LENGTH];
extern char g_szBookmarkedBoxView[ROOM_NAME_LENGTH];
extern int g_iPinchStartDistance;
extern bool g_bPinchDone;
extern HWND g_hLoadingPaintWindow;
// Frees the loading picture that the loading screen's paints keep; called when loading ends.
void ReleaseLoadingPicture();
// Text helpers of the window procedure and the drawing.
void CopyTextToClipboardHost(const char* szText);
double RoundHalfAway(double x);
char* FindChar(char* szText, int c);
// A BMP file as a bitmap with a palette: its own colours for up to 8 bits per pixel, the
// halftone palette otherwise. False (both null) when the file cannot be loaded.
bool LoadBitmapWithPalette(const char* szFile, HBITMAP* phBitmap, HPALETTE* phPalette);

// Assessment list: the command of the sticky assessment entry pressed last (written by the
// menus) and the one pressed before it.
const int ASSESSMENT_PICK_LENGTH = 256;
extern char g_szPendingAssessmentPick[ASSESSMENT_PICK_LENGTH];
extern char g_szLastAssessmentPick[ASSESSMENT_PICK_LENGTH];

// The size of monitor iMonitor's window that the menus are laid out on: its configured size, or
// for a monitor the system sizes ("Auto", until a scene description is read) its back buffer,
// which covers the window's client area (the window's client area itself before there is one).
SIZE MonitorWindowSize(const CMyD3DApplication& app, int iMonitor);

// State of the menus: the pages of the map window ("Options", "Setup", "Assessment"; at most one
// open), the menu scale on very large screens (set when the menus are built) and the recorder's state.
extern bool g_bOptionsPageOpen;
extern bool g_bSetupPageOpen;
extern bool g_bAssessmentPageOpen;
extern int g_iUIScale;
extern bool g_bRecording;
// The local date and time that new record names are made of (the system's unless set).
extern std::function<std::tm()> g_fnRecorderLocalTime;
// "Record_YYYY-MM-DD_hh.mm.ss" of a local date and time, every field zero-padded.
std::string FormatRecordName(const std::tm& time);
// The menus' command function behind OnMenuButton: a box-view call enters the view, "Options",
// "Setup" and "Assessment" open or close their page, "Exit" asks the framework to quit (-1), any
// other command becomes m_sCommand, and a press in an open page's list also closes the page.
int HandleMenuButtonCommand(const char* szCommand, const char* szBoxView, bool bForray, bool bResetBoxes,
                            int iId, bool bSticky);
// The callbacks of the bar's buttons, which work on g_pApp; each returns 0 (the press goes on)
// except OnExitButton (-1). The map, IAS and help callbacks are also called directly after their
// button was toggled.
int OnMapButton();
int OnIASButton();
int OnFaultsButton();
int OnZoomOutButton();
int OnBackButton();
int OnMonitoringButton();
int OnEWorkPointButton();
int OnTechDocButton();
int OnPauseButton();
int OnCustom1Button();
int OnCustom2Button();
int OnCustom3Button();
int OnCustom9Button();
int OnStatusButton();
int OnRecordsButton();
int OnExitButton();
int OnHelpButton();
// The pitch an emitter gets for its scaled input: the input clamped to the emitter's input range
// and mapped linearly onto its pitch range; an input range without width gives the low pitch.
float EmitterPitch(const CSoundEmitterDescription& emitter, float fInput);
// The joystick: the DirectInput object, the first attached controller (null without one), its
// constant-force effect (null when it has none), its force-feedback axes (at most 2) and the
// previous bytes of buttons 4, 6, 8 and 9, which act on presses and releases.
extern LPDIRECTINPUT8 g_pDI;
extern LPDIRECTINPUTDEVICE8 g_pJoystick;
extern LPDIRECTINPUTEFFECT g_pJoystickEffect;
extern int g_iForceFeedbackAxes;
extern BYTE g_abPrevJoystickButtons[4];
// A stick value (-1000 to 1000) outside the dead zone of 150, moved towards 0 by it; 0 inside.
int JoystickDeadZone(int v);
// True when the current mouse message was synthesised from touch (not from a pen, not a mouse):
// its extra information carries the signature 0xFF5157 with the touch bit 0x80.
bool GetMouseMessageSource();
bool IsTouchMessageExtraInfo(LPARAM lExtraInfo);
// The id of the window timer armed at the end of a gesture (the joystick's is 0).
UINT_PTR GestureTimerId();
// The console screen of a room: its frame update, hover, click and pending button events. The
// screens reach their modules' state tables through the host's module list.
void ScreenUpdateScreens(CERCScreen* pScreen, int iModuleIndex, bool bRedraw);
void ScreenOnMouseMove(CERCScreen* pScreen, const char* szMesh, float u, float v, int iFace);
void ScreenOnClick(CERCScreen* pScreen, const char* szMesh, float u, float v, int iFace, bool bFlip);
void ScreenSendPendingButtonEvents(CERCScreen* pScreen);
// Deletes a room's console screen (with the device objects).
void ScreenDelete(CERCScreen* pScreen);
