// CMainWindowForm: the main window's form, built with its pictures registered.
#pragma once

#include "ui_mainwindow.h"

class QMainWindow;

// The generated form (Ui_MainWindow, made by uic from mainwindow.ui). Building it first
// registers the form's pictures, which live in the 2D engine's static core.
class CMainWindowForm : public Ui_MainWindow {
 public:
  // Registers the form's pictures, then builds the form on the window (which connects the
  // window's slots named after form objects); the labels' opaque pictures are then kept with
  // three bytes a pixel.
  void setupUi(QMainWindow* window);
};
