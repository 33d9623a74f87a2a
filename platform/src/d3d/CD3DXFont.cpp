// CD3DXFont: a device font whose Windows-1252 glyphs are painted once with QFont and QPainter into a texture
// atlas and drawn as sprite rectangles.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/D3D9Texture.h"
#include "platform/D3DXFont.h"
#include "platform/PathResolution.h"
#include "d3dx-core/RefCounted.h"
#include "d3d/CTexture9.h"
#include "qt/FontMapping.h"

namespace TolvekPlatform {

namespace {

// The character a Windows-1252 byte stands for; bytes the code page leaves undefined give none.
QChar CharOfCodeUnit(unsigned char c) {
  // Runs the one byte through the code page conversion; a result of anything other than exactly
  // one UTF-16 unit, an empty one included, yields a null QChar, and Build skips such bytes.
  const std::string sUtf8 = PlatformCp1252ToUtf8(std::string(1, char(c)));
  const QString s = QString::fromUtf8(sUtf8.data(), int(sUtf8.size()));
  return s.size() == 1 ? s.at(0) : QChar();
}

// Keeps a device reference, its own sprite for calls that bring none, one atlas texture and a
// glyph entry for each of the 256 byte values; Build must succeed before DrawTextA or the
// device-loss calls, since they use the sprite it creates.
class CD3DXFont final : public TRefCounted<ID3DXFont> {
 public:
  // Takes a device reference that the destructor releases; pDevice must not be null, which
  // D3DXCreateFontA checks.
  CD3DXFont(IDirect3DDevice9* pDevice) : m_pDevice(pDevice) { m_pDevice->AddRef(); }

  HRESULT Build(const QFont& font);

  // The caller gets an added reference and must release it.
  HRESULT GetDevice(IDirect3DDevice9** ppDevice) override {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    m_pDevice->AddRef();
    *ppDevice = m_pDevice;
    return D3D_OK;
  }
  INT DrawTextA(ID3DXSprite* pSprite, LPCSTR pString, INT Count, LPRECT pRect, DWORD Format,
                D3DCOLOR Color) override;
  // Only the font's own sprite is told of device loss; the atlas lives in the managed pool and is
  // left alone.
  HRESULT OnLostDevice() override { return m_pSprite->OnLostDevice(); }
  HRESULT OnResetDevice() override { return m_pSprite->OnResetDevice(); }

 private:
  // Where a glyph lies in the atlas, where its rectangle starts from the pen position on the
  // baseline, and how far the pen moves on.
  struct SGlyph {
    // An empty source rectangle (right equal to left) marks a byte with no ink; DrawGlyph skips
    // it, but the pen still moves by iAdvance.
    RECT rcSource = {0, 0, 0, 0};
    int iOffsetX = 0;
    int iOffsetY = 0;
    int iAdvance = 0;
  };
  // A line as a byte range with pEnd excluded; iWidth is filled in after the text is split.
  struct SLine {
    const unsigned char* pBegin;
    const unsigned char* pEnd;
    int iWidth;
  };

  // Releases the sprite, then the atlas, then the device reference taken in the constructor.
  ~CD3DXFont() override {
    SafeRelease(m_pSprite);
    SafeRelease(m_pAtlas);
    m_pDevice->Release();
  }

  // Adds up advances only, so ink that overhangs the last glyph is not counted; bytes without a
  // glyph, such as control bytes, add 0.
  int LineWidth(const unsigned char* pBegin, const unsigned char* pEnd) const {
    int iWidth = 0;
    for (const unsigned char* p = pBegin; p < pEnd; ++p) iWidth += m_aGlyphs[*p].iAdvance;
    return iWidth;
  }
  // Queues the part of one glyph at (x, y) that lies inside the clip rectangle (all of it
  // without one).
  HRESULT DrawGlyph(ID3DXSprite* pSprite, const SGlyph& glyph, int x, int y, const RECT* pClip,
                    D3DCOLOR Color);

