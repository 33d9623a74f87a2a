// CD3DApplication: creation, reset, loss and clean-up of the devices, full-screen toggle and device change.
#include "framework/CD3DApplication.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/CDeviceSettingsDialog.h"

namespace {

// The style given to the main window in full screen; ApplyWindowStyle also compares the window's
// current style with it to tell a window still carrying the full-screen style from one with its
// own style.
const DWORD kFullscreenStyle = WS_POPUP | WS_SYSMENU | WS_VISIBLE;  // 0x90080000

// Maps the enumerated vertex processing kind to CreateDevice behaviour flags: the pure kind adds
// D3DCREATE_PUREDEVICE to the hardware flag, and a value outside the four cases gives 0.
DWORD BehaviorFlagsOf(EVertexProcessingType type) {
  switch (type) {
    case SOFTWARE_VP:
      return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    case MIXED_VP:
      return D3DCREATE_MIXED_VERTEXPROCESSING;
    case HARDWARE_VP:
      return D3DCREATE_HARDWARE_VERTEXPROCESSING;
    case PURE_HARDWARE_VP:
      return D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
  }
  return 0;
}

// Appends as much of szText as fits into a 90-character text.
void AppendStats(char (&szStats)[90], const char* szText) {
  // A text already at 89 characters is full and left unchanged. Otherwise only what fits is
  // copied: with 85 used and " (hw vp)" (8 characters), 4 are copied and the terminator lands at
  // index 89.
  const size_t uUsed = std::strlen(szStats);
  if (uUsed >= sizeof(szStats) - 1) return;
  const size_t uCopied = std::min(std::strlen(szText), sizeof(szStats) - 1 - uUsed);
  std::memcpy(szStats + uUsed, szText, uCopied);
  szStats[uUsed + uCopied] = '\0';
}

// Out-of-video-memory keeps its own code so the error box names it; every other failure is
// reported as FWE_RESET_FAILED.
HRESULT ResetFailureCode(HRESULT hr) { return hr == D3DERR_OUTOFVIDEOMEMORY ? hr : FWE_RESET_FAILED; }

}  // namespace

// Builds the text of device entry iEntry from slot iSlot's device type, the entry's behaviour
// flags and, for HAL only, the adapter's description and device name; InitializeEnvironment passes
// the same index for both.
void CD3DApplication::BuildDeviceStats(int iEntry, int iSlot) {
  char(&szStats)[90] = m_aszDeviceStats[iEntry];
  const D3DDEVTYPE type = m_Settings.DevType(iSlot);
  std::snprintf(szStats, sizeof(szStats), "%s",
                type == D3DDEVTYPE_HAL   ? "HAL"
                : type == D3DDEVTYPE_REF ? "REF"
                                         : "SW");
  // Non-HAL types get the "simulated" wording; software vertex processing has one wording for
  // every type.
  const bool bHal = type == D3DDEVTYPE_HAL;
  const DWORD dwFlags = m_adwBehaviorFlags[iEntry];
  // The pure test comes first because a pure device also carries the hardware flag and would
  // otherwise be reported as plain hw vp.
  if ((dwFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) && (dwFlags & D3DCREATE_PUREDEVICE))
    AppendStats(szStats, bHal ? " (pure hw vp)" : " (simulated pure hw vp)");
  else if (dwFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING)
    AppendStats(szStats, bHal ? " (hw vp)" : " (simulated hw vp)");
  else if (dwFlags & D3DCREATE_MIXED_VERTEXPROCESSING)
    AppendStats(szStats, bHal ? " (mixed vp)" : " (simulated mixed vp)");
  else if (dwFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING)
    AppendStats(szStats, " (sw vp)");
  // A slot with no enumerated adapter keeps only the type and vertex processing text.
  if (bHal && iSlot < static_cast<int>(m_Enumerator.m_apAdapters.size())) {
    const D3DADAPTER_IDENTIFIER9& id = m_Enumerator.m_apAdapters[iSlot]->Identifier;
    AppendStats(szStats, ": ");
    AppendStats(szStats, id.Description);
    AppendStats(szStats, ": ");
    AppendStats(szStats, id.DeviceName);
  }
}

// An empty entry keeps its previous description. The back buffer surface is released once read, so
// no surface reference is held past this call.
void CD3DApplication::ReadBackBufferDesc(int iEntry) {
  IDirect3DDevice9* pDevice = m_pd3dDevice[iEntry];
  if (!pDevice) return;
  IDirect3DSurface9* pBackBuffer = nullptr;
  if (SUCCEEDED(pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer)) && pBackBuffer) {
    pBackBuffer->GetDesc(&m_aBackBufferDesc[iEntry]);
    pBackBuffer->Release();
  }
}

