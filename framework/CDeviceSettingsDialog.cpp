// CDeviceSettingsDialog: the "Direct3D Settings" dialog that chooses adapter, device, mode and formats.
#include "framework/CDeviceSettingsDialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/CD3DApplication.h"
#include "framework/D3DUtil.h"

// Set by the constructor and again by ShowModal, so messages go to the dialog most recently built
// or shown; the destructor clears it only while it still points at that object.
CDeviceSettingsDialog* g_pDeviceSettingsDialog = nullptr;

namespace {

// Gives "800 by 600" for 800 and 600; the same text is the duplicate key that ComboContainsText
// compares in the resolution list.
std::string ResolutionText(UINT uWidth, UINT uHeight) {
  char sz[64];
  std::snprintf(sz, sizeof(sz), "%d by %d", static_cast<int>(uWidth), static_cast<int>(uHeight));
  return sz;
}

// A rate of 0 is shown as "Default Rate"; 60 gives "60 Hz". The text also serves as the duplicate
// key in the refresh-rate list.
std::string RefreshRateText(UINT uRate) {
  if (uRate == 0) return "Default Rate";
  char sz[32];
  std::snprintf(sz, sizeof(sz), "%d Hz", static_cast<int>(uRate));
  return sz;
}

// MAKELONG keeps the low 16 bits of each value, with width in the low word and height in the high
// word; 1024 by 768 packs to 0x03000400. OnResolutionChanged unpacks it with LOWORD and HIWORD.
LPARAM PackResolution(UINT uWidth, UINT uHeight) {
  return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(uWidth, uHeight)));
}

}  // namespace

// Any type other than HAL, REF or SW yields the fallback text.
const char* DeviceTypeName(D3DDEVTYPE type) {
  switch (type) {
    case D3DDEVTYPE_HAL:
      return "D3DDEVTYPE_HAL";
    case D3DDEVTYPE_REF:
      return "D3DDEVTYPE_REF";
    case D3DDEVTYPE_SW:
      return "D3DDEVTYPE_SW";
    default:
      return "Unknown devType";
  }
}

// The table is indexed by the enum value itself: NONE is 0, NONMASKABLE is 1, and each n-sample
// value is n, so the 17 entries cover 0 through 16. D3DMULTISAMPLE_4_SAMPLES reads kNames[4], and
// the range check keeps other values from indexing past the array.
const char* MultisampleTypeName(D3DMULTISAMPLE_TYPE type) {
  static const char* const kNames[] = {
      "D3DMULTISAMPLE_NONE",       "D3DMULTISAMPLE_NONMASKABLE", "D3DMULTISAMPLE_2_SAMPLES",
      "D3DMULTISAMPLE_3_SAMPLES",  "D3DMULTISAMPLE_4_SAMPLES",   "D3DMULTISAMPLE_5_SAMPLES",
      "D3DMULTISAMPLE_6_SAMPLES",  "D3DMULTISAMPLE_7_SAMPLES",   "D3DMULTISAMPLE_8_SAMPLES",
      "D3DMULTISAMPLE_9_SAMPLES",  "D3DMULTISAMPLE_10_SAMPLES",  "D3DMULTISAMPLE_11_SAMPLES",
      "D3DMULTISAMPLE_12_SAMPLES", "D3DMULTISAMPLE_13_SAMPLES",  "D3DMULTISAMPLE_14_SAMPLES",
      "D3DMULTISAMPLE_15_SAMPLES", "D3DMULTISAMPLE_16_SAMPLES"};
  if (type >= D3DMULTISAMPLE_NONE && type <= D3DMULTISAMPLE_16_SAMPLES) return kNames[type];
  return "Unknown Multisample Type";
}

// A value outside the four enumerators leaves the switch without a match and gets the fallback
// text.
const char* VertexProcessingTypeName(EVertexProcessingType type) {
  switch (type) {
    case SOFTWARE_VP:
      return "SOFTWARE_VP";
    case MIXED_VP:
      return "MIXED_VP";
    case HARDWARE_VP:
      return "HARDWARE_VP";
    case PURE_HARDWARE_VP:
      return "PURE_HARDWARE_VP";
  }
  return "Unknown VertexProcessingType";
}

