// CMyD3DApplication: the host's application object, shared with the plug-in that reads its members.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/Windows.h"
#include "framework/CHostConfig.h"
#include "framework/CD3DApplication.h"
#include "scene/CXfileEntity.h"
#include "shared/CNamedMutex.h"
#include "shared/DataTableRecords.h"
#include "shared/CSimModuleFactory.h"
#include "config/CSimModuleDescription.h"
#include "config/CSoundEmitterDescription.h"
#include "scene/CRoom.h"

class CFreeCamera;
class CMySpriteButton;
class CMySpriteButtonsContainter;
struct ID3DXFont;
struct IDirect3DTexture9;

// The host program's version, which plug-ins are checked against and the information files name.
const double TOLVEK3D_VERSION = 1.27;

// Ids of the sprite buttons of the host's menus: the map buttons in m_pMapButtons, the button bar
// and the About panel in m_pMenuButtons, and the list buttons of the rooms named "OPTIONS", "SETUP"
// and "ASSESSMENT" in those rooms' diagram containers. Ids up to 999 are radio groups, ids from
// 1000 toggles.
enum EMenuButtonId {
  MENUBUTTON_EXIT = 0,
  MENUBUTTON_NAVIGATION = 1,   // the navigation buttons of the configured room groups
  MENUBUTTON_MAP_VIEWS = 999,  // every map button: box views, commands and the pages
  MENUBUTTON_HELP = 1001,
  MENUBUTTON_MAP_WINDOW = 1002,
  MENUBUTTON_ABOUT = 1003,  // the pieces of the About panel
  MENUBUTTON_IAS = 1005,
  MENUBUTTON_FAULTS = 1006,    // the second menu window (the Options page)
  MENUBUTTON_ZOOM_OUT = 1007,  // armed (checked) while a view below the top level is shown
  MENUBUTTON_MONITORING = 1008,
  MENUBUTTON_WORK_POINT = 1009,
  MENUBUTTON_CUSTOM1 = 1010,
  MENUBUTTON_CUSTOM2 = 1011,
  MENUBUTTON_CUSTOM3 = 1012,
  MENUBUTTON_TECH_DOCS = 1013,
  MENUBUTTON_PAUSE = 1014,
  MENUBUTTON_STATUS = 1015,
  MENUBUTTON_CUSTOM9 = 1016,
  MENUBUTTON_RECORDS = 1017,
  MENUBUTTON_BACK = 1018,  // armed like the zoom-out button
  MENUBUTTON_REMOTE_CURSOR = 1999,
  MENUBUTTON_OPTIONS_LIST = 2000,
  MENUBUTTON_SETUP_LIST = 2001,
  MENUBUTTON_ASSESSMENT_LIST = 2002,
  MENUBUTTON_OPTIONS_PICK = 2003,  // the Options page's second list, one entry checked at a time
};

// The wParam of the WM_USER message the frame posts to the main window while a command waits in
// m_sCommand; the modules carry the command out when they see it.
const WPARAM HOST_COMMAND_MESSAGE = 1001;

// Length, with the terminating zero, of the application's current room and box-view names.
const int APP_VIEW_NAME_LENGTH = 100;

class CMyD3DApplication : public CD3DApplication {
 public:
  // Creates the module-list mutex, loads the resource library "data.smr", takes the
  // configuration path from the command line ("-sci" or "/sci", else "Config.sci") and reads
  // the configuration, binds the touch functions, sets the framework's start-up choices (depth
  // buffer, windowed start, device cursor in full screen) and takes the single-instance mutex
  // named by the window title, asking whether to go on when another instance holds it.
  CMyD3DApplication();
  CMyD3DApplication(const CMyD3DApplication&) = delete;
  CMyD3DApplication& operator=(const CMyD3DApplication&) = delete;

