// CD3DApplication: the framework's application base; so far its main-window global and version tests.
#include "framework/CD3DApplication.h"

#include <tuple>

HWND g_hFrameworkMainWindow = nullptr;

bool IsOsVersionAtLeast(int iMajor, int iMinor, int iServicePackMajor) {
  // The platform layer serves the touch and pointer input of Windows 10, so it reports that
  // version (10.0, no service pack).
  return std::make_tuple(10, 0, 0) >= std::make_tuple(iMajor, iMinor, iServicePackMajor);
}

bool IsWindows7OrLater() { return IsOsVersionAtLeast(6, 1, 0); }

bool IsWindows8OrLater() { return IsOsVersionAtLeast(6, 2, 0); }
