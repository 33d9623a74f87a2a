// DrawFormPictures: draws the main window form's pictures (automation panel, map) as PNG files.
//
// The pictures are part of the 2D engine's resources (qtengine/mainwindow.qrc). Run this tool
// when a picture has to change and commit the files it writes:
//   cmake --build build --target TolvekDrawFormPictures
//   build/qtengine/pictures/TolvekDrawFormPictures qtengine/IAS/pic
// Every drawing is placed against the widget geometry of the form: a picture shown by a label
// at a page offset is drawn in page coordinates through a translated painter.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

namespace {
const QColor kPanelGround(225, 227, 230);
const QColor kCell(249, 247, 248);
const QColor kFrame(150, 155, 162);
const QColor kInk(40, 44, 52);
const QColor kSeaWater(0, 128, 160);
const QColor kFreshWater(40, 90, 200);
const QColor kGreen(133, 164, 7);

QImage NewPicture(int width, int height, const QColor& ground) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(ground);
  return image;
}

void Text(QPainter& p, const QRectF& r, const QString& text, int pointSize, bool bold = false,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QColor& ink = kInk) {
  QFont font("Liberation Sans");
  font.setPixelSize(pointSize * 4 / 3);
  font.setBold(bold);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(r, align, text);
}

void Panel(QPainter& p, const QRectF& r, const QColor& fill = Qt::white) {
  p.setPen(QPen(kFrame, 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, 6, 6);
}

// A value cell: the light field the value widget covers, with its unit to the right.
void ValueCell(QPainter& p, const QRectF& field, const QString& unit, int pointSize = 12) {
  p.setPen(QPen(kFrame, 1));
  p.setBrush(kCell);
  p.drawRect(field.adjusted(-2, -2, 2, 2));
  Text(p, QRectF(field.right() + 5, field.top() - 4, 60, field.height() + 8), unit, pointSize);
}

void StatusDot(QPainter& p, const QPointF& centre, qreal radius) {
  p.setPen(QPen(kFrame, 2));
  p.setBrush(kCell);
  p.drawEllipse(centre, radius, radius);
}

void Gauge(QPainter& p, const QPointF& c, const QString& caption) {
  const qreal outer = 72;
  p.setPen(QPen(kFrame, 1));
  p.setBrush(QColor(245, 246, 248));
  p.drawEllipse(c, outer, outer);
  // Scale from 0 to 60 Hz over 270 degrees, starting at the lower left.
  QPen arc(QColor(90, 96, 106), 8, Qt::SolidLine, Qt::FlatCap);
  p.setPen(arc);
  p.setBrush(Qt::NoBrush);
  const QRectF ring(c.x() - 58, c.y() - 58, 116, 116);
  p.drawArc(ring, 225 * 16, -270 * 16);
  p.setPen(QPen(kGreen, 8, Qt::SolidLine, Qt::FlatCap));
  p.drawArc(ring, 225 * 16, -180 * 16);
  p.setPen(QPen(kInk, 2));
  for (int i = 0; i <= 6; ++i) {
    const qreal a = qDegreesToRadians(225.0 - 45.0 * i);
    const QPointF dir(qCos(a), -qSin(a));
    p.drawLine(c + dir * 64, c + dir * 70);
    Text(p, QRectF(c.x() + dir.x() * 48 - 12, c.y() + dir.y() * 48 - 8, 24, 16), QString::number(10 * i), 8,
         false, Qt::AlignCenter);
  }
  p.setPen(QPen(kFrame, 1));
  p.setBrush(Qt::white);
  p.drawEllipse(c, 27, 27);
  Text(p, QRectF(c.x() - 60, c.y() - outer - 2 - 22, 120, 20), caption, 12, true, Qt::AlignCenter);
}

// The bottom strip of the automation system panel.
QImage DrawMenuDown() {
  QImage image = NewPicture(1280, 66, QColor(38, 42, 50));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(214, 219, 224));
  p.drawRect(QRectF(0, 4, 140, 54));
  Text(p, QRectF(6, 4, 128, 54), "Sea Water\nCooling", 12, true, Qt::AlignCenter);
  const QColor band[5] = {QColor(0, 95, 135), QColor(133, 164, 7), QColor(234, 206, 33), QColor(203, 50, 52),
                          QColor(120, 124, 134)};
  for (int i = 0; i < 5; ++i) {
    p.setBrush(band[i]);
    p.drawRect(QRectF(i * 256, 60, 256, 6));
  }
  return image;
}