  // The host's overrides of the framework's virtual operations, in slot order.
  HRESULT CheckDeviceCaps(const D3DCAPS9*, DWORD, D3DFORMAT) override { return S_OK; }  // every device
  // One-time start-up after the windows exist: the "-info" file, a repaint, the 33 ms timer.
  HRESULT InitApplication() override;
  // The long start-up step once the devices exist: fonts, cameras, the scene entity with its
  // textures and effect, every module's scene description, the modules, the menus and the picking
  // thread. After a change of device only what lives on the devices is made again.
  HRESULT CreateDeviceObjects() override;
  // Binds every module of the module list with its plug-in and 2D engine.
  HRESULT LoadSimModules() override;
  // Device states, view and projection, and what a device reset loses (fonts, sprites, lights).
  HRESULT ResetDeviceObjects() override;
  // The host's per-frame logic: commands, start-up actions, sound, menus by station role, cameras
  // and flights, the module steps, the 2D engines' pause, pick requests and their results, the
  // view exchange. Always S_OK.
  HRESULT UpdateFrame() override;
  // Draws every monitor: the scene, hover box and glow, menus, hints and notices, the map window
  // with the read-outs, the About text and the developer overlay; the map monitor and overlays.
  HRESULT RenderFrame() override;
  // Releases what a device reset loses.
  HRESULT ReleaseDeviceObjects() override;
  // Stops the picking thread (waiting for it) and the modules' workers, then deletes what lives
  // on the devices.
  HRESULT DestroyDeviceObjects() override;
  // Cleans up sound, deletes the scene entity and the cameras, and destroys the module holders.
  HRESULT ShutdownApplication() override;
  // The recorder of every module's 2D engine: recording into records named by date and time (a
  // master always starts a new one), playback, opening and deleting records, the data folder.
  void SetRecording(bool bOn) override;
  int IsPlaying() override;
  void StartPlayback(int iPlaying, int iOffsetSeconds, int iMode) override;
  void LoadRecording(const char* szRecord) override;
  void SetDataFolderName() override;
  void GetRecorderStatus(int* piRecording, int* piPlaying, int* piLength, int* piPosition, int* piMode,
                         int64_t* piStart, int64_t* piEnd, int64_t* piNow, SViewBlock* pView,
                         int* piStatus) override;
  void DeleteRecord(const char* szRecord) override;
  // Every window's messages: the menus' and map's sprite buttons, every module holder, keys,
  // clicks, drags and the right button of the 3D views, touch and pointer input, the loading
  // screen and the joystick timer; then the framework's own handling.
  LRESULT HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  // The framework's nested pause; the picking thread learns whether frames are moving.
  void PauseRendering(bool bPause) override;
  ~CMyD3DApplication() override;
  // Reads the set-up file (INFO text: the shared value table's blocks under "Tolvek3D", every
  // module's part under "Simulator_Modules") and applies it; the next frame steps every module
  // once with the 2D engines paused. A missing file is reported and changes nothing; a file that
  // cannot be parsed is reported and the application closes.
  void LoadSetup(const char* szFile) override;
  // Writes the set-up file, whole or not at all (a failure is reported).
  void SaveSetup(const char* szFile) override;
  // Back to the parent of the last entered box view, in the map room, without a flight.
  void ReturnToSavedRoom() override;
  // Operations the host adds (open to the modules through the application pointer).
  // Enters the box view of that name (searched in the current room group, or in every room
  // with bAnyGroup; moduleNo -1 matches every module), with or without a camera flight.
  virtual void GoToRoom(const char* szBoxViewName, bool bFly, int iModuleNo, bool bAnyGroup);
  // Places every 3D monitor's camera at the box view at once; rooms and names stay.
  virtual void JumpToBoxView(const char* szBoxViewName, int iIgnored, int iModuleNo, bool bAnyGroup);
  // Per monitor: the room to which picking is restricted and the right button blocked, and the
  // room whose lights the monitor uses. An unknown room is reported and changes nothing.
  virtual void D3DApp_ForceAndBlockRMB_RoomNameForMonitor(int iMonitor, const char* szRoomName);
  virtual void D3DApp_BlockLights_RoomNameForMonitor(int iMonitor, const char* szRoomName);
  // The sound library's emitters, for the scene reader and the modules: each forwards to the
  // library's export of the same name and returns its result (1 while no library is bound).
  virtual int AddEmitter(const wchar_t* szName, int iRoomId, int bHeardEverywhere, int eType, float fX,
                         float fY, float fZ, const wchar_t* szWave1, const wchar_t* szWave2,
                         const wchar_t* szWave3, float fVolume);
  virtual int SetEmitterStatus(const wchar_t* szName, int iStatus);
  virtual int SetEmitterPitch(const wchar_t* szName, float fPitch);
  virtual int SetEmitterVolume(const wchar_t* szName, float fVolume);
  virtual int IsRecording();

  // Reads the configuration file szPath (from the resource library while bGFXFromResource is
  // on) into m_HostConfig and rebuilds the module list, the map buttons and the navigation
  // groups. S_OK once read (also after a parse error, which is shown); E_FAIL when no full
  // path can be formed, and then nothing changes.
  HRESULT LoadConfig(const char* szPath);

  // Evaluates one sEnableOnlyOn condition word against the configuration; an empty or unknown
  // word gives true.
  bool CheckEnableOnlyOn(std::string sWord) const;

  // Parses the resource szName of type szType of hLibrary as INFO text into tree. Returns 1
  // when the resource cannot be used (the caller then reads the disk file) and 0 once its text
  // went to the parser; a parse error is shown and leaves the tree empty.
  static int ReadPTreeFromResource(HMODULE hLibrary, LPCSTR szName, const char* szType,
                                   boost::property_tree::ptree& tree);

