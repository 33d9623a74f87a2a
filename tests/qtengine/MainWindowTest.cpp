// Tests of the main window: construction, bound widgets, alarm system start, font adaptation, keys and
// language change.
#include "tests/qtengine/PlantFixture.h"

#include <QDial>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using MainWindowBuild = PlantTest;

TEST_F(MainWindowBuild, IsBuiltHiddenWithItsTimerRunningAndItsPanelsLimited) {
  EXPECT_FALSE(window->isVisible());
  const auto timers = window->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(timers.size(), 1);
  EXPECT_TRUE(timers.front()->isActive());
  EXPECT_EQ(timers.front()->interval(), 200);
  EXPECT_EQ(window->ui->tabWidget_2->currentIndex(), 0);
  EXPECT_EQ(window->ui->Setup_Window->maximumWidth(), 500);
  EXPECT_EQ(window->ui->Setup_Window_2->maximumWidth(), 500);
  EXPECT_EQ(window->ui->tabIAS->maximumWidth(), 1280);
  // The main window is also its state table and its alarm system.
  EXPECT_EQ(window->qt_metacast("CQtDataTable"),
            static_cast<void*>(static_cast<CQtDataTable*>(window.get())));
  EXPECT_EQ(window->qt_metacast("CAlarmSystem"),
            static_cast<void*>(static_cast<CAlarmSystem*>(window.get())));
}

TEST_F(MainWindowBuild, BoundWidgetsGiveTheirStatesTheFormsStartingValues) {
  for (const char* valve : {"v01", "v02", "v03", "v04", "v07", "v08", "v11", "v12", "v17", "v18", "v21",
                            "v22", "v29", "v30", "v31", "v32", "v33"})
    EXPECT_EQ(S(valve), 1) << valve;
  for (const char* valve : {"v16", "v19", "v20", "v23"}) EXPECT_EQ(S(valve), 0) << valve;
  EXPECT_EQ(S("sw_supply_pp1"), 1);
  EXPECT_EQ(S("sw_supply_pp2"), 1);
  EXPECT_EQ(S("sw_mode_pp1"), 0);
  EXPECT_EQ(S("sw_mode_pp2"), 0);
  EXPECT_TRUE(window->IsButton("bt_pp1_auto_on"));
  EXPECT_TRUE(window->IsButton("v16"));
  EXPECT_EQ(window->ui->_v16->toolTip(), "v16");
}

TEST_F(MainWindowBuild, WidgetActionsWriteTheirStatesAndStateWritesMoveTheWidgets) {
  // A valve clicked open: its state follows at the press, with a 2D button event.
  QTest::mouseClick(window->ui->_v16, Qt::LeftButton);
  EXPECT_EQ(S("v16"), 1);
  EXPECT_TRUE(window->ui->_v16->isChecked());
  EXPECT_TRUE(window->Is2DButtonPressed("v16"));
  // A mode button reads 1 only while held.
  QTest::mousePress(window->ui->_bt_pp1_100_on, Qt::LeftButton);
  EXPECT_EQ(S("bt_pp1_100_on"), 1);
  QTest::mouseRelease(window->ui->_bt_pp1_100_on, Qt::LeftButton);
  EXPECT_EQ(S("bt_pp1_100_on"), 0);
  // A selector turned.
  window->ui->_sw_mode_pp2->setValue(2);
  EXPECT_EQ(S("sw_mode_pp2"), 2);

  // The other way: the table's writes reach the widgets.
  SetS("v29", 0);
  EXPECT_FALSE(window->ui->_v29->isChecked());
  SetS("sw_supply_pp1", 0);
  EXPECT_EQ(window->ui->_sw_supply_pp1->value(), 0);
}

TEST_F(MainWindowBuild, RefreshOfAllStatesBringsEveryBoundWidgetToItsValue) {
  // Widgets moved behind the table's back.
  window->ui->_v01->setChecked(false);
  {
    const QSignalBlocker block(window->ui->_sw_mode_pp1);
    window->ui->_sw_mode_pp1->setValue(2);
  }
  window->RefreshAllStates();
  EXPECT_TRUE(window->ui->_v01->isChecked());
  EXPECT_EQ(window->ui->_sw_mode_pp1->value(), 0);
}

