// ID3DXFont: text drawn on a device from a glyph atlas of one typeface, size and weight.
#pragma once

#include "platform/D3D9.h"
#include "platform/D3DXSprite.h"
#include "platform/Win32Gdi.h"  // DrawText flags and the font description values

// A font of a device. Its glyphs (the Windows-1252 characters) are drawn once into a texture;
// DrawTextA places them as textured rectangles, tinted by the colour and blended by their
// coverage, over whatever the device has drawn.
struct TOLVEK_PLATFORM_EXPORT ID3DXFont : public IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
  // Draws Count characters of the Windows-1252 text (all up to the terminator when Count is
  // negative) in the rectangle: one line per line break, aligned left, centred (DT_CENTER) or
  // right (DT_RIGHT), from the top, or at the bottom (DT_BOTTOM) or vertically centred
  // (DT_VCENTER) of a single line; clipped to the rectangle unless DT_NOCLIP. With
  // DT_CALCRECT nothing is drawn and the rectangle's right and bottom take the text's extent.
  // With a sprite the glyphs are queued in it (between the caller's Begin and End); without,
  // the font draws them at once. Returns the height of the text, 0 when nothing could be done.
  virtual INT DrawTextA(ID3DXSprite* pSprite, LPCSTR pString, INT Count, LPRECT pRect, DWORD Format,
                        D3DCOLOR Color) = 0;
  // Around a device reset: a lost font draws nothing until it is reset.
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;
};
typedef ID3DXFont* LPD3DXFONT;

extern "C" {
// A font of the face (Arial and the other Windows faces take their metric twins here) on the
// device. A negative Height is the character height in pixels, a positive one the cell height
// (character plus internal leading); Width 0 keeps the face's own proportions, and other
// widths are not offered. Weight 0 to 1000 as Windows counts it; Italic slants the glyphs.
// Mip levels, character set, precision and quality are accepted and do not change the glyphs.
// D3DERR_INVALIDCALL without device, face or out pointer.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXCreateFontA(IDirect3DDevice9* pDevice, INT Height, UINT Width, UINT Weight,
                                               UINT MipLevels, BOOL Italic, DWORD CharSet,
                                               DWORD OutputPrecision, DWORD Quality, DWORD PitchAndFamily,
                                               LPCSTR pFaceName, ID3DXFont** ppFont);
}

#define D3DXCreateFont D3DXCreateFontA
