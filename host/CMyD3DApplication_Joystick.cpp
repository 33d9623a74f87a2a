// CMyD3DApplication: the first attached game controller: its start-up, the poll of every timer tick
// (camera, cursor, mouse and menu buttons), its acquisition on activation and its release.
#include <cstdlib>

#include "host/HostApplication.h"
#include "framework/CFreeCamera.h"
#include "scene/CMySpriteButtonsContainter.h"

LPDIRECTINPUT8 g_pDI = nullptr;
LPDIRECTINPUTDEVICE8 g_pJoystick = nullptr;
LPDIRECTINPUTEFFECT g_pJoystickEffect = nullptr;
// The count of force-feedback actuators found, capped at 2, becomes the effect's axis count.
int g_iForceFeedbackAxes = 0;
// Button bytes from the previous poll, used to act only on presses and releases rather than while
// a button is held.
BYTE g_abPrevJoystickButtons[4] = {};

namespace {

// Indexes into g_abPrevJoystickButtons of the buttons that act on presses and releases.
enum { PREV_LEFT_MOUSE = 0, PREV_RIGHT_MOUSE = 1, PREV_HELP = 2, PREV_MAP = 3 };

// Controllers that cannot be created are skipped. If none can be created, g_pJoystick stays null
// and the joystick is simply absent.
BOOL EnumJoysticksCallback(LPCDIDEVICEINSTANCEA pInstance, LPVOID) {
  // The first controller that can be made is taken.
  if (FAILED(g_pDI->CreateDevice(pInstance->guidInstance, &g_pJoystick, nullptr))) return DIENUM_CONTINUE;
  return DIENUM_STOP;
}

// Counts actuator objects into the context integer. It also sets every axis to the range -1000 to
// 1000, on which the dead zone and the doubling at ±1000 in PollJoystick depend. A refused range
// stops the enumeration.
BOOL EnumJoystickObjectsCallback(LPCDIDEVICEOBJECTINSTANCEA pObject, LPVOID pContext) {
  int* piForceFeedbackAxes = static_cast<int*>(pContext);
  if (pObject->dwFlags & DIDOI_FFACTUATOR) ++*piForceFeedbackAxes;
  if (pObject->dwType & DIDFT_AXIS) {
    DIPROPRANGE range;
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    range.diph.dwHow = DIPH_BYID;
    range.diph.dwObj = pObject->dwType;
    range.lMin = -1000;
    range.lMax = 1000;
    if (FAILED(g_pJoystick->SetProperty(DIPROP_RANGE, &range.diph))) return DIENUM_STOP;
  }
  return DIENUM_CONTINUE;
}

// A DirectInput button byte with its high bit set means the button is pressed.
bool Pressed(BYTE b) { return (b & 0x80) != 0; }

}  // namespace

// Removes a ±150 dead zone and shifts the rest toward zero. For example, 400 gives 250, -100 gives
// 0 and -1000 gives -850.
int JoystickDeadZone(int v) {
  if (std::abs(v) < 150) return 0;
  return v > 0 ? v - 150 : v + 150;
}

