// CMyD3DApplication: the keyboard of the 3D host: pause and map keys, developer mode, its camera keys,
// snippets, set-ups and reloads.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include <boost/format.hpp>

#include "host/HostApplication.h"
#include "framework/CFreeCamera.h"
#include "scene/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "scene/CMySpriteButtonsContainter.h"

namespace {

// GetKeyState sets the high bit of its SHORT result while the key is held, so a negative value
// means down; the toggle bit in the low bit is ignored.
bool IsDown(int iKey) { return GetKeyState(iKey) < 0; }

// The digit of a digit key ('1' to '9') or of a numpad digit key, 0 for other keys.
int DigitKey(WPARAM wKey) { return (wKey >= '1' && wKey <= '9') ? static_cast<int>(wKey - '0') : 0; }
// Numpad 0 and '0' both give 0, so they count as "no digit" for every caller; VK_NUMPAD3, for
// example, gives 3.
int NumpadDigitKey(WPARAM wKey) {
  return (wKey >= VK_NUMPAD1 && wKey <= VK_NUMPAD9) ? static_cast<int>(wKey - VK_NUMPAD0) : 0;
}

// A snippet for the clipboard, formatted into 1024 characters at most (longer names are cut).
std::string FormatSnippet(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
std::string FormatSnippet(const char* szFormat, ...) {
  char sz[1024];
  va_list args;
  va_start(args, szFormat);
  // vsnprintf cuts the text to 1023 characters and always ends it with a terminator, so the return
  // below never reads past the buffer.
  std::vsnprintf(sz, sizeof(sz), szFormat, args);
  va_end(args);
  return sz;
}

std::string HintTextSnippet(const char* szObject, const char* szJoints) {
  return FormatSnippet(
      "\t\t\t\tHINTTEXT\n"
      "\t\t\t\t{\n"
      "\t\t\t\t\tsHintText_1\t\t\t\"\"\n"
      "\t\t\t\t\tsObjectName_1\t\t%s\n"
      "\t\t\t\t\tsObjectNameJ\t\t%s\n"
      "\t\t\t\t\tsState0Text\t\t\t\"closed\"\n"
      "\t\t\t\t\tsState1Text\t\t\t\"open\"\n"
      "\t\t\t\t}\n",
      szObject, szJoints);
}

std::string TransformObjectSnippet(const char* szObject, const char* szJoints) {
  // The joint names fill sJointName, and the clicked object's name fills both the clickable and
  // the glow object fields.
  return FormatSnippet(
      "\t\t\t\tTRANSFORMOBJECT\n"
      "\t\t\t\t{\n"
      "\t\t\t\t\tsJointName\t\t\t\t%s\n"
      "\t\t\t\t\tsClickableObj1Name\t\t%s\n"
      "\t\t\t\t\tsGlowObject1Name\t\t%s\n"
      "\t\t\t\t\teType\t\t\t\t\tMTO_TYPE_VALVE_CUSTOM\n"
      "\t\t\t\t\teRotationMethod\t\t\tY_TRANSFORM\n"
      "\t\t\t\t\teMoveMethod\t\t\t\tY_TRANSFORM\n"
      "\t\t\t\t\teState\t\t\t\t\tMTO_STATE_0\n"
      "\t\t\t\t\tfZeroStateValue\t\t\t0.0\n"
      "\t\t\t\t\tfThreadLength\t\t\t0.0\n"
      "\t\t\t\t\tfTOSpeed\t\t\t\t2.0\n"
      "\t\t\t\t\tfStateAngle0\t\t\t-\n"
      "\t\t\t\t\tfStateAngle1\t\t\t-\n"
      "\t\t\t\t\tbReturningTo0State\t\t0\n"
      "\t\t\t\t\tfValueScale\t\t\t\t1.0\n"
      "\t\t\t\t\tfStateValue\t\t\t\t0.0\n"
      "\t\t\t\t\tbUnderScalling\t\t\t0\n"
      "\t\t\t\t}\n",
      szJoints, szObject, szObject);
}

std::string EmitterPositionSnippet(const D3DXVECTOR3& v) {
  // Each coordinate gets five decimals; the lines are joined by CR LF, and the last has no line
  // end so the paste lands mid-block.
  return FormatSnippet(
      "\t\t\t\t\tfEmitterPosX\t\t\t%3.5f\r\n"
      "\t\t\t\t\tfEmitterPosY\t\t\t%3.5f\r\n"
      "\t\t\t\t\tfEmitterPosZ\t\t\t%3.5f",
      v.x, v.y, v.z);
}

std::string BoxViewSnippet(int iMonitor, const D3DXVECTOR3& vPos, const D3DXVECTOR3& vLook) {
  // The field names count monitors from 1, so monitor 0 writes the _Mon1 fields.
  const int n = iMonitor + 1;
  return FormatSnippet(
      "\t\t\t\t\t fBoxViewPosX_Mon%d\t\t\t%3.5f\r\n"
      "\t\t\t\t\t fBoxViewPosY_Mon%d\t\t\t%3.5f\r\n"
      "\t\t\t\t\t fBoxViewPosZ_Mon%d\t\t\t%3.5f\r\n"
      "\t\t\t\t\tfBoxViewLookX_Mon%d\t\t\t%3.5f\r\n"
      "\t\t\t\t\tfBoxViewLookY_Mon%d\t\t\t%3.5f\r\n"
      "\t\t\t\t\tfBoxViewLookZ_Mon%d\t\t\t%3.5f",
      n, vPos.x, n, vPos.y, n, vPos.z, n, vLook.x, n, vLook.y, n, vLook.z);
}

// The working value of fMultiMonitorsSwap2Mons names two monitors: its integer part and its
// tenths digit. Moves the tenths digit by iStep.
double StepSwapTenths(double dValue, int iStep) {
  const double dInteger = std::trunc(dValue);
  // The 0.02 keeps a value like 2.3, stored as 2.2999…, from truncating to 2 tenths: (0.3 + 0.02)
  // × 10 = 3.2, giving 3.
  const int iTenths = static_cast<int>(std::trunc((dValue - dInteger + 0.02) * 10));
  // The tenths carry into the integer part: 2.9 stepped by +1 gives 2 + 10/10 = 3.0, and 2.3 gives
  // 2.4.
  return dInteger + (iTenths + iStep) / 10.0;
}

// The developer's set-up slot of a digit key: asks "<szQuestion> setup '~Setup_<digit>.ssi'?"
// with OK and Cancel; with OK the slot's path, else the empty text.
std::string ConfirmSetupSlot(HWND hOwner, const char* szQuestion, const char* szCaption, int iDigit) {
  const std::string sName = "~Setup_" + std::to_string(iDigit);
  const std::string sText = std::string(szQuestion) + " setup '" + sName + ".ssi'?";
  // Cancel or closing the box gives the empty text, which both callers take as "do nothing".
  if (MessageBoxA(hOwner, sText.c_str(), szCaption, MB_ICONQUESTION | MB_OKCANCEL) != IDOK) return "";
  // The path is relative to the working directory: digit 4 gives ".\~Setup_4.ssi".
  return ".\\" + sName + ".ssi";
}

}  // namespace

void CMyD3DApplication::OnKeyDown(WPARAM wKey, LPARAM lParam) {
  // Keys are ignored while the application is inactive.
  if (!m_bAppActive) return;
  const bool bShift = IsDown(VK_SHIFT), bCtrl = IsDown(VK_CONTROL);
  const bool bAlt = IsDown(VK_MENU) || IsDown(VK_LMENU) || IsDown(VK_RMENU);
  // Every developer key acts by the mode as it was before this key switched it.
  const bool bDev = m_bDeveloperMode;
  // The handlers do not exclude each other. Shift+Ctrl+Alt reaches both OnShiftCtrlAltKey and, in
  // developer mode, MoveDeveloperCamera.
  if (!bShift && !bCtrl && !bAlt) OnPlainKey(wKey, bDev);
  if (bShift && bCtrl && bAlt) OnShiftCtrlAltKey(wKey, bDev);
  // Switching developer mode on with Shift+Ctrl+Alt+F1 does not reach the developer handlers on
  // that same press, because bDev holds the old mode.
  if (!bDev) return;
  if (bShift && bCtrl && !bAlt) OnDeveloperShiftCtrlKey(wKey);
  if (bCtrl && !bShift && !bAlt) OnDeveloperCtrlKey(wKey);
  if (bShift && !bCtrl && !bAlt) OnDeveloperShiftKey(wKey, lParam);
  // Any combination with Shift moves the camera, with Ctrl and Alt passed on as modifiers, so
  // Shift+W, Shift+Ctrl+W and Shift+Ctrl+Alt+W all move it.
  if (bShift) MoveDeveloperCamera(wKey, bCtrl, bAlt);
}

void CMyD3DApplication::OnPlainKey(WPARAM wKey, bool bDev) {
  // The key flips the button's check mark, then runs the same handler the button runs.
  if (wKey == VK_PAUSE && m_pMenuButtons) {
    m_pMenuButtons->ToggleButtonChecked(MENUBUTTON_PAUSE);
    OnPauseButton();
  } else if (wKey == VK_F2 && m_pMenuButtons) {
    m_pMenuButtons->ToggleButtonChecked(MENUBUTTON_MAP_WINDOW);
    OnMapButton();
  }
  // In developer mode a digit flies to the camera position saved under it.
  const int iDigit = DigitKey(wKey);
  if (!bDev || !iDigit) return;
  CFreeCamera* pCamera0 = m_apCameras[0];
  // The slot is remembered even when nothing has been saved in it yet.
  m_iCBTCameraSlot = iDigit;
  // A zero position marks a slot that Ctrl+digit never filled, so a camera saved exactly at the
  // origin cannot be flown to. The flight starts from camera 0's current position and look.
  if (!(m_avCBTCameraPos[iDigit] == D3DXVECTOR3(0, 0, 0)) && pCamera0)
    SetMonitorCamera(0, pCamera0->GetPosition(), pCamera0->GetLook(), m_avCBTCameraPos[iDigit],
                     m_avCBTCameraLook[iDigit], m_fCBTCameraSpeed, 0.3f);
}

void CMyD3DApplication::OnShiftCtrlAltKey(WPARAM wKey, bool bDev) {
  // F1 toggles in either mode, so it is the way into developer mode.
  if (wKey == VK_F1)
    m_bDeveloperMode = !m_bDeveloperMode;
  else if (bDev && wKey == 'C')
    CopyTextToClipboardHost(HintTextSnippet(m_szClickedObjectName, m_szClickedJointNames).c_str());
}

void CMyD3DApplication::OnDeveloperShiftCtrlKey(WPARAM wKey) {
  const int iDigit = DigitKey(wKey);
  if (wKey == 'C') {
    CopyTextToClipboardHost(TransformObjectSnippet(m_szClickedObjectName, m_szClickedJointNames).c_str());
  } else if (wKey == 'J') {
    CopyTextToClipboardHost(m_szClickedJointNames);
  } else if (wKey == 'O') {
    CopyTextToClipboardHost(m_szClickedObjectName);
  } else if (wKey == 'X' || wKey == VK_F4) {
    // The bookmark is copied first, so GoToRoom works on a string that stays fixed even if the
    // global is written during the call.
    const std::string sBookmark = g_szBookmarkedBoxView;
    GoToRoom(sBookmark.c_str(), false, -1, false);
  } else if (iDigit) {
    const std::string sPath = ConfirmSetupSlot(m_ahMonitorWindow[0], "Overwrite", "Save", iDigit);
    if (!sPath.empty()) SaveSetup(sPath.c_str());
  }
}

void CMyD3DApplication::OnDeveloperCtrlKey(WPARAM wKey) {
  const int iDigit = DigitKey(wKey), iNumpadDigit = NumpadDigitKey(wKey);
  CFreeCamera* pCamera0 = m_apCameras[0];
  if (wKey == 'C' && pCamera0) {
    CopyTextToClipboardHost(EmitterPositionSnippet(pCamera0->GetPosition()).c_str());
  } else if (iNumpadDigit) {
    // Numpad n sets speed n and flight rate 1/n: numpad 4 gives speed 4.0 and rate 0.25, and the
    // box shows "4.000000".
    m_fCBTCameraSpeed = static_cast<float>(iNumpadDigit);
    m_fFlightRate = 1.0f / iNumpadDigit;
    const std::string sText =
        (boost::format("Camera speed for CBT animation set to %f.") % m_fCBTCameraSpeed).str();
    MessageBoxA(m_ahMonitorWindow[0], sText.c_str(), "Camera speed setting", MB_OK);
  } else if (iDigit && pCamera0) {
    // Ctrl+digit fills slots 1 to 9 from camera 0; a plain digit later flies camera 0 back there.
    // Slot 0 is never written by a key.
    m_avCBTCameraPos[iDigit] = pCamera0->GetPosition();
    m_avCBTCameraLook[iDigit] = pCamera0->GetLook();
    const std::string sText =
        (boost::format("Camera position No.%d for CBT animation saved.") % iDigit).str();
    MessageBoxA(m_ahMonitorWindow[0], sText.c_str(), "Camera position save confirmation", MB_OK);
  }
}

void CMyD3DApplication::OnDeveloperShiftKey(WPARAM wKey, LPARAM lParam) {
  const int iDigit = DigitKey(wKey);
  const int m = m_iCursorMonitor;
  // The monitor under the cursor counts only if it is rendered and has a camera slot.
  const bool b3DMonitor = m >= 0 && m < RenderedMonitorCount() && m < MAX_MONITOR_SLOTS;
  if (wKey == VK_ADD || wKey == VK_SUBTRACT) {
    const double dValue = m_dMultiMonitorsSwap2Mons;
    // These are the same tenths as in StepSwapTenths. Minus acts only above 1 tenth, so 2.2 goes
    // to 2.1 and 2.1 stays; plus always acts.
    const int iTenths = static_cast<int>(std::trunc((dValue - std::trunc(dValue) + 0.02) * 10));
    if (wKey == VK_ADD || iTenths > 1) {
      m_dMultiMonitorsSwap2Mons = StepSwapTenths(dValue, wKey == VK_ADD ? 1 : -1);
      // The new value takes effect through a full reload of configuration and scene, and then
      // monitor 0's window is sent a right-button press.
      ReloadConfigAndScene();
      SendMessageA(m_ahMonitorWindow[0], WM_RBUTTONDOWN, MK_RBUTTON, lParam);
    }
  } else if (wKey == 'C') {
    // Shift+C copies the box view of the camera of the monitor under the cursor, numbered for that
    // monitor.
    if (b3DMonitor && m_apCameras[m])
      CopyTextToClipboardHost(
          BoxViewSnippet(m, m_apCameras[m]->GetPosition(), m_apCameras[m]->GetLook()).c_str());
  } else if (wKey == 'H') {
    m_bShowAllReadouts = !m_bShowAllReadouts;
  } else if (wKey == 'I') {
    ReloadConfigAndScene();
  } else if (wKey == 'X') {
    // Shift+X bookmarks the last clicked box view, which Shift+Ctrl+X or Shift+Ctrl+F4 later go
    // to.
    CopyString(g_szBookmarkedBoxView, g_szLastClickedBoxView);
    CopyTextToClipboardHost(g_szBookmarkedBoxView);
  } else if (iDigit) {
    // Shift+digit loads the slot that Shift+Ctrl+digit saves.
    const std::string sPath = ConfirmSetupSlot(m_ahMonitorWindow[0], "Load", "Load", iDigit);
    if (!sPath.empty()) LoadSetup(sPath.c_str());
  }
}

void CMyD3DApplication::MoveDeveloperCamera(WPARAM wKey, bool bCtrl, bool bAlt) {
  const int m = m_iCursorMonitor;
  const bool b3DMonitor = m >= 0 && m < RenderedMonitorCount() && m < MAX_MONITOR_SLOTS;
  // Off a rendered monitor the camera is null, so the movement keys below do nothing.
  CFreeCamera* pCamera = b3DMonitor ? m_apCameras[m] : nullptr;
  switch (wKey) {
    case 'W':
      if (pCamera) pCamera->MoveForward(bCtrl, bAlt);
      break;
    case 'S':
      if (pCamera) pCamera->MoveBackward(bCtrl, bAlt);
      break;
    case 'A':
      if (pCamera) pCamera->MoveLeft(bCtrl, bAlt);
      break;
    case 'D':
      if (pCamera) pCamera->MoveRight(bCtrl, bAlt);
      break;
    case 'P':
      if (pCamera) pCamera->MoveUp(bCtrl, bAlt);
      break;
    case 'L':
      if (pCamera) pCamera->MoveDown(bCtrl, bAlt);
      break;
    case 'Q':
      // Turning takes only Ctrl; Alt has no effect on it.
      if (pCamera) pCamera->TurnLeft(bCtrl);
      break;
    case 'E':
      if (pCamera) pCamera->TurnRight(bCtrl);
      break;
    case 'M':
      if (m_pMainEntity) {
        // The skinned drawing path switches; the meshes and devices are rebuilt for it.
        PauseRendering(true);
        // Method 0 becomes 4, and any other value becomes 0.
        m_pMainEntity->m_iSkinningMethod = m_pMainEntity->m_iSkinningMethod == 0 ? 4 : 0;
        m_pMainEntity->RegenerateSkinnedMeshes(m_pMainEntity->m_apFrameRoot[0]);
        ResetEnvironment();
        ApplyCurrentRoomLights();
        PauseRendering(false);
      }
      break;
  }
}
