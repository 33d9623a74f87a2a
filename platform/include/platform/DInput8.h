// DirectInput-8-shaped game controllers over SDL2: the first attached controller as a joystick
// device with the extended joystick state, axis ranges, acquisition and a constant-force effect.
#pragma once

#include "platform/PlatformExport.h"
#include "platform/Win32Types.h"

#define DIRECTINPUT_VERSION 0x0800

// Results.
#define DI_OK S_OK
#define DI_NOEFFECT ((HRESULT)1)
#define DIERR_INPUTLOST ((HRESULT)0x8007001E)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000C)
#define DIERR_UNPLUGGED ((HRESULT)0x80040209)
#define DIERR_UNSUPPORTED ((HRESULT)0x80004001)
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_OBJECTNOTFOUND ((HRESULT)0x80070002)

// Enumeration.
#define DI8DEVCLASS_GAMECTRL 4
#define DIEDFL_ATTACHEDONLY 0x00000001
#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1
#define DIDFT_ALL 0x00000000
#define DIDFT_RELAXIS 0x00000001
#define DIDFT_ABSAXIS 0x00000002
#define DIDFT_AXIS 0x00000003
#define DIDFT_PSHBUTTON 0x00000004
#define DIDFT_BUTTON 0x0000000C
#define DIDFT_POV 0x00000010
#define DIDFT_MAKEINSTANCE(n) ((DWORD)(WORD)(n) << 8)
#define DIDFT_GETINSTANCE(n) ((WORD)((n) >> 8))
#define DIDOI_FFACTUATOR 0x00000001

// Cooperative levels.
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008

// Properties.
#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2

// Effects.
#define DIEFF_OBJECTIDS 0x00000001
#define DIEFF_OBJECTOFFSETS 0x00000002
#define DIEFF_CARTESIAN 0x00000010
#define DI_FFNOMINALMAX 10000
#define INFINITE_DURATION 0xFFFFFFFF
#define DIEB_NOTRIGGER 0xFFFFFFFF
#define DIJOFS_X 0
#define DIJOFS_Y 4

typedef struct DIDEVICEINSTANCEA {
  DWORD dwSize;
  GUID guidInstance;
  GUID guidProduct;
  DWORD dwDevType;
  char tszInstanceName[260];
  char tszProductName[260];
} DIDEVICEINSTANCEA, *LPDIDEVICEINSTANCEA;
typedef const DIDEVICEINSTANCEA* LPCDIDEVICEINSTANCEA;

typedef struct DIDEVICEOBJECTINSTANCEA {
  DWORD dwSize;
  GUID guidType;
  DWORD dwOfs;
  DWORD dwType;
  DWORD dwFlags;
  char tszName[260];
} DIDEVICEOBJECTINSTANCEA, *LPDIDEVICEOBJECTINSTANCEA;
typedef const DIDEVICEOBJECTINSTANCEA* LPCDIDEVICEOBJECTINSTANCEA;

typedef BOOL (*LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA, LPVOID);
typedef BOOL (*LPDIENUMDEVICEOBJECTSCALLBACKA)(LPCDIDEVICEOBJECTINSTANCEA, LPVOID);

typedef struct DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;
  DWORD dwHow;
} DIPROPHEADER, *LPDIPROPHEADER;
typedef const DIPROPHEADER* LPCDIPROPHEADER;

typedef struct DIPROPRANGE {
  DIPROPHEADER diph;
  LONG lMin;
  LONG lMax;
} DIPROPRANGE;

// Property ids are small numbers cast to a GUID reference, as DirectInput's own are.
TOLVEK_PLATFORM_EXPORT extern const GUID& DIPROP_RANGE;

