// Application timer: absolute, application and elapsed time that stands still while stopped.
#include "framework/AppTimer.h"

#include <utility>

#include "platform/Windows.h"

namespace {

LONGLONG ReadCounter() {
  LARGE_INTEGER counter;
  counter.QuadPart = 0;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

// Both clocks are read once while the program's statics are initialised, so every time the
// timer hands out counts from program start: a float then keeps its precision for as long as
// the program runs, however long the machine has been up.
const LONGLONG g_llCounterAtStart = ReadCounter();
const DWORD g_dwMillisecondsAtStart = timeGetTime();

struct STimerState {
  bool bInitialised = false;
  bool bUsingCounter = false;  // performance counter; otherwise the millisecond clock
  bool bStopped = false;
  LONGLONG llTicksPerSecond = 0;
  LONGLONG llBaseTime = 0;
  LONGLONG llLastElapsedTime = 0;
  LONGLONG llStopTime = 0;
  double dBaseTime = 0.0;
  double dLastElapsedTime = 0.0;
  double dStopTime = 0.0;
};
STimerState g_Timer;
// A clock set in place of the system's; empty: the performance counter or the millisecond clock.
std::function<int64_t()> g_fnClock;

float CounterCommand(ETimerCommand command) {
  STimerState& t = g_Timer;
  LONGLONG now = g_fnClock ? static_cast<LONGLONG>(g_fnClock()) : ReadCounter() - g_llCounterAtStart;
  // While stopped, time stands still for everything but restarting and the absolute time.
  if (t.bStopped && command != TIMERCMD_START && command != TIMERCMD_ABSOLUTE_TIME) now = t.llStopTime;
  const double dTicks = static_cast<double>(t.llTicksPerSecond);

  switch (command) {
    case TIMERCMD_START:
      if (t.bStopped) t.llBaseTime += now - t.llStopTime;
      t.llStopTime = 0;
      t.llLastElapsedTime = now;
      t.bStopped = false;
      return 0.0f;
    case TIMERCMD_STOP:
      if (!t.bStopped) {
        t.llStopTime = now;
        t.llLastElapsedTime = now;
        t.bStopped = true;
      }
      return 0.0f;
    case TIMERCMD_ABSOLUTE_TIME:
      return static_cast<float>(now / dTicks);
    case TIMERCMD_APP_TIME:
      return static_cast<float>((now - t.llBaseTime) / dTicks);
    case TIMERCMD_ELAPSED_TIME: {
      double dElapsed = (now - t.llLastElapsedTime) / dTicks;
      t.llLastElapsedTime = now;
      return static_cast<float>(dElapsed);
    }
  }
  return -1.0f;
}

float MillisecondCommand(ETimerCommand command) {
  STimerState& t = g_Timer;
  // Unsigned difference: correct across the 49-day wrap of the millisecond clock.
  double now = static_cast<DWORD>(timeGetTime() - g_dwMillisecondsAtStart) * 0.001;
  if (t.bStopped && command != TIMERCMD_START && command != TIMERCMD_ABSOLUTE_TIME) now = t.dStopTime;

  switch (command) {
    case TIMERCMD_START:
      if (t.bStopped) t.dBaseTime += now - t.dStopTime;
      t.dStopTime = 0.0;
      t.dLastElapsedTime = now;
      t.bStopped = false;
      return 0.0f;
    case TIMERCMD_STOP:
      if (!t.bStopped) {
        t.dStopTime = now;
        t.dLastElapsedTime = now;
        t.bStopped = true;
      }
      return 0.0f;
    case TIMERCMD_ABSOLUTE_TIME:
      return static_cast<float>(now);
    case TIMERCMD_APP_TIME:
      return static_cast<float>(now - t.dBaseTime);
    case TIMERCMD_ELAPSED_TIME: {
      double dElapsed = now - t.dLastElapsedTime;
      t.dLastElapsedTime = now;
      return static_cast<float>(dElapsed);
    }
  }
  return -1.0f;
}

}  // namespace

float AppTimer(ETimerCommand command) {
  if (!g_Timer.bInitialised) {
    // The clock is chosen once, on the first call.
    LARGE_INTEGER frequency;
    frequency.QuadPart = 0;
    g_Timer.bUsingCounter = QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0;
    g_Timer.llTicksPerSecond = frequency.QuadPart;
    g_Timer.bInitialised = true;
  }
  return g_Timer.bUsingCounter ? CounterCommand(command) : MillisecondCommand(command);
}

void SetAppTimerClock(std::function<int64_t()> fnCounts, int64_t llCountsPerSecond) {
  g_Timer = STimerState();
  g_fnClock = std::move(fnCounts);
  if (g_fnClock) {
    g_Timer.bInitialised = true;
    g_Timer.bUsingCounter = true;
    g_Timer.llTicksPerSecond = llCountsPerSecond;
  }
}