// In full screen with m_bCursorInFullscreen, each device shows its own cursor. The cursor is
// clipped to the main window in full screen and freed in windowed mode.
void CD3DApplication::ApplyCursorSettings() {
  if (!m_bWindowedMode && m_bCursorInFullscreen)
    for (IDirect3DDevice9* pDevice : m_pd3dDevice)
      if (pDevice) pDevice->ShowCursor(TRUE);
  if (!m_bWindowedMode && m_ahMonitorWindow[0]) {
    RECT rc;
    GetWindowRect(m_ahMonitorWindow[0], &rc);
    ClipCursor(&rc);
  } else {
    ClipCursor(nullptr);
  }
}

// Places the main window at its recorded rectangle m_arcWindow[0], not topmost, and shows it;
// nothing happens before the window exists.
void CD3DApplication::PlaceMainWindow() {
  if (!m_ahMonitorWindow[0]) return;
  const RECT& rc = m_arcWindow[0];
  SetWindowPos(m_ahMonitorWindow[0], HWND_NOTOPMOST, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
               SWP_SHOWWINDOW);
}

// Both flags are set so that a later BuildPresentParameters or InitializeEnvironment reads
// windowed.
void CD3DApplication::RevertToWindowed() {
  m_bWindowedMode = true;
  m_Settings.bWindowed = true;
  ApplyWindowStyle();
  PlaceMainWindow();
}

// Fills the present parameters of each slot up to iMultiMonitorsMaxCount (at most 16). They are
// indexed by slot, while each device lives at DeviceEntry(slot).
void CD3DApplication::BuildPresentParameters() {
  const bool bDepth = m_Enumerator.m_bUsesDepthBuffer;
  for (int i = 0; i < m_HostConfig.iMultiMonitorsMaxCount && i < MAX_MONITOR_SLOTS; ++i) {
    D3DPRESENT_PARAMETERS& pp = m_aPresentParams[i];
    // Zeroing leaves every field not set below at 0, such as the depth format when no depth buffer
    // is used.
    std::memset(&pp, 0, sizeof(pp));
    if (m_bWindowedMode) {
      // The recorded client size: while a window still covers its monitor on the way back from
      // full screen, its own size is not yet the windowed one.
      RECT rc = m_arcClient[i];
      // A recorded client rectangle that is empty falls back to the window's current client size.
      if (rc.right <= rc.left && m_ahMonitorWindow[i]) GetClientRect(m_ahMonitorWindow[i], &rc);
      pp.BackBufferWidth = static_cast<UINT>(rc.right - rc.left);
      pp.BackBufferHeight = static_cast<UINT>(rc.bottom - rc.top);
    } else {
      // In full screen every slot takes the same display mode.
      pp.BackBufferWidth = m_Settings.FullscreenDisplayMode.Width;
      pp.BackBufferHeight = m_Settings.FullscreenDisplayMode.Height;
      pp.FullScreen_RefreshRateInHz = m_Settings.FullscreenDisplayMode.RefreshRate;
    }
    pp.BackBufferFormat = m_Settings.BackBufferFormat(i);
    pp.BackBufferCount = 1;
    pp.MultiSampleType = m_Settings.MultisampleType(i);
    pp.MultiSampleQuality = m_Settings.MultisampleQuality();
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = m_ahMonitorWindow[i];
    pp.Windowed = m_bWindowedMode ? TRUE : FALSE;
    pp.EnableAutoDepthStencil = bDepth ? TRUE : FALSE;
    if (bDepth) pp.AutoDepthStencilFormat = m_Settings.DepthStencilFormat(i);
    pp.Flags = bDepth ? D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL : 0;
    pp.PresentationInterval = m_Settings.PresentInterval();
  }
}

