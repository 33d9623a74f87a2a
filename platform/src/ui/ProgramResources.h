// The program's registered resources, found by id: menus, accelerator tables, icons and dialogs.
#pragma once

#include <vector>

#include "platform/ProgramResources.h"

namespace TolvekPlatform {

// Each is false when the program registered no resource of that kind and id.
bool FindMenuTemplate(UINT uId, std::vector<SMenuResourceItem>& items);
bool FindAcceleratorTemplate(UINT uId, std::vector<ACCEL>& entries);
bool FindIconFile(UINT uId, std::vector<unsigned char>& file);
bool FindDialogTemplate(UINT uId, SDialogResource& dialog);
// The lowest id among the registered icons, 0 when there is none.
UINT ProgramIconId();

}  // namespace TolvekPlatform
