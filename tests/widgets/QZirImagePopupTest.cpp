// QZirImage pop-ups: the Open/Close-type button windows, and form widgets lent as tool windows.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/TestSupport.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/QZirImage.h"

namespace {

// Delivers pending deleteLater requests now, so a QPointer shows whether a window was really
// destroyed.
void ProcessDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A main window with a mimic picture at (10, 20), 20 x 20 pixels.
class QZirImagePopup : public ::testing::Test {
 protected:
  void SetUp() override {
    m_top.setObjectName("MainWindow");
    m_top.resize(600, 400);
    // The main window is moved away from the screen origin, so positions measured from its frame
    // are not trivially zero.
    m_top.move(100, 50);
    m_pImage = new QZirImage(&m_top);
    m_pImage->setObjectName("imgValve");
    m_pImage->setBitmap0(SolidPixmap(Qt::gray));
    m_pImage->move(10, 20);
    m_pImage->resize(20, 20);
    // The par name is the name that state changes report, and the tool tip becomes the pop-up's
    // window title.
    m_pImage->setParName("v_valve");
    m_pImage->setToolTip("Valve V1");
    m_top.show();
  }

  // The visible windows the picture opened.
  QList<QWidget*> OpenWindows() {
    QList<QWidget*> windows;
    // Only top-level, visible descendants of the main window count, so a hidden or deleted pop-up
    // drops out of the list.
    for (QWidget* w : m_top.findChildren<QWidget*>())
      if (w->isWindow() && w->isVisible()) windows.append(w);
    return windows;
  }

  QWidget m_top;
  QZirImage* m_pImage = nullptr;
};

QList<QPushButton*> ButtonsOf(QWidget* popup) { return popup->findChildren<QPushButton*>(); }

// Returns the first button with exactly this text, or null when none has it.
QPushButton* ButtonOf(QWidget* popup, const QString& text) {
  for (QPushButton* button : ButtonsOf(popup))
    if (button->text() == text) return button;
  return nullptr;
}

typedef std::vector<std::pair<QString, int>> TReports;

TReports ReportsOf(const QSignalSpy& spy) {
  TReports reports;
  // Each emission becomes a (name, value) pair, kept in emission order.
  for (const QList<QVariant>& args : spy) reports.emplace_back(args[0].toString(), args[1].toInt());
  return reports;
}

}  // namespace

TEST_F(QZirImagePopup, ButtonWindowIsAModalToolWindowNextToThePicture) {
  m_pImage->setPopupWindowType(QZirImage::OpenClose);
  QTest::mouseClick(m_pImage, Qt::LeftButton);

  QList<QWidget*> windows = OpenWindows();
  ASSERT_EQ(windows.size(), 1);
  QWidget* popup = windows[0];
  EXPECT_EQ(popup->windowTitle(), "Valve V1");
  EXPECT_EQ(popup->size(), QSize(120, 120));
  // The window opens at the main window's frame corner plus the picture's bottom-right corner: (10
  // + 20, 20 + 20) = (30, 40).
  EXPECT_EQ(popup->pos(), m_top.frameGeometry().topLeft() + QPoint(10 + 20, 20 + 20));
  EXPECT_EQ(popup->windowModality(), Qt::WindowModal);
  EXPECT_EQ(popup->windowType(), Qt::Tool);
  EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(popup->windowFlags() & Qt::CustomizeWindowHint);
  // It is a window-modal tool window kept on top, with customised hints and no title-bar close
  // button.
  EXPECT_FALSE(popup->windowFlags() & Qt::WindowCloseButtonHint);

  QList<QPushButton*> buttons = ButtonsOf(popup);
  ASSERT_EQ(buttons.size(), 3);
  // The buttons come in child order: the two actions, then an exit button that has an icon and no
  // text.
  EXPECT_EQ(buttons[0]->text(), "Open");
  EXPECT_EQ(buttons[1]->text(), "Close");
  EXPECT_EQ(buttons[2]->text(), "");
  EXPECT_FALSE(buttons[2]->icon().isNull());
  EXPECT_EQ(buttons[0]->minimumHeight(), 28);

  // The exit button closes and deletes the window.
  QPointer<QWidget> guard(popup);
  buttons[2]->click();
  EXPECT_TRUE(OpenWindows().isEmpty());
  // The exit click hides the window at once, but its deletion waits for the posted delete.
  ProcessDeferredDeletes();
  EXPECT_TRUE(guard.isNull());
}

