// The message loop: Qt's events first, then sent, queued, paint and timer messages in Windows' order.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <deque>
#include <future>
#include <string>

#include "platform/PathResolution.h"
#include "platform/TextConversion.h"
#include "platform/Win32Core.h"
#include "platform/Win32Input.h"
#include "platform/Win32Window.h"
#include "core/KeyState.h"
#include "core/MessageQueue.h"
#include "CFrameworkWindow.h"
#include "WindowRegistry.h"
#include "WindowInternals.h"

namespace TolvekPlatform {
namespace {

// Key presses taken from the queue lately, with the characters they typed.
struct STypedKey {
  MSG msg;
  std::wstring sText;
};
std::deque<STypedKey> g_typedKeys;
const size_t kTypedKeysKept = 32;

// The extra information of the message taken last (mouse input made from touch or a pen).
LPARAM g_lMessageExtraInfo = 0;

// A thread that takes messages: the windows' thread, or any thread while there is no Qt
// application object.
bool MayTakeMessages() { return !QCoreApplication::instance() || IsWindowThread(); }

void EnsureWakeUp() {
  static QAbstractEventDispatcher* s_pWired = nullptr;
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
  if (d == s_pWired && CMessageQueue::Instance().HasWakeUp()) return;
  s_pWired = d;
  QPointer<QAbstractEventDispatcher> guarded(d);
  CMessageQueue::Instance().SetWakeUp([guarded] {
    if (QAbstractEventDispatcher* p = guarded.data()) p->wakeUp();
  });
}

// Lets Qt handle its pending events: its own windows, widgets and timers, and the desktop
// events of the layer's windows, which become queued messages.
void PumpQt() {
  if (!QCoreApplication::instance()) return;
  EnsureWakeUp();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

LRESULT CallProcedure(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  SWindowRecord* r = FindWindowRecord(hWnd);
  if (!r || !r->pfnWndProc) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return r->pfnWndProc(hWnd, uMsg, wParam, lParam);
}

void DeliverSentMessages() {
  SSentMessage m;
  while (CMessageQueue::Instance().PopSent(m)) {
    const LRESULT result = IsLiveWindow(m.hWnd) ? CallProcedure(m.hWnd, m.uMsg, m.wParam, m.lParam) : 0;
    if (m.pReply) m.pReply->set_value(result);
  }
}

bool IsMouseInput(UINT uMsg) {
  return (uMsg >= WM_MOUSEFIRST && uMsg <= WM_MOUSELAST && uMsg != WM_MOUSEWHEEL && uMsg != WM_MOUSEHWHEEL);
}

bool IsInput(UINT uMsg) { return IsMouseInput(uMsg) || (uMsg >= WM_KEYFIRST && uMsg <= WM_KEYLAST); }

// The message to hand out now, in Windows' order: queued (posted and input), quit, paint, timer.
bool NextMessage(LPMSG lpMsg, HWND hWnd, UINT uMin, UINT uMax, bool bRemove, LPARAM* plExtraInfo) {
  CMessageQueue& queue = CMessageQueue::Instance();
  SQueuedMessage m;
  *plExtraInfo = 0;
  if (queue.Take(hWnd, uMin, uMax, bRemove, m)) {
    *lpMsg = m.msg;
    *plExtraInfo = m.lExtraInfo;
    if (bRemove) {
      if (IsInput(m.msg.message)) UpdateKeyStateFromMessage(m.msg);
      if ((m.msg.message == WM_KEYDOWN || m.msg.message == WM_SYSKEYDOWN) && !m.sText.empty()) {
        g_typedKeys.push_back({m.msg, m.sText});
        if (g_typedKeys.size() > kTypedKeysKept) g_typedKeys.pop_front();
      }
      // The window may change the cursor before the mouse message arrives, as on Windows.
      if (m.msg.hwnd && IsMouseInput(m.msg.message))
        SendMessageA(m.msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.msg.hwnd),
                     MAKELPARAM(HTCLIENT, m.msg.message));
    }
    return true;
  }
  int iExitCode = 0;
  const bool bAnyWindow = !hWnd || hWnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
  if (bAnyWindow && queue.TakeQuit(bRemove, iExitCode)) {
    *lpMsg = MSG{};
    lpMsg->message = WM_QUIT;
    lpMsg->wParam = static_cast<WPARAM>(iExitCode);
    lpMsg->time = GetTickCount();
    return true;
  }
  for (HWND h : AllWindows()) {
    SWindowRecord* r = FindWindowRecord(h);
    MSG paint{};
    paint.hwnd = h;
    paint.message = WM_PAINT;
    if (!r || !r->bInvalid || !r->pWindow || !r->pWindow->isVisible() ||
        !PassesFilter(paint, hWnd, uMin, uMax))
      continue;
    // Taken paints count as handled: a procedure that does not validate is not painted again and again.
    if (bRemove) r->bInvalid = false;
    paint.time = GetTickCount();
    *lpMsg = paint;
    return true;
  }
  MSG timerProbe{};
  timerProbe.message = WM_TIMER;
  timerProbe.hwnd = hWnd;
  STimer t;
  if (PassesFilter(timerProbe, hWnd, uMin, uMax) && queue.TakeDueTimer(hWnd, bRemove, t)) {
    *lpMsg = MSG{};
    lpMsg->hwnd = t.hWnd;
    lpMsg->message = WM_TIMER;
    lpMsg->wParam = t.uId;
    lpMsg->lParam = reinterpret_cast<LPARAM>(t.pfnProc);
    lpMsg->time = GetTickCount();
    return true;
  }
  return false;
}

BOOL Peek(LPMSG lpMsg, HWND hWnd, UINT uMin, UINT uMax, UINT wRemoveMsg) {
  if (!lpMsg || !MayTakeMessages()) return FALSE;
  PumpQt();
  DeliverSentMessages();
  const bool bRemove = (wRemoveMsg & PM_REMOVE) != 0;
  LPARAM lExtraInfo = 0;
  if (!NextMessage(lpMsg, hWnd, uMin, uMax, bRemove, &lExtraInfo)) return FALSE;
  if (bRemove) g_lMessageExtraInfo = lExtraInfo;
  if (lpMsg->pt.x == 0 && lpMsg->pt.y == 0 && QCoreApplication::instance()) GetCursorPos(&lpMsg->pt);
  if (bRemove) CMessageQueue::Instance().SetLastTaken(*lpMsg);
  return TRUE;
}

// Waits until something may have arrived: a Qt event or a message posted from another thread.
void WaitForSomething(unsigned uSeen) {
  if (QCoreApplication::instance()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  } else {
    CMessageQueue::Instance().WaitForChange(uSeen, 50);
  }
}

WCHAR FallbackCharacter(const MSG& msg) {
  const WPARAM vk = msg.wParam;
  const bool bShift = GetKeyState(VK_SHIFT) < 0;
  const bool bCaps = GetKeyState(VK_CAPITAL) & 1;
  if (vk >= 'A' && vk <= 'Z') return static_cast<WCHAR>((bShift != bCaps) ? vk : vk + 32);
  if (vk >= '0' && vk <= '9' && !bShift) return static_cast<WCHAR>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<WCHAR>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE:
      return L' ';
    case VK_RETURN:
      return L'\r';
    case VK_BACK:
      return L'\b';
    case VK_TAB:
      return L'\t';
    case VK_ESCAPE:
      return 0x1B;
    default:
      return 0;
  }
}

}  // namespace
}  // namespace TolvekPlatform

