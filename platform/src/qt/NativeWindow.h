// The Qt window behind an HWND, for the parts of the layer that render into windows.
#pragma once

#include "platform/Win32Types.h"

class QWindow;

namespace TolvekPlatform {

// The window's QWindow (OpenGL-capable surface), or null when the handle names no window.
QWindow* NativeWindowOf(HWND hWnd);

}  // namespace TolvekPlatform
