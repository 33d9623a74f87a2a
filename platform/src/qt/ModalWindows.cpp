// Modal windows under an X window manager: each is hidden as a plain window.
#include "ModalWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace TolvekPlatform {
namespace {

// Watches the application's windows: a window announces a change of visibility before Qt takes it out
// of the modal windows and hides it on the desktop, and receives its hide event once it is hidden.
class CModalWindowWatch : public QObject {
 public:
  explicit CModalWindowWatch(QCoreApplication* pApp) : QObject(pApp) { pApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override {
    if (!pObject->isWindowType()) return false;
    auto* pWindow = static_cast<QWindow*>(pObject);
    if (pEvent->type() == QEvent::Show)
      connect(pWindow, &QWindow::visibleChanged, this, &CModalWindowWatch::VisibilityChanged,
              Qt::UniqueConnection);
    else if (pEvent->type() == QEvent::Hide)
      Hidden(pWindow);
    return false;
  }

 private:
  void VisibilityChanged(bool bVisible) {
    auto* pWindow = qobject_cast<QWindow*>(sender());
    if (bVisible || !pWindow || !pWindow->isModal()) return;
    // A window destroyed before its hide event came leaves an empty entry behind.
    m_Hiding.erase(
        std::remove_if(m_Hiding.begin(), m_Hiding.end(), [](const auto& h) { return h.first.isNull(); }),
        m_Hiding.end());
    m_Hiding.emplace_back(pWindow, pWindow->modality());
    QGuiApplicationPrivate::hideModalWindow(pWindow);
    pWindow->setModality(Qt::NonModal);
  }

  // The window hidden as a plain one takes its modality back for its next showing.
  void Hidden(QWindow* pWindow) {
    auto it = std::find_if(m_Hiding.begin(), m_Hiding.end(),
                           [pWindow](const auto& h) { return h.first == pWindow; });
    if (it == m_Hiding.end()) return;
    pWindow->setModality(it->second);
    m_Hiding.erase(it);
  }

  std::vector<std::pair<QPointer<QWindow>, Qt::WindowModality>> m_Hiding;  // windows being hidden
};

}  // namespace

void WatchModalWindows(QCoreApplication* pApp) { new CModalWindowWatch(pApp); }

}  // namespace TolvekPlatform
