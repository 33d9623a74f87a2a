// Build tool: draws the widget library's pictures (dots, exit door, interlock caption) as PNG files.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Every picture starts on this ARGB32 canvas filled fully transparent, so pixels left unpainted
// stay see-through in the PNG. Dot_empty.png is this canvas alone at 15 x 15.
QImage Transparent(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// The filled circle has no outline. It is inset by one pixel, from 1 to 14 on the 15 pixel canvas,
// so its antialiased edge is not clipped.
QImage Disc(const QColor& color) {
  QImage image = Transparent(15, 15);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawEllipse(QRectF(1, 1, 13, 13));
  return image;
}

// A door frame open on its right side, with an arrow leaving through it to the right.
QImage ExitDoor() {
  QImage image = Transparent(16, 16);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(Qt::black, 1.2);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  QPainterPath door;
  // The path runs from the upper stub round the top, the left side and the bottom to the lower
  // stub, so the right side stays open between y 4.5 and 11.5. The half-pixel coordinates put the
  // thin strokes on pixel centres.
  door.moveTo(9.5, 4.5);
  door.lineTo(9.5, 1.5);
  door.lineTo(1.5, 1.5);
  door.lineTo(1.5, 14.5);
  door.lineTo(9.5, 14.5);
  door.lineTo(9.5, 11.5);
  painter.drawPath(door);
  // The shaft stops at x 14, under the filled head whose tip is at 15.5.
  painter.drawLine(QPointF(5.0, 8.0), QPointF(14.0, 8.0));
  painter.setBrush(Qt::black);
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(QPolygonF({QPointF(15.5, 8.0), QPointF(11.5, 4.5), QPointF(11.5, 11.5)}));
  return image;
}

// The word interlock in blue, fitted to 36 x 15.
QImage InterlockCaption() {
  QImage image = Transparent(36, 15);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font("Arial");
  font.setPixelSize(12);
  QPainterPath text;
  text.addText(0, 0, font, "interlock");
  const QRectF bounds = text.boundingRect();
  // This keeps the aspect ratio and fits the text into 34 x 13, leaving a margin of one pixel. The
  // transforms apply in reverse order, so the text box centre lands on the canvas centre (18, 7.5)
  // after scaling.
  const qreal scale = qMin(34.0 / bounds.width(), 13.0 / bounds.height());
  painter.translate(18, 7.5);
  painter.scale(scale, scale);
  painter.translate(-bounds.center());
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 255));
  painter.drawPath(text);
  return image;
}

// On failure the path goes to stderr and false is returned.
bool Save(const QImage& image, const QDir& dir, const char* name) {
  const QString path = dir.filePath(name);
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "MakeWidgetBitmaps: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage exits with 2. A folder or write failure exits with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeWidgetBitmaps <output folder>\n");
    return 2;
  }
  // Text needs the font database, which needs an application object; no display is used.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QDir dir(QString::fromLocal8Bit(argv[1]));
  // Creates the output folder and any missing parents. It succeeds if the folder already exists.
  if (!dir.mkpath(".")) return 1;

  bool ok = Save(Transparent(15, 15), dir, "Dot_empty.png");
  // The call comes before && ok, so every file is still attempted after a failure while ok stays
  // false.
  ok = Save(Disc(QColor(0, 213, 0)), dir, "Dot_green.png") && ok;
  ok = Save(Disc(QColor(255, 0, 0)), dir, "Dot_red.png") && ok;
  ok = Save(ExitDoor(), dir, "Exit-icon2_16x16.png") && ok;
  ok = Save(InterlockCaption(), dir, "interlock.png") && ok;
  return ok ? 0 : 1;
}
