// The mouse cursor: position, shape, visibility and capture, applied to the layer's windows.
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include "platform/Win32Core.h"
#include "platform/Win32Input.h"
#include "platform/Win32Window.h"
#include "CFrameworkWindow.h"
#include "WindowRegistry.h"

namespace {
bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Cursor handles of the standard cursors: a tag and the Qt shape.
const uintptr_t kCursorTag = 0x43550000;

HCURSOR HandleOfShape(Qt::CursorShape shape) {
  return reinterpret_cast<HCURSOR>(kCursorTag | static_cast<uintptr_t>(shape));
}

bool ShapeOfHandle(HCURSOR h, Qt::CursorShape& shape) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if ((v & ~uintptr_t(0xFFFF)) != kCursorTag) return false;
  shape = static_cast<Qt::CursorShape>(v & 0xFFFF);
  return true;
}

HCURSOR g_hCurrentCursor = nullptr;
bool g_bCursorSet = false;
int g_iShowCount = 0;
HWND g_hCapture = nullptr;

// The pointer's position as the layer's windows see it. Asking the X server costs a round trip,
// and the frame loop asks for every message it takes; while the pointer is over one of the
// process's windows (or held by a button pressed in one), the desktop reports each move to that
// window, so the position of its last event is the pointer's. Elsewhere the server is asked.
class CPointerWatch : public QObject {
 public:
  // Watches the events of the application's windows from the first question on.
  static CPointerWatch& Of(QCoreApplication* pApp) {
    static CPointerWatch* pWatch = nullptr;
    if (!pWatch || pWatch->m_pApp != pApp) {
      delete pWatch;  // a test may make a new application after the last one ended
      pWatch = new CPointerWatch(pApp);
    }
    return *pWatch;
  }

  bool Known(QPoint& p) const {
    if (m_pOver.isNull() || !m_pOver->isVisible()) return false;
    p = m_position;
    return true;
  }

  void Moved(const QPoint& p) { m_position = p; }

 protected:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override {
    switch (pEvent->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        if (pObject->isWindowType()) {
          // A window takes the pointer's events while it is over it or a button holds it there.
          m_pOver = static_cast<QWindow*>(pObject);
          m_position = static_cast<QMouseEvent*>(pEvent)->globalPos();
        }
        break;
      case QEvent::Enter:
        if (pObject->isWindowType()) {
          m_pOver = static_cast<QWindow*>(pObject);
          m_position = static_cast<QEnterEvent*>(pEvent)->screenPos().toPoint();
        }
        break;
      case QEvent::Leave:
        if (pObject->isWindowType() && m_pOver == pObject) m_pOver.clear();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  explicit CPointerWatch(QCoreApplication* pApp) : m_pApp(pApp) { pApp->installEventFilter(this); }

  QPointer<QCoreApplication> m_pApp;
  QPointer<QWindow> m_pOver;  // the window the pointer is over, none when it is elsewhere
  QPoint m_position;
};

void ApplyCursor() {
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (g_iShowCount < 0 || (g_bCursorSet && !ShapeOfHandle(g_hCurrentCursor, shape))) shape = Qt::BlankCursor;
  for (HWND h : TolvekPlatform::AllWindows()) {
    TolvekPlatform::SWindowRecord* r = TolvekPlatform::FindWindowRecord(h);
    if (r && r->pWindow && r->pWindow->cursor().shape() != shape) r->pWindow->setCursor(QCursor(shape));
  }
}
}  // namespace

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint || !HasGuiApplication()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CPointerWatch& watch = CPointerWatch::Of(QCoreApplication::instance());
  QPoint p;
  if (!watch.Known(p)) p = QCursor::pos();
  lpPoint->x = p.x();
  lpPoint->y = p.y();
  return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
  if (!HasGuiApplication()) return FALSE;
  QCursor::setPos(X, Y);
  CPointerWatch::Of(QCoreApplication::instance()).Moved(QPoint(X, Y));
  return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  // Only the standard cursors exist; a program's own cursor resources are not read.
  if (hInstance || !IS_INTRESOURCE(lpCursorName)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  switch (reinterpret_cast<uintptr_t>(lpCursorName)) {
    case 32512:
      return HandleOfShape(Qt::ArrowCursor);
    case 32513:
      return HandleOfShape(Qt::IBeamCursor);
    case 32514:
      return HandleOfShape(Qt::WaitCursor);
    case 32515:
      return HandleOfShape(Qt::CrossCursor);
    case 32646:
      return HandleOfShape(Qt::SizeAllCursor);
    case 32648:
      return HandleOfShape(Qt::ForbiddenCursor);
    case 32649:
      return HandleOfShape(Qt::PointingHandCursor);
    case 32650:
      return HandleOfShape(Qt::BusyCursor);
    default:
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
  }
}

HCURSOR SetCursor(HCURSOR hCursor) {
  HCURSOR previous = g_hCurrentCursor;
  g_hCurrentCursor = hCursor;
  g_bCursorSet = true;
  if (HasGuiApplication()) ApplyCursor();
  return previous;
}

int ShowCursor(BOOL bShow) {
  g_iShowCount += bShow ? 1 : -1;
  if (HasGuiApplication()) ApplyCursor();
  return g_iShowCount;
}

BOOL ClipCursor(const RECT*) { return TRUE; }

HWND SetCapture(HWND hWnd) {
  HWND previous = g_hCapture;
  g_hCapture = hWnd;
  return previous;
}

BOOL ReleaseCapture() {
  g_hCapture = nullptr;
  return TRUE;
}

HWND GetCapture() { return IsWindow(g_hCapture) ? g_hCapture : nullptr; }