TEST_F(QZirImagePopup, SecondClickReplacesTheOpenWindow) {
  m_pImage->setPopupWindowType(QZirImage::StartStop);
  QTest::mouseClick(m_pImage, Qt::LeftButton);
  QPointer<QWidget> first(OpenWindows().value(0));
  ASSERT_FALSE(first.isNull());
  QTest::mouseClick(m_pImage, Qt::LeftButton);
  // The second click schedules the first window's deletion and opens a new one, leaving exactly
  // one window.
  ProcessDeferredDeletes();
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(OpenWindows().size(), 1);
}

// One row per button: the value and standby state set before the click, the text of the button
// pressed, and the reports expected in order.
struct SButtonCase {
  const char* name;
  QZirImage::PopupWindowType type;
  int value, iStandBy;
  const char* button;
  TReports expected;
};
// Lets gtest print each case by its name.
void PrintTo(const SButtonCase& c, std::ostream* os) { *os << c.name; }

class QZirImagePopupButtons : public QZirImagePopup, public ::testing::WithParamInterface<SButtonCase> {};

TEST_P(QZirImagePopupButtons, ReportChangesThenCloseTheWindow) {
  const SButtonCase& c = GetParam();
  m_pImage->setStandBy(c.iStandBy);
  m_pImage->setState(c.value);
  m_pImage->setPopupWindowType(c.type);
  QTest::mouseClick(m_pImage, Qt::LeftButton);
  QWidget* popup = OpenWindows().value(0);
  ASSERT_NE(popup, nullptr);
  // The standby variant is 160 high instead of 120 to fit its extra button.
  EXPECT_EQ(popup->height(), c.type == QZirImage::StartStopStandBy ? 160 : 120);
  QPushButton* button = ButtonOf(popup, c.button);
  ASSERT_NE(button, nullptr);

  QSignalSpy changed(m_pImage, &QZirImage::Signal_StateChanged);
  button->click();
  EXPECT_EQ(ReportsOf(changed), c.expected);
  // Every button closes the window, including one that reports nothing.
  EXPECT_TRUE(OpenWindows().isEmpty());
}