// The extended joystick state (272 bytes): axes, sliders, point-of-view hats (hundredths of a
// degree clockwise from forward; centred: low word 0xFFFF), buttons (pressed: bit 0x80), and
// velocities, accelerations and forces, which stay 0 here.
typedef struct DIJOYSTATE2 {
  LONG lX;
  LONG lY;
  LONG lZ;
  LONG lRx;
  LONG lRy;
  LONG lRz;
  LONG rglSlider[2];
  DWORD rgdwPOV[4];
  BYTE rgbButtons[128];
  LONG lVX, lVY, lVZ, lVRx, lVRy, lVRz;
  LONG rglVSlider[2];
  LONG lAX, lAY, lAZ, lARx, lARy, lARz;
  LONG rglASlider[2];
  LONG lFX, lFY, lFZ, lFRx, lFRy, lFRz;
  LONG rglFSlider[2];
} DIJOYSTATE2, *LPDIJOYSTATE2;
static_assert(sizeof(DIJOYSTATE2) == 272, "DIJOYSTATE2 is 272 bytes");

typedef struct DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwObjSize;
  DWORD dwFlags;
  DWORD dwDataSize;
  DWORD dwNumObjs;
  void* rgodf;
} DIDATAFORMAT, *LPDIDATAFORMAT;
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

// The standard data format of the extended joystick state.
TOLVEK_PLATFORM_EXPORT extern const DIDATAFORMAT c_dfDIJoystick2;

typedef struct DIENVELOPE DIENVELOPE;
typedef struct DICONSTANTFORCE {
  LONG lMagnitude;
} DICONSTANTFORCE;

typedef struct DIEFFECT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwDuration;
  DWORD dwSamplePeriod;
  DWORD dwGain;
  DWORD dwTriggerButton;
  DWORD dwTriggerRepeatInterval;
  DWORD cAxes;
  LPDWORD rgdwAxes;
  LONG* rglDirection;
  DIENVELOPE* lpEnvelope;
  DWORD cbTypeSpecificParams;
  LPVOID lpvTypeSpecificParams;
  DWORD dwStartDelay;
} DIEFFECT, *LPDIEFFECT;
typedef const DIEFFECT* LPCDIEFFECT;

TOLVEK_PLATFORM_EXPORT extern const GUID GUID_ConstantForce;
TOLVEK_PLATFORM_EXPORT extern const GUID IID_IDirectInput8A;

struct IDirectInputEffect {
  virtual ULONG Release() = 0;
  // Starts the effect for that many iterations; its magnitude is the one it was made with.
  virtual HRESULT Start(DWORD dwIterations, DWORD dwFlags) = 0;
  virtual HRESULT Stop() = 0;

 protected:
  virtual ~IDirectInputEffect() = default;
};
typedef IDirectInputEffect* LPDIRECTINPUTEFFECT;

struct IDirectInputDevice8A {
  virtual ULONG Release() = 0;
  virtual HRESULT SetDataFormat(LPCDIDATAFORMAT lpdf) = 0;
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags) = 0;
  virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef, DWORD dwFlags) = 0;
  virtual HRESULT SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT Poll() = 0;
  virtual HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) = 0;
  virtual HRESULT CreateEffect(REFGUID rguid, LPCDIEFFECT lpeff, LPDIRECTINPUTEFFECT* ppdeff,
                               void* punkOuter) = 0;

 protected:
  virtual ~IDirectInputDevice8A() = default;
};
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8;

struct IDirectInput8A {
  virtual ULONG Release() = 0;
  virtual HRESULT EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                              DWORD dwFlags) = 0;
  virtual HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                               void* punkOuter) = 0;

 protected:
  virtual ~IDirectInput8A() = default;
};
typedef IDirectInput8A* LPDIRECTINPUT8A;
typedef IDirectInput8A* LPDIRECTINPUT8;

extern "C" {
// The controllers are SDL2's game controllers (with their standard button layout: 0 X, 1 A, 2 B,
// 3 Y, 4 and 5 the shoulders, 6 and 7 the triggers, 8 back, 9 start, 10 and 11 the sticks, 12
// guide; the pad is hat 0; left stick X and Y, right stick Z and Z rotation, triggers X and Y
// rotation) and SDL2's other joysticks (axes, buttons and hat 0 in their own order).
TOLVEK_PLATFORM_EXPORT HRESULT DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf,
                                                  LPVOID* ppvOut, void* punkOuter);
}
