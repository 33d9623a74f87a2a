// CFrameworkWindow: the Qt window of an HWND, OpenGL-capable, turning its desktop events into window
// messages.
#include "CFrameworkWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include "platform/Win32Core.h"
#include "platform/Win32Input.h"
#include "core/KeyState.h"
#include "core/MessageQueue.h"
#include "GdiDeviceContext.h"
#include "KeyTranslation.h"
#include "WindowRegistry.h"
#include "input/PointerSource.h"

namespace TolvekPlatform {
namespace {

const int kSizeMoveSettleMs = 200;

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (buttons & Qt::BackButton) keys |= MK_XBUTTON1;
  if (buttons & Qt::ForwardButton) keys |= MK_XBUTTON2;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// The button messages of a Qt button: down, up, double click; 0 for other buttons.
void ButtonMessages(Qt::MouseButton b, UINT& down, UINT& up, UINT& dbl, WPARAM& x) {
  x = 0;
  switch (b) {
    case Qt::LeftButton:
      down = WM_LBUTTONDOWN, up = WM_LBUTTONUP, dbl = WM_LBUTTONDBLCLK;
      break;
    case Qt::RightButton:
      down = WM_RBUTTONDOWN, up = WM_RBUTTONUP, dbl = WM_RBUTTONDBLCLK;
      break;
    case Qt::MiddleButton:
      down = WM_MBUTTONDOWN, up = WM_MBUTTONUP, dbl = WM_MBUTTONDBLCLK;
      break;
    case Qt::BackButton:
    case Qt::ForwardButton:
      down = WM_XBUTTONDOWN, up = WM_XBUTTONUP, dbl = WM_XBUTTONDBLCLK;
      x = b == Qt::BackButton ? XBUTTON1 : XBUTTON2;
      break;
    default:
      down = up = dbl = 0;
  }
}

UINT VirtualKeyOfButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return VK_LBUTTON;
    case Qt::RightButton:
      return VK_RBUTTON;
    case Qt::MiddleButton:
      return VK_MBUTTON;
    case Qt::BackButton:
      return VK_XBUTTON1;
    case Qt::ForwardButton:
      return VK_XBUTTON2;
    default:
      return 0;
  }
}

LPARAM PointLParam(int x, int y) { return MAKELPARAM(static_cast<short>(x), static_cast<short>(y)); }

}  // namespace

CFrameworkWindow::CFrameworkWindow(HWND hWnd, QWindow* pParent) : QWindow(pParent), m_hWnd(hWnd) {
  // The surface can take an OpenGL 3.3 core context: a device shows its frames straight in the
  // window. The window's own framebuffer only receives finished pictures (a device draws into a
  // back buffer of its own, with its depth and stencil), so it has colour alone.
  setSurfaceType(QSurface::OpenGLSurface);
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(0);
  format.setStencilBufferSize(0);
  setFormat(format);
  m_sizeMoveEnd.setSingleShot(true);
  m_sizeMoveEnd.setInterval(kSizeMoveSettleMs);
  QObject::connect(&m_sizeMoveEnd, &QTimer::timeout, this, [this] {
    m_bInSizeMove = false;
    Deliver(WM_EXITSIZEMOVE, 0, 0, false);
  });
  QObject::connect(this, &QWindow::windowStateChanged, this,
                   [this](Qt::WindowState) { ReportGeometry(false); });
}

void CFrameworkWindow::Deliver(UINT uMsg, WPARAM wParam, LPARAM lParam, bool bSendNow) {
  if (bSendNow) {
    SendMessageA(m_hWnd, uMsg, wParam, lParam);
    return;
  }
  SSentMessage m;
  m.hWnd = m_hWnd;
  m.uMsg = uMsg;
  m.wParam = wParam;
  m.lParam = lParam;
  CMessageQueue::Instance().PushSent(m);
}