// The page "Main" of the automation system panel; drawn by a label at page point (10, 10).
QImage DrawIasMain() {
  QImage image = NewPicture(1280, 673, kPanelGround);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(-10, -10);  // draw in page coordinates

  // Speed gauges of the two drives.
  Panel(p, QRectF(20, 20, 430, 232));
  Gauge(p, QPointF(133.5, 118.5), "VFD1");
  Gauge(p, QPointF(338.5, 118.5), "VFD2");
  ValueCell(p, QRectF(68, 197, 57, 21), "Hz");
  ValueCell(p, QRectF(256, 197, 71, 21), "Hz");

  // Power and current of the two drives.
  Panel(p, QRectF(600, 20, 670, 220));
  const struct {
    QRectF cell;
    QString title;
    QRectF field;
    QString unit;
  } cells[4] = {
      {QRectF(610, 28, 190, 98), "Power VFD1", QRectF(684, 81, 50, 21), "kW"},
      {QRectF(815, 28, 190, 98), "Power VFD2", QRectF(889, 82, 50, 21), "kW"},
      {QRectF(610, 132, 190, 98), "Current VFD1", QRectF(684, 183, 50, 21), "A"},
      {QRectF(815, 132, 190, 98), "Current VFD2", QRectF(889, 184, 50, 21), "A"},
  };
  for (const auto& c : cells) {
    Panel(p, c.cell, QColor(240, 242, 244));
    Text(p, QRectF(c.cell.left() + 8, c.cell.top() + 6, 170, 22), c.title, 12, true);
    ValueCell(p, c.field, c.unit, 14);
  }
  Text(p, QRectF(1020, 40, 240, 180), "Sea water pumps\nVFD1: pump 1\nVFD2: pump 2", 12, false,
       Qt::AlignLeft | Qt::AlignTop, QColor(90, 96, 106));

  // The plant view: two pumps, the plate cooler and their pipes.
  Panel(p, QRectF(60, 270, 560, 310), QColor(236, 238, 241));
  QPen pipe(kSeaWater, 8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  p.setPen(pipe);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(590, 400), QPointF(520, 400), QPointF(520, 450), QPointF(366, 450)}));
  p.drawPolyline(QPolygonF({QPointF(520, 450), QPointF(520, 530), QPointF(366, 530)}));
  p.drawPolyline(QPolygonF({QPointF(314, 450), QPointF(240, 450), QPointF(240, 420)}));
  p.drawPolyline(QPolygonF({QPointF(314, 530), QPointF(240, 530), QPointF(240, 480)}));
  p.drawPolyline(QPolygonF({QPointF(240, 420), QPointF(240, 360), QPointF(130, 360), QPointF(130, 320)}));
  for (const qreal y : {450.0, 530.0}) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(190, 200, 210));
    p.drawEllipse(QPointF(340, y), 26, 26);
    p.drawLine(QPointF(340, y - 26), QPointF(366, y - 26));
  }
  Text(p, QRectF(300, 477, 80, 18), "Pump 1", 10, true, Qt::AlignCenter);
  Text(p, QRectF(300, 557, 80, 18), "Pump 2", 10, true, Qt::AlignCenter);
  p.setPen(QPen(kInk, 2));
  p.setBrush(QColor(200, 206, 214));
  p.drawRect(QRectF(100, 380, 120, 150));
  for (int i = 1; i < 10; ++i) p.drawLine(QPointF(100 + 12 * i, 384), QPointF(100 + 12 * i, 526));
  Text(p, QRectF(100, 535, 120, 18), "Plate cooler", 10, true, Qt::AlignCenter);
  Text(p, QRectF(70, 290, 200, 20), "Sea water in", 10);
  Text(p, QRectF(540, 375, 80, 20), "Overboard", 10);

  // Sensor tiles: title, status dot, value and unit.
  const struct {
    QRectF tile;
    QString title;
    QString what;
    QPointF dot;
    QRectF field;
    QString unit;
  } tiles[5] = {
      {QRectF(670, 251, 190, 82), "Sensor1", "SW Inlet TT", QPointF(700, 296), QRectF(715, 284, 50, 21),
       QString::fromUtf8("°C")},
      {QRectF(876, 251, 190, 82), "Sensor2", "SW Discharge PT", QPointF(902, 297), QRectF(916, 286, 50, 21),
       "Bar"},
      {QRectF(1080, 251, 190, 82), "Sensor3", "SW Outlet TT", QPointF(1105, 297), QRectF(1120, 286, 50, 21),
       QString::fromUtf8("°C")},
      {QRectF(670, 339, 190, 86), "Sensor4", "FW 3WayValve TT", QPointF(698, 381), QRectF(714, 370, 50, 21),
       QString::fromUtf8("°C")},
      {QRectF(876, 339, 190, 86), "Sensor5", "SW Outlet PT", QPointF(901, 381), QRectF(919, 371, 50, 21),
       "Bar"},
  };
  for (const auto& t : tiles) {
    Panel(p, t.tile);
    Text(p, QRectF(t.tile.left() + 8, t.tile.top() + 2, 80, 18), t.title, 10, true);
    Text(p, QRectF(t.tile.left() + 78, t.tile.top() + 2, 110, 18), t.what, 9);
    StatusDot(p, t.dot, 12);
    ValueCell(p, t.field, t.unit, 12);
  }

  // The message strip.
  p.setPen(QPen(kFrame, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(20, 630, 1250, 40));
  return image;
}

