// GDI device contexts: of windows, of memory and of the screen; selecting objects; text colours.
#include "GdiDeviceContext.h"

#include <memory>
#include <unordered_map>

#include "platform/Win32Core.h"
#include "platform/Win32Window.h"
#include "GdiObjects.h"
#include "WindowRegistry.h"

namespace TolvekPlatform {
namespace {

// The map owns every live context and is never destroyed; a context's handle is its own address.
std::unordered_map<HDC, std::unique_ptr<SDeviceContext>>& Contexts() {
  static auto* pContexts = new std::unordered_map<HDC, std::unique_ptr<SDeviceContext>>();
  return *pContexts;
}

// Every new context starts with the stock font and palette selected.
HDC AddContext(std::unique_ptr<SDeviceContext> pContext) {
  pContext->hFont = StockFont();
  pContext->hPalette = StockPalette();
  HDC h = reinterpret_cast<HDC>(pContext.get());
  Contexts()[h] = std::move(pContext);
  return h;
}

// FindDC that also sets the last error on an unknown handle.
SDeviceContext* ContextOrError(HDC hdc) {
  SDeviceContext* p = FindDC(hdc);
  if (!p) SetLastError(ERROR_INVALID_HANDLE);
  return p;
}

}  // namespace

SDeviceContext* FindDC(HDC hdc) {
  auto it = Contexts().find(hdc);
  return it == Contexts().end() ? nullptr : it->second.get();
}

// A memory context whose bitmap was freed paints into the stock bitmap, which is never freed;
// screen contexts paint nowhere.
QImage* PaintTarget(SDeviceContext& dc) {
  switch (dc.eKind) {
    case SDeviceContext::EKind::Window:
      return WindowPicture(dc.hWnd);
    case SDeviceContext::EKind::Memory: {
      SGdiBitmap* p = FindBitmap(dc.hBitmap);
      if (!p) p = FindBitmap(StockBitmap());
      return &p->image;
    }
    case SDeviceContext::EKind::Screen:
      break;
  }
  return nullptr;
}

// Only window contexts have a picture to show later.
void MarkPainted(SDeviceContext& dc) {
  if (dc.eKind == SDeviceContext::EKind::Window) MarkWindowPicturePainted(dc.hWnd);
}

// Falls back to the stock font when the selected font was freed.
const QFont& FontOf(const SDeviceContext& dc) {
  const SGdiFont* p = FindFont(dc.hFont);
  return p ? p->font : FindFont(StockFont())->font;
}

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

// A null window gives a screen context that paints nowhere; a window context opens the window's
// picture, which ReleaseDC or DeleteDC must close.
HDC GetDC(HWND hWnd) {
  auto p = std::make_unique<SDeviceContext>();
  if (hWnd) {
    if (!TolvekPlatform::IsLiveWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    p->eKind = SDeviceContext::EKind::Window;
    p->hWnd = hWnd;
    OpenWindowPicture(hWnd);
  }
  return AddContext(std::move(p));
}

int ReleaseDC(HWND, HDC hDC) {
  auto it = Contexts().find(hDC);
  // Memory contexts are not released here and return 0; they need DeleteDC.
  if (it == Contexts().end() || it->second->eKind == SDeviceContext::EKind::Memory) return 0;
  const HWND hWnd = it->second->hWnd;
  Contexts().erase(it);
  // Closing after the erase: closing the last open context may show the picture.
  if (hWnd) CloseWindowPicture(hWnd);
  return 1;
}

// The given context is ignored; the new memory context starts with the 1 x 1 stock bitmap.
HDC CreateCompatibleDC(HDC) {
  auto p = std::make_unique<SDeviceContext>();
  p->eKind = SDeviceContext::EKind::Memory;
  p->hBitmap = StockBitmap();
  return AddContext(std::move(p));
}

// Deletes a context of any kind, closing a window's picture just as ReleaseDC does.
BOOL DeleteDC(HDC hdc) {
  auto it = Contexts().find(hdc);
  if (it == Contexts().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const HWND hWnd = it->second->hWnd;
  Contexts().erase(it);
  if (hWnd) CloseWindowPicture(hWnd);
  return TRUE;
}

// Returns the handle that was selected before, so the caller can select it back, or null on
// failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  SDeviceContext* dc = ContextOrError(hdc);
  SGdiObject* p = FindGdiObject(h);
  if (!dc || !p) return nullptr;
  HGDIOBJ previous = nullptr;
  switch (p->eKind) {
    case EGdiKind::Bitmap:
      // Bitmaps go into memory contexts only.
      if (dc->eKind != SDeviceContext::EKind::Memory) return nullptr;
      previous = dc->hBitmap;
      dc->hBitmap = static_cast<HBITMAP>(h);
      break;
    case EGdiKind::Font:
      previous = dc->hFont;
      dc->hFont = static_cast<HFONT>(h);
      break;
    // Selecting a palette here fails and leaves the context unchanged.
    case EGdiKind::Palette:  // SelectPalette's work
      return nullptr;
  }
  return previous;
}

// Returns the previous colour, or CLR_INVALID for an unknown context.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  SDeviceContext* dc = ContextOrError(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->crText;
  dc->crText = color;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  SDeviceContext* dc = ContextOrError(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->crBk;
  dc->crBk = color;
  return previous;
}

// Any mode other than TRANSPARENT or OPAQUE returns 0 and leaves the mode unchanged.
int SetBkMode(HDC hdc, int mode) {
  SDeviceContext* dc = ContextOrError(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = dc->iBkMode;
  dc->iBkMode = mode;
  return previous;
}
