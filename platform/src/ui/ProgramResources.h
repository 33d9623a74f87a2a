// The program's own resources: icon 101, accelerator table 113, menu 141 and dialog 144.
#pragma once

#include <string>
#include <vector>

#include "platform/Win32Types.h"
#include "platform/Win32Ui.h"

class QDialog;
class QIcon;

namespace TolvekPlatform {

// An item of a menu resource: a command, a separator (id 0, no text) or a drop-down.
struct SMenuTemplateItem {
  std::string sText;
  UINT uId = 0;
  UINT uFlags = MF_STRING;
  std::vector<SMenuTemplateItem> children;  // a drop-down's items
};

// The resource of that id, false when the program has none.
bool FindMenuTemplate(UINT uId, std::vector<SMenuTemplateItem>& items);
bool FindAcceleratorTemplate(UINT uId, std::vector<ACCEL>& entries);
// The icon drawn for the program (id 101).
bool FindIcon(UINT uId, QIcon& icon);
// Builds the dialog resource's title, layout and controls into pDialog, every control with its
// dialog-item id in the property "controlId"; false when the program has no dialog of that id.
bool SetUpDialogFromTemplate(UINT uId, QDialog* pDialog);

}  // namespace TolvekPlatform
