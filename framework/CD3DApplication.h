// CD3DApplication: the application base with one window and one Direct3D device per monitor slot.
#pragma once

#include <cstdint>

#include "platform/Windows.h"
#include "platform/D3D9.h"
#include "platform/D3DXMath.h"
#include "platform/Win32Touch.h"
#include "framework/CHostConfig.h"
#include "framework/CDeviceEnumerator.h"
#include "framework/ProgramResourceIds.h"
#include "framework/SMonitorDeviceSettings.h"

struct SViewBlock;

// Monitor slots, device entries and every per-device array.
const int MAX_MONITOR_SLOTS = 16;

// Framework result codes.
#define FWE_DIRECT3D_INIT_FAILED ((HRESULT)0x82000001)
#define FWE_NO_COMPATIBLE_DEVICES ((HRESULT)0x82000003)
#define FWE_NONZERO_REFERENCE_COUNT ((HRESULT)0x8200000a)
#define FWE_RESET_FAILED ((HRESULT)0x8200000c)
#define FWE_REDUCED_REFERENCE_DEVICE ((HRESULT)0x8200000d)

// Exit code of a program that closes because of a failure (a normal close and the user's own
// exit end with 0).
const int FAILURE_EXIT_CODE = 1;

// What ShowFrameworkError does after showing the text.
enum EFrameworkErrorAction {
  ERR_ACTION_WARN = 0,
  ERR_ACTION_EXIT = 1,
  ERR_ACTION_SWITCH_TO_REF = 2,
};

// Signatures of the touch and pointer functions bound by name.
typedef BOOL (*PFN_GetPointerInfo)(UINT32, POINTER_INFO*);
typedef BOOL (*PFN_GetPointerFrameInfoHistory)(UINT32, UINT32*, UINT32*, POINTER_INFO*);
typedef HRESULT (*PFN_AddPointerInteractionContext)(HINTERACTIONCONTEXT, UINT32);
typedef HRESULT (*PFN_CreateInteractionContext)(HINTERACTIONCONTEXT*);
typedef HRESULT (*PFN_SetPropertyInteractionContext)(HINTERACTIONCONTEXT, INTERACTION_CONTEXT_PROPERTY,
                                                     UINT32);
typedef HRESULT (*PFN_DestroyInteractionContext)(HINTERACTIONCONTEXT);
typedef HRESULT (*PFN_RemovePointerInteractionContext)(HINTERACTIONCONTEXT, UINT32);
typedef HRESULT (*PFN_ProcessPointerFramesInteractionContext)(HINTERACTIONCONTEXT, UINT32, UINT32,
                                                              const POINTER_INFO*);
typedef HRESULT (*PFN_SetInteractionConfigurationInteractionContext)(
    HINTERACTIONCONTEXT, UINT32, const INTERACTION_CONTEXT_CONFIGURATION*);
typedef HRESULT (*PFN_RegisterOutputCallbackInteractionContext)(HINTERACTIONCONTEXT,
                                                                INTERACTION_CONTEXT_OUTPUT_CALLBACK, void*);
typedef BOOL (*PFN_GetTouchInputInfo)(HTOUCHINPUT, UINT, PTOUCHINPUT, int);
typedef BOOL (*PFN_CloseTouchInputHandle)(HTOUCHINPUT);
typedef BOOL (*PFN_RegisterTouchWindow)(HWND, ULONG);

// The result of an interaction-context wrapper whose function is not bound: a failure, so that
// callers that test the result stop instead of acting on nothing.
#define TOUCH_E_NOT_BOUND E_NOTIMPL

class CD3DApplication {
 public:
  CD3DApplication();

