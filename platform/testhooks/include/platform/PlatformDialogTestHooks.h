// Hooks through which tests drive modal dialogs and file dialogs without blocking.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Win32Types.h"

// Called with the dialog's handle each time a modal dialog's loop finds no message waiting,
// until the dialog ends; the driver reads and changes the controls with the dialog functions
// and ends the dialog by posting WM_COMMAND with IDOK or IDCANCEL. An empty function removes
// it. Without a driver, under the "auto" message-box policy a dialog ends with IDCANCEL as
// soon as its queue is empty.
TOLVEK_PLATFORM_EXPORT void PlatformSetDialogDriver(std::function<void(HWND hDlg)> driver);

// A file dialog the test policy answered: what its caller asked for.
struct SRecordedFileDialog {
  bool bSave = false;
  HWND hOwner = nullptr;
  std::string sTitle;
  std::string sFilter;  // descriptions and patterns joined by "|"
  std::string sInitialDir;
  std::string sDefExt;
  DWORD dwFlags = 0;
  std::string sAnswer;  // "cancel" or the path given
};

// The answer of every file dialog from now on instead of the environment's TOLVEK_FILEDIALOG:
// "cancel", or the path to choose; an empty text goes back to the environment.
TOLVEK_PLATFORM_EXPORT void PlatformSetFileDialogAnswer(const std::string& sAnswer);
// File dialogs answered by the policy since the last clear, in order.
TOLVEK_PLATFORM_EXPORT std::vector<SRecordedFileDialog> PlatformRecordedFileDialogs();
TOLVEK_PLATFORM_EXPORT void PlatformClearRecordedFileDialogs();
