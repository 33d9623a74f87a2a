// Menus: the program's menu resources as handles, and their drop-down shown on Alt or F10.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWindow>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "platform/Win32Core.h"
#include "platform/Win32Input.h"
#include "platform/Win32Ui.h"
#include "platform/Win32Window.h"
#include "platform/Win32TestObservers.h"
#include "qt/WindowRegistry.h"
#include "ui/ProgramResources.h"

namespace TolvekPlatform {

namespace {

struct SMenu;
// sText, uId and uFlags are copied from the resource. A drop-down item owns its pSubMenu, which
// the containing SMenu deletes.
struct SMenuItem {
  std::string sText;
  UINT uId = 0;
  UINT uFlags = 0;
  SMenu* pSubMenu = nullptr;  // owned
};
struct SMenu {
  std::vector<SMenuItem> items;
  // Deleting a top-level menu frees its whole tree, depth first.
  ~SMenu() {
    for (SMenuItem& item : items) delete item.pSubMenu;
  }
};

// Top-level menus made by LoadMenuA and not yet destroyed. The set is a function-local static,
// built on first use.
std::set<SMenu*>& LiveMenus() {
  static std::set<SMenu*> s;
  return s;
}

// Accepts a live top-level menu, or any drop-down nested inside one, by searching every tree depth
// first. Any other handle, such as one already destroyed, gives null.
SMenu* MenuOf(HMENU hMenu) {
  auto* p = reinterpret_cast<SMenu*>(hMenu);
  if (LiveMenus().count(p)) return p;
  // Drop-downs live inside a top-level menu.
  std::function<bool(SMenu*)> contains = [&](SMenu* pMenu) {
    for (SMenuItem& item : pMenu->items)
      if (item.pSubMenu && (item.pSubMenu == p || contains(item.pSubMenu))) return true;
    return false;
  };
  for (SMenu* pTop : LiveMenus())
    if (contains(pTop)) return p;
  return nullptr;
}

// Recursive copy of a template, in which children are read only for MF_POPUP items. The caller
// owns the returned tree.
SMenu* BuildMenu(const std::vector<SMenuResourceItem>& items) {
  auto* pMenu = new SMenu();
  for (const SMenuResourceItem& t : items) {
    SMenuItem item;
    item.sText = t.sText;
    item.uId = t.uId;
    item.uFlags = t.uFlags;
    if (t.uFlags & MF_POPUP) item.pSubMenu = BuildMenu(t.children);
    pMenu->items.push_back(item);
  }
  return pMenu;
}

// The item by command (searching drop-downs too) or by position.
SMenuItem* FindItem(SMenu* pMenu, UINT uItem, UINT uFlags) {
  if (!pMenu) return nullptr;
  // Positions count every item, separators and drop-downs included.
  if (uFlags & MF_BYPOSITION) return uItem < pMenu->items.size() ? &pMenu->items[uItem] : nullptr;
  for (SMenuItem& item : pMenu->items) {
    // Only ordinary items match by command, though drop-downs are searched. With a duplicate id,
    // the first match depth first wins.
    if (!(item.uFlags & (MF_POPUP | MF_SEPARATOR)) && item.uId == uItem) return &item;
    if (SMenuItem* p = item.pSubMenu ? FindItem(item.pSubMenu, uItem, uFlags) : nullptr) return p;
  }
  return nullptr;
}

// Qt shows "&&" for "&" and takes "\t..." as the shortcut column.
QString QtText(const std::string& sText) { return QString::fromUtf8(sText.c_str()); }

// Each triggered action writes its id into uChosen, which is captured by reference and so must
// outlive qMenu.exec. Enabled state is set only on ordinary items.
void FillQtMenu(QMenu& qMenu, SMenu* pMenu, HWND hWnd, UINT& uChosen) {
  for (SMenuItem& item : pMenu->items) {
    if (item.uFlags & MF_SEPARATOR) {
      qMenu.addSeparator();
    } else if (item.pSubMenu) {
      QMenu* pSub = qMenu.addMenu(QtText(item.sText));
      FillQtMenu(*pSub, item.pSubMenu, hWnd, uChosen);
    } else {
      QAction* pAction = qMenu.addAction(QtText(item.sText));
      pAction->setEnabled(!(item.uFlags & (MF_GRAYED | MF_DISABLED)));
      const UINT uId = item.uId;
      QObject::connect(pAction, &QAction::triggered, [&uChosen, uId]() { uChosen = uId; });
    }
  }
}

// Shows the window's menu below its top-left corner, framed by the menu-loop messages.
void ShowWindowMenu(QWindow* pWindow) {
  const HWND hWnd = WindowOfQtWindow(pWindow);
  // No window, no menu on it, or a handle MenuOf rejects: nothing is shown and no menu-loop
  // message is sent.
  SMenu* pMenu = hWnd ? MenuOf(GetMenu(hWnd)) : nullptr;
  if (!pMenu) return;
  QMenu qMenu;
  UINT uChosen = 0;
  FillQtMenu(qMenu, pMenu, hWnd, uChosen);
  SendMessageA(hWnd, WM_ENTERMENULOOP, FALSE, 0);
  qMenu.exec(pWindow->mapToGlobal(QPoint(0, 0)));
  // The window may be destroyed while the menu is open, so WM_EXITMENULOOP and the command go only
  // to a live window.
  if (TolvekPlatform::IsLiveWindow(hWnd)) {
    SendMessageA(hWnd, WM_EXITMENULOOP, FALSE, 0);
    // The command is posted, so it runs after the menu has closed. Closing with no choice leaves
    // uChosen at 0, which posts nothing.
    if (uChosen) PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(uChosen, 0), 0);
  }
}

// Watches the keys of the layer's windows: F10, or Alt pressed and released alone, opens the
// menu of a window that has one.
class CMenuKeyWatcher : public QObject {
 public:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override {
    auto* pWindow = qobject_cast<QWindow*>(pObject);
    // Installed on qApp, the filter sees every object's events but acts only on QWindow ones. It
    // never consumes an event.
    if (!pWindow) return false;
    if (pEvent->type() == QEvent::KeyPress) {
      auto* pKey = static_cast<QKeyEvent*>(pEvent);
      // Every key press resets the flag, and only an Alt press sets it. For Alt then X, the X
      // press clears it, so the Alt release opens nothing.
      m_bAltAlone = pKey->key() == Qt::Key_Alt && !pKey->isAutoRepeat();
      if (pKey->key() == Qt::Key_F10 && !pKey->isAutoRepeat()) ShowLater(pWindow);
    } else if (pEvent->type() == QEvent::KeyRelease) {
      auto* pKey = static_cast<QKeyEvent*>(pEvent);
      // The Alt release opens the menu only when no other key press or mouse press came in
      // between.
      if (pKey->key() == Qt::Key_Alt && m_bAltAlone && !pKey->isAutoRepeat()) ShowLater(pWindow);
      m_bAltAlone = false;
    } else if (pEvent->type() == QEvent::MouseButtonPress) {
      m_bAltAlone = false;
    }
    return false;
  }

