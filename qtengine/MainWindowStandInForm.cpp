// Ui_MainWindowStandIn: builds the small main window form and sets its texts.
#include "qtengine/MainWindowStandInForm.h"

#include <QDial>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>

#include "qtengine/HeatBalanceConsumers.h"

namespace {

// Builds an unparented page that addTab then owns. The tab text stays empty until retranslateUi
// fills it by index, so the order of NewPage calls fixes each page's tab index.
QWidget* NewPage(QTabWidget* tabs, const char* name) {
  QWidget* page = new QWidget();
  page->setObjectName(name);
  tabs->addTab(page, QString());
  return page;
}

QLabel* NewLabel(QWidget* parent, const char* name, int x, int y, int width) {
  QLabel* label = new QLabel(parent);
  label->setObjectName(name);
  // Every label is 20 high and starts without text; retranslateUi sets the texts of only some of
  // them.
  label->setGeometry(x, y, width, 20);
  return label;
}

// A selector: a dial without wrapping that shows its notches.
QDial* NewSelector(QWidget* parent, const char* name, int x, int y, int maximum, int value) {
  QDial* dial = new QDial(parent);
  dial->setObjectName(name);
  dial->setGeometry(x, y, 60, 41);
  // The maximum is set before the value, so the value is clamped to the new range. A maximum of 1
  // gives positions 0 and 1, and a maximum of 2 gives positions 0 to 2.
  dial->setMaximum(maximum);
  dial->setValue(value);
  dial->setWrapping(false);
  dial->setNotchesVisible(true);
  return dial;
}

// A mode command button: a momentary push-button.
QPushButton* NewCommandButton(QWidget* parent, const char* name, int x, int y) {
  QPushButton* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setGeometry(x, y, 71, 21);
  button->setAutoFillBackground(true);
  // Not checkable, so a click emits clicked() but leaves no checked state behind.
  button->setCheckable(false);
  return button;
}

// A valve: a checkable push-button, checked while the valve is open.
QPushButton* NewValve(QWidget* parent, const char* name, int x, int y, bool open) {
  QPushButton* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setGeometry(x, y, 29, 18);
  button->setAutoFillBackground(true);
  // Checkable has to come first, because setChecked has no effect on a button that isn't
  // checkable.
  button->setCheckable(true);
  button->setChecked(open);
  return button;
}

QSlider* NewSlider(QWidget* parent, const char* name, int y, int minimum, int maximum, int pageStep,
                   int tickInterval) {
  QSlider* slider = new QSlider(parent);
  slider->setObjectName(name);
  // Every slider sits at x 130, so the sliders differ only in y.
  slider->setGeometry(130, y, 161, 21);
  slider->setMinimum(minimum);
  slider->setMaximum(maximum);
  slider->setPageStep(pageStep);
  // The value is set after the range, so it is clamped into it. Temp_Slider (5 to 30) starts at
  // its minimum 5, and Load_Slider (0 to 100) starts at 5.
  slider->setValue(5);
  slider->setOrientation(Qt::Horizontal);
  slider->setTickPosition(QSlider::TicksAbove);
  slider->setTickInterval(tickInterval);
  return slider;
}

}  // namespace

