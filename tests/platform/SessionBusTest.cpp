// The session bus in a test run: a window shown and asked about by Qt's accessibility leaves the
// process unforked, as the headless runs give no bus and an address that starts none.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <pthread.h>

#include <atomic>

namespace {

std::atomic<int> g_iForks{0};

void CountFork() { ++g_iForks; }

}  // namespace

// Without a bus address libdbus forks the process to start a bus at the first ask for one; a fork of
// a test with many threads can hang in the child before it runs anything (seen under the address
// sanitizer), so a test run must give an address that forks nothing.
TEST(SessionBus, AWindowShownAndAskedAboutForksNothing) {
  static const bool bCounting = pthread_atfork(CountFork, nullptr, nullptr) == 0;
  ASSERT_TRUE(bCounting);
  const int iForksBefore = g_iForks;

  QWidget window;
  window.setWindowTitle("Session bus");
  window.resize(120, 80);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  // The accessibility bridge asks for the session bus the first time it is asked whether it is on.
  QAccessible::isActive();
  QApplication::processEvents();
  window.close();

  EXPECT_EQ(g_iForks - iForksBefore, 0);
}
