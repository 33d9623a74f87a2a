// MakeNavButtons: draws the sample installation's button sheet (menu bar, map buttons, About panel) and
// writes it as a PNG file; each button's four looks (normal, under the pointer, pressed, pressed under
// the pointer) lie side by side where the host's menus take them.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

const int kSheetWidth = 1024;
const int kSheetHeight = 512;

const QColor kNavy(0x1E, 0x3A, 0x5F);
const QColor kSteel(0x4A, 0x6F, 0x96);
const QColor kAmber(0xE0, 0x8A, 0x1E);
const QColor kExitRed(0xB0, 0x30, 0x30);

// Draws an icon into a square of size s at the painter's origin, in the pen's colour.
using FIcon = std::function<void(QPainter&, double s)>;

// The face of one look: 0 normal, 1 under the pointer (lighter), 2 pressed (amber, as a checked
// toggle), 3 pressed under the pointer.
QColor FaceColour(const QColor& base, int iLook) {
  const QColor face = iLook >= 2 ? kAmber : base;
  return (iLook % 2) ? face.lighter(135) : face;
}

void DrawFace(QPainter& p, const QRectF& rc, const QColor& base, int iLook) {
  QLinearGradient gradient(rc.topLeft(), rc.bottomLeft());
  const QColor face = FaceColour(base, iLook);
  gradient.setColorAt(0.0, face.lighter(125));
  gradient.setColorAt(1.0, face.darker(125));
  p.setPen(QPen(QColor(0x10, 0x18, 0x24, 220), 1.0));
  p.setBrush(gradient);
  p.drawRoundedRect(rc.adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
}

// The four looks of a square button of size s at (x, y) with its icon.
void SquareButton(QPainter& p, int x, int y, int s, const FIcon& icon) {
  for (int iLook = 0; iLook < 4; ++iLook) {
    const QRectF rc(x + iLook * s, y, s, s);
    DrawFace(p, rc, kSteel, iLook);
    p.save();
    p.translate(rc.topLeft());
    p.setPen(QPen(Qt::white, s / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    icon(p, s);
    p.restore();
  }
}

// The four looks of a labelled button of w x h at (x, y), an optional icon at its left.
void LabelButton(QPainter& p, int x, int y, int w, int h, const QColor& base, const QString& sLabel,
                 const FIcon& icon = nullptr) {
  QFont font("DejaVu Sans");
  font.setPixelSize(h * 11 / 24);
  font.setBold(true);
  for (int iLook = 0; iLook < 4; ++iLook) {
    const QRectF rc(x + iLook * w, y, w, h);
    DrawFace(p, rc, base, iLook);
    QRectF rcText = rc;
    if (icon) {
      p.save();
      p.translate(rc.left() + 2, rc.top() + 2);
      p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      icon(p, h - 4);
      p.restore();
      rcText.setLeft(rc.left() + h);
    }
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(rcText, Qt::AlignCenter, sLabel);
  }
}

// Icons, drawn in a square of size s.
void MapIcon(QPainter& p, double s) {
  QPolygonF folds;
  folds << QPointF(0.2 * s, 0.3 * s) << QPointF(0.4 * s, 0.22 * s) << QPointF(0.6 * s, 0.3 * s)
        << QPointF(0.8 * s, 0.22 * s) << QPointF(0.8 * s, 0.7 * s) << QPointF(0.6 * s, 0.78 * s)
        << QPointF(0.4 * s, 0.7 * s) << QPointF(0.2 * s, 0.78 * s);
  p.drawPolygon(folds);
  p.drawLine(QPointF(0.4 * s, 0.22 * s), QPointF(0.4 * s, 0.7 * s));
  p.drawLine(QPointF(0.6 * s, 0.3 * s), QPointF(0.6 * s, 0.78 * s));
}

void ComputerIcon(QPainter& p, double s) {
  p.drawRect(QRectF(0.2 * s, 0.22 * s, 0.6 * s, 0.4 * s));
  p.drawLine(QPointF(0.5 * s, 0.62 * s), QPointF(0.5 * s, 0.76 * s));
  p.drawLine(QPointF(0.32 * s, 0.78 * s), QPointF(0.68 * s, 0.78 * s));
}

void FaultIcon(QPainter& p, double s) {
  QPolygonF triangle;
  triangle << QPointF(0.5 * s, 0.18 * s) << QPointF(0.84 * s, 0.8 * s) << QPointF(0.16 * s, 0.8 * s);
  p.drawPolygon(triangle);
  p.drawLine(QPointF(0.5 * s, 0.4 * s), QPointF(0.5 * s, 0.6 * s));
  p.drawPoint(QPointF(0.5 * s, 0.7 * s));
}

// Back and zoom out share this look: an arrow turning back up.
void BackIcon(QPainter& p, double s) {
  QPainterPath path;
  path.moveTo(0.78 * s, 0.78 * s);
  path.lineTo(0.78 * s, 0.5 * s);
  path.quadTo(0.78 * s, 0.32 * s, 0.56 * s, 0.32 * s);
  path.lineTo(0.24 * s, 0.32 * s);
  p.drawPath(path);
  p.drawLine(QPointF(0.24 * s, 0.32 * s), QPointF(0.4 * s, 0.18 * s));
  p.drawLine(QPointF(0.24 * s, 0.32 * s), QPointF(0.4 * s, 0.46 * s));
}

void TrendIcon(QPainter& p, double s) {
  QPolygonF line;
  line << QPointF(0.18 * s, 0.72 * s) << QPointF(0.38 * s, 0.45 * s) << QPointF(0.56 * s, 0.6 * s)
       << QPointF(0.82 * s, 0.26 * s);
  p.drawPolyline(line);
}

void CrosshairIcon(QPainter& p, double s) {
  p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.24 * s, 0.24 * s);
  p.drawLine(QPointF(0.5 * s, 0.14 * s), QPointF(0.5 * s, 0.86 * s));
  p.drawLine(QPointF(0.14 * s, 0.5 * s), QPointF(0.86 * s, 0.5 * s));
}

void DocumentIcon(QPainter& p, double s) {
  p.drawRect(QRectF(0.28 * s, 0.16 * s, 0.44 * s, 0.68 * s));
  for (double y : {0.34, 0.48, 0.62}) p.drawLine(QPointF(0.36 * s, y * s), QPointF(0.64 * s, y * s));
}

void PauseIcon(QPainter& p, double s) {
  p.setBrush(Qt::white);
  p.drawRect(QRectF(0.3 * s, 0.26 * s, 0.12 * s, 0.48 * s));
  p.drawRect(QRectF(0.58 * s, 0.26 * s, 0.12 * s, 0.48 * s));
}

void ExitIcon(QPainter& p, double s) {
  p.drawRect(QRectF(0.2 * s, 0.16 * s, 0.36 * s, 0.68 * s));
  p.drawLine(QPointF(0.46 * s, 0.5 * s), QPointF(0.9 * s, 0.5 * s));
  p.drawLine(QPointF(0.9 * s, 0.5 * s), QPointF(0.76 * s, 0.36 * s));
  p.drawLine(QPointF(0.9 * s, 0.5 * s), QPointF(0.76 * s, 0.64 * s));
}

void FolderIcon(QPainter& p, double s) {
  QPolygonF folder;
  folder << QPointF(0.12 * s, 0.28 * s) << QPointF(0.4 * s, 0.28 * s) << QPointF(0.48 * s, 0.36 * s)
         << QPointF(0.88 * s, 0.36 * s) << QPointF(0.88 * s, 0.78 * s) << QPointF(0.12 * s, 0.78 * s);
  p.drawPolygon(folder);
}

void DiskIcon(QPainter& p, double s) {
  p.drawRect(QRectF(0.16 * s, 0.16 * s, 0.68 * s, 0.68 * s));
  p.drawRect(QRectF(0.32 * s, 0.16 * s, 0.36 * s, 0.22 * s));
  p.drawRect(QRectF(0.28 * s, 0.54 * s, 0.44 * s, 0.3 * s));
}

void HelpIcon(QPainter& p, double s) {
  p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.36 * s, 0.36 * s);
  QFont font("DejaVu Sans");
  font.setPixelSize(static_cast<int>(0.5 * s));
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, "?");
}

