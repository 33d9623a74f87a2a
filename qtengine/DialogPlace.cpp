// DialogPlace: a dialog marked as placed at each showing after its first, so that QDialog leaves it there.
#include "qtengine/DialogPlace.h"

#include <QDialog>
#include <QEvent>

namespace {

// Watches the dialog's showings; a dialog that carries a place of its own is not centred by QDialog.
class CDialogPlaceKeeper : public QObject {
 public:
  explicit CDialogPlaceKeeper(QDialog* pDialog) : QObject(pDialog) { pDialog->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
    // The program's showings; the window system's (a window restored from an icon) move nothing.
    if (pEvent->type() == QEvent::Show && !pEvent->spontaneous()) {
      if (m_bShown) static_cast<QWidget*>(pWatched)->setAttribute(Qt::WA_Moved);
      m_bShown = true;
    }
    return false;
  }

 private:
  bool m_bShown = false;
};

}  // namespace

void KeepPlaceAfterFirstShowing(QDialog* pDialog) {
  if (pDialog) new CDialogPlaceKeeper(pDialog);
}
