// CMessageQueue: the message queue of the thread that owns the windows: posted and input messages, sent
// messages, timers, quit.
#include "MessageQueue.h"

#include <algorithm>
#include <chrono>

namespace TolvekPlatform {

bool PassesFilter(const MSG& msg, HWND hFilter, UINT uMin, UINT uMax) {
  // A filter of -1 passes only messages with no window. A null filter passes any window, and any
  // other filter needs that exact window.
  if (hFilter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
    if (msg.hwnd) return false;
  } else if (hFilter && msg.hwnd != hFilter) {
    return false;
  }
  // When uMin and uMax are both 0, no range applies. Otherwise the range is inclusive: uMin 0x100
  // with uMax 0x108 passes 0x100 and 0x108.
  if (uMin == 0 && uMax == 0) return true;
  return msg.message >= uMin && msg.message <= uMax;
}

CMessageQueue& CMessageQueue::Instance() {
  static auto* q = new CMessageQueue();  // never destroyed: threads may post during exit
  return *q;
}

// Notify calls this wake-up after it signals m_posted, for a waiter that does not sleep on the
// condition.
void CMessageQueue::SetWakeUp(std::function<void()> wakeUp) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_wakeUp = std::move(wakeUp);
}

bool CMessageQueue::HasWakeUp() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<bool>(m_wakeUp);
}

void CMessageQueue::Notify() {
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_uChange goes up under the lock so that WaitForChange's predicate sees it. The callback is
    // copied, so it runs outside the lock and may call back into the queue.
    ++m_uChange;
    wake = m_wakeUp;
  }
  m_posted.notify_all();
  if (wake) wake();
}

void CMessageQueue::Post(const SQueuedMessage& m, bool bCoalesceMouseMove) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A move replaces only the newest queued message, and only when that is a move for the same
    // window with the same wParam. A change of buttons or modifiers therefore keeps both moves.
    // The replaced move is still queued, so no Notify is sent.
    if (bCoalesceMouseMove && !m_queue.empty()) {
      MSG& last = m_queue.back().msg;
      if (last.message == WM_MOUSEMOVE && last.hwnd == m.msg.hwnd && last.wParam == m.msg.wParam) {
        last = m.msg;
        return;
      }
    }
    m_queue.push_back(m);
  }
  Notify();
}

void CMessageQueue::PostFront(const MSG& msg) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    SQueuedMessage m;
    m.msg = msg;
    // The message goes ahead of everything queued, so a Take without a filter returns it next.
    m_queue.push_front(m);
  }
  Notify();
}

// Take returns the first message in queue order that passes the filter. With bRemove false it only
// peeks and leaves the message queued.
bool CMessageQueue::Take(HWND hFilter, UINT uMin, UINT uMax, bool bRemove, SQueuedMessage& out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
    if (!PassesFilter(it->msg, hFilter, uMin, uMax)) continue;
    out = *it;
    if (bRemove) m_queue.erase(it);
    return true;
  }
  return false;
}

bool CMessageQueue::MakeDoubleClick(HWND hWnd, UINT uDownMsg, UINT uDoubleMsg) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The search runs from the newest message back. The window's latest down message becomes the
  // double-click message in place and keeps its position in the queue.
  for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
    if (it->msg.hwnd == hWnd && it->msg.message == uDownMsg) {
      it->msg.message = uDoubleMsg;
      return true;
    }
  }
  return false;
}

void CMessageQueue::RemoveWindow(HWND hWnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_queue.begin(); it != m_queue.end();)
    it = it->msg.hwnd == hWnd ? m_queue.erase(it) : it + 1;
  for (auto it = m_timers.begin(); it != m_timers.end();) it = it->hWnd == hWnd ? m_timers.erase(it) : it + 1;
}

void CMessageQueue::PushSent(const SSentMessage& m) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.push_back(m);
  }
  Notify();
}

bool CMessageQueue::PopSent(SSentMessage& out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_sent.empty()) return false;
  out = m_sent.front();
  m_sent.pop_front();
  return true;
}

void CMessageQueue::PostQuit(int iExitCode) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Quit is a flag, not a queued message, so window and range filters never hide it. A second
    // PostQuit before it is taken overwrites the code.
    m_bQuit = true;
    m_iQuitCode = iExitCode;
  }
  Notify();
}

bool CMessageQueue::TakeQuit(bool bRemove, int& iExitCode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_bQuit) return false;
  iExitCode = m_iQuitCode;
  // With bRemove false, the quit stays for the next call.
  if (bRemove) m_bQuit = false;
  return true;
}

void CMessageQueue::AddTimer(const STimer& t) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // For an existing window and id, only pfnProc and the due flag change, and the timer keeps its
  // place. Otherwise the timer goes at the end.
  for (STimer& existing : m_timers)
    if (existing.hWnd == t.hWnd && existing.uId == t.uId) {
      existing.pfnProc = t.pfnProc;
      existing.bDue = false;  // a reset timer starts a new period
      return;
    }
  m_timers.push_back(t);
}

bool CMessageQueue::KillTimer(HWND hWnd, UINT_PTR uId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
    if (it->hWnd == hWnd && it->uId == uId) {
      m_timers.erase(it);
      return true;
    }
  return false;
}

void CMessageQueue::KillTimers(HWND hWnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_timers.begin(); it != m_timers.end();) it = it->hWnd == hWnd ? m_timers.erase(it) : it + 1;
}

void CMessageQueue::MarkTimerDue(HWND hWnd, UINT_PTR uId) {
  bool bMarked = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (STimer& t : m_timers)
      if (t.hWnd == hWnd && t.uId == uId) {
        t.bDue = true;
        bMarked = true;
      }
  }
  // Notify runs only when a timer matched, so marking a killed timer wakes nobody.
  if (bMarked) Notify();
}

bool CMessageQueue::TakeDueTimer(HWND hFilter, bool bRemove, STimer& out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (size_t i = 0; i < m_timers.size(); ++i) {
    STimer& t = m_timers[i];
    MSG probe{};
    probe.hwnd = t.hWnd;
    probe.message = WM_TIMER;
    // The probe passes the range 0, 0, so only the window filter decides.
    if (!t.bDue || !PassesFilter(probe, hFilter, 0, 0)) continue;
    out = t;
    if (bRemove) {
      t.bDue = false;
      // The next due timer is looked for after this one, so that no timer starves the others.
      std::rotate(m_timers.begin(), m_timers.begin() + static_cast<long>(i) + 1, m_timers.end());
    }
    return true;
  }
  return false;
}

bool CMessageQueue::FindTimer(HWND hWnd, UINT_PTR uId, STimer& out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const STimer& t : m_timers)
    if (t.hWnd == hWnd && t.uId == uId) {
      out = t;
      return true;
    }
  return false;
}

// A waiter reads this count, checks the queue, then calls WaitForChange with the count it read. A
// post in between raises the count, so the wait returns at once.
unsigned CMessageQueue::ChangeCount() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_uChange;
}

void CMessageQueue::WaitForChange(unsigned uSeen, int iMilliseconds) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // The wait ends on a change or when iMilliseconds run out, whichever comes first.
  m_posted.wait_for(lock, std::chrono::milliseconds(iMilliseconds), [&] { return m_uChange != uSeen; });
}

void CMessageQueue::SetLastTaken(const MSG& msg) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Only the message's time is kept, and LastTime returns it.
  m_dwLastTime = msg.time;
}

DWORD CMessageQueue::LastTime() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dwLastTime;
}

}  // namespace TolvekPlatform
