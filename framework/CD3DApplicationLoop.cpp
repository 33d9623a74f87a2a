// CD3DApplication: the message loop, the frame step, nested pauses and the base handling of window messages.
#include "framework/CD3DApplication.h"

#include <cfenv>
#include <cstdio>
#include <cstring>

#include <boost/format.hpp>

#include "framework/AppTimer.h"
#include "framework/D3DUtil.h"
#include "framework/TextUtil.h"

namespace {

// The system commands that would move, size or maximise the window, open its menu by key or put
// the monitor to sleep.
bool IsWindowSysCommand(WPARAM wParam) {
  switch (wParam & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
    case SC_MAXIMIZE:
    case SC_KEYMENU:
    case SC_MONITORPOWER:
      return true;
  }
  return false;
}

}  // namespace

int CD3DApplication::RunMessageLoop() {
  // Without its accelerator table the program still works: messages are then dispatched
  // without accelerator translation instead of being dropped.
  HACCEL hAccel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_ACCEL));
  if (!hAccel) OutputDebugStringA("The accelerator table could not be loaded; keys are not translated.\n");
  int iCounter = 100;
  MSG msg;
  std::memset(&msg, 0, sizeof(msg));
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  msg.message = WM_NULL;

  while (msg.message != WM_QUIT) {
    bool bGot;
    if (m_bFramesActive)
      bGot = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != 0;
    else
      bGot = GetMessageA(&msg, nullptr, 0, 0) != 0;

    if (bGot) {
      HWND hMain = m_ahMonitorWindow[0];
      // After WM_CLOSE (no monitor window 0) messages are dropped until WM_QUIT arrives.
      if (hMain && !(hAccel && TranslateAcceleratorA(hMain, hAccel, &msg))) {
        if (msg.message == WM_TIMER && !m_HostConfig.bTurnOffDelphiPatch) std::feclearexcept(FE_ALL_EXCEPT);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // A frame is due at the latest after 101 messages in a row.
        if (iCounter-- <= 0) bGot = false;
      }
      if (bGot) continue;
    }

    iCounter = 100;
    if (m_bDevicesLost) Sleep(100);
    if (!m_bFramesActive) continue;

    if (FAILED(RenderEnvironment())) {
      if (MessageBoxA(m_ahMonitorWindow[0],
                      "Problem with rendering 3D environment.\nDo you want to quit the simulator?",
                      "Simulator", MB_ICONQUESTION | MB_YESNO) == IDYES &&
          m_ahMonitorWindow[0]) {
        m_bClosingOnFailure = true;
        SendMessageA(m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
      }
    }

    if (!m_bFirstFrameDone) {
      // The windows appear once the first frame is drawn, each at its recorded place.
      if (m_bWindowedMode) {
        for (int i = 0; i < MAX_MONITOR_SLOTS; ++i)
          if (m_ahMonitorWindow[i] && m_hFocusWindow && m_ahMonitorWindow[i] != m_hFocusWindow)
            SetWindowLongPtrA(m_ahMonitorWindow[i], GWLP_HWNDPARENT,
                              reinterpret_cast<LONG_PTR>(m_hFocusWindow));
        if (m_hFocusWindow) ShowWindow(m_hFocusWindow, SW_SHOW);
        for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
          if (!m_ahMonitorWindow[i]) continue;
          const RECT& rc = m_arcWindow[i];
          SetWindowPos(m_ahMonitorWindow[i], HWND_NOTOPMOST, rc.left, rc.top, rc.right - rc.left,
                       rc.bottom - rc.top, SWP_SHOWWINDOW);
          ShowWindow(m_ahMonitorWindow[i], SW_SHOW);
        }
      }
      m_bFirstFrameDone = true;
    }
  }

  if (hAccel) DestroyAcceleratorTable(hAccel);
  if (m_ahMonitorWindow[0]) SendMessageA(m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
  return static_cast<int>(msg.wParam);
}