  // Reads one module's scene description (from the resource library in resource mode, else
  // from the file found in the module folder) into the room table from its first free slot,
  // then its transform objects, UV objects, sound emitters and screens. S_OK once the readers
  // ran (also after a parse error, which is shown); E_FAIL when no full path can be formed.
  // The data-table id does not change what is loaded.
  HRESULT LoadSceneDescription(const char* szModuleDir, const char* szSceneFile,
                               const char* szSerializableName, const char* szSmdFileName, bool bReload,
                               int iModuleIndex, int iDataTableId);
  // Begins reading the X files of the first module's rooms ahead (see LoadSdiRooms), so that they
  // are read and parsed on the readers' threads while the windows and devices are made. Nothing
  // is read ahead where the rooms' load would not read ahead either.
  void ReadStartSceneXFilesAhead();
  // The section readers of one scene description. Each walks the ROOM children of rooms in
  // file order and numbers them from iFirstFreeRoom, leaving out the rooms marked not to be
  // loaded, so that all of them attach a room's data to the same slot.
  void LoadSdiRooms(const char* szModuleDir, const char* szSceneFile, const char* szSerializableName,
                    const char* szSmdFileName, bool bReload, int iModuleIndex, int iFirstFreeRoom,
                    const boost::property_tree::ptree& rooms);
  HRESULT LoadSdiTransformObjects(const char* szModuleDir, const char* szSceneFile,
                                  const char* szSerializableName, const char* szSmdFileName, bool bReload,
                                  int iModuleIndex, int iFirstFreeRoom,
                                  const boost::property_tree::ptree& rooms);
  HRESULT LoadSdiUVObjects(const char* szModuleDir, const char* szSceneFile, const char* szSerializableName,
                           const char* szSmdFileName, bool bReload, int iModuleIndex, int iFirstFreeRoom,
                           const boost::property_tree::ptree& rooms);
  HRESULT LoadSdiSoundEmitters(const char* szModuleDir, const char* szSceneFile,
                               const char* szSerializableName, const char* szSmdFileName, bool bReload,
                               int iModuleIndex, int iFirstFreeRoom,
                               const boost::property_tree::ptree& rooms);
  HRESULT LoadSdiLCDScreens(const char* szModuleDir, const char* szSceneFile, const char* szSerializableName,
                            const char* szSmdFileName, bool bReload, int iModuleIndex, int iFirstFreeRoom,
                            const boost::property_tree::ptree& rooms);

  // Loads one of the common textures of the device objects: from the resource library while the
  // resource mode is on and the library lists the file, else from the file the media-path search
  // finds (in szFolder; a failed search is shown with the main window as owner). 2 when the
  // search fails, else the creating function's result.
  HRESULT LoadCommonTexture(IDirect3DDevice9* pDevice, const char* szFileName, IDirect3DTexture9** ppTexture,
                            const char* szFolder);

  // The configuration itself is the framework's m_HostConfig; its sConfigPath is the file read.
  // Pending command text of the menus and keys; the modules carry it out and clear it.
  std::string m_sCommand;
  // Module name to creator, changed in place by the plug-ins' registration functions.
  CSimModuleFactory m_SimModuleFactory;
  // One entry per module to load, in configuration order; guarded by m_hSimModulesMutex.
  std::vector<CSimModuleDescription> m_SimModuleDescriptions;
  HANDLE m_hSimModulesMutex = nullptr;  // unnamed, recursive for its owner thread
  // Named by the window title and held for the life of the application object.
  CNamedMutex m_SingleInstanceMutex;
  // The working value of fMultiMonitorsSwap2Mons: the configured value at start, changed at run
  // time and put back over the value a reload reads.
  double m_dMultiMonitorsSwap2Mons = 0.0;
  CXfileEntity* m_pMainEntity = nullptr;  // the scene; its object containers go to the modules
  char m_szCurrentRoomName[APP_VIEW_NAME_LENGTH] = "";
  // Signal bits handed to the room lights; a stand-alone module rewrites it every frame.
  int m_iSignalWord = 0;
  CMySpriteButtonsContainter* m_pMenuButtons = nullptr;
  CMySpriteButtonsContainter* m_pMapButtons = nullptr;
  bool m_bAboutShown = true;  // the About window is up
  double m_dAboutSeconds = 0.0;
  bool m_bDeveloperMode = false;  // developer keys, among them the F5 toggle of the 2D windows
  // Requests the modules serve: an instructor's set-up to load, a received scenario to start.
  bool m_bLoadInstructorSetupPending = false;
  bool m_bStartReceivedScenarioPending = false;
  char m_szCurrentBoxView[APP_VIEW_NAME_LENGTH] = "";  // the box view the camera is at
  // The parent of the box view the host switched to last (set by the scene reader at start).
  char m_szParentBoxView[ROOM_NAME_LENGTH] = "";
  // The scene's sound emitters by name, filled by the scene reader.
  std::map<std::wstring, CSoundEmitterDescription> m_mapSoundEmitters;

