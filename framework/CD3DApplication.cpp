// CD3DApplication: the application object, monitor slots and their windows, and framework errors.
#include "framework/CD3DApplication.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/AppTimer.h"
#include "framework/ProgramResources.h"

// Set by the constructor and cleared by the destructor. The window procedure, the error boxes and
// the device check of the enumeration reach the application through it.
CD3DApplication* g_pFrameworkApp = nullptr;
// Set by both create methods to the window of slot 0.
HWND g_hFrameworkMainWindow = nullptr;

namespace {

// Set once an exit box has been shown: the program is closing, later errors pass silently.
bool g_bExitErrorShown = false;

// The bordered style goes with the menu and lets slot 0's window serve as focus window; the
// borderless style gets a separate focus window.
const DWORD kBorderedStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;  // 0x10CF0000
const DWORD kBorderlessStyle = WS_POPUP | WS_VISIBLE;           // 0x90000000

LONG Width(const RECT& rc) { return rc.right - rc.left; }
LONG Height(const RECT& rc) { return rc.bottom - rc.top; }

// One class per slot, counted from 1 in the name: slot 0 gives "... Monitor No. 1".
std::string MonitorClassName(int iSlot) {
  char szName[64];
  std::snprintf(szName, sizeof(szName), "D3D Window - Monitor No. %d", iSlot + 1);
  return szName;
}

// Every class sends its messages to FrameworkWindowProc. Only the focus window's class has a
// cursor. The result is not checked, so a missing class shows up later as a null handle from
// CreateWindowExA, which the callers test.
void RegisterFrameworkClass(HINSTANCE hInstance, const char* szName, bool bWithCursor) {
  WNDCLASSEXA wc;
  std::memset(&wc, 0, sizeof(wc));
  wc.cbSize = sizeof(wc);
  wc.style = 0;
  wc.lpfnWndProc = FrameworkWindowProc;
  wc.hInstance = hInstance;
  wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_MAIN_ICON));
  wc.hCursor = bWithCursor ? LoadCursorA(nullptr, IDC_ARROW) : nullptr;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = szName;
  RegisterClassExA(&wc);
}

}  // namespace

// Leaves every handle, device and window null and rendering paused, so the create methods find
// nothing made yet.
CD3DApplication::CD3DApplication() {
  // The windows, the message loop and the settings dialog load these by id.
  RegisterProgramResources();
  // Touch binding: nothing bound, no library loaded.
  m_pfnGetPointerInfo = nullptr;
  m_pfnGetPointerFrameInfoHistory = nullptr;
  m_pfnAddPointerInteractionContext = nullptr;
  m_pfnCreateInteractionContext = nullptr;
  m_pfnSetPropertyInteractionContext = nullptr;
  m_pfnDestroyInteractionContext = nullptr;
  m_pfnRemovePointerInteractionContext = nullptr;
  m_pfnProcessPointerFramesInteractionContext = nullptr;
  m_pfnSetInteractionConfigurationInteractionContext = nullptr;
  m_pfnRegisterOutputCallbackInteractionContext = nullptr;
  m_hUser32 = nullptr;
  m_hNinput = nullptr;
  m_pfnGetTouchInputInfo = nullptr;
  m_pfnCloseTouchInputHandle = nullptr;
  m_pfnRegisterTouchWindow = nullptr;

  // Set before any window or enumeration exists, since both call back through this pointer.
  g_pFrameworkApp = this;
  m_dLoadingPercent = 0.0;
  m_pD3D = nullptr;
  // A vertical field of view of a quarter of pi, that is 45 degrees.
  m_HostConfig.fCameraFovy = 3.1415927f / 4.0f;
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
    // This is the default size for every slot. A width of -1, set elsewhere, makes
    // CreateMonitorWindows use the monitor's full size instead.
    m_HostConfig.iResolutionWidth[i] = 1024;
    m_HostConfig.iResolutionHeight[i] = 768;
  }

  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
    m_pd3dDevice[i] = nullptr;
    m_ahMonitorWindow[i] = nullptr;
    std::memset(&m_aBackBufferDesc[i], 0, sizeof(m_aBackBufferDesc[i]));
    m_arcWindow[i] = {0, 0, 0, 0};
    m_arcClient[i] = {0, 0, 0, 0};
    std::memset(&m_aPresentParams[i], 0, sizeof(m_aPresentParams[i]));
    std::memset(&m_aDeviceCaps[i], 0, sizeof(m_aDeviceCaps[i]));
  }

  g_hFrameworkMainWindow = nullptr;
  m_hFocusWindow = nullptr;
  m_hSavedMenu = nullptr;
  m_bWindowedMode = true;
  m_bFramesActive = false;
  m_bDevicesLost = false;
  m_bIsMinimized = false;
  m_bIsMaximized = false;
  m_bSuppressSizeChange = false;
  m_bSceneObjectsCreated = false;
  m_bSceneObjectsReset = false;
  m_bCreatingDeviceObjects = false;
  m_bCloseAfterCreation = false;
  m_bDevicesWereReset = false;
  m_bAppActive = false;
  m_hMainWindow = nullptr;
  m_dwSavedWindowStyle = 0;
  m_iCursorMonitor = 0;
  m_dHostTimeStamp = 0.0;
  m_fAppTime = 0.0f;
  m_fFrameElapsed = 0.0f;
  m_fFramesPerSecond = 0.0f;
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
    m_adwBehaviorFlags[i] = 0;
    m_aszDeviceStats[i][0] = '\0';
    m_aszFrameStats[i][0] = '\0';
  }

  m_bCursorInFullscreen = false;
  m_bStartInFullscreen = false;

  // Nothing renders before a start operation ends with a resume.
  PauseRendering(true);
}

