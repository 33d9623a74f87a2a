// Tests of the pop-up panels floated over the main window, the mimic's page and menu buttons, and the loop
// and general set-up pop-ups with their working copy.
#include "tests/qtengine/PlantFixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include "widgets/QZirEdit.h"
#include "widgets/QZirPushButton.h"
#include "qtengine/CIASWindow.h"

namespace {

class PopupPanels : public PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    window->move(100, 50);
    // The panels' CLOSE buttons and the loop pop-up's title fields.
    exit1 = window->ui->exitBtn_1;
    exit2 = window->ui->exitBtn_2;
    exit3 = window->ui->exitBtn_3;
    name = window->ui->t_PopUp_Name;
    unit = window->ui->t_PopUp_Unit;
  }

  // Whether a floated panel stands at the point: its frame's corner, or, where the platform
  // places the client area there instead (Qt's offscreen platform reports a frame it does not
  // place), its client area's.
  static ::testing::AssertionResult PlacedAt(const QWidget* pPanel, QPoint at) {
    if (pPanel->pos() == at || pPanel->geometry().topLeft() == at) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame at " << pPanel->pos().x() << "," << pPanel->pos().y();
  }

  QPushButton* exit1 = nullptr;
  QPushButton* exit2 = nullptr;
  QPushButton* exit3 = nullptr;
  QLineEdit* name = nullptr;
  QLineEdit* unit = nullptr;
};

}  // namespace