// Creates one device per slot, fills the stats, back buffer descriptions and cursor, then creates
// and resets the scene objects. On failure it releases every device and, when slot 0 was HAL and a
// windowed reference setting can be picked, retries recursively; the retry stops recursing once
// slot 0 is no longer HAL.
HRESULT CD3DApplication::InitializeEnvironment() {
  HRESULT hr = S_OK;
  const int iCount = m_HostConfig.iMultiMonitorsMaxCount;
  for (int i = 0; i < iCount && i < MAX_MONITOR_SLOTS; ++i) {
    SAdapterRecord* pAdapter = m_Settings.AdapterRecord(i);
    SDeviceKindRecord* pKind = m_Settings.DeviceKind(i);
    m_bWindowedMode = m_Settings.bWindowed;
    ApplyWindowStyle();
    BuildPresentParameters();
    // A slot with no adapter or device kind marks the pass failed but is skipped, so later slots
    // are still tried.
    if (!pAdapter || !pKind) {
      // No settings were found for this slot's adapter.
      hr |= D3DERR_NOTAVAILABLE;
      continue;
    }
    // Only a warning: creation goes on with this device kind.
    if (pKind->Caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE)
      ShowFrameworkError(FWE_REDUCED_REFERENCE_DEVICE, ERR_ACTION_WARN);

    DWORD dwBehavior = BehaviorFlagsOf(m_Settings.VertexProcessingType(i));
    D3DCAPS9 caps;
    std::memset(&caps, 0, sizeof(caps));
    m_pD3D->GetDeviceCaps(pAdapter->uAdapterOrdinal, pKind->DevType, &caps);
    // Whatever kind enumeration chose, the device falls back to software vertex processing without
    // hardware T&L, vertex shader 1.1 or two blend matrices.
    if (!(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) || caps.VertexShaderVersion < D3DVS_VERSION(1, 1) ||
        caps.MaxVertexBlendMatrices < 2)
      dwBehavior = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    // The host's picking thread uses the devices too.
    dwBehavior |= D3DCREATE_MULTITHREADED;

    // The device goes to the slot's entry while the present parameters stay at the slot index:
    // with the swap, slot 0's device is entry 1.
    const int e = DeviceEntry(i);
    // Results are OR-ed, so a failure in any slot leaves hr failed after the loop.
    hr |= m_pD3D->CreateDevice(static_cast<UINT>(i), pKind->DevType, m_hFocusWindow, dwBehavior,
                               &m_aPresentParams[i], &m_pd3dDevice[e]);
    // Caps and flags are recorded only while every slot so far has succeeded.
    if (SUCCEEDED(hr) && m_pd3dDevice[e]) {
      m_pd3dDevice[e]->GetDeviceCaps(&m_aDeviceCaps[e]);
      m_adwBehaviorFlags[e] = dwBehavior;
    }
  }

  if (SUCCEEDED(hr)) {
    const int iRendered = RenderedMonitorCount();
    for (int p = 0; p < iRendered && p < MAX_MONITOR_SLOTS; ++p) BuildDeviceStats(p, p);
    for (int p = 0; p < iRendered && p < MAX_MONITOR_SLOTS; ++p) ReadBackBufferDesc(p);
    ApplyCursorSettings();

    // The flag makes a WM_CLOSE pumped during loading set m_bCloseAfterCreation instead of
    // closing. The close is posted once creation has returned.
    m_bCreatingDeviceObjects = true;
    hr = CreateDeviceObjects();
    m_bCreatingDeviceObjects = false;
    if (m_bCloseAfterCreation && m_ahMonitorWindow[0]) {
      m_bCloseAfterCreation = false;
      PostMessageA(m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
    }
    if (FAILED(hr)) {
      // m_bSceneObjectsCreated is still false, so CleanupEnvironment does not destroy the objects
      // a second time.
      DestroyDeviceObjects();
      CleanupEnvironment();
    } else {
      m_bSceneObjectsCreated = true;
      // A window that took another size while the scene objects were made (a window manager
      // framing it during loading) has its devices reset at that size before the scene objects
      // are first reset: they are then made once, at the size they are drawn at. A failed reset
      // has been shown and closes the program.
      if (m_bSizeChangeAfterCreation) {
        m_bSizeChangeAfterCreation = false;
        // S_OK, because the failure was already shown with the exit action and the program is
        // closing.
        if (FAILED(HandlePossibleSizeChange())) return S_OK;
      }
      // The size-change reset above may already have reset the scene objects, so they are not
      // reset twice.
      hr = m_bSceneObjectsReset ? S_OK : ResetDeviceObjects();
      if (SUCCEEDED(hr)) {
        m_bSceneObjectsReset = true;
        return S_OK;
      }
      ReleaseDeviceObjects();
      CleanupEnvironment();
    }
  }

  // Devices of this pass that were created before a later one failed are not kept: the retry
  // creates every entry anew.
  for (IDirect3DDevice9*& pDevice : m_pd3dDevice) {
    if (pDevice) pDevice->Release();
    pDevice = nullptr;
  }

  // Not-found errors, a missing kind, a non-HAL slot 0, or no windowed reference settings end here
  // with the failure.
  const SDeviceKindRecord* pKind0 = m_Settings.DeviceKind(0);
  if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || !pKind0 || pKind0->DevType != D3DDEVTYPE_HAL ||
      !PickWindowedDeviceSettings(false, true))
    return hr;
  // Windowed before the box is shown, so the box is not behind a full-screen window.
  m_bWindowedMode = true;
  ApplyWindowStyle();
  PlaceMainWindow();
  ShowFrameworkError(hr, ERR_ACTION_SWITCH_TO_REF);
  return InitializeEnvironment();
}