void CFrameworkWindow::ReportGeometry(bool bSendNow) {
  SWindowRecord* r = FindWindowRecord(m_hWnd);
  if (!r || r->bDestroying) return;
  const Qt::WindowStates states = windowStates();
  WPARAM state = SIZE_RESTORED;
  if (states & Qt::WindowMinimized)
    state = SIZE_MINIMIZED;
  else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
    state = SIZE_MAXIMIZED;
  const QRect g = geometry();
  const int w = state == SIZE_MINIMIZED ? 0 : g.width();
  const int h = state == SIZE_MINIMIZED ? 0 : g.height();
  const bool bSizeChanged = w != r->iReportedWidth || h != r->iReportedHeight || state != r->uReportedState;
  const bool bMoved = g.x() != r->iReportedX || g.y() != r->iReportedY;
  const bool bUserResize = !bSendNow && bSizeChanged && state == SIZE_RESTORED &&
                           r->uReportedState == SIZE_RESTORED && r->iReportedWidth >= 0;
  r->iReportedWidth = w;
  r->iReportedHeight = h;
  r->uReportedState = state;
  r->iReportedX = g.x();
  r->iReportedY = g.y();
  if (bUserResize) {
    if (!m_bInSizeMove) Deliver(WM_ENTERSIZEMOVE, 0, 0, false);
    m_bInSizeMove = true;
  }
  if (bSizeChanged) Deliver(WM_SIZE, state, PointLParam(w, h), bSendNow);
  if (bMoved) Deliver(WM_MOVE, 0, PointLParam(g.x(), g.y()), bSendNow);
  if (m_bInSizeMove) m_sizeMoveEnd.start();
}

bool CFrameworkWindow::event(QEvent* pEvent) {
  if (pEvent->type() == QEvent::UpdateRequest) InvalidateRect(m_hWnd, nullptr, FALSE);
  if (pEvent->type() == QEvent::Close) {
    // Closing from the desktop asks the window procedure, which decides (SC_CLOSE, then WM_CLOSE).
    pEvent->ignore();
    Deliver(WM_SYSCOMMAND, SC_CLOSE, 0, false);
    return true;
  }
  return QWindow::event(pEvent);
}

