// Fuzz target of the BMP reader: the input is the loading picture, loaded with its palette as the host's
// loading screen loads it.
#include <cstddef>
#include <cstdint>

#include "host/HostApplication.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("Loading.bmp", pData, nSize);
  HBITMAP hBitmap = nullptr;
  HPALETTE hPalette = nullptr;
  if (LoadBitmapWithPalette("Loading.bmp", &hBitmap, &hPalette)) {
    BITMAP bm{};
    GetObjectA(hBitmap, sizeof bm, &bm);
    DeleteObject(hBitmap);
    if (hPalette) DeleteObject(hPalette);
  }
  return 0;
}
