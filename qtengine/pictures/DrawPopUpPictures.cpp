// DrawPopUpPictures: the backgrounds of the automation system's set-up panels (500 x 550): title strip,
// heading, captioned cells under the panels' fields, page-button box and CLOSE bar.
#include <QPainterPath>
#include <cmath>

#include "qtengine/pictures/FormPictures.h"
#include "qtengine/pictures/PictureKit.h"

using namespace PictureKit;

namespace {
const QColor kPanelFace(236, 238, 240);
const QColor kCloseBar(189, 192, 197);

// The title strip over rows 0 to 40, with sample texts where the panel's title widgets lie.
void TitleStrip(QPainter& p, const QString& caption, bool bValue) {
  p.setPen(Qt::NoPen);
  p.setBrush(kStrip);
  p.drawRect(QRectF(0, 0, 500, 41));
  Text(p, QRectF(12, 10, 200, 25), caption, 12, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
  if (!bValue) return;
  Text(p, QRectF(220, 12, 66, 21), "45.0", 12, false, Qt::AlignRight | Qt::AlignVCenter, Qt::white);
  Text(p, QRectF(294, 12, 40, 21), QString::fromUtf8("°C"), 12, false, Qt::AlignLeft | Qt::AlignVCenter,
       Qt::white);
  // The lamp widget (346, 10, 22 x 22) paints a disc of 20 pixels over it, without smoothing: the
  // sample lamp stays inside that disc, so that none of it shows around the lamp.
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(357, 21), 7, 7);
}

// The light box behind the page buttons and the bar behind the CLOSE button.
void ButtonBoxAndCloseBar(QPainter& p) {
  p.setPen(QPen(kFrame, 1));
  p.setBrush(kCell);
  p.drawRect(QRectF(52, 354, 389, 71));
  p.setPen(Qt::NoPen);
  p.setBrush(kCloseBar);
  p.drawRect(QRectF(95, 496, 287, 39));
  Text(p, QRectF(95, 496, 287, 39), "CLOSE", 12, false, Qt::AlignCenter, kInk);
}

void Heading(QPainter& p, const QString& heading) {
  Panel(p, QRectF(15, 52, 470, 36), Qt::white);
  Text(p, QRectF(15, 52, 470, 36), heading, 14, true, Qt::AlignCenter);
}

// A captioned cell: the caption at its top, the field's entry area with a sample value, and the
// unit to the right of the field.
void Cell(QPainter& p, const QRectF& cell, const QString& caption, const QRectF& field, const QString& sample,
          const QString& unit, int captionSize = 10) {
  Panel(p, cell, QColor(246, 247, 248));
  Text(p, QRectF(cell.left() + 8, cell.top() + 1, cell.width() - 16, captionSize * 2 - 2), caption,
       captionSize, true);
  p.setPen(QPen(kFrame, 1));
  p.setBrush(Qt::white);
  p.drawRect(field.adjusted(-1, -1, 1, 1));
  Text(p, field.adjusted(0, 0, -2, 0), sample, 11, false, Qt::AlignRight | Qt::AlignVCenter);
  Text(p, QRectF(field.right() + 5, field.top(), 50, field.height()), unit, 11);
}

QImage NewPanelPicture() { return NewPicture(500, 550, kPanelFace); }

void TrendButton(QPainter& p, const QRectF& r, int kind) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(64, 77, 83));
  p.drawRoundedRect(r, 4, 4);
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(Qt::white);
  const QPointF c = r.center();
  auto triangle = [&](qreal dir, qreal dx) {
    p.drawPolygon(QPolygonF(
        {c + QPointF(dx - 6 * dir, -7), c + QPointF(dx + 6 * dir, 0), c + QPointF(dx - 6 * dir, 7)}));
  };
  switch (kind) {
    case 0:  // stop
      p.drawRect(QRectF(c.x() - 6, c.y() - 6, 12, 12));
      break;
    case 1:  // first
      p.drawLine(c + QPointF(-9, -7), c + QPointF(-9, 7));
      triangle(-1, 1);
      break;
    case 2:  // back
      triangle(-1, 0);
      break;
    case 3:  // forward
      triangle(1, 0);
      break;
    default:  // zoom in, zoom out
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(c + QPointF(-2, -2), 7, 7);
      p.drawLine(c + QPointF(3, 3), c + QPointF(9, 9));
      p.drawLine(c + QPointF(-6, -2), c + QPointF(2, -2));
      if (kind == 4) p.drawLine(c + QPointF(-2, -6), c + QPointF(-2, 2));
      break;
  }
}
}  // namespace

QImage DrawPopUpTrend() {
  QImage image = NewPanelPicture();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  TitleStrip(p, "FW 3 Way Valve TT", true);

  // A sample chart: value axes 0 to 100 on both sides and a time axis, where the plots lie.
  const QRectF chart(10, 48, 481, 255);
  p.setPen(QPen(kFrame, 1));
  p.setBrush(Qt::white);
  p.drawRect(chart);
  const QRectF area = chart.adjusted(34, 10, -34, -28);
  for (int i = 0; i <= 5; ++i) {
    const qreal y = area.bottom() - area.height() * i / 5;
    p.setPen(QPen(QColor(225, 228, 232), 1));
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    Text(p, QRectF(chart.left() + 2, y - 8, 28, 16), QString::number(20 * i), 8, false,
         Qt::AlignRight | Qt::AlignVCenter);
    Text(p, QRectF(area.right() + 4, y - 8, 28, 16), QString::number(20 * i), 8);
  }
  p.setPen(QPen(kInk, 1));
  p.drawRect(area);
  const char* const times[] = {"09:30:48", "09:31:48", "09:32:48", "09:33:48"};
  for (int i = 0; i < 4; ++i) {
    const qreal x = area.left() + area.width() * i / 3;
    Text(p, QRectF(x - 30, area.bottom() + 4, 60, 16), times[i], 8, false, Qt::AlignCenter);
  }
  QPolygonF line;
  for (int i = 0; i <= 60; ++i) {
    const qreal t = i / 60.0;
    line.append(
        QPointF(area.left() + area.width() * t,
                area.bottom() - area.height() * (0.45 + 0.08 * std::sin(t * 9) + 0.04 * std::sin(t * 23))));
  }
  p.setPen(QPen(QColor(255, 42, 42), 2));
  p.drawPolyline(line);

  // Six drawn buttons under the chart: stop, first, back, forward, zoom in, zoom out.
  for (int i = 0; i < 6; ++i) TrendButton(p, QRectF(44 + 72 * i, 312, 56, 34), i);
  ButtonBoxAndCloseBar(p);
  return image;
}