// Unlisted intervals get the fallback text instead of a name.
const char* PresentIntervalName(DWORD dwInterval) {
  switch (dwInterval) {
    case D3DPRESENT_INTERVAL_DEFAULT:
      return "D3DPRESENT_INTERVAL_DEFAULT";
    case D3DPRESENT_INTERVAL_ONE:
      return "D3DPRESENT_INTERVAL_ONE";
    case D3DPRESENT_INTERVAL_TWO:
      return "D3DPRESENT_INTERVAL_TWO";
    case D3DPRESENT_INTERVAL_THREE:
      return "D3DPRESENT_INTERVAL_THREE";
    case D3DPRESENT_INTERVAL_FOUR:
      return "D3DPRESENT_INTERVAL_FOUR";
    case D3DPRESENT_INTERVAL_IMMEDIATE:
      return "D3DPRESENT_INTERVAL_IMMEDIATE";
    default:
      return "Unknown PresentInterval";
  }
}

// Only the copy of the settings is edited. The enumerator must outlive the dialog, because list
// items carry raw pointers into its adapter and device records.
CDeviceSettingsDialog::CDeviceSettingsDialog(const CDeviceEnumerator* pEnumerator,
                                             const SMonitorDeviceSettings& settings)
    : m_pEnumerator(pEnumerator), m_Settings(settings) {
  g_pDeviceSettingsDialog = this;
}

// Clearing only its own registration keeps a later dialog reachable when an earlier one is
// destroyed.
CDeviceSettingsDialog::~CDeviceSettingsDialog() {
  if (g_pDeviceSettingsDialog == this) g_pDeviceSettingsDialog = nullptr;
}

// Re-registering here routes the dialog procedure to this object even when another dialog was
// constructed later. DialogBoxParamA blocks until HandleMessage calls EndDialog, and it returns -1
// when the dialog cannot be created.
INT_PTR CDeviceSettingsDialog::ShowModal(HWND hOwner) {
  g_pDeviceSettingsDialog = this;
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SELECTDEVICE), hOwner,
                         DeviceSettingsDialogProc, 0);
}

// With no dialog registered, FALSE hands every message to default dialog processing.
INT_PTR CALLBACK DeviceSettingsDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return g_pDeviceSettingsDialog ? g_pDeviceSettingsDialog->HandleMessage(hDlg, uMsg, wParam, lParam) : FALSE;
}

