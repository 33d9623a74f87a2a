// CMyD3DApplication: the loading screen painted while the scene loads, with its picture and percentage.
#include <cstdio>
#include <string>
#include <vector>

#include "host/HostApplication.h"

HWND g_hLoadingPaintWindow = nullptr;

namespace {

const char kLoadingText[] = "Loading in progress:";
const int kPaletteEntries = 256;
const WORD kPaletteVersion = 0x300;
// The part of the window the percentage is drawn in: painted again with the next paint.
const int kPercentStripHeight = 120;
const int kPictureTitleFromBottom = 150;
const int kPicturePercentFromBottom = 120;
const int kTextOnlyPercentTop = 40;

// UpdateWindow at the end of a paint may ask for the next one at once (the percentage strip is
// still invalid when no picture validated it); that nested paint is left to the framework.
bool g_bPaintingLoadingScreen = false;

// The loading picture as the first paint read it: every progress step paints it again, and
// reading and decoding the file each time would cost more than the painting itself.
struct SLoadingPicture {
  std::string sFile;
  HBITMAP hBitmap = nullptr;
  HPALETTE hPalette = nullptr;
} g_LoadingPicture;

}  // namespace

void ReleaseLoadingPicture() {
  if (g_LoadingPicture.hBitmap) DeleteObject(g_LoadingPicture.hBitmap);
  if (g_LoadingPicture.hPalette) DeleteObject(g_LoadingPicture.hPalette);
  g_LoadingPicture = SLoadingPicture();
}

bool LoadBitmapWithPalette(const char* szFile, HBITMAP* phBitmap, HPALETTE* phPalette) {
  *phBitmap = nullptr;
  *phPalette = nullptr;
  *phBitmap = static_cast<HBITMAP>(LoadImageA(nullptr, szFile, IMAGE_BITMAP, 0, 0,
                                              LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE));
  if (!*phBitmap) return false;

  BITMAP bm{};
  GetObjectA(*phBitmap, sizeof bm, &bm);
  if (bm.bmPlanes * bm.bmBitsPixel > 8) {
    HDC hScreen = GetDC(nullptr);
    *phPalette = CreateHalftonePalette(hScreen);
    ReleaseDC(nullptr, hScreen);
    return true;
  }
  // The bitmap's own colours, read from its colour table through a memory device context.
  RGBQUAD aColors[kPaletteEntries] = {};
  HDC hMemory = CreateCompatibleDC(nullptr);
  HGDIOBJ hPrevious = SelectObject(hMemory, *phBitmap);
  GetDIBColorTable(hMemory, 0, kPaletteEntries, aColors);
  SelectObject(hMemory, hPrevious);
  DeleteDC(hMemory);

  std::vector<unsigned char> block(sizeof(LOGPALETTE) + (kPaletteEntries - 1) * sizeof(PALETTEENTRY));
  auto* pPalette = reinterpret_cast<LOGPALETTE*>(block.data());
  pPalette->palVersion = kPaletteVersion;
  pPalette->palNumEntries = kPaletteEntries;
  PALETTEENTRY* pEntries = pPalette->palPalEntry;
  for (int i = 0; i < kPaletteEntries; ++i)
    pEntries[i] = {aColors[i].rgbRed, aColors[i].rgbGreen, aColors[i].rgbBlue, 0};
  *phPalette = CreatePalette(pPalette);
  return true;
}

void CMyD3DApplication::PaintLoadingScreen(HWND hWnd) {
  // The loading screen belongs to the first window that paints while the scene loads.
  if (!g_hLoadingPaintWindow) g_hLoadingPaintWindow = hWnd;
  if (hWnd != g_hLoadingPaintWindow || g_bPaintingLoadingScreen) return;
  g_bPaintingLoadingScreen = true;

  HDC hdc = GetDC(hWnd);
  RECT rc = {0, 0, 0, 0};
  GetClientRect(hWnd, &rc);
  SetTextColor(hdc, RGB(255, 255, 255));
  SetBkColor(hdc, RGB(0, 0, 0));
  const RECT rcStrip = {rc.left, rc.bottom - kPercentStripHeight, rc.right, rc.bottom};
  InvalidateRect(hWnd, &rcStrip, FALSE);

  bool bPictureShown = false;
  std::string& sFile = m_HostConfig.sLoadingBmpFileName;
  if (!sFile.empty()) {
    PAINTSTRUCT ps;
    BeginPaint(hWnd, &ps);
    if (g_LoadingPicture.sFile != sFile || !g_LoadingPicture.hBitmap) {
      ReleaseLoadingPicture();
      if (LoadBitmapWithPalette(sFile.c_str(), &g_LoadingPicture.hBitmap, &g_LoadingPicture.hPalette))
        g_LoadingPicture.sFile = sFile;
    }
    HBITMAP hBitmap = g_LoadingPicture.hBitmap;
    HPALETTE hPalette = g_LoadingPicture.hPalette;
    if (hBitmap) {
      BITMAP bm{};
      GetObjectA(hBitmap, sizeof bm, &bm);
      HPALETTE hPreviousPalette = SelectPalette(hdc, hPalette, FALSE);
      RealizePalette(hdc);
      HDC hMemory = CreateCompatibleDC(hdc);
      HGDIOBJ hPreviousBitmap = SelectObject(hMemory, hBitmap);
      BitBlt(hdc, (rc.right - rc.left - bm.bmWidth) / 2, (rc.bottom - rc.top - bm.bmHeight) / 2, bm.bmWidth,
             bm.bmHeight, hMemory, 0, 0, SRCCOPY);
      SelectObject(hMemory, hPreviousBitmap);
      DeleteDC(hMemory);
      if (hPreviousPalette) SelectPalette(hdc, hPreviousPalette, FALSE);
      bPictureShown = true;
    } else {
      // Emptied first: the box's own paints must not try the file again.
      const std::string sMessage = "'Loading bitmap' file '" + sFile + "' loading error!";
      sFile.clear();
      MessageBoxA(hWnd, sMessage.c_str(), "Error", MB_ICONINFORMATION);
    }
    EndPaint(hWnd, &ps);
  }

  char szPercent[32];
  std::snprintf(szPercent, sizeof szPercent, "%1.0f%%...", m_dLoadingPercent);
  if (!bPictureShown) {
    const UINT uFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    RECT rcText = rc;
    DrawTextA(hdc, kLoadingText, -1, &rcText, uFormat);
    rcText.top = kTextOnlyPercentTop;
    DrawTextA(hdc, szPercent, -1, &rcText, uFormat);
  } else {
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkMode(hdc, TRANSPARENT);
    HFONT hFont =
        CreateFontA(26, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_OUTLINE_PRECIS,
                    CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE, "Arial");
    HGDIOBJ hPreviousFont = SelectObject(hdc, hFont);
    RECT rcText = rc;
    rcText.top = rc.bottom - kPictureTitleFromBottom;
    DrawTextA(hdc, kLoadingText, -1, &rcText, DT_CENTER | DT_SINGLELINE);
    rcText.top = rc.bottom - kPicturePercentFromBottom;
    DrawTextA(hdc, szPercent, -1, &rcText, DT_CENTER | DT_SINGLELINE);
    SetBkMode(hdc, OPAQUE);
    SelectObject(hdc, hPreviousFont);
    DeleteObject(hFont);
  }

  ReleaseDC(hWnd, hdc);
  SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  UpdateWindow(hWnd);
  g_bPaintingLoadingScreen = false;
}
