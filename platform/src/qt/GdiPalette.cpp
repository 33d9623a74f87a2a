// GDI palettes: kept as data and selected into device contexts; a true-colour display maps none.
#include "platform/Win32Core.h"
#include "GdiDeviceContext.h"
#include "GdiObjects.h"

namespace {

const WORD kPaletteVersion = 0x300;

}  // namespace

using namespace TolvekPlatform;

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  if (!plpal || plpal->palVersion != kPaletteVersion || plpal->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto p = std::make_unique<SGdiPalette>();
  p->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  return static_cast<HPALETTE>(AddGdiObject(std::move(p)));
}

// A colour cube of six levels per channel and a ramp of forty greys: 256 entries.
HPALETTE CreateHalftonePalette(HDC) {
  auto p = std::make_unique<SGdiPalette>();
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        p->entries.push_back(
            {static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0});
  for (int i = 0; i < 40; ++i) {
    const BYTE v = static_cast<BYTE>((i + 1) * 255 / 41);
    p->entries.push_back({v, v, v, 0});
  }
  return static_cast<HPALETTE>(AddGdiObject(std::move(p)));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  SDeviceContext* dc = FindDC(hdc);
  if (!dc || !FindPalette(hPal)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const HPALETTE previous = dc->hPalette;
  dc->hPalette = hPal;
  return previous;
}

UINT RealizePalette(HDC hdc) { return FindDC(hdc) ? 0 : GDI_ERROR; }