// WM_INITDIALOG fills only the adapter list. Selecting an adapter posts CBN_SELCHANGE, and that
// starts the chain of refills down the other lists. Non-command messages return FALSE; every
// WM_COMMAND returns TRUE.
INT_PTR CDeviceSettingsDialog::HandleMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) {
  if (uMsg == WM_INITDIALOG) {
    m_hDlg = hDlg;
    // The adapter ordinal currently held for monitor slot 0 decides which adapter is preselected.
    const UINT uOrdinal0 = m_Settings.AdapterOrdinal(0);
    for (const auto& pAdapter : m_pEnumerator->m_apAdapters) {
      // The description is a fixed char array that may lack a terminator, so strnlen bounds it at
      // the array size.
      std::string sDescription(
          pAdapter->Identifier.Description,
          ::strnlen(pAdapter->Identifier.Description, sizeof(pAdapter->Identifier.Description)));
      if (sDescription.size() > 511) sDescription.resize(511);
      // The item data is a pointer to a record owned by the enumerator. It stays valid only until
      // ClearAdapterList runs.
      ComboAdd(IDC_ADAPTER_COMBO, sDescription, reinterpret_cast<LPARAM>(pAdapter.get()));
      if (pAdapter->uAdapterOrdinal == uOrdinal0)
        ComboSelectByData(IDC_ADAPTER_COMBO, reinterpret_cast<LPARAM>(pAdapter.get()));
    }
    // This picks the first adapter when the stored ordinal is no longer listed. With an empty
    // adapter list nothing is selected and no refill chain starts.
    ComboSelectFirstIfNone(IDC_ADAPTER_COMBO);
    return TRUE;
  }
  if (uMsg != WM_COMMAND) return FALSE;

  const int iId = LOWORD(wParam);
  const int iNotification = HIWORD(wParam);
  switch (iId) {
    case IDOK:
      EndDialog(hDlg, IDOK);
      break;
    case IDCANCEL:
      EndDialog(hDlg, IDCANCEL);
      break;
    // Any notification from the two radio buttons re-runs the windowed or full-screen refill; the
    // notification code is not checked.
    case IDC_WINDOW:
    case IDC_FULLSCREEN:
      OnWindowedFullscreenChanged();
      break;
    default:
      // CBN_SELCHANGE also arrives from messages posted by ComboSelectByIndex, so selections made
      // in code cascade in the same way as user picks.
      if (iNotification != CBN_SELCHANGE) break;
      switch (iId) {
        case IDC_ADAPTER_COMBO:
          OnAdapterChanged();
          break;
        case IDC_DEVICE_COMBO:
          OnDeviceChanged();
          break;
        case IDC_ADAPTERFORMAT_COMBO:
          OnAdapterFormatChanged();
          break;
        case IDC_RESOLUTION_COMBO:
          OnResolutionChanged();
          break;
        case IDC_REFRESHRATE_COMBO:
          OnRefreshRateChanged();
          break;
        case IDC_BACKBUFFERFORMAT_COMBO:
          OnBackBufferFormatChanged();
          break;
        case IDC_DEPTHSTENCILBUFFERFORMAT_COMBO:
          OnDepthStencilBufferFormatChanged();
          break;
        case IDC_MULTISAMPLE_COMBO:
          OnMultisampleTypeChanged();
          break;
        case IDC_MULTISAMPLE_QUALITY_COMBO:
          OnMultisampleQualityChanged();
          break;
        case IDC_VERTEXPROCESSING_COMBO:
          OnVertexProcessingChanged();
          break;
        case IDC_PRESENTINTERVAL_COMBO:
          OnPresentIntervalChanged();
          break;
      }
      break;
  }
  return TRUE;
}

// The device list is rebuilt and keeps the device type the settings already hold, which is read
// after the new adapter is stored. If the settings held REF and the adapter offers HAL and REF,
// REF stays selected; otherwise the first kind is chosen.
void CDeviceSettingsDialog::OnAdapterChanged() {
  auto* pAdapter = reinterpret_cast<SAdapterRecord*>(ComboSelectedData(IDC_ADAPTER_COMBO));
  if (!pAdapter) return;
  m_Settings.SetAdapterRecord(0, pAdapter);
  const D3DDEVTYPE current = m_Settings.DevType(0);
  ComboClear(IDC_DEVICE_COMBO);
  for (const auto& pKind : pAdapter->apDeviceKinds) {
    ComboAdd(IDC_DEVICE_COMBO, DeviceTypeName(pKind->DevType), reinterpret_cast<LPARAM>(pKind.get()));
    if (pKind->DevType == current) ComboSelectByData(IDC_DEVICE_COMBO, reinterpret_cast<LPARAM>(pKind.get()));
  }
  ComboSelectFirstIfNone(IDC_DEVICE_COMBO);
}

// Each radio button is enabled only if some format combination of this device kind has that
// windowed flag. CheckRadioButton raises no command notification, so the refill is called
// directly.
void CDeviceSettingsDialog::OnDeviceChanged() {
  auto* pKind = reinterpret_cast<SDeviceKindRecord*>(ComboSelectedData(IDC_DEVICE_COMBO));
  if (!pKind) return;
  m_Settings.SetDeviceKind(0, pKind);
  bool bWindowedPossible = false, bFullscreenPossible = false;
  for (const auto& pCombo : pKind->apFormatCombos)
    (pCombo->bWindowed ? bWindowedPossible : bFullscreenPossible) = true;
  EnableWindow(GetDlgItem(m_hDlg, IDC_WINDOW), bWindowedPossible);
  EnableWindow(GetDlgItem(m_hDlg, IDC_FULLSCREEN), bFullscreenPossible);
  CheckRadioButton(m_hDlg, IDC_WINDOW, IDC_FULLSCREEN,
                   (m_Settings.bWindowed && bWindowedPossible) ? IDC_WINDOW : IDC_FULLSCREEN);
  OnWindowedFullscreenChanged();
}