QImage DrawBackFlush(bool active) {
  QImage image(154, 39, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  if (!active) return image;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(19.5, 19.5), 16, 16);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(11, 20), QPointF(17, 26), QPointF(28, 13)}));
  Text(p, QRectF(40, 0, 114, 39), "Flush Activated", 10, true, Qt::AlignLeft | Qt::AlignVCenter,
       QColor(60, 90, 0));
  return image;
}

void Pipe(QPainter& p, const QColor& colour, const QVector<QPointF>& points, qreal width = 6) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF(points));
}

void Box(QPainter& p, const QRectF& r, const QString& caption) {
  p.setPen(QPen(kInk, 2));
  p.setBrush(QColor(205, 212, 220));
  p.drawRect(r);
  Text(p, r, caption, 10, true, Qt::AlignCenter);
}

void Pump(QPainter& p, const QPointF& c, const QString& caption) {
  p.setPen(QPen(kInk, 2));
  p.setBrush(QColor(205, 212, 220));
  p.drawEllipse(c, 24, 24);
  p.drawLine(c + QPointF(-24, 0), c + QPointF(0, -24));
  Text(p, QRectF(c.x() - 50, c.y() + 26, 100, 18), caption, 10, true, Qt::AlignCenter);
}

// The map of the sea-water cooling plant. The map page's label (at -71, -107, 1431 x 931)
// draws it unscaled, left-aligned and vertically centred, so page point (0, 0) falls on
// picture point (71, 135): everything below is drawn in page coordinates.
QImage DrawMap() {
  QImage image = NewPicture(1356, 988, QColor(236, 238, 240));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(71, 135);

  Text(p, QRectF(300, 4, 420, 30), "SEA WATER COOLING SYSTEM", 16, true, Qt::AlignCenter);

  // Sea chests and the chest line.
  Box(p, QRectF(1228, 130, 56, 130), "PORT\nSEA\nCHEST");
  Box(p, QRectF(1228, 585, 56, 130), "STBD\nSEA\nCHEST");
  Pipe(p, kSeaWater, {QPointF(1228, 160), QPointF(1208, 160), QPointF(1208, 690), QPointF(1228, 690)});
  Pipe(p, kSeaWater, {QPointF(1228, 224), QPointF(1208, 224)});
  Pipe(p, kSeaWater, {QPointF(1228, 615), QPointF(1208, 615)});
  Text(p, QRectF(1120, 408, 80, 20), "SW inlet", 10);
  Text(p, QRectF(1090, 455, 110, 20), "Suction flow", 9);
  Text(p, QRectF(1100, 574, 120, 18), "Stand-by delay", 9);

  // Suction main, the two pump lines and the discharge manifold.
  Pipe(p, kSeaWater, {QPointF(1208, 503), QPointF(1040, 503)});
  Pipe(p, kSeaWater, {QPointF(1040, 373), QPointF(1040, 503)});
  Pipe(p, kSeaWater, {QPointF(1040, 373), QPointF(760, 373)});
  Pipe(p, kSeaWater, {QPointF(1040, 503), QPointF(760, 503)});
  Pipe(p, kSeaWater, {QPointF(760, 373), QPointF(760, 503)});
  Pump(p, QPointF(928.5, 372.5), "SW PUMP 2");
  Pump(p, QPointF(928.5, 502.5), "SW PUMP 1");
  Text(p, QRectF(700, 330, 90, 18), "Pump 2 flow", 9);
  Text(p, QRectF(700, 457, 90, 18), "Pump 1 flow", 9);

  // Main sea-water line to the coolers.
  Pipe(p, kSeaWater,
       {QPointF(760, 503), QPointF(585, 503), QPointF(585, 702), QPointF(395, 702), QPointF(395, 738)});
  Text(p, QRectF(600, 585, 120, 18), "SW pump disch.", 9);
  Text(p, QRectF(315, 740, 78, 16), "OVERBOARD", 9, true, Qt::AlignRight | Qt::AlignVCenter);
  Text(p, QRectF(440, 744, 140, 18), "Pump outlet PT", 9);
  Text(p, QRectF(440, 594, 70, 18), "Ref.", 9);
  Text(p, QRectF(440, 624, 70, 18), "Cooler TT", 9);

  // Supply header and overboard header of the coolers.
  Pipe(p, kSeaWater, {QPointF(480, 702), QPointF(480, 223)});
  Pipe(p, kSeaWater, {QPointF(545, 100), QPointF(545, 600)});
  Pipe(p, kSeaWater, {QPointF(545, 277), QPointF(600, 277), QPointF(600, 240)});
  for (const qreal y : {223.0, 503.0}) Pipe(p, kSeaWater, {QPointF(250, y), QPointF(480, y)});
  for (const qreal y : {100.0, 171.0, 290.0, 381.0, 450.0, 573.0}) {
    Pipe(p, kSeaWater, {QPointF(250, y), QPointF(474, y)});
    Pipe(p, kSeaWater, {QPointF(486, y), QPointF(545, y)});  // bridge over the supply header
  }

  // Fresh-water side: the three-way valve and the lines to both coolers.
  Pipe(p, kFreshWater, {QPointF(0, 47), QPointF(150, 47)});
  Pipe(p, kFreshWater, {QPointF(100, 47), QPointF(100, 504)});
  for (const qreal y : {171.0, 223.0, 455.0, 504.0}) Pipe(p, kFreshWater, {QPointF(100, y), QPointF(160, y)});
  p.setPen(QPen(kInk, 2));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(150, 37), QPointF(170, 47), QPointF(150, 57)}));
  Text(p, QRectF(150, 14, 160, 18), "FW 3-way valve", 9);
  Text(p, QRectF(112, 72, 120, 18), "position", 9);
  Text(p, QRectF(2, 2, 90, 18), "FW main", 9);

  // The two central coolers.
  Box(p, QRectF(160, 85, 90, 220), "");
  Box(p, QRectF(160, 365, 90, 195), "");
  p.setPen(QPen(kInk, 1));
  for (int i = 1; i < 7; ++i) {
    p.drawLine(QPointF(160 + 13 * i, 90), QPointF(160 + 13 * i, 300));
    p.drawLine(QPointF(160 + 13 * i, 370), QPointF(160 + 13 * i, 555));
  }
  Text(p, QRectF(150, 60, 120, 20), "COOLER 2", 10, true, Qt::AlignCenter);
  Text(p, QRectF(150, 340, 120, 20), "COOLER 1", 10, true, Qt::AlignCenter);
  return image;
}

bool Save(const QImage& image, const QDir& folder, const QString& name) {
  const QString path = folder.filePath(name);
  if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder of :/IAS/pic>\n", argv[0]);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  bool ok = Save(DrawMenuDown(), folder, "ias/menu_down.png");
  ok = Save(DrawIasMain(), folder, "ias/main.png") && ok;
  ok = Save(DrawBackFlush(false), folder, "ias/back_flush_off.png") && ok;
  ok = Save(DrawBackFlush(true), folder, "ias/back_flush_on.png") && ok;
  ok = Save(DrawMap(), folder, "Map_Halcora_2d.png") && ok;
  return ok ? 0 : 1;
}