  // Device objects.
  // Creates the five font sets: the small font on the last monitor, the others per 3D monitor.
  HRESULT CreateFonts();
  // Reads every module's scene description into the room table and, when asked, makes the
  // configured start room (iStartRoomNo) the current and the map room.
  void LoadSceneDescriptions(bool bPlaceStartRoom);
  // Builds the menus: the UI scale and bar offsets, the map-button container fitted like the map
  // room's map, the menu and remote-cursor containers, the map buttons, the navigation buttons,
  // the remote cursors, the button bar and (while it is up) the About panel. Containers of an
  // earlier run are deleted first.
  void CreateMenuButtons();
  // CreateMenuButtons' steps: the map-button container with its fit and the map offsets; the
  // buttons of the configuration's map-button and navigation lists; the bar and the About panel.
  void CreateMapButtonContainer(int* piMapOffsetX, int* piMapOffsetY);
  void AddMapButtons(int iMapOffsetX, int iMapOffsetY);
  void AddNavigationButtons();
  void AddMenuBar(int ox, int oy);
  // Sends the framework's quit command (WM_COMMAND 40006, which asks first) to the main window; 0.
  int SendExitCommand();
  // Where the IAS button left the trainee: restored when the button is released.
  int m_iIASSavedRoom = 0;
  int m_iIASSavedRoomGroup = 0;
  char m_szIASSavedBoxView[ROOM_NAME_LENGTH] = "";
  // Before the scene is read again for new devices: the room table and the scene objects are
  // emptied (the current room, the map room and the view they are at are kept).
  void EmptySceneForNewDevices();
  // The steps of CreateDeviceObjects in their order: on the first run a new scene entity with
  // cameras at the origin; the entity's view of the devices; its common and white textures; on
  // a later run the scenes read again with the room state kept, and on the first the start
  // room's first view (cameras, room name, zoom boxes, view marker); the loaded frames bound to
  // the scene objects; the modules' scene and device objects; the scene effect; the torch; the
  // first published pick and snapshot.
  void CreateEntityAndCameras();
  void PrepareEntityForDevices();
  HRESULT CreateEntityTextures();
  void ReloadScenesForNewDevices();
  // Where the trainee is (current, map and last room with their groups, the parent view), kept
  // across a new reading of the scenes.
  struct SRoomPlace {
    int iRoom, iGroup, iMapRoom, iMapGroup, iLastRoom, iLastGroup;
    char szParentView[ROOM_NAME_LENGTH];
    char szRoomName[ROOM_NAME_LENGTH];
  };
  SRoomPlace SaveRoomPlace() const;
  // Puts the trainee back where the place says when the current room is still there (a room of
  // the same name at the same index); otherwise into the start room, at its first view.
  void RestoreRoomPlace(const SRoomPlace& place);
  // The objects read again stand as the scene description has them: every module's own 2D
  // engine queues all its states, so that the next frame shows the plant's values on them again.
  void QueueModulesObjectStates();
  // The module host data from the configuration and the scene, as the modules are bound with it.
  void FillModuleHostData();
  void EnterStartView();
  HRESULT BindSceneFrames();
  void CreateModuleDeviceObjects(bool bNewDevices);
  HRESULT LoadSceneEffect();
  void SetUpTorch();
  void PublishFirstPick();
  // Hands the room table, the entity's object containers and the current room's map buttons
  // to the module host data.
  void FillSceneHostData();
  // The font of a set (0 bold, 1 large, 2 bold small, 3 narrow, 4 small) on a monitor; null
  // when there is none.
  ID3DXFont* FontOf(int iFontSet, int iMonitor) const;
  // The member that holds that font; null outside the five sets or the monitor slots.
  ID3DXFont** FontSlot(int iFontSet, int iMonitor);
  enum { FONT_SET_COUNT = 5 };
  ID3DXFont* m_pFontBold[MAX_MONITOR_SLOTS] = {};       // Arial -15, bold
  ID3DXFont* m_pFontLarge[MAX_MONITOR_SLOTS] = {};      // Arial 28, bold
  ID3DXFont* m_pFontSmall[MAX_MONITOR_SLOTS] = {};      // Arial -12, the last monitor only
  ID3DXFont* m_pFontBoldSmall[MAX_MONITOR_SLOTS] = {};  // Arial -12, bold
  ID3DXFont* m_pFontNarrow[MAX_MONITOR_SLOTS] = {};     // Arial -11, semibold, variable pitch
  // The remote-cursor button of each configured monitor (made with the menus).
  CMySpriteButtonsContainter* m_apMonitorOverlayButtons[MAX_MONITOR_SLOTS] = {};
  // Set once the scene has been read and the modules bound: a later run for new devices reads
  // the scene again into the same rooms and neither binds the modules nor makes the entity again.
  bool m_bSceneBuilt = false;
  // Releases the entity's common and white textures and every font still held, then deletes the
  // entity and the cameras (each only when present).
  void FreeSceneObjects();
  // Transposed projection of monitor 0, for the effect.
  D3DXMATRIX m_mProjectionTransposed;

