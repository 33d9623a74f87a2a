// DrawMapPictures: the map of the sea-water cooling plant.
#include "qtengine/pictures/FormPictures.h"
#include "qtengine/pictures/PictureKit.h"

using namespace PictureKit;

namespace {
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

}  // namespace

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