// Adapter and device are read back from the lists, not from the settings. In windowed mode each of
// the adapter-format, resolution and refresh lists holds only the slot-0 desktop mode and is
// disabled. In full screen, the formats come from the device kind's combinations, and the
// resolution and refresh lists are filled later by the posted notifications.
void CDeviceSettingsDialog::OnWindowedFullscreenChanged() {
  auto* pAdapter = reinterpret_cast<SAdapterRecord*>(ComboSelectedData(IDC_ADAPTER_COMBO));
  auto* pKind = reinterpret_cast<SDeviceKindRecord*>(ComboSelectedData(IDC_DEVICE_COMBO));
  if (!pAdapter || !pKind) return;
  if (IsDlgButtonChecked(m_hDlg, IDC_WINDOW) == BST_CHECKED) {
    m_Settings.bWindowed = true;
    m_Settings.apWindowedAdapter[0] = pAdapter;
    m_Settings.apWindowedDeviceKind[0] = pKind;
    const D3DDISPLAYMODE& desktop = m_Settings.aWindowedDesktopMode[0];
    ComboClear(IDC_ADAPTERFORMAT_COMBO);
    ComboAdd(IDC_ADAPTERFORMAT_COMBO, FormatName(desktop.Format, true), desktop.Format);
    ComboSelectByIndex(IDC_ADAPTERFORMAT_COMBO, 0);
    EnableWindow(GetDlgItem(m_hDlg, IDC_ADAPTERFORMAT_COMBO), FALSE);
    ComboClear(IDC_RESOLUTION_COMBO);
    ComboAdd(IDC_RESOLUTION_COMBO, ResolutionText(desktop.Width, desktop.Height),
             PackResolution(desktop.Width, desktop.Height));
    ComboSelectByIndex(IDC_RESOLUTION_COMBO, 0);
    EnableWindow(GetDlgItem(m_hDlg, IDC_RESOLUTION_COMBO), FALSE);
    ComboClear(IDC_REFRESHRATE_COMBO);
    ComboAdd(IDC_REFRESHRATE_COMBO, RefreshRateText(desktop.RefreshRate), desktop.RefreshRate);
    ComboSelectByIndex(IDC_REFRESHRATE_COMBO, 0);
    EnableWindow(GetDlgItem(m_hDlg, IDC_REFRESHRATE_COMBO), FALSE);
  } else {
    m_Settings.bWindowed = false;
    m_Settings.pFullscreenAdapter = pAdapter;
    m_Settings.pFullscreenDeviceKind = pKind;
    ComboClear(IDC_ADAPTERFORMAT_COMBO);
    for (const auto& pCombo : pKind->apFormatCombos) {
      const std::string sName = FormatName(pCombo->AdapterFormat, true);
      // Several combinations share one adapter format (different back buffers or windowed flags),
      // so each format is listed once, matched by its text.
      if (ComboContainsText(IDC_ADAPTERFORMAT_COMBO, sName)) continue;
      ComboAdd(IDC_ADAPTERFORMAT_COMBO, sName, pCombo->AdapterFormat);
      if (pCombo->AdapterFormat == m_Settings.FullscreenDisplayMode.Format)
        ComboSelectByData(IDC_ADAPTERFORMAT_COMBO, pCombo->AdapterFormat);
    }
    ComboSelectFirstIfNone(IDC_ADAPTERFORMAT_COMBO);
    EnableWindow(GetDlgItem(m_hDlg, IDC_ADAPTERFORMAT_COMBO), TRUE);
    EnableWindow(GetDlgItem(m_hDlg, IDC_RESOLUTION_COMBO), TRUE);
    EnableWindow(GetDlgItem(m_hDlg, IDC_REFRESHRATE_COMBO), TRUE);
  }
}