void Ui_MainWindowStandIn::setupUi(QMainWindow* window) {
  // An object name the window already has is kept.
  if (window->objectName().isEmpty()) window->setObjectName("MainWindow");
  window->resize(1400, 900);
  centralWidget = new QWidget(window);
  centralWidget->setObjectName("centralWidget");
  tabWidget = new QTabWidget(centralWidget);
  tabWidget->setObjectName("tabWidget");
  tabWidget->setGeometry(0, 0, 1400, 880);

  // Automation panel with its pages, sliding menu and labels.
  QWidget* tabPopups = NewPage(tabWidget, "tabPopups");
  // The top-level pages are added in this order: tabPopups (index 0), tabIAS (1), tab_14 (2) and
  // tab_Heat (3). retranslateUi's mainPages list follows the same order.
  tabIAS = NewPage(tabWidget, "tabIAS");
  tabWidget_2 = new QTabWidget(tabIAS);
  tabWidget_2->setObjectName("tabWidget_2");
  tabWidget_2->setGeometry(0, 0, 1280, 820);
  // These five pages take indices 0 to 4, in the same order as iasPages in retranslateUi.
  for (const char* name : {"tab_Main", "tab_Parameters", "tab_Manual", "tab_Alarm", "tab_Setup"})
    NewPage(tabWidget_2, name);
  widget_Menu = new QWidget(tabIAS);
  widget_Menu->setObjectName("widget_Menu");
  // The menu starts at x 1350, past tabWidget_2's width of 1280. This matches the starting value
  // 1350 that InitVar gives "i_window_pos".
  widget_Menu->setGeometry(1350, 0, 300, 820);
  label_Hour = NewLabel(tabIAS, "label_Hour", 10, 830, 100);
  label_Data = NewLabel(tabIAS, "label_Data", 120, 830, 100);
  label_ViewAlarm = NewLabel(tabIAS, "label_ViewAlarm", 230, 830, 100);
  label_SW_Cooling = NewLabel(tabIAS, "label_SW_Cooling", 340, 830, 200);
  t_VFD1_Mode = NewLabel(tabIAS, "t_VFD1_Mode", 550, 830, 100);
  t_VFD2_Mode = NewLabel(tabIAS, "t_VFD2_Mode", 660, 830, 100);
  bt_Alarm_2 = new QPushButton(tabIAS);
  bt_Alarm_2->setObjectName("bt_Alarm_2");
  bt_Alarm_2->setGeometry(770, 830, 80, 20);

  // Loop set-up pop-ups.
  Setup_Window = new QWidget(tabPopups);
  Setup_Window->setObjectName("Setup_Window");
  Setup_Window->setGeometry(0, 0, 500, 380);
  Setup_Window_2 = new QWidget(tabPopups);
  Setup_Window_2->setObjectName("Setup_Window_2");
  Setup_Window_2->setGeometry(500, 0, 500, 380);

  // Cooling system map: load simulation panel, pump controls and valves.
  QWidget* tabMap = NewPage(tabWidget, "tab_14");
  Temp_Slider = NewSlider(tabMap, "Temp_Slider", 63, 5, 30, 5, 5);
  Load_Slider = NewSlider(tabMap, "Load_Slider", 153, 0, 100, 10, 20);
  _sw_supply_pp1 = NewSelector(tabMap, "_sw_supply_pp1", 730, 40, 1, 1);
  _sw_mode_pp1 = NewSelector(tabMap, "_sw_mode_pp1", 730, 100, 2, 0);
  _sw_supply_pp2 = NewSelector(tabMap, "_sw_supply_pp2", 1030, 40, 1, 1);
  _sw_mode_pp2 = NewSelector(tabMap, "_sw_mode_pp2", 1030, 100, 2, 0);
  _bt_pp1_100_off = NewCommandButton(tabMap, "_bt_pp1_100_off", 850, 40);
  _bt_pp1_auto_off = NewCommandButton(tabMap, "_bt_pp1_auto_off", 930, 40);
  _bt_pp1_100_on = NewCommandButton(tabMap, "_bt_pp1_100_on", 850, 80);
  _bt_pp1_auto_on = NewCommandButton(tabMap, "_bt_pp1_auto_on", 930, 80);
  _bt_pp2_100_off = NewCommandButton(tabMap, "_bt_pp2_100_off", 1150, 40);
  _bt_pp2_auto_off = NewCommandButton(tabMap, "_bt_pp2_auto_off", 1230, 40);
  _bt_pp2_100_on = NewCommandButton(tabMap, "_bt_pp2_100_on", 1150, 80);
  _bt_pp2_auto_on = NewCommandButton(tabMap, "_bt_pp2_auto_on", 1230, 80);
  // Every valve starts open except the coolers' back-flush pairs, so both coolers cool.
  int x = 20;
  // valves and valveNames are parallel arrays, matched by index, so they must keep the same length
  // and order. The loop count comes from valves.
  QPushButton** valves[] = {&_v01, &_v02, &_v03, &_v04, &_v07, &_v08, &_v11, &_v12, &_v16, &_v17, &_v18,
                            &_v19, &_v20, &_v21, &_v22, &_v23, &_v29, &_v30, &_v31, &_v32, &_v33};
  const char* valveNames[] = {"_v01", "_v02", "_v03", "_v04", "_v07", "_v08", "_v11",
                              "_v12", "_v16", "_v17", "_v18", "_v19", "_v20", "_v21",
                              "_v22", "_v23", "_v29", "_v30", "_v31", "_v32", "_v33"};
  // Each valve sits 32 to the right of the one before it: the first at x 20 and the 21st at 20 +
  // 20 * 32 = 660, all at y 400.
  for (size_t i = 0; i < sizeof(valves) / sizeof(valves[0]); ++i, x += 32) {
    const QString name = valveNames[i];
    // For example, "_v16" matches here, so it is built with open false (unchecked), while "_v17"
    // is built checked.
    const bool bBackFlush = name == "_v16" || name == "_v19" || name == "_v20" || name == "_v23";
    *valves[i] = NewValve(tabMap, valveNames[i], x, 400, !bBackFlush);
  }

  // Heat balance pop-up with its table of consumers.
  QWidget* tabHeat = NewPage(tabWidget, "tab_Heat");
  PpUp_Heat_balance = new QWidget(tabHeat);
  PpUp_Heat_balance->setObjectName("PpUp_Heat_balance");
  PpUp_Heat_balance->setGeometry(0, 0, 1100, 800);
  tableWidget_hours = new QTableWidget(PpUp_Heat_balance);
  tableWidget_hours->setObjectName("tableWidget_hours");
  tableWidget_hours->setGeometry(10, 10, 1080, 780);
  tableWidget_hours->setColumnCount(6);
  // There is one row per heat consumer. The header items are created here because retranslateUi
  // calls setText on them without checking for null.
  tableWidget_hours->setRowCount(HEAT_CONSUMER_COUNT);
  for (int column = 0; column < 6; ++column)
    tableWidget_hours->setHorizontalHeaderItem(column, new QTableWidgetItem());
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
    tableWidget_hours->setVerticalHeaderItem(row, new QTableWidgetItem());
  // retranslateUi writes "10" and "20" into these two cells, so both items must exist before it
  // runs.
  tableWidget_hours->setItem(0, 0, new QTableWidgetItem());
  tableWidget_hours->setItem(1, 0, new QTableWidgetItem());

  window->setCentralWidget(centralWidget);
  // This runs only after every widget it dereferences has been created.
  retranslateUi(window);
  tabWidget->setCurrentIndex(0);
  tabWidget_2->setCurrentIndex(0);
  // This comes last, so every named child already exists when slots named on_<object>_<signal> are
  // matched to it.
  QMetaObject::connectSlotsByName(window);
}