// Draws and presents one frame on every device, first bringing lost devices back. When a device is
// still lost or a zero time step comes in, it returns S_OK without drawing, so the loop simply
// tries again on its next pass.
HRESULT CD3DApplication::RenderEnvironment() {
  if (m_bDevicesLost) {
    for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
      IDirect3DDevice9* pDevice = m_pd3dDevice[i];
      if (!pDevice) continue;
      const HRESULT hr = pDevice->TestCooperativeLevel();
      if (hr == D3DERR_DEVICELOST) return S_OK;  // try again on the next pass
      if (hr == D3DERR_DEVICENOTRESET) {
        if (m_bWindowedMode) {
          // The desktop may have changed while the device was lost.
          const int iSlot = DeviceEntry(i);  // the entry mapping is its own inverse
          SAdapterRecord* pAdapter = m_Settings.apWindowedAdapter[iSlot];
          if (pAdapter && m_pD3D) {
            m_pD3D->GetAdapterDisplayMode(pAdapter->uAdapterOrdinal, &m_Settings.aWindowedDesktopMode[iSlot]);
            m_aPresentParams[iSlot].BackBufferFormat = m_Settings.aWindowedDesktopMode[iSlot].Format;
          }
        }
        if (m_HostConfig.iLoadXDDSToGraphMem) m_bSceneObjectsReset = true;
        return ResetEnvironment();
      }
      if (FAILED(hr)) return hr;
      m_bDevicesLost = false;
    }
  }

  const float fAppTime = AppTimer(TIMERCMD_APP_TIME);
  const float fElapsed = AppTimer(TIMERCMD_ELAPSED_TIME);
  if (fElapsed == 0.0f) return S_OK;

  m_fAppTime = fAppTime;
  m_fFrameElapsed = fElapsed;
  HRESULT hr = UpdateFrame();
  if (FAILED(hr)) return hr;
  hr = RenderFrame();
  if (FAILED(hr)) return hr;

  if (!m_bAppActive && !m_HostConfig.bNormaFrameRateInBG) Sleep(250);

  const int iRendered = RenderedMonitorCount();
  for (int i = 0; i < iRendered && i < MAX_MONITOR_SLOTS; ++i) UpdateFrameStats(i);

  HRESULT hrPresent = S_OK;
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i)
    if (m_pd3dDevice[i]) hrPresent |= m_pd3dDevice[i]->Present(nullptr, nullptr, nullptr, nullptr);
  if (FAILED(hrPresent)) {
    OutputDebugStringA("ERROR in m_pd3dDevice->Present!\n");
    m_bDevicesLost = true;
  }
  return S_OK;
}

void CD3DApplication::PauseRendering(bool bPause) {
  m_iPauseCount += bPause ? 1 : -1;
  m_bFramesActive = m_iPauseCount == 0;
  if (bPause && m_iPauseCount == 1) AppTimer(TIMERCMD_STOP);
  if (m_iPauseCount == 0) AppTimer(TIMERCMD_START);
}

LRESULT CD3DApplication::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_SIZE:
      FollowWindowSize(wParam);
      break;

    case WM_PAINT:
      RepaintPausedFrame();
      break;

    case WM_CLOSE:
      CloseApplication(hWnd);
      return 0;

    case WM_SETCURSOR:
      if (m_bFramesActive && !m_bWindowedMode) {
        ShowFullscreenCursor();
        return TRUE;
      }
      break;

    case WM_GETMINMAXINFO:
      if (lParam) {
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.x = 100;
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.y = 100;
      }
      break;

    case WM_NCHITTEST:
      if (!m_bWindowedMode) return HTCLIENT;
      break;

    case WM_COMMAND:
      if (HandleFrameworkCommand(LOWORD(wParam))) return 0;
      break;

    case WM_SYSCOMMAND:
      // In full screen the window is not moved, sized or maximised, opens no menu by key and keeps
      // the monitor awake.
      if (!m_bWindowedMode && IsWindowSysCommand(wParam)) return 1;
      break;

    case WM_MOUSEMOVE:
      if (m_bFramesActive && m_pd3dDevice[0]) MoveDeviceCursor();
      break;

    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
      PauseRendering(true);
      break;

    case WM_EXITMENULOOP:
      PauseRendering(false);
      break;

    case WM_EXITSIZEMOVE:
      PauseRendering(false);
      HandlePossibleSizeChange();
      break;

    case WM_POWERBROADCAST:
      if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMRESUMESUSPEND) return TRUE;
      break;
  }
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void CD3DApplication::FollowWindowSize(WPARAM wSizeKind) {
  if (m_bWindowedMode && m_ahMonitorWindow[0])
    m_dwSavedWindowStyle = static_cast<DWORD>(GetWindowLongA(m_ahMonitorWindow[0], GWL_STYLE));
  if (wSizeKind == SIZE_MINIMIZED) {
    if (!m_bWindowedMode) ClipCursor(nullptr);
    PauseRendering(true);
    m_bIsMinimized = true;
    m_bIsMaximized = false;
  } else if (wSizeKind == SIZE_MAXIMIZED) {
    if (m_bIsMinimized) PauseRendering(false);
    m_bIsMinimized = false;
    m_bIsMaximized = true;
    HandlePossibleSizeChange();
  } else if (wSizeKind == SIZE_RESTORED) {
    if (m_bIsMaximized) {
      m_bIsMaximized = false;
      HandlePossibleSizeChange();
    } else if (m_bIsMinimized) {
      PauseRendering(false);
      m_bIsMinimized = false;
      HandlePossibleSizeChange();
    }
    // A drag ends with WM_EXITSIZEMOVE.
  }
}