// Library handles that were never loaded are null and are skipped.
CD3DApplication::~CD3DApplication() {
  // The libraries bound in the mode in force; a handle that failed to load stays null.
  if (m_hUser32) FreeLibrary(m_hUser32);
  if (m_hNinput) FreeLibrary(m_hNinput);
  m_hUser32 = nullptr;
  m_hNinput = nullptr;
  // The global is cleared only while it still points here, so the global of a newer application
  // object survives.
  if (g_pFrameworkApp == this) g_pFrameworkApp = nullptr;
}

// The base versions of these steps succeed or return without doing anything. The application's own
// class supplies the real work.
HRESULT CD3DApplication::CheckDeviceCaps(const D3DCAPS9*, DWORD, D3DFORMAT) { return S_OK; }
HRESULT CD3DApplication::InitApplication() { return S_OK; }
HRESULT CD3DApplication::CreateDeviceObjects() { return S_OK; }
HRESULT CD3DApplication::LoadSimModules() { return S_OK; }
HRESULT CD3DApplication::ResetDeviceObjects() { return S_OK; }
HRESULT CD3DApplication::UpdateFrame() { return S_OK; }
HRESULT CD3DApplication::RenderFrame() { return S_OK; }
HRESULT CD3DApplication::ReleaseDeviceObjects() { return S_OK; }
HRESULT CD3DApplication::DestroyDeviceObjects() { return S_OK; }
HRESULT CD3DApplication::ShutdownApplication() { return S_OK; }
void CD3DApplication::SetRecording(bool) {}
int CD3DApplication::IsPlaying() { return 0; }
void CD3DApplication::StartPlayback(int, int, int) {}
void CD3DApplication::LoadRecording(const char*) {}
void CD3DApplication::SetDataFolderName() {}
void CD3DApplication::GetRecorderStatus(int*, int*, int*, int*, int*, int64_t*, int64_t*, int64_t*,
                                        SViewBlock*, int*) {}
void CD3DApplication::DeleteRecord(const char*) {}
void CD3DApplication::LoadSetup(const char*) {}
void CD3DApplication::SaveSetup(const char*) {}
void CD3DApplication::ReturnToSavedRoom() {}

// When the last monitor is kept for 2D and there are at least two, one fewer renders 3D. Example:
// 3 gives 2, while 1 stays 1, and with 3D on every monitor 3 stays 3.
int CD3DApplication::RenderedMonitorCount() const {
  const int iCount = m_HostConfig.iMultiMonitorsMaxCount;
  return (!m_HostConfig.bMultiMonitor3D && iCount >= 2) ? iCount - 1 : iCount;
}

// With swapping and more than one monitor, slots 0 and 1 exchange devices: 0 gives 1, 1 gives 0,
// and 2 stays 2.
int CD3DApplication::DeviceEntry(int iSlot) const {
  if (m_HostConfig.bMultiMonitorsSwap && m_HostConfig.iMultiMonitorsMaxCount > 1 && iSlot <= 1)
    return 1 - iSlot;
  return iSlot;
}

