// GDI text: fonts and the drawing of a line of text in a rectangle.
#include <QFontMetrics>
#include <QPainter>

#include <cstring>

#include "platform/Win32Core.h"
#include "GdiDeviceContext.h"
#include "FontMapping.h"
#include "GdiObjects.h"

namespace TolvekPlatform {
namespace {

// A COLORREF holds red in its low byte, then green, then blue.
QColor ColorOf(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

// Made on the first call only and never freed.
HFONT StockFont() {
  static HGDIOBJ h = [] {
    auto p = std::make_unique<SGdiFont>();
    p->font = QFont(QStringLiteral("Sans Serif"));
    p->font.setStyleHint(QFont::SansSerif);
    p->font.setBold(true);
    SetFontCellHeight(p->font, 16);
    return AddStockObject(std::move(p));
  }();
  return static_cast<HFONT>(h);
}

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

// Uses height, weight, italic, underline, strikeout, quality, pitch and face; a negative height is
// a pixel size, a positive one a cell height, and zero a 16-pixel cell.
HFONT CreateFontA(int cHeight, int, int, int, int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                  DWORD, DWORD, DWORD, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  auto p = std::make_unique<SGdiFont>();
  QFont& font = p->font;
  font = QFont(QString::fromUtf8(pszFaceName && *pszFaceName ? pszFaceName : "Sans Serif"));
  // The low two bits hold the pitch; fixed pitch asks for a typewriter face.
  font.setStyleHint((iPitchAndFamily & 0x3) == FIXED_PITCH ? QFont::TypeWriter : QFont::SansSerif);
  font.setWeight(QtFontWeight(cWeight));
  font.setItalic(bItalic != 0);
  font.setUnderline(bUnderline != 0);
  font.setStrikeOut(bStrikeOut != 0);
  if (iQuality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
  if (cHeight < 0)
    font.setPixelSize(-cHeight);
  else
    SetFontCellHeight(font, cHeight > 0 ? cHeight : 16);
  return static_cast<HFONT>(AddGdiObject(std::move(p)));
}

// Draws one line without wrapping; text is read as UTF-8, and a negative cchText means up to the
// terminating NUL.
int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  SDeviceContext* dc = FindDC(hdc);
  if (!dc || !lprc || !lpchText) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int iLength = cchText < 0 ? static_cast<int>(std::strlen(lpchText)) : cchText;
  const QString sText = QString::fromUtf8(lpchText, iLength);
  const QFont& font = FontOf(*dc);
  const QFontMetrics metrics(font);
  const int iWidth = metrics.horizontalAdvance(sText);
  const int iHeight = metrics.height();
  const RECT& rc = *lprc;

  int x = rc.left;
  // Centring 40 pixels of text in a rectangle from 0 to 100 gives x = 30; text wider than the
  // rectangle starts left of it and is clipped.
  if (format & DT_CENTER)
    x = rc.left + (rc.right - rc.left - iWidth) / 2;
  else if (format & DT_RIGHT)
    x = rc.right - iWidth;
  int y = rc.top;
  // Vertical placement applies only with DT_SINGLELINE; otherwise the text starts at the top.
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
    y = rc.top + (rc.bottom - rc.top - iHeight) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
    y = rc.bottom - iHeight;

  if (QImage* pTarget = PaintTarget(*dc)) {
    QPainter painter(pTarget);
    // RECT's right and bottom are exclusive, so corners one pixel in cover exactly the rectangle.
    painter.setClipRect(QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)));
    // An opaque background fills only the text's own box, not the whole rectangle.
    if (dc->iBkMode == OPAQUE) painter.fillRect(x, y, iWidth, iHeight, ColorOf(dc->crBk));
    painter.setFont(font);
    painter.setPen(ColorOf(dc->crText));
    // drawText takes the baseline, so the top of the line is moved down by the ascent.
    painter.drawText(x, y + metrics.ascent(), sText);
    MarkPainted(*dc);
  }
  // With vertical centring or bottom alignment, the result reaches from rc.top to the text's
  // bottom: top 0, bottom 100, height 16 and DT_VCENTER give y = 42 and 58.
  return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? y + iHeight - rc.top : iHeight;
}
