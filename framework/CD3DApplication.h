// CD3DApplication: the framework's application base; so far its main-window global and version tests.
#pragma once

#include "platform/Windows.h"

// The first monitor window, for code without the application object at hand; null until the
// windows exist.
extern HWND g_hFrameworkMainWindow;

// True when the system is at least the given Windows version (major, minor, service pack).
bool IsOsVersionAtLeast(int iMajor, int iMinor, int iServicePackMajor);
bool IsWindows7OrLater();
bool IsWindows8OrLater();
