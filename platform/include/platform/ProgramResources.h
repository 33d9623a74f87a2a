// The program's own resources: menus, accelerator tables, icons and dialogs it registers by id.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Win32Types.h"
#include "platform/Win32Ui.h"

// A program registers its resources at start-up, as a Windows program's resource script builds
// them into the program; LoadMenu, LoadAccelerators, LoadIcon and DialogBoxParam then find them
// by id with any instance handle. Registering an id again replaces that resource.

// An item of a menu: a command, a separator (MF_SEPARATOR, no text) or a drop-down (MF_POPUP,
// with its items). "&" marks the mnemonic, "\t" starts the shortcut column.
struct SMenuResourceItem {
  std::string sText;
  UINT uId = 0;
  UINT uFlags = MF_STRING;  // MF_STRING, MF_SEPARATOR or MF_POPUP, with MF_GRAYED
  std::vector<SMenuResourceItem> children;
};

// The kinds of a dialog's controls. The layer lays them out in the order given: a group box
// holds the controls after it up to the next group box, one row each, a list with its label in
// front; two radio buttons in a row share it; push buttons stand in one row along the bottom,
// on the right.
enum EDialogControlKind {
  DIALOG_GROUP_BOX,
  DIALOG_LIST,         // a drop-down list
  DIALOG_SORTED_LIST,  // a drop-down list that keeps its items in text order
  DIALOG_RADIO_BUTTON,
  DIALOG_PUSH_BUTTON,
  DIALOG_DEFAULT_PUSH_BUTTON,  // the button Enter presses
};

struct SDialogResourceControl {
  EDialogControlKind eKind = DIALOG_LIST;
  int iId = -1;       // the dialog-item id; -1 for a group box
  std::string sText;  // caption, title, or a list's label
};

// A modal dialog: its title, its font and its size in dialog units of that font.
struct SDialogResource {
  std::string sTitle;
  std::string sFontName = "MS Shell Dlg";  // the system's dialog font
  int iFontPoints = 8;
  int iWidth = 0;
  int iHeight = 0;
  std::vector<SDialogResourceControl> controls;
};

TOLVEK_PLATFORM_EXPORT void PlatformRegisterMenu(UINT uId, std::vector<SMenuResourceItem> items);
TOLVEK_PLATFORM_EXPORT void PlatformRegisterAccelerators(UINT uId, std::vector<ACCEL> entries);
// The bytes of an icon file (one or more sizes) or of a PNG picture; read when the icon is loaded.
// The icon of the lowest id is the program's icon (IDI_APPLICATION).
TOLVEK_PLATFORM_EXPORT void PlatformRegisterIcon(UINT uId, const unsigned char* pFile, std::size_t uSize);
TOLVEK_PLATFORM_EXPORT void PlatformRegisterDialog(UINT uId, SDialogResource dialog);
