// Tests of the state pages on the main window: the variables page's shared states and test buttons, the
// alarms page's log and group lamps, the sanitary water page's valves, switches and pump pop-up, and
// pump 2's local controls driving the plant.
#include "tests/qtengine/PlantFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDial>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "qtengine/QLED.h"
#include "widgets/QZirImage.h"

namespace {

class StatePages : public PlantTest {
 protected:
  bool Exists(const char* name) { return window->Values().count(name) != 0; }
};

// A bound line edit, found by the name the binding gives it (its design text).
QLineEdit* BoundEdit(MainWindow& window, const char* szDesignText) {
  return window.findChild<QLineEdit*>(szDesignText);
}

TEST_F(StatePages, VariablesPageSharesStatesBetweenItsWidgets) {
  // Right after the binding: the dials and the check box made their states, the line edits show
  // them; v011 has no widget that makes it, so its line edit keeps its design text.
  EXPECT_EQ(BoundEdit(*window, "_d001")->text(), "d001 = 20");
  EXPECT_EQ(BoundEdit(*window, "_v014")->text(), "v014 = 0");
  EXPECT_EQ(window->ui->lineEdit->text(), "_v011");
  EXPECT_EQ(window->ui->lineEdit_7->text(), "s001 = 3");

  // The dial moves d002 and both of its line edits show the new value.
  window->ui->_d002->setValue(77);
  EXPECT_EQ(S("d002"), 77);
  const QList<QLineEdit*> d002 = window->ui->tab->findChildren<QLineEdit*>("_d002");
  ASSERT_EQ(d002.size(), 2);
  for (const QLineEdit* edit : d002) EXPECT_EQ(edit->text(), "d002 = 77");

  // An LED and two line edits show led002 once something sets it.
  SetS("led002", 2);
  EXPECT_EQ(window->ui->radioButton_23->state(), 2);
  EXPECT_EQ(window->ui->radioButton_24->state(), 2);
  EXPECT_EQ(window->ui->lineEdit_17->text(), "led002 = 2");

  // A general-notation value, and pME_RPM with its one decimal.
  SetP("v012", 1.25);
  SetP("pME_RPM", 87.04);
  EXPECT_EQ(window->ui->lineEdit_2->text(), "v012 = 1.25");
  EXPECT_EQ(window->ui->lineEdit_8->text(), "pME_RPM = 87.0");
}

TEST_F(StatePages, TestButtonsHoldTheirOwnStateOnlyWhileHeldDown) {
  QTest::mousePress(window->ui->_bTest_led001, Qt::LeftButton);
  EXPECT_EQ(S("bTest_led001"), 1);
  EXPECT_FALSE(Exists("led001"));  // the LED beside it is not the button's
  QTest::mouseRelease(window->ui->_bTest_led001, Qt::LeftButton);
  EXPECT_EQ(S("bTest_led001"), 0);

  QTest::mouseClick(window->ui->_bPump1_ON, Qt::LeftButton);
  EXPECT_EQ(S("bPump1_ON"), 0);
  EXPECT_TRUE(window->Is2DButtonPressed("bPump1_ON"));
}

TEST_F(StatePages, ModuleSignalCheckBoxesForceTheirSignals) {
  QCheckBox* power = window->ui->_sdll_power;
  EXPECT_EQ(power->text(), "sdll_power");  // the binding's text: the state's name
  QTest::mouseClick(power, Qt::LeftButton);
  EXPECT_EQ(S("sdll_power"), 0);
  SetS("sdll_power", 1);  // the module's next frame
  EXPECT_TRUE(power->isChecked());
}

TEST_F(StatePages, AlarmsPageLogsTheStartAndItsLampsShowOnlyTheirOwnStates) {
  const QTableWidget* log = window->ui->QDTableWidget_Log;
  ASSERT_EQ(log->rowCount(), 1);
  EXPECT_EQ(log->item(0, 1)->text(), "Simulation started");
  EXPECT_EQ(log->columnWidth(0), 220);
  EXPECT_EQ(log->columnWidth(1), 507);

  // No group lamp state exists at the start; an alarm of the plant lights none of them.
  const QList<QLED*> lamps = window->ui->groupBox_2->findChildren<QLED*>();
  ASSERT_EQ(lamps.size(), 9);
  SetS("s_pp1_standby_start", 1);
  Step();
  for (const QLED* lamp : lamps) EXPECT_EQ(lamp->state(), 0) << lamp->objectName().toStdString();

  // A set-up that lights the cooling-water group lights the sixth lamp from the top.
  SetS("led_AG_CW", 1);
  EXPECT_EQ(window->ui->radioButton_18->state(), 1);
  EXPECT_EQ(window->ui->radioButton_18->y(), 121);
  EXPECT_EQ(window->ui->radioButton_18->text(), "led_AG_CW");
}

TEST_F(StatePages, SanitaryValvesToggleAndSwitchesStayInTheirRanges) {
  QPushButton* valve = window->ui->_vSFW_3;
  QTest::mouseClick(valve, Qt::LeftButton);
  EXPECT_EQ(S("vSFW_3"), 1);
  EXPECT_TRUE(valve->isChecked());
  QTest::mouseClick(valve, Qt::LeftButton);
  EXPECT_EQ(S("vSFW_3"), 0);
  EXPECT_FALSE(valve->isChecked());

  EXPECT_EQ(S("dSWPump_2_Switch"), 1);
  EXPECT_EQ(S("dSWPump_1"), 0);
  QDial* pump1 = window->ui->_dSWPump_1;
  pump1->setValue(2);
  EXPECT_EQ(S("dSWPump_1"), 2);
  pump1->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // no wrap past the end
  EXPECT_EQ(pump1->value(), 2);
  EXPECT_EQ(window->ui->lineEdit_9->text(), "_pHydLevel");  // nothing makes pHydLevel

  SetP("pHydLevel", 1.234);
  EXPECT_EQ(window->ui->lineEdit_9->text(), "pHydLevel = 1.23");
}

// A click on the state picture opens its Start/Stop/Standby pop-up; "Start" makes the state.
TEST_F(StatePages, SanitaryPumpPopUpStartMakesItsState) {
  window->ui->tabWidget->setCurrentWidget(window->ui->tab_2);
  window->show();
  ASSERT_FALSE(Exists("s_Valve_OverOrTank"));
  QTest::mouseClick(window->ui->img_PumpNo2_3, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QPushButton* start = nullptr;
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == "Start" && button->window() != window.get()) start = button;
  ASSERT_NE(start, nullptr) << "the pop-up with its Start button";
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(S("s_Valve_OverOrTank"), 1);
  EXPECT_EQ(window->ui->img_PumpNo2_3->state(), 1);
}

// Pump 2's panel: its switches and buttons set their states, the plant lights the lamps, and the
// two pressures show with two decimals.
TEST_F(StatePages, PumpTwoLocalControlsDriveItsLamps) {
  EXPECT_EQ(S("sw_supply_pp2"), 1);
  EXPECT_EQ(S("sw_mode_pp2"), 0);

  QTest::mouseClick(window->ui->_bt_pp2_auto_on, Qt::LeftButton);
  Step();
  EXPECT_EQ(S("s_pp2_auto_on"), 1);
  EXPECT_EQ(window->ui->radioButton_29->state(), 1);
  EXPECT_EQ(window->ui->radioButton_30->state(), 0);

  QTest::mouseClick(window->ui->_bt_pp2_100_on, Qt::LeftButton);
  Step();
  EXPECT_EQ(window->ui->radioButton_30->state(), 1);
  EXPECT_EQ(window->ui->radioButton_29->state(), 0);

  // The supply switched off darkens every lamp.
  window->ui->_sw_supply_pp2->setValue(0);
  EXPECT_EQ(S("sw_supply_pp2"), 0);
  Step();
  for (const QLED* lamp : {window->ui->radioButton_29, window->ui->radioButton_30, window->ui->radioButton_31,
                           window->ui->radioButton_32})
    EXPECT_EQ(lamp->state(), 0) << lamp->objectName().toStdString();

  SetP("p_pp2_spres", 1.5);
  EXPECT_EQ(window->ui->lineEdit_22->text(), "p_pp2_spres = 1.50");
}

}  // namespace
