// The program's own resources registered with the platform layer: icon, accelerators, menu and dialog.
#include "framework/ProgramResources.h"

#include <cstddef>

#include "platform/ProgramResources.h"
#include "platform/Windows.h"
#include "framework/ProgramResourceIds.h"

// The bytes of "resources/ProgramIcon.ico" (a ship's wheel in engine-room blue), built in.
extern const unsigned char g_abProgramIconFile[];
// The array is declared without a bound, so this count is the only length the icon registration
// receives.
extern const std::size_t g_abProgramIconFileSize;

namespace {

// One top-level popup; each entry reads text, command id, flags and children, and the text after a
// tab is the key name shown at the right of the entry. The separator has empty text and command 0.
std::vector<SMenuResourceItem> MainMenu() {
  SMenuResourceItem file;
  file.sText = "&File";
  file.uFlags = MF_POPUP;
  file.children = {
      // F2 is the host's map-window key, not this command's: the entry names no key.
      {"Config &display...", IDM_CHANGEDEVICE, MF_STRING, {}},
      {"Configure &input...\tF3", IDM_CONFIGINPUT, MF_STRING | MF_GRAYED, {}},
      {"", 0, MF_SEPARATOR, {}},
      {"E&xit\tESC", IDM_EXIT, MF_STRING, {}},
  };
  return {file};
}

// Escape and Alt+X both send IDM_EXIT, and Alt+Enter sends IDM_TOGGLEFULLSCREEN; with FVIRTKEY,
// 'X' is read as the virtual-key code of the X key.
std::vector<ACCEL> MainAccelerators() {
  return {
      {FVIRTKEY | FNOINVERT, VK_ESCAPE, IDM_EXIT},
      {FVIRTKEY | FALT | FNOINVERT, VK_RETURN, IDM_TOGGLEFULLSCREEN},
      {FVIRTKEY | FALT | FNOINVERT, 'X', IDM_EXIT},
  };
}

SDialogResource DeviceSettingsDialog() {
  SDialogResource dialog;
  dialog.sTitle = "Direct3D Settings";
  dialog.sFontName = "MS Shell Dlg";
  dialog.iFontPoints = 8;
  dialog.iWidth = 289;
  dialog.iHeight = 302;
  // Each control reads kind, id and text; the group boxes take -1 instead of one of the dialog's
  // ids, and IDOK is the default push button, so Enter presses OK.
  dialog.controls = {
      {DIALOG_GROUP_BOX, -1, "Adapter and device"},
      {DIALOG_LIST, IDC_ADAPTER_COMBO, "Display &Adapter:"},
      {DIALOG_LIST, IDC_DEVICE_COMBO, "Render &Device:"},
      {DIALOG_GROUP_BOX, -1, "Display mode settings"},
      {DIALOG_RADIO_BUTTON, IDC_WINDOW, "&Windowed"},
      {DIALOG_RADIO_BUTTON, IDC_FULLSCREEN, "&Fullscreen"},
      {DIALOG_SORTED_LIST, IDC_ADAPTERFORMAT_COMBO, "Adapter F&ormat:"},
      {DIALOG_SORTED_LIST, IDC_RESOLUTION_COMBO, "&Resolution:"},
      {DIALOG_SORTED_LIST, IDC_REFRESHRATE_COMBO, "R&efresh Rate:"},
      {DIALOG_GROUP_BOX, -1, "Device settings"},
      {DIALOG_LIST, IDC_BACKBUFFERFORMAT_COMBO, "&Back Buffer Format:"},
      {DIALOG_LIST, IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, "De&pth/Stencil Buffer Format:"},
      {DIALOG_LIST, IDC_MULTISAMPLE_COMBO, "&Multisample Type:"},
      {DIALOG_LIST, IDC_MULTISAMPLE_QUALITY_COMBO, "Multisample &Quality:"},
      {DIALOG_LIST, IDC_VERTEXPROCESSING_COMBO, "&Vertex Processing:"},
      {DIALOG_LIST, IDC_PRESENTINTERVAL_COMBO, "Present &Interval:"},
      {DIALOG_DEFAULT_PUSH_BUTTON, IDOK, "OK"},
      {DIALOG_PUSH_BUTTON, IDCANCEL, "Cancel"},
  };
  return dialog;
}

}  // namespace

// Each builder makes its table anew at this call, and the table is handed to the platform layer by
// value.
void RegisterProgramResources() {
  PlatformRegisterIcon(IDI_MAIN_ICON, g_abProgramIconFile, g_abProgramIconFileSize);
  PlatformRegisterAccelerators(IDR_MAIN_ACCEL, MainAccelerators());
  PlatformRegisterMenu(IDR_MENU, MainMenu());
  PlatformRegisterDialog(IDD_SELECTDEVICE, DeviceSettingsDialog());
}
