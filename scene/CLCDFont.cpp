// CLCDFont: an LCD bitmap font of a console screen, its texture and the drawing of a text in one colour
// block.
#include "scene/CERCScreen.h"
#include "scene/ScreenSurfaces.h"
#include "scene/SharedTextures.h"

// Drops this font's hold on the texture shared with other fonts of the same file.
CLCDFont::~CLCDFont() { ReleaseSharedTexture(m_pTexture); }

// Reloading releases the previous texture first; false when loading fails, the level-0 description
// fails or the width is zero, and cell sizes are stored only after the description succeeds.
bool CLCDFont::Load(const char* szFile, const char* szFolder, int iCellW, int iCellH) {
  // Fonts are only read from: the screens' fonts of one file share one texture.
  ReleaseSharedTexture(m_pTexture);
  m_pTexture = LoadSharedScreenTexture(m_pDevice, szFile, szFolder);
  if (!m_pTexture) return false;
  D3DSURFACE_DESC desc;
  if (FAILED(m_pTexture->GetLevelDesc(0, &desc))) return false;
  m_iTexWidth = int32_t(desc.Width);
  m_iTexHeight = int32_t(desc.Height);
  iFont_CellW = iCellW;
  iFont_CellH = iCellH;
  return m_iTexWidth != 0;
}

// Codes 1 to 8 read the fixed table; codes from 19 are computed from the cell size. With 8x10
// cells, code 24 gives h 5, x 128, y 60, and code 27 gives h 8, x 0, y 240.
void CLCDFont::BlockOffset(int iColour, int& x, int& y) const {
  static const int s_aFixed[8][2] = {{0, 0},   {256, 0},   {0, 128}, {256, 128},
                                     {0, 256}, {256, 256}, {0, 384}, {256, 384}};
  x = y = 0;
  if (iColour >= 1 && iColour <= 8) {
    x = s_aFixed[iColour - 1][0];
    y = s_aFixed[iColour - 1][1];
  } else if (iColour >= 19) {
    // FBGC_00 to FBGC_07 in two columns of four blocks, every higher code in the four blocks
    // below the left column. Codes without a block (9 to 18, negative) draw as code 1.
    const int h = iColour - 19;
    x = (h >= 4 && h <= 7) ? 16 * iFont_CellW : 0;
    y = 6 * iFont_CellH * (h % 4 + (h >= 8 ? 4 : 0));
  }
}

// Only codes 32 to 127 add their width; other bytes add nothing, and null text gives 0.
int CLCDFont::GetTextWidth(const char* szText) const {
  int t = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(szText); p && *p; ++p)
    if (*p >= 32 && *p <= 127) t += m_acCharWidth[*p - 32];
  return t;
}

void CLCDFont::DrawText(const char* szText, int x, int y, int iWidth, int iColour, int iAlign,
                        IDirect3DSurface9* pSurface, int iHeightChange) {
  FillBackground(szText, x, y, iWidth, iColour, iAlign, pSurface, iHeightChange);
  const int t = GetTextWidth(szText);
  // A centred 50-pixel text at x 100 starts at 75; right alignment starts at 50.
  const int iStart = iAlign == FA_CENTER ? x - t / 2 : (iAlign == FA_RIGHT ? x - t : x);
  DrawGlyphs(szText, iStart, y, iColour, pSurface, iHeightChange);
}

void CLCDFont::FillBackground(const char* szText, int x, int y, int iWidth, int iColour, int iAlign,
                              IDirect3DSurface9* pSurface, int iHeightChange) {
  // Only text narrower than the field gets a background.
  if (!m_pTexture || !pSurface || !(GetTextWidth(szText) < iWidth)) return;
  const int iLeft = iAlign == FA_CENTER ? x - iWidth / 2 : (iAlign == FA_RIGHT ? x - iWidth : x);
  int bx, by;
  BlockOffset(iColour, bx, by);
  IDirect3DSurface9* pFont = ScreenSurface(m_pTexture);
  if (!pFont) return;
  // A one-pixel source at the colour block's corner is copied over the whole field with point
  // filtering, filling it with that block's colour.
  CopyScreenRect(pSurface, RECT{iLeft, y, iLeft + iWidth, y + iFont_CellH + iHeightChange}, pFont,
                 RECT{bx, by, bx + 1, by + 1}, D3DX_FILTER_POINT);
  pFont->Release();
}

void CLCDFont::DrawGlyphs(const char* szText, int x, int y, int iColour, IDirect3DSurface9* pSurface,
                          int iHeightChange) {
  IDirect3DSurface9* pFont = ScreenSurface(m_pTexture);
  if (!pFont || !pSurface || !szText) {
    if (pFont) pFont->Release();
    return;
  }
  int bx, by;
  BlockOffset(iColour, bx, by);
  const int h = iFont_CellH + iHeightChange;
  int iPen = x;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(szText); *p; ++p) {
    const int c = *p;
    // Bytes outside 32 to 127 are skipped without moving the pen.
    if (c < 32 || c > 127) continue;
    const int wc = m_acCharWidth[c - 32];
    // Cells run 16 per row from code 32, so code 65 sits in column 1, row 2 of the block: sx = bx
    // + cell width, sy = by + 2 cell heights.
    const int sx = bx + (c % 16) * iFont_CellW, sy = by + (c / 16 - 2) * iFont_CellH;
    CopyScreenRect(pSurface, RECT{iPen, y, iPen + wc, y + h}, pFont, RECT{sx, sy, sx + wc, sy + h},
                   D3DX_FILTER_NONE);
    iPen += wc;
  }
  pFont->Release();
}