void CFrameworkWindow::exposeEvent(QExposeEvent*) {
  PlaceAgainOnceFramed(m_hWnd);
  ForgetWindowPictureShown(m_hWnd);
  if (isExposed()) InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CFrameworkWindow::resizeEvent(QResizeEvent*) {
  PlaceAgainOnceFramed(m_hWnd);
  ReportGeometry(false);
}

void CFrameworkWindow::moveEvent(QMoveEvent*) {
  PlaceAgainOnceFramed(m_hWnd);
  ReportGeometry(false);
}

void CFrameworkWindow::focusInEvent(QFocusEvent*) {
  ReportApplicationActive(true);  // WM_ACTIVATEAPP comes first, as on Windows
  Deliver(WM_ACTIVATE, WA_ACTIVE, 0, false);
  Deliver(WM_SETFOCUS, 0, 0, false);
}

void CFrameworkWindow::focusOutEvent(QFocusEvent*) {
  Deliver(WM_KILLFOCUS, 0, 0, false);
  Deliver(WM_ACTIVATE, WA_INACTIVE, 0, false);
}

void CFrameworkWindow::PostMouse(UINT uMsg, const QMouseEvent& event, WPARAM extra) {
  SQueuedMessage m;
  m.msg.hwnd = m_hWnd;
  m.msg.message = uMsg;
  m.msg.wParam = MouseKeys(event.buttons(), event.modifiers()) | (extra << 16);
  const QPoint local = event.localPos().toPoint();
  m.msg.lParam = PointLParam(local.x(), local.y());
  m.msg.time = GetTickCount();
  const QPoint global = event.globalPos();
  m.msg.pt = POINT{global.x(), global.y()};
  // Mouse input made from touch or a pen is marked as Windows marks it.
  if (event.source() != Qt::MouseEventNotSynthesized) m.lExtraInfo = SynthesisedMouseExtraInfo();
  CMessageQueue::Instance().Post(m, uMsg == WM_MOUSEMOVE);
}

void CFrameworkWindow::mousePressEvent(QMouseEvent* pEvent) {
  UINT down, up, dbl;
  WPARAM x;
  ButtonMessages(pEvent->button(), down, up, dbl, x);
  if (!down) return;
  // A click activates the window it lands in, also where no window manager does (unless another
  // application holds the keyboard, which only a window manager hands over).
  QWindow* pTop = this;
  while (pTop->parent()) pTop = pTop->parent();
  if (!pTop->isActive() && MayTakeForeground()) pTop->requestActivate();
  UpdateAsyncKeyState(VirtualKeyOfButton(pEvent->button()), true);
  PostMouse(down, *pEvent, x);
}

void CFrameworkWindow::mouseReleaseEvent(QMouseEvent* pEvent) {
  UINT down, up, dbl;
  WPARAM x;
  ButtonMessages(pEvent->button(), down, up, dbl, x);
  if (!up) return;
  UpdateAsyncKeyState(VirtualKeyOfButton(pEvent->button()), false);
  PostMouse(up, *pEvent, x);
}

void CFrameworkWindow::mouseDoubleClickEvent(QMouseEvent* pEvent) {
  // Qt reports the second press and then the double click; Windows reports the second
  // press as a double click, and only to classes that ask for it.
  SWindowRecord* r = FindWindowRecord(m_hWnd);
  if (!r || !(r->windowClass.uStyle & CS_DBLCLKS)) return;
  UINT down, up, dbl;
  WPARAM x;
  ButtonMessages(pEvent->button(), down, up, dbl, x);
  if (down && !CMessageQueue::Instance().MakeDoubleClick(m_hWnd, down, dbl)) PostMouse(dbl, *pEvent, x);
}

void CFrameworkWindow::mouseMoveEvent(QMouseEvent* pEvent) { PostMouse(WM_MOUSEMOVE, *pEvent); }

void CFrameworkWindow::wheelEvent(QWheelEvent* pEvent) {
  const QPoint angle = pEvent->angleDelta();
  const WPARAM keys = MouseKeys(pEvent->buttons(), pEvent->modifiers());
  const QPoint global = pEvent->globalPosition().toPoint();
  auto post = [&](UINT uMsg, int delta) {
    SQueuedMessage m;
    m.msg.hwnd = m_hWnd;
    m.msg.message = uMsg;
    m.msg.wParam = MAKEWPARAM(keys, static_cast<short>(delta));
    m.msg.lParam = PointLParam(global.x(), global.y());  // screen coordinates, as on Windows
    m.msg.time = GetTickCount();
    m.msg.pt = POINT{global.x(), global.y()};
    CMessageQueue::Instance().Post(m);
  };
  if (angle.y()) post(WM_MOUSEWHEEL, angle.y());
  if (angle.x()) post(WM_MOUSEHWHEEL, angle.x());
}

void CFrameworkWindow::PostKey(QKeyEvent& event, bool bDown) {
  const STranslatedKey key = TranslateKey(event);
  if (!key.uVirtualKey) return;
  const bool bAlt = (event.modifiers() & Qt::AltModifier) != 0 || (key.uVirtualKey == VK_MENU && bDown);
  const bool bCtrl = (event.modifiers() & Qt::ControlModifier) != 0;
  // Alt without Ctrl (and F10) makes a system key, as on Windows.
  const bool bSystem = (bAlt && !bCtrl) || key.uVirtualKey == VK_F10;
  SQueuedMessage m;
  m.msg.hwnd = m_hWnd;
  m.msg.message = bDown ? (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSystem ? WM_SYSKEYUP : WM_KEYUP);
  m.msg.wParam = key.uVirtualKey;
  m.msg.lParam = KeyMessageLParam(key, bDown, event.isAutoRepeat(), bAlt);
  m.msg.time = GetTickCount();
  POINT pt{};
  GetCursorPos(&pt);
  m.msg.pt = pt;
  if (bDown) m.sText = event.text().toStdWString();
  UpdateAsyncKeyState(key.uVirtualKey, bDown);
  UpdateAsyncKeyState(SidedModifierKey(key.uVirtualKey, m.msg.lParam), bDown);
  CMessageQueue::Instance().Post(m);
}

void CFrameworkWindow::keyPressEvent(QKeyEvent* pEvent) { PostKey(*pEvent, true); }

void CFrameworkWindow::keyReleaseEvent(QKeyEvent* pEvent) { PostKey(*pEvent, false); }

}  // namespace TolvekPlatform
