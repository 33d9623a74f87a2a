// A test run again on an X display of its own with a window manager (openbox), as a user's desktop has.
#include "tests/support/WindowManagerRun.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char kChildVariable[] = "TOLVEK_TEST_UNDER_WINDOW_MANAGER";

// A program started through the shell, whose first output line is its process id.
struct SStarted {
  FILE* pOutput = nullptr;
  pid_t pid = 0;
  explicit SStarted(const std::string& sCommand) {
    pOutput = popen(("echo $$; exec " + sCommand).c_str(), "r");
    if (pOutput) pid = static_cast<pid_t>(std::atoi(ReadLine().c_str()));
  }
  // The next line of its output; empty at its end.
  std::string ReadLine() {
    char szLine[256] = "";
    if (!pOutput || !std::fgets(szLine, sizeof(szLine), pOutput)) return "";
    std::string s = szLine;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  ~SStarted() {
    if (pid > 0) kill(pid, SIGTERM);
    if (pOutput) pclose(pOutput);
  }
};

}  // namespace

bool InWindowManagerRun() { return std::getenv(kChildVariable) != nullptr; }

pid_t WindowManagerProcess() {
  const char* sz = std::getenv(kChildVariable);
  return sz ? static_cast<pid_t>(std::atoi(sz)) : 0;
}

void RunUnderWindowManager(int iWidth, int iHeight) {
  // An X display of its own (the server writes its number when it is ready) and a window manager
  // on it (which runs its start-up command when it is ready).
  SStarted server("Xvfb -displayfd 1 -screen 0 " + std::to_string(iWidth) + "x" + std::to_string(iHeight) +
                  "x24 -nolisten tcp +extension GLX 2>/dev/null");
  const std::string sDisplay = ":" + server.ReadLine();
  ASSERT_NE(sDisplay, ":") << "Xvfb did not start";
  SStarted manager("env DISPLAY=" + sDisplay + " openbox --startup 'echo ready' 2>/dev/null");
  std::string sLine;
  do sLine = manager.ReadLine();
  while (!sLine.empty() && sLine != "ready");
  ASSERT_EQ(sLine, "ready") << "openbox did not start";

  char szProgram[4096] = "";
  const ssize_t n = readlink("/proc/self/exe", szProgram, sizeof(szProgram) - 1);
  ASSERT_GT(n, 0);
  szProgram[n] = '\0';
  const ::testing::TestInfo* pTest = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string sTest = std::string(pTest->test_suite_name()) + "." + pTest->name();
  std::fflush(stdout);
  const std::string sCommand = std::string("env DISPLAY=") + sDisplay + " " + kChildVariable + "=" +
                               std::to_string(manager.pid) + " '" + szProgram + "' --gtest_filter=" + sTest;
  const int iStatus = std::system(sCommand.c_str());
  EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0)
      << sTest << " failed on a display with a window manager (its output is above)";
}
