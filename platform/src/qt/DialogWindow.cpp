// Dialogs and boxes the layer draws with Qt widgets: their windows and their modal message loop.
#include "DialogWindow.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>

#include "platform/Win32System.h"
#include "platform/Win32Window.h"
#include "WindowRegistry.h"

namespace TolvekPlatform {
namespace {

// Only WM_CLOSE is acted on, and every other message returns 0 without default handling; closing
// goes through the widget, as its own close button would.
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
  // An owner that is not a live window is dropped, leaving the dialog unowned.
  pRecord->hOwner = TolvekPlatform::IsLiveWindow(hOwner) ? hOwner : nullptr;
  pRecord->dwStyle = WS_POPUP | WS_CAPTION;
  pRecord->dwThreadId = GetCurrentThreadId();
  pRecord->pWidget = pWidget;
  return RegisterWindowRecord(std::move(pRecord));
}

bool RunModalLoop(const bool& bDone, bool bWait) {
  for (;;) {
    MSG msg;
    // bDone is checked before each message, so the loop stops as soon as a dispatched message sets
    // it, and the rest stay queued.
    while (!bDone && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // WM_QUIT is posted again so the outer loop also sees it and ends.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (bDone || !bWait) return true;
    // Blocks until Qt has another event, such as input or a timer, then drains the queue again.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace TolvekPlatform
