// Win32-shaped drawing (GDI): device contexts of windows and memory, text, fonts, bitmaps and palettes.
#pragma once

#include "platform/Win32Types.h"

// A window's device contexts (GetDC, BeginPaint) all paint into one picture of the window's
// client area, kept by the layer; when the last of them is released (ReleaseDC, EndPaint)
// and something was drawn, the picture is shown in the window. A Direct3D device on the same
// window is not disturbed: its next Present shows its own frame again. A memory device
// context (CreateCompatibleDC) paints into the bitmap selected into it. The screen's device
// context (GetDC of a null window) only serves as a reference: drawing on it does nothing.
// Palettes are kept as data; the display has true colour, so they change no colour.
// Device contexts and drawing objects belong to the thread that runs the windows.

TOLVEK_DECLARE_HANDLE(HBITMAP);
TOLVEK_DECLARE_HANDLE(HFONT);
TOLVEK_DECLARE_HANDLE(HPALETTE);

typedef DWORD COLORREF;
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *LPBITMAP;

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

// Followed in memory by palNumEntries - 1 further entries.
typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2
// DrawText formats (of GDI and of device fonts).
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
// Raster operation of BitBlt.
#define SRCCOPY 0x00CC0020
// LoadImage.
#define IMAGE_BITMAP 0
#define LR_DEFAULTSIZE 0x00000040
#define LR_LOADFROMFILE 0x00000010
#define LR_CREATEDIBSECTION 0x00002000
// CreateFont.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define OUT_OUTLINE_PRECIS 8
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00

#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL

extern "C" {

// Device contexts. GetDC(nullptr) is the screen's. ReleaseDC returns 1 when it released hDC.
TOLVEK_PLATFORM_EXPORT HDC GetDC(HWND hWnd);
TOLVEK_PLATFORM_EXPORT int ReleaseDC(HWND hWnd, HDC hDC);
// A memory device context; until a bitmap is selected into it, it paints into a 1 x 1 stock
// bitmap.
TOLVEK_PLATFORM_EXPORT HDC CreateCompatibleDC(HDC hdc);
TOLVEK_PLATFORM_EXPORT BOOL DeleteDC(HDC hdc);

// Selects a bitmap (memory device contexts only) or a font and returns the one it replaces;
// null when the object cannot be selected there.
TOLVEK_PLATFORM_EXPORT HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// Frees a bitmap, font or palette. A device context that still has it selected falls back to
// its default; stock objects are never freed.
TOLVEK_PLATFORM_EXPORT BOOL DeleteObject(HGDIOBJ ho);
// A bitmap's BITMAP record (bmBits stays null: its pixels are not exposed); with a null pv the
// size of the record. 0 for other objects or a buffer too small.
TOLVEK_PLATFORM_EXPORT int GetObjectA(HANDLE h, int c, LPVOID pv);

// Text: colour and background (OPAQUE fills the text's box with the background colour). The
// setters return the previous value (CLR_INVALID, or 0 for the mode, on a bad hdc).
TOLVEK_PLATFORM_EXPORT COLORREF SetTextColor(HDC hdc, COLORREF color);
TOLVEK_PLATFORM_EXPORT COLORREF SetBkColor(HDC hdc, COLORREF color);
TOLVEK_PLATFORM_EXPORT int SetBkMode(HDC hdc, int mode);
// Draws one line of text (cchText -1: up to the terminating zero) in the rectangle, clipped to
// it: left, centred or right; with DT_SINGLELINE also top, centred or bottom. Returns the
// text's height (with DT_VCENTER or DT_BOTTOM: from the rectangle's top to the text's bottom).
TOLVEK_PLATFORM_EXPORT int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
// A font of the face (a similar one when the face is missing). cHeight > 0 is the cell height,
// < 0 the character height, 0 the default; the width, escapement, orientation, character set
// and precisions are the face's own. NONANTIALIASED_QUALITY draws without smoothing.
TOLVEK_PLATFORM_EXPORT HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation,
                                         int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                                         DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                                         DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);

// Bitmaps. LoadImageA reads a BMP file (IMAGE_BITMAP with LR_LOADFROMFILE; the name goes
// through the layer's path resolution) as a DIB section; cx and cy 0 keep the file's size.
// A missing, unreadable or malformed file gives null.
TOLVEK_PLATFORM_EXPORT HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy,
                                         UINT fuLoad);
// Copies a rectangle (SRCCOPY only) from one device context to another.
TOLVEK_PLATFORM_EXPORT BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1,
                                   DWORD rop);
// Colour table entries of the DIB section selected into a memory device context (bitmaps of
// up to 8 bits per pixel); returns the number copied.
TOLVEK_PLATFORM_EXPORT UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq);

// Palettes. CreatePalette takes version 0x300. RealizePalette maps no entries on a true-colour
// display and returns 0 (GDI_ERROR on a bad hdc).
TOLVEK_PLATFORM_EXPORT HPALETTE CreatePalette(const LOGPALETTE* plpal);
TOLVEK_PLATFORM_EXPORT HPALETTE CreateHalftonePalette(HDC hdc);
TOLVEK_PLATFORM_EXPORT HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
TOLVEK_PLATFORM_EXPORT UINT RealizePalette(HDC hdc);

}  // extern "C"

#define GetObject GetObjectA
#define DrawText DrawTextA
#define CreateFont CreateFontA
#define LoadImage LoadImageA
