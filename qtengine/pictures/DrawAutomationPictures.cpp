// DrawAutomationPictures: the automation system panel's pictures (bars, pages, icons).
#include <QPainterPath>
#include <QtMath>

#include "qtengine/pictures/FormPictures.h"
#include "qtengine/pictures/PictureKit.h"

using namespace PictureKit;

namespace {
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

}  // namespace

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

// The top bar: product and vessel, operator, date and time, information, and the menu symbol at
// the right end (under the menu button). Shown from tabIAS's row 0.
QImage DrawMenuUp() {
  QImage image = NewPicture(1280, 63, kDarkBar);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Check-mark symbol and the caption area for product and vessel.
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(31, 31), 18, 18);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(22, 32), QPointF(29, 39), QPointF(41, 24)}));
  Text(p, QRectF(60, 8, 300, 24), "Halcora Sea Water Cooling", 13, true, Qt::AlignLeft | Qt::AlignVCenter,
       Qt::white);
  Text(p, QRectF(60, 32, 300, 22), "MV Training Vessel", 10, false, Qt::AlignLeft | Qt::AlignVCenter,
       QColor(190, 200, 206));
  // Operator.
  Text(p, QRectF(470, 8, 200, 18), "Operator", 9, false, Qt::AlignLeft | Qt::AlignVCenter,
       QColor(190, 200, 206));
  Text(p, QRectF(470, 27, 200, 22), "Chief Engineer", 12, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
  DotsButton(p, QRectF(680, 20, 40, 26));
  // Date and time: the sample is covered by the date and time labels.
  Text(p, QRectF(817, 8, 190, 18), "Date / Time", 9, false, Qt::AlignLeft | Qt::AlignVCenter,
       QColor(190, 200, 206));
  Text(p, QRectF(817, 27, 85, 20), "9/24/2020", 13, true, Qt::AlignRight | Qt::AlignVCenter, Qt::white);
  Text(p, QRectF(906, 27, 100, 20), "9:33:48 AM", 13, true, Qt::AlignRight | Qt::AlignVCenter, Qt::white);
  // Information.
  Text(p, QRectF(1040, 8, 120, 18), "Information", 9, false, Qt::AlignLeft | Qt::AlignVCenter,
       QColor(190, 200, 206));
  DotsButton(p, QRectF(1040, 28, 40, 26));
  // The menu symbol.
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(1232, 17 + 10 * i), QPointF(1262, 17 + 10 * i));
  return image;
}

// The alarm button's picture: a warning triangle and its caption, light on dark.
QImage DrawAlarmIcon() {
  QImage image = NewPicture(182, 37, kDarkBar);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 50, 0), 1));
  p.setBrush(QColor(234, 206, 33));
  p.drawPolygon(QPolygonF({QPointF(18, 4), QPointF(33, 32), QPointF(3, 32)}));
  p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(18, 13), QPointF(18, 23));
  p.drawPoint(QPointF(18, 28));
  Text(p, QRectF(42, 0, 140, 37), "View active alarms", 11, true, Qt::AlignLeft | Qt::AlignVCenter,
       QColor(235, 238, 240));
  return image;
}

// The highlight of the bottom bar's first tab.
QImage DrawSeaWaterTab() {
  QImage image = NewPicture(144, 56, QColor(214, 219, 224));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kStrip);
  p.drawRect(QRectF(0, 52, 144, 4));
  Text(p, QRectF(4, 0, 136, 52), "Sea Water\nCooling", 12, true, Qt::AlignCenter, QColor(0, 60, 120));
  return image;
}

