// Windows: classes, creation and destruction messages, rectangles, styles, closing and resizing on the
// desktop.
#include <gtest/gtest.h>

#include <QSurfaceFormat>

#include "WindowTestSupport.h"

// WM_CREATE must see the pointer passed as the last argument of CreateWindowExA. iCreateParam
// starts at 5, so reading 99 proves the answer followed lpCreateParams to iParam.
TEST(Window, CreationAndDestructionSendTheirMessages) {
  CWindowTestScope scope;
  RegisterRecordingClass();
  int iCreateParam = 5;
  SetAnswer(WM_CREATE, [&](HWND, WPARAM, LPARAM lParam) {
    iCreateParam = *static_cast<int*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    return 0;
  });
  int iParam = 99;
  // Class names are compared without regard to case.
  HWND h = CreateWindowExA(0, "recording WINDOW", "T", WS_POPUP, 10, 20, 320, 200, nullptr, nullptr, nullptr,
                           &iParam);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(iCreateParam, 99);
  // ReceivedOf keeps the order in which the procedure received the messages, not the order of the
  // kinds asked for. So indexes 0 to 2 check that creation runs min/max query, then NCCREATE, then
  // CREATE.
  std::vector<SReceived> got = ReceivedOf({WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE});
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].uMsg, (UINT)WM_GETMINMAXINFO);
  EXPECT_EQ(got[1].uMsg, (UINT)WM_NCCREATE);
  EXPECT_EQ(got[2].uMsg, (UINT)WM_CREATE);
  // WM_SIZE packs the client width in the low word and the height in the high word. A WS_POPUP
  // window has no frame, so the client size is the full 320x200 that was asked for.
  EXPECT_EQ(got[3].lParam, MAKELPARAM(320, 200));
  // The style has no WS_VISIBLE, so creation alone leaves the window hidden.
  EXPECT_FALSE(IsWindowVisible(h));

  // The message is posted before destruction and the records are cleared afterwards, so only
  // messages from destruction are counted. The later pump then shows that a message left for a
  // destroyed window never reaches its procedure.
  PostMessageA(h, WM_USER, 0, 0);
  Received().clear();
  EXPECT_TRUE(DestroyWindow(h));
  got = ReceivedOf({WM_DESTROY, WM_NCDESTROY});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].uMsg, (UINT)WM_DESTROY);
  EXPECT_FALSE(IsWindow(h));
  PumpPending();
  EXPECT_TRUE(ReceivedOf({WM_USER}).empty());
  // A second destroy of a handle that no longer exists reports failure.
  EXPECT_FALSE(DestroyWindow(h));
}

TEST(Window, RefusedCreationAndUnknownClassesGiveNoWindow) {
  CWindowTestScope scope;
  RegisterRecordingClass();
  EXPECT_EQ(
      CreateWindowExA(0, "No Such Class", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CANNOT_FIND_WND_CLASS);
  // Returning -1 from WM_CREATE refuses the creation. No handle comes back, yet the procedure
  // still gets exactly one WM_DESTROY.
  SetAnswer(WM_CREATE, [](HWND, WPARAM, LPARAM) { return -1; });
  Received().clear();
  EXPECT_EQ(MakeRecordingWindow(), nullptr);
  EXPECT_EQ(ReceivedOf({WM_DESTROY}).size(), 1u);
  // RegisterRecordingClass has already registered "Recording Window", so this all-capitals name
  // counts as the same class.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "RECORDING WINDOW";
  EXPECT_EQ(RegisterClassExA(&wc), 0);  // names are compared without regard to case
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_ALREADY_EXISTS);
}