void CD3DApplication::RepaintPausedFrame() {
  if (!m_pd3dDevice[0] || m_bFramesActive || !m_bSceneObjectsCreated || !m_bSceneObjectsReset) return;
  HRESULT hr = RenderFrame();
  const int iRendered = RenderedMonitorCount();
  for (int i = 0; i < iRendered && i < MAX_MONITOR_SLOTS; ++i)
    if (m_pd3dDevice[i]) hr |= m_pd3dDevice[i]->Present(nullptr, nullptr, nullptr, nullptr);
  if (FAILED(hr)) m_bDevicesLost = true;
}

void CD3DApplication::CloseApplication(HWND hWnd) {
  if (m_bCreatingDeviceObjects) {
    m_bCloseAfterCreation = true;
    return;
  }
  m_bFramesActive = false;
  CleanupEnvironment();
  if (m_pD3D) m_pD3D->Release();
  m_pD3D = nullptr;
  ShutdownApplication();
  HMENU hMenu = GetMenu(hWnd);
  if (hMenu) DestroyMenu(hMenu);
  DestroyWindow(hWnd);
  PostQuitMessage(m_bClosingOnFailure ? FAILURE_EXIT_CODE : 0);
  m_ahMonitorWindow[0] = nullptr;
}

void CD3DApplication::ShowFullscreenCursor() {
  SetCursor(nullptr);
  if (!m_bCursorInFullscreen) return;
  const int iRendered = RenderedMonitorCount();
  for (int i = 0; i < iRendered && i < MAX_MONITOR_SLOTS; ++i)
    if (m_pd3dDevice[i]) m_pd3dDevice[i]->ShowCursor(TRUE);
}

bool CD3DApplication::HandleFrameworkCommand(WORD wCommand) {
  switch (wCommand) {
    case IDM_CHANGEDEVICE:
      PauseRendering(true);
      UserSelectNewDevice();
      PauseRendering(false);
      return true;
    case IDM_TOGGLEFULLSCREEN:
      PauseRendering(true);
      if (FAILED(ToggleFullscreen())) ShowFrameworkError(FWE_RESET_FAILED, ERR_ACTION_EXIT);
      PauseRendering(false);
      return true;
    case IDM_EXIT:
      QuitAfterConfirmation();
      return true;
  }
  return false;
}

