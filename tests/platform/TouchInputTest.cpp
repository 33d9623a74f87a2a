// Tests of touch and pen input: Qt touch events as pointer or touch messages, the functions that read
// them, interaction contexts and the system version.
#include <gtest/gtest.h>

#include <QTest>
#include <QTouchDevice>
#include <QWindow>

#include <cstring>
#include <vector>

#include "platform/Windows.h"
#include "WindowTestSupport.h"

namespace {

// One touch-screen device for the whole run, created on first use and shared by every test.
QTouchDevice* TouchScreen() {
  static QTouchDevice* s_pDevice = QTest::createTouchDevice(QTouchDevice::TouchScreen);
  return s_pDevice;
}

class TouchInput : public ::testing::Test {
 protected:
  // The recording window is placed at screen (100,100). SetUp waits until Qt exposes it, then
  // clears the messages from its creation so that only the test's input is counted.
  void SetUp() override {
    m_hWnd = MakeRecordingWindow(100, 100, 320, 200);
    ASSERT_TRUE(PumpUntil([&] { return QtWindowOf(m_hWnd)->isExposed(); }));
    PumpPending();
    Received().clear();
  }
  CWindowTestScope m_Scope;
  HWND m_hWnd = nullptr;
};

TEST_F(TouchInput, ContactsBecomePointerMessagesAndStillClickTheMouse) {
  QWindow* pWindow = QtWindowOf(m_hWnd);
  // Contact 0 is pressed at window (10,20), moved to (30,20) and released there.
  QTest::touchEvent(pWindow, TouchScreen()).press(0, QPoint(10, 20), pWindow);
  QTest::touchEvent(pWindow, TouchScreen()).move(0, QPoint(30, 20), pWindow);
  QTest::touchEvent(pWindow, TouchScreen()).release(0, QPoint(30, 20), pWindow);
  PumpPending();

  auto pointers = ReceivedOf({WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP});
  ASSERT_EQ(3u, pointers.size());
  EXPECT_EQ(static_cast<UINT>(WM_POINTERDOWN), pointers[0].uMsg);
  EXPECT_EQ(static_cast<UINT>(WM_POINTERUPDATE), pointers[1].uMsg);
  EXPECT_EQ(static_cast<UINT>(WM_POINTERUP), pointers[2].uMsg);
  // Every message of one contact carries the same pointer id.
  const UINT32 uId = GET_POINTERID_WPARAM(pointers[0].wParam);
  EXPECT_EQ(uId, GET_POINTERID_WPARAM(pointers[2].wParam));
  // lParam holds the screen position.
  EXPECT_EQ(130, GET_X_LPARAM(pointers[1].lParam));
  EXPECT_EQ(120, GET_Y_LPARAM(pointers[1].lParam));

  POINTER_INFO info;
  // After the release, the pointer's last info can still be read: it is up and out of contact. An
  // unknown id such as 999 fails.
  ASSERT_TRUE(GetPointerInfo(uId, &info));
  EXPECT_EQ(PT_TOUCH, info.pointerType);
  EXPECT_EQ(m_hWnd, info.hwndTarget);
  EXPECT_TRUE(info.pointerFlags & POINTER_FLAG_UP);
  EXPECT_FALSE(info.pointerFlags & POINTER_FLAG_INCONTACT);
  UINT32 entries = 0, count = 0;
  // With a null buffer the call only reports the sizes: one history entry of one pointer.
  ASSERT_TRUE(GetPointerFrameInfoHistory(uId, &entries, &count, nullptr));
  EXPECT_EQ(1u, entries);
  EXPECT_EQ(1u, count);
  EXPECT_FALSE(GetPointerInfo(999, &info));

  // The contact also works as the left mouse button, as on Windows, marked as made from touch.
  ASSERT_EQ(1u, ReceivedOf({WM_LBUTTONDOWN}).size());
  EXPECT_EQ(1u, ReceivedOf({WM_LBUTTONUP}).size());
  // The touch-made click carries this fixed marker; the next test checks that a real click leaves
  // it 0.
  EXPECT_EQ(static_cast<LPARAM>(0xFF515780u), ReceivedOf({WM_LBUTTONDOWN})[0].lExtraInfo);
}

TEST_F(TouchInput, RealMouseMessagesCarryNoExtraInformation) {
  QTest::mouseClick(QtWindowOf(m_hWnd), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
  PumpPending();
  ASSERT_EQ(1u, ReceivedOf({WM_LBUTTONDOWN}).size());
  EXPECT_EQ(0, ReceivedOf({WM_LBUTTONDOWN})[0].lExtraInfo);
}

TEST_F(TouchInput, TwoContactsShareAFrame) {
  QWindow* pWindow = QtWindowOf(m_hWnd);
  // Both contacts pressed in one touch event form one frame.
  QTest::touchEvent(pWindow, TouchScreen())
      .press(0, QPoint(10, 10), pWindow)
      .press(1, QPoint(50, 10), pWindow);
  PumpPending();
  auto downs = ReceivedOf({WM_POINTERDOWN});
  ASSERT_EQ(2u, downs.size());
  // Asking with the second contact's id returns the whole frame: both contacts with one frameId,
  // and only the first pressed marked primary.
  UINT32 entries = 1, count = 2;
  std::vector<POINTER_INFO> frame(2);
  ASSERT_TRUE(
      GetPointerFrameInfoHistory(GET_POINTERID_WPARAM(downs[1].wParam), &entries, &count, frame.data()));
  EXPECT_EQ(2u, count);
  EXPECT_EQ(frame[0].frameId, frame[1].frameId);
  EXPECT_NE(frame[0].pointerId, frame[1].pointerId);
  EXPECT_TRUE(frame[0].pointerFlags & POINTER_FLAG_PRIMARY);
  EXPECT_FALSE(frame[1].pointerFlags & POINTER_FLAG_PRIMARY);
  // Both contacts are lifted so that none stays down after the test.
  QTest::touchEvent(pWindow, TouchScreen())
      .release(0, QPoint(10, 10), pWindow)
      .release(1, QPoint(50, 10), pWindow);
  PumpPending();
}

TEST_F(TouchInput, WindowRegisteredForTouchGetsTouchMessages) {
  // Once the window is registered for touch, it gets WM_TOUCH instead of pointer messages.
  ASSERT_TRUE(RegisterTouchWindow(m_hWnd, TWF_WANTPALM));
  QWindow* pWindow = QtWindowOf(m_hWnd);
  QTest::touchEvent(pWindow, TouchScreen()).press(0, QPoint(10, 20), pWindow);
  QTest::touchEvent(pWindow, TouchScreen()).release(0, QPoint(10, 20), pWindow);
  PumpPending();
  EXPECT_TRUE(ReceivedOf({WM_POINTERDOWN}).empty());
  auto touches = ReceivedOf({WM_TOUCH});
  ASSERT_EQ(2u, touches.size());
  // The low word of wParam counts the inputs in the message, one contact here.
  EXPECT_EQ(1, LOWORD(touches[0].wParam));
  HTOUCHINPUT hInput = reinterpret_cast<HTOUCHINPUT>(touches[0].lParam);
  TOUCHINPUT input;
  ASSERT_TRUE(GetTouchInputInfo(hInput, 1, &input, sizeof(input)));
  // Touch coordinates are screen positions in hundredths of a pixel: window (10,20) reads as
  // (110,120).
  EXPECT_EQ(110, TOUCH_COORD_TO_PIXEL(input.x));
  EXPECT_EQ(120, TOUCH_COORD_TO_PIXEL(input.y));
  EXPECT_EQ(static_cast<DWORD>(TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY), input.dwFlags);
  // A size of 3 is smaller than TOUCHINPUT and is refused.
  EXPECT_FALSE(GetTouchInputInfo(hInput, 1, &input, 3));
  EXPECT_TRUE(CloseTouchInputHandle(hInput));
  // A closed handle can no longer be read.
  EXPECT_FALSE(GetTouchInputInfo(hInput, 1, &input, sizeof(input)));
  // The handle of the release message is closed as well.
  CloseTouchInputHandle(reinterpret_cast<HTOUCHINPUT>(touches[1].lParam));
}

// Interaction contexts, fed with frames made by hand.
std::vector<INTERACTION_CONTEXT_OUTPUT>& Outputs() {
  // Holds the outputs that RecordOutput collects during one test; SetUp clears it.
  static std::vector<INTERACTION_CONTEXT_OUTPUT> v;
  return v;
}
void RecordOutput(void*, const INTERACTION_CONTEXT_OUTPUT* pOutput) { Outputs().push_back(*pOutput); }

// Builds a touch contact with every other field zero.
POINTER_INFO Contact(UINT32 uId, int x, int y, UINT32 uFlags, DWORD dwTime = 0) {
  POINTER_INFO info;
  std::memset(&info, 0, sizeof(info));
  info.pointerType = PT_TOUCH;
  info.pointerId = uId;
  info.pointerFlags = uFlags;
  info.ptPixelLocation = {x, y};
  info.dwTime = dwTime;
  return info;
}

// Flag sets for a contact going down, moving while touching, and lifting.
const UINT32 kDown = POINTER_FLAG_DOWN | POINTER_FLAG_INCONTACT | POINTER_FLAG_INRANGE;
const UINT32 kMove = POINTER_FLAG_UPDATE | POINTER_FLAG_INCONTACT | POINTER_FLAG_INRANGE;
const UINT32 kUp = POINTER_FLAG_UP;

class InteractionContext : public ::testing::Test {
 protected:
  // Configures manipulation, tap and secondary tap. The filter property makes the context ignore
  // pointers not added by AddPointerInteractionContext, which the tap test checks with pointer 9.
  void SetUp() override {
    Outputs().clear();
    ASSERT_EQ(S_OK, CreateInteractionContext(&m_hContext));
    const INTERACTION_CONTEXT_CONFIGURATION config[] = {
        {INTERACTION_ID_MANIPULATION, 0xFF}, {INTERACTION_ID_TAP, 1}, {INTERACTION_ID_SECONDARY_TAP, 1}};
    ASSERT_EQ(S_OK, SetInteractionConfigurationInteractionContext(m_hContext, 3, config));
    ASSERT_EQ(S_OK,
              SetPropertyInteractionContext(m_hContext, INTERACTION_CONTEXT_PROPERTY_FILTER_POINTERS, 1));
    ASSERT_EQ(S_OK, RegisterOutputCallbackInteractionContext(m_hContext, RecordOutput, nullptr));
  }
  void TearDown() override {
    // A second destroy must fail, so the handle is invalid after the first.
    EXPECT_EQ(S_OK, DestroyInteractionContext(m_hContext));
    EXPECT_NE(S_OK, DestroyInteractionContext(m_hContext));
  }
  // Feeds one frame, one POINTER_INFO per contact, as a single history entry.
  void Feed(std::vector<POINTER_INFO> frame) {
    ASSERT_EQ(S_OK, ProcessPointerFramesInteractionContext(m_hContext, 1, static_cast<UINT32>(frame.size()),
                                                           frame.data()));
  }
  HINTERACTIONCONTEXT m_hContext = nullptr;
};

TEST_F(InteractionContext, FingersMovingApartAndTogetherScaleUntilTheyLift) {
  AddPointerInteractionContext(m_hContext, 2);
  AddPointerInteractionContext(m_hContext, 3);
  // The fingers start 100 apart with their centre at x 150. The down frame gives no output. Moving
  // to 200 apart gives scale 2 at centre 150, and moving back to 100 gives 0.5, cumulative 1.
  // Lifting one finger ends the manipulation, and the last lift adds nothing.
  Feed({Contact(2, 100, 100, kDown), Contact(3, 200, 100, kDown)});
  Feed({Contact(2, 50, 100, kMove), Contact(3, 250, 100, kMove)});
  Feed({Contact(2, 100, 100, kMove), Contact(3, 200, 100, kMove)});
  Feed({Contact(2, 100, 100, kUp), Contact(3, 200, 100, kMove)});
  Feed({Contact(3, 200, 100, kUp)});

  ASSERT_EQ(3u, Outputs().size());
  EXPECT_EQ(INTERACTION_ID_MANIPULATION, Outputs()[0].interactionId);
  EXPECT_EQ(INTERACTION_FLAG_BEGIN, Outputs()[0].interactionFlags);
  EXPECT_FLOAT_EQ(2.0f, Outputs()[0].arguments.manipulation.delta.scale);
  EXPECT_FLOAT_EQ(150.0f, Outputs()[0].x);
  EXPECT_FLOAT_EQ(0.5f, Outputs()[1].arguments.manipulation.delta.scale);
  EXPECT_FLOAT_EQ(1.0f, Outputs()[1].arguments.manipulation.cumulative.scale);
  EXPECT_TRUE(Outputs()[2].interactionFlags & INTERACTION_FLAG_END);
}

TEST_F(InteractionContext, AShortTouchInPlaceIsATapAndOtherPointersAreFilteredOut) {
  AddPointerInteractionContext(m_hContext, 5);
  // Pointer 9 was never added, so the filter drops it even though it moves 50 pixels.
  Feed({Contact(9, 10, 10, kDown, 1000)});
  Feed({Contact(9, 60, 10, kMove, 1010)});
  EXPECT_TRUE(Outputs().empty());
  // Pointer 5 moves only (2,1) in 100 ms, little and short enough to count as a single tap.
  Feed({Contact(5, 10, 10, kDown, 1000)});
  Feed({Contact(5, 12, 11, kUp, 1100)});
  ASSERT_EQ(1u, Outputs().size());
  EXPECT_EQ(INTERACTION_ID_TAP, Outputs()[0].interactionId);
  EXPECT_EQ(1u, Outputs()[0].arguments.tap.count);
  // Removing a pointer that is already removed fails.
  EXPECT_EQ(S_OK, RemovePointerInteractionContext(m_hContext, 5));
  EXPECT_NE(S_OK, RemovePointerInteractionContext(m_hContext, 5));
}

// Versions of at least 6.2 and at least 10.0 pass, 10.1 fails with ERROR_OLD_WIN_VERSION, and a
// major version of exactly 10 matches, so the system reports 10.0.
TEST(SystemVersion, ReportsWindows10) {
  OSVERSIONINFOEXW info;
  std::memset(&info, 0, sizeof(info));
  info.dwOSVersionInfoSize = sizeof(info);
  info.dwMajorVersion = 6;
  info.dwMinorVersion = 2;
  ULONGLONG mask = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  EXPECT_TRUE(VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask));
  info.dwMajorVersion = 10;
  info.dwMinorVersion = 0;
  EXPECT_TRUE(VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask));
  info.dwMinorVersion = 1;
  EXPECT_FALSE(VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask));
  EXPECT_EQ(static_cast<DWORD>(ERROR_OLD_WIN_VERSION), GetLastError());
  info.dwMajorVersion = 10;
  info.dwMinorVersion = 0;
  EXPECT_TRUE(
      VerifyVersionInfoW(&info, VER_MAJORVERSION, VerSetConditionMask(0, VER_MAJORVERSION, VER_EQUAL)));
}

}  // namespace