  // Frame drawing and head-up display.
  // A hint entry of a room: six lines, the object name, the joint name and eight state texts.
  struct SHintEntry {
    const char* aszLines[6];
    const char* szObjectName;
    const char* szJointName;
    const char* aszStateTexts[8];
  };
  // Entry j of room r with object-name slot k.
  static SHintEntry HintEntryOf(int iRoom, int iEntry, int iNameSlot);
  // 1 when the entry belongs to the object under the cursor (drawn on the cursor's monitor), 0
  // when it does not, -1 when its joint names no transform object.
  int ShowObjectHint(const SHintEntry& entry, float fElapsed, int x, int y, int iModule, int iMonitor);
  // Fades the six lines in beside the cursor; bReset only restarts the fade.
  void DrawHintBox(const char* const aszLines[6], float fElapsed, int x, int y, bool bReset, int iMonitor);
  bool HintLineCrossesRightEdge(const char* szText, int x, int iMonitor);
  void DrawHintLine(const char* szText, int iAlpha, int x, int y, int iLineOffset, bool bLeft, int iMonitor,
                    int iRed, int iGreen, int iBlue, int iFontSet);
  void DrawOutlinedText(const char* szText, int iMonitor, RECT rc, DWORD dwFormat, D3DCOLOR colour,
                        int iFontSet);
  // The read-outs of the module at that position of the module list, with the small font.
  void RenderModuleTexts(int iMonitor, int x, int y, bool bAll, int iModule);
  void DrawAboutText(int iMonitor);
  void DrawDebugInfo(int iMonitor);
  // The scene of one rendered monitor between BeginScene and EndScene; the map window.
  void RenderMonitor(int iMonitor);
  void RenderHoverBox(int iMonitor);
  void RenderObjectHint(int iMonitor);
  void RenderMapWindow(int iMonitor, bool bMapMonitor);
  // RenderMonitor's steps: the effect's camera transforms (monitor 0), the torch (light 10) of
  // the monitor, and the blinking notices.
  void SetEffectCamera();
  void AimTorch(int iMonitor);
  void DrawNotices(int iMonitor);
  D3DXMATRIX m_mViewTransposed;
  // Light mode of the monitors after the first whose lights come from another room.
  int m_iSignalWord2 = 0;

  // Frame update.
  // Asks the picking thread for a pick every 0.125 s and publishes its results (both only while
  // no request is outstanding); see the picking block.
  void RequestPick();
  void PublishPick();
  // The steps of UpdateFrame: the first frame's start-up set-up and IAS command; the About
  // window's seven seconds; on a slave station the master's pages hidden; the assessment entry
  // pressed last; the world and view transforms with the flight step and the entity's update;
  // the module steps and the 2D engines' pause; a slave's master pause; the console screens; the
  // station exchange of views every second.
  void RunStartUpActions();
  void CountDownAboutWindow(float dt);
  void HideMasterPages();
  void TakeAssessmentPick();
  void UpdateCameras(float dt);
  void StepModules(float dt);
  void FollowMasterPause(float dt);
  void UpdateScreens(float dt);
  void ExchangeViews(float dt);
  // Hides the About panel; with the map forced on, opens the map window and enables its buttons.
  void CloseAboutWindow();
  bool m_bPaused = false;  // the station's simulation pause (pause button, master pause)
  // The three phases of a set-up load as the frame sees them: loading (the frame is skipped),
  // loaded (one frame stepping every module) and settling (one more paused frame).
  bool m_bSetupLoading = false;
  bool m_bSetupLoaded = false;
  bool m_bSetupSettling = false;
  int m_bChangeDeviceRequested = 0;                  // menu command 40002, carried out by the next frame
  D3DXMATRIX m_mWorld;                               // identity, given to every rendered device each frame
  CFreeCamera* m_apCameras[MAX_MONITOR_SLOTS] = {};  // one per 3D monitor (made with the device objects)
  float m_fPickTimer = 0.0f;
  float m_fViewExchangeTimer = 0.0f;

