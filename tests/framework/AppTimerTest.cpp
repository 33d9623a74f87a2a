// AppTimer: time from program start that stands still while the timer is stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "framework/AppTimer.h"

namespace {

// Read while the program's statics are initialised, like the timer's own start.
const std::chrono::steady_clock::time_point g_tProgramStart = std::chrono::steady_clock::now();

// The timer on a fake clock of milliseconds that moves only when the test says.
class AppTimerOnFakeClock : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAppTimerClock([this] { return m_llNow; }, 1000);
  }
  void TearDown() override { SetAppTimerClock(nullptr, 0); }
  void Pass(double dSeconds) { m_llNow += static_cast<int64_t>(dSeconds * 1000.0 + 0.5); }

  int64_t m_llNow = 0;
};

}  // namespace

TEST(AppTimer, CountsFromProgramStart) {
  // However long the machine has been up, the times start near 0 with the program, where a
  // float still resolves microseconds: never more than the time this test has seen pass since
  // the statics were made (with a second to spare for the order they are made in).
  SetAppTimerClock(nullptr, 0);
  const float fAbsolute = AppTimer(TIMERCMD_ABSOLUTE_TIME);
  const float fApp = AppTimer(TIMERCMD_APP_TIME);
  const double dSinceStart =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - g_tProgramStart).count();
  EXPECT_GE(fAbsolute, 0.0f);
  EXPECT_LE(fAbsolute, dSinceStart + 1.0);
  EXPECT_GE(fApp, 0.0f);
  EXPECT_LE(fApp, AppTimer(TIMERCMD_ABSOLUTE_TIME));
}

TEST_F(AppTimerOnFakeClock, StoppedTimeIsLeftOutOfApplicationAndElapsedTime) {
  Pass(2.0);
  AppTimer(TIMERCMD_START);
  Pass(0.1);
  AppTimer(TIMERCMD_STOP);
  EXPECT_FLOAT_EQ(AppTimer(TIMERCMD_APP_TIME), 2.1f);
  Pass(1.0);
  // While stopped the absolute time goes on and the application time does not.
  EXPECT_FLOAT_EQ(AppTimer(TIMERCMD_APP_TIME), 2.1f);
  EXPECT_FLOAT_EQ(AppTimer(TIMERCMD_ABSOLUTE_TIME), 3.1f);
  EXPECT_EQ(AppTimer(TIMERCMD_ELAPSED_TIME), 0.0f);

  // Started again, it goes on from where it stopped; the stopped second is in no elapsed time.
  AppTimer(TIMERCMD_START);
  EXPECT_FLOAT_EQ(AppTimer(TIMERCMD_APP_TIME), 2.1f);
  Pass(0.05);
  EXPECT_FLOAT_EQ(AppTimer(TIMERCMD_APP_TIME), 2.15f);
  EXPECT_FLOAT_EQ(AppTimer(TIMERCMD_ELAPSED_TIME), 0.05f);
  // Asked twice without time passing, the second elapsed time is 0.
  EXPECT_EQ(AppTimer(TIMERCMD_ELAPSED_TIME), 0.0f);
  Pass(0.25);
  EXPECT_FLOAT_EQ(AppTimer(TIMERCMD_ELAPSED_TIME), 0.25f);
}

TEST_F(AppTimerOnFakeClock, StartAndStopAreIdempotentAndUnknownCommandsGiveMinusOne) {
  Pass(1.0);
  AppTimer(TIMERCMD_STOP);
  Pass(0.5);
  AppTimer(TIMERCMD_STOP);  // a second stop does not move the stop time
  Pass(0.5);
  AppTimer(TIMERCMD_START);
  Pass(0.5);
  AppTimer(TIMERCMD_START);  // a second start does not take the stopped time off again
  EXPECT_FLOAT_EQ(AppTimer(TIMERCMD_APP_TIME), 1.5f);
  EXPECT_FLOAT_EQ(AppTimer(TIMERCMD_ABSOLUTE_TIME), 2.5f);
  EXPECT_EQ(AppTimer(TIMERCMD_START), 0.0f);
  EXPECT_EQ(AppTimer(TIMERCMD_STOP), 0.0f);
  EXPECT_EQ(AppTimer(static_cast<ETimerCommand>(3)), -1.0f);
  EXPECT_EQ(AppTimer(static_cast<ETimerCommand>(0)), -1.0f);
}
