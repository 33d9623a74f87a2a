// FormWindow: the main window form built on a plain QMainWindow, as the tests use it.
#pragma once

#include <QMainWindow>

#include "qtengine/FormResources.h"
#include "ui_mainwindow.h"

struct FormWindow {
  // name: an object name the window has before the form is built (empty: none).
  explicit FormWindow(const QString& name = QString()) {
    InitFormResources();
    if (!name.isEmpty()) window.setObjectName(name);
    ui.setupUi(&window);
  }

  QMainWindow window;
  Ui::MainWindow ui;
};
