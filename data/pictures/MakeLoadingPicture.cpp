// MakeLoadingPicture: draws the sample installation's loading picture and writes it as an 8-bit
// run-length-encoded BMP file (small on disk, as large as a full-HD screen).
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <vector>

namespace {

// Paints a full-HD picture (a stepped gradient background, a title and a diagram of the cooling
// line) into an RGB image, maps it onto the fixed 256-entry table from Palette, and writes it as
// an 8-bit run-length-encoded BMP. main sets the order: DrawPicture paints, convertToFormat picks
// each pixel's nearest palette entry, and WriteBmp wraps the runs from EncodeRle8 in headers and
// the colour table. Finally, the file is read back and compared pixel for pixel with the indexed
// image.
const int kWidth = 1920;
const int kHeight = 1080;

const QColor kNavy(0x1E, 0x3A, 0x5F);
const QColor kSea(0x2E, 0x7D, 0xB5);
const QColor kSteel(0x8A, 0x96, 0xA3);
const QColor kTop(0xD4, 0xDD, 0xE6);
const QColor kBottom(0xF2, 0xF5, 0xF8);
// DrawPicture and Palette use the same fraction, band/(kBands - 1), so each background band is
// exactly one palette entry.
const int kBands = 32;

QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

// The background bands, the drawing colours, and ramps from each drawing colour to the
// background for smooth edges once the picture has only these colours.
QVector<QRgb> Palette() {
  QVector<QRgb> palette;
  for (int i = 0; i < kBands; ++i) palette.push_back(Mix(kTop, kBottom, double(i) / (kBands - 1)).rgb());
  const QColor middle = Mix(kTop, kBottom, 0.5);
  // Each drawing colour and white get 8 steps towards the middle band (t = 0, 1/8, ..., 7/8) for
  // antialiased edges: 32 + 4 * 8 = 64 entries. Black then pads the table to the 256 entries that
  // WriteBmp's header and offset assume.
  for (const QColor& c : {kNavy, kSea, kSteel, QColor(Qt::white)})
    for (int i = 0; i < 8; ++i) palette.push_back(Mix(c, middle, i / 8.0).rgb());
  while (palette.size() < 256) palette.push_back(qRgb(0, 0, 0));
  return palette;
}

void DrawPicture(QImage& image) {
  QPainter p(&image);
  for (int y = 0; y < kHeight; ++y) {
    // Integer division gives each band about 33.75 rows: y = 0 gives band 0, and y = 1079 gives
    // 1079 * 32 / 1080 = 31.
    const int iBand = y * kBands / kHeight;
    p.fillRect(0, y, kWidth, 1, Mix(kTop, kBottom, double(iBand) / (kBands - 1)));
  }
  // This is set only after the background, so only the shapes and text below are blended.
  p.setRenderHint(QPainter::Antialiasing);

  // Title.
  QFont title(QStringLiteral("Sans Serif"));
  title.setPixelSize(84);
  title.setBold(true);
  p.setFont(title);
  p.setPen(kNavy);
  p.drawText(QRect(0, 170, kWidth, 110), Qt::AlignCenter, QStringLiteral("Tolvek3D KRV"));
  QFont subtitle(QStringLiteral("Sans Serif"));
  subtitle.setPixelSize(44);
  p.setFont(subtitle);
  p.setPen(kSea);
  p.drawText(QRect(0, 280, kWidth, 70), Qt::AlignCenter, QStringLiteral("Sea-Water Cooling System"));

  // The cooling line: sea chest, pump, valve, cooler and overboard, with the flow.
  const int y = 560;
  p.setPen(QPen(kSea, 26, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(360, y, 1560, y);
  p.setPen(QPen(kNavy, 6));
  p.setBrush(kSteel);
  p.drawRect(300, y - 70, 80, 140);       // sea chest
  p.drawEllipse(QPoint(720, y), 78, 78);  // pump
  p.setBrush(kNavy);
  QPainterPath impeller;
  impeller.moveTo(690, y - 40);
  impeller.lineTo(770, y);
  impeller.lineTo(690, y + 40);
  impeller.closeSubpath();
  p.drawPath(impeller);
  QPainterPath valve;  // a bow-tie valve
  valve.moveTo(960, y - 36);
  valve.lineTo(1040, y + 36);
  valve.lineTo(1040, y - 36);
  valve.lineTo(960, y + 36);
  valve.closeSubpath();
  p.drawPath(valve);
  p.drawLine(1000, y, 1000, y - 70);
  p.drawLine(970, y - 70, 1030, y - 70);
  p.setBrush(kSteel);
  p.drawRoundedRect(1180, y - 95, 260, 190, 18, 18);  // cooler
  p.setPen(QPen(kNavy, 4));
  // The integer steps put the fins at offsets 43, 86, 130, 173 and 216.
  for (int i = 1; i < 6; ++i) p.drawLine(1180 + i * 260 / 6, y - 80, 1180 + i * 260 / 6, y + 80);
  p.setPen(Qt::NoPen);
  p.setBrush(kNavy);
  for (int x : {520, 880, 1120, 1500}) {  // flow arrows
    QPainterPath arrow;
    arrow.moveTo(x - 18, y - 40);
    arrow.lineTo(x + 18, y - 28);
    arrow.lineTo(x - 18, y - 16);
    arrow.closeSubpath();
    p.drawPath(arrow);
  }
}

// BMP fields are little-endian, so the low byte comes first.
void Put16(std::vector<char>& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::vector<char>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// BI_RLE8: each row bottom-up as (count, index) runs, closed by end-of-line; end-of-bitmap last.
std::vector<char> EncodeRle8(const QImage& indexed) {
  std::vector<char> out;
  // With a positive height in the header, the first stored row is the picture's bottom row.
  for (int y = indexed.height() - 1; y >= 0; --y) {
    const uchar* row = indexed.constScanLine(y);
    for (int x = 0; x < indexed.width();) {
      // n counts the equal pixels from x and is capped at 255 because the count is one byte. A
      // uniform 1920-pixel row gives seven runs of 255 and one of 135. n is never 0, so no run can
      // be read as an escape.
      int n = 1;
      while (x + n < indexed.width() && n < 255 && row[x + n] == row[x]) ++n;
      out.push_back(static_cast<char>(n));
      out.push_back(static_cast<char>(row[x]));
      x += n;
    }
    out.push_back(0);
    out.push_back(0);
  }
  // The final row's 0,0 becomes 0,1.
  out.back() = 1;  // the last end-of-line becomes the end of the bitmap
  return out;
}

bool WriteBmp(const QString& sPath, const QImage& indexed) {
  const std::vector<char> pixels = EncodeRle8(indexed);
  // 14-byte file header + 40-byte info header + 256 four-byte colours = 1078, where the run data
  // starts.
  const uint32_t uOffset = 14 + 40 + 256 * 4;
  std::vector<char> file = {'B', 'M'};
  Put32(file, uOffset + static_cast<uint32_t>(pixels.size()));
  Put32(file, 0);
  Put32(file, uOffset);
  Put32(file, 40);
  Put32(file, indexed.width());
  Put32(file, indexed.height());
  Put16(file, 1);
  Put16(file, 8);
  Put32(file, 1);  // BI_RLE8
  Put32(file, static_cast<uint32_t>(pixels.size()));
  Put32(file, 2835);
  Put32(file, 2835);
  // 256 colours used; 0 important means all of them count.
  Put32(file, 256);
  Put32(file, 0);
  // The mask clears the alpha byte of 0xAARRGGBB, so each entry is written as B, G, R, 0.
  for (QRgb c : indexed.colorTable()) Put32(file, c & 0xFFFFFF);
  file.insert(file.end(), pixels.begin(), pixels.end());
  QFile out(sPath);
  // Success needs both the open and a write of every byte.
  return out.open(QIODevice::WriteOnly) && out.write(file.data(), qint64(file.size())) == qint64(file.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeLoadingPicture <output.bmp>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  DrawPicture(picture);
  const QImage indexed =
      picture.convertToFormat(QImage::Format_Indexed8, Palette(), Qt::ThresholdDither | Qt::AvoidDither);
  const QString sPath = QString::fromLocal8Bit(argv[1]);
  if (!WriteBmp(sPath, indexed)) {
    std::fprintf(stderr, "MakeLoadingPicture: %s cannot be written\n", argv[1]);
    return 1;
  }
  // The file must read back as drawn.
  const QImage back(sPath, "BMP");
  // Both sides are converted to RGB32, so the check compares colours, not the formats the reader
  // chose.
  if (back.convertToFormat(QImage::Format_RGB32) != indexed.convertToFormat(QImage::Format_RGB32)) {
    std::fprintf(stderr, "MakeLoadingPicture: %s does not read back as written\n", argv[1]);
    return 1;
  }
  return 0;
}
