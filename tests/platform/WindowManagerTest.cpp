// Windows under a window manager: a framed window covers the rectangle it was placed at, frame
// included, once the manager has framed it. The test runs itself again on an X display of its own
// with a window manager (openbox).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "WindowTestSupport.h"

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

// In the run on the window manager's display: a bordered window placed over the whole screen.
void CheckFramedWindowCoversTheScreen() {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow(0, 0, 800, 600, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(h, nullptr);
  RECT rcWindow{}, rcClient{};
  const bool bFramed = PumpUntil(
      [&] {
        GetWindowRect(h, &rcWindow);
        GetClientRect(h, &rcClient);
        return rcClient.bottom < 600 && rcWindow.left == 0 && rcWindow.top == 0 && rcWindow.right == 800 &&
               rcWindow.bottom == 600;
      },
      10000);
  EXPECT_TRUE(bFramed) << "window " << rcWindow.left << "," << rcWindow.top << " " << rcWindow.right << ","
                       << rcWindow.bottom << ", client " << rcClient.right << "x" << rcClient.bottom;
}

}  // namespace

TEST(WindowManager, FramedWindowCoversTheRectangleItWasPlacedAt) {
  if (std::getenv(kChildVariable)) {
    CheckFramedWindowCoversTheScreen();
    return;
  }
  // An X display of its own (the server writes its number when it is ready) and a window manager
  // on it (which runs its start-up command when it is ready).
  SStarted server("Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null");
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
  const std::string sCommand = std::string("env DISPLAY=") + sDisplay + " " + kChildVariable + "=1 '" +
                               szProgram + "' --gtest_filter=WindowManager.* >/dev/null 2>&1";
  const int iStatus = std::system(sCommand.c_str());
  EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << "the window was not placed over the screen";
}