  // Picking thread.
  // Starts the thread (once: a running thread is kept) and stops it, waiting until it has ended,
  // so that nothing it reads may be freed while it still runs.
  void StartPickingThread();
  void StopPickingThread();
  // The thread body: serves the requests of the frame update until the run flag is cleared.
  void HandlePickingRequest();
  // What the frame update hands to the thread with a request: the cursor's monitor with its
  // matrices and viewport, the cursor, and the view state the pick depends on.
  struct SPickSnapshot {
    int iMonitor = 0;
    D3DXMATRIX mProjection;
    D3DXMATRIX mView;
    D3DXMATRIX mWorld;
    D3DVIEWPORT9 viewport = {};
    int iMouseX = 0;
    int iMouseY = 0;
    int iRmbRoom = -1;
    int iRmbRoomGroup = -1;
    // The current room and its group, which a monitor without a room of its own shows: the main
    // thread changes them while the thread picks.
    int iCurrentRoom = -1;
    int iCurrentRoomGroup = -1;
    bool bMenuWindowOpen = false;  // the map window or the second menu window is open
    bool bMapWindowOpen = false;
    int iMapRoom = -1;
    char szBoxName[BOX_NAME_LENGTH] = "";  // the entity's box name (which zoom boxes get a hover box)
  };
  SPickSnapshot m_PickSnapshot;
  // The thread's steps: for a request the object under the cursor and the map hot spot under
  // it; on every pass the hover box of a zoom box under the cursor (szBoxName: the entity's box
  // name at the last request) and the pointer-over look of the UV buttons.
  void PickUnderCursor(const SPickSnapshot& s);
  void FindMapHotSpot(const SPickSnapshot& s);
  void UpdateHoverBox(CXfileEntity& entity, const char* szBoxName);
  // Whether the window point (x, y) lies on the view's hot spot on the map of the map room, which
  // has a map container (views of other rooms have none there); called under m_HoverLock.
  bool IsOnMapHotSpot(const CRoom& map, const SBoxView& view, int x, int y);
  // The thread's private results (written only while a request is outstanding).
  char m_szPickName[PICK_NAME_LENGTH] = "";
  char m_szPickJointNames[PICK_JOINT_NAMES_LENGTH] = "";
  float m_fPickU = 0.0f;
  float m_fPickV = 0.0f;
  int m_iPickFace = 0;
  int m_iPickFrameMark = -1;
  int m_iPickFrameFileNo = 0;
  int m_iPickModule = -1;
  // The published pick (main thread): the object under the cursor, or at the last left click.
  char m_szClickedObjectName[PICK_NAME_LENGTH] = "";
  char m_szClickedJointNames[PICK_JOINT_NAMES_LENGTH] = "";
  float m_fClickHitU = 0.0f;
  float m_fClickHitV = 0.0f;
  int m_iClickHitFace = 0;
  int m_iClickedFrameMark = -1;
  int m_iClickedFrameFileNo = 0;
  int m_iClickedObjectModule = -1;
  int m_iHintTextIndex = -1;  // hint entry found for the published object; -1 = look again
  // Guards what the thread writes and the drawing reads: the map hover marker and the entity's
  // hover box. Readers copy them with CopyHoverMarks.
  std::mutex m_HoverLock;
  void CopyHoverMarks(RECT* prcHoverSource, RECT* prcHoverDest, SHighlightVertex* pBox,
                      D3DXMATRIX* pBoxWorld);
  // Whether the frame loop runs (the framework's pause count is 0), for the picking thread.
  std::atomic<bool> m_bPickFramesMoving{false};
  std::thread m_PickingThread;

  // Camera flight step.
  // Advances a running flight of monitor 0, places the other monitors, and at its end turns
  // the markers of the reached box view's name into a command.
  void StepCameraFlight();
  bool m_bFlying = false;
  bool m_bWasFlying = false;
  float m_fFlightDelay = 1.0f;
  float m_fFlightTimeOffset = -1.0f;
  float m_fFlightStartTime = 0.0f;
  float m_fFlightRate = 2.0f;
  bool m_bFlightFixedRate = false;
  D3DXVECTOR3 m_avFlightToPos[MAX_MONITOR_SLOTS] = {};
  D3DXVECTOR3 m_avFlightToLook[MAX_MONITOR_SLOTS] = {};
  D3DXVECTOR3 m_avFlightFromLook[MAX_MONITOR_SLOTS] = {};
  D3DXVECTOR3 m_vFlightPos = D3DXVECTOR3(0, 0, 0);
  D3DXVECTOR3 m_avFlightLook[MAX_MONITOR_SLOTS] = {};
  D3DXVECTOR3 m_vFlightPosStep = D3DXVECTOR3(0, 0, 0);
  D3DXVECTOR3 m_vFlightLookStep = D3DXVECTOR3(0, 0, 0);