void CD3DApplication::QuitAfterConfirmation() {
  // Frames stop while the question is open; a No lets them run again.
  PauseRendering(true);
  bool bQuit = true;
  if (!m_HostConfig.iIgnoreExitQuestion)
    bQuit = MessageBoxA(m_ahMonitorWindow[0], "Do you really want to quit the simulator?", "Simulator",
                        MB_ICONQUESTION | MB_YESNO) == IDYES;
  if (!bQuit) {
    PauseRendering(false);
    return;
  }
  if (m_ahMonitorWindow[0]) SendMessageA(m_ahMonitorWindow[0], WM_PAINT, 0, 0);
  if (m_ahMonitorWindow[0]) SendMessageA(m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
}

void CD3DApplication::MoveDeviceCursor() {
  POINT pt = {0, 0};
  GetCursorPos(&pt);
  if (!m_bWindowedMode && m_ahMonitorWindow[0]) ScreenToClient(m_ahMonitorWindow[0], &pt);
  m_pd3dDevice[0]->SetCursorPosition(pt.x, pt.y, 0);
}

void CD3DApplication::UpdateFrameStats(int iSlot) {
  if (iSlot < 0 || iSlot >= MAX_MONITOR_SLOTS) return;
  const float fTime = AppTimer(TIMERCMD_ABSOLUTE_TIME);
  ++m_adwFrameCount[iSlot];
  if (fTime - m_afLastStatsTime[iSlot] <= 1.0f) return;
  m_fFramesPerSecond = static_cast<float>(m_adwFrameCount[iSlot]) / (fTime - m_afLastStatsTime[iSlot]);
  m_afLastStatsTime[iSlot] = fTime;
  m_adwFrameCount[iSlot] = 0;

  char szFormat[100];
  const D3DFORMAT displayFormat = m_Settings.DisplayMode(iSlot).Format;
  const D3DFORMAT backBufferFormat = m_Settings.BackBufferFormat(iSlot);
  if (displayFormat == backBufferFormat)
    std::snprintf(szFormat, sizeof(szFormat), "%s", FormatName(displayFormat, false));
  else
    std::snprintf(szFormat, sizeof(szFormat), "backbuf %s, adapter %s", FormatName(backBufferFormat, false),
                  FormatName(displayFormat, false));

  char szDepth[100] = "";
  if (m_Enumerator.m_bUsesDepthBuffer)
    std::snprintf(szDepth, sizeof(szDepth), " (%s)", FormatName(m_Settings.DepthStencilFormat(iSlot), false));

  char szMultisample[40] = "";
  const D3DMULTISAMPLE_TYPE multisample = m_Settings.MultisampleType(iSlot);
  if (multisample == D3DMULTISAMPLE_NONMASKABLE)
    std::snprintf(szMultisample, sizeof(szMultisample), " (Nonmaskable Multisample)");
  else if (multisample >= D3DMULTISAMPLE_2_SAMPLES && multisample <= D3DMULTISAMPLE_16_SAMPLES)
    std::snprintf(szMultisample, sizeof(szMultisample), " (%dx Multisample)", static_cast<int>(multisample));

  // The whole line, cut to the statistics text's length.
  char szStats[300];
  std::snprintf(szStats, sizeof(szStats), "%.02f fps (%dx%d), %s%s%s", m_fFramesPerSecond,
                static_cast<int>(m_aBackBufferDesc[iSlot].Width),
                static_cast<int>(m_aBackBufferDesc[iSlot].Height), szFormat, szDepth, szMultisample);
  CopyStringCch(m_aszFrameStats[iSlot], szStats, sizeof(m_aszFrameStats[iSlot]));
}

void CD3DApplication::AdvanceLoadingProgress(double dValue, bool bRelative) {
  m_dLoadingPercent = bRelative ? m_dLoadingPercent + dValue : dValue;
  if (m_dLoadingPercent > 100.0) m_dLoadingPercent = 100.0;
  if (m_ahMonitorWindow[0]) SendMessageA(m_ahMonitorWindow[0], WM_PAINT, 0, 0);
  PumpMessagesDuringLoad();
  OutputDebugStringA((boost::format("Loading progress: %d\n") % m_dLoadingPercent).str().c_str());
}

int CD3DApplication::PumpMessagesDuringLoad() {
  HWND hMain = m_ahMonitorWindow[0];
  if (!hMain) return 0;  // a null window would take every window's messages
  MSG msg;
  int iResult;
  while ((iResult = PeekMessageA(&msg, hMain, 0, 0, PM_REMOVE)) != 0) {
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
        break;  // input is discarded while loading
      default:
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        break;
    }
  }
  return iResult;
}