TEST_F(MainWindowBuild, AlarmSystemStartsWithItsGroupLampsAndTheFirstLogLine) {
  for (int group = 0; group < CAlarmSystem::ALARM_GROUP_COUNT; ++group)
    EXPECT_EQ(window->GS(CAlarmSystem::GroupLedName(group), true), 0) << group;
  const auto log = window->EventLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().sText, "Simulation started");
  EXPECT_EQ(log.front().iKind, 3);
}

TEST_F(MainWindowBuild, F5HidesTheWindowAndLanguageChangeSetsTheTextsAgain) {
  window->show();
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &f5);
  EXPECT_FALSE(window->isVisible());

  window->ui->label_Simulation->setText("changed");
  window->ui->_bt_pp1_auto_on->setText("changed");
  QEvent languageChange(QEvent::LanguageChange);
  QCoreApplication::sendEvent(window.get(), &languageChange);
  EXPECT_EQ(window->ui->label_Simulation->text(), "Load Simulation");
  EXPECT_EQ(window->ui->_bt_pp1_auto_on->text(), "Auto On");
}

// While the main window is hidden, its widgets still count as visible where a panel of the form
// is shown in a window of its own: the automation-system panel, or a floated pop-up panel.
TEST_F(MainWindowBuild, PanelsShownInTheirOwnWindowsCountAsOtherVisibleWindows) {
  EXPECT_FALSE(window->IASWindowVisible());
  EXPECT_FALSE(window->OtherWindowVisible());
  window->show();  // the main window itself is no other window
  EXPECT_FALSE(window->OtherWindowVisible());
  window->hide();

  // The panel moved into a window of its own, and back home.
  QWidget* pHome = window->ui->tabIAS->parentWidget();
  QWidget iasWindow;
  window->ui->tabIAS->setParent(&iasWindow);
  iasWindow.show();
  EXPECT_TRUE(window->IASWindowVisible());
  EXPECT_TRUE(window->OtherWindowVisible());
  iasWindow.hide();
  EXPECT_FALSE(window->IASWindowVisible());
  window->ui->tabIAS->setParent(pHome);
  EXPECT_FALSE(window->OtherWindowVisible());

  // A pop-up panel floated over the main window, then put back.
  for (QWidget* pPanel : {static_cast<QWidget*>(window->ui->PpUp_LoadSimulate), window->ui->Setup_Window,
                          window->ui->PpUp_Heat_balance}) {
    pPanel->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    pPanel->show();
    EXPECT_TRUE(window->OtherWindowVisible()) << pPanel->objectName().toStdString();
    EXPECT_FALSE(window->IASWindowVisible());
    pPanel->setWindowFlags(Qt::Widget);
    EXPECT_FALSE(window->OtherWindowVisible()) << pPanel->objectName().toStdString();
  }
}

struct SFontCase {
  float fScale;
  int iPointSize;
  int iExpected;
};

class MainWindowFonts : public ::testing::TestWithParam<SFontCase> {};

TEST_P(MainWindowFonts, PointSizesOfEightOrMoreShrinkWithTheScreensDpi) {
  EXPECT_EQ(MainWindow::ScaledPointSize(GetParam().iPointSize, GetParam().fScale), GetParam().iExpected);
}

INSTANTIATE_TEST_SUITE_P(Dpi, MainWindowFonts,
                         ::testing::Values(SFontCase{1.25f, 10, 8},  // 120 DPI
                                           SFontCase{1.25f, 8, 6}, SFontCase{1.25f, 12, 9},
                                           SFontCase{1.25f, 7, 7},   // below 8: kept
                                           SFontCase{0.75f, 8, 10},  // 72 DPI
                                           SFontCase{1.0f, 12, 12}));

TEST_F(MainWindowBuild, FontScalingReachesEveryWidgetAndNothingAtNinetySixDpi) {
  QFont font = window->ui->label_Hour->font();
  font.setPointSize(12);
  window->ui->label_Hour->setFont(font);
  window->scaleFontsForScale(1.0f);
  EXPECT_EQ(window->ui->label_Hour->font().pointSize(), 12);
  window->scaleFontsForScale(1.25f);
  EXPECT_EQ(window->ui->label_Hour->font().pointSize(), 9);
}

}  // namespace
