// The 2D engine's windows on a desktop (openbox, one monitor of 1920 x 1080): each comes back where it
// was at every re-opening, and a loop pop-up floated from the "Control Panel" shows whole on the screen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QRect>
#include <QtTest/QTest>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "qtengine/CEventLogWindow.h"
#include "qtengine/CFaultsSimulationWindow.h"
#include "qtengine/CIASWindow.h"
#include "qtengine/CMainWindowForm.h"
#include "qtengine/CResourcesWindow.h"
#include "qtengine/CScenarioEditorWindow.h"
#include "qtengine/CTrendsWindow.h"
#include "qtengine/MainWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManagerRun.h"

namespace {

// How long the window manager may take to show, move or hide a window.
const int kWaitMs = 10000;

// The test's own connection to the display, beside Qt's: the X server tells where windows are.
xcb_connection_t* OwnConnection() {
  static xcb_connection_t* pConnection = xcb_connect(nullptr, nullptr);
  return pConnection;
}

// Where a shown window and its window manager's frame lie on the screen, as the X server has them.
struct SOnScreen {
  QRect client;
  QRect frame;  // empty while the manager has not framed the shown window
};

SOnScreen OnScreen(const QWidget* pWindow) {
  xcb_connection_t* c = OwnConnection();
  const auto uWindow = static_cast<xcb_window_t>(pWindow->winId());
  SOnScreen where;
  xcb_get_window_attributes_reply_t* pAttributes =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, uWindow), nullptr);
  const bool bViewable = pAttributes && pAttributes->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(pAttributes);
  xcb_query_tree_reply_t* pTree = xcb_query_tree_reply(c, xcb_query_tree(c, uWindow), nullptr);
  if (!bViewable || !pTree) {
    std::free(pTree);
    return where;
  }
  const xcb_window_t uRoot = pTree->root, uFrame = pTree->parent;
  std::free(pTree);
  xcb_translate_coordinates_reply_t* pOrigin =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, uWindow, uRoot, 0, 0), nullptr);
  xcb_get_geometry_reply_t* pClient = xcb_get_geometry_reply(c, xcb_get_geometry(c, uWindow), nullptr);
  xcb_get_geometry_reply_t* pFrame =
      uFrame != uRoot ? xcb_get_geometry_reply(c, xcb_get_geometry(c, uFrame), nullptr) : nullptr;
  if (pOrigin && pClient)
    where.client = QRect(pOrigin->dst_x, pOrigin->dst_y, pClient->width, pClient->height);
  if (pFrame)
    where.frame = QRect(pFrame->x, pFrame->y, pFrame->width + 2 * pFrame->border_width,
                        pFrame->height + 2 * pFrame->border_width);
  std::free(pOrigin);
  std::free(pClient);
  std::free(pFrame);
  return where;
}

// Whether the window shows in its frame and Qt knows where: what is placed from it is placed from there.
bool ShownInItsFrame(const QWidget* pWindow) {
  const SOnScreen where = OnScreen(pWindow);
  return !where.frame.isEmpty() && pWindow->geometry() == where.client &&
         pWindow->frameGeometry().topLeft() == where.frame.topLeft();
}

// Asks the window manager to move a shown window's client area to a point of the screen, as a
// trainee drags the window by its title bar.
void MoveByTheManager(const QWidget* pWindow, QPoint to) {
  xcb_connection_t* c = OwnConnection();
  const uint32_t auPlace[] = {static_cast<uint32_t>(to.x()), static_cast<uint32_t>(to.y())};
  xcb_configure_window(c, static_cast<xcb_window_t>(pWindow->winId()),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, auPlace);
  xcb_flush(c);
}

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// A dialog of the main window, opened through the state-table interface as the host and the menu
// open it.
struct SDialog {
  const char* szName;
  std::function<void(MainWindow&)> open;
  std::function<QDialog*(MainWindow&)> dialog;
};

std::ostream& operator<<(std::ostream& out, const SDialog& dialog) { return out << dialog.szName; }

const SDialog kDialogs[] = {
    {"EventLog", [](MainWindow& w) { w.ShowEventLog(); }, [](MainWindow& w) { return w.m_pEventLogWindow; }},
    {"Trends", [](MainWindow& w) { w.ShowTrends(); }, [](MainWindow& w) { return w.m_pTrendsWindow; }},
    {"Resources", [](MainWindow& w) { w.ShowResources(); },
     [](MainWindow& w) { return w.m_pResourcesWindow; }},
    {"FaultsSimulation", [](MainWindow& w) { w.ShowFaultsSimulation(); },
     [](MainWindow& w) { return w.m_pFaultsWindow; }},
    {"ScenarioEditor", [](MainWindow& w) { w.ShowScenarioEditor(); },
     [](MainWindow& w) { return w.m_pScenarioEditor; }},
};

}  // namespace

