// Dialogs and boxes the layer draws with Qt widgets: their windows and their modal message loop.
#pragma once

#include <string>

#include "platform/Win32Types.h"

class QWidget;

namespace TolvekPlatform {

// Registers a top-level window of the dialog class "#32770" titled sTitle, owned by hOwner
// (when it is a window) and drawn by pWidget (which may be set later): FindWindow finds it, it is
// placed and measured through the widget, and WM_CLOSE closes the widget as its close button would.
HWND RegisterDialogWindow(HWND hOwner, const std::string& sTitle, QWidget* pWidget);

// Runs the thread's messages until bDone, as a modal dialog's loop does (waiting for the next
// event while bWait, else returning once no message waits). False when the program is ending:
// the quit is posted again for the outer loop.
bool RunModalLoop(const bool& bDone, bool bWait);

}  // namespace TolvekPlatform
