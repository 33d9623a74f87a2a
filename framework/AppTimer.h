// Application timer: absolute, application and elapsed time that stands still while stopped.
#pragma once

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