// Does nothing until Direct3D is created and the adapters are listed. The steps depend on each
// other's results, so their order matters. Example with one adapter, a count of 3 and Set on: the
// count becomes 1, Set, 3D and swap go off, and iDoNotUse1stMonitor becomes 0.
void CD3DApplication::ClampMonitorSettings() {
  if (!m_pD3D || m_Enumerator.m_apAdapters.empty()) return;
  CHostConfig& c = m_HostConfig;
  const int n = static_cast<int>(m_Enumerator.m_apAdapters.size());
  c.iMultiMonitorsMaxCount = std::min(c.iMultiMonitorsMaxCount, n);
  // Swapping exchanges only the first two slots, so it is kept only for two monitors.
  if (c.iMultiMonitorsMaxCount > 2) c.bMultiMonitorsSwap = false;
  if (c.iMultiMonitorsMaxCount <= 1) c.bMultiMonitorsSet = false;
  if (!c.bMultiMonitorsSet) {
    c.bMultiMonitor3D = false;
    c.iMultiMonitorsMaxCount = 1;
  }
  // 3D on every monitor and a last monitor kept for 2D exclude each other.
  if (n <= 1 || c.bMultiMonitor3D) c.bMultiMonitorsSet = false;
  if (n <= 1) c.bMultiMonitor3D = false;
  if (!c.bMultiMonitorsSet) c.bMultiMonitorsSwap = false;
  // With a single adapter, skipping the first monitor would leave none.
  if (n <= 1) c.iDoNotUse1stMonitor = 0;
}

// Returns the work area, which leaves out the taskbar, unless iTaskbarOverlay asks for the full
// monitor. Without Direct3D or monitor information the rectangle is all zero.
RECT CD3DApplication::AdapterMonitorRect(int iAdapter) const {
  RECT rc = {0, 0, 0, 0};
  HMONITOR hMonitor = m_pD3D ? m_pD3D->GetAdapterMonitor(static_cast<UINT>(iAdapter)) : nullptr;
  MONITORINFO info;
  std::memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  if (hMonitor && GetMonitorInfoA(hMonitor, &info))
    rc = m_HostConfig.iTaskbarOverlay ? info.rcMonitor : info.rcWork;
  return rc;
}

// Slots without a window keep their stored rectangles; the window rectangle is in screen
// coordinates.
void CD3DApplication::RecordWindowRects(int iSlot) {
  if (!m_ahMonitorWindow[iSlot]) return;
  GetWindowRect(m_ahMonitorWindow[iSlot], &m_arcWindow[iSlot]);
  GetClientRect(m_ahMonitorWindow[iSlot], &m_arcClient[iSlot]);
}