// A loop pop-up floats 400 pixels below the window's frame corner, 550 pixels high with its CLOSE
// button along its bottom: a window that came back lower than it first showed (its first centring
// on the screen put the client area where the later ones put the frame) cut that button by the
// screen's edge.
TEST(ControlPanelDesktop, KeepsItsPlaceAcrossReopeningsAndItsLoopPopupShowsWhole) {
  if (!InWindowManagerRun()) {
    RunUnderWindowManager(1920, 1080);
    return;
  }
  TakeRecordedBoxes();
  MainWindow window(nullptr, "");
  CIASWindow* pPanelWindow = window.m_pIASWindow;
  QWidget* pPopup = window.ui->Setup_Window;
  QPushButton* pClose = window.ui->exitBtn_1;
  const QRect screen(0, 0, 1920, 1080);
  QRect first;
  for (int iOpening = 1; iOpening <= 3; ++iOpening) {
    SCOPED_TRACE("opening " + std::to_string(iOpening));
    window.ShowIAS();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownInItsFrame(pPanelWindow); }, kWaitMs));
    const QRect place = OnScreen(pPanelWindow).client;
    if (iOpening == 1) first = place;
    EXPECT_EQ(place, first) << "at " << Text(place) << ", first at " << Text(first);

    window.on_bt_Parametr2_clicked();
    ASSERT_EQ(pPopup->parentWidget(), pPanelWindow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownInItsFrame(pPopup); }, kWaitMs));
    const SOnScreen popup = OnScreen(pPopup);
    const QRect close(popup.client.topLeft() + pClose->mapTo(pPopup, QPoint(0, 0)), pClose->size());
    EXPECT_TRUE(screen.contains(popup.frame)) << "pop-up at " << Text(popup.frame);
    EXPECT_TRUE(screen.contains(close)) << "CLOSE at " << Text(close);

    pClose->click();
    ASSERT_FALSE(pPopup->isWindow());
    window.CloseIAS();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OnScreen(pPanelWindow).frame.isEmpty(); }, kWaitMs));
  }

  // Moved by the trainee, it comes back where it was left.
  window.ShowIAS();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownInItsFrame(pPanelWindow); }, kWaitMs));
  const QPoint moved = first.topLeft() - QPoint(200, 50);
  MoveByTheManager(pPanelWindow, moved);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return OnScreen(pPanelWindow).client.topLeft() == moved && ShownInItsFrame(pPanelWindow); },
      kWaitMs));
  window.CloseIAS();
  ASSERT_TRUE(QTest::qWaitFor([&] { return OnScreen(pPanelWindow).frame.isEmpty(); }, kWaitMs));
  window.ShowIAS();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownInItsFrame(pPanelWindow); }, kWaitMs));
  const QRect back = OnScreen(pPanelWindow).client;
  EXPECT_EQ(back.topLeft(), moved) << "at " << Text(back) << ", moved to " << moved.x() << "," << moved.y();
  window.CloseIAS();
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

class DialogsDesktop : public ::testing::TestWithParam<SDialog> {};

// Each dialog is closed by its Close (or Cancel) button between the openings.
TEST_P(DialogsDesktop, KeepsItsPlaceAcrossReopeningsAndWhereTheTraineeMovedIt) {
  if (!InWindowManagerRun()) {
    RunUnderWindowManager(1920, 1080);
    return;
  }
  TakeRecordedBoxes();
  MainWindow window(nullptr, "");
  QDialog* pDialog = GetParam().dialog(window);
  const auto open = [&] {
    GetParam().open(window);
    return QTest::qWaitFor([&] { return ShownInItsFrame(pDialog); }, kWaitMs);
  };
  const auto close = [&] {
    pDialog->reject();
    return QTest::qWaitFor([&] { return OnScreen(pDialog).frame.isEmpty(); }, kWaitMs);
  };
  QRect first;
  for (int iOpening = 1; iOpening <= 3; ++iOpening) {
    SCOPED_TRACE("opening " + std::to_string(iOpening));
    ASSERT_TRUE(open());
    const QRect place = OnScreen(pDialog).client;
    if (iOpening == 1) first = place;
    EXPECT_EQ(place, first) << "at " << Text(place) << ", first at " << Text(first);
    ASSERT_TRUE(close());
  }

  ASSERT_TRUE(open());
  const QPoint moved = first.topLeft() - QPoint(200, 50);
  MoveByTheManager(pDialog, moved);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return OnScreen(pDialog).client.topLeft() == moved && ShownInItsFrame(pDialog); }, kWaitMs));
  ASSERT_TRUE(close());
  ASSERT_TRUE(open());
  const QRect back = OnScreen(pDialog).client;
  EXPECT_EQ(back.topLeft(), moved) << "at " << Text(back) << ", moved to " << moved.x() << "," << moved.y();
  ASSERT_TRUE(close());
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(MainWindowDialogs, DialogsDesktop, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<SDialog>& info) { return info.param.szName; });
