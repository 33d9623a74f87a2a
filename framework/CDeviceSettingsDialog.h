// CDeviceSettingsDialog: the "Direct3D Settings" dialog that chooses adapter, device, mode and formats.
#pragma once

#include <string>

#include "platform/Windows.h"
#include "framework/CDeviceEnumerator.h"
#include "framework/ProgramResourceIds.h"
#include "framework/SMonitorDeviceSettings.h"

// Works on a copy of the settings and on monitor slot 0 only; the copy is read after OK.
// Every selection refills the lists below it through change notifications that travel through
// the message queue, so the lists fill from the adapter down once the dialog runs.
class CDeviceSettingsDialog {
 public:
  CDeviceSettingsDialog(const CDeviceEnumerator* pEnumerator, const SMonitorDeviceSettings& settings);
  ~CDeviceSettingsDialog();
  CDeviceSettingsDialog(const CDeviceSettingsDialog&) = delete;
  CDeviceSettingsDialog& operator=(const CDeviceSettingsDialog&) = delete;

  // Runs dialog 144 of the program's resources; IDOK or IDCANCEL.
  INT_PTR ShowModal(HWND hOwner);
  const SMonitorDeviceSettings& GetSettings() const { return m_Settings; }
  INT_PTR HandleMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  void OnAdapterChanged();
  void OnDeviceChanged();
  void OnWindowedFullscreenChanged();
  void OnAdapterFormatChanged();
  void OnResolutionChanged();
  void OnRefreshRateChanged();
  void OnBackBufferFormatChanged();
  void OnDepthStencilBufferFormatChanged();
  void OnMultisampleTypeChanged();
  void OnMultisampleQualityChanged();
  void OnVertexProcessingChanged();
  void OnPresentIntervalChanged();

  // Operations on one list of the dialog. Selecting posts CBN_SELCHANGE for that list.
  void ComboAdd(int iId, const std::string& sText, LPARAM data);
  void ComboSelectByData(int iId, LPARAM data);
  void ComboSelectByIndex(int iId, int iIndex);
  LPARAM ComboSelectedData(int iId);
  bool ComboHasSelection(int iId);
  int ComboCount(int iId);
  void ComboClear(int iId);
  bool ComboContainsText(int iId, const std::string& sText);
  // When nothing is selected and the list is not empty, selects the first item.
  void ComboSelectFirstIfNone(int iId);

  HWND m_hDlg = nullptr;
  const CDeviceEnumerator* m_pEnumerator;
  SMonitorDeviceSettings m_Settings;
};

// The dialog being shown: the dialog procedure receives no creation parameter.
extern CDeviceSettingsDialog* g_pDeviceSettingsDialog;
INT_PTR CALLBACK DeviceSettingsDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

const char* DeviceTypeName(D3DDEVTYPE type);
const char* MultisampleTypeName(D3DMULTISAMPLE_TYPE type);
const char* VertexProcessingTypeName(EVertexProcessingType type);
const char* PresentIntervalName(DWORD dwInterval);
