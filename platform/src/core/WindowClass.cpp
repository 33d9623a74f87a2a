// Window classes registered by name: procedure, styles, cursor and extra bytes of their windows.
#include "WindowClass.h"

#include <strings.h>

#include <mutex>
#include <vector>

#include "platform/Win32Core.h"

namespace TolvekPlatform {
namespace {

std::mutex g_classesMutex;
std::vector<SWindowClass> g_classes;
ATOM g_nextAtom = 0xC000;  // the range Windows gives registered classes

SWindowClass* Lookup(LPCSTR lpClassName) {
  for (SWindowClass& c : g_classes) {
    if (IS_INTRESOURCE(lpClassName) ? c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(lpClassName))
                                    : strcasecmp(c.sName.c_str(), lpClassName) == 0)
      return &c;
  }
  return nullptr;
}

}  // namespace

bool FindWindowClass(LPCSTR lpClassName, SWindowClass& out) {
  if (!lpClassName) return false;
  std::lock_guard<std::mutex> lock(g_classesMutex);
  SWindowClass* c = Lookup(lpClassName);
  if (!c) return false;
  out = *c;
  return true;
}

namespace {
ATOM Register(const SWindowClass& wanted, LPCSTR lpszClassName) {
  if (!lpszClassName || IS_INTRESOURCE(lpszClassName) || !*lpszClassName || !wanted.pfnWndProc ||
      wanted.iWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_classesMutex);
  if (Lookup(lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  SWindowClass c = wanted;
  c.sName = lpszClassName;
  c.atom = g_nextAtom++;
  g_classes.push_back(c);
  return c.atom;
}
}  // namespace

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

ATOM RegisterClassExA(const WNDCLASSEXA* lpwcx) {
  if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SWindowClass c;
  c.uStyle = lpwcx->style;
  c.pfnWndProc = lpwcx->lpfnWndProc;
  c.iWndExtra = lpwcx->cbWndExtra;
  c.hInstance = lpwcx->hInstance;
  c.hIcon = lpwcx->hIcon;
  c.hCursor = lpwcx->hCursor;
  c.hbrBackground = lpwcx->hbrBackground;
  c.hIconSm = lpwcx->hIconSm;
  return Register(c, lpwcx->lpszClassName);
}

ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SWindowClass c;
  c.uStyle = lpWndClass->style;
  c.pfnWndProc = lpWndClass->lpfnWndProc;
  c.iWndExtra = lpWndClass->cbWndExtra;
  c.hInstance = lpWndClass->hInstance;
  c.hIcon = lpWndClass->hIcon;
  c.hCursor = lpWndClass->hCursor;
  c.hbrBackground = lpWndClass->hbrBackground;
  return Register(c, lpWndClass->lpszClassName);
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE) {
  if (!lpClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_classesMutex);
  for (auto it = g_classes.begin(); it != g_classes.end(); ++it) {
    if (IS_INTRESOURCE(lpClassName) ? it->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(lpClassName))
                                    : strcasecmp(it->sName.c_str(), lpClassName) == 0) {
      g_classes.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
  return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
  SWindowClass c;
  if (!lpwcx || !FindWindowClass(lpszClass, c)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  lpwcx->style = c.uStyle;
  lpwcx->lpfnWndProc = c.pfnWndProc;
  lpwcx->cbClsExtra = 0;
  lpwcx->cbWndExtra = c.iWndExtra;
  lpwcx->hInstance = c.hInstance;
  lpwcx->hIcon = c.hIcon;
  lpwcx->hCursor = c.hCursor;
  lpwcx->hbrBackground = c.hbrBackground;
  lpwcx->lpszMenuName = nullptr;
  lpwcx->lpszClassName = lpszClass;
  lpwcx->hIconSm = c.hIconSm;
  return TRUE;
}
