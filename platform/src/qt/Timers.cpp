// Window timers: a Qt timer per Win32 timer marks it due; the message loop hands out WM_TIMER.
#include <QObject>
#include <QTimer>

#include <map>
#include <utility>

#include "platform/Win32Core.h"
#include "platform/Win32Window.h"
#include "core/MessageQueue.h"
#include "WindowRegistry.h"

namespace TolvekPlatform {
namespace {

const UINT kMinimumElapse = 10;  // USER_TIMER_MINIMUM
UINT_PTR g_nextThreadTimerId = 0x7000;

std::map<std::pair<HWND, UINT_PTR>, QTimer*>& QtTimers() {
  static auto* m = new std::map<std::pair<HWND, UINT_PTR>, QTimer*>();
  return *m;
}

void Drop(HWND hWnd, UINT_PTR uId) {
  auto it = QtTimers().find({hWnd, uId});
  if (it == QtTimers().end()) return;
  it->second->stop();
  it->second->deleteLater();
  QtTimers().erase(it);
}

}  // namespace

void ReleaseAllTimers() {
  for (auto& entry : QtTimers()) delete entry.second;
  QtTimers().clear();
}

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (!IsWindowThread() || (hWnd && !TolvekPlatform::IsLiveWindow(hWnd))) {
    SetLastError(hWnd ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED);
    return 0;
  }
  UINT_PTR uId = nIDEvent;
  if (!hWnd) {
    // A thread timer: a new id unless the given one is a live thread timer.
    if (!uId || !QtTimers().count({nullptr, uId})) uId = g_nextThreadTimerId++;
  }
  Drop(hWnd, uId);
  STimer t;
  t.hWnd = hWnd;
  t.uId = uId;
  t.pfnProc = lpTimerFunc;
  CMessageQueue::Instance().AddTimer(t);
  auto* timer = new QTimer();
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(static_cast<int>(std::max(uElapse, kMinimumElapse)));
  QObject::connect(timer, &QTimer::timeout,
                   [hWnd, uId] { CMessageQueue::Instance().MarkTimerDue(hWnd, uId); });
  timer->start();
  QtTimers()[{hWnd, uId}] = timer;
  // SetTimer answers a window timer with a non-zero value, also for id 0.
  return hWnd ? (uId ? uId : 1) : uId;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  const bool bKnown = CMessageQueue::Instance().KillTimer(hWnd, uIDEvent);
  if (IsWindowThread()) Drop(hWnd, uIDEvent);
  if (!bKnown) SetLastError(ERROR_INVALID_PARAMETER);
  return bKnown ? TRUE : FALSE;
}