// In full screen the chosen format is stored, and the distinct resolutions of the adapter's modes
// in that format are listed. Because aDisplayModes is sorted by width and then height, the list
// comes out ascending. The back-buffer list follows in both modes.
void CDeviceSettingsDialog::OnAdapterFormatChanged() {
  auto* pAdapter = reinterpret_cast<SAdapterRecord*>(ComboSelectedData(IDC_ADAPTER_COMBO));
  auto* pKind = reinterpret_cast<SDeviceKindRecord*>(ComboSelectedData(IDC_DEVICE_COMBO));
  if (!pAdapter || !pKind) return;
  // With nothing selected this yields 0, which is D3DFMT_UNKNOWN, so no display mode or
  // combination matches.
  const auto adapterFormat = static_cast<D3DFORMAT>(ComboSelectedData(IDC_ADAPTERFORMAT_COMBO));

  if (!m_Settings.bWindowed) {
    D3DDISPLAYMODE& mode = m_Settings.FullscreenDisplayMode;
    mode.Format = adapterFormat;
    ComboClear(IDC_RESOLUTION_COMBO);
    for (const D3DDISPLAYMODE& m : pAdapter->aDisplayModes) {
      if (m.Format != adapterFormat) continue;
      const std::string sText = ResolutionText(m.Width, m.Height);
      // Modes that differ only in refresh rate give the same resolution text, and only the first
      // is added.
      if (ComboContainsText(IDC_RESOLUTION_COMBO, sText)) continue;
      ComboAdd(IDC_RESOLUTION_COMBO, sText, PackResolution(m.Width, m.Height));
      if (m.Width == mode.Width && m.Height == mode.Height)
        ComboSelectByData(IDC_RESOLUTION_COMBO, PackResolution(m.Width, m.Height));
    }
    ComboSelectFirstIfNone(IDC_RESOLUTION_COMBO);
  }

  // This is read after the full-screen format is stored above, so the back-buffer choices follow
  // the new adapter format.
  const D3DFORMAT displayFormat = m_Settings.DisplayMode(0).Format;
  const D3DFORMAT currentBackBuffer = m_Settings.BackBufferFormat(0);
  ComboClear(IDC_BACKBUFFERFORMAT_COMBO);
  for (const auto& pCombo : pKind->apFormatCombos) {
    if (pCombo->bWindowed != m_Settings.bWindowed || pCombo->AdapterFormat != displayFormat) continue;
    const std::string sName = FormatName(pCombo->BackBufferFormat, true);
    if (ComboContainsText(IDC_BACKBUFFERFORMAT_COMBO, sName)) continue;
    ComboAdd(IDC_BACKBUFFERFORMAT_COMBO, sName, pCombo->BackBufferFormat);
    if (pCombo->BackBufferFormat == currentBackBuffer)
      ComboSelectByData(IDC_BACKBUFFERFORMAT_COMBO, pCombo->BackBufferFormat);
  }
  ComboSelectFirstIfNone(IDC_BACKBUFFERFORMAT_COMBO);
}

