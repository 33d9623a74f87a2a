// Time functions on the monotonic clock: milliseconds, performance counter, sleep.
#include <chrono>
#include <thread>

#include "platform/Win32Core.h"

namespace {
using Clock = std::chrono::steady_clock;

// Counts from the steady clock's own starting point, so values only mean something when compared
// with each other; wall-clock changes do not move them.
uint64_t NanosecondsSinceBoot() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}
}  // namespace

// Truncating to 32 bits makes the millisecond count wrap after 2^32 ms, about 49.7 days.
DWORD timeGetTime() { return static_cast<DWORD>(NanosecondsSinceBoot() / 1000000ull); }

DWORD GetTickCount() { return timeGetTime(); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (!lpPerformanceCount) return FALSE;
  lpPerformanceCount->QuadPart = static_cast<LONGLONG>(NanosecondsSinceBoot());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (!lpFrequency) return FALSE;
  // The counter is in nanoseconds, so dividing a counter difference by this frequency gives
  // seconds.
  lpFrequency->QuadPart = 1000000000;
  return TRUE;
}

void Sleep(DWORD dwMilliseconds) {
  // A zero wait gives up the rest of the time slice instead of sleeping.
  if (dwMilliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
