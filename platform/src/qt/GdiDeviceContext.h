// GDI device contexts of the layer: what each one paints into and with, and the pictures of windows.
#pragma once

#include "platform/Win32Gdi.h"

class QFont;
class QImage;

namespace TolvekPlatform {

struct SDeviceContext {
  enum class EKind { Window, Memory, Screen };
  EKind eKind = EKind::Screen;
  HWND hWnd = nullptr;        // window contexts
  HBITMAP hBitmap = nullptr;  // memory contexts
  HFONT hFont = nullptr;
  HPALETTE hPalette = nullptr;
  COLORREF crText = RGB(0, 0, 0);
  COLORREF crBk = RGB(255, 255, 255);
  int iBkMode = OPAQUE;
};

// The live context behind a handle, or null.
SDeviceContext* FindDC(HDC hdc);
// The picture the context paints into; null when it paints nowhere (the screen's context, a
// window that is gone).
QImage* PaintTarget(SDeviceContext& dc);
// Records that the context painted: a window shows it once its last context is released.
void MarkPainted(SDeviceContext& dc);
// The context's font (the stock font when the selected one was freed).
const QFont& FontOf(const SDeviceContext& dc);

// The picture of a window's client area that its device contexts paint into, at the client
// size (a new one, and a grown part, start black); null when the window does not exist.
QImage* WindowPicture(HWND hWnd);
// A window context opens and closes the window's picture; when the last one closes after
// something was painted, the picture is shown in the window.
void OpenWindowPicture(HWND hWnd);
void CloseWindowPicture(HWND hWnd);
void MarkWindowPicturePainted(HWND hWnd);
// A device draws and presents its frames in the window: the OpenGL context that showed the picture, with
// its texture, is freed (made again when the window's contexts paint once more), and so is the
// picture when no context of the window is open and nothing painted waits to be shown.
void ReleaseWindowPictureShowing(HWND hWnd);
// The window lost what it showed (exposed again): its next showing puts the whole picture.
void ForgetWindowPictureShown(HWND hWnd);
// Frees the picture and its drawing context when the window goes.
void ReleaseWindowPicture(HWND hWnd);

}  // namespace TolvekPlatform