void RoomIcon(QPainter& p, double s) {
  QPolygonF house;
  house << QPointF(0.16 * s, 0.5 * s) << QPointF(0.5 * s, 0.18 * s) << QPointF(0.84 * s, 0.5 * s)
        << QPointF(0.74 * s, 0.5 * s) << QPointF(0.74 * s, 0.82 * s) << QPointF(0.26 * s, 0.82 * s)
        << QPointF(0.26 * s, 0.5 * s);
  p.drawPolygon(house);
}

// The About panel, 721 units wide where its text stands and plain at its left edge, which the
// other pieces and the strips repeat out to the screen's edges. Its second piece starts 100 units
// right of the panel's centre-left, so the text is centred on column 412. The host writes the
// simulator's name in dark grey 183 to 211 units below the panel's top: that band stays empty.
void AboutPanel(QPainter& p) {
  const QRectF rc(0, 264, kSheetWidth, 248);
  QLinearGradient gradient(rc.topLeft(), rc.bottomLeft());
  gradient.setColorAt(0.0, QColor(0xD4, 0xDD, 0xE6));
  gradient.setColorAt(1.0, QColor(0xF2, 0xF5, 0xF8));
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawRect(rc);
  p.setPen(QPen(kNavy, 3.0));
  p.drawLine(QPointF(0, 265.5), QPointF(kSheetWidth, 265.5));
  p.drawLine(QPointF(0, 510.5), QPointF(kSheetWidth, 510.5));

  const double x = 192, w = 440;
  QFont title("DejaVu Sans");
  title.setPixelSize(40);
  title.setBold(true);
  p.setFont(title);
  p.setPen(kNavy);
  p.drawText(QRectF(x, 300, w, 52), Qt::AlignCenter, "Tolvek3D KRV");
  QFont text("DejaVu Sans");
  text.setPixelSize(18);
  p.setFont(text);
  p.setPen(kSteel);
  p.drawText(QRectF(x, 362, w, 28), Qt::AlignCenter, "Engine-room training simulator");
  p.drawText(QRectF(x, 390, w, 28), Qt::AlignCenter, "Point at an object to read what it is");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <sheet.png>\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);  // fonts for the labels
  QImage sheet(kSheetWidth, kSheetHeight, QImage::Format_ARGB32);
  sheet.fill(Qt::transparent);
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing);

  // The About panel first: the pause button's looks reach into its top right corner, which no
  // piece of the panel shows.
  AboutPanel(p);

  // Map buttons, 100 x 24: the rooms, the set-ups and help.
  LabelButton(p, 0, 0, 100, 24, kSteel, "Pump Room", RoomIcon);
  LabelButton(p, 0, 24, 100, 24, kSteel, "Cooler Room", RoomIcon);
  LabelButton(p, 0, 48, 100, 24, kSteel, "Load Set-up", FolderIcon);
  LabelButton(p, 0, 72, 100, 24, kSteel, "Save Set-up", DiskIcon);
  LabelButton(p, 0, 96, 100, 24, kSteel, "Help", HelpIcon);

  // The bar's small buttons, 23 x 23.
  SquareButton(p, 92, 156, 23, MapIcon);
  SquareButton(p, 184, 156, 23, ComputerIcon);
  SquareButton(p, 276, 156, 23, FaultIcon);
  SquareButton(p, 932, 156, 23, BackIcon);
  SquareButton(p, 932, 180, 23, TrendIcon);
  SquareButton(p, 932, 203, 23, CrosshairIcon);
  SquareButton(p, 932, 228, 23, DocumentIcon);
  SquareButton(p, 932, 252, 23, PauseIcon);

  // The bar's wide buttons, 82 x 26.
  LabelButton(p, 0, 179, 82, 26, kExitRed, "Exit", ExitIcon);
  LabelButton(p, 0, 231, 82, 26, kSteel, "Records");
  LabelButton(p, 328, 179, 82, 26, kSteel, "Custom 1");
  LabelButton(p, 328, 205, 82, 26, kSteel, "Custom 2");
  LabelButton(p, 328, 231, 82, 26, kSteel, "Custom 3");
  p.end();

  if (!sheet.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "MakeNavButtons: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
