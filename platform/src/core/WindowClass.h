// Window classes registered by name: procedure, styles, cursor and extra bytes of their windows.
#pragma once

#include <string>

#include "platform/Win32Window.h"

namespace TolvekPlatform {

struct SWindowClass {
  std::string sName;
  ATOM atom = 0;
  UINT uStyle = 0;
  WNDPROC pfnWndProc = nullptr;
  int iWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  HICON hIconSm = nullptr;
};

// The class of a name (without regard to case) or an atom made with MAKEINTATOM.
bool FindWindowClass(LPCSTR lpClassName, SWindowClass& out);

}  // namespace TolvekPlatform
