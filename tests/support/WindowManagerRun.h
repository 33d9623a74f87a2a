// A test run again on an X display of its own with a window manager (openbox), as a user's desktop has.
#pragma once

#include <sys/types.h>

// True in the run on the window manager's display: the test makes its checks there.
bool InWindowManagerRun();
// There: the window manager's process.
pid_t WindowManagerProcess();

// Runs the calling test again in a process of its own on a new X display of iWidth x iHeight pixels
// with openbox managing its windows, and fails the test when that run failed (its output goes to
// this test's output).
void RunUnderWindowManager(int iWidth, int iHeight);