// The page "Parameters": the drives' energy table, shown from page point (8, 10).
QImage DrawParameters() {
  QImage image = NewPicture(1280, 672, kPanelGround);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(-8, -10);
  Panel(p, QRectF(20, 40, 1260, 190));
  const char* const heads[] = {"Hz Actual",  "kW Actual", "kW Average", "kWh Halcora",
                               "kWh Normal", "kWh Saved", "%",          "Run Time"};
  const int columns[] = {171, 306, 441, 576, 711, 846, 981, 1096};
  p.setPen(Qt::NoPen);
  p.setBrush(kHeader);
  p.drawRect(QRectF(21, 48, 1258, 36));
  Text(p, QRectF(30, 48, 130, 36), "VFD", 12, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
  for (int i = 0; i < 8; ++i)
    Text(p, QRectF(columns[i] - 20, 48, 120, 36), heads[i], 11, true, Qt::AlignCenter, Qt::white);
  const char* const samples[][8] = {{"50.0", "32.0", "30.5", "120.55", "160.10", "39.55", "24.7", "1250.0"},
                                    {"0.0", "0.0", "0.0", "0.00", "0.00", "0.00", "0.0", "0.0"}};
  const int rows[] = {105, 170};
  for (int r = 0; r < 2; ++r) {
    p.setPen(QPen(kFrame, 1));
    p.drawLine(QPointF(21, rows[r] - 18), QPointF(1279, rows[r] - 18));
    Text(p, QRectF(30, rows[r] - 10, 130, 40), r == 0 ? "SW VFD1" : "SW VFD2", 12, true);
    for (int i = 0; i < 8; ++i) {
      const QRectF field(columns[i], rows[r], 80, 21);
      p.setPen(QPen(kFrame, 1));
      p.setBrush(kCell);
      p.drawRect(field.adjusted(-2, -2, 2, 2));
      Text(p, field, samples[r][i], 12, false, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  return image;
}

// The page "Manual": a document viewer with a file dialog open over a page of the user manual,
// shown from page point (8, 10). The page's buttons cover the drawn ones.
QImage DrawManual() {
  QImage image = NewPicture(1280, 673, QColor(72, 78, 84));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(-8, -10);
  // Page counter above the page, the page and its scroll bar.
  Text(p, QRectF(380, 12, 300, 20), "Page 1 / 24", 11, true, Qt::AlignCenter, Qt::white);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(200, 36, 660, 560));
  p.setBrush(QColor(110, 116, 122));
  p.drawRect(QRectF(866, 36, 14, 560));
  p.setBrush(QColor(180, 186, 192));
  p.drawRect(QRectF(867, 40, 12, 90));
  Text(p, QRectF(240, 60, 580, 40), "Sea Water Cooling System - User Manual", 16, true, Qt::AlignLeft, kInk);
  for (int i = 0; i < 18; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 204, 210));
    p.drawRect(QRectF(240, 120 + 24 * i, i % 5 == 4 ? 300 : 580, 8));
  }
  // A file-selection dialog over the page.
  Panel(p, QRectF(330, 200, 400, 260), QColor(240, 241, 243));
  p.setPen(Qt::NoPen);
  p.setBrush(kStrip);
  p.drawRect(QRectF(331, 201, 398, 28));
  Text(p, QRectF(340, 201, 380, 28), "Open PDF", 11, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
  const char* const files[] = {"User_Manual.pdf", "Maintenance.pdf", "Alarm_List.pdf", "Drawings.pdf"};
  for (int i = 0; i < 4; ++i) {
    p.setPen(QPen(kFrame, 1));
    p.setBrush(i == 0 ? QColor(200, 220, 235) : Qt::white);
    p.drawRect(QRectF(345, 240 + 34 * i, 370, 30));
    Text(p, QRectF(355, 240 + 34 * i, 350, 30), files[i], 11);
  }
  FlatButton(p, QRectF(520, 412, 90, 32), "Open");
  FlatButton(p, QRectF(620, 412, 90, 32), "Cancel");
  // The column of drawn buttons at the right edge, with the page-number box under them.
  const char* const right[] = {"Open PDF",  "First Page", "Prev Page", "Next Page",
                               "Last Page", "Up",         "Down",      "To Page"};
  const int rightY[] = {29, 91, 153, 215, 278, 340, 402, 464};
  for (int i = 0; i < 8; ++i) FlatButton(p, QRectF(1180, rightY[i], 82, 46), right[i]);
  p.setPen(QPen(kFrame, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1180, 530, 82, 30));
  Text(p, QRectF(1180, 530, 82, 30), "1", 12, false, Qt::AlignCenter);
  // The row of drawn buttons at the bottom left.
  const char* const bottom[] = {"Left", "Right", "Zoom In", "Zoom Out", "Fit Width"};
  const int bottomX[] = {30, 123, 219, 315, 411};
  for (int i = 0; i < 5; ++i) FlatButton(p, QRectF(bottomX[i], 607, 82, 46), bottom[i]);
  return image;
}

namespace {
// An icon button of the alarm page: a list with a question mark or with a tick.
void ListIconButton(QPainter& p, const QRectF& r, bool bTick) {
  p.setPen(QPen(kFrame, 1));
  p.setBrush(kHeader);
  p.drawRoundedRect(r, 6, 6);
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i)
    p.drawLine(QPointF(r.left() + 14, r.top() + 14 + 10 * i), QPointF(r.left() + 40, r.top() + 14 + 10 * i));
  if (bTick) {
    p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF(
        {r.topLeft() + QPointF(46, 26), r.topLeft() + QPointF(53, 34), r.topLeft() + QPointF(64, 18)}));
  } else {
    Text(p, QRectF(r.left() + 44, r.top(), 26, r.height()), "?", 18, true, Qt::AlignCenter,
         QColor(234, 206, 33));
  }
}
}  // namespace