// Slot i goes on adapter i + iDoNotUse1stMonitor. Call it after ClampMonitorSettings, which fixes
// the count of windows.
void CD3DApplication::CreateMonitorWindows(HINSTANCE hInstance) {
  CHostConfig& c = m_HostConfig;
  const int iCount = c.iMultiMonitorsMaxCount;
  RegisterFrameworkClass(hInstance, "Focus Window", true);
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i)
    RegisterFrameworkClass(hInstance, MonitorClassName(i).c_str(), false);

  HMENU hMenu = nullptr;
  if (c.iWindowsWithBorder) {
    m_dwSavedWindowStyle = kBorderedStyle;
    hMenu = LoadMenuA(hInstance, MAKEINTRESOURCEA(IDR_MENU));
  } else {
    m_dwSavedWindowStyle = kBorderlessStyle;
  }

  // Starts as all zero, so the first monitor's rectangle is joined with the origin.
  RECT rcPrevious = {0, 0, 0, 0};
  for (int i = 0; i < iCount; ++i) {
    RECT rcMonitor = AdapterMonitorRect(i + c.iDoNotUse1stMonitor);
    const LONG lMonitorWidth = Width(rcMonitor), lMonitorHeight = Height(rcMonitor);
    LONG lWidth = c.iResolutionWidth[i], lHeight = c.iResolutionHeight[i];
    // A width of -1 takes the monitor's full width and height, whatever height is configured.
    if (lWidth == -1) {
      lWidth = lMonitorWidth;
      lHeight = lMonitorHeight;
    }
    // Centred on the monitor; a window larger than the monitor starts at 0.
    const LONG lX =
        std::abs(lWidth) <= std::abs(lMonitorWidth) ? rcMonitor.left + (lMonitorWidth - lWidth) / 2 : 0;
    const LONG lY =
        std::abs(lHeight) <= std::abs(lMonitorHeight) ? rcMonitor.top + (lMonitorHeight - lHeight) / 2 : 0;

    // A window exactly covering a monitor at the origin leaves the focus window as it is.
    if (!(lX == 0 && lY == 0 && lWidth == lMonitorWidth && lHeight == lMonitorHeight)) {
      // The focus window spans every monitor used so far: the bounding rectangle of the
      // previous and this monitor (and of the origin without iDoNotUse1stMonitor).
      LONG lLeft, lTop;
      if (!c.iDoNotUse1stMonitor) {
        lLeft = std::min<LONG>(rcMonitor.left, 0);
        lTop = std::min<LONG>(rcMonitor.top, 0);
      } else {
        // When the first monitor is skipped, the origin is not joined in: for the first window the
        // previous rectangle is seeded with this monitor's top-left corner.
        if (i == 0 && rcPrevious.left == 0) {
          rcPrevious.left = rcMonitor.left;
          rcPrevious.top = rcMonitor.top;
        }
        lLeft = std::min(rcPrevious.left, rcMonitor.left);
        lTop = std::min(rcPrevious.top, rcMonitor.top);
      }
      // Right and bottom edges come from the previous monitor and this one.
      const LONG lRight = std::max(rcPrevious.right, rcMonitor.right);
      const LONG lBottom = std::max(rcPrevious.bottom, rcMonitor.bottom);
      // An existing focus window is moved and resized. A new one is made only for borderless
      // windows; with borders, CreateApplication later takes slot 0's window as the focus window.
      if (m_hFocusWindow) {
        SetWindowPos(m_hFocusWindow, HWND_TOP, lLeft, lTop, lRight - lLeft, lBottom - lTop, 0);
      } else if (c.iWindowsWithBorder == 0) {
        m_hFocusWindow = CreateWindowExA(0, "Focus Window", c.sWindowTitle, m_dwSavedWindowStyle, lLeft, lTop,
                                         lRight - lLeft, lBottom - lTop, nullptr, hMenu, hInstance, nullptr);
      }
    }
    rcPrevious = rcMonitor;

    // Every window gets the same menu handle, which is null for borderless windows.
    m_ahMonitorWindow[i] =
        CreateWindowExA(0, MonitorClassName(i).c_str(), c.sWindowTitle, m_dwSavedWindowStyle, lX, lY, lWidth,
                        lHeight, nullptr, hMenu, hInstance, nullptr);
    // Touch input is registered only in the Windows 7 touch mode.
    if (m_ahMonitorWindow[i] && IsTouchWindows7Mode())
      SafeRegisterTouchWindow(m_ahMonitorWindow[i], TWF_WANTPALM);
  }

  // Setting GWLP_HWNDPARENT makes the focus window the owner, so each monitor window stays above
  // it in z-order and is hidden with it when it is minimised.
  if (c.iWindowsWithBorder == 0 && m_hFocusWindow)
    for (int i = 0; i < iCount; ++i)
      if (m_ahMonitorWindow[i] && m_ahMonitorWindow[i] != m_hFocusWindow)
        SetWindowLongPtrA(m_ahMonitorWindow[i], GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_hFocusWindow));
}

