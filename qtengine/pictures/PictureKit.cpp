// PictureKit: colours and drawing helpers shared by the form's picture drawings.
#include "qtengine/pictures/PictureKit.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <cstdio>

namespace PictureKit {

const QColor kPanelGround(225, 227, 230);
const QColor kCell(249, 247, 248);
const QColor kFrame(150, 155, 162);
const QColor kInk(40, 44, 52);
const QColor kSeaWater(0, 128, 160);
const QColor kFreshWater(40, 90, 200);
const QColor kGreen(133, 164, 7);
const QColor kStrip(0, 95, 135);
const QColor kDarkBar(39, 51, 56);
const QColor kHeader(64, 77, 83);
const QColor kCaption(0, 95, 135);

QImage NewPicture(int width, int height, const QColor& ground) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(ground);
  return image;
}

void Text(QPainter& p, const QRectF& r, const QString& text, int pointSize, bool bold, Qt::Alignment align,
          const QColor& ink) {
  QFont font("Liberation Sans");
  // The pixel size is pointSize * 4 / 3 in integer arithmetic, so 12 gives 16 pixels, 10 gives 13
  // (13.33 cut) and 9 gives 12; a pixel size keeps the glyphs the same size on any device
  // resolution.
  font.setPixelSize(pointSize * 4 / 3);
  font.setBold(bold);
  p.setFont(font);
  // The pen is set on every call because the painter still holds whatever pen the last shape used,
  // such as a 2-pixel frame, which would otherwise colour the text.
  p.setPen(ink);
  p.drawText(r, align, text);
}

void Panel(QPainter& p, const QRectF& r, const QColor& fill) {
  p.setPen(QPen(kFrame, 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, 6, 6);
}

void ValueCell(QPainter& p, const QRectF& field, const QString& unit, int pointSize) {
  p.setPen(QPen(kFrame, 1));
  p.setBrush(kCell);
  // The frame lies 2 pixels outside the field on each side, so the widget that covers the field
  // leaves it showing; the unit box starts 5 pixels right of the field and is 8 pixels taller than
  // it.
  p.drawRect(field.adjusted(-2, -2, 2, 2));
  Text(p, QRectF(field.right() + 5, field.top() - 4, 60, field.height() + 8), unit, pointSize);
}

void EntryArea(QPainter& p, const QRectF& area, const QString& sample, const QString& unit,
               const QColor& fill) {
  p.setPen(QPen(kFrame, 1));
  p.setBrush(fill);
  p.drawRect(area);
  const QRectF inner = area.adjusted(4, 0, -4, 0);
  // The sample takes the left 45% of the inner width, right-aligned, and the unit starts 4 pixels
  // after the split: an area 108 wide gives an inner width of 100, a sample box 45 wide and a unit
  // box 51 wide.
  const qreal split = inner.left() + inner.width() * 0.45;
  Text(p, QRectF(inner.left(), inner.top(), split - inner.left(), inner.height()), sample, 12, false,
       Qt::AlignRight | Qt::AlignVCenter);
  Text(p, QRectF(split + 4, inner.top(), inner.right() - split - 4, inner.height()), unit, 12);
}

void StatusDot(QPainter& p, const QPointF& centre, qreal radius) {
  p.setPen(QPen(kFrame, 2));
  p.setBrush(kCell);
  p.drawEllipse(centre, radius, radius);
}

void FlatButton(QPainter& p, const QRectF& r, const QString& caption, const QColor& face, int pointSize) {
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRect(r);
  Text(p, r, caption, pointSize, false, Qt::AlignCenter, Qt::white);
}

void DotsButton(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(120, 130, 136), 1));
  p.setBrush(QColor(58, 72, 78));
  p.drawRoundedRect(r, 4, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(r.center().x() + 7 * i, r.center().y()), 2, 2);
}

namespace {

// An image without an alpha channel counts as opaque at once; otherwise it is converted to
// unpremultiplied ARGB32 so that qAlpha reads the true alpha, and the scan returns false at the
// first pixel below 255.
bool IsOpaque(const QImage& image) {
  if (!image.hasAlphaChannel()) return true;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* pRow = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(pRow[x]) != 255) return false;
  }
  return true;
}

}  // namespace

// The name may hold subfolders, such as "ias/menu_up.png", which filePath joins below the folder.
bool Save(const QImage& image, const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name);
  // An opaque picture is written without an alpha channel: it then loads straight into the
  // screen's pixel format, where one with alpha is copied once more (the form loads them all
  // at start-up).
  const QImage written = IsOpaque(image) ? image.convertToFormat(QImage::Format_RGB32) : image;
  // mkpath makes any missing subfolders and also succeeds when they exist; either failure prints
  // the path and returns false without throwing, so the caller can go on to the other pictures.
  if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !written.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace PictureKit
