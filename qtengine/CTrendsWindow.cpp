// CTrendsWindow: builds the trends dialog on its form.
#include "qtengine/CTrendsWindow.h"

#include "qtengine/DialogPlace.h"
#include "ui_trendswindow.h"

CTrendsWindow::CTrendsWindow() : QDialog(nullptr), ui(new Ui_TrendsWindow) {
  ui->setupUi(this);
  setWindowFlags(Qt::WindowStaysOnTopHint);
  KeepPlaceAfterFirstShowing(this);
}

CTrendsWindow::~CTrendsWindow() { delete ui; }
