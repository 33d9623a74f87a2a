// Win32-shaped touch and pointer input: touch messages, pointer records and interaction contexts.
#pragma once

#include "platform/Win32Types.h"

// The layer reports itself as Windows 10 (version 10.0); both touch interfaces exist. Qt touch
// and tablet events of a window registered with RegisterTouchWindow arrive as WM_TOUCH;
// otherwise they arrive as WM_POINTERDOWN, WM_POINTERUPDATE and WM_POINTERUP (touch and pen).
// The functions are found by name in "user32.dll" and "Ninput.dll", which stand for the layer.

#define WM_TOUCH 0x0240
#define WM_POINTERUPDATE 0x0245
#define WM_POINTERDOWN 0x0246
#define WM_POINTERUP 0x0247

#define TWF_FINETOUCH 0x00000001
#define TWF_WANTPALM 0x00000002

#define TOUCHEVENTF_MOVE 0x0001
#define TOUCHEVENTF_DOWN 0x0002
#define TOUCHEVENTF_UP 0x0004
#define TOUCHEVENTF_PRIMARY 0x0010
#define TOUCHEVENTF_PEN 0x0040
#define TOUCHEVENTF_PALM 0x0080
#define TOUCHINPUTMASKF_CONTACTAREA 0x0004

// Coordinates of a touch input are hundredths of a physical screen pixel.
#define TOUCH_COORD_TO_PIXEL(l) ((l) / 100)

typedef struct tagTOUCHINPUT {
  LONG x;
  LONG y;
  HANDLE hSource;
  DWORD dwID;
  DWORD dwFlags;
  DWORD dwMask;
  DWORD dwTime;
  ULONG_PTR dwExtraInfo;
  DWORD cxContact;
  DWORD cyContact;
} TOUCHINPUT, *PTOUCHINPUT;
typedef const TOUCHINPUT* PCTOUCHINPUT;

// Pointer messages: the pointer id is the low word of wParam.
#define GET_POINTERID_WPARAM(wParam) (LOWORD(wParam))

typedef uint32_t UINT32;
typedef int32_t INT32;
typedef uint64_t UINT64;

typedef enum tagPOINTER_INPUT_TYPE {
  PT_POINTER = 1,
  PT_TOUCH = 2,
  PT_PEN = 3,
  PT_MOUSE = 4,
  PT_TOUCHPAD = 5
} POINTER_INPUT_TYPE;

#define POINTER_FLAG_NONE 0x00000000
#define POINTER_FLAG_NEW 0x00000001
#define POINTER_FLAG_INRANGE 0x00000002
#define POINTER_FLAG_INCONTACT 0x00000004
#define POINTER_FLAG_FIRSTBUTTON 0x00000010
#define POINTER_FLAG_PRIMARY 0x00002000
#define POINTER_FLAG_DOWN 0x00010000
#define POINTER_FLAG_UPDATE 0x00020000
#define POINTER_FLAG_UP 0x00040000

typedef enum tagPOINTER_BUTTON_CHANGE_TYPE {
  POINTER_CHANGE_NONE = 0,
  POINTER_CHANGE_FIRSTBUTTON_DOWN = 1,
  POINTER_CHANGE_FIRSTBUTTON_UP = 2
} POINTER_BUTTON_CHANGE_TYPE;

typedef struct tagPOINTER_INFO {
  POINTER_INPUT_TYPE pointerType;
  UINT32 pointerId;
  UINT32 frameId;
  UINT32 pointerFlags;
  HANDLE sourceDevice;
  HWND hwndTarget;
  POINT ptPixelLocation;
  POINT ptHimetricLocation;
  POINT ptPixelLocationRaw;
  POINT ptHimetricLocationRaw;
  DWORD dwTime;
  UINT32 historyCount;
  INT32 InputData;
  DWORD dwKeyStates;
  UINT64 PerformanceCount;
  POINTER_BUTTON_CHANGE_TYPE ButtonChangeType;
} POINTER_INFO;

// Interaction contexts turn pointer frames into manipulations (translation, scale, rotation)
// and taps, reported to an output callback while frames are processed.
TOLVEK_DECLARE_HANDLE(HINTERACTIONCONTEXT);

