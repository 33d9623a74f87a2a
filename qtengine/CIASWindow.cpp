// CIASWindow: the automation-system panel window's construction, closing and right click.
#include "qtengine/CIASWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>

#include "qtengine/DialogPlace.h"
#include "ui_iaswindow.h"

namespace {

// Drops the one request for a context menu that the window system sends to the pressed widget
// right after a right-button press, within the press's own delivery; it is gone once that
// delivery is over, whether a request came or not (a press a program sends brings none).
class CContextMenuRequestDrop : public QObject {
 public:
  explicit CContextMenuRequestDrop(QWidget* pPressed) : QObject(pPressed) {
    pPressed->installEventFilter(this);
    deleteLater();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (m_bDropped || event->type() != QEvent::ContextMenu) return false;
    m_bDropped = true;
    event->accept();
    return true;
  }

 private:
  bool m_bDropped = false;
};

}  // namespace

CIASWindow::CIASWindow() : QDialog(nullptr), ui(new Ui_IASWindow) {
  ui->setupUi(this);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowCloseButtonHint);
  KeepPlaceAfterFirstShowing(this);
}

CIASWindow::~CIASWindow() { delete ui; }

void CIASWindow::reject() { close(); }

void CIASWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return;
  // The window system follows the press with a request for a context menu to the widget pressed,
  // which by then is back in the main window with the panel: the main window would open its own
  // menu under the pointer. The click's only effect is the close.
  QWidget* pPressed = childAt(event->pos());
  new CContextMenuRequestDrop(pPressed ? pPressed : this);
  close();
}

void CIASWindow::closeEvent(QCloseEvent* event) {
  emit dialogClosed();
  event->accept();
}
