// A program running the sound engine still ends on the termination and interrupt signals.
#include <gtest/gtest.h>

#include <signal.h>

#include "tests/support/ChildProcess.h"

TEST(SoundTermination, AProgramWithTheEngineRunningEndsOnTheSignal) {
  for (int iSignal : {SIGTERM, SIGINT}) {
    CChildProcess program(TOLVEK_SOUND_SIGNAL_PROBE);
    ASSERT_TRUE(program.Started());
    ASSERT_EQ(program.ReadLine(), "ready");
    program.Signal(iSignal);
    program.Wait(120);
    EXPECT_EQ(program.EndSignal(), iSignal) << "signal " << iSignal;
  }
}
