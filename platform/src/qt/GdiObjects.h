// GDI drawing objects of the layer: bitmaps, fonts and palettes behind their handles.
#pragma once

#include <QFont>
#include <QImage>

#include <memory>
#include <vector>

#include "platform/Win32Gdi.h"

namespace TolvekPlatform {

enum class EGdiKind { Bitmap, Font, Palette };

struct SGdiObject {
  explicit SGdiObject(EGdiKind eKindOf) : eKind(eKindOf) {}
  virtual ~SGdiObject() = default;
  EGdiKind eKind;
  bool bStock = false;  // stock objects are never freed
};

// A DIB section: its pixels as 32-bit RGB for drawing, and what the file said of them.
struct SGdiBitmap : SGdiObject {
  SGdiBitmap() : SGdiObject(EGdiKind::Bitmap) {}
  QImage image;  // QImage::Format_RGB32
  WORD wPlanes = 1;
  WORD wBitsPixel = 32;
  std::vector<RGBQUAD> colorTable;  // bitmaps of up to 8 bits per pixel
};

struct SGdiFont : SGdiObject {
  SGdiFont() : SGdiObject(EGdiKind::Font) {}
  QFont font;
};

struct SGdiPalette : SGdiObject {
  SGdiPalette() : SGdiObject(EGdiKind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

// Takes the object and returns its handle.
HGDIOBJ AddGdiObject(std::unique_ptr<SGdiObject> pObject);
// The same for an object that DeleteObject leaves alone.
HGDIOBJ AddStockObject(std::unique_ptr<SGdiObject> pObject);
// The live object behind a handle, or null (also for a handle of another kind).
SGdiBitmap* FindBitmap(HGDIOBJ h);
SGdiFont* FindFont(HGDIOBJ h);
SGdiPalette* FindPalette(HGDIOBJ h);
SGdiObject* FindGdiObject(HGDIOBJ h);

// What a new device context has selected: a 1 x 1 black bitmap (memory contexts), the system
// font (a bold sans-serif face with a 16-pixel cell) and the default palette.
HBITMAP StockBitmap();
HFONT StockFont();
HPALETTE StockPalette();

}  // namespace TolvekPlatform
