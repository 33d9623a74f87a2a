// DirectInput8Create and the joystick device over SDL2's game controllers and joysticks.
#include "platform/DInput8.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// SetProperty compares addresses, not contents, so only this object's identity through
// DIPROP_RANGE matters.
const GUID kRangeProperty = {4, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Instance GUIDs: the SDL instance id in Data1 and a mark of this layer.
const uint16_t kInstanceMark2 = 0x5344, kInstanceMark3 = 0x4C32;

// The order matches both GetDeviceState's axis pointers and the axis names in EnumObjects.
const int kAxes = 6;  // X, Y, Z, X rotation, Y rotation, Z rotation
// On a game controller, button slots 6 and 7 are the triggers read as buttons. The other slots map
// to SDL controller buttons.
const int kControllerButtons = 13;

// Compares all bytes of the two GUIDs, Data1 through Data4.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// An SDL axis value (-32768 .. 32767) in the range [lMin, lMax], rounded.
LONG ScaleStick(int v, LONG lMin, LONG lMax) {
  // Maps -32768 to lMin and 32767 to lMax, rounding half away from zero. With the default range
  // 0..65535, a centred stick (v = 0) reads 32768.
  const double d = lMin + (static_cast<double>(v) + 32768.0) * (static_cast<double>(lMax) - lMin) / 65535.0;
  return static_cast<LONG>(d < 0 ? d - 0.5 : d + 0.5);
}

// A trigger (0 .. 32767) in the range [lMin, lMax], rounded.
LONG ScaleTrigger(int v, LONG lMin, LONG lMax) {
  // Negative values count as 0. With a range of -1000..1000, a released trigger reads -1000 and a
  // full pull (32767) reads 1000.
  const double d = lMin + std::max(v, 0) * (static_cast<double>(lMax) - lMin) / 32767.0;
  return static_cast<LONG>(d < 0 ? d - 0.5 : d + 0.5);
}

// Hundredths of a degree clockwise from forward for a pad or hat direction; centred 0xFFFFFFFF.
DWORD PovOf(bool bUp, bool bRight, bool bDown, bool bLeft) {
  static const struct {
    bool bUp, bRight, bDown, bLeft;
    DWORD dwPov;
  } kDirections[] = {{true, false, false, false, 0},     {true, true, false, false, 4500},
                     {false, true, false, false, 9000},  {false, true, true, false, 13500},
                     {false, false, true, false, 18000}, {false, false, true, true, 22500},
                     {false, false, false, true, 27000}, {true, false, false, true, 31500}};
  // Only the eight listed combinations match. No direction, or opposing ones such as up with down,
  // fall through to centred.
  for (const auto& d : kDirections)
    if (d.bUp == bUp && d.bRight == bRight && d.bDown == bDown && d.bLeft == bLeft) return d.dwPov;
  return 0xFFFFFFFF;
}

class CConstantForceEffect final : public IDirectInputEffect {
 public:
  CConstantForceEffect(SDL_Joystick* pJoystick, LONG lMagnitude)
      : m_pJoystick(pJoystick), m_lMagnitude(lMagnitude) {}
  // Stops the rumble and then deletes the effect, whatever references are outstanding.
  ULONG Release() override {
    Stop();
    delete this;
    return 0;
  }
  HRESULT Start(DWORD, DWORD) override {
    // Both motors run at the effect's magnitude (0 to 10000); magnitude 0 exerts no force.
    const LONG lMagnitude = std::min<LONG>(std::abs(m_lMagnitude), DI_FFNOMINALMAX);
    // Scales 0..10000 to SDL's 0..65535 after taking the absolute value. A magnitude of -5000
    // gives 5000*65535/10000 = 32767 for both motors. The rumble lasts until Stop.
    const Uint16 uStrength = static_cast<Uint16>(lMagnitude * 65535 / DI_FFNOMINALMAX);
    SDL_JoystickRumble(m_pJoystick, uStrength, uStrength, SDL_HAPTIC_INFINITY);
    return DI_OK;
  }
  HRESULT Stop() override {
    SDL_JoystickRumble(m_pJoystick, 0, 0, 0);
    return DI_OK;
  }

 private:
  SDL_Joystick* m_pJoystick;
  LONG m_lMagnitude;
};

class CJoystickDevice final : public IDirectInputDevice8A {
 public:
  CJoystickDevice(SDL_GameController* pController, SDL_Joystick* pJoystick)
      : m_pController(pController), m_pJoystick(pJoystick) {
    for (SAxisRange& r : m_aRanges) r = SAxisRange();
  }
  // A controller owns its joystick, so only one of the two is closed. The subsystem reference
  // taken in CreateDevice is released here.
  ULONG Release() override {
    if (m_pController)
      SDL_GameControllerClose(m_pController);
    else
      SDL_JoystickClose(m_pJoystick);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    delete this;
    return 0;
  }
  HRESULT SetDataFormat(LPCDIDATAFORMAT lpdf) override {
    // Only the data size is checked: any format the size of DIJOYSTATE2 is accepted, and Acquire
    // requires this call first.
    if (!lpdf || lpdf->dwDataSize != sizeof(DIJOYSTATE2)) return DIERR_INVALIDPARAM;
    m_bFormat = true;
    return DI_OK;
  }
  HRESULT SetCooperativeLevel(HWND, DWORD dwFlags) override {
    const DWORD dwShare = dwFlags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD dwFocus = dwFlags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    // Exactly one of exclusive or non-exclusive, and exactly one of foreground or background, must
    // be given. The window is not used.
    if (dwShare == 0 || dwShare == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE)) return DIERR_INVALIDPARAM;
    if (dwFocus == 0 || dwFocus == (DISCL_FOREGROUND | DISCL_BACKGROUND)) return DIERR_INVALIDPARAM;
    return DI_OK;
  }
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef, DWORD dwFlags) override {
    if (!lpCallback) return DIERR_INVALIDPARAM;
    const bool bRumble = SDL_JoystickHasRumble(m_pJoystick) == SDL_TRUE;
    // A flags value of DIDFT_ALL asks for every kind. Otherwise each kind is reported when its bit
    // is set.
    auto wants = [dwFlags](DWORD dwKind) { return dwFlags == DIDFT_ALL || (dwFlags & dwKind) != 0; };
    DIDEVICEOBJECTINSTANCEA object;
    auto report = [&](DWORD dwType, DWORD dwOfs, DWORD dwObjFlags, const char* szName) {
      std::memset(&object, 0, sizeof(object));
      object.dwSize = sizeof(object);
      object.dwOfs = dwOfs;
      object.dwType = dwType;
      object.dwFlags = dwObjFlags;
      std::snprintf(object.tszName, sizeof(object.tszName), "%s", szName);
      return lpCallback(&object, pvRef) != DIENUM_STOP;
    };
    static const char* const kAxisNames[kAxes] = {"X Axis",     "Y Axis",     "Z Axis",
                                                  "X Rotation", "Y Rotation", "Z Rotation"};
    // An axis's offset is its index times 4, matching the DIPH_BYOFFSET lookup in SetProperty.
    // When the device can rumble, the first two axes are marked as force-feedback actuators.
    if (wants(DIDFT_ABSAXIS))
      for (int i = 0; i < AxisCount(); ++i)
        if (!report(DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(i), static_cast<DWORD>(i * 4),
                    bRumble && i < 2 ? DIDOI_FFACTUATOR : 0, kAxisNames[i]))
          return DI_OK;
    // At most one POV is reported, and a game controller always has one: its d-pad.
    if (wants(DIDFT_POV) && HatCount() > 0)
      if (!report(DIDFT_POV | DIDFT_MAKEINSTANCE(0), offsetof(DIJOYSTATE2, rgdwPOV), 0, "Hat Switch"))
        return DI_OK;
    if (wants(DIDFT_PSHBUTTON))
      for (int b = 0; b < ButtonCount(); ++b) {
        char szName[32];
        std::snprintf(szName, sizeof(szName), "Button %d", b);
        if (!report(DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(b),
                    static_cast<DWORD>(offsetof(DIJOYSTATE2, rgbButtons) + b), 0, szName))
          return DI_OK;
      }
    // A callback returning DIENUM_STOP ends the enumeration early, but the result is still DI_OK.
    return DI_OK;
  }
  HRESULT SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) override {
    // The reference must be DIPROP_RANGE itself. A GUID with equal bytes stored elsewhere is
    // reported as unsupported.
    if (&rguidProp != &DIPROP_RANGE) return DIERR_UNSUPPORTED;
    if (!pdiph || pdiph->dwSize != sizeof(DIPROPRANGE) || pdiph->dwHeaderSize != sizeof(DIPROPHEADER))
      return DIERR_INVALIDPARAM;
    const DIPROPRANGE& range = *reinterpret_cast<const DIPROPRANGE*>(pdiph);
    if (range.lMin >= range.lMax) return DIERR_INVALIDPARAM;
    int iFirst = 0, iLast = AxisCount() - 1;
    // By id, the axis index is the instance number. By offset, it is the offset divided by 4.
    // DIPH_DEVICE sets every axis at once.
    if (pdiph->dwHow == DIPH_BYID) {
      if ((pdiph->dwObj & DIDFT_AXIS) == 0) return DIERR_OBJECTNOTFOUND;
      iFirst = iLast = DIDFT_GETINSTANCE(pdiph->dwObj);
    } else if (pdiph->dwHow == DIPH_BYOFFSET) {
      if (pdiph->dwObj % 4 != 0) return DIERR_OBJECTNOTFOUND;
      iFirst = iLast = static_cast<int>(pdiph->dwObj / 4);
    } else if (pdiph->dwHow != DIPH_DEVICE) {
      return DIERR_INVALIDPARAM;
    }
    // Also catches an instance or offset past the device's axes, such as offset 24 on a six-axis
    // controller.
    if (iFirst < 0 || iLast >= AxisCount()) return DIERR_OBJECTNOTFOUND;
    for (int i = iFirst; i <= iLast; ++i) m_aRanges[i] = {range.lMin, range.lMax};
    return DI_OK;
  }
  HRESULT Acquire() override {
    if (!m_bFormat) return DIERR_INVALIDPARAM;
    // A controller that was pulled out stays lost: it is not waited for.
    if (!SDL_JoystickGetAttached(m_pJoystick)) return DIERR_UNPLUGGED;
    m_bAcquired = true;
    return DI_OK;
  }
  HRESULT Unacquire() override {
    m_bAcquired = false;
    return DI_OK;
  }
  HRESULT Poll() override {
    if (!m_bAcquired) return DIERR_NOTACQUIRED;
    // Refreshes SDL's joystick state. A detach found here unacquires the device, so later calls
    // report DIERR_NOTACQUIRED.
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(m_pJoystick)) {
      m_bAcquired = false;
      return DIERR_INPUTLOST;
    }
    return DI_OK;
  }
  HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) override {
    if (cbData != sizeof(DIJOYSTATE2) || !lpvData) return DIERR_INVALIDPARAM;
    if (!m_bAcquired) return DIERR_NOTACQUIRED;
    if (!SDL_JoystickGetAttached(m_pJoystick)) return DIERR_INPUTLOST;
    DIJOYSTATE2& s = *static_cast<DIJOYSTATE2*>(lpvData);
    // Everything starts zeroed and every POV centred, so axes, buttons and hats the device lacks
    // read as absent.
    std::memset(&s, 0, sizeof(s));
    for (DWORD& dwPov : s.rgdwPOV) dwPov = 0xFFFFFFFF;
    LONG* aplAxes[kAxes] = {&s.lX, &s.lY, &s.lZ, &s.lRx, &s.lRy, &s.lRz};
    if (m_pController) {
      // DirectInput's Z axis takes the right stick's X, and Z rotation takes its Y. The X and Y
      // rotations take the left and right triggers.
      static const SDL_GameControllerAxis kSticks[kAxes] = {
          SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,        SDL_CONTROLLER_AXIS_RIGHTX,
          SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_CONTROLLER_AXIS_RIGHTY};
      for (int i = 0; i < kAxes; ++i) {
        const int v = SDL_GameControllerGetAxis(m_pController, kSticks[i]);
        const bool bTrigger = i == 3 || i == 4;
        *aplAxes[i] = bTrigger ? ScaleTrigger(v, m_aRanges[i].lMin, m_aRanges[i].lMax)
                               : ScaleStick(v, m_aRanges[i].lMin, m_aRanges[i].lMax);
      }
      static const SDL_GameControllerButton kButtons[kControllerButtons] = {
          SDL_CONTROLLER_BUTTON_X,
          SDL_CONTROLLER_BUTTON_A,
          SDL_CONTROLLER_BUTTON_B,
          SDL_CONTROLLER_BUTTON_Y,
          SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
          SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
          SDL_CONTROLLER_BUTTON_INVALID,
          SDL_CONTROLLER_BUTTON_INVALID,
          SDL_CONTROLLER_BUTTON_BACK,
          SDL_CONTROLLER_BUTTON_START,
          SDL_CONTROLLER_BUTTON_LEFTSTICK,
          SDL_CONTROLLER_BUTTON_RIGHTSTICK,
          SDL_CONTROLLER_BUTTON_GUIDE};
      for (int b = 0; b < kControllerButtons; ++b) {
        bool bDown = false;
        // A trigger counts as pressed beyond 16383, which is more than half of its 0..32767
        // travel.
        if (b == 6 || b == 7)
          bDown = SDL_GameControllerGetAxis(m_pController, b == 6 ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                                  : SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16383;
        else
          bDown = SDL_GameControllerGetButton(m_pController, kButtons[b]) != 0;
        s.rgbButtons[b] = bDown ? 0x80 : 0;
      }
      s.rgdwPOV[0] = PovOf(SDL_GameControllerGetButton(m_pController, SDL_CONTROLLER_BUTTON_DPAD_UP),
                           SDL_GameControllerGetButton(m_pController, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                           SDL_GameControllerGetButton(m_pController, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                           SDL_GameControllerGetButton(m_pController, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
      return DI_OK;
    }
    // On a raw joystick, axes, buttons and hat 0 are read by SDL index, up to the caps in
    // AxisCount and ButtonCount.
    for (int i = 0; i < AxisCount(); ++i)
      *aplAxes[i] = ScaleStick(SDL_JoystickGetAxis(m_pJoystick, i), m_aRanges[i].lMin, m_aRanges[i].lMax);
    for (int b = 0; b < ButtonCount(); ++b)
      s.rgbButtons[b] = SDL_JoystickGetButton(m_pJoystick, b) ? 0x80 : 0;
    if (HatCount() > 0) {
      const Uint8 hat = SDL_JoystickGetHat(m_pJoystick, 0);
      s.rgdwPOV[0] = PovOf(hat & SDL_HAT_UP, hat & SDL_HAT_RIGHT, hat & SDL_HAT_DOWN, hat & SDL_HAT_LEFT);
    }
    return DI_OK;
  }
  HRESULT CreateEffect(REFGUID rguid, LPCDIEFFECT lpeff, LPDIRECTINPUTEFFECT* ppdeff, void*) override {
    if (!ppdeff || !lpeff) return DIERR_INVALIDPARAM;
    *ppdeff = nullptr;
    // Only a constant force on a device that can rumble is supported.
    if (!SameGuid(rguid, GUID_ConstantForce) || SDL_JoystickHasRumble(m_pJoystick) != SDL_TRUE)
      return DIERR_UNSUPPORTED;
    LONG lMagnitude = 0;
    // Missing or too-short type-specific parameters leave the magnitude at 0, so starting the
    // effect exerts no force.
    if (lpeff->lpvTypeSpecificParams && lpeff->cbTypeSpecificParams >= sizeof(DICONSTANTFORCE))
      lMagnitude = static_cast<const DICONSTANTFORCE*>(lpeff->lpvTypeSpecificParams)->lMagnitude;
    *ppdeff = new CConstantForceEffect(m_pJoystick, lMagnitude);
    return DI_OK;
  }

 private:
  int AxisCount() const { return m_pController ? kAxes : std::min(SDL_JoystickNumAxes(m_pJoystick), kAxes); }
  int ButtonCount() const {
    // A raw joystick reports at most 128 buttons, the length of rgbButtons.
    return m_pController ? kControllerButtons : std::min(SDL_JoystickNumButtons(m_pJoystick), 128);
  }
  int HatCount() const { return m_pController ? 1 : SDL_JoystickNumHats(m_pJoystick); }

  struct SAxisRange {
    LONG lMin = 0;
    // Each axis starts at this default until SetProperty narrows it.
    LONG lMax = 65535;  // DirectInput's own default range
  };
  SDL_GameController* m_pController;
  SDL_Joystick* m_pJoystick;
  SAxisRange m_aRanges[kAxes];
  bool m_bFormat = false;
  bool m_bAcquired = false;
};

class CDirectInput final : public IDirectInput8A {
 public:
  ULONG Release() override {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    delete this;
    return 0;
  }
  HRESULT EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef, DWORD) override {
    if (!lpCallback) return DIERR_INVALIDPARAM;
    // A request for any other class enumerates nothing but still succeeds.
    if (dwDevType != 0 && dwDevType != DI8DEVCLASS_GAMECTRL) return DI_OK;
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      DIDEVICEINSTANCEA device;
      std::memset(&device, 0, sizeof(device));
      device.dwSize = sizeof(device);
      // The SDL instance id, together with the two marks, lets CreateDevice find this joystick
      // again even if its index changes.
      device.guidInstance.Data1 = static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i));
      device.guidInstance.Data2 = kInstanceMark2;
      device.guidInstance.Data3 = kInstanceMark3;
      device.dwDevType = DI8DEVCLASS_GAMECTRL;
      const char* szName = SDL_JoystickNameForIndex(i);
      std::snprintf(device.tszInstanceName, sizeof(device.tszInstanceName), "%s",
                    szName ? szName : "Joystick");
      std::snprintf(device.tszProductName, sizeof(device.tszProductName), "%s", szName ? szName : "Joystick");
      if (lpCallback(&device, pvRef) == DIENUM_STOP) break;
    }
    return DI_OK;
  }
  HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDevice, void*) override {
    if (!lplpDevice) return DIERR_INVALIDPARAM;
    *lplpDevice = nullptr;
    // A GUID without this layer's marks never names a device.
    if (rguid.Data2 != kInstanceMark2 || rguid.Data3 != kInstanceMark3) return DIERR_OBJECTNOTFOUND;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i)) != rguid.Data1) continue;
      // The device is opened as a game controller when SDL has a mapping for it, with its fixed
      // layout. Otherwise it is opened as a raw joystick.
      SDL_GameController* pController = SDL_IsGameController(i) ? SDL_GameControllerOpen(i) : nullptr;
      SDL_Joystick* pJoystick =
          pController ? SDL_GameControllerGetJoystick(pController) : SDL_JoystickOpen(i);
      if (!pJoystick) return DIERR_UNPLUGGED;
      // Each device holds the subsystem, so that it outlives the DirectInput object if need be.
      SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
      *lplpDevice = new CJoystickDevice(pController, pJoystick);
      return DI_OK;
    }
    return DIERR_OBJECTNOTFOUND;
  }
};

}  // namespace