typedef enum INTERACTION_ID {
  INTERACTION_ID_NONE = 0,
  INTERACTION_ID_MANIPULATION = 1,
  INTERACTION_ID_TAP = 2,
  INTERACTION_ID_SECONDARY_TAP = 3,
  INTERACTION_ID_HOLD = 4,
  INTERACTION_ID_DRAG = 5,
  INTERACTION_ID_CROSS_SLIDE = 6
} INTERACTION_ID;

typedef enum INTERACTION_FLAGS {
  INTERACTION_FLAG_NONE = 0,
  INTERACTION_FLAG_BEGIN = 1,
  INTERACTION_FLAG_END = 2,
  INTERACTION_FLAG_CANCEL = 4,
  INTERACTION_FLAG_INERTIA = 8
} INTERACTION_FLAGS;

typedef enum INTERACTION_CONFIGURATION_FLAGS {
  INTERACTION_CONFIGURATION_FLAG_NONE = 0,
  INTERACTION_CONFIGURATION_FLAG_MANIPULATION = 0x1,
  INTERACTION_CONFIGURATION_FLAG_MANIPULATION_TRANSLATION_X = 0x2,
  INTERACTION_CONFIGURATION_FLAG_MANIPULATION_TRANSLATION_Y = 0x4,
  INTERACTION_CONFIGURATION_FLAG_MANIPULATION_ROTATION = 0x8,
  INTERACTION_CONFIGURATION_FLAG_MANIPULATION_SCALING = 0x10,
  INTERACTION_CONFIGURATION_FLAG_MANIPULATION_TRANSLATION_INERTIA = 0x20,
  INTERACTION_CONFIGURATION_FLAG_MANIPULATION_ROTATION_INERTIA = 0x40,
  INTERACTION_CONFIGURATION_FLAG_MANIPULATION_SCALING_INERTIA = 0x80,
  INTERACTION_CONFIGURATION_FLAG_TAP = 0x1,
  INTERACTION_CONFIGURATION_FLAG_SECONDARY_TAP = 0x1,
  INTERACTION_CONFIGURATION_FLAG_HOLD = 0x1
} INTERACTION_CONFIGURATION_FLAGS;

typedef enum INTERACTION_CONTEXT_PROPERTY {
  INTERACTION_CONTEXT_PROPERTY_MEASUREMENT_UNITS = 1,
  INTERACTION_CONTEXT_PROPERTY_INTERACTION_UI_FEEDBACK = 2,
  INTERACTION_CONTEXT_PROPERTY_FILTER_POINTERS = 3
} INTERACTION_CONTEXT_PROPERTY;

typedef struct INTERACTION_CONTEXT_CONFIGURATION {
  INTERACTION_ID interactionId;
  UINT32 enable;  // INTERACTION_CONFIGURATION_FLAGS
} INTERACTION_CONTEXT_CONFIGURATION;

typedef struct MANIPULATION_TRANSFORM {
  float translationX;
  float translationY;
  float scale;
  float expansion;
  float rotation;
} MANIPULATION_TRANSFORM;

typedef struct MANIPULATION_VELOCITY {
  float velocityX;
  float velocityY;
  float velocityExpansion;
  float velocityAngular;
} MANIPULATION_VELOCITY;

typedef enum MANIPULATION_RAILS_STATE {
  MANIPULATION_RAILS_STATE_UNDECIDED = 0,
  MANIPULATION_RAILS_STATE_FREE = 1,
  MANIPULATION_RAILS_STATE_RAILED = 2
} MANIPULATION_RAILS_STATE;

typedef struct INTERACTION_ARGUMENTS_MANIPULATION {
  MANIPULATION_TRANSFORM delta;
  MANIPULATION_TRANSFORM cumulative;
  MANIPULATION_VELOCITY velocity;
  MANIPULATION_RAILS_STATE railsState;
} INTERACTION_ARGUMENTS_MANIPULATION;

typedef struct INTERACTION_ARGUMENTS_TAP {
  UINT32 count;
} INTERACTION_ARGUMENTS_TAP;

typedef struct INTERACTION_CONTEXT_OUTPUT {
  INTERACTION_ID interactionId;
  INTERACTION_FLAGS interactionFlags;
  POINTER_INPUT_TYPE inputType;
  float x;  // screen pixels
  float y;
  union {
    INTERACTION_ARGUMENTS_MANIPULATION manipulation;
    INTERACTION_ARGUMENTS_TAP tap;
  } arguments;
} INTERACTION_CONTEXT_OUTPUT;

