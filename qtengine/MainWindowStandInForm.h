// Ui_MainWindowStandIn: a small main window form with the objects the main window and the plant model use.
#pragma once

#include <QtCore/QString>

class QDial;
class QLabel;
class QMainWindow;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableWidget;
class QWidget;

// Until the full mimic form (Ui::MainWindow, made by uic from mainwindow.ui) holds every object
// that the main window's tick and the plant model touch, this form gives the main window those
// objects, with the full form's object names, classes and starting values: the automation panel
// with its page tabs, sliding menu and labels, the load and sea-temperature sliders, the pump
// selectors and mode buttons, the sea-water and fresh-water valves, and the heat balance table.
// The valves, selectors and mode buttons are plain Qt widgets whose object names ("_v01",
// "_sw_mode_pp1", "_bt_pp1_auto_on" ...) bind them to their states.
class Ui_MainWindowStandIn {
 public:
  QWidget* centralWidget = nullptr;
  QTabWidget* tabWidget = nullptr;  // the main pages

  // Automation panel ("IAS_Window").
  QWidget* tabIAS = nullptr;
  QTabWidget* tabWidget_2 = nullptr;  // 0 Main, 1 Parameters, 2 Manual, 3 Alarm, 4 Setup
  QWidget* widget_Menu = nullptr;
  QLabel* label_Hour = nullptr;
  QLabel* label_Data = nullptr;
  QLabel* label_ViewAlarm = nullptr;
  QLabel* label_SW_Cooling = nullptr;
  QLabel* t_VFD1_Mode = nullptr;
  QLabel* t_VFD2_Mode = nullptr;
  QPushButton* bt_Alarm_2 = nullptr;

  // Loop set-up pop-ups ("IAS_PopupWindows").
  QWidget* Setup_Window = nullptr;
  QWidget* Setup_Window_2 = nullptr;

  // Load simulation panel.
  QSlider* Temp_Slider = nullptr;
  QSlider* Load_Slider = nullptr;

  // Pump selectors and mode buttons.
  QDial* _sw_supply_pp1 = nullptr;
  QDial* _sw_supply_pp2 = nullptr;
  QDial* _sw_mode_pp1 = nullptr;
  QDial* _sw_mode_pp2 = nullptr;
  QPushButton* _bt_pp1_auto_on = nullptr;
  QPushButton* _bt_pp1_auto_off = nullptr;
  QPushButton* _bt_pp1_100_on = nullptr;
  QPushButton* _bt_pp1_100_off = nullptr;
  QPushButton* _bt_pp2_auto_on = nullptr;
  QPushButton* _bt_pp2_auto_off = nullptr;
  QPushButton* _bt_pp2_100_on = nullptr;
  QPushButton* _bt_pp2_100_off = nullptr;

  // Valves of the sea-water and fresh-water lines.
  QPushButton* _v01 = nullptr;
  QPushButton* _v02 = nullptr;
  QPushButton* _v03 = nullptr;
  QPushButton* _v04 = nullptr;
  QPushButton* _v07 = nullptr;
  QPushButton* _v08 = nullptr;
  QPushButton* _v11 = nullptr;
  QPushButton* _v12 = nullptr;
  QPushButton* _v16 = nullptr;
  QPushButton* _v17 = nullptr;
  QPushButton* _v18 = nullptr;
  QPushButton* _v19 = nullptr;
  QPushButton* _v20 = nullptr;
  QPushButton* _v21 = nullptr;
  QPushButton* _v22 = nullptr;
  QPushButton* _v23 = nullptr;
  QPushButton* _v29 = nullptr;
  QPushButton* _v30 = nullptr;
  QPushButton* _v31 = nullptr;
  QPushButton* _v32 = nullptr;
  QPushButton* _v33 = nullptr;

  // Heat balance pop-up.
  QWidget* PpUp_Heat_balance = nullptr;
  QTableWidget* tableWidget_hours = nullptr;

  // Builds the form on the window and connects the window's slots named after its objects.
  void setupUi(QMainWindow* window);
  // Sets every text of the form again.
  void retranslateUi(QMainWindow* window);
};