// The page "Alarm": the framed alarm list with one sample entry and the two icon buttons, shown
// from page point (8, 10).
QImage DrawAlarmList() {
  QImage image = NewPicture(1280, 672, kPanelGround);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(-8, -10);
  Panel(p, QRectF(24, 25, 1248, 588));
  p.setPen(Qt::NoPen);
  p.setBrush(kHeader);
  p.drawRect(QRectF(29, 30, 1238, 26));
  const char* const heads[] = {"No.", "Name", "Started", "Active", "Confirmed"};
  const int headX[] = {29, 94, 601, 821, 921, 1021};
  for (int i = 0; i < 5; ++i)
    Text(p, QRectF(headX[i] + 6, 30, headX[i + 1] - headX[i] - 12, 26), heads[i], 11, true,
         Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
  const char* const sample[] = {"1.", "SW Pump Out PT Low Alarm", "09:33:48", "Yes", "No"};
  for (int i = 0; i < 5; ++i)
    Text(p, QRectF(headX[i] + 6, 58, headX[i + 1] - headX[i] - 12, 20), sample[i], 10);
  ListIconButton(p, QRectF(20, 618, 76, 50), false);
  ListIconButton(p, QRectF(1199, 617, 76, 50), true);
  return image;
}

namespace {
// A set-up box: its blue caption band and the light body below.
void SetupBox(QPainter& p, const QRectF& band, qreal bottom, const QString& caption) {
  Panel(p, QRectF(band.left(), band.top(), band.width(), bottom - band.top()), QColor(240, 242, 244));
  p.setPen(Qt::NoPen);
  p.setBrush(kCaption);
  p.drawRect(band);
  Text(p, band.adjusted(14, 0, 0, 0), caption, 14, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
}

// A caption over the entry area that a value field and its unit label cover.
void SetupEntry(QPainter& p, const QRectF& area, const QString& caption, const QString& unit) {
  Text(p, QRectF(area.left(), area.top() - 24, 220, 20), caption, 11, true);
  EntryArea(p, area, "0", unit);
}
}  // namespace

// The page "Setup": five captioned boxes of back-flushing, motor and pump start-up settings. The
// label shows the 672-row picture in 670 rows, so picture point (x, y) lies at page point
// (x + 8, y + 9): drawn in page coordinates.
QImage DrawSetup() {
  QImage image = NewPicture(1280, 672, kPanelGround);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(-8, -9);
  const QString degrees = QString::fromUtf8("°C");

  SetupBox(p, QRectF(44, 33, 478, 44), 340, "Flush Setup");
  SetupEntry(p, QRectF(55, 117, 80, 29), "Interval Time", "Hrs");
  SetupEntry(p, QRectF(293, 116, 80, 29), "Interval Time Left", "Min");
  SetupEntry(p, QRectF(55, 198, 80, 29), "Flush Time", "Min");
  SetupEntry(p, QRectF(293, 196, 80, 29), "Flush Time Left", "Min");
  SetupEntry(p, QRectF(57, 279, 80, 29), "Flush Speed Reference", "%");
  FlatButton(p, QRectF(300, 276, 180, 36), "Manual Flush", kHeader, 12);

  SetupBox(p, QRectF(542, 33, 478, 44), 340, "Backflush Setup");
  SetupEntry(p, QRectF(554, 116, 90, 29), "Diff. Pressure", "Bar");
  SetupEntry(p, QRectF(789, 116, 72, 29), "Backflush Time", "Sec");
  SetupEntry(p, QRectF(554, 198, 90, 29), "Min. Speed", "Hz");
  SetupEntry(p, QRectF(789, 196, 72, 29), "Acc Time", "Sec");
  SetupEntry(p, QRectF(554, 280, 90, 29), "Max. Speed", "Hz");
  FlatButton(p, QRectF(790, 276, 180, 36), "Start Backflush", kHeader, 12);

  SetupBox(p, QRectF(43, 357, 259, 44), 580, "Motor 1 Temp.");
  SetupEntry(p, QRectF(54, 439, 80, 29), "Actual Value", degrees);
  SetupEntry(p, QRectF(54, 522, 80, 29), "Alarm Limit", degrees);

  SetupBox(p, QRectF(338, 357, 259, 44), 580, "Motor 2 Temp.");
  SetupEntry(p, QRectF(350, 439, 80, 29), "Actual Value", degrees);
  SetupEntry(p, QRectF(350, 522, 80, 29), "Alarm Limit", degrees);

  SetupBox(p, QRectF(630, 357, 312, 44), 650, "2nd Pump Auto Start Setup");
  SetupEntry(p, QRectF(642, 439, 80, 29), "Start Speed", "Hz");
  SetupEntry(p, QRectF(640, 524, 80, 29), "Recover speed offset", "Hz");
  SetupEntry(p, QRectF(644, 603, 80, 29), "Start delay time", "s");
  return image;
}