TEST(Window, RectanglesStylesAndLongsFollowTheWindow) {
  CWindowTestScope scope;
  // The window is 320x200 at (100,50), so its rectangle ends at 100+320 = 420 and 50+200 = 250.
  // With no frame, the client rectangle has the same size.
  HWND h = MakeRecordingWindow(100, 50, 320, 200);
  ASSERT_NE(h, nullptr);
  PumpPending();
  RECT rc;
  ASSERT_TRUE(GetWindowRect(h, &rc));
  EXPECT_EQ(rc.left, 100);
  EXPECT_EQ(rc.top, 50);
  EXPECT_EQ(rc.right, 420);
  EXPECT_EQ(rc.bottom, 250);
  ASSERT_TRUE(GetClientRect(h, &rc));
  EXPECT_EQ(rc.right, 320);
  EXPECT_EQ(rc.bottom, 200);
  // With no frame, the client origin is the window's corner (100,50). Screen point (110,60)
  // therefore becomes (10,10).
  POINT pt{110, 60};
  ScreenToClient(h, &pt);
  EXPECT_EQ(pt.x, 10);
  EXPECT_EQ(pt.y, 10);

  // The style read back is MakeRecordingWindow's default, WS_POPUP | WS_VISIBLE.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)), (DWORD)(WS_POPUP | WS_VISIBLE));
  SetWindowLongA(h, GWL_STYLE, WS_POPUP | WS_SYSMENU | WS_VISIBLE);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)), (DWORD)(WS_POPUP | WS_SYSMENU | WS_VISIBLE));
  int data = 0;
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&data));
  EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&data));
  // Offset 8 lies inside the 16 extra bytes that RegisterRecordingClass reserves for each window
  // of the class.
  SetWindowLongPtrA(h, 8, 1234);  // the class's extra bytes
  EXPECT_EQ(GetWindowLongPtrA(h, 8), 1234);

  // Placing the window tells its procedure at once, as on Windows.
  Received().clear();
  // SetWindowPos sends WM_SIZE and then WM_MOVE before it returns, so both are in the records
  // without pumping. WM_SIZE carries the new client size and WM_MOVE the new origin.
  ASSERT_TRUE(SetWindowPos(h, HWND_NOTOPMOST, 200, 60, 400, 300, 0));
  std::vector<SReceived> got = ReceivedOf({WM_SIZE, WM_MOVE});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].lParam, MAKELPARAM(400, 300));
  EXPECT_EQ(got[1].lParam, MAKELPARAM(200, 60));
  ASSERT_TRUE(GetClientRect(h, &rc));
  EXPECT_EQ(rc.right, 400);

  // The window lies on the monitor that holds most of it.
  SFakeMonitor left, right;
  // The window now spans x 200 to 600. That puts 100 pixels on the left monitor (0 to 300) and 300
  // on the right one (300 to 1500), so the right monitor wins. Point (600,10) names that monitor
  // for the comparison.
  left.rcMonitor = {0, 0, 300, 1000};
  left.bPrimary = true;
  right.rcMonitor = {300, 0, 1500, 1000};
  PlatformSetFakeMonitors({left, right});
  const HMONITOR onRight = MonitorFromPoint(POINT{600, 10}, MONITOR_DEFAULTTONULL);
  EXPECT_EQ(MonitorFromWindow(h, MONITOR_DEFAULTTONULL), onRight);  // x 200..600: 300 pixels on the right
  // An empty list undoes the fake monitors for the tests that follow.
  PlatformSetFakeMonitors({});

  // The surface can carry an OpenGL 3.3 core context.
  QWindow* q = QtWindowOf(h);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->surfaceType(), QSurface::OpenGLSurface);
  EXPECT_EQ(q->format().majorVersion(), 3);
  EXPECT_EQ(q->format().minorVersion(), 3);
  EXPECT_EQ(q->format().profile(), QSurfaceFormat::CoreProfile);
}

