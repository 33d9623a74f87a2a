// GDI drawing objects: the handle registry, stock objects, freeing and the bitmap record.
#include "GdiObjects.h"

#include <cstring>
#include <unordered_map>

#include "platform/Win32Core.h"

namespace TolvekPlatform {
namespace {

// Objects live until DeleteObject; the registry itself is never destroyed, so handles that
// outlive the program's static objects stay harmless.
std::unordered_map<HGDIOBJ, std::unique_ptr<SGdiObject>>& Registry() {
  static auto* pRegistry = new std::unordered_map<HGDIOBJ, std::unique_ptr<SGdiObject>>();
  return *pRegistry;
}

// The kind is checked before the static_cast, so a font handle asked for as a bitmap gives null
// rather than an object of the wrong type.
template <class T>
T* FindOfKind(HGDIOBJ h, EGdiKind eKind) {
  SGdiObject* p = FindGdiObject(h);
  return p && p->eKind == eKind ? static_cast<T*>(p) : nullptr;
}

}  // namespace

// Marked before adding, so DeleteObject leaves it in the registry.
HGDIOBJ AddStockObject(std::unique_ptr<SGdiObject> pObject) {
  pObject->bStock = true;
  return AddGdiObject(std::move(pObject));
}

// The handle is the object's own address, so two live objects never share one.
HGDIOBJ AddGdiObject(std::unique_ptr<SGdiObject> pObject) {
  HGDIOBJ h = pObject.get();
  Registry()[h] = std::move(pObject);
  return h;
}

SGdiObject* FindGdiObject(HGDIOBJ h) {
  auto it = Registry().find(h);
  return it == Registry().end() ? nullptr : it->second.get();
}

SGdiBitmap* FindBitmap(HGDIOBJ h) { return FindOfKind<SGdiBitmap>(h, EGdiKind::Bitmap); }
SGdiFont* FindFont(HGDIOBJ h) { return FindOfKind<SGdiFont>(h, EGdiKind::Font); }
SGdiPalette* FindPalette(HGDIOBJ h) { return FindOfKind<SGdiPalette>(h, EGdiKind::Palette); }

// Made on the first call only; the 1 x 1 black picture is reported as a 1-bit bitmap with a black
// and white table.
HBITMAP StockBitmap() {
  static HGDIOBJ h = [] {
    auto p = std::make_unique<SGdiBitmap>();
    p->image = QImage(1, 1, QImage::Format_RGB32);
    p->image.fill(Qt::black);
    p->wBitsPixel = 1;
    p->colorTable = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    return AddStockObject(std::move(p));
  }();
  return static_cast<HBITMAP>(h);
}

HPALETTE StockPalette() {
  static HGDIOBJ h = [] {
    auto p = std::make_unique<SGdiPalette>();
    p->entries = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    return AddStockObject(std::move(p));
  }();
  return static_cast<HPALETTE>(h);
}

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

// A stock object is reported as freed but stays; a context still holding a freed handle falls back
// to the stock bitmap or font.
BOOL DeleteObject(HGDIOBJ ho) {
  auto it = Registry().find(ho);
  if (it == Registry().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!it->second->bStock) Registry().erase(it);
  return TRUE;
}

// Bitmaps only; a null buffer returns the size needed, and a buffer smaller than BITMAP returns 0.
int GetObjectA(HANDLE h, int c, LPVOID pv) {
  const SGdiBitmap* p = FindBitmap(h);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!pv) return static_cast<int>(sizeof(BITMAP));
  if (c < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP bm;
  std::memset(&bm, 0, sizeof bm);
  // The size is that of the stored pixels, after any scaling on load, while planes and bits per
  // pixel are as the file said: a 10-pixel 24-bit bitmap gets (240 + 31) / 32 * 4 = 32 bytes a
  // row.
  bm.bmWidth = p->image.width();
  bm.bmHeight = p->image.height();
  // Rows of a DIB section are padded to whole 32-bit words.
  bm.bmWidthBytes = ((bm.bmWidth * p->wBitsPixel + 31) / 32) * 4;
  bm.bmPlanes = p->wPlanes;
  bm.bmBitsPixel = p->wBitsPixel;
  std::memcpy(pv, &bm, sizeof bm);
  return static_cast<int>(sizeof(BITMAP));
}
