// Test main: boxes answered by the policy, the Qt application object created before the tests run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PlatformApplication.h"

namespace {

// Write end of the pipe on which a child test process reports that it has started.
int g_iReadyFd = -1;

// Qt's xcb platform makes one connection attempt and aborts the program when the X server
// refuses it, which a server under a storm of connections does now and then (its accept
// queue overflows). The test program therefore starts its work in a child process that
// reports once its application object exists; a child that dies before that is started
// again. Returns -1 in the child (go on), else the exit code for the parent to return.
int RunInChildRetryingXConnection() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  if ((qpa && std::strcmp(qpa, "xcb") != 0) || !display || !*display) return -1;
  for (int attempt = 0;; ++attempt) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      close(fds[0]);
      g_iReadyFd = fds[1];
      return -1;
    }
    close(fds[1]);
    char c = 0;
    ssize_t n;
    do n = read(fds[0], &c, 1);
    while (n < 0 && errno == EINTR);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool bStarted = n == 1;
    if (bStarted || attempt >= 10) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    std::fprintf(stderr, "Test program: the X server refused the connection; starting again.\n");
    usleep(200 * 1000 * (attempt + 1));
  }
}

}  // namespace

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
  if (!bListingOnly) {
    int iParentResult = RunInChildRetryingXConnection();
    if (iParentResult >= 0) {
      if (!sRuntimeDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(sRuntimeDir, ec);
      }
      return iParentResult;
    }
    PlatformInitialize(argc, argv);
    if (g_iReadyFd >= 0) {
      (void)!write(g_iReadyFd, "1", 1);
      close(g_iReadyFd);
    }
  }
  int iResult = RUN_ALL_TESTS();
  PlatformShutdown();
  if (!sRuntimeDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(sRuntimeDir, ec);
  }
  return iResult;
}
