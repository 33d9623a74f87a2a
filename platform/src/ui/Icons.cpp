// Icons and stock objects: the program's icon for every window, and the stock brushes.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <vector>

#include "platform/Win32Core.h"
#include "platform/Win32Ui.h"
#include "ui/ProgramResources.h"

namespace {

// Distinct handles for the stock objects a window class may name.
int g_aStockObjects[8];
int g_iProgramIcon;

// Every picture of an icon file (each of its sizes), or the one picture of a PNG file.
QIcon ReadIcon(const std::vector<unsigned char>& file) {
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QIcon icon;
  do {
    const QImage image = reader.read();
    if (image.isNull()) break;
    icon.addPixmap(QPixmap::fromImage(image));
  } while (reader.jumpToNextImage());
  return icon;
}

}  // namespace

HICON LoadIconA(HINSTANCE, LPCSTR lpIconName) {
  // The system's application icon is the program's own here.
  UINT uId = IS_INTRESOURCE(lpIconName) ? LOWORD(lpIconName) : 0;
  if (lpIconName == IDI_APPLICATION) uId = TolvekPlatform::ProgramIconId();
  std::vector<unsigned char> file;
  if (!uId || !TolvekPlatform::FindIconFile(uId, file)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const QIcon icon = ReadIcon(file);
  if (icon.isNull()) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  if (qApp) QGuiApplication::setWindowIcon(icon);
  return reinterpret_cast<HICON>(&g_iProgramIcon);
}

HGDIOBJ GetStockObject(int i) {
  if (i < 0 || i >= static_cast<int>(sizeof(g_aStockObjects) / sizeof(g_aStockObjects[0]))) return nullptr;
  return &g_aStockObjects[i];
}
