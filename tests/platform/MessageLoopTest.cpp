// The message loop: input from the desktop reaches the right procedure in order; posted, sent,
// timer, paint and quit messages arrive as Windows delivers them.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QTimer>

#include <atomic>
#include <thread>

#include "WindowTestSupport.h"

TEST(MessageLoop, DesktopInputReachesTheRightProcedureInOrder) {
  CWindowTestScope scope;
  HWND a = MakeRecordingWindow(0, 0, 300, 200);
  HWND b = MakeRecordingWindow(400, 0, 300, 200);
  ASSERT_TRUE(a && b);
  // Creation messages are pumped and cleared first so the list holds only the input below.
  PumpPending();
  Received().clear();
  SHORT shiftWhenA = 0;
  // Records the Shift key state at the moment the 'A' key-down is handled, to compare with the
  // state after the loop.
  SetAnswer(WM_KEYDOWN, [&](HWND h, WPARAM wParam, LPARAM lParam) {
    if (wParam == 'A') shiftWhenA = GetKeyState(VK_SHIFT);
    return DefWindowProcA(h, WM_KEYDOWN, wParam, lParam);
  });

  // The move over b comes while the left button is held, so it carries MK_LBUTTON; the right click
  // on b holds Ctrl, and its added move carries MK_CONTROL.
  QTest::mousePress(QtWindowOf(a), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
  QTest::mouseMove(QtWindowOf(b), QPoint(5, 6));
  QTest::mouseRelease(QtWindowOf(a), Qt::LeftButton, Qt::NoModifier, QPoint(11, 21));
  QTest::mouseClick(QtWindowOf(b), Qt::RightButton, Qt::ControlModifier, QPoint(30, 40));
  QTest::keyClick(QtWindowOf(b), 'A', Qt::ShiftModifier);
  PumpPending();

  // Qt adds moves to the positions of presses and releases; moves are checked on their own.
  std::vector<SReceived> got;
  for (const SReceived& r : ReceivedOf({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP,
                                        WM_MOUSEMOVE, WM_KEYDOWN, WM_KEYUP, WM_CHAR}))
    if (r.uMsg != WM_MOUSEMOVE || r.hWnd == b) got.push_back(r);
  struct Expected {
    HWND hWnd;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
  } expected[] = {
      {a, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
      {b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 6)},
      {a, WM_LBUTTONUP, 0, MAKELPARAM(11, 21)},
      {b, WM_MOUSEMOVE, MK_CONTROL, MAKELPARAM(30, 40)},
      {b, WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(30, 40)},
      {b, WM_RBUTTONUP, MK_CONTROL, MAKELPARAM(30, 40)},
      {b, WM_KEYDOWN, VK_SHIFT, -1},
      {b, WM_KEYDOWN, 'A', -1},
      {b, WM_CHAR, 'A', -1},
      {b, WM_KEYUP, 'A', -1},
      {b, WM_KEYUP, VK_SHIFT, -1},
  };
  // A readable list of what arrived, printed only when the count differs.
  std::string seen;
  for (const SReceived& r : got)
    seen += std::to_string(r.hWnd == a ? 0 : 1) + ":" + std::to_string(r.uMsg) + "/" +
            std::to_string(r.wParam) + "/" + std::to_string(r.lParam) + " ";
  ASSERT_EQ(got.size(), sizeof expected / sizeof expected[0]) << seen;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].hWnd, expected[i].hWnd) << i;
    EXPECT_EQ(got[i].uMsg, expected[i].uMsg) << i;
    EXPECT_EQ(got[i].wParam, expected[i].wParam) << i;
    // -1 marks key messages whose lParam is not compared; the last one's transition bit is checked
    // on its own.
    if (expected[i].lParam != -1) {
      EXPECT_EQ(got[i].lParam, expected[i].lParam) << i;
    }
  }
  EXPECT_LT(shiftWhenA, 0);  // the key state follows the messages taken so far
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_TRUE(got.back().lParam & (1u << 31));  // key-up transition bit
}

TEST(MessageLoop, WheelGivesTheDeltaAndScreenCoordinates) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow(100, 50, 300, 200);
  ASSERT_NE(h, nullptr);
  PumpPending();
  // WM_MOUSEWHEEL must carry the event's global point (110, 70), not its window point (10, 20),
  // the vertical angle delta -240 in the high word of wParam and MK_SHIFT for the Shift modifier
  // in the low word.
  QWheelEvent wheel(QPointF(10, 20), QPointF(110, 70), QPoint(), QPoint(0, -240), Qt::NoButton,
                    Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(QtWindowOf(h), &wheel);
  PumpPending();
  const std::vector<SReceived> got = ReceivedOf({WM_MOUSEWHEEL});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[0].wParam), -240);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(got[0].wParam), MK_SHIFT);
  EXPECT_EQ(got[0].lParam, MAKELPARAM(110, 70));
}