// A library running in the program's thread finds the program's windows without knowing them.
TEST(Window, ThreadWindowsAreTheTopLevelOnesOfThatThreadInCreationOrder) {
  CWindowTestScope scope;
  HWND hFirst = MakeRecordingWindow();
  // A WS_POPUP window with an owner is still top-level and is listed. The WS_CHILD window with the
  // same parent is not.
  HWND hOwned = CreateWindowExA(0, "Recording Window", "Owned", WS_POPUP, 0, 0, 50, 50, hFirst, nullptr,
                                nullptr, nullptr);
  HWND hChild = CreateWindowExA(0, "Recording Window", "Child", WS_CHILD, 0, 0, 50, 50, hFirst, nullptr,
                                nullptr, nullptr);
  ASSERT_TRUE(hOwned && hChild);
  auto collect = [](HWND hWnd, LPARAM lParam) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
  };
  std::vector<HWND> found;
  EXPECT_TRUE(EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&found)));
  EXPECT_EQ(found, (std::vector<HWND>{hFirst, hOwned}));

  // The walk stops when the callback says so; another thread has none of these windows.
  auto first = [](HWND hWnd, LPARAM lParam) -> BOOL {
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
  };
  HWND hStopped = nullptr;
  // When the callback returns FALSE on the first window, the walk ends at once and the call itself
  // returns FALSE.
  EXPECT_FALSE(EnumThreadWindows(GetCurrentThreadId(), first, reinterpret_cast<LPARAM>(&hStopped)));
  EXPECT_EQ(hStopped, hFirst);
  found.clear();
  // Any other thread id serves; it finds no windows, and the call still reports success.
  EXPECT_TRUE(EnumThreadWindows(GetCurrentThreadId() + 1, collect, reinterpret_cast<LPARAM>(&found)));
  EXPECT_TRUE(found.empty());
}

TEST(Window, ClosingOnTheDesktopAsksTheProcedure) {
  CWindowTestScope scope;
  HWND keep = MakeRecordingWindow();
  HWND close = MakeRecordingWindow();
  // Only keep refuses, by returning 0. For close, DefWindowProcA goes on to destroy the window.
  SetAnswer(WM_CLOSE, [keep](HWND h, WPARAM, LPARAM) {
    if (h == keep) return LRESULT(0);  // refuses: the window stays
    return DefWindowProcA(h, WM_CLOSE, 0, 0);
  });
  QtWindowOf(keep)->close();
  QtWindowOf(close)->close();
  PumpPending();
  const std::vector<SReceived> got = ReceivedOf({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
  // Five messages are expected. Keep gets SC_CLOSE and WM_CLOSE, then stops. Close gets SC_CLOSE,
  // WM_CLOSE and WM_DESTROY, which makes the last record WM_DESTROY.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].wParam, (WPARAM)SC_CLOSE);
  EXPECT_EQ(got[1].uMsg, (UINT)WM_CLOSE);
  EXPECT_EQ(got[4].uMsg, (UINT)WM_DESTROY);
  EXPECT_TRUE(IsWindow(keep));
  EXPECT_FALSE(IsWindow(close));
}

TEST(Window, ResizeOnTheDesktopIsFramedBySizeMoveMessages) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow(0, 0, 320, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(h, nullptr);
  // The resize is only tried once the desktop shows the framed window. Until then a resize need
  // not reach the window's frame.
  ASSERT_TRUE(PumpUntil([&] { return QtWindowOf(h)->isExposed(); }));  // the desktop has placed it
  Received().clear();
  QtWindowOf(h)->resize(500, 260);  // as a drag of the frame would
  ASSERT_TRUE(PumpUntil([] { return !ReceivedOf({WM_EXITSIZEMOVE}).empty(); }));
  const std::vector<SReceived> got = ReceivedOf({WM_ENTERSIZEMOVE, WM_SIZE, WM_EXITSIZEMOVE});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].uMsg, (UINT)WM_ENTERSIZEMOVE);
  EXPECT_EQ(got[1].uMsg, (UINT)WM_SIZE);
  EXPECT_EQ(got[1].wParam, (WPARAM)SIZE_RESTORED);
  // A Qt resize sets the client area, so WM_SIZE reports exactly 500x260 even though this window
  // has a frame.
  EXPECT_EQ(got[1].lParam, MAKELPARAM(500, 260));
  EXPECT_EQ(got[2].uMsg, (UINT)WM_EXITSIZEMOVE);
}
