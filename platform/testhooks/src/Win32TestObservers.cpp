// Win32 calls through which tests read back the windows the layer built: whether they live and show,
// their titles, the keyboard focus and the active window; and bringing one to the front.
#include "platform/Win32TestObservers.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/Win32Core.h"
#include "platform/Win32Window.h"
#include "qt/CFrameworkWindow.h"
#include "qt/WindowRegistry.h"

using namespace TolvekPlatform;

namespace {

SWindowRecord* RecordOrError(HWND hWnd) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  if (!r) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return r;
}

}  // namespace

BOOL IsWindow(HWND hWnd) { return IsLiveWindow(hWnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hWnd) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  if (r && !r->pWindow && r->pWidget) return r->pWidget->isVisible() ? TRUE : FALSE;
  return r && r->pWindow && r->pWindow->isVisible() ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r || !lpString || nMaxCount <= 0) return 0;
  const size_t n = std::min(r->sTitle.size(), static_cast<size_t>(nMaxCount - 1));
  std::memcpy(lpString, r->sTitle.data(), n);
  lpString[n] = '\0';
  return static_cast<int>(n);
}

HWND GetFocus() {
  QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return app ? WindowOfQtWindow(QGuiApplication::focusWindow()) : nullptr;
}

HWND GetActiveWindow() {
  HWND h = GetFocus();
  while (h && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) h = GetParent(h);
  return h;
}

BOOL SetForegroundWindow(HWND hWnd) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r || !r->pWindow) return FALSE;
  r->pWindow->raise();
  r->pWindow->requestActivate();
  return TRUE;
}