 private:
  // The key event first goes on to the window; the menu opens from the event loop.
  static void ShowLater(QWindow* pWindow) {
    // The QPointer lets the queued call skip a window deleted before it runs.
    QPointer<QWindow> guard(pWindow);
    QMetaObject::invokeMethod(
        qApp,
        [guard]() {
          if (guard) ShowWindowMenu(guard);
        },
        Qt::QueuedConnection);
  }
  bool m_bAltAlone = false;
};

void WatchMenuKeys() {
  // Installs one watcher per application. If qApp deletes it, the QPointer turns null and a later
  // call installs a new one.
  static QPointer<CMenuKeyWatcher> s_pWatcher;
  if (s_pWatcher || !qApp) return;
  s_pWatcher = new CMenuKeyWatcher();
  s_pWatcher->setParent(qApp);  // goes with the application object
  qApp->installEventFilter(s_pWatcher);
}

}  // namespace

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

// Only integer ids are looked up; a name given as text fails. Each call builds a new tree, even
// for the same id.
HMENU LoadMenuA(HINSTANCE, LPCSTR lpMenuName) {
  std::vector<SMenuResourceItem> items;
  if (!IS_INTRESOURCE(lpMenuName) || !FindMenuTemplate(LOWORD(lpMenuName), items)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  SMenu* pMenu = BuildMenu(items);
  // Listing the menu makes MenuOf accept it and its drop-downs.
  LiveMenus().insert(pMenu);
  WatchMenuKeys();
  return reinterpret_cast<HMENU>(pMenu);
}

BOOL DestroyMenu(HMENU hMenu) {
  auto* pMenu = reinterpret_cast<SMenu*>(hMenu);
  // Only top-level menus are in the set. A drop-down, an unknown handle or one already destroyed
  // fails with ERROR_INVALID_HANDLE and nothing is deleted.
  if (!LiveMenus().erase(pMenu)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete pMenu;
  return TRUE;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  SMenu* pMenu = MenuOf(hMenu);
  if (!pMenu || nPos < 0 || static_cast<size_t>(nPos) >= pMenu->items.size()) return nullptr;
  // An item at a valid position without a drop-down gives null.
  return reinterpret_cast<HMENU>(pMenu->items[static_cast<size_t>(nPos)].pSubMenu);
}

int GetMenuItemCount(HMENU hMenu) {
  SMenu* pMenu = MenuOf(hMenu);
  return pMenu ? static_cast<int>(pMenu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
  SMenu* pMenu = MenuOf(hMenu);
  if (!pMenu || nPos < 0 || static_cast<size_t>(nPos) >= pMenu->items.size()) return static_cast<UINT>(-1);
  const SMenuItem& item = pMenu->items[static_cast<size_t>(nPos)];
  // A drop-down item, like a bad position, gives (UINT)-1.
  if (item.pSubMenu) return static_cast<UINT>(-1);
  return item.uId;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
  SMenuItem* pItem = FindItem(MenuOf(hMenu), uIDItem, flags);
  if (!pItem) return 0;
  if (lpString && cchMax > 0) {
    // At most cchMax - 1 characters are copied, and the length copied is returned. With no buffer
    // or cchMax <= 0, the full text length is returned.
    std::strncpy(lpString, pItem->sText.c_str(), static_cast<size_t>(cchMax) - 1);
    lpString[cchMax - 1] = '\0';
    return static_cast<int>(std::strlen(lpString));
  }
  return static_cast<int>(pItem->sText.size());
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  SMenuItem* pItem = FindItem(MenuOf(hMenu), uId, uFlags);
  if (!pItem) return static_cast<UINT>(-1);
  // Only these four state bits are reported. An item that is not found gives (UINT)-1.
  return pItem->uFlags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
}