HRESULT CMyD3DApplication::InitDirectInput(HWND hWnd) {
  HRESULT hr = DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&g_pDI), nullptr);
  if (FAILED(hr)) return hr;
  if (FAILED(
          hr = g_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoysticksCallback, nullptr, DIEDFL_ATTACHEDONLY)))
    return hr;
  // Having no controller is not an error: the method succeeds and every later joystick call
  // returns early.
  if (!g_pJoystick) {
    OutputDebugStringA("WARNING - Joystick not found! \n");
    return S_OK;
  }
  if (FAILED(hr = g_pJoystick->SetDataFormat(&c_dfDIJoystick2))) return hr;
  // Exclusive foreground access is lost on deactivation, which is why WM_ACTIVATE calls
  // AcquireJoystick again.
  if (FAILED(hr = g_pJoystick->SetCooperativeLevel(hWnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND))) return hr;
  g_iForceFeedbackAxes = 0;
  if (FAILED(hr = g_pJoystick->EnumObjects(EnumJoystickObjectsCallback, &g_iForceFeedbackAxes, DIDFT_ALL)))
    return hr;
  if (g_iForceFeedbackAxes > 2) g_iForceFeedbackAxes = 2;

  // The effect uses the first cAxes of X and Y, so a device without actuators gets an effect with
  // no axes.
  DWORD adwAxes[2] = {DIJOFS_X, DIJOFS_Y};
  LONG alDirection[2] = {0, 0};
  // A constant force of zero magnitude and unlimited duration.
  DICONSTANTFORCE force = {0};
  DIEFFECT effect = {};
  effect.dwSize = sizeof(DIEFFECT);
  effect.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
  effect.dwDuration = INFINITE_DURATION;
  effect.dwSamplePeriod = 0;
  effect.dwGain = DI_FFNOMINALMAX;
  effect.dwTriggerButton = DIEB_NOTRIGGER;
  effect.dwTriggerRepeatInterval = 0;
  effect.cAxes = static_cast<DWORD>(g_iForceFeedbackAxes);
  effect.rgdwAxes = adwAxes;
  effect.rglDirection = alDirection;
  effect.lpEnvelope = nullptr;
  effect.cbTypeSpecificParams = sizeof(DICONSTANTFORCE);
  effect.lpvTypeSpecificParams = &force;
  effect.dwStartDelay = 0;
  hr = g_pJoystick->CreateEffect(GUID_ConstantForce, &effect, &g_pJoystickEffect, nullptr);
  // The joystick is polled also when it has no effect.
  if (FAILED(hr)) return hr;
  // A missing effect after success is reported as a failure.
  return g_pJoystickEffect ? S_OK : E_FAIL;
}

void CMyD3DApplication::AcquireJoystick() {
  if (!g_pJoystick) return;
  g_pJoystick->Acquire();
  // Starts the effect with one iteration.
  if (g_pJoystickEffect) g_pJoystickEffect->Start(1, 0);
}

