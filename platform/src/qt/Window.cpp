// Windows: creation and destruction, showing, placing, styles, texts, owners, focus and painting.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/Win32CommonDialogs.h"
#include "platform/Win32Core.h"
#include "platform/Win32Gdi.h"
#include "platform/Win32Input.h"
#include "platform/Win32System.h"
#include "platform/Win32Window.h"
#include "core/MessageQueue.h"
#include "CFrameworkWindow.h"
#include "GdiDeviceContext.h"
#include "WindowRegistry.h"
#include "WindowInternals.h"

namespace TolvekPlatform {
namespace {

// g_bApplicationActiveReported holds the last state sent as WM_ACTIVATEAPP, so a repeated report
// sends nothing; g_bStateWatched makes WatchApplicationState connect only once. ReleaseAllWindows
// resets both.
bool g_bApplicationActiveReported = false;
bool g_bStateWatched = false;

// Looks up the record and sets ERROR_INVALID_WINDOW_HANDLE when the handle names no window, so
// callers only need to return.
SWindowRecord* RecordOrError(HWND hWnd) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  if (!r) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return r;
}

bool IsFrameless(DWORD dwStyle) {
  // A child counts as frameless because it sits inside its parent. A popup is frameless only
  // without any caption, thick frame, border or dialog frame bit, so WS_POPUP | WS_BORDER is
  // framed.
  if (dwStyle & WS_CHILD) return true;
  if (!(dwStyle & WS_POPUP)) return false;  // overlapped windows always have a caption
  return (dwStyle & (WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME)) == 0;
}

// Qt window flags for Win32 styles.
void ApplyStyle(SWindowRecord& r) {
  // Only top-level windows get Qt window flags; children keep the flags they were made with.
  if (!r.pWindow || (r.dwStyle & WS_CHILD)) return;
  Qt::WindowFlags flags = Qt::Window;
  if (IsFrameless(r.dwStyle)) flags |= Qt::FramelessWindowHint;
  if (r.dwExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (r.dwExStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
  // Flags are set only when they change; if setting them leaves a shown window hidden, it is shown
  // again so the style change does not alter visibility.
  if (flags != r.pWindow->flags()) {
    const bool bVisible = r.pWindow->isVisible();
    r.pWindow->setFlags(flags);
    if (bVisible && !r.pWindow->isVisible()) r.pWindow->setVisible(true);
  }
}

QRect DefaultGeometry() {
  // The default rectangle is three quarters of the primary screen's available area, centred; an
  // area of 1920x1040 at (0, 0) gives (240, 130) with size 1440x780. Without a screen, 1024x768 is
  // assumed.
  QScreen* s = QGuiApplication::primaryScreen();
  const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  return QRect(avail.x() + avail.width() / 8, avail.y() + avail.height() / 8, avail.width() * 3 / 4,
               avail.height() * 3 / 4);
}

// Places the window's frame at (x, y) with the whole window's size w x h.
void Place(SWindowRecord& r, int x, int y, int w, int h, bool bMove, bool bSize) {
  QWindow* q = r.pWindow;
  const bool bFramed = !IsFrameless(r.dwStyle);
  const QMargins m = bFramed ? q->frameMargins() : QMargins();
  // A window manager frames a window only once it is shown: until then the frame rectangle asked
  // for is kept, and the window is placed again when its frame is known.
  if (bFramed && m.isNull()) {
    const QRect f = q->frameGeometry();
    r.bFramePending = true;
    // The frame rectangle asked for is recorded, keeping the current frame's position or size for
    // whichever part is not being changed, so that PlaceAgainOnceFramed can apply all four values
    // later.
    r.iPlacedX = bMove ? x : f.x();
    r.iPlacedY = bMove ? y : f.y();
    r.iPlacedWidth = bSize ? w : f.width();
    r.iPlacedHeight = bSize ? h : f.height();
  } else {
    r.bFramePending = false;
  }
  // Win32 sizes include the frame, while resize takes the inside: w = 800, h = 600 with margins 1,
  // 30, 1, 1 gives 798 x 569. Results below zero become 0.
  if (bSize) q->resize(std::max(0, w - m.left() - m.right()), std::max(0, h - m.top() - m.bottom()));
  if (bMove) {
    // A child is positioned relative to its parent's window; a top-level window by its frame's top
    // left.
    if (r.dwStyle & WS_CHILD)
      q->setPosition(x, y);
    else
      q->setFramePosition(QPoint(x, y));
  }
}

// Declared ahead because DestroyOne and DestroyDependents call each other.
void DestroyOne(HWND hWnd);

void DestroyDependents(HWND hWnd) {
  for (HWND other : AllWindows()) {
    SWindowRecord* o = FindWindowRecord(other);
    // Children and owned windows both go with their window; those already marked bDestroying are
    // skipped, which ends the recursion.
    if (o && !o->bDestroying && (o->hParent == hWnd || o->hOwner == hWnd)) DestroyOne(other);
  }
}

void DestroyOne(HWND hWnd) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  if (!r || r->bDestroying) return;
  // The mark is set first, so DestroyWindow calls made from the window procedure or from
  // dependents during this teardown return at once.
  r->bDestroying = true;
  if (r->pWindow) r->pWindow->hide();
  // Dependents are destroyed, and get their WM_DESTROY, before this window gets its own.
  DestroyDependents(hWnd);
  SendMessageA(hWnd, WM_DESTROY, 0, 0);
  SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
  if (GetCapture() == hWnd) ReleaseCapture();
  CMessageQueue::Instance().RemoveWindow(hWnd);
  ReleaseWindowPicture(hWnd);
  // The record is looked up again after the messages, since the window procedure has run in
  // between.
  r = FindWindowRecord(hWnd);
  if (r && r->pWindow) {
    // Qt may still hold the window in a pending event; it goes at the next turn of the loop.
    r->pWindow->destroy();
    r->pWindow->deleteLater();
    r->pWindow = nullptr;
  }
  // Unregistered last, so that handlers of WM_DESTROY and WM_NCDESTROY still find the window.
  UnregisterWindowRecord(hWnd);
}

void WatchApplicationState() {
  if (g_bStateWatched) return;
  g_bStateWatched = true;
  // Every change of state is passed on; ReportApplicationActive drops repeats.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
    ReportApplicationActive(state == Qt::ApplicationActive);
  });
}

}  // namespace