  IDirect3DDevice9* m_pDevice;
  ID3DXSprite* m_pSprite = nullptr;
  IDirect3DTexture9* m_pAtlas = nullptr;
  // Indexed directly by byte value, so any unsigned char has an entry; entries Build never fills
  // keep a zero advance and an empty source rectangle.
  SGlyph m_aGlyphs[256];
  // Distance from a line's top to its baseline; DrawTextA adds it to each line's y to get the pen
  // position.
  int m_iAscent = 0;
  int m_iLineHeight = 0;
};

HRESULT CD3DXFont::Build(const QFont& font) {
  // A failure at any step leaves what was made so far for the destructor to release.
  if (FAILED(D3DXCreateSprite(m_pDevice, &m_pSprite))) return E_FAIL;
  const QFontMetrics metrics(font);
  m_iAscent = metrics.ascent();
  m_iLineHeight = metrics.height();

  // Glyph boxes with a pixel of space around the ink, packed in rows.
  const int kPad = 1;
  QChar aChars[256];
  QRect aInk[256];
  // Room for about 16 of the widest glyphs plus a margin, kept between 256 and 2048; for example,
  // maxWidth 20 gives 20 * 16 + 64 = 384 texels.
  const int iAtlasWidth = std::max(256, std::min(2048, metrics.maxWidth() * 16 + 64));
  int x = 0, y = 0, iRowHeight = 0;
  QPoint aCell[256];
  // First pass: finds each byte's character, advance and ink box, and lays out cells left to
  // right, starting a new row when the next cell would pass the atlas width; bytes below 32 get
  // nothing.
  for (int c = 0; c < 256; ++c) {
    aChars[c] = c >= 32 ? CharOfCodeUnit(static_cast<unsigned char>(c)) : QChar();
    if (aChars[c].isNull()) continue;
    m_aGlyphs[c].iAdvance = metrics.horizontalAdvance(aChars[c]);
    aInk[c] = metrics.boundingRect(aChars[c]);
    // A character with an advance but no ink, such as a space, keeps its advance and gets no cell.
    if (aInk[c].isEmpty()) continue;
    const int w = aInk[c].width() + 2 * kPad, h = aInk[c].height() + 2 * kPad;
    // The next row starts below the tallest cell of the current row.
    if (x + w > iAtlasWidth) {
      x = 0;
      y += iRowHeight;
      iRowHeight = 0;
    }
    aCell[c] = QPoint(x, y);
    x += w;
    iRowHeight = std::max(iRowHeight, h);
  }
  // The top of the last row plus its height, and at least 1 so the texture is never zero-sized
  // when no glyph has ink.
  const int iAtlasHeight = std::max(1, y + iRowHeight);

  QImage image(iAtlasWidth, iAtlasHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int c = 0; c < 256; ++c) {
      if (aChars[c].isNull() || aInk[c].isEmpty()) continue;
      // Puts the baseline origin where the ink's top-left lands kPad inside the cell; for example,
      // an ink box with left -1 and top -12 in the cell at (40, 0) is drawn at (42, 13).
      const QPoint origin = aCell[c] + QPoint(kPad - aInk[c].left(), kPad - aInk[c].top());
      painter.drawText(origin, QString(aChars[c]));
      SGlyph& glyph = m_aGlyphs[c];
      glyph.rcSource = {aCell[c].x(), aCell[c].y(), aCell[c].x() + aInk[c].width() + 2 * kPad,
                        aCell[c].y() + aInk[c].height() + 2 * kPad};
      // Offsets from the pen on the baseline to the cell's top-left, padding included; in the
      // example above they are (-2, -13), which lead from (42, 13) back to (40, 0).
      glyph.iOffsetX = aInk[c].left() - kPad;
      glyph.iOffsetY = aInk[c].top() - kPad;
    }
  }

  // White texels whose alpha is the glyphs' coverage: the drawing colour tints them.
  if (FAILED(D3DXCreateTexture(m_pDevice, UINT(iAtlasWidth), UINT(iAtlasHeight), 1, 0, D3DFMT_A8R8G8B8,
                               D3DPOOL_MANAGED, &m_pAtlas)))
    return E_FAIL;
  D3DLOCKED_RECT locked;
  // If the lock fails, the atlas stays allocated and goes away when the failed font is released.
  if (FAILED(m_pAtlas->LockRect(0, &locked, nullptr, 0))) return E_FAIL;
  // Goes row by row using locked.Pitch, because the texture's row stride may be wider than width *
  // 4; only the alpha of each pixel is kept.
  for (int row = 0; row < iAtlasHeight; ++row) {
    const QRgb* pSource = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    uint32_t* pTarget = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch);
    for (int col = 0; col < iAtlasWidth; ++col)
      pTarget[col] = (uint32_t(qAlpha(pSource[col])) << 24) | 0x00FFFFFFu;
  }
  m_pAtlas->UnlockRect(0);
  // The atlas is whole from here on and goes to the device with the font: text first drawn long after
  // (an object's hint, a read-out) then makes no texture in its frame.
  if (CTexture9* pAtlas = CTexture9::From(m_pAtlas)) pAtlas->UploadNow();
  return D3D_OK;
}