// Open from 0 reports 1 and Close at 0 reports nothing; breakers invert, so Open reports 0;
// standby changes report the _standBy name before the main name, and putting a running object on
// standby also stops it.
INSTANTIATE_TEST_SUITE_P(
    Table, QZirImagePopupButtons,
    ::testing::Values(
        SButtonCase{"OpenWhenClosed", QZirImage::OpenClose, 0, 0, "Open", {{"v_valve", 1}}},
        SButtonCase{"CloseWhenClosed", QZirImage::OpenClose, 0, 0, "Close", {}},
        SButtonCase{"BreakerOpenReportsZero", QZirImage::OpenClose_Breakers, 1, 0, "Open", {{"v_valve", 0}}},
        SButtonCase{"StopWhenRunning", QZirImage::StartStop, 1, 0, "Stop", {{"v_valve", 0}}},
        SButtonCase{"StartFromStandBy", QZirImage::StartStopStandBy, 0, 1, "Start", {{"v_valve", 1}}},
        SButtonCase{"StopClearsStandByThenStops",
                    QZirImage::StartStopStandBy,
                    1,
                    1,
                    "Stop",
                    {{"v_valve_standBy", 0}, {"v_valve", 0}}},
        SButtonCase{"StandByStopsARunningObject",
                    QZirImage::StartStopStandBy,
                    1,
                    0,
                    "Standby",
                    {{"v_valve_standBy", 1}, {"v_valve", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Lent form widgets ------------------------------------------------------------------------

namespace {

// A form page holding a panel with an exit and a details button, and a details panel.
class QZirImageLend : public QZirImagePopup {
 protected:
  // The page sits 100 pixels down in the main window. The panel sits at (30, 40) on the page and
  // holds an exit button named exitBtn and a details button. The details panel sits at (300, 10)
  // and has its own exit button, exitBtn_d.
  void SetUp() override {
    QZirImagePopup::SetUp();
    m_pPage = new QWidget(&m_top);
    m_pPage->setGeometry(0, 100, 600, 300);
    m_pPanel = new QWidget(m_pPage);
    m_pPanel->setObjectName("panelPump");
    m_pPanel->setGeometry(30, 40, 150, 100);
    m_pExit = new QPushButton("x", m_pPanel);
    m_pExit->setObjectName("exitBtn");
    m_pDetailsButton = new QPushButton("...", m_pPanel);
    m_pDetailsButton->setObjectName("detailsBtn_1");
    m_pDetails = new QWidget(m_pPage);
    m_pDetails->setObjectName("panelDetails");
    m_pDetails->setGeometry(300, 10, 100, 80);
    m_pDetailsExit = new QPushButton("x", m_pDetails);
    m_pDetailsExit->setObjectName("exitBtn_d");
    m_pPage->show();

    // A click makes the picture lend panelPump, and a request for details lends panelDetails,
    // titled with the hint.
    m_pImage->setPopupWindowType(QZirImage::_CustomWidget);
    m_pImage->setCustomWidgetName("panelPump");
    m_pImage->setCustomDetailsWidgetName("panelDetails");
    m_pImage->setHintDetails("Pump details");
  }

  // A widget returned home is again a child of its old parent, not a window, at its old position
  // and visible.
  void ExpectAtHome(QWidget* widget, QWidget* parent, const QPoint& pos) {
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), parent);
    EXPECT_FALSE(widget->isWindow());
    EXPECT_EQ(widget->pos(), pos);
    EXPECT_TRUE(widget->isVisible());
  }

  QWidget* m_pPage = nullptr;
  QWidget* m_pPanel = nullptr;
  QPushButton* m_pExit = nullptr;
  QPushButton* m_pDetailsButton = nullptr;
  QWidget* m_pDetails = nullptr;
  QPushButton* m_pDetailsExit = nullptr;
};

}  // namespace

TEST_F(QZirImageLend, LentWidgetBecomesAToolWindowAndItsExitButtonGivesItBackIntact) {
  int iOtherClicks = 0;
  // This connection is made outside the picture, to show that returning the widget removes only
  // the picture's own link to the button.
  QObject::connect(m_pExit, &QPushButton::clicked, [&] { ++iOtherClicks; });
  QPointer<QWidget> panel(m_pPanel);

  QTest::mouseClick(m_pImage, Qt::LeftButton);
  // Once lent, the panel is reparented to the main window as a window. It is titled from the tool
  // tip and carries the par name and the picture's object name. It is window-modal and is not
  // deleted on close.
  EXPECT_EQ(m_pPanel->parentWidget(), &m_top);
  EXPECT_TRUE(m_pPanel->isWindow());
  EXPECT_TRUE(m_pPanel->isVisible());
  EXPECT_EQ(m_pPanel->windowTitle(), "Valve V1");
  EXPECT_EQ(m_pPanel->statusTip(), "v_valve");
  EXPECT_EQ(m_pPanel->whatsThis(), "imgValve");
  EXPECT_EQ(m_pPanel->windowModality(), Qt::WindowModal);
  EXPECT_FALSE(m_pPanel->testAttribute(Qt::WA_DeleteOnClose));
  // Its position is the main window's frame corner plus the panel's own offset on the page, (30,
  // 40); the page's offset of 100 is not added.
  EXPECT_EQ(m_pPanel->pos(), m_top.frameGeometry().topLeft() + QPoint(30, 40));

  // The exit button returns the panel, and the outside connection fires once as well.
  m_pExit->click();
  ExpectAtHome(m_pPanel, m_pPage, QPoint(30, 40));
  EXPECT_EQ(iOtherClicks, 1);

  // Other code's connection survives the return; the widget's own is gone.
  m_pExit->click();
  // Clicked again while the panel is at home, only the outside counter moves and the panel stays
  // where it is.
  EXPECT_EQ(iOtherClicks, 2);
  ExpectAtHome(m_pPanel, m_pPage, QPoint(30, 40));

  // It can be lent again.
  QTest::mouseClick(m_pImage, Qt::LeftButton);
  EXPECT_TRUE(m_pPanel->isWindow());
  m_pExit->click();
  ExpectAtHome(m_pPanel, m_pPage, QPoint(30, 40));
  // After repeated lending and the pending deletes, the panel still exists.
  ProcessDeferredDeletes();
  EXPECT_FALSE(panel.isNull());
}

TEST_F(QZirImageLend, ClosingTheLentWindowGivesTheWidgetBackInsteadOfDestroyingIt) {
  QPointer<QWidget> panel(m_pPanel);
  // The custom position (200, 100) replaces the panel's own offset.
  m_pImage->setPopupCustomWindowPosX(200);
  m_pImage->setPopupCustomWindowPosY(100);
  QTest::mouseClick(m_pImage, Qt::LeftButton);
  EXPECT_EQ(m_pPanel->pos(), m_top.frameGeometry().topLeft() + QPoint(200, 100));

  m_pPanel->close();
  // The close goes through the event loop, and the panel must come back home rather than being
  // deleted.
  QCoreApplication::processEvents();
  ProcessDeferredDeletes();
  ASSERT_FALSE(panel.isNull());
  ExpectAtHome(m_pPanel, m_pPage, QPoint(30, 40));
}

TEST_F(QZirImageLend, AWidgetWithoutExactExitButtonGoesHomeBeforeAnotherIsLent) {
  m_pExit->setObjectName("exitBtn_pump");  // matches the pattern, not the exact name
  QTest::mouseClick(m_pImage, Qt::LeftButton);
  ASSERT_TRUE(m_pPanel->isWindow());
  // The second click sends the lent panel home and lends it again, and the exit button with the
  // pattern name still returns it.
  QTest::mouseClick(m_pImage, Qt::LeftButton);  // lends it afresh
  EXPECT_TRUE(m_pPanel->isWindow());
  m_pExit->click();
  ExpectAtHome(m_pPanel, m_pPage, QPoint(30, 40));
}

TEST_F(QZirImageLend, DetailsWidgetOpensInsideTheLentWidgetAndGoesHomeWithIt) {
  QTest::mouseClick(m_pImage, Qt::LeftButton);
  // The details button inside the lent panel opens the details as a window parented to the panel,
  // titled with the details hint.
  m_pDetailsButton->click();
  EXPECT_EQ(m_pDetails->parentWidget(), m_pPanel);
  EXPECT_TRUE(m_pDetails->isWindow());
  EXPECT_EQ(m_pDetails->windowTitle(), "Pump details");

  m_pDetailsExit->click();
  // The details exit returns only the details to the page, and the panel stays lent.
  ExpectAtHome(m_pDetails, m_pPage, QPoint(300, 10));
  EXPECT_TRUE(m_pPanel->isWindow());

  // Returning the panel returns its open details first.
  m_pDetailsButton->click();
  ASSERT_TRUE(m_pDetails->isWindow());
  // Returning the panel also returns the open details, and both end up in their old places.
  m_pExit->click();
  ExpectAtHome(m_pPanel, m_pPage, QPoint(30, 40));
  ExpectAtHome(m_pDetails, m_pPage, QPoint(300, 10));
}

TEST_F(QZirImageLend, MissingWidgetsAreReportedInABox) {
  // Clears any boxes recorded by earlier steps, so only this test's boxes are counted.
  TakeRecordedBoxes();
  m_pImage->setCustomWidgetName("panelNowhere");
  QSignalSpy pressed(m_pImage, &QZirImage::pressed);
  QTest::mouseClick(m_pImage, Qt::LeftButton);
  // pressed is still emitted once, even though no widget was found.
  EXPECT_EQ(pressed.count(), 1);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Custom Widget Name");
  EXPECT_EQ(boxes[0].sText, "Custom Widget 'panelNowhere' not found!");

  // Details without a lent widget.
  m_pImage->openDetailsPopupWindow();
  boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Custom Details Widget Name");
  EXPECT_EQ(boxes[0].sText, "Custom Details Widget 'panelDetails' not found!");
  // With no widget lent, the details request is reported in a box, and the details panel stays on
  // the page.
  EXPECT_FALSE(m_pDetails->isWindow());
}