void PlaceAgainOnceFramed(HWND hWnd) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  // Does nothing unless a placement is still pending for a framed, live window.
  if (!r || !r->pWindow || !r->bFramePending || r->bDestroying || IsFrameless(r->dwStyle)) return;
  QWindow* q = r->pWindow;
  // The placement waits while the window has no margins yet, or is in any state other than normal;
  // bFramePending then stays set, so a later call can still apply it.
  if (q->frameMargins().isNull() || q->windowStates() != Qt::WindowNoState) return;
  Place(*r, r->iPlacedX, r->iPlacedY, r->iPlacedWidth, r->iPlacedHeight, true, true);
}

void ReportApplicationActive(bool bActive) {
  if (bActive == g_bApplicationActiveReported) return;
  g_bApplicationActiveReported = bActive;
  // WM_ACTIVATEAPP is queued as a sent message to each live top-level window; children get none.
  for (HWND h : AllWindows()) {
    SWindowRecord* r = FindWindowRecord(h);
    if (!r || r->bDestroying || (r->dwStyle & WS_CHILD)) continue;
    SSentMessage m;
    m.hWnd = h;
    m.uMsg = WM_ACTIVATEAPP;
    m.wParam = bActive ? TRUE : FALSE;
    CMessageQueue::Instance().PushSent(m);
  }
}

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                     LPVOID lpParam) {
  // Windows are made only on the window thread under a GUI application; otherwise nothing is
  // created and the error is ERROR_ACCESS_DENIED.
  if (!IsWindowThread() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto record = std::make_unique<SWindowRecord>();
  // An unknown class fails before anything is registered.
  if (!FindWindowClass(lpClassName, record->windowClass)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  SWindowRecord* parent = hWndParent ? FindWindowRecord(hWndParent) : nullptr;
  if (hWndParent && !parent) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A child needs an existing parent window.
  if ((dwStyle & WS_CHILD) && !parent) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WatchApplicationState();
  record->pfnWndProc = record->windowClass.pfnWndProc;
  // Visible, minimized and maximized bits are left out of the stored style; ShowWindow applies
  // them at the end, and GetWindowLongPtrA rebuilds them from the Qt window's state.
  record->dwStyle = dwStyle & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  record->dwExStyle = dwExStyle;
  record->sTitle = lpWindowName ? lpWindowName : "";
  // For a child, hMenu carries the control id instead of a menu.
  record->hMenu = (dwStyle & WS_CHILD) ? nullptr : hMenu;
  record->lId = (dwStyle & WS_CHILD) ? reinterpret_cast<LONG_PTR>(hMenu) : 0;
  record->hInstance = hInstance;
  record->dwThreadId = GetCurrentThreadId();
  // hWndParent is the parent of a child but the owner of a top-level window.
  if (dwStyle & WS_CHILD)
    record->hParent = hWndParent;
  else
    record->hOwner = hWndParent;
  // The extra bytes are zero-filled, as many as the class's iWndExtra.
  record->extraBytes.assign(static_cast<size_t>(record->windowClass.iWndExtra), 0);
  SWindowRecord* r = record.get();
  // The handle is registered before the Qt window is made and any message is sent, so the window
  // procedure can use it from the first message on.
  HWND hWnd = RegisterWindowRecord(std::move(record));

  // A child's Qt window is embedded in its parent's Qt window; an owned top-level window gets its
  // owner's window as transient parent instead.
  r->pWindow = new CFrameworkWindow(hWnd, (dwStyle & WS_CHILD) ? parent->pWindow : nullptr);
  if (!(dwStyle & WS_CHILD) && parent && parent->pWindow) r->pWindow->setTransientParent(parent->pWindow);
  r->pWindow->setTitle(QString::fromUtf8(r->sTitle.c_str()));
  ApplyStyle(*r);
  const QRect def = DefaultGeometry();
  // CW_USEDEFAULT in X chooses both coordinates, and in nWidth both sizes; Y and nHeight are then
  // ignored.
  const int x = X == CW_USEDEFAULT ? def.x() : X, y = X == CW_USEDEFAULT ? def.y() : Y;
  const int w = nWidth == CW_USEDEFAULT ? def.width() : nWidth;
  const int h = nWidth == CW_USEDEFAULT ? def.height() : nHeight;
  Place(*r, x, y, w, h, true, true);

  // Fields go in CREATESTRUCTA's own order, which puts height before width and y before x. The
  // style passed keeps the bits the stored one lacks, and a class given as an atom is passed as
  // null.
  CREATESTRUCTA cs{lpParam,
                   hInstance,
                   hMenu,
                   hWndParent,
                   h,
                   w,
                   y,
                   x,
                   static_cast<LONG>(dwStyle),
                   lpWindowName,
                   IS_INTRESOURCE(lpClassName) ? nullptr : lpClassName,
                   dwExStyle};
  MINMAXINFO mmi{};
  // WM_GETMINMAXINFO comes before WM_NCCREATE; its minimum size is used only when the message was
  // handled (returned 0), the window still lives, the width is positive and the window is
  // top-level.
  if (SendMessageA(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)) == 0 && IsLiveWindow(hWnd) &&
      mmi.ptMinTrackSize.x > 0 && !(dwStyle & WS_CHILD))
    r->pWindow->setMinimumSize(QSize(mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y));
  // Liveness is checked after each message because the window procedure may destroy the window;
  // WM_NCCREATE returning false or WM_CREATE returning -1 destroys it and returns null.
  if (!IsLiveWindow(hWnd) || !SendMessageA(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      !IsLiveWindow(hWnd) || SendMessageA(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 ||
      !IsLiveWindow(hWnd)) {
    DestroyWindow(hWnd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  r = FindWindowRecord(hWnd);
  r->pWindow->ReportGeometry(true);
  // The WS_VISIBLE, WS_MAXIMIZE and WS_MINIMIZE bits given at creation become the matching
  // ShowWindow call, maximize taking precedence.
  if (IsLiveWindow(hWnd) && (dwStyle & WS_VISIBLE)) {
    if (dwStyle & WS_MAXIMIZE)
      ShowWindow(hWnd, SW_SHOWMAXIMIZED);
    else if (dwStyle & WS_MINIMIZE)
      ShowWindow(hWnd, SW_SHOWMINIMIZED);
    else
      ShowWindow(hWnd, SW_SHOW);
  }
  // Set explicitly, so callers see success even after messages whose handlers set other errors.
  SetLastError(ERROR_SUCCESS);
  return hWnd;
}

BOOL DestroyWindow(HWND hWnd) {
  if (!RecordOrError(hWnd)) return FALSE;
  DestroyOne(hWnd);
  return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r || !r->pWindow) return FALSE;
  QWindow* q = r->pWindow;
  // Like Win32, the result is the visibility before the call, not success.
  const BOOL bWasVisible = q->isVisible() ? TRUE : FALSE;
  const bool bShow = nCmdShow != SW_HIDE;
  // WM_SHOWWINDOW is sent only when visibility actually changes, and before it changes.
  if (bShow != (bWasVisible != FALSE)) SendMessageA(hWnd, WM_SHOWWINDOW, bShow ? TRUE : FALSE, 0);
  r = FindWindowRecord(hWnd);
  // If the handler destroyed the window, the earlier visibility is returned and nothing more is
  // done.
  if (!r || !r->pWindow) return bWasVisible;
  switch (nCmdShow) {
    case SW_HIDE:
      q->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      q->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      q->showMaximized();
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      q->showNormal();
      break;
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE, SW_SHOWDEFAULT keep the window's state
      if (!q->isVisible()) q->setVisible(true);
      break;
  }
  // A window left visible is marked for a full repaint.
  if (q->isVisible()) InvalidateRect(hWnd, nullptr, TRUE);
  // A top-level window shown with a command that activates becomes the active window, as far as
  // the foreground rule allows: the first window of a program started from the desktop does.
  const bool bActivates = nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWMAXIMIZED || nCmdShow == SW_SHOW ||
                          nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWDEFAULT;
  // Activation happens only on the change from hidden to shown, and never for children.
  if (bActivates && !bWasVisible && q->isVisible() && !(r->dwStyle & WS_CHILD) && MayTakeForeground())
    q->requestActivate();
  if (SWindowRecord* after = FindWindowRecord(hWnd)) after->pWindow->ReportGeometry(true);
  return bWasVisible;
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  SWindowRecord* r = RecordOrError(hWnd);
  // A dialog of the layer backed by a widget instead of a QWindow: only moving and sizing are
  // honoured, while z-order and show or hide flags are ignored.
  if (r && !r->pWindow && r->pWidget) {
    // A dialog of the layer: the frame's top left and the whole size, as for other windows.
    if (!(uFlags & SWP_NOMOVE)) r->pWidget->move(X, Y);
    if (!(uFlags & SWP_NOSIZE)) {
      const QRect frame = r->pWidget->frameGeometry(), inner = r->pWidget->geometry();
      // The widget's resize excludes its frame: with a frame 2 pixels wider than the inside, cx =
      // 400 gives an inside width of 398.
      r->pWidget->resize(std::max(0, cx - (frame.width() - inner.width())),
                         std::max(0, cy - (frame.height() - inner.height())));
    }
    return TRUE;
  }
  if (!r || !r->pWindow) return FALSE;
  if (!(uFlags & SWP_NOZORDER)) {
    // HWND_TOPMOST and HWND_NOTOPMOST switch WS_EX_TOPMOST and restyle only on a real change;
    // afterwards HWND_BOTTOM lowers the window, and every other value except HWND_NOTOPMOST raises
    // it.
    if (hWndInsertAfter == HWND_TOPMOST || hWndInsertAfter == HWND_NOTOPMOST) {
      const DWORD before = r->dwExStyle;
      if (hWndInsertAfter == HWND_TOPMOST)
        r->dwExStyle |= WS_EX_TOPMOST;
      else
        r->dwExStyle &= ~WS_EX_TOPMOST;
      if (before != r->dwExStyle) ApplyStyle(*r);
    }
    if (hWndInsertAfter == HWND_BOTTOM)
      r->pWindow->lower();
    else if (hWndInsertAfter != HWND_NOTOPMOST)
      r->pWindow->raise();
  }
  if (uFlags & SWP_FRAMECHANGED) ApplyStyle(*r);
  // Place runs even with both SWP_NOMOVE and SWP_NOSIZE; for a framed window not yet framed it
  // then records the current frame as the pending placement.
  Place(*r, X, Y, cx, cy, !(uFlags & SWP_NOMOVE), !(uFlags & SWP_NOSIZE));
  if ((uFlags & SWP_SHOWWINDOW) && !r->pWindow->isVisible()) ShowWindow(hWnd, SW_SHOWNA);
  if ((uFlags & SWP_HIDEWINDOW) && r->pWindow && r->pWindow->isVisible()) ShowWindow(hWnd, SW_HIDE);
  if (SWindowRecord* after = FindWindowRecord(hWnd)) after->pWindow->ReportGeometry(true);
  return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (r && !r->pWindow && r->pWidget && lpRect) {
    const QRect g = r->pWidget->frameGeometry();
    *lpRect = RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    return TRUE;
  }
  if (!r || !r->pWindow || !lpRect) return FALSE;
  QRect g = r->pWindow->geometry();
  // A child reports its own size at the screen position of its top left, a framed top-level window
  // its frame rectangle, and a frameless one its geometry.
  if (r->dwStyle & WS_CHILD) {
    g.moveTopLeft(r->pWindow->mapToGlobal(QPoint(0, 0)));
  } else if (!IsFrameless(r->dwStyle)) {
    g = r->pWindow->frameGeometry();
  }
  *lpRect = RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r || !r->pWindow || !lpRect) return FALSE;
  *lpRect = RECT{0, 0, r->pWindow->width(), r->pWindow->height()};
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r || !r->pWindow || !lpPoint) return FALSE;
  const QPoint p = r->pWindow->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
  *lpPoint = POINT{p.x(), p.y()};
  return TRUE;
}

static BOOL IsMinimized(HWND hWnd) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  return r && r->pWindow && (r->pWindow->windowStates() & Qt::WindowMinimized) ? TRUE : FALSE;
}

static BOOL IsMaximized(HWND hWnd) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  return r && r->pWindow && (r->pWindow->windowStates() & Qt::WindowMaximized) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r) return 0;
  switch (nIndex) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(r->pfnWndProc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(r->hInstance);
    case GWLP_HWNDPARENT:
      // GWLP_HWNDPARENT answers the parent of a child and the owner of a top-level window.
      return reinterpret_cast<LONG_PTR>(r->hParent ? r->hParent : r->hOwner);
    case GWLP_USERDATA:
      return r->lUserData;
    case GWLP_ID:
      return r->lId;
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(r->dwExStyle);
    case GWL_STYLE: {
      DWORD style = r->dwStyle;
      // The visible, minimized and maximized bits come from the Qt window's live state, not from
      // the stored style.
      if (r->pWindow && r->pWindow->isVisible()) style |= WS_VISIBLE;
      if (IsMinimized(hWnd)) style |= WS_MINIMIZE;
      if (IsMaximized(hWnd)) style |= WS_MAXIMIZE;
      // Going through LONG keeps the 32-bit style's sign, so a style with WS_POPUP is negative in
      // the pointer-wide form, just as in the 32-bit one.
      return static_cast<LONG_PTR>(static_cast<LONG>(style));
    }
    default:
      // Any other non-negative index reads the window's extra bytes, and the whole LONG_PTR must
      // fit: with 12 extra bytes and an 8-byte LONG_PTR, index 8 fails.
      if (nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(LONG_PTR) <= r->extraBytes.size()) {
        LONG_PTR v = 0;
        std::memcpy(&v, &r->extraBytes[static_cast<size_t>(nIndex)], sizeof v);
        return v;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r) return 0;
  // The previous value is read through the getter, so for GWL_STYLE it includes the live
  // visibility and state bits.
  const LONG_PTR previous = GetWindowLongPtrA(hWnd, nIndex);
  switch (nIndex) {
    case GWLP_WNDPROC:
      r->pfnWndProc = reinterpret_cast<WNDPROC>(dwNewLong);
      break;
    case GWLP_HINSTANCE:
      r->hInstance = reinterpret_cast<HINSTANCE>(dwNewLong);
      break;
    case GWLP_HWNDPARENT: {
      // For a top-level window this sets the owner, as Windows does.
      if (r->dwStyle & WS_CHILD) break;
      r->hOwner = reinterpret_cast<HWND>(dwNewLong);
      SWindowRecord* owner = FindWindowRecord(r->hOwner);
      if (r->pWindow) r->pWindow->setTransientParent(owner ? owner->pWindow : nullptr);
      break;
    }
    case GWLP_USERDATA:
      r->lUserData = dwNewLong;
      break;
    case GWLP_ID:
      r->lId = dwNewLong;
      break;
    case GWL_EXSTYLE:
      r->dwExStyle = static_cast<DWORD>(dwNewLong);
      ApplyStyle(*r);
      break;
    case GWL_STYLE:
      // Visibility and window state follow ShowWindow, not the style bits, as on Windows.
      r->dwStyle = static_cast<DWORD>(dwNewLong) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
      ApplyStyle(*r);
      break;
    default:
      if (nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(LONG_PTR) <= r->extraBytes.size()) {
        std::memcpy(&r->extraBytes[static_cast<size_t>(nIndex)], &dwNewLong, sizeof dwNewLong);
        break;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  // Success is set explicitly so callers can tell a previous value of 0 from a failure.
  SetLastError(ERROR_SUCCESS);
  return previous;
}

LONG GetWindowLongA(HWND hWnd, int nIndex) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  // An index inside the extra bytes reads only 4 bytes here, so the last LONG of an area too short
  // for a LONG_PTR is still readable; other indices go through the pointer-wide getter.
  if (r && nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(LONG) <= r->extraBytes.size()) {
    LONG v = 0;
    std::memcpy(&v, &r->extraBytes[static_cast<size_t>(nIndex)], sizeof v);
    return v;
  }
  return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  // Writes exactly 4 extra bytes and returns the 4 bytes they replace.
  if (r && nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(LONG) <= r->extraBytes.size()) {
    LONG previous = 0;
    std::memcpy(&previous, &r->extraBytes[static_cast<size_t>(nIndex)], sizeof previous);
    std::memcpy(&r->extraBytes[static_cast<size_t>(nIndex)], &dwNewLong, sizeof dwNewLong);
    return previous;
  }
  // Styles are 32-bit values: the sign must not spread into the pointer-wide form.
  const LONG_PTR value = (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
                             ? static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))
                             : static_cast<LONG_PTR>(dwNewLong);
  return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, value));
}

BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  if (!lpfn) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The list is taken first: the callback may create or destroy windows.
  for (HWND hWnd : AllWindows()) {
    const SWindowRecord* r = FindWindowRecord(hWnd);
    // Only top-level windows made on the given thread are enumerated; a false return from the
    // callback ends the walk and returns FALSE.
    if (!r || r->dwThreadId != dwThreadId || (r->dwStyle & WS_CHILD)) continue;
    if (!lpfn(hWnd, lParam)) return FALSE;
  }
  return TRUE;
}

HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  for (HWND hWnd : AllWindows()) {
    const SWindowRecord* r = FindWindowRecord(hWnd);
    if (!r || (r->dwStyle & WS_CHILD)) continue;
    // Null arguments match any window; the title is compared exactly, the class name without
    // regard to case, and the first match in AllWindows order is returned.
    if (lpWindowName && r->sTitle != lpWindowName) continue;
    if (lpClassName && QString::compare(QString::fromUtf8(r->windowClass.sName.c_str()),
                                        QString::fromUtf8(lpClassName), Qt::CaseInsensitive) != 0)
      continue;
    return hWnd;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HWND GetParent(HWND hWnd) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r) return nullptr;
  if (r->dwStyle & WS_CHILD) return r->hParent;
  // A top-level window that is not a popup has no parent here, even when it has an owner.
  return (r->dwStyle & WS_POPUP) ? r->hOwner : nullptr;
}