const GUID& DIPROP_RANGE = kRangeProperty;
// SetDataFormat checks only the size of DIJOYSTATE2 in this format.
const DIDATAFORMAT c_dfDIJoystick2 = {24, 16, 1, sizeof(DIJOYSTATE2), 164, nullptr};
// CreateEffect compares the requested effect with this GUID byte for byte.
const GUID GUID_ConstantForce = {
    0x13541C20, 0x8E33, 0x11D0, {0x9A, 0xD0, 0x00, 0xA0, 0xC9, 0xA0, 0x6E, 0x35}};
// DirectInput8Create accepts only this interface, compared byte for byte.
const GUID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};

HRESULT DirectInput8Create(HINSTANCE, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut, void*) {
  if (!ppvOut) return E_POINTER;
  *ppvOut = nullptr;
  // Both the version and the interface must match exactly. Otherwise no object is created.
  if (dwVersion != DIRECTINPUT_VERSION || !SameGuid(riidltf, IID_IDirectInput8A)) return E_INVALIDARG;
  // Controllers are read whichever window has the focus; the host polls them on its own timer.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Ctrl+C and termination stay the program's own: SDL would turn them into events nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The subsystem reference taken here is released by the DirectInput object's Release. Each
  // device holds its own reference.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return E_FAIL;
  *ppvOut = static_cast<IDirectInput8A*>(new CDirectInput);
  return DI_OK;
}