// Returns S_OK when there is no joystick or after a lost poll. Only a failed state read returns an
// error, and on that error the WM_TIMER handler switches the joystick off.
HRESULT CMyD3DApplication::PollJoystick(HWND) {
  if (!g_pJoystick) return S_OK;
  if (FAILED(g_pJoystick->Poll())) {
    // Input lost: acquired again, read on the next tick.
    HRESULT hr = g_pJoystick->Acquire();
    while (hr == DIERR_INPUTLOST) hr = g_pJoystick->Acquire();
    // Reacquisition is retried for as long as the input is reported lost. The state is not read on
    // this tick.
    return S_OK;
  }
  DIJOYSTATE2 js;
  const HRESULT hr = g_pJoystick->GetDeviceState(sizeof(DIJOYSTATE2), &js);
  if (FAILED(hr)) return hr;
  const BYTE* b = js.rgbButtons;

  // The joystick steers only monitor 0's camera. Button 5 selects fine steps and button 7 very
  // fine steps.
  CFreeCamera* pCamera = m_apCameras[0];
  const bool bFine = Pressed(b[5]), bVeryFine = Pressed(b[7]);
  if (pCamera) {
    // The Z and rotation-Z axes turn the camera, doubled at full deflection. For example, 1000
    // gives 850 doubled to 1700, which becomes 17; 500 gives 350, which becomes 3.
    int dx = JoystickDeadZone(js.lZ), dy = JoystickDeadZone(js.lRz);
    if (std::abs(js.lZ) == 1000) dx *= 2;
    if (std::abs(js.lRz) == 1000) dy *= 2;
    pCamera->TurnByDelta(dx / 100, dy / 100);
    // The hat reports hundredths of a degree clockwise from up. The forward diagonals turn and
    // move, the backward diagonals only step sideways, and a centred hat matches no case.
    switch (js.rgdwPOV[0]) {
      case 0:
        pCamera->MoveForward(bFine, bVeryFine);
        break;
      case 4500:
        pCamera->TurnRight(bFine);
        pCamera->MoveForward(bFine, bVeryFine);
        break;
      case 9000:
        pCamera->TurnRight(bFine);
        break;
      case 13500:
        pCamera->MoveRight(bFine, bVeryFine);
        break;
      case 18000:
        pCamera->MoveBackward(bFine, bVeryFine);
        break;
      case 22500:
        pCamera->MoveLeft(bFine, bVeryFine);
        break;
      case 27000:
        pCamera->TurnLeft(bFine);
        break;
      case 31500:
        pCamera->TurnLeft(bFine);
        pCamera->MoveForward(bFine, bVeryFine);
        break;
      default:
        break;
    }
    if (Pressed(b[3])) pCamera->MoveUp(bFine, bVeryFine);
    if (Pressed(b[1])) pCamera->MoveDown(bFine, bVeryFine);
    if (Pressed(b[0])) pCamera->MoveLeft(bFine, bVeryFine);
    if (Pressed(b[2])) pCamera->MoveRight(bFine, bVeryFine);
  }

  // Help and map toggle once per press, on the transition from released to pressed.
  if (Pressed(b[8]) && !Pressed(g_abPrevJoystickButtons[PREV_HELP]) && m_pMenuButtons) {
    m_pMenuButtons->ToggleButtonChecked(MENUBUTTON_HELP);
    OnHelpButton();
  }
  if (Pressed(b[9]) && !Pressed(g_abPrevJoystickButtons[PREV_MAP]) && m_pMenuButtons) {
    m_pMenuButtons->ToggleButtonChecked(MENUBUTTON_MAP_WINDOW);
    OnMapButton();
  }

  // The mouse buttons go to the monitor window under the cursor, at the cursor's place in it, as
  // a real click would.
  const BYTE bLeft = b[4], bRight = b[6];
  // Both presses and releases are forwarded, so a down message is always followed by its matching
  // up message.
  const bool bLeftChange = Pressed(bLeft) != Pressed(g_abPrevJoystickButtons[PREV_LEFT_MOUSE]);
  const bool bRightChange = Pressed(bRight) != Pressed(g_abPrevJoystickButtons[PREV_RIGHT_MOUSE]);
  if (bLeftChange || bRightChange) {
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    const int iMonitor = GetMonitorUnderCursor();
    // Falls back to monitor 0's window when the cursor's monitor has no window.
    HWND hTarget = iMonitor >= 0 && iMonitor < MAX_MONITOR_SLOTS && m_ahMonitorWindow[iMonitor]
                       ? m_ahMonitorWindow[iMonitor]
                       : m_ahMonitorWindow[0];
    ScreenToClient(hTarget, &pt);
    const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
    if (bLeftChange)
      SendMessageA(hTarget, Pressed(bLeft) ? WM_LBUTTONDOWN : WM_LBUTTONUP, MK_LBUTTON, lPoint);
    if (bRightChange)
      SendMessageA(hTarget, Pressed(bRight) ? WM_RBUTTONDOWN : WM_RBUTTONUP, MK_RBUTTON, lPoint);
  }
  // The buttons are stored after acting so the next poll compares against this one.
  g_abPrevJoystickButtons[PREV_LEFT_MOUSE] = bLeft;
  g_abPrevJoystickButtons[PREV_RIGHT_MOUSE] = bRight;
  g_abPrevJoystickButtons[PREV_HELP] = b[8];
  g_abPrevJoystickButtons[PREV_MAP] = b[9];

  // The X and Y axes move the cursor. Full deflection gives 850 / 50 = 17 px per tick.
  const int dx = JoystickDeadZone(js.lX) / 50, dy = JoystickDeadZone(js.lY) / 50;
  // A windowed app moves the system cursor; full-screen moves device 0's cursor from the last
  // known mouse position.
  if (m_bWindowedMode) {
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    SetCursorPos(pt.x + dx, pt.y + dy);
  } else if (m_pd3dDevice[0]) {
    m_pd3dDevice[0]->SetCursorPosition(m_iMouseX + dx, m_iMouseY + dy, 0);
  }
  return S_OK;
}

// The device is unacquired first, then the effect, device and interface are released in that
// order. Each pointer is nulled so a second call does nothing.
void CMyD3DApplication::ReleaseDirectInput() {
  if (g_pJoystick) g_pJoystick->Unacquire();
  if (g_pJoystickEffect) g_pJoystickEffect->Release();
  g_pJoystickEffect = nullptr;
  if (g_pJoystick) g_pJoystick->Release();
  g_pJoystick = nullptr;
  if (g_pDI) g_pDI->Release();
  g_pDI = nullptr;
}