typedef void (*INTERACTION_CONTEXT_OUTPUT_CALLBACK)(void* clientData,
                                                    const INTERACTION_CONTEXT_OUTPUT* output);

extern "C" {

// Touch messages (a window registered for touch).
TOLVEK_PLATFORM_EXPORT BOOL RegisterTouchWindow(HWND hwnd, ULONG ulFlags);
TOLVEK_PLATFORM_EXPORT BOOL GetTouchInputInfo(HTOUCHINPUT hTouchInput, UINT cInputs, PTOUCHINPUT pInputs,
                                              int cbSize);
TOLVEK_PLATFORM_EXPORT BOOL CloseTouchInputHandle(HTOUCHINPUT hTouchInput);

// Pointer messages: the record of a pointer's current message and its frame history (the
// newest frame first; every frame holds one record per pointer in contact).
TOLVEK_PLATFORM_EXPORT BOOL GetPointerInfo(UINT32 pointerId, POINTER_INFO* pointerInfo);
TOLVEK_PLATFORM_EXPORT BOOL GetPointerFrameInfoHistory(UINT32 pointerId, UINT32* entriesCount,
                                                       UINT32* pointerCount, POINTER_INFO* pointerInfo);

// Interaction contexts.
TOLVEK_PLATFORM_EXPORT HRESULT CreateInteractionContext(HINTERACTIONCONTEXT* interactionContext);
TOLVEK_PLATFORM_EXPORT HRESULT DestroyInteractionContext(HINTERACTIONCONTEXT interactionContext);
TOLVEK_PLATFORM_EXPORT HRESULT SetPropertyInteractionContext(HINTERACTIONCONTEXT interactionContext,
                                                             INTERACTION_CONTEXT_PROPERTY contextProperty,
                                                             UINT32 value);
TOLVEK_PLATFORM_EXPORT HRESULT SetInteractionConfigurationInteractionContext(
    HINTERACTIONCONTEXT interactionContext, UINT32 configurationCount,
    const INTERACTION_CONTEXT_CONFIGURATION* configuration);
TOLVEK_PLATFORM_EXPORT HRESULT RegisterOutputCallbackInteractionContext(
    HINTERACTIONCONTEXT interactionContext, INTERACTION_CONTEXT_OUTPUT_CALLBACK outputCallback,
    void* clientData);
TOLVEK_PLATFORM_EXPORT HRESULT AddPointerInteractionContext(HINTERACTIONCONTEXT interactionContext,
                                                            UINT32 pointerId);
TOLVEK_PLATFORM_EXPORT HRESULT RemovePointerInteractionContext(HINTERACTIONCONTEXT interactionContext,
                                                               UINT32 pointerId);
TOLVEK_PLATFORM_EXPORT HRESULT ProcessPointerFramesInteractionContext(HINTERACTIONCONTEXT interactionContext,
                                                                      UINT32 entriesCount,
                                                                      UINT32 pointerCount,
                                                                      const POINTER_INFO* pointerInfo);

}  // extern "C"

// Operating-system version checks.
typedef struct _OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXW, *LPOSVERSIONINFOEXW;

#define VER_MINORVERSION 0x0000001
#define VER_MAJORVERSION 0x0000002
#define VER_BUILDNUMBER 0x0000004
#define VER_SERVICEPACKMINOR 0x0000010
#define VER_SERVICEPACKMAJOR 0x0000020
#define VER_EQUAL 1
#define VER_GREATER 2
#define VER_GREATER_EQUAL 3
#define VER_LESS 4
#define VER_LESS_EQUAL 5
#define ERROR_OLD_WIN_VERSION 1150L

extern "C" {
// Compares the layer's version (10.0, build 19045, no service pack) with the fields the type
// mask names; FALSE with ERROR_OLD_WIN_VERSION when the comparison fails.
TOLVEK_PLATFORM_EXPORT BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW lpVersionInformation, DWORD dwTypeMask,
                                               ULONGLONG dwlConditionMask);
TOLVEK_PLATFORM_EXPORT ULONGLONG VerSetConditionMask(ULONGLONG ConditionMask, DWORD TypeMask, BYTE Condition);
}

#define VerifyVersionInfo VerifyVersionInfoW
