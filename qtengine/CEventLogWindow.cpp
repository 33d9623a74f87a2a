// CEventLogWindow: builds the event-log dialog on its form.
#include "qtengine/CEventLogWindow.h"

#include "qtengine/DialogPlace.h"
#include "ui_eventlogwindow.h"

CEventLogWindow::CEventLogWindow() : QDialog(nullptr), ui(new Ui_EventLogWindow) {
  ui->setupUi(this);
  setWindowFlags(Qt::WindowStaysOnTopHint);
  KeepPlaceAfterFirstShowing(this);
}

CEventLogWindow::~CEventLogWindow() { delete ui; }
