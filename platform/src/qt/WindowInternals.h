// Win32 window calls the layer makes inside itself and offers no program: mouse capture, painting
// and waiting for a message.
#pragma once

#include "platform/Win32Types.h"

extern "C" {

BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
// Waits until a message is there.
BOOL WaitMessage();
HWND GetCapture();

}  // extern "C"