void Ui_MainWindowStandIn::retranslateUi(QMainWindow* window) {
  window->setWindowTitle("MainWindow");
  const char* mainPages[] = {"IAS_PopupWindows", "IAS_Window", "Map", "Heat"};
  // Texts are assigned by tab index, up to count(), so each name follows the addTab order in
  // setupUi.
  for (int i = 0; i < tabWidget->count(); ++i) tabWidget->setTabText(i, mainPages[i]);
  const char* iasPages[] = {"Main", "Parameters", "Manual", "Alarm", "Setup"};
  for (int i = 0; i < tabWidget_2->count(); ++i) tabWidget_2->setTabText(i, iasPages[i]);
  label_SW_Cooling->setText("SW Cooling System");
  label_ViewAlarm->setText("ALARM");
  bt_Alarm_2->setText("Alarm");
  _bt_pp1_100_off->setText("100 Off");
  _bt_pp1_auto_off->setText("Auto Off");
  _bt_pp1_100_on->setText("100 On");
  _bt_pp1_auto_on->setText("Auto On");
  _bt_pp2_100_off->setText("100 Off");
  _bt_pp2_auto_off->setText("Auto Off");
  _bt_pp2_100_on->setText("100 On");
  _bt_pp2_auto_on->setText("Auto On");
  const char* headers[] = {"Heat to be remo. [kW]", "Heat to be remo. [kCal]", "Recom. flow [m3/h]",
                           "Design FW temp. [°C]",  "Outlet FW temp. [°C]",    " [°C*m3/h] "};
  // fromUtf8 keeps the degree sign in the narrow literals intact.
  for (int column = 0; column < 6; ++column)
    tableWidget_hours->horizontalHeaderItem(column)->setText(QString::fromUtf8(headers[column]));
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
    tableWidget_hours->verticalHeaderItem(row)->setText(g_aHeatConsumers[row].szName);
  tableWidget_hours->item(0, 0)->setText("10");
  tableWidget_hours->item(1, 0)->setText("20");
}
