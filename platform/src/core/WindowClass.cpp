// Window classes registered by name: procedure, styles, cursor and extra bytes of their windows.
#include "WindowClass.h"

#include <strings.h>

#include <mutex>
#include <vector>

#include "platform/Win32Core.h"

namespace TolvekPlatform {
namespace {

// All registered classes; g_classesMutex guards this vector and g_nextAtom.
std::mutex g_classesMutex;
std::vector<SWindowClass> g_classes;
ATOM g_nextAtom = 0xC000;  // the range Windows gives registered classes

// Matches an atom given with MAKEINTATOM against the class atoms, and a text name without regard
// to case. Callers hold g_classesMutex, and the pointer is good only while they do, as a later
// push_back can move the vector.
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
  // A copy is handed out so the caller keeps it after the lock is released.
  out = *c;
  return true;
}

namespace {
ATOM Register(const SWindowClass& wanted, LPCSTR lpszClassName) {
  // Atom and empty names, a class without a procedure and negative extra bytes are refused before
  // the lock is taken.
  if (!lpszClassName || IS_INTRESOURCE(lpszClassName) || !*lpszClassName || !wanted.pfnWndProc ||
      wanted.iWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_classesMutex);
  // Names that differ only in case count as the same class.
  if (Lookup(lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  SWindowClass c = wanted;
  c.sName = lpszClassName;
  // Each registration takes the next atom, counting up from 0xC000.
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