TEST(MessageLoop, KeysBecomeWindowsVirtualKeyCodes) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow();
  ASSERT_NE(h, nullptr);
  struct Row {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    UINT uExpectedMsg;
    WPARAM expectedKey;
  } rows[] = {
      {Qt::Key_F2, Qt::NoModifier, WM_KEYDOWN, VK_F2},
      {Qt::Key_Pause, Qt::NoModifier, WM_KEYDOWN, VK_PAUSE},
      {Qt::Key_Escape, Qt::NoModifier, WM_KEYDOWN, VK_ESCAPE},
      {Qt::Key_Exclam, Qt::ShiftModifier, WM_KEYDOWN, '1'},  // Shift+1 is still the key '1'
      {Qt::Key_3, Qt::KeypadModifier, WM_KEYDOWN, VK_NUMPAD3},
      {Qt::Key_Plus, Qt::KeypadModifier, WM_KEYDOWN, VK_ADD},
      {Qt::Key_Minus, Qt::NoModifier, WM_KEYDOWN, VK_OEM_MINUS},
      {Qt::Key_Left, Qt::NoModifier, WM_KEYDOWN, VK_LEFT},
      {Qt::Key_X, Qt::AltModifier, WM_SYSKEYDOWN, 'X'},  // Alt without Ctrl: a system key
      {Qt::Key_F1, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, WM_KEYDOWN, VK_F1},
  };
  for (const Row& row : rows) {
    // Each row starts from an empty list; key-downs of Shift, Ctrl and Alt themselves are skipped,
    // so only the row's main key is compared.
    Received().clear();
    QTest::keyClick(QtWindowOf(h), row.key, row.modifiers);
    PumpPending();
    bool bFound = false;
    for (const SReceived& r : Received()) {
      if ((r.uMsg == WM_KEYDOWN || r.uMsg == WM_SYSKEYDOWN) && r.wParam != VK_SHIFT &&
          r.wParam != VK_CONTROL && r.wParam != VK_MENU) {
        EXPECT_EQ(r.uMsg, row.uExpectedMsg) << row.key;
        EXPECT_EQ(r.wParam, row.expectedKey) << row.key;
        bFound = true;
      }
    }
    EXPECT_TRUE(bFound) << row.key;
  }
}

// On X keyboards an Alt key pressed after Shift reports the keysym Meta_L (its second level): it
// is still the Alt key, so Shift+Ctrl+Alt+F1 arrives as such whichever modifier comes first.
TEST(MessageLoop, AltKeyPressedAfterShiftIsStillAlt) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow();
  ASSERT_NE(h, nullptr);
  const quint32 kAltLeftKeycode = 64, kXkMetaL = 0xffe7;
  Received().clear();
  // Sent straight to the window as Qt would report it: key Meta with Shift held, the Alt key's
  // keycode and the Meta_L keysym; one VK_MENU key-down must come of it and mark Alt down until
  // the release.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Meta, Qt::ShiftModifier, kAltLeftKeycode, kXkMetaL, 0);
  QCoreApplication::sendEvent(QtWindowOf(h), &press);
  PumpPending();
  const std::vector<SReceived> got = ReceivedOf({WM_KEYDOWN, WM_SYSKEYDOWN});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(VK_MENU));
  EXPECT_LT(GetKeyState(VK_MENU), 0);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Meta, Qt::ShiftModifier, kAltLeftKeycode, kXkMetaL, 0);
  QCoreApplication::sendEvent(QtWindowOf(h), &release);
  PumpPending();
  EXPECT_GE(GetKeyState(VK_MENU), 0);
}

TEST(MessageLoop, PostedUserMessageFromAnotherThreadWakesGetMessage) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow();
  ASSERT_NE(h, nullptr);
  PumpPending();
  Received().clear();
  // The other thread posts once GetMessage has found nothing and is about to wait.
  std::atomic<bool> bWaiting{false};
  // aboutToBlock fires when the dispatcher has nothing left and is going to wait, so the post
  // lands on a sleeping GetMessageA that it must wake.
  const QMetaObject::Connection waiting =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                       [&] { bWaiting = true; });
  std::thread poster([h, &bWaiting] {
    while (!bWaiting) std::this_thread::yield();
    PostMessageA(h, WM_USER, 1001, 0);
    // The quit posted from the other thread ends the loop below with FALSE and exit code 3 in
    // wParam.
    PostQuitMessage(3);
  });
  MSG msg;
  std::vector<UINT> taken;
  BOOL got;
  // Runs while GetMessageA returns a positive value; WM_QUIT makes it return FALSE and is not
  // dispatched.
  while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
    taken.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  poster.join();
  // The connection's lambda writes the local bWaiting, so it is cut before the test returns and
  // later waits cannot reach a dead variable.
  QObject::disconnect(waiting);
  EXPECT_EQ(got, FALSE);
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  const std::vector<SReceived> user = ReceivedOf({WM_USER});
  ASSERT_EQ(user.size(), 1u);
  EXPECT_EQ(user[0].hWnd, h);
  EXPECT_EQ(user[0].wParam, 1001u);
}

TEST(MessageLoop, QtTimersRunInsideTheLoop) {
  // The 2D engine's Qt timers are served while the host waits in GetMessage.
  QTimer::singleShot(20, [] { PostMessageA(nullptr, WM_APP + 7, 0, 0); });
  MSG msg;
  // The single shot posts a thread message (no window) after 20 ms; GetMessageA only returns it if
  // the Qt timer ran while it waited.
  ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, (UINT)(WM_APP + 7));
  EXPECT_EQ(msg.hwnd, nullptr);
}