// In windowed mode the resolution list is fixed to the desktop mode, so the call returns at once.
// For 1024 by 768 with modes at 60 and 75 Hz in the chosen format, the list shows "60 Hz" and "75
// Hz", and the stored rate is preselected if it is among them.
void CDeviceSettingsDialog::OnResolutionChanged() {
  if (m_Settings.bWindowed) return;
  auto* pAdapter = reinterpret_cast<SAdapterRecord*>(ComboSelectedData(IDC_ADAPTER_COMBO));
  if (!pAdapter) return;
  const DWORD dwPacked = static_cast<DWORD>(ComboSelectedData(IDC_RESOLUTION_COMBO));
  D3DDISPLAYMODE& mode = m_Settings.FullscreenDisplayMode;
  mode.Width = LOWORD(dwPacked);
  mode.Height = HIWORD(dwPacked);
  const auto adapterFormat = static_cast<D3DFORMAT>(ComboSelectedData(IDC_ADAPTERFORMAT_COMBO));
  ComboClear(IDC_REFRESHRATE_COMBO);
  for (const D3DDISPLAYMODE& m : pAdapter->aDisplayModes) {
    if (m.Format != adapterFormat || m.Width != mode.Width || m.Height != mode.Height) continue;
    const std::string sText = RefreshRateText(m.RefreshRate);
    if (ComboContainsText(IDC_REFRESHRATE_COMBO, sText)) continue;
    ComboAdd(IDC_REFRESHRATE_COMBO, sText, m.RefreshRate);
    if (m.RefreshRate == mode.RefreshRate) ComboSelectByData(IDC_REFRESHRATE_COMBO, m.RefreshRate);
  }
  ComboSelectFirstIfNone(IDC_REFRESHRATE_COMBO);
}

void CDeviceSettingsDialog::OnRefreshRateChanged() {
  if (m_Settings.bWindowed) return;
  m_Settings.FullscreenDisplayMode.RefreshRate = static_cast<UINT>(ComboSelectedData(IDC_REFRESHRATE_COMBO));
}

// The first combination matching the windowed flag, adapter format and back-buffer format becomes
// the settings' combination. With no match, the settings and the lower lists keep their old
// contents.
void CDeviceSettingsDialog::OnBackBufferFormatChanged() {
  auto* pKind = reinterpret_cast<SDeviceKindRecord*>(ComboSelectedData(IDC_DEVICE_COMBO));
  if (!pKind) return;
  const auto adapterFormat = static_cast<D3DFORMAT>(ComboSelectedData(IDC_ADAPTERFORMAT_COMBO));
  const auto backBufferFormat = static_cast<D3DFORMAT>(ComboSelectedData(IDC_BACKBUFFERFORMAT_COMBO));
  SFormatCombo* pFound = nullptr;
  for (const auto& pCombo : pKind->apFormatCombos)
    if (pCombo->bWindowed == m_Settings.bWindowed && pCombo->AdapterFormat == adapterFormat &&
        pCombo->BackBufferFormat == backBufferFormat) {
      pFound = pCombo.get();
      break;
    }
  if (!pFound) return;
  m_Settings.SetFormatCombo(0, pFound);

  ComboClear(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO);
  // Without a depth buffer, a single disabled "(not used)" item with data 0 is selected. Its
  // posted notification still refills the multisample list.
  if (m_pEnumerator->m_bUsesDepthBuffer) {
    EnableWindow(GetDlgItem(m_hDlg, IDC_DEPTHSTENCILBUFFERFORMAT_COMBO), TRUE);
    const D3DFORMAT current = m_Settings.DepthStencilFormat(0);
    for (D3DFORMAT format : pFound->aDepthStencilFormats) {
      ComboAdd(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, FormatName(format, true), format);
      if (format == current) ComboSelectByData(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, format);
    }
    ComboSelectFirstIfNone(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO);
  } else {
    EnableWindow(GetDlgItem(m_hDlg, IDC_DEPTHSTENCILBUFFERFORMAT_COMBO), FALSE);
    ComboAdd(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, "(not used)", 0);
    ComboSelectByIndex(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, 0);
  }

  ComboClear(IDC_VERTEXPROCESSING_COMBO);
  const EVertexProcessingType currentVertexProcessing = m_Settings.VertexProcessingType(0);
  for (EVertexProcessingType type : pFound->aVertexProcessingTypes) {
    ComboAdd(IDC_VERTEXPROCESSING_COMBO, VertexProcessingTypeName(type), type);
    if (type == currentVertexProcessing) ComboSelectByData(IDC_VERTEXPROCESSING_COMBO, type);
  }
  ComboSelectFirstIfNone(IDC_VERTEXPROCESSING_COMBO);

  ComboClear(IDC_PRESENTINTERVAL_COMBO);
  // The stored interval is preselected when the combination lists it; otherwise the first interval
  // is chosen.
  const DWORD dwCurrentInterval = m_Settings.PresentInterval();
  for (DWORD dwInterval : pFound->aPresentIntervals) {
    ComboAdd(IDC_PRESENTINTERVAL_COMBO, PresentIntervalName(dwInterval), static_cast<LPARAM>(dwInterval));
    if (dwInterval == dwCurrentInterval)
      ComboSelectByData(IDC_PRESENTINTERVAL_COMBO, static_cast<LPARAM>(dwInterval));
  }
  ComboSelectFirstIfNone(IDC_PRESENTINTERVAL_COMBO);
}

