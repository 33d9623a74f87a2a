// Dialogs and boxes the layer draws with Qt widgets: their windows and their modal message loop.
#include "DialogWindow.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>

#include <memory>

#include "platform/Win32System.h"
#include "platform/Win32Window.h"
#include "WindowRegistry.h"

namespace TolvekPlatform {
namespace {

LRESULT DialogWindowProc(HWND hWnd, UINT uMsg, WPARAM, LPARAM) {
  if (uMsg == WM_CLOSE)
    if (SWindowRecord* r = FindWindowRecord(hWnd))
      if (r->pWidget) r->pWidget->close();
  return 0;
}

}  // namespace

HWND RegisterDialogWindow(HWND hOwner, const std::string& sTitle, QWidget* pWidget) {
  auto pRecord = std::make_unique<SWindowRecord>();
  pRecord->windowClass.sName = "#32770";
  pRecord->pfnWndProc = DialogWindowProc;
  pRecord->sTitle = sTitle;
  pRecord->hOwner = TolvekPlatform::IsLiveWindow(hOwner) ? hOwner : nullptr;
  pRecord->dwStyle = WS_POPUP | WS_CAPTION;
  pRecord->dwThreadId = GetCurrentThreadId();
  pRecord->pWidget = pWidget;
  return RegisterWindowRecord(std::move(pRecord));
}

bool RunModalLoop(const bool& bDone, bool bWait) {
  for (;;) {
    MSG msg;
    while (!bDone && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (bDone || !bWait) return true;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void MakeModalWhileShown(QWidget* pWidget) {
  pWidget->setWindowModality(Qt::ApplicationModal);
  pWidget->winId();
  QWindow* pWindow = pWidget->windowHandle();
  if (!pWindow) return;
  // The window announces a change of visibility before Qt takes it in or out of the modal windows
  // and before it is shown or hidden on the desktop.
  QObject::connect(pWindow, &QWindow::visibleChanged, pWidget, [pWindow](bool bVisible) {
    if (bVisible) {
      pWindow->setModality(Qt::ApplicationModal);
    } else if (pWindow->isModal()) {
      QGuiApplicationPrivate::hideModalWindow(pWindow);
      pWindow->setModality(Qt::NonModal);
    }
  });
}

}  // namespace TolvekPlatform