namespace {
// Calls of the thread timer's callback, which gets no window and counts only WM_TIMER.
std::atomic<int> g_iThreadTimerCalls{0};
void OnThreadTimer(HWND, UINT uMsg, UINT_PTR, DWORD) {
  if (uMsg == WM_TIMER) ++g_iThreadTimerCalls;
}
}  // namespace

TEST(MessageLoop, TimersFireUntilKilled) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow();
  ASSERT_NE(h, nullptr);
  EXPECT_NE(SetTimer(h, 0, 30, nullptr), 0u);  // window timer 0, as the host starts it
  ASSERT_TRUE(PumpUntil([] { return ReceivedOf({WM_TIMER}).size() >= 2; }));
  // A window timer without a callback arrives as WM_TIMER with its id, here 0, in wParam.
  EXPECT_EQ(ReceivedOf({WM_TIMER})[0].wParam, 0u);
  EXPECT_TRUE(KillTimer(h, 0));
  Received().clear();
  // A timer of the same period: by its second tick the killed one would have ticked too.
  EXPECT_NE(SetTimer(h, 1, 30, nullptr), 0u);
  ASSERT_TRUE(PumpUntil([] { return ReceivedOf({WM_TIMER}).size() >= 2; }));
  // Only the new timer's id 1 arrives, so the killed timer 0 no longer ticks.
  for (const SReceived& r : ReceivedOf({WM_TIMER})) EXPECT_EQ(r.wParam, 1u);
  EXPECT_TRUE(KillTimer(h, 1));
  // Timer 0 was killed already, so killing it again fails.
  EXPECT_FALSE(KillTimer(h, 0));

  // A thread timer: with no window, the id SetTimer returns is the one used to kill it, and the
  // callback is called as the loop runs.
  const UINT_PTR id = SetTimer(nullptr, 0, 20, OnThreadTimer);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(PumpUntil([] { return g_iThreadTimerCalls > 0; }));
  KillTimer(nullptr, id);
}

TEST(MessageLoop, SendMessageFromAnotherThreadIsAnsweredByTheLoop) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow();
  ASSERT_NE(h, nullptr);
  SetAnswer(WM_USER + 1, [](HWND, WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 2); });
  std::atomic<LRESULT> answer{0};
  // SendMessageA on another thread waits until this thread's loop runs the procedure; PumpUntil
  // keeps the loop going until the answer 21 * 2 = 42 arrives, a nonzero value marking its
  // arrival.
  std::thread sender([&] { answer = SendMessageA(h, WM_USER + 1, 21, 0); });
  EXPECT_TRUE(PumpUntil([&] { return answer.load() != 0; }));
  sender.join();
  EXPECT_EQ(answer.load(), 42);
  EXPECT_EQ(SendMessageA(h, WM_USER + 1, 5, 0), 10);  // same thread: called at once
}

TEST(MessageLoop, PaintComesAfterQueuedMessagesAndOnlyWhileInvalid) {
  CWindowTestScope scope;
  HWND h = MakeRecordingWindow();
  ASSERT_NE(h, nullptr);
  // The display's first expose invalidates the window too: wait until it has come, so that it
  // cannot add a paint of its own to the ones looked at below.
  ASSERT_TRUE(PumpUntil([&] {
    const QWindow* pWindow = QtWindowOf(h);
    return !pWindow || !pWindow->isVisible() || pWindow->isExposed();
  }));
  PumpPending();
  Received().clear();
  // The window is made invalid before the message is posted, yet WM_PAINT arrives after it: a
  // paint comes only once the queued messages are taken.
  InvalidateRect(h, nullptr, FALSE);
  PostMessageA(h, WM_USER + 2, 0, 0);
  PumpPending();
  const std::vector<SReceived> got = ReceivedOf({WM_USER + 2, WM_PAINT});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].uMsg, (UINT)(WM_USER + 2));
  EXPECT_EQ(got[1].uMsg, (UINT)WM_PAINT);
  // The paint made the window valid again, so a further pump brings no second WM_PAINT.
  Received().clear();
  PumpPending();
  EXPECT_TRUE(ReceivedOf({WM_PAINT}).empty());
}

TEST(MessageLoop, PeekFiltersByWindowAndRange) {
  CWindowTestScope scope;
  HWND a = MakeRecordingWindow();
  HWND b = MakeRecordingWindow();
  PumpPending();
  PostMessageA(a, WM_USER + 3, 0, 0);
  PostMessageA(b, WM_USER + 4, 0, 0);
  PostMessageA(nullptr, WM_USER + 5, 0, 0);
  MSG msg;
  // Filtered by b, the peek takes b's message though a's was posted first.
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)(WM_USER + 4));
  // PM_NOREMOVE leaves the thread message in the queue for the next peek; once removed, it is
  // gone.
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
  DestroyWindow(a);  // its queued messages go with it
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  // Posting to the destroyed handle fails and sets ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_FALSE(PostMessageA(a, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}
