// Test main: boxes answered by the policy, the Qt application object created before the tests run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/PlatformApplication.h"

int main(int argc, char** argv) {
  bool bListingOnly = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) bListingOnly = true;

  // Nothing headless may block on a box: answer every box with its default and record it.
  setenv("TOLVEK_MESSAGEBOX", "auto", 0);
#if TOLVEK_TEST_QT_OFFSCREEN
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
#else
  // Run by hand without a display (not through ./test): Qt's offscreen platform instead of
  // an abort; tests that need the X server then fail on their own.
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no application object (and no display).
  if (!bListingOnly) PlatformInitialize(argc, argv);
  int iResult = RUN_ALL_TESTS();
  PlatformShutdown();
  return iResult;
}