// Multisample types that IsConflict pairs with the chosen depth-stencil format are left out. When
// no depth buffer is used, the format is the 0 from the "(not used)" item. The combination is the
// one stored by OnBackBufferFormatChanged.
void CDeviceSettingsDialog::OnDepthStencilBufferFormatChanged() {
  const auto depthStencil = static_cast<D3DFORMAT>(ComboSelectedData(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO));
  if (m_pEnumerator->m_bUsesDepthBuffer) m_Settings.SetDepthStencilFormat(0, depthStencil);
  const SFormatCombo* pCombo = m_Settings.FormatCombo(0);
  if (!pCombo) return;
  ComboClear(IDC_MULTISAMPLE_COMBO);
  const D3DMULTISAMPLE_TYPE current = m_Settings.MultisampleType(0);
  for (D3DMULTISAMPLE_TYPE type : pCombo->aMultisampleTypes) {
    if (pCombo->IsConflict(depthStencil, type)) continue;
    ComboAdd(IDC_MULTISAMPLE_COMBO, MultisampleTypeName(type), type);
    if (type == current) ComboSelectByData(IDC_MULTISAMPLE_COMBO, type);
  }
  ComboSelectFirstIfNone(IDC_MULTISAMPLE_COMBO);
}

void CDeviceSettingsDialog::OnMultisampleTypeChanged() {
  const auto type = static_cast<D3DMULTISAMPLE_TYPE>(ComboSelectedData(IDC_MULTISAMPLE_COMBO));
  m_Settings.SetMultisampleType(0, type);
  const SFormatCombo* pCombo = m_Settings.FormatCombo(0);
  // aMultisampleQualities runs parallel to aMultisampleTypes, and the loop stops at the shorter of
  // the two. A type not found leaves 0 levels, so the quality list stays empty and nothing is
  // selected.
  DWORD dwLevels = 0;
  if (pCombo)
    for (size_t i = 0; i < pCombo->aMultisampleTypes.size() && i < pCombo->aMultisampleQualities.size(); ++i)
      if (pCombo->aMultisampleTypes[i] == type) {
        dwLevels = pCombo->aMultisampleQualities[i];
        break;
      }
  ComboClear(IDC_MULTISAMPLE_QUALITY_COMBO);
  const DWORD dwCurrent = m_Settings.MultisampleQuality();
  // A count of N levels lists 0 through N-1; 4 levels give items "0" to "3". The stored quality is
  // preselected only when it is below the count.
  for (DWORD q = 0; q < dwLevels; ++q) {
    ComboAdd(IDC_MULTISAMPLE_QUALITY_COMBO, std::to_string(q), static_cast<LPARAM>(q));
    if (q == dwCurrent) ComboSelectByData(IDC_MULTISAMPLE_QUALITY_COMBO, static_cast<LPARAM>(q));
  }
  ComboSelectFirstIfNone(IDC_MULTISAMPLE_QUALITY_COMBO);
}

void CDeviceSettingsDialog::OnMultisampleQualityChanged() {
  m_Settings.SetMultisampleQuality(static_cast<DWORD>(ComboSelectedData(IDC_MULTISAMPLE_QUALITY_COMBO)));
}

