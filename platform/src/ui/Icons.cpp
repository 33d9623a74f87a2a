// Icons and stock objects: the program's icon for every window, and the stock brushes.
#include <QGuiApplication>
#include <QIcon>

#include "platform/Win32Core.h"
#include "platform/Win32Ui.h"
#include "ui/ProgramResources.h"

namespace {
// Distinct handles for the stock objects a window class may name.
int g_aStockObjects[8];
int g_iProgramIcon;
}  // namespace

HICON LoadIconA(HINSTANCE, LPCSTR lpIconName) {
  QIcon icon;
  // The system's application icon is the program's own here.
  const UINT uId = IS_INTRESOURCE(lpIconName) ? LOWORD(lpIconName) : 0;
  if (!TolvekPlatform::FindIcon(uId == 32512 ? 101 : uId, icon)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (qApp) QGuiApplication::setWindowIcon(icon);
  return reinterpret_cast<HICON>(&g_iProgramIcon);
}

HGDIOBJ GetStockObject(int i) {
  if (i < 0 || i >= static_cast<int>(sizeof(g_aStockObjects) / sizeof(g_aStockObjects[0]))) return nullptr;
  return &g_aStockObjects[i];
}
