// What the display shows of a window, read back for tests of rendering.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "platform/D3D9TestHooks.h"
#include "qt/NativeWindow.h"

bool PlatformGrabWindowPixels(HWND hWnd, std::vector<uint32_t>& pixels, int& iWidth, int& iHeight) {
  QWindow* pWindow = TolvekPlatform::NativeWindowOf(hWnd);
  // A window whose native window has not been created yet has no handle to grab, so it yields
  // false and the outputs stay as they were.
  if (!pWindow || !pWindow->handle()) return false;
  QScreen* pScreen = pWindow->screen() ? pWindow->screen() : QGuiApplication::primaryScreen();
  if (!pScreen) return false;
  // Converting to ARGB32 makes each pixel one 32-bit word, which lets the rows be copied as
  // uint32_t values.
  const QImage image = pScreen->grabWindow(pWindow->winId()).toImage().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return false;
  iWidth = image.width();
  iHeight = image.height();
  // A 640 x 480 grab gives 307200 entries; row y starts at entry y * 640.
  pixels.resize(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight));
  for (int y = 0; y < iHeight; ++y) {
    const auto* pRow = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    std::copy(pRow, pRow + iWidth, pixels.begin() + static_cast<ptrdiff_t>(y) * iWidth);
  }
  return true;
}
