// The foreground rule: when the application may make one of its windows the active one by itself.
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>

#include <xcb/xcb.h>

#include "CFrameworkWindow.h"
#include "WindowRegistry.h"

namespace TolvekPlatform {

// As Windows lets the foreground application (or one started while no other application has the
// keyboard) activate the windows it shows: the application is active already, or no other X
// client has the keyboard focus. A window manager may still decide otherwise.
bool MayTakeForeground() {
  if (QGuiApplication::applicationState() == Qt::ApplicationActive) return true;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  xcb_connection_t* pConnection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(pConnection)) {
    xcb_disconnect(pConnection);
    return true;
  }
  bool bMay = true;
  const xcb_setup_t* pSetup = xcb_get_setup(pConnection);
  xcb_get_input_focus_reply_t* pFocus =
      xcb_get_input_focus_reply(pConnection, xcb_get_input_focus(pConnection), nullptr);
  if (pFocus && pFocus->focus != XCB_NONE && pFocus->focus != XCB_INPUT_FOCUS_POINTER_ROOT) {
    bool bRoot = false;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(pSetup); it.rem; xcb_screen_next(&it))
      bRoot = bRoot || it.data->root == pFocus->focus;
    bool bOurs = false;
    for (HWND h : AllWindows()) {
      SWindowRecord* r = FindWindowRecord(h);
      bOurs = bOurs || (r && r->pWindow && r->pWindow->handle() && r->pWindow->winId() == pFocus->focus);
    }
    bMay = bRoot || bOurs;
  }
  std::free(pFocus);
  xcb_disconnect(pConnection);
  return bMay;
}

}  // namespace TolvekPlatform
