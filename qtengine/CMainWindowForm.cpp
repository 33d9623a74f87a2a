// CMainWindowForm: builds the generated form, then the stand-ins of the pages not built yet, and sets their
// texts.
#include "qtengine/CMainWindowForm.h"

#include <QCheckBox>
#include <QDial>
#include <QFont>
#include <QGroupBox>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>

#include "qtengine/FormResources.h"
#include "qtengine/HeatBalanceConsumers.h"

const char* const CMainWindowForm::STAND_IN_NAMES[] = {
    "groupBox_4",        "_sw_mode_pp2",          "_bt_pp2_auto_off", "_sw_supply_pp2",
    "_bt_pp2_auto_on",   "_bt_pp2_100_on",        "_bt_pp2_100_off",  "PpUp_Heat_balance",
    "tableWidget_hours", "_sdll_water_in",        "_sdll_bypass",     "_sdll_clarimar",
    "_sdll_mode",        "_sdll_ballast_pump_on", "_sdll_power",      "_sdll_overboard"};
const int CMainWindowForm::STAND_IN_COUNT = sizeof(STAND_IN_NAMES) / sizeof(STAND_IN_NAMES[0]);

namespace {

template <class T>
T* NewObject(QWidget* parent, const char* name, int x, int y, int width, int height) {
  T* object = new T(parent);
  object->setObjectName(name);
  object->setGeometry(x, y, width, height);
  return object;
}

// A selector: a dial without wrapping that shows its notches.
QDial* NewSelector(QWidget* parent, const char* name, int x, int y, int maximum, int value) {
  QDial* dial = NewObject<QDial>(parent, name, x, y, 60, 41);
  dial->setMaximum(maximum);
  dial->setValue(value);
  dial->setWrapping(false);
  dial->setNotchesVisible(true);
  return dial;
}

// A mode command button: a momentary push-button.
QPushButton* NewCommandButton(QWidget* parent, const char* name, int x, int y) {
  QPushButton* button = NewObject<QPushButton>(parent, name, x, y, 71, 21);
  QFont font;
  font.setPointSize(8);
  button->setFont(font);
  button->setAutoFillBackground(true);
  button->setCheckable(false);
  return button;
}

// A signal check box, checked or not as the page starts it.
QCheckBox* NewSignalBox(QWidget* parent, const char* name, int x, int y, int width, bool bChecked) {
  QCheckBox* box = NewObject<QCheckBox>(parent, name, x, y, width, 18);
  box->setChecked(bChecked);
  return box;
}

}  // namespace

void CMainWindowForm::setupUi(QMainWindow* window) {
  InitFormResources();
  Ui_MainWindow::setupUi(window);
  setupStandIns();
  retranslateStandIns();
}

void CMainWindowForm::retranslateUi(QMainWindow* window) {
  Ui_MainWindow::retranslateUi(window);
  retranslateStandIns();
}

void CMainWindowForm::setupStandIns() {
  groupBox_4 = NewObject<QGroupBox>(tab_13, "groupBox_4", 440, 30, 301, 181);
  _sw_mode_pp2 = NewSelector(groupBox_4, "_sw_mode_pp2", 13, 95, 2, 0);
  _bt_pp2_auto_off = NewCommandButton(groupBox_4, "_bt_pp2_auto_off", 210, 40);
  _sw_supply_pp2 = NewSelector(groupBox_4, "_sw_supply_pp2", 13, 35, 1, 1);
  _bt_pp2_auto_on = NewCommandButton(groupBox_4, "_bt_pp2_auto_on", 210, 85);
  _bt_pp2_100_on = NewCommandButton(groupBox_4, "_bt_pp2_100_on", 130, 85);
  _bt_pp2_100_off = NewCommandButton(groupBox_4, "_bt_pp2_100_off", 130, 40);

  _sdll_water_in = NewSignalBox(tab, "_sdll_water_in", 410, 767, 151, true);
  _sdll_bypass = NewSignalBox(tab, "_sdll_bypass", 410, 780, 91, false);
  _sdll_clarimar = NewSignalBox(tab, "_sdll_clarimar", 570, 758, 91, false);
  _sdll_mode = NewSignalBox(tab, "_sdll_mode", 310, 768, 91, false);
  _sdll_ballast_pump_on = NewSignalBox(tab, "_sdll_ballast_pump_on", 410, 754, 151, true);
  _sdll_power = NewSignalBox(tab, "_sdll_power", 410, 740, 111, true);
  _sdll_overboard = NewSignalBox(tab, "_sdll_overboard", 410, 796, 151, true);

  PpUp_Heat_balance = NewObject<QWidget>(tab_17, "PpUp_Heat_balance", 20, 20, 1211, 751);
  tableWidget_hours = NewObject<QTableWidget>(PpUp_Heat_balance, "tableWidget_hours", 20, 210, 1171, 401);
  tableWidget_hours->setColumnCount(6);
  tableWidget_hours->setRowCount(HEAT_CONSUMER_COUNT);
  for (int column = 0; column < 6; ++column)
    tableWidget_hours->setHorizontalHeaderItem(column, new QTableWidgetItem());
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
    tableWidget_hours->setVerticalHeaderItem(row, new QTableWidgetItem());
  tableWidget_hours->setItem(0, 0, new QTableWidgetItem());
  tableWidget_hours->setItem(1, 0, new QTableWidgetItem());
}

void CMainWindowForm::retranslateStandIns() {
  _bt_pp2_auto_off->setText("Auto Off");
  _bt_pp2_auto_on->setText("Auto On");
  _bt_pp2_100_on->setText("100 On");
  _bt_pp2_100_off->setText("100 Off");
  for (QCheckBox* box : {_sdll_water_in, _sdll_bypass, _sdll_clarimar, _sdll_mode, _sdll_ballast_pump_on,
                         _sdll_power, _sdll_overboard})
    box->setText(box->objectName());

  const char* headers[] = {"Heat to be remo. [kW]", "Heat to be remo. [kCal]", "Recom. flow [m3/h]",
                           "Design FW temp. [°C]",  "Outlet FW temp. [°C]",    " [°C*m3/h] "};
  for (int column = 0; column < 6; ++column)
    tableWidget_hours->horizontalHeaderItem(column)->setText(QString::fromUtf8(headers[column]));
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
    tableWidget_hours->verticalHeaderItem(row)->setText(g_aHeatConsumers[row].szName);
  tableWidget_hours->item(0, 0)->setText("10");
  tableWidget_hours->item(1, 0)->setText("20");
}
