// What belongs to the one desktop: the pointer position and the keyboard focus with its activation messages.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"

TEST(Desktop, CursorPositionIsSetAndReadBack) {
  ASSERT_TRUE(SetCursorPos(123, 45));
  POINT pt{};
  ASSERT_TRUE(PumpUntil([&] { return GetCursorPos(&pt) && pt.x == 123 && pt.y == 45; }, 2000));
}

TEST(Desktop, ActivationTellsTheApplicationFirstThenTheWindows) {
  CWindowTestScope scope;
  HWND a = MakeRecordingWindow(0, 0, 200, 150);
  HWND b = MakeRecordingWindow(300, 0, 200, 150);
  ASSERT_TRUE(a && b);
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