HRESULT CD3DXFont::DrawGlyph(ID3DXSprite* pSprite, const SGlyph& glyph, int x, int y, const RECT* pClip,
                             D3DCOLOR Color) {
  RECT rcSource = glyph.rcSource;
  // A glyph without ink draws nothing and still succeeds.
  if (rcSource.right <= rcSource.left) return D3D_OK;
  int iLeft = x + glyph.iOffsetX, iTop = y + glyph.iOffsetY;
  if (pClip) {
    const int iRight = iLeft + (rcSource.right - rcSource.left);
    const int iBottom = iTop + (rcSource.bottom - rcSource.top);
    // Each edge is cut by how far it passes the clip, and the position moves by the left and top
    // cuts so the visible part stays in place; a 10-wide glyph at x 95 with clip right 100 loses
    // its right 5 columns.
    const int iCutLeft = std::max(0, int(pClip->left) - iLeft), iCutTop = std::max(0, int(pClip->top) - iTop);
    const int iCutRight = std::max(0, iRight - int(pClip->right));
    const int iCutBottom = std::max(0, iBottom - int(pClip->bottom));
    rcSource.left += iCutLeft;
    rcSource.top += iCutTop;
    rcSource.right -= iCutRight;
    rcSource.bottom -= iCutBottom;
    // A glyph that lies wholly outside the clip is skipped, still with success.
    if (rcSource.right <= rcSource.left || rcSource.bottom <= rcSource.top) return D3D_OK;
    iLeft += iCutLeft;
    iTop += iCutTop;
  }
  const D3DXVECTOR3 vPosition(float(iLeft), float(iTop), 0.0f);
  // No center is passed, so the position is the cell's top-left; the sprite's transform still
  // applies to it.
  return pSprite->Draw(m_pAtlas, &rcSource, nullptr, &vPosition, Color);
}