// Runs in order: Direct3D, adapter list, clamping, windows, device settings, timer start,
// InitApplication, main window, environment, and last the resume of rendering. A failure ends the
// sequence with rendering still paused.
HRESULT CD3DApplication::CreateApplication(HINSTANCE hInstance) {
  m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  if (!m_pD3D) return ShowFrameworkError(FWE_DIRECT3D_INIT_FAILED, ERR_ACTION_EXIT);

  // Releases Direct3D and shows an exit box, which closes slot 0's window and returns the error
  // unchanged.
  auto fail = [this](HRESULT hr) {
    if (m_pD3D) m_pD3D->Release();
    m_pD3D = nullptr;
    return ShowFrameworkError(hr, ERR_ACTION_EXIT);
  };

  m_Enumerator.m_pD3D = m_pD3D;
  // The enumeration asks CheckDeviceCaps through g_pFrameworkApp for each device and format.
  m_Enumerator.m_pfnConfirmDevice = ConfirmDeviceForEnumeration;
  HRESULT hr = m_Enumerator.BuildAdapterList();
  if (FAILED(hr)) return fail(hr);

  // Must come before the windows are made, since it settles how many there are.
  ClampMonitorSettings();

  // Windows are made only once; a repeated call keeps the existing ones.
  if (!m_ahMonitorWindow[0]) CreateMonitorWindows(hInstance);
  if (!m_hFocusWindow) m_hFocusWindow = m_ahMonitorWindow[0];
  g_hFrameworkMainWindow = m_ahMonitorWindow[0];
  // The style read back from slot 0's window replaces the one chosen in CreateMonitorWindows.
  if (m_ahMonitorWindow[0])
    m_dwSavedWindowStyle = static_cast<DWORD>(GetWindowLongA(m_ahMonitorWindow[0], GWL_STYLE));
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) RecordWindowRects(i);

  hr = ChooseInitialDeviceSettings();
  if (FAILED(hr)) return fail(hr);

  // Started before InitApplication, so application time counts from here.
  AppTimer(TIMERCMD_START);

  hr = InitApplication();
  if (FAILED(hr)) return fail(hr);

  // Comes after InitApplication, since it reads the monitor settings in force.
  m_hMainWindow = GetMainWindow();

  hr = InitializeEnvironment();
  if (FAILED(hr)) return fail(hr);

  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  PauseRendering(false);
  return S_OK;
}

// Makes one bordered 1550x550 window at 0,0 with the menu, and no Direct3D device. It loads the
// modules directly and always succeeds, with sounds off.
HRESULT CD3DApplication::CreateApplicationWithout3D(HINSTANCE hInstance) {
  CHostConfig& c = m_HostConfig;
  c.iMultiMonitorsMaxCount = 1;
  c.iWindowsWithBorder = 1;
  if (!m_ahMonitorWindow[0]) {
    RegisterFrameworkClass(hInstance, "Focus Window", true);
    RegisterFrameworkClass(hInstance, MonitorClassName(0).c_str(), false);
    m_dwSavedWindowStyle = kBorderedStyle;
    HMENU hMenu = LoadMenuA(hInstance, MAKEINTRESOURCEA(IDR_MENU));
    m_ahMonitorWindow[0] =
        CreateWindowExA(0, MonitorClassName(0).c_str(), c.sWindowTitle, m_dwSavedWindowStyle, 0, 0, 1550, 550,
                        nullptr, hMenu, hInstance, nullptr);
    if (m_ahMonitorWindow[0] && IsTouchWindows7Mode())
      SafeRegisterTouchWindow(m_ahMonitorWindow[0], TWF_WANTPALM);
  }
  if (!m_hFocusWindow) m_hFocusWindow = m_ahMonitorWindow[0];
  g_hFrameworkMainWindow = m_ahMonitorWindow[0];
  RecordWindowRects(0);

  AppTimer(TIMERCMD_START);
  m_hMainWindow = GetMainWindow();
  LoadSimModules();
  c.bPlaySounds = false;

  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  PauseRendering(false);
  return S_OK;
}

// The last monitor's window serves as main window when a last monitor is kept for 2D and
// bHideRightExitButton differs from bMultiMonitorsSwap. Otherwise slot 0's window does.
HWND CD3DApplication::GetMainWindow() {
  const CHostConfig& c = m_HostConfig;
  if (!c.bMultiMonitor3D && c.bMultiMonitorsSet && (c.bHideRightExitButton != c.bMultiMonitorsSwap)) {
    const int iLast = c.iMultiMonitorsMaxCount - 1;
    if (iLast >= 0 && iLast < MAX_MONITOR_SLOTS && m_ahMonitorWindow[iLast]) return m_ahMonitorWindow[iLast];
  }
  return m_ahMonitorWindow[0];
}

// Gives the slot of the monitor under the cursor, or 0 when it is over none of them. Example with
// swapping and two monitors: the first used adapter gives 1 and the second gives 0; without
// swapping, adapter i gives slot i.
int CD3DApplication::GetMonitorUnderCursor() {
  const CHostConfig& c = m_HostConfig;
  POINT pt = {0, 0};
  GetCursorPos(&pt);
  int iResult = 0;
  if (!m_pD3D) return iResult;
  HMONITOR hUnderCursor = MonitorFromPoint(pt, MONITOR_DEFAULTTONULL);
  if (!hUnderCursor) return iResult;
  if (hUnderCursor == m_pD3D->GetAdapterMonitor(static_cast<UINT>(c.iDoNotUse1stMonitor)))
    iResult = c.bMultiMonitorsSwap ? 1 : 0;
  if (c.bMultiMonitorsSet || c.bMultiMonitor3D)
    for (int i = 1; i < c.iMultiMonitorsMaxCount; ++i)
      if (hUnderCursor == m_pD3D->GetAdapterMonitor(static_cast<UINT>(i + c.iDoNotUse1stMonitor)))
        iResult = i - (c.bMultiMonitorsSwap ? 1 : 0);
  return iResult;
}