// Releases the scene objects if reset, resets every device with its slot's present parameters,
// then reads the back buffers again, resets the scene objects and restores the view transforms,
// which a Direct3D 9 Reset returns to defaults.
HRESULT CD3DApplication::ResetEnvironment() {
  if (m_bSceneObjectsReset) {
    m_bSceneObjectsReset = false;
    ReleaseDeviceObjects();
  }
  HRESULT hr = S_OK;
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
    const int e = DeviceEntry(i);
    if (m_pd3dDevice[e]) hr |= m_pd3dDevice[e]->Reset(&m_aPresentParams[i]);
  }
  // After a failed device reset the scene objects stay released and m_bSceneObjectsReset stays
  // false.
  if (FAILED(hr)) return hr;

  const int iRendered = RenderedMonitorCount();
  for (int p = 0; p < iRendered && p < MAX_MONITOR_SLOTS; ++p) ReadBackBufferDesc(p);
  ApplyCursorSettings();

  hr = ResetDeviceObjects();
  if (FAILED(hr)) {
    ReleaseDeviceObjects();
    return hr;
  }
  m_bSceneObjectsReset = true;
  for (int p = 0; p < iRendered && p < MAX_MONITOR_SLOTS; ++p)
    if (m_pd3dDevice[p]) m_pd3dDevice[p]->SetTransform(D3DTS_VIEW, &m_amView[p]);
  // Set here and never cleared in these files.
  m_bDevicesWereReset = true;
  return S_OK;
}

void CD3DApplication::CleanupEnvironment() {
  // An empty entry 0 means nothing to clean, which also ends a re-entrant run.
  if (!m_pd3dDevice[0]) return;
  // Scene objects are released before being destroyed, and both happen before the devices go.
  if (m_bSceneObjectsReset) {
    m_bSceneObjectsReset = false;
    ReleaseDeviceObjects();
  }
  if (m_bSceneObjectsCreated) {
    m_bSceneObjectsCreated = false;
    DestroyDeviceObjects();
  }
  for (IDirect3DDevice9*& pDevice : m_pd3dDevice) {
    // The slot is empty before the release: the error box closes the main window, which runs
    // this cleanup again.
    IDirect3DDevice9* pReleased = pDevice;
    pDevice = nullptr;
    // A device still referenced after its release ends the program.
    if (pReleased && pReleased->Release() > 0)
      ShowFrameworkError(FWE_NONZERO_REFERENCE_COUNT, ERR_ACTION_EXIT);
  }
}

HRESULT CD3DApplication::ApplyWindowStyle() {
  HWND hMain = m_ahMonitorWindow[0];
  if (!hMain) return S_OK;
  if (m_bWindowedMode) {
    const DWORD dwCurrent = static_cast<DWORD>(GetWindowLongA(hMain, GWL_STYLE));
    // Coming back from full screen the window still has the full-screen style; the style it had
    // before is the one kept, so a bordered window gets its border back.
    if (dwCurrent != kFullscreenStyle || m_dwSavedWindowStyle == 0) m_dwSavedWindowStyle = dwCurrent;
    SetWindowLongA(hMain, GWL_STYLE, static_cast<LONG>(m_dwSavedWindowStyle));
    if (m_hFocusWindow && m_hFocusWindow != hMain)
      SetWindowLongA(m_hFocusWindow, GWL_STYLE, static_cast<LONG>(m_dwSavedWindowStyle));
    // Cleared after restoring, so the next switch to full screen saves the menu again.
    if (m_hSavedMenu) {
      SetMenu(hMain, m_hSavedMenu);
      m_hSavedMenu = nullptr;
    }
  } else {
    SetWindowLongA(hMain, GWL_STYLE, static_cast<LONG>(kFullscreenStyle));
    // Saved only once, so a second full-screen call does not overwrite the menu with the null it
    // just set.
    if (!m_hSavedMenu) {
      m_hSavedMenu = GetMenu(hMain);
      SetMenu(hMain, nullptr);
    }
  }
  return S_OK;
}

