// Test hook of the windows: the Qt window behind a window handle.
#include "platform/PlatformTestHooks.h"

#include "qt/NativeWindow.h"

void* PlatformTestNativeWindow(HWND hWnd) { return TolvekPlatform::NativeWindowOf(hWnd); }