HMENU GetMenu(HWND hWnd) {
  SWindowRecord* r = RecordOrError(hWnd);
  return r ? r->hMenu : nullptr;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  SWindowRecord* r = RecordOrError(hWnd);
  // Child windows cannot have a menu.
  if (!r || (r->dwStyle & WS_CHILD)) return FALSE;
  r->hMenu = hMenu;
  return TRUE;
}

// The rectangle and the erase flag are ignored: the whole window becomes invalid.
BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) {
  if (!hWnd) {  // every window, as Windows does for a null window
    for (HWND h : AllWindows())
      if (SWindowRecord* r = FindWindowRecord(h)) r->bInvalid = true;
    return TRUE;
  }
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r) return FALSE;
  // The queue is woken only when the window turns invalid, so repeated invalidations wake it once.
  // The null-window case above marks windows without waking it.
  if (!r->bInvalid) {
    r->bInvalid = true;
    // Wake a waiting GetMessage: the paint is due as soon as nothing else waits.
    CMessageQueue::Instance().Notify();
  }
  return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT*) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r) return FALSE;
  r->bInvalid = false;
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r) return FALSE;
  // WM_PAINT is sent directly only for an invalid, visible window, and the window is marked valid
  // before the message is sent.
  if (r->bInvalid && r->pWindow && r->pWindow->isVisible()) {
    r->bInvalid = false;
    SendMessageA(hWnd, WM_PAINT, 0, 0);
  }
  return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  SWindowRecord* r = RecordOrError(hWnd);
  if (!r || !lpPaint) return nullptr;
  // The structure is zeroed, so fErase is always false, and rcPaint is set to the whole client
  // area.
  std::memset(lpPaint, 0, sizeof *lpPaint);
  GetClientRect(hWnd, &lpPaint->rcPaint);
  r->bInvalid = false;
  lpPaint->hdc = GetDC(hWnd);
  return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!RecordOrError(hWnd)) return FALSE;
  if (lpPaint && lpPaint->hdc) ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}

namespace TolvekPlatform {
// Destroys the Qt side of every window when the application object goes (no messages then).
void ReleaseAllWindows() {
  // No WM_DESTROY is sent here, and each Qt window is deleted at once rather than at the loop's
  // next turn.
  for (HWND h : AllWindows()) {
    ReleaseWindowPicture(h);
    SWindowRecord* r = FindWindowRecord(h);
    if (r && r->pWindow) {
      delete r->pWindow;
      r->pWindow = nullptr;
    }
    CMessageQueue::Instance().RemoveWindow(h);
    UnregisterWindowRecord(h);
  }
  // Cleared so that a later application object connects to its state changes and reports its first
  // activation again.
  g_bStateWatched = false;
  g_bApplicationActiveReported = false;
}
}  // namespace TolvekPlatform