TEST_F(PopupPanels, PanelFloatsOverTheMainWindowAtItsOffsetAndCloseButtonPutsItBack) {
  QWidget* pPanel = window->ui->PpUp_LoadSimulate;
  QWidget* pHome = pPanel->parentWidget();
  const QPoint home = pPanel->pos();
  window->on_bt_Simulation_clicked();
  ASSERT_TRUE(pPanel->isWindow());
  EXPECT_EQ(pPanel->parentWidget(), window.get());
  EXPECT_TRUE(PlacedAt(pPanel, QPoint(700, 450)));
  EXPECT_EQ(pPanel->windowFlags(),
            Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
  EXPECT_EQ(pPanel->windowModality(), Qt::WindowModal);
  EXPECT_EQ(pPanel->statusTip(), "_ParName_");
  EXPECT_EQ(pPanel->whatsThis(), window->objectName());
  EXPECT_TRUE(pPanel->isVisible());
  EXPECT_TRUE(window->OtherWindowVisible());

  // While it floats, other requests are dropped.
  window->on_bt_Heat_balance_clicked();
  EXPECT_FALSE(window->ui->PpUp_Heat_balance->isWindow());

  ASSERT_NE(exit3, nullptr);
  exit3->click();
  EXPECT_FALSE(pPanel->isWindow());
  EXPECT_EQ(pPanel->parentWidget(), pHome);
  EXPECT_EQ(pPanel->pos(), home);
  EXPECT_FALSE(pPanel->isVisible());

  // The next request is served: with the main window at (100, 50), (50, 50) from its corner. The
  // first panel's CLOSE is no longer connected and leaves it alone.
  window->on_bt_Heat_balance_clicked();
  QWidget* pHeat = window->ui->PpUp_Heat_balance;
  ASSERT_TRUE(pHeat->isWindow());
  EXPECT_TRUE(PlacedAt(pHeat, QPoint(150, 100)));
  exit3->click();
  EXPECT_TRUE(pHeat->isWindow());
  window->closeMainPopup_CustomWindow();
  EXPECT_FALSE(pHeat->isWindow());

  // Floating the first again connects its CLOSE again.
  window->on_bt_Simulation_clicked();
  exit3->click();
  EXPECT_FALSE(pPanel->isWindow());
}

TEST_F(PopupPanels, NegativeOffsetPlacesThePanelBesideTheMainWindow) {
  window->resize(800, 600);
  window->openMainPopup_CustomWindow("PpUp_LoadSimulate", -1, 10);
  EXPECT_TRUE(PlacedAt(window->ui->PpUp_LoadSimulate, QPoint(100 + 800, 50 + 600)));
  window->closeMainPopup_CustomWindow();
}

TEST_F(PopupPanels, UnknownPanelIsReportedAndTheNextRequestIsServed) {
  window->openMainPopup_CustomWindow("PpUp_Nowhere", 10, 10);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Custom Widget Name");
  EXPECT_EQ(boxes[0].sText, "Custom Widget 'PpUp_Nowhere' not found!");
  window->on_bt_Simulation_clicked();
  EXPECT_TRUE(window->ui->PpUp_LoadSimulate->isWindow());
  window->closeMainPopup_CustomWindow();
}

// A close from the window system (a shortcut of the desktop) keeps the panel and puts it back as
// its CLOSE button does.
TEST_F(PopupPanels, CloseFromTheWindowSystemPutsThePanelBackLikeItsCloseButton) {
  window->on_bt_Parametr2_clicked();
  QWidget* pPanel = window->ui->Setup_Window;
  ASSERT_TRUE(pPanel->isWindow());
  pPanel->close();
  QTRY_VERIFY(!pPanel->isWindow());
  EXPECT_EQ(S("s_ClickedWindow"), 0);  // its CLOSE's own slot ran too

  // A panel without a CLOSE button goes back as well.
  window->on_bt_Heat_balance_clicked();
  window->ui->PpUp_Heat_balance->close();
  QTRY_VERIFY(!window->ui->PpUp_Heat_balance->isWindow());
}

// With the mimic in the "Control Panel" window, the panels it opens float over that window,
// which stays on top and would hide them (a loop pop-up showed only its CLOSE button below it),
// at their offsets from its corner; a panel inside the mimic is found there too. A loop pop-up
// floating there gets its caption and unit, and the mimic's menu marks its page button there,
// although neither the panel nor the mimic is a child of the main window meanwhile. Closing the
// window puts a panel floating over it back.
TEST_F(PopupPanels, PanelsOpenedFromTheControlPanelFloatOverIt) {
  window->ShowIAS();
  window->m_pIASWindow->move(300, 100);
  window->on_bt_Parametr1_clicked();
  QWidget* pSetup = window->ui->Setup_Window;
  ASSERT_TRUE(pSetup->isWindow());
  EXPECT_EQ(pSetup->parentWidget(), window->m_pIASWindow);
  EXPECT_TRUE(PlacedAt(pSetup, window->m_pIASWindow->frameGeometry().topLeft() + QPoint(600, 400)));
  EXPECT_EQ(name->text().toStdString(), "FW 3 Way Valve TT");
  EXPECT_EQ(unit->text().toStdString(), "°C");
  window->on_bt_Menu_History_clicked();
  EXPECT_TRUE(window->ui->bt_Menu_History->active());
  window->on_bt_Menu_Start_clicked();
  EXPECT_TRUE(window->ui->bt_Menu_Start->active());
  EXPECT_FALSE(window->ui->bt_Menu_History->active());
  window->CloseIAS();
  EXPECT_FALSE(pSetup->isWindow());
  EXPECT_EQ(S("s_ClickedWindow"), 0);

  window->ShowIAS();
  window->on_bt_Simulation_clicked();
  EXPECT_EQ(window->ui->PpUp_LoadSimulate->parentWidget(), window->m_pIASWindow);
  window->closeMainPopup_CustomWindow();
  EXPECT_FALSE(window->ui->PpUp_LoadSimulate->isWindow());

  QWidget* pInMimic = window->ui->tabWidget_2;
  QWidget* pHome = pInMimic->parentWidget();
  window->openMainPopup_CustomWindow("tabWidget_2", 0, 0);
  EXPECT_EQ(pInMimic->parentWidget(), window->m_pIASWindow);
  EXPECT_TRUE(pInMimic->isWindow());
  window->closeMainPopup_CustomWindow();
  EXPECT_EQ(pInMimic->parentWidget(), pHome);
  window->CloseIAS();
}

// ---- Pages and menu ----

TEST_F(PopupPanels, PageButtonsShowThePagesTheyAreLabelledWith) {
  struct {
    void (MainWindow::*slot)();
    QTabWidget* pTabs;
    int iPage;
  } buttons[] = {
      {&MainWindow::on_bt_Trend_clicked, window->ui->tabWidget_3, 0},
      {&MainWindow::on_bt_Scale_clicked, window->ui->tabWidget_3, 1},  // labelled "PID"
      {&MainWindow::on_bt_PID_clicked, window->ui->tabWidget_3, 2},    // labelled "Scale"
      {&MainWindow::on_bt_Alarm_clicked, window->ui->tabWidget_3, 3},
      {&MainWindow::on_bt_Trend1_clicked, window->ui->tabWidget_5, 0},
      {&MainWindow::on_bt_Trend2_clicked, window->ui->tabWidget_5, 1},
      {&MainWindow::on_bt_Setup_clicked, window->ui->tabWidget_5, 2},
      {&MainWindow::on_bt_Alarm_2_clicked, window->ui->tabWidget_2, 3},
      {&MainWindow::on_bt_SeaWater_clicked, window->ui->tabWidget_2, 0},
  };
  for (const auto& button : buttons) {
    (window.get()->*button.slot)();
    EXPECT_EQ(button.pTabs->currentIndex(), button.iPage) << button.pTabs->objectName().toStdString();
  }
}

TEST_F(PopupPanels, MenuPageButtonMarksItselfAloneActiveAndSlidesTheMenuOut) {
  std::map<std::string, QZirPushButton*> menu;
  for (const char* szName :
       {"bt_Menu_Start", "bt_Menu_Saving", "bt_Menu_System", "bt_Menu_History", "bt_Menu_Manual"})
    menu[szName] = window->ui->widget_Menu->findChild<QZirPushButton*>(szName);
  menu["bt_Menu_Start"]->setActive(true);

  window->on_bt_Menu_clicked();
  Step(20);
  EXPECT_LT(P("i_window_pos"), 1100);  // slid in
  window->on_bt_Menu_History_clicked();
  for (const auto& entry : menu)
    EXPECT_EQ(entry.second->active(), entry.first == "bt_Menu_History") << entry.first;
  EXPECT_EQ(window->ui->tabWidget_2->currentIndex(), 3);
  Step(20);
  EXPECT_GT(P("i_window_pos"), 1300);  // out again
}

// ---- Loop set-up pop-ups ----

// Opening loop N copies its 21 values into the working copy, labels the panel and floats it.
TEST_F(PopupPanels, LoopPopupCopiesTheLoopsValuesIntoTheWorkingCopy) {
  struct {
    int iLoop;
    void (MainWindow::*slot)();
    const char* szCaption;
    const char* szUnit;
    int iUnit;
    const char* szValue;
    const char* szOutput;
    const char* szLed;
  } loops[] = {{1, &MainWindow::on_bt_Parametr1_clicked, "FW 3 Way Valve TT", "°C", 0, "p_FW_3way_TT",
                "p_FW_3way_pos", "s_FW_3way_LED"},
               {2, &MainWindow::on_bt_Parametr2_clicked, "SW Pump Out PT", "bar", 1, "p_SW_Pump_PT",
                "p_Par2_PID", "s_SW_Pump_LED"},
               {3, &MainWindow::on_bt_Parametr3_clicked, "SW Cooler Out TT", "°C", 0, "p_SW_Cooler_TT",
                "p_Par3_PID", "s_SW_Cooler_LED"}};
  const char* parameters[] = {"Reference", "Gain",     "ITime",     "DTime",    "High",
                              "Low",       "HH_Alarm", "HH_Delay",  "LL_Alarm", "LL_Delay",
                              "H_Warning", "H_Delay",  "L_Warning", "L_Delay"};
  const char* switches[] = {"HH_Active", "LL_Active", "H_Active", "L_Active"};
  for (const auto& loop : loops) {
    // Distinct values in the loop, so that a value copied from the wrong name shows.
    const std::string sPar = "p_Par" + std::to_string(loop.iLoop) + "_";
    const std::string sSwitch = "s_Par" + std::to_string(loop.iLoop) + "_";
    double value = 10 * loop.iLoop;
    for (const char* item : parameters) SetP((sPar + item).c_str(), ++value);
    for (size_t i = 0; i < std::size(switches); ++i)
      SetS((sSwitch + switches[i]).c_str(), (i + loop.iLoop) % 2);
    SetP(loop.szValue, 7.5);
    SetP(loop.szOutput, 42);
    SetS(loop.szLed, 2);
    window->ui->tabWidget_3->setCurrentIndex(0);

    (window.get()->*loop.slot)();
    EXPECT_EQ(S("s_ClickedWindow"), loop.iLoop);
    EXPECT_EQ(S("s_unit"), loop.iUnit);
    EXPECT_EQ(S("s_PopUp_LED"), 2);
    EXPECT_EQ(name->text().toStdString(), loop.szCaption);
    EXPECT_EQ(unit->text().toStdString(), loop.szUnit);
    EXPECT_EQ(window->ui->tabWidget_3->currentIndex(), 1);
    EXPECT_TRUE(window->ui->Setup_Window->isWindow());
    EXPECT_TRUE(PlacedAt(window->ui->Setup_Window, QPoint(700, 450)));
    EXPECT_EQ(P("p_PopUp_Value"), 7.5);
    EXPECT_EQ(P("p_PopUp_Scale"), 7.5);
    EXPECT_EQ(P("p_PopUp_PID"), 42);
    for (const char* item : parameters)
      EXPECT_EQ(P((std::string("p_PopUp_") + item).c_str()), P((sPar + item).c_str())) << loop.iLoop << item;
    for (const char* item : switches)
      EXPECT_EQ(S((std::string("s_PopUp_") + item).c_str()), S((sSwitch + item).c_str()))
          << loop.iLoop << item;
    exit1->click();
    EXPECT_EQ(S("s_ClickedWindow"), 0);
    EXPECT_FALSE(window->ui->Setup_Window->isWindow());
  }
}

// The tiles of the mimic's main page open their set-up pop-ups.
TEST_F(PopupPanels, MainPageTilesOpenTheirSetUpPopups) {
  QTest::mouseClick(window->ui->bt_Parametr2, Qt::LeftButton);
  EXPECT_EQ(S("s_ClickedWindow"), 2);
  EXPECT_TRUE(window->ui->Setup_Window->isWindow());
  exit1->click();
  QTest::mouseClick(window->ui->bt_General, Qt::LeftButton);
  EXPECT_TRUE(window->ui->Setup_Window_2->isWindow());
  exit2->click();
  EXPECT_FALSE(window->ui->Setup_Window_2->isWindow());
}

// Showing every state again, as showing the hidden window and opening the "Control Panel" window
// do, leaves an open loop pop-up's caption and unit as the pop-up wrote them, although the state
// with the empty name, which the buttons naming no state make, is one of the table's states.
TEST_F(PopupPanels, LoopPopupKeepsCaptionAndUnitWhenEveryStateIsShownAgain) {
  window->on_bt_Parametr2_clicked();
  ASSERT_TRUE(window->Exists(""));
  window->RefreshAllStates();
  window->RefreshAllStates(true);
  EXPECT_EQ(name->text().toStdString(), "SW Pump Out PT");
  EXPECT_EQ(unit->text().toStdString(), "bar");
  exit1->click();
}

TEST_F(PopupPanels, LoopPopupFillsAgainWhileAnotherPanelFloats) {
  window->on_bt_Simulation_clicked();
  window->on_bt_Parametr2_clicked();
  EXPECT_FALSE(window->ui->Setup_Window->isWindow());  // dropped, but filled all the same
  EXPECT_EQ(S("s_ClickedWindow"), 2);
  EXPECT_EQ(name->text(), "SW Pump Out PT");
  EXPECT_EQ(P("p_PopUp_Reference"), P("p_Par2_Reference"));
  window->closeMainPopup_CustomWindow();
}

// Edits of the working copy reach the loop on the next tick while the pop-up is open, not after.
TEST_F(PopupPanels, WorkingCopyReachesTheOpenLoopOnTheNextTickOnly) {
  window->on_bt_Parametr3_clicked();
  SetP("p_PopUp_Reference", 31.5);
  EXPECT_NE(P("p_Par3_Reference"), 31.5);
  Step();
  EXPECT_EQ(P("p_Par3_Reference"), 31.5);
  exit1->click();
  SetP("p_PopUp_Reference", 20);
  Step();
  EXPECT_EQ(P("p_Par3_Reference"), 31.5);
}

TEST_F(PopupPanels, GeneralPopupFloatsTheDrivesPanelAndItsCloseEndsTheLoopCopy) {
  const int iPage = window->ui->tabWidget_5->currentIndex();
  SetS("s_ClickedWindow", 1);
  window->on_bt_General_clicked();
  EXPECT_TRUE(window->ui->Setup_Window_2->isWindow());
  EXPECT_TRUE(PlacedAt(window->ui->Setup_Window_2, QPoint(700, 450)));
  EXPECT_EQ(window->ui->tabWidget_5->currentIndex(), iPage);  // opening chooses no page
  exit2->click();
  EXPECT_EQ(S("s_ClickedWindow"), 0);
  EXPECT_FALSE(window->ui->Setup_Window_2->isWindow());
}
