// What belongs to the one desktop: the pointer position and the keyboard focus with its activation messages.
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>

#include "WindowTestSupport.h"

TEST(Desktop, CursorPositionIsSetAndReadBack) {
  ASSERT_TRUE(SetCursorPos(123, 45));
  POINT pt{};
  ASSERT_TRUE(PumpUntil([&] { return GetCursorPos(&pt) && pt.x == 123 && pt.y == 45; }, 2000));
}

// Over a window the position comes from that window's pointer events; once the pointer has left every
// window (moved by another program), the desktop's own position is read again.
TEST(Desktop, CursorPositionFollowsThePointerIntoAndOutOfAWindow) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow(0, 0, 200, 150, WS_POPUP);
  ASSERT_TRUE(h);
  ShowWindow(h, SW_SHOWNA);
  ASSERT_TRUE(PumpUntil([&] { return QtWindowOf(h)->isExposed(); }));
  POINT pt{};
  const auto at = [&](int x, int y) { return GetCursorPos(&pt) && pt.x == x && pt.y == y; };
  // Moves that bypass the layer, as the user's or another program's would.
  QCursor::setPos(120, 90);
  ASSERT_TRUE(PumpUntil([&] { return !ReceivedOf({WM_MOUSEMOVE}).empty(); }));
  EXPECT_TRUE(at(120, 90));
  // A move the window is told of (made up here, the pointer itself stays) is the position.
  QTest::mouseMove(QtWindowOf(h), QPoint(20, 30));
  EXPECT_TRUE(PumpUntil([&] { return at(20, 30); }));
  QCursor::setPos(700, 500);
  EXPECT_TRUE(PumpUntil([&] { return at(700, 500); }));
  QCursor::setPos(30, 20);
  EXPECT_TRUE(PumpUntil([&] { return at(30, 20); }));
  // A window that goes away takes its last position with it.
  DestroyWindow(h);
  QCursor::setPos(640, 480);
  EXPECT_TRUE(PumpUntil([&] { return at(640, 480); }));
}

TEST(Desktop, ActivationTellsTheApplicationFirstThenTheWindows) {
  CWindowTestScope scope;
  // Shown without activation: the application is not active yet.
  HWND a = MakeRecordingWindow(0, 0, 200, 150, WS_POPUP);
  HWND b = MakeRecordingWindow(300, 0, 200, 150, WS_POPUP);
  ASSERT_TRUE(a && b);
  ShowWindow(a, SW_SHOWNA);
  ShowWindow(b, SW_SHOWNA);
  ASSERT_TRUE(PumpUntil([&] { return QtWindowOf(a)->isExposed() && QtWindowOf(b)->isExposed(); }));
  Received().clear();
  ASSERT_TRUE(SetForegroundWindow(a));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == a && !ReceivedOf({WM_SETFOCUS}).empty(); }));
  std::vector<SReceived> got = ReceivedOf({WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS});
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0].uMsg, (UINT)WM_ACTIVATEAPP);
  EXPECT_EQ(got[0].wParam, (WPARAM)TRUE);
  EXPECT_EQ(got[got.size() - 2].uMsg, (UINT)WM_ACTIVATE);
  EXPECT_EQ(got[got.size() - 2].hWnd, a);
  EXPECT_EQ(got[got.size() - 2].wParam, (WPARAM)WA_ACTIVE);

  Received().clear();
  ASSERT_TRUE(SetForegroundWindow(b));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == b && !ReceivedOf({WM_SETFOCUS}).empty(); }));
  got = ReceivedOf({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].hWnd, a);
  EXPECT_EQ(got[0].uMsg, (UINT)WM_KILLFOCUS);
  EXPECT_EQ(got[1].wParam, (WPARAM)WA_INACTIVE);
  EXPECT_EQ(got[2].hWnd, b);
  EXPECT_EQ(got[2].wParam, (WPARAM)WA_ACTIVE);
  EXPECT_EQ(GetActiveWindow(), b);
}

// A program's window shown with an activating command becomes the active one, as the first window
// of a program started from the desktop does: no window manager is needed for it, and the
// application hears of it.
TEST(Desktop, ShownWindowBecomesActive) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow(0, 0, 200, 150);
  ASSERT_NE(h, nullptr);
  Received().clear();
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == h; }));
  std::vector<SReceived> got = ReceivedOf({WM_ACTIVATEAPP, WM_ACTIVATE});
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().uMsg, (UINT)WM_ACTIVATE);
  EXPECT_EQ(got.back().wParam, (WPARAM)WA_ACTIVE);
}