// With an empty list the data is 0, which stores SOFTWARE_VP.
void CDeviceSettingsDialog::OnVertexProcessingChanged() {
  m_Settings.SetVertexProcessingType(
      0, static_cast<EVertexProcessingType>(ComboSelectedData(IDC_VERTEXPROCESSING_COMBO)));
}

// With an empty list the data is 0, which is D3DPRESENT_INTERVAL_DEFAULT.
void CDeviceSettingsDialog::OnPresentIntervalChanged() {
  m_Settings.SetPresentInterval(static_cast<DWORD>(ComboSelectedData(IDC_PRESENTINTERVAL_COMBO)));
}

// CB_ADDSTRING returns a negative code on failure, and then no item data is attached. The returned
// index is used, so the data lands on the new item even if the list sorts.
void CDeviceSettingsDialog::ComboAdd(int iId, const std::string& sText, LPARAM data) {
  HWND hCombo = GetDlgItem(m_hDlg, iId);
  const LRESULT lIndex = SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sText.c_str()));
  if (lIndex >= 0) SendMessageA(hCombo, CB_SETITEMDATA, static_cast<WPARAM>(lIndex), data);
}

// This selects the first item whose data matches. With no match, the selection stays as it was and
// nothing is posted.
void CDeviceSettingsDialog::ComboSelectByData(int iId, LPARAM data) {
  HWND hCombo = GetDlgItem(m_hDlg, iId);
  const int iCount = ComboCount(iId);
  for (int i = 0; i < iCount; ++i) {
    if (SendMessageA(hCombo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data) {
      ComboSelectByIndex(iId, i);
      return;
    }
  }
}

// CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the posted message is what runs the list's
// handler. It fires even when the same item is selected again.
void CDeviceSettingsDialog::ComboSelectByIndex(int iId, int iIndex) {
  HWND hCombo = GetDlgItem(m_hDlg, iId);
  SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(iIndex), 0);
  // The dependent lists refill on the next message, not inside this call.
  PostMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(iId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

// CB_GETCURSEL gives -1 when nothing is selected, and that becomes 0. Callers read 0 as a null
// record pointer, D3DFMT_UNKNOWN or a zero value.
LPARAM CDeviceSettingsDialog::ComboSelectedData(int iId) {
  HWND hCombo = GetDlgItem(m_hDlg, iId);
  const LRESULT lIndex = SendMessageA(hCombo, CB_GETCURSEL, 0, 0);
  if (lIndex < 0) return 0;
  return SendMessageA(hCombo, CB_GETITEMDATA, static_cast<WPARAM>(lIndex), 0);
}

bool CDeviceSettingsDialog::ComboHasSelection(int iId) {
  return SendMessageA(GetDlgItem(m_hDlg, iId), CB_GETCURSEL, 0, 0) >= 0;
}

int CDeviceSettingsDialog::ComboCount(int iId) {
  return static_cast<int>(SendMessageA(GetDlgItem(m_hDlg, iId), CB_GETCOUNT, 0, 0));
}

// Resetting also drops the selection, so a following ComboSelectFirstIfNone picks item 0 when no
// preferred item matched.
void CDeviceSettingsDialog::ComboClear(int iId) {
  SendMessageA(GetDlgItem(m_hDlg, iId), CB_RESETCONTENT, 0, 0);
}

bool CDeviceSettingsDialog::ComboContainsText(int iId, const std::string& sText) {
  HWND hCombo = GetDlgItem(m_hDlg, iId);
  const int iCount = ComboCount(iId);
  for (int i = 0; i < iCount; ++i) {
    // Items of 200 characters or more are not compared.
    if (SendMessageA(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= 200) continue;
    // The length check above ensures the text and its terminator fit in these 200 bytes.
    char szText[200];
    SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(szText));
    if (sText == szText) return true;
  }
  return false;
}

void CDeviceSettingsDialog::ComboSelectFirstIfNone(int iId) {
  // Runs after the preferred item has had its chance to be selected, so it only fills the case
  // where none matched.
  if (!ComboHasSelection(iId) && ComboCount(iId) > 0) ComboSelectByIndex(iId, 0);
}
