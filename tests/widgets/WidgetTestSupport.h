// Helpers of the widget tests: rendering a widget and reading its pixels.
#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

// Renders the widget as it paints itself. The first pass lets widgets that size themselves
// while painting take their size; the second is the picture.
inline QImage Render(QWidget& widget) {
  widget.grab();
  return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline QColor PixelAt(const QImage& image, int x, int y) { return QColor::fromRgba(image.pixel(x, y)); }

// A picture of one solid colour.
inline QPixmap SolidPixmap(const QColor& color, int width = 20, int height = 20) {
  QPixmap pixmap(width, height);
  pixmap.fill(color);
  return pixmap;
}

// Colours close enough to tell apart antialiased edges from a different colour.
inline bool Near(const QColor& a, const QColor& b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Counts the style changes a widget receives: every setting of its style sheet, the same one
// included, polishes it anew and sends one.
class CStyleChangeCounter : public QObject {
 public:
  explicit CStyleChangeCounter(QWidget& widget) { widget.installEventFilter(this); }
  int Count() const { return m_iCount; }
  bool eventFilter(QObject*, QEvent* pEvent) override {
    if (pEvent->type() == QEvent::StyleChange) ++m_iCount;
    return false;
  }

 private:
  int m_iCount = 0;
};
