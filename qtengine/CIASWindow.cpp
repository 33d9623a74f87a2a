// CIASWindow: the automation-system panel window's construction, placing, closing and right click.
#include "qtengine/CIASWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include "ui_iaswindow.h"

CIASWindow::CIASWindow() : QDialog(nullptr), ui(new Ui_IASWindow) {
  ui->setupUi(this);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowCloseButtonHint);
}

CIASWindow::~CIASWindow() { delete ui; }

void CIASWindow::reject() { close(); }

void CIASWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) close();
}

void CIASWindow::closeEvent(QCloseEvent* event) {
  emit dialogClosed();
  event->accept();
}

void CIASWindow::showEvent(QShowEvent* event) {
  if (m_bPlaced)
    QWidget::showEvent(event);
  else
    QDialog::showEvent(event);
  m_bPlaced = true;
}