// Returns hr unchanged so callers can pass it on. Unknown codes get the generic text.
HRESULT ShowFrameworkError(HRESULT hr, int iAction) {
  if (g_bExitErrorShown) return hr;
  std::string sText;
  switch (hr) {
    case FWE_DIRECT3D_INIT_FAILED:
      sText =
          "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is "
          "correctly "
          "installed on your\nsystem.  Also make sure that this program\nwas compiled with header files that "
          "match\nthe installed DirectX DLLs.";
      break;
    case FWE_NO_COMPATIBLE_DEVICES:
      sText = "Could not find any compatible Direct3D\ndevices.";
      break;
    case FWE_NONZERO_REFERENCE_COUNT:
      sText = "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
      break;
    case FWE_RESET_FAILED:
      sText = "Could not reset the Direct3D device.";
      break;
    case FWE_REDUCED_REFERENCE_DEVICE:
      sText =
          "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but "
          "your\ncomputer only "
          "has a reduced-functionality reference device\ninstalled.  Install the DirectX SDK to get the "
          "full\n"
          "reference device.\n";
      break;
    case D3DERR_OUTOFVIDEOMEMORY:
      sText = "Not enough video memory.";
      break;
    case E_OUTOFMEMORY:
      sText = "Not enough memory.";
      break;
    default:
      sText = "Generic application error. Enable\ndebug output for detailed information.";
      break;
  }
  // The caption is the window title, or empty without an application object.
  const char* szCaption = g_pFrameworkApp ? g_pFrameworkApp->m_HostConfig.sWindowTitle : "";
  if (iAction == ERR_ACTION_EXIT) {
    // Set before the box, whose event loop may report further errors, so later errors pass
    // silently while the program closes.
    g_bExitErrorShown = true;
    sText += "\n\nThis sample will now exit.";
    MessageBoxA(nullptr, sText.c_str(), szCaption, MB_ICONERROR | MB_OK);
    if (g_pFrameworkApp) g_pFrameworkApp->m_bClosingOnFailure = true;
    // WM_CLOSE is sent, not posted, so slot 0's window closes before this returns.
    if (g_pFrameworkApp && g_pFrameworkApp->m_ahMonitorWindow[0])
      SendMessageA(g_pFrameworkApp->m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
  } else if (iAction == ERR_ACTION_SWITCH_TO_REF) {
    sText +=
        "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\nDirect3D "
        "feature "
        "set, but runs very slowly.";
    MessageBoxA(nullptr, sText.c_str(), szCaption, MB_ICONWARNING | MB_OK);
  } else {
    MessageBoxA(nullptr, sText.c_str(), szCaption, MB_ICONWARNING | MB_OK);
  }
  return hr;
}

// Turns the vertex processing type into the matching D3DCREATE flags for CheckDeviceCaps. Without
// an application object no device is accepted.
bool ConfirmDeviceForEnumeration(const D3DCAPS9* pCaps, EVertexProcessingType vertexProcessing,
                                 D3DFORMAT backBufferFormat) {
  DWORD dwBehavior = 0;
  switch (vertexProcessing) {
    case SOFTWARE_VP:
      dwBehavior = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
      break;
    case MIXED_VP:
      dwBehavior = D3DCREATE_MIXED_VERTEXPROCESSING;
      break;
    case HARDWARE_VP:
      dwBehavior = D3DCREATE_HARDWARE_VERTEXPROCESSING;
      break;
    case PURE_HARDWARE_VP:
      dwBehavior = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
      break;
  }
  return g_pFrameworkApp && SUCCEEDED(g_pFrameworkApp->CheckDeviceCaps(pCaps, dwBehavior, backBufferFormat));
}

// Messages that arrive while no application object exists go to the default procedure.
LRESULT CALLBACK FrameworkWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (!g_pFrameworkApp) return DefWindowProcA(hWnd, uMsg, wParam, lParam);
  return g_pFrameworkApp->HandleWindowMessage(hWnd, uMsg, wParam, lParam);
}
