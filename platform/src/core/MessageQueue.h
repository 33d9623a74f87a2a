// CMessageQueue: the message queue of the thread that owns the windows: posted and input messages, sent
// messages, timers, quit.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Win32Window.h"

namespace TolvekPlatform {

// A queued message and, for a key press, the characters it typed (for TranslateMessage).
struct SQueuedMessage {
  MSG msg{};
  std::wstring sText;
  LPARAM lExtraInfo = 0;  // what GetMessageExtraInfo answers while the message is handled
};

// A message to deliver to a window procedure before anything is taken from the queue: a
// SendMessage from another thread (with its reply) or the window-state message of a desktop event.
struct SSentMessage {
  HWND hWnd = nullptr;
  UINT uMsg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::shared_ptr<std::promise<LRESULT>> pReply;
};

struct STimer {
  HWND hWnd = nullptr;
  UINT_PTR uId = 0;
  TIMERPROC pfnProc = nullptr;
  bool bDue = false;
};

class CMessageQueue {
 public:
  static CMessageQueue& Instance();

  // Called (from any thread) when something arrives, so that a waiting GetMessage wakes.
  void SetWakeUp(std::function<void()> wakeUp);
  bool HasWakeUp();
  // Wakes a waiting GetMessage (a window became invalid, ...).
  void Notify();

  // Posted and input messages, one queue in arrival order. A mouse move for the same window
  // and buttons as the newest queued message replaces it, as Windows coalesces moves.
  void Post(const SQueuedMessage& m, bool bCoalesceMouseMove = false);
  // Puts a message in front of every other (the characters of a translated key).
  void PostFront(const MSG& msg);
  // The first message that passes the filter (Windows' filter rules); removed when asked.
  bool Take(HWND hFilter, UINT uMin, UINT uMax, bool bRemove, SQueuedMessage& out);
  // Turns the newest queued button press of the window into a double click.
  bool MakeDoubleClick(HWND hWnd, UINT uDownMsg, UINT uDoubleMsg);
  void RemoveWindow(HWND hWnd);

  void PushSent(const SSentMessage& m);
  bool PopSent(SSentMessage& out);

  void PostQuit(int iExitCode);
  bool TakeQuit(bool bRemove, int& iExitCode);

  void AddTimer(const STimer& t);
  bool KillTimer(HWND hWnd, UINT_PTR uId);
  void KillTimers(HWND hWnd);
  void MarkTimerDue(HWND hWnd, UINT_PTR uId);
  bool TakeDueTimer(HWND hFilter, bool bRemove, STimer& out);
  bool FindTimer(HWND hWnd, UINT_PTR uId, STimer& out);

  // A counter that moves whenever something arrives; WaitForChange waits (without Qt) until
  // it moved past the value seen or the time-out passed.
  unsigned ChangeCount();
  void WaitForChange(unsigned uSeen, int iMilliseconds);

  // The last message taken from the queue.
  void SetLastTaken(const MSG& msg);
  DWORD LastTime();

 private:
  std::mutex m_mutex;
  std::condition_variable m_posted;
  std::deque<SQueuedMessage> m_queue;
  std::deque<SSentMessage> m_sent;
  std::vector<STimer> m_timers;
  std::function<void()> m_wakeUp;
  bool m_bQuit = false;
  int m_iQuitCode = 0;
  DWORD m_dwLastTime = 0;
  unsigned m_uChange = 0;
};

// Windows' filter: a null window takes everything, (HWND)-1 only thread messages, any
// other window only its own; a range of 0, 0 takes every message.
bool PassesFilter(const MSG& msg, HWND hFilter, UINT uMin, UINT uMax);

}  // namespace TolvekPlatform
