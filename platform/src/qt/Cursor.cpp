// The mouse cursor: position on the desktop through QCursor.
#include <QCursor>
#include <QGuiApplication>

#include "platform/Win32Core.h"
#include "platform/Win32Input.h"

namespace {
bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
}  // namespace

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint || !HasGuiApplication()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const QPoint p = QCursor::pos();
  lpPoint->x = p.x();
  lpPoint->y = p.y();
  return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
  if (!HasGuiApplication()) return FALSE;
  QCursor::setPos(X, Y);
  return TRUE;
}
