// AppTimer: time from program start that stands still while the timer is stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/AppTimer.h"

namespace {
void SleepSeconds(double dSeconds) { std::this_thread::sleep_for(std::chrono::duration<double>(dSeconds)); }
}  // namespace

TEST(AppTimer, CountsFromProgramStart) {
  // However long the machine has been up, the times start near 0 with the program, where a
  // float still resolves microseconds.
  float fAbsolute = AppTimer(TIMERCMD_ABSOLUTE_TIME);
  float fApp = AppTimer(TIMERCMD_APP_TIME);
  EXPECT_GE(fAbsolute, 0.0f);
  EXPECT_LT(fAbsolute, 60.0f);
  EXPECT_GE(fApp, 0.0f);
  EXPECT_LE(fApp, AppTimer(TIMERCMD_ABSOLUTE_TIME));
}

TEST(AppTimer, StoppedTimeIsLeftOutOfApplicationAndElapsedTime) {
  AppTimer(TIMERCMD_START);
  SleepSeconds(0.1);
  AppTimer(TIMERCMD_STOP);
  float fAppAtStop = AppTimer(TIMERCMD_APP_TIME);
  float fAbsoluteAtStop = AppTimer(TIMERCMD_ABSOLUTE_TIME);
  SleepSeconds(0.5);
  // While stopped the absolute time goes on and the application time does not.
  EXPECT_EQ(AppTimer(TIMERCMD_APP_TIME), fAppAtStop);
  EXPECT_GE(AppTimer(TIMERCMD_ABSOLUTE_TIME) - fAbsoluteAtStop, 0.49f);
  EXPECT_EQ(AppTimer(TIMERCMD_ELAPSED_TIME), 0.0f);
  EXPECT_EQ(AppTimer(TIMERCMD_ELAPSED_TIME), 0.0f);

  AppTimer(TIMERCMD_START);
  float fAppAfterStart = AppTimer(TIMERCMD_APP_TIME);
  EXPECT_GE(fAppAfterStart, fAppAtStop);
  EXPECT_LT(fAppAfterStart - fAppAtStop, 0.4f);  // the stopped 0.5 s are not in it
  SleepSeconds(0.05);
  float fElapsed = AppTimer(TIMERCMD_ELAPSED_TIME);
  EXPECT_GE(fElapsed, 0.049f);
  EXPECT_LT(fElapsed, 0.4f);
}

TEST(AppTimer, StartAndStopAreIdempotentAndUnknownCommandsGiveMinusOne) {
  AppTimer(TIMERCMD_STOP);
  float fAppAtStop = AppTimer(TIMERCMD_APP_TIME);
  SleepSeconds(0.5);
  AppTimer(TIMERCMD_STOP);  // a second stop does not move the stop time
  AppTimer(TIMERCMD_START);
  AppTimer(TIMERCMD_START);  // a second start does not add the stopped time again
  EXPECT_LT(AppTimer(TIMERCMD_APP_TIME) - fAppAtStop, 0.4f);
  EXPECT_EQ(AppTimer(static_cast<ETimerCommand>(3)), -1.0f);
  EXPECT_EQ(AppTimer(static_cast<ETimerCommand>(0)), -1.0f);
}