namespace {
struct SCell {
  QRectF cell;
  const char* caption;
  QRectF field;  // where the panel's field lies
  const char* sample;
  QString unit;
};

// A page of captioned cells under a heading, over the box and bar of every panel page.
template <size_t N>
void DrawCellsPage(QPainter& p, const char* heading, const SCell (&cells)[N]) {
  Heading(p, heading);
  for (const SCell& c : cells) Cell(p, c.cell, c.caption, c.field, c.sample, c.unit);
  ButtonBoxAndCloseBar(p);
}

const QString kDegrees = QString::fromUtf8("°C");
}  // namespace

QImage DrawPopUpPid() {
  QImage image = NewPanelPicture();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  TitleStrip(p, "FW 3 Way Valve TT", true);
  const SCell cells[] = {{QRectF(18, 100, 222, 70), "Reference", QRectF(38, 135, 48, 22), "40.0", kDegrees},
                         {QRectF(18, 182, 222, 70), "PID Output", QRectF(41, 217, 38, 22), "50", "%"},
                         {QRectF(256, 100, 226, 70), "P Gain", QRectF(272, 134, 26, 22), "5", "%"},
                         {QRectF(256, 182, 226, 70), "I Time", QRectF(272, 216, 26, 22), "10", "Sec"},
                         {QRectF(256, 264, 226, 70), "D Time", QRectF(272, 298, 26, 22), "0", "Sec"}};
  DrawCellsPage(p, "PID Parameters Setup", cells);
  return image;
}

QImage DrawPopUpScale() {
  QImage image = NewPanelPicture();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  TitleStrip(p, "FW 3 Way Valve TT", true);
  const SCell cells[] = {
      {QRectF(250, 100, 232, 70), "EU High Limit", QRectF(265, 131, 60, 22), "100.0", kDegrees},
      {QRectF(18, 182, 222, 70), "Scaled Output", QRectF(29, 216, 53, 22), "45.0", kDegrees},
      {QRectF(250, 182, 232, 70), "EU Low Limit", QRectF(264, 215, 63, 22), "0.0", kDegrees}};
  DrawCellsPage(p, "Sensor Scale Setup", cells);
  return image;
}

QImage DrawPopUpAlarm() {
  QImage image = NewPanelPicture();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  TitleStrip(p, "FW 3 Way Valve TT", true);
  Heading(p, "Sensor Alarm Setup");
  // Each limit cell with its delay cell below; the enable button stands right of each pair. A
  // limit's unit lies where the panel's unit lamp stands, which covers it (a unit drawn beside the
  // field showed on the left of the lamp).
  const struct {
    const char* caption;
    qreal x, limitY, delayY;
    const char* sample;
    QPointF lamp;
  } pairs[] = {{"HH Alarm", 18, 132, 183, "60.0", {89, 137}},
               {"LL Alarm", 18, 257, 307, "5.0", {89, 259}},
               {"H Warning", 254, 132, 183, "55.0", {321, 136}},
               {"L Warning", 254, 257, 307, "10.0", {324, 260}}};
  for (const auto& pair : pairs) {
    const qreal fieldX = pair.x + 12;
    Cell(p, QRectF(pair.x, pair.limitY - 22, 152, 52), pair.caption, QRectF(fieldX, pair.limitY, 47, 22),
         pair.sample, QString());
    Text(p, QRectF(pair.lamp, QSizeF(31, 18)), kDegrees, 11, false, Qt::AlignCenter);
    Cell(p, QRectF(pair.x, pair.delayY - 16, 152, 45), "Delay", QRectF(fieldX, pair.delayY, 47, 22), "5",
         "Sec", 8);
  }
  ButtonBoxAndCloseBar(p);
  return image;
}

QImage DrawPopUpParameter() {
  QImage image = NewPanelPicture();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  TitleStrip(p, "SW VFD", false);
  // The panel's label shows this picture at -2, 2: drawn in page coordinates, so that the box,
  // the bar and the cells fall where the other pages have them.
  p.translate(2, -2);
  const SCell cells[] = {
      {QRectF(18, 100, 222, 70), "VFD 1 Duty Point", QRectF(40, 133, 33, 30), "45", "kW"},
      {QRectF(18, 182, 222, 70), "VFD 2 Duty Point", QRectF(39, 216, 33, 30), "45", "kW"},
      {QRectF(256, 100, 226, 70), "VFD 1 Actual kW", QRectF(266, 136, 31, 22), "32", "kW"},
      {QRectF(256, 182, 226, 70), "VFD 2 Actual kW", QRectF(268, 218, 31, 22), "0", "kW"},
      {QRectF(256, 264, 226, 70), "VFDs Min Speed", QRectF(265, 299, 43, 22), "40.0", "%"}};
  DrawCellsPage(p, "VFD Parameters Setup", cells);
  return image;
}
