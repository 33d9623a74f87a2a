// Windows under a window manager (openbox, on an X display of the test's own): a framed window covers
// the rectangle it was placed at, frame included, once the manager has framed it; a modal box, dialog or
// pop-up window closed with the pointer over it goes without an X error.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <dlfcn.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/WindowManagerRun.h"
#include "WindowTestSupport.h"

namespace {

int g_iXErrors = 0;
QtMessageHandler g_pfnPreviousHandler = nullptr;

// Counts the X errors Qt reports, and passes every message on.
void CountXErrors(QtMsgType type, const QMessageLogContext& context, const QString& sMessage) {
  if (sMessage.contains("XCB error")) ++g_iXErrors;
  if (g_pfnPreviousHandler) g_pfnPreviousHandler(type, context, sMessage);
}

// The test's own connection to the display, beside Qt's.
xcb_connection_t* OwnConnection() {
  static xcb_connection_t* pConnection = xcb_connect(nullptr, nullptr);
  return pConnection;
}

// The window manager's frame of a window (its parent below the root) once the window shows in it,
// else 0.
xcb_window_t FrameOf(xcb_window_t uWindow) {
  xcb_connection_t* c = OwnConnection();
  xcb_get_window_attributes_reply_t* pAttributes =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, uWindow), nullptr);
  const bool bViewable = pAttributes && pAttributes->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(pAttributes);
  if (!bViewable) return 0;
  xcb_query_tree_reply_t* pTree = xcb_query_tree_reply(c, xcb_query_tree(c, uWindow), nullptr);
  if (!pTree) return 0;
  const xcb_window_t uFrame = pTree->parent != pTree->root ? pTree->parent : 0;
  std::free(pTree);
  return uFrame;
}

// Waits (at most 5 s) until the window no longer exists.
void WaitUntilGone(xcb_window_t uWindow) {
  xcb_connection_t* c = OwnConnection();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    xcb_generic_error_t* pError = nullptr;
    xcb_get_window_attributes_reply_t* pReply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, uWindow), &pError);
    std::free(pReply);
    std::free(pError);
    if (pError) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The frame of the box being answered while the window manager is held (stopped): held from the
// click on, the manager has not yet taken the frame away when the box is hidden.
xcb_window_t g_uHeldFrame = 0;

void LetTheManagerGo() {
  if (!g_uHeldFrame) return;
  g_uHeldFrame = 0;
  kill(WindowManagerProcess(), SIGCONT);
}

// Closes each modal window shown while it lives as a trainee does: once the manager has framed the
// window, the pointer goes over it, the manager is held and the window's button (the one `button`
// picks) is clicked. It counts the X errors Qt reports meanwhile.
class CClickUnderThePointer {
 public:
  explicit CClickUnderThePointer(std::function<QAbstractButton*(QWidget*)> button) {
    g_iXErrors = 0;
    g_pfnPreviousHandler = qInstallMessageHandler(CountXErrors);
    QObject::connect(&m_Timer, &QTimer::timeout, [button] {
      QWidget* pModal = QApplication::activeModalWidget();
      if (!pModal || !pModal->isVisible() || g_uHeldFrame) return;
      const xcb_window_t uFrame = FrameOf(static_cast<xcb_window_t>(pModal->winId()));
      QAbstractButton* pButton = button(pModal);
      if (!uFrame || !pButton) return;
      QCursor::setPos(pModal->frameGeometry().center());
      g_uHeldFrame = uFrame;
      kill(WindowManagerProcess(), SIGSTOP);
      pButton->click();
    });
    m_Timer.start(5);
  }
  ~CClickUnderThePointer() {
    m_Timer.stop();
    LetTheManagerGo();
    qInstallMessageHandler(g_pfnPreviousHandler);
  }
  // After each window: the manager goes on, and a round trip to the X server brings in an error the
  // window's going caused, which the event loop reports.
  void WindowGone() {
    LetTheManagerGo();
    QCursor::pos();
    QCoreApplication::processEvents();
  }

 private:
  QTimer m_Timer;
};

}  // namespace

