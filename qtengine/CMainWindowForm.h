// CMainWindowForm: the main window's form, with stand-ins for the few objects whose pages are not built yet.
#pragma once

#include "ui_mainwindow.h"

class QCheckBox;
class QDial;
class QGroupBox;
class QMainWindow;
class QPushButton;
class QTableWidget;
class QWidget;

// The generated form (Ui_MainWindow, made by uic from mainwindow.ui) plus the objects that the
// main window's tick and the plant model reach by name while their pages are not in the form
// yet. Each stand-in is made after the form, with the object name, class, parent page and place
// that its page gives it and the starting value the plant expects, so that the names resolve
// and the binding creates the same states as the finished page will. Nothing else of those
// pages is there.
//
// All stand-ins are listed here and in STAND_IN_NAMES; when a page lands in mainwindow.ui, its
// stand-ins are removed (a test fails while the form and a stand-in share a name).
class CMainWindowForm : public Ui_MainWindow {
 public:
  // Panel page (tab_13): pump 2's local controls, bound to their states by object name.
  QGroupBox* groupBox_4 = nullptr;
  QDial* _sw_mode_pp2 = nullptr;
  QPushButton* _bt_pp2_auto_off = nullptr;
  QDial* _sw_supply_pp2 = nullptr;
  QPushButton* _bt_pp2_auto_on = nullptr;
  QPushButton* _bt_pp2_100_on = nullptr;
  QPushButton* _bt_pp2_100_off = nullptr;

  // Variables page (tab): the check boxes of the signals the simulation module exchanges with the
  // 2D engine every frame (the module reads sdll_clarimar, so its state must exist from the start).
  QCheckBox* _sdll_water_in = nullptr;
  QCheckBox* _sdll_bypass = nullptr;
  QCheckBox* _sdll_clarimar = nullptr;
  QCheckBox* _sdll_mode = nullptr;
  QCheckBox* _sdll_ballast_pump_on = nullptr;
  QCheckBox* _sdll_power = nullptr;
  QCheckBox* _sdll_overboard = nullptr;

  // Heat page (tab_17): the heat balance panel and the table the plant writes.
  QWidget* PpUp_Heat_balance = nullptr;
  QTableWidget* tableWidget_hours = nullptr;

  // The object names of the stand-ins above.
  static const char* const STAND_IN_NAMES[];
  static const int STAND_IN_COUNT;

  // Registers the form's pictures, builds the form on the window (which connects the window's
  // slots named after form objects), then the stand-ins.
  void setupUi(QMainWindow* window);
  // Sets every text of the form and of the stand-ins again.
  void retranslateUi(QMainWindow* window);

 private:
  void setupStandIns();
  void retranslateStandIns();
};
