// Application timer: absolute, application and elapsed time that stands still while stopped.
#pragma once

#include <cstdint>
#include <functional>

enum ETimerCommand {
  TIMERCMD_START = 1,
  TIMERCMD_STOP = 2,
  TIMERCMD_ABSOLUTE_TIME = 4,
  TIMERCMD_APP_TIME = 5,
  TIMERCMD_ELAPSED_TIME = 6,
};

// Carries out one timer command and returns its result in seconds (0 for start and stop,
// -1 for an unknown command). Times count on a monotonic clock from program start; while
// the timer is stopped, application and elapsed time do not advance. Main thread only.
float AppTimer(ETimerCommand command);

// The clock the timer reads: a count that never decreases and its counts per second (above 0).
// Tests put a fake clock here; an empty function gives the timer back the system's clocks. Either
// way the timer starts afresh: running, nothing stopped, its times counted from the clock's zero
// (the system's clocks count from program start).
void SetAppTimerClock(std::function<int64_t()> fnCounts, int64_t llCountsPerSecond);