// Qt asks the X server with this request which window lies under the pointer, walking down from the
// root through the manager's frames. When the walk reaches the frame of the box being answered, the
// manager is let go and its removal of the frame is awaited first: the walk then meets what it meets
// on a busy desktop, where the manager's work lands between Qt's requests. (The test program exports
// this function, so that Qt's calls come here.)
extern "C" __attribute__((visibility("default"))) xcb_translate_coordinates_cookie_t
xcb_translate_coordinates_unchecked(xcb_connection_t* c, xcb_window_t uSource, xcb_window_t uTarget,
                                    int16_t x, int16_t y) {
  using PFN_TRANSLATE =
      xcb_translate_coordinates_cookie_t (*)(xcb_connection_t*, xcb_window_t, xcb_window_t, int16_t, int16_t);
  static const auto pfnNext =
      reinterpret_cast<PFN_TRANSLATE>(dlsym(RTLD_NEXT, "xcb_translate_coordinates_unchecked"));
  if (g_uHeldFrame && uTarget == g_uHeldFrame) {
    LetTheManagerGo();
    WaitUntilGone(uTarget);
  }
  return pfnNext(c, uSource, uTarget, x, y);
}

TEST(WindowManager, FramedWindowCoversTheRectangleItWasPlacedAt) {
  if (!InWindowManagerRun()) {
    RunUnderWindowManager(800, 600);
    return;
  }
  // A bordered window placed over the whole screen.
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

// A box is answered by a click on its button, the pointer over it, as a trainee answers the quit
// question: the manager takes the box's frame away as the box goes, and nothing the layer or Qt does
// then may touch that frame (the X server would refuse it: an X error on standard error).
TEST(WindowManager, BoxAnsweredUnderThePointerLeavesNoXError) {
  if (!InWindowManagerRun()) {
    RunUnderWindowManager(800, 600);
    return;
  }
  CWindowTestScope scope;
  HWND hOwner = MakeRecordingWindow(0, 0, 640, 480, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(hOwner, nullptr);
  // Boxes are shown, not answered by the test policy.
  unsetenv("TOLVEK_MESSAGEBOX");
  int iYes = 0;
  {
    CClickUnderThePointer click([](QWidget* pModal) {
      auto* pBox = qobject_cast<QMessageBox*>(pModal);
      return pBox ? pBox->button(QMessageBox::Yes) : nullptr;
    });
    for (int i = 0; i < 5; ++i) {
      if (MessageBoxA(hOwner, "Do you really want to quit the simulator?", "Simulator",
                      MB_YESNO | MB_ICONQUESTION) == IDYES)
        ++iYes;
      click.WindowGone();
    }
  }
  setenv("TOLVEK_MESSAGEBOX", "auto", 1);
  EXPECT_EQ(iYes, 5);
  EXPECT_EQ(g_iXErrors, 0);
}

// The 2D engine's own modal windows, which Qt's widgets show without the layer, close the same way: a
// dialog run application-modal (its set-up windows) and a window-modal tool window that its own button
// closes and deletes (a pop-up of a mimic's element).
TEST(WindowManager, EngineModalWindowsClosedUnderThePointerLeaveNoXError) {
  if (!InWindowManagerRun()) {
    RunUnderWindowManager(800, 600);
    return;
  }
  QWidget owner;
  owner.setGeometry(0, 0, 640, 480);
  owner.show();
  const auto closeButton = [](QWidget* pModal) { return pModal->findChild<QPushButton*>("close"); };
  int iAccepted = 0, iClosed = 0;
  {
    CClickUnderThePointer click(closeButton);
    for (int i = 0; i < 5; ++i) {
      QDialog dialog(&owner);
      dialog.setWindowModality(Qt::ApplicationModal);
      QPushButton* pClose = new QPushButton("OK", &dialog);
      pClose->setObjectName("close");
      QObject::connect(pClose, &QPushButton::clicked, &dialog, &QDialog::accept);
      if (dialog.exec() == QDialog::Accepted) ++iAccepted;
      click.WindowGone();
    }
    for (int i = 0; i < 5; ++i) {
      QPointer<QWidget> pPopup = new QWidget(
          &owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
      pPopup->setWindowModality(Qt::WindowModal);
      pPopup->setAttribute(Qt::WA_DeleteOnClose);
      pPopup->resize(120, 120);
      QPushButton* pClose = new QPushButton("Stop", pPopup);
      pClose->setObjectName("close");
      QObject::connect(pClose, &QPushButton::clicked, pPopup, &QWidget::close);
      QEventLoop loop;
      QObject::connect(pPopup, &QObject::destroyed, &loop, &QEventLoop::quit);
      QTimer::singleShot(10000, &loop, &QEventLoop::quit);
      pPopup->show();
      loop.exec();
      if (!pPopup) ++iClosed;
      click.WindowGone();
    }
  }
  EXPECT_EQ(iAccepted, 5);
  EXPECT_EQ(iClosed, 5);
  EXPECT_EQ(g_iXErrors, 0);
}
