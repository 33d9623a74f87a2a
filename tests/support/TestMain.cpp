// Test main: boxes answered by the policy, the Qt application object created before the tests run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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
  // Each test runs as a process of its own: a runtime folder of its own keeps its named mutexes
  // and shared memory apart from those of tests running beside it. Child processes (death
  // tests, helper programs) inherit it.
  std::string sRuntimeDir;
  if (!bListingOnly && !std::getenv("TOLVEK_TEST_RUNTIME_DIR")) {
    const char* szParent = std::getenv("XDG_RUNTIME_DIR");
    std::string sPattern = std::string(szParent && *szParent ? szParent : "/tmp") + "/tolvek-test-XXXXXX";
    std::vector<char> buffer(sPattern.begin(), sPattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) {
      sRuntimeDir = buffer.data();
      setenv("XDG_RUNTIME_DIR", sRuntimeDir.c_str(), 1);
      setenv("TOLVEK_TEST_RUNTIME_DIR", sRuntimeDir.c_str(), 1);
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no application object (and no display).
  if (!bListingOnly) PlatformInitialize(argc, argv);
  int iResult = RUN_ALL_TESTS();
  PlatformShutdown();
  if (!sRuntimeDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(sRuntimeDir, ec);
  }
  return iResult;
}