  // Window messages, keyboard and mouse.
  // Monitor rules of the input: the number of monitors that show 3D and whether the cursor's
  // monitor is the one that shows the map window.
  bool IsMapMonitor(int iMonitor) const;
  // Whether the map window is open, and whether it or the second menu window is (their menu
  // buttons are checked).
  bool IsMapWindowOpen() const;
  bool IsMenuWindowOpen() const;
  // Whether the buttons on a room's map are shown, so that they may take the mouse: a page's
  // room by its page, any other room as the map room while the map window shows its map.
  bool IsRoomMapShown(int iRoom) const;
  bool HandleMenuMouse(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // The messages of the 3D views after the modules had them (clicks, keys, touch, painting,
  // activation, the joystick timer, the device command); true when the framework must not see
  // the message.
  bool HandleViewMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void PickAtClick(int x, int y, int iMonitor);
  void OnLeftButtonDown(HWND hWnd, LPARAM lParam);
  // A left click on the map window (its hot spots enter their views) and on the 3D view (the
  // screens, a zoom box, the clicked object); bDouble: the second click of a double click.
  void ClickOnMap(int x, int y);
  void ClickOnScene(bool bDouble);
  void OnMouseMove(WPARAM wParam, LPARAM lParam);
  void OnLeftButtonUp();
  void OnKeyDown(WPARAM wParam, LPARAM lParam);
  // OnKeyDown's keys by the modifier keys held with them (none; Shift+Ctrl+Alt; in developer
  // mode Shift+Ctrl, Ctrl and Shift) and the developer's camera keys with Shift; bDev is the
  // developer mode as it was before the key.
  void OnPlainKey(WPARAM wKey, bool bDev);
  void OnShiftCtrlAltKey(WPARAM wKey, bool bDev);
  void OnDeveloperShiftCtrlKey(WPARAM wKey);
  void OnDeveloperCtrlKey(WPARAM wKey);
  void OnDeveloperShiftKey(WPARAM wKey, LPARAM lParam);
  void MoveDeveloperCamera(WPARAM wKey, bool bCtrl, bool bAlt);
  void OnTouch(HWND hWnd, WPARAM wParam, LPARAM lParam);
  // WM_PAINT while loading: the picture of sLoadingBmpFileName and the loading percentage.
  void PaintLoadingScreen(HWND hWnd);
  bool m_bClickStamped = false;
  int m_iClickMonitor = 0;
  int m_iClickX = 0;
  int m_iClickY = 0;
  double m_dLastClickTime = 0.0;
  // The clock of the double-click and two-finger windows, in seconds; empty: the system's time.
  // Tests put a fake clock here.
  std::function<double()> m_fnInputClock;
  int m_iMouseX = 0;  // also read by the picking thread, as whole 32-bit values
  int m_iMouseY = 0;
  int m_iPrevMouseX = 0;
  int m_iPrevMouseY = 0;
  bool m_bShowAllReadouts = false;
  bool m_bHelpEnabled = false;  // help mode: hints are shown (the help button switches it)
  // Set from construction until the device objects exist: clicks are ignored meanwhile.
  bool m_bLoading = true;
  // Set while a reload deletes the scene objects and reads them again: a paint meanwhile keeps the
  // last picture instead of drawing objects that are gone.
  bool m_bReloadingScene = false;
  D3DXVECTOR3 m_avCBTCameraPos[10] = {};
  D3DXVECTOR3 m_avCBTCameraLook[10] = {};
  float m_fCBTCameraSpeed = 0.0f;
  int m_iCBTCameraSlot = 0;
  double m_dLastTwoFingerTime = 0.0;

  // Rooms, box views and camera flights.
  // Starts a timed flight of monitor iMonitor (delay seconds first); a duration that is not
  // above 0 ends the flight at its first step.
  void SetMonitorCamera(int iMonitor, D3DXVECTOR3 vFromPos, D3DXVECTOR3 vFromLook, D3DXVECTOR3 vToPos,
                        D3DXVECTOR3 vToLook, float fDuration, float fDelay);
  // Normal projection again, and monitor 0's camera at pos with look, without a flight.
  void ResetFovAndSetMonitorCamera(D3DXVECTOR3 vPos, D3DXVECTOR3 vLook, int iIgnored);
  void OnRButtonDown();
  void BackToParentView(int, int, int, int);
  // The two ways GoToRoom enters view V of room R, with monitor 0's target vTarget: at once, or
  // by a flight from V's start point or parent view. PlaceFlightStart places monitor 0 where the
  // flight starts and says whether the flight goes on into V.
  void EnterBoxViewAtOnce(const CRoom& R, const SBoxView& V, const D3DXVECTOR3& vTarget);
  void FlyIntoBoxView(const CRoom& R, const SBoxView& V, const D3DXVECTOR3& vTarget);
  bool PlaceFlightStart(const CRoom& R, const SBoxView& V);
  // A window point of the map monitor into room-map coordinates (window fit of the map room).
  void CursorToMapPosition(int* px, int* py);
  bool m_bTopLevelView = false;
  bool m_bPrevTopLevelView = false;
  int m_aiRmbRoom[MAX_MONITOR_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int m_aiRmbRoomGroup[MAX_MONITOR_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int m_aiLightsRoom[MAX_MONITOR_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int m_aiLightsRoomGroup[MAX_MONITOR_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                -1, -1, -1, -1, -1, -1, -1, -1};
  // Applies the lights of room g_iCurrentRoom on every 3D monitor's device.
  void ApplyCurrentRoomLights();

  // Reload of configuration and scene; the result of its final PauseRendering.
  int ReloadConfigAndScene();
  // Sound: InitSound binds the sound library, starts its engine and places the listener at the
  // origin (once, at start-up, while bPlaySounds is on); UpdateSound moves the listener with
  // camera 0, drives every module's emitters and updates the library, once a frame while
  // bPlaySounds is on. A failing library switches bPlaySounds off and says so once.
  void InitSound();
  void UpdateSound();
  // Station exchange of views and data files with the data folder.
  void SlaveDataExchange(const char* szDataFolder);
  void MasterDataExchange(const char* szDataFolder);
  void RecordDataExchange(const char* szDataFolder);
  // Map markers, view scale and projection.
  void SetViewMarker(int x, int y, int iWidth, int iHeight, int iDestX, int iDestY);
  // The view marker at the view's rectangle on its room map.
  void SetViewMarker(const SBoxView& view);
  void SetHoverMarker(int x, int y, int iWidth, int iHeight, int iDestX, int iDestY);
  bool HitTestHoverMarker(bool bScaleA, bool bScaleB, float fScale, int iCursorX, int iCursorY, int x, int y,
                          int iWidth, int iHeight, int iDestX, int iDestY);
  float ComputeViewScale();
  void SetProjection(float fNear, float fFar);
  // Joystick: the first attached game controller found at start-up (none: no joystick, S_OK);
  // the poll of the window timer (camera, cursor, mouse and menu buttons; a negative result
  // when the state cannot be read), its release, and its acquisition on activation.
  HRESULT InitDirectInput(HWND hWnd);
  HRESULT PollJoystick(HWND hWnd);
  void ReleaseDirectInput();
  void AcquireJoystick();
  // Pointer messages of touch and pen (WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP): each
  // input device gets an interaction context on its first pointer down; the pointers in contact
  // feed their frames (the first pointer of a frame only) to it, and its manipulations act as the
  // host's mouse: fingers moving together go back like the right button, fingers moving apart
  // click the left button.
  void HandlePointerMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // One interaction context: its handle, the window whose pointer messages fed it last (the
  // manipulations' points are that window's) and the application; the output callback's data.
  struct SInteractionCell {
    HINTERACTIONCONTEXT hContext = nullptr;
    HWND hTarget = nullptr;
    CMyD3DApplication* pApp = nullptr;
  };
  void AddActivePointer(int iPointerId, HANDLE hSourceDevice);
  void RemoveActivePointer(int iPointerId);
  bool IsActivePointer(int iPointerId) const;
  void RegisterPointerDevice(const POINTER_INFO* pInfo);
  int FindPointerDeviceIndex(const POINTER_INFO* pInfo) const;
  // Makes and configures the context of a device index (1 when it exists already); the result
  // of the last configuring call.
  int CreatePointerInteractionContext(int iIndex, HWND hTarget);
  void ProcessPointerFrames(WPARAM wParam, const POINTER_INFO& info, int iIndex);
  void HandleInteraction(const INTERACTION_CONTEXT_OUTPUT* pOutput, SInteractionCell* pCell);
  void HandleManipulation(const INTERACTION_ARGUMENTS_MANIPULATION& manipulation, float x, float y,
                          SInteractionCell* pCell);
  // Destroys every interaction context and frees the cells.
  void DestroyInteractionContexts();
  std::list<std::pair<int, HANDLE>> m_lActivePointers;
  std::map<HANDLE, int> m_mapPointerDevices;
  std::vector<SInteractionCell*> m_vInteractionContexts;
  int m_iLastPointerFrameId = 0;
  // The window timer armed at the end of a manipulation; a timer of its own, apart from the
  // joystick's timer 0.
  UINT_PTR m_iGestureTimerId = 0;
  // The view marker (the current box view on the room map) and the hover marker (the map hot
  // spot under the cursor, written by the picking thread under m_HoverLock).
  struct SMapMarker {
    RECT rcSource = {0, 0, 0, 0};
    POINT ptDest = {0, 0};
  };
  struct SMapHoverMarker {
    RECT rcSource = {0, 0, 0, 0};
    RECT rcDest = {0, 0, 0, 0};
  };
  SMapMarker m_MapMarker;
  SMapHoverMarker m_MapHover;
  // The recorder's status as the recorder reports it, with the data folder of the exchanges.
  struct SRecorderStatus {
    int iRecording = 0;
    int iPlaying = 0;
    int iLength = 0;
    int iPosition = 0;
    int iMode = 0;
    int64_t iStart = 0;
    int64_t iEnd = 0;
    int64_t iNow = 0;
    SViewBlock view = {};        // sent by a master, followed by a view-following station
    SViewBlock masterView = {};  // the next second's view of a played record
    int iStatus = 0;
    char szDataFolder[256] = "";
  };
  SRecorderStatus m_RecorderStatus;
  // Reads the recorder's status into m_RecorderStatus.
  void RefreshRecorderStatus();
};

// Start mode: 0 = 3D station, 1 = one plain window without Direct3D (station roles 200 to 299).
// The configuration reader switches it on, never off.
extern int g_bNo3D;