  // Virtual operations in slot order; the host overrides slots 2 to 18 and 22 to 27.
  virtual HRESULT ApplyWindowStyle();                                                          // 0
  virtual void UpdateFrameStats(int iSlot);                                                    // 1
  virtual HRESULT CheckDeviceCaps(const D3DCAPS9* pCaps, DWORD dwBehavior, D3DFORMAT format);  // 2
  virtual HRESULT InitApplication();                                                           // 3
  virtual HRESULT CreateDeviceObjects();                                                       // 4
  virtual HRESULT LoadSimModules();                                                            // 5
  virtual HRESULT ResetDeviceObjects();                                                        // 6
  virtual HRESULT UpdateFrame();                                                               // 7
  virtual HRESULT RenderFrame();                                                               // 8
  virtual HRESULT ReleaseDeviceObjects();                                                      // 9
  virtual HRESULT DestroyDeviceObjects();                                                      // 10
  virtual HRESULT ShutdownApplication();                                                       // 11
  virtual void SetRecording(bool bOn);                                                         // 12
  virtual int IsPlaying();                                                                     // 13
  virtual void StartPlayback(int iPlaying, int iOffsetSeconds, int iMode);                     // 14
  virtual void LoadRecording(const char* szRecord);                                            // 15
  virtual void SetDataFolderName();                                                            // 16
  virtual void GetRecorderStatus(int* piRecording, int* piPlaying, int* piLength, int* piPosition,
                                 int* piMode, int64_t* pStart, int64_t* pEnd, int64_t* pNow,
                                 SViewBlock* pView,
                                 int* piStatus);                                            // 17
  virtual void DeleteRecord(const char* szRecord);                                          // 18
  virtual HRESULT CreateApplication(HINSTANCE hInstance);                                   // 19
  virtual HRESULT CreateApplicationWithout3D(HINSTANCE hInstance);                          // 20
  virtual int RunMessageLoop();                                                             // 21
  virtual LRESULT HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);  // 22
  virtual void PauseRendering(bool bPause);                                                 // 23
  virtual ~CD3DApplication();                                                               // 24
  virtual void LoadSetup(const char* szFile);                                               // 25
  virtual void SaveSetup(const char* szFile);                                               // 26
  virtual void ReturnToSavedRoom();                                                         // 27

  CD3DApplication(const CD3DApplication&) = delete;
  CD3DApplication& operator=(const CD3DApplication&) = delete;

  // Monitors and windows.
  HWND GetMainWindow();
  int GetMonitorUnderCursor();
  // Fits the configured monitor set-up to the adapters found; again after a configuration reload.
  void ClampMonitorSettings();
  // Monitor count less the last monitor kept for 2D windows (bMultiMonitor3D off, two or more).
  int RenderedMonitorCount() const;
  // Device entry of monitor slot i: slots 0 and 1 exchange entries with bMultiMonitorsSwap.
  int DeviceEntry(int iSlot) const;

  // Message loop and frame timing.
  HRESULT RenderEnvironment();
  void AdvanceLoadingProgress(double dValue, bool bRelative);
  int PumpMessagesDuringLoad();

  // Device enumeration and selection.
  HRESULT ChooseInitialDeviceSettings();
  bool PickWindowedDeviceSettings(bool bRequireHal, bool bRequireRef);
  bool PickFullscreenDeviceSettings(bool bRequireHal, bool bRequireRef);
  bool IsDepthFormatUsable(D3DFORMAT depthFormat, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat);

  // Devices.
  HRESULT InitializeEnvironment();
  void BuildPresentParameters();
  HRESULT ResetEnvironment();
  void CleanupEnvironment();
  HRESULT ToggleFullscreen();
  HRESULT UserSelectNewDevice();
  HRESULT HandlePossibleSizeChange();

  // Touch and pointer binding.
  void BindTouchApi();
  BOOL SafeGetPointerInfo(UINT32 pointerId, POINTER_INFO* pPointerInfo);
  BOOL SafeGetPointerFrameInfoHistory(UINT32 pointerId, UINT32* pEntriesCount, UINT32* pPointerCount,
                                      POINTER_INFO* pPointerInfo);
  HRESULT SafeAddPointerInteractionContext(HINTERACTIONCONTEXT hContext, UINT32 pointerId);
  HRESULT SafeCreateInteractionContext(HINTERACTIONCONTEXT* phContext);
  HRESULT SafeSetPropertyInteractionContext(HINTERACTIONCONTEXT hContext,
                                            INTERACTION_CONTEXT_PROPERTY property, UINT32 value);
  HRESULT SafeDestroyInteractionContext(HINTERACTIONCONTEXT hContext);
  HRESULT SafeRemovePointerInteractionContext(HINTERACTIONCONTEXT hContext, UINT32 pointerId);
  HRESULT SafeProcessPointerFramesInteractionContext(HINTERACTIONCONTEXT hContext, UINT32 entriesCount,
                                                     UINT32 pointerCount, const POINTER_INFO* pPointerInfo);
  HRESULT SafeSetInteractionConfigurationInteractionContext(
      HINTERACTIONCONTEXT hContext, UINT32 configurationCount,
      const INTERACTION_CONTEXT_CONFIGURATION* pConfiguration);
  HRESULT SafeRegisterOutputCallbackInteractionContext(HINTERACTIONCONTEXT hContext,
                                                       INTERACTION_CONTEXT_OUTPUT_CALLBACK pfnCallback,
                                                       void* pClientData);
  BOOL SafeGetTouchInputInfo(HTOUCHINPUT hTouchInput, UINT cInputs, PTOUCHINPUT pInputs, int cbSize);
  BOOL SafeCloseTouchInputHandle(HTOUCHINPUT hTouchInput);
  BOOL SafeRegisterTouchWindow(HWND hWnd, ULONG ulFlags);
  // Which touch interface is in force (computed from the system and bTouchInWin8As7).
  bool IsTouchWindows7Mode() const;
  bool IsTouchPointerMode() const;

  bool m_bFramesActive;
  CDeviceEnumerator m_Enumerator;
  SMonitorDeviceSettings m_Settings;
  bool m_bWindowedMode;
  bool m_bDevicesLost;
  bool m_bIsMinimized;
  bool m_bIsMaximized;
  bool m_bSuppressSizeChange;
  bool m_bSceneObjectsCreated;
  bool m_bSceneObjectsReset;
  // While CreateDeviceObjects runs, messages pumped by the loading progress may hold a close of
  // the main window (a module that failed to bind asks for one); it waits until the creation
  // has returned, so that nothing it is still building is torn down under it.
  bool m_bCreatingDeviceObjects;
  bool m_bCloseAfterCreation;
  // A size change met while the device objects are made (a window manager framing the window)
  // resets the devices once they are made.
  bool m_bSizeChangeAfterCreation = false;
  bool m_bDevicesWereReset;
  D3DPRESENT_PARAMETERS m_aPresentParams[MAX_MONITOR_SLOTS];
  HWND m_hFocusWindow;
  HMENU m_hSavedMenu;
  D3DCAPS9 m_aDeviceCaps[MAX_MONITOR_SLOTS];
  D3DSURFACE_DESC m_aBackBufferDesc[MAX_MONITOR_SLOTS];
  DWORD m_adwBehaviorFlags[MAX_MONITOR_SLOTS];
  DWORD m_dwSavedWindowStyle;
  RECT m_arcWindow[MAX_MONITOR_SLOTS];
  RECT m_arcClient[MAX_MONITOR_SLOTS];
  float m_fAppTime;
  float m_fFrameElapsed;
  float m_fFramesPerSecond;
  char m_aszDeviceStats[MAX_MONITOR_SLOTS][90];
  char m_aszFrameStats[MAX_MONITOR_SLOTS][90];
  bool m_bCursorInFullscreen;
  bool m_bStartInFullscreen;
  double m_dLoadingPercent;
  bool m_bAppActive;
  IDirect3D9* m_pD3D;
  HWND m_ahMonitorWindow[MAX_MONITOR_SLOTS];
  int m_iCursorMonitor;
  double m_dHostTimeStamp;
  HWND m_hMainWindow;
  IDirect3DDevice9* m_pd3dDevice[MAX_MONITOR_SLOTS];
  D3DXMATRIX m_amProjection[MAX_MONITOR_SLOTS];
  D3DXMATRIX m_amView[MAX_MONITOR_SLOTS];

  // Touch binding.
  PFN_GetPointerInfo m_pfnGetPointerInfo;
  PFN_GetPointerFrameInfoHistory m_pfnGetPointerFrameInfoHistory;
  PFN_AddPointerInteractionContext m_pfnAddPointerInteractionContext;
  PFN_CreateInteractionContext m_pfnCreateInteractionContext;
  PFN_SetPropertyInteractionContext m_pfnSetPropertyInteractionContext;
  PFN_DestroyInteractionContext m_pfnDestroyInteractionContext;
  PFN_RemovePointerInteractionContext m_pfnRemovePointerInteractionContext;
  PFN_ProcessPointerFramesInteractionContext m_pfnProcessPointerFramesInteractionContext;
  PFN_SetInteractionConfigurationInteractionContext m_pfnSetInteractionConfigurationInteractionContext;
  PFN_RegisterOutputCallbackInteractionContext m_pfnRegisterOutputCallbackInteractionContext;
  HMODULE m_hUser32;
  HMODULE m_hNinput;
  PFN_GetTouchInputInfo m_pfnGetTouchInputInfo;
  PFN_CloseTouchInputHandle m_pfnCloseTouchInputHandle;
  PFN_RegisterTouchWindow m_pfnRegisterTouchWindow;

  // The host configuration as read from the configuration file ("Config.sci" unless the command
  // line names another); code of every folder reads its fields directly through the application.
  CHostConfig m_HostConfig;

  // Set when the program is to close because of a failure (a file it cannot run without, a
  // device it cannot make): the close then ends the message loop with FAILURE_EXIT_CODE.
  bool m_bClosingOnFailure = false;

 private:
  // Window creation of CreateApplication: classes, style, one window per slot, focus window.
  void CreateMonitorWindows(HINSTANCE hInstance);
  void RecordWindowRects(int iSlot);
  // Rectangle of the monitor of adapter iAdapter (work area unless the taskbar may be covered).
  RECT AdapterMonitorRect(int iAdapter) const;
  void BuildDeviceStats(int iEntry, int iSlot);
  void ReadBackBufferDesc(int iEntry);
  void ApplyCursorSettings();
  // Back to windowed after a failed switch to full screen: flags, style, window placed again.
  void RevertToWindowed();
  void PlaceMainWindow();

  // HandleWindowMessage's steps. WM_SIZE: minimising pauses the frames; maximising, and restoring
  // from either, resumes them and takes the new size.
  void FollowWindowSize(WPARAM wSizeKind);
  // WM_PAINT while the frames are paused: the last scene drawn again and presented.
  void RepaintPausedFrame();
  // WM_CLOSE: devices, Direct3D and the application shut down, the window destroyed and the loop
  // ended; while the device objects are being made, the close waits until they are.
  void CloseApplication(HWND hWnd);
  // WM_SETCURSOR in full screen: no Windows cursor, the devices' own where it is asked for.
  void ShowFullscreenCursor();
  // WM_COMMAND: the device settings, the full-screen switch and the exit; false for any other
  // command.
  bool HandleFrameworkCommand(WORD wCommand);
  // Asks whether to quit (unless iIgnoreExitQuestion) and closes the main window on Yes.
  void QuitAfterConfirmation();
  // WM_MOUSEMOVE: the cursor's position given to device 0's cursor.
  void MoveDeviceCursor();

  // Nested pause count (frames run while it is 0), whether the first frame was drawn, and the
  // frame counting of each monitor slot.
  int m_iPauseCount = 0;
  bool m_bFirstFrameDone = false;
  DWORD m_adwFrameCount[MAX_MONITOR_SLOTS] = {};
  float m_afLastStatsTime[MAX_MONITOR_SLOTS] = {};
};

// The application object (one per process) and its first monitor window.
extern CD3DApplication* g_pFrameworkApp;
extern HWND g_hFrameworkMainWindow;

// Shows the text for hr with the action's icon and ending and returns hr; after one exit box,
// every later call returns hr at once.
HRESULT ShowFrameworkError(HRESULT hr, int iAction);

// Window procedure of every framework window class: the application's HandleWindowMessage.
LRESULT CALLBACK FrameworkWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The enumerator's acceptance callback: CheckDeviceCaps of the application object.
bool ConfirmDeviceForEnumeration(const D3DCAPS9* pCaps, EVertexProcessingType vertexProcessing,
                                 D3DFORMAT backBufferFormat);

// True when the system is at least the given Windows version (major, minor, service pack).
bool IsOsVersionAtLeast(int iMajor, int iMinor, int iServicePackMajor);
bool IsWindows7OrLater();
bool IsWindows8OrLater();