HRESULT CD3DApplication::ToggleFullscreen() {
  const UINT uOldOrdinal = m_Settings.AdapterOrdinal(0);
  const D3DDEVTYPE oldType = m_Settings.DevType(0);

  PauseRendering(true);
  // Stops HandlePossibleSizeChange from resetting devices while the style change moves the
  // windows.
  m_bSuppressSizeChange = true;
  m_bWindowedMode = !m_bWindowedMode;
  m_Settings.bWindowed = m_bWindowedMode;
  ApplyWindowStyle();

  HRESULT hr;
  // With a format combination and the same adapter and device type, a Reset is enough; otherwise
  // the devices are made anew.
  if (m_Settings.FormatCombo(0) && m_Settings.AdapterOrdinal(0) == uOldOrdinal &&
      m_Settings.DevType(0) == oldType) {
    BuildPresentParameters();
    hr = ResetEnvironment();
  } else {
    CleanupEnvironment();
    hr = InitializeEnvironment();
  }

  m_bSuppressSizeChange = false;
  if (SUCCEEDED(hr)) {
    if (m_bWindowedMode) PlaceMainWindow();
    PauseRendering(false);
    return S_OK;
  }
  // The program is closing: the pause is left in place.
  if (!m_bWindowedMode) RevertToWindowed();
  return ShowFrameworkError(ResetFailureCode(hr), ERR_ACTION_EXIT);
}

HRESULT CD3DApplication::UserSelectNewDevice() {
  // The dialog is shown in windowed mode, so full screen is left first; a failed switch ends the
  // program.
  if (!m_bWindowedMode && FAILED(ToggleFullscreen())) {
    ShowFrameworkError(FWE_RESET_FAILED, ERR_ACTION_EXIT);
    return E_FAIL;
  }
  CDeviceSettingsDialog dialog(&m_Enumerator, m_Settings);
  // A cancelled dialog leaves the settings and devices untouched.
  if (dialog.ShowModal(m_ahMonitorWindow[0]) != IDOK) return S_OK;

  m_Settings = dialog.GetSettings();
  m_bWindowedMode = m_Settings.bWindowed;
  CleanupEnvironment();
  HRESULT hr = InitializeEnvironment();
  if (FAILED(hr)) {
    hr = ResetFailureCode(hr);
    if (!m_bWindowedMode) RevertToWindowed();
    return ShowFrameworkError(hr, ERR_ACTION_EXIT);
  }
  return S_OK;
}

HRESULT CD3DApplication::HandlePossibleSizeChange() {
  if (m_bSuppressSizeChange) return S_OK;
  // During scene object creation the change is only noted; InitializeEnvironment handles it
  // afterwards.
  if (m_bCreatingDeviceObjects) {
    m_bSizeChangeAfterCreation = true;
    return S_OK;
  }
  HRESULT hr = S_OK;
  // Only a slot whose client size changed gets new back buffer sizes: 800x600 becoming 1024x768
  // sets 1024 by 768. Each changed slot triggers its own reset of every device.
  for (int i = 0; i < m_HostConfig.iMultiMonitorsMaxCount && i < MAX_MONITOR_SLOTS; ++i) {
    const RECT rcOld = m_arcClient[i];
    RecordWindowRects(i);
    const RECT& rcNew = m_arcClient[i];
    if (rcOld.right - rcOld.left == rcNew.right - rcNew.left &&
        rcOld.bottom - rcOld.top == rcNew.bottom - rcNew.top)
      continue;
    PauseRendering(true);
    m_aPresentParams[i].BackBufferWidth = static_cast<UINT>(rcNew.right - rcNew.left);
    m_aPresentParams[i].BackBufferHeight = static_cast<UINT>(rcNew.bottom - rcNew.top);
    // Without device 0 only the present parameters are updated.
    if (m_pd3dDevice[0]) {
      hr = ResetEnvironment();
      if (FAILED(hr)) {
        hr = ResetFailureCode(hr);
        ShowFrameworkError(hr, ERR_ACTION_EXIT);
      }
    }
    // Balances the pause above, leaving the nested pause count unchanged after each changed slot.
    PauseRendering(false);
  }
  return hr;
}