INT CD3DXFont::DrawTextA(ID3DXSprite* pSprite, LPCSTR pString, INT Count, LPRECT pRect, DWORD Format,
                         D3DCOLOR Color) {
  if (!pString || !pRect) return 0;
  // A negative Count means the string ends at its first null byte.
  const size_t uLength = Count < 0 ? std::strlen(pString) : size_t(Count);
  const unsigned char* pText = reinterpret_cast<const unsigned char*>(pString);
  const unsigned char* pTextEnd = pText + uLength;

  // Lines end at a line break ("\r\n" counts as one); a break at the very end opens no line.
  std::vector<SLine> aLines;
  if (Format & DT_SINGLELINE) {
    aLines.push_back({pText, pTextEnd, 0});
  } else {
    const unsigned char* pLine = pText;
    // The loop also visits p equal to pTextEnd to close the last line, and it reads no byte there
    // because p < pTextEnd is tested first.
    for (const unsigned char* p = pText; p <= pTextEnd; ++p) {
      if (p < pTextEnd && *p != '\n') continue;
      const unsigned char* pLineEnd = (p > pLine && p[-1] == '\r') ? p - 1 : p;
      // "ab\n" gives the one line "ab", because the position after the final break opens nothing;
      // empty text still gets one empty line through aLines.empty().
      if (p < pTextEnd || pLine < pTextEnd || aLines.empty()) aLines.push_back({pLine, pLineEnd, 0});
      pLine = p + 1;
    }
  }
  int iWidest = 0;
  for (SLine& line : aLines) {
    line.iWidth = LineWidth(line.pBegin, line.pEnd);
    iWidest = std::max(iWidest, line.iWidth);
  }
  // Whole lines only: 3 lines with a line height of 16 give 48.
  const int iHeight = int(aLines.size()) * m_iLineHeight;

  // DT_CALCRECT only measures, widening the rectangle to the widest line and lengthening it to
  // hold every line; nothing is drawn.
  if (Format & DT_CALCRECT) {
    pRect->right = pRect->left + iWidest;
    pRect->bottom = pRect->top + iHeight;
    return iHeight;
  }

  int y = pRect->top;
  // Vertical centring and bottom alignment apply only with DT_SINGLELINE; text with several lines
  // always starts at the top.
  if ((Format & DT_SINGLELINE) && (Format & DT_VCENTER))
    y = pRect->top + (pRect->bottom - pRect->top - m_iLineHeight) / 2;
  else if ((Format & DT_SINGLELINE) && (Format & DT_BOTTOM))
    y = pRect->bottom - m_iLineHeight;

  // Without a caller's sprite, the font begins its own with alpha blending and ends it below; a
  // caller's sprite must already be begun, or its Draw fails and the call returns 0.
  ID3DXSprite* pTarget = pSprite ? pSprite : m_pSprite;
  if (!pSprite && FAILED(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND))) return 0;
  const RECT* pClip = (Format & DT_NOCLIP) ? nullptr : pRect;
  HRESULT hr = D3D_OK;
  for (const SLine& line : aLines) {
    int x = pRect->left;
    // Each line is aligned by its own width; in a 200-wide rectangle, a centred 120-wide line
    // starts 40 pixels in.
    if (Format & DT_CENTER)
      x = pRect->left + (pRect->right - pRect->left - line.iWidth) / 2;
    else if (Format & DT_RIGHT)
      x = pRect->right - line.iWidth;
    // After the first failed glyph, this line and all later lines draw nothing.
    for (const unsigned char* p = line.pBegin; p < line.pEnd && SUCCEEDED(hr); ++p) {
      hr = DrawGlyph(pTarget, m_aGlyphs[*p], x, y + m_iAscent, pClip, Color);
      x += m_aGlyphs[*p].iAdvance;
    }
    y += m_iLineHeight;
  }
  // Ending the font's own sprite draws the queued glyphs, and a failure there also makes the
  // result 0.
  if (!pSprite && FAILED(m_pSprite->End())) hr = E_FAIL;
  return SUCCEEDED(hr) ? iHeight : 0;
}

}  // namespace

}  // namespace TolvekPlatform

extern "C" HRESULT D3DXCreateFontA(IDirect3DDevice9* pDevice, INT Height, UINT Width, UINT Weight,
                                   UINT /*MipLevels*/, BOOL Italic, DWORD /*CharSet*/,
                                   DWORD /*OutputPrecision*/, DWORD /*Quality*/, DWORD PitchAndFamily,
                                   LPCSTR pFaceName, ID3DXFont** ppFont) {
  // Every output pointer and the face name are checked before anything else happens.
  if (!pDevice || !pFaceName || !ppFont) return D3DERR_INVALIDCALL;
  *ppFont = nullptr;
  // Only fonts sized by Height are made: a nonzero Width or a zero Height is refused, and so is a
  // call made before a Qt GUI application exists.
  if (Width != 0 || Height == 0 || !QGuiApplication::instance()) return D3DERR_INVALIDCALL;

  // The face name arrives in Windows-1252 and is converted to UTF-8 for Qt.
  QFont font(QString::fromUtf8(PlatformCp1252ToUtf8(pFaceName).c_str()));
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(TolvekPlatform::QtFontWeight(static_cast<int>(Weight)));
  font.setItalic(Italic != FALSE);
  // The low two bits of PitchAndFamily hold the pitch.
  font.setFixedPitch((PitchAndFamily & 3) == FIXED_PITCH);
  font.setHintingPreference(QFont::PreferFullHinting);
  // A negative Height is used as the pixel size directly; a positive one is passed to
  // SetFontCellHeight.
  if (Height < 0) {
    font.setPixelSize(-Height);
  } else {
    TolvekPlatform::SetFontCellHeight(font, Height);
  }

  TolvekPlatform::CD3DXFont* p = new TolvekPlatform::CD3DXFont(pDevice);
  // If Build fails, Release drops the only reference, so the destructor frees whatever was made
  // and *ppFont stays null.
  const HRESULT hr = p->Build(font);
  if (FAILED(hr)) {
    p->Release();
    return hr;
  }
  *ppFont = p;
  return D3D_OK;
}
