// Hooks through which tests drive modal dialogs without blocking.
#pragma once

#include <functional>

#include "platform/Win32Types.h"

// Called with the dialog's handle each time a modal dialog's loop finds no message waiting,
// until the dialog ends; the driver reads and changes the controls with the dialog functions
// and ends the dialog by posting WM_COMMAND with IDOK or IDCANCEL. An empty function removes
// it. Without a driver, under the "auto" message-box policy a dialog ends with IDCANCEL as
// soon as its queue is empty.
TOLVEK_PLATFORM_EXPORT void PlatformSetDialogDriver(std::function<void(HWND hDlg)> driver);