using namespace TolvekPlatform;

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  return Peek(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg || (hWnd && hWnd != reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) &&
                 !TolvekPlatform::IsLiveWindow(hWnd))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  if (!MayTakeMessages()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  for (;;) {
    const unsigned uSeen = CMessageQueue::Instance().ChangeCount();
    if (Peek(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE))
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    WaitForSomething(uSeen);
  }
}

BOOL WaitMessage() {
  MSG msg;
  for (;;) {
    const unsigned uSeen = CMessageQueue::Instance().ChangeCount();
    if (Peek(&msg, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
    WaitForSomething(uSeen);
  }
}

BOOL TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
  std::wstring text;
  for (auto it = g_typedKeys.rbegin(); it != g_typedKeys.rend(); ++it) {
    const MSG& k = it->msg;
    if (k.hwnd == lpMsg->hwnd && k.message == lpMsg->message && k.wParam == lpMsg->wParam &&
        k.lParam == lpMsg->lParam && k.time == lpMsg->time) {
      text = it->sText;
      break;
    }
  }
  if (text.empty()) {
    // A key message made by the program itself: the character from the key and Shift.
    const WCHAR c = FallbackCharacter(*lpMsg);
    if (c) text.assign(1, c);
  }
  if (text.empty()) return FALSE;
  // Characters come in front of everything else, in the order they were typed.
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    MSG c = *lpMsg;
    c.message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The window procedures of this layer are narrow (A) ones: characters in Windows-1252.
    const std::string cp = PlatformUtf8ToCp1252(PlatformWideToUtf8(std::wstring(1, *it).c_str()));
    c.wParam = cp.size() == 1 ? static_cast<unsigned char>(cp[0]) : static_cast<WPARAM>(*it);
    CMessageQueue::Instance().PostFront(c);
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    // Only a procedure that a live timer carries is called, never an address from a posted message.
    STimer t;
    if (CMessageQueue::Instance().FindTimer(lpMsg->hwnd, lpMsg->wParam, t) &&
        reinterpret_cast<LPARAM>(t.pfnProc) == lpMsg->lParam)
      t.pfnProc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  return CallProcedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd && !IsLiveWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SQueuedMessage m;
  m.msg.hwnd = hWnd;
  m.msg.message = Msg;
  m.msg.wParam = wParam;
  m.msg.lParam = lParam;
  m.msg.time = GetTickCount();
  CMessageQueue::Instance().Post(m);
  return TRUE;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!IsLiveWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (MayTakeMessages()) return CallProcedure(hWnd, Msg, wParam, lParam);
  SSentMessage m;
  m.hWnd = hWnd;
  m.uMsg = Msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.pReply = std::make_shared<std::promise<LRESULT>>();
  std::future<LRESULT> reply = m.pReply->get_future();
  CMessageQueue::Instance().PushSent(m);
  return reply.get();
}

void PostQuitMessage(int nExitCode) { CMessageQueue::Instance().PostQuit(nExitCode); }

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE:
    case WM_ERASEBKGND:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageA(hWnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(hWnd, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(hWnd, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(hWnd, SW_RESTORE);
          break;
        default:
          break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_PAINT:
      ValidateRect(hWnd, nullptr);
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_MOUSEACTIVATE:
      return 1;  // MA_ACTIVATE
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SWindowRecord* r = FindWindowRecord(hWnd);
        if (r && r->windowClass.hCursor) {
          SetCursor(r->windowClass.hCursor);
          return TRUE;
        }
      }
      return FALSE;
    default:
      return 0;
  }
}

LPARAM GetMessageExtraInfo() { return g_lMessageExtraInfo; }
