// Textures of the sample installation: surfaces, lamps, push-buttons, dials, name plates and room maps.
#include "SceneTextures.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <cstdint>
#include <random>

#include "SampleMaps.h"
#include "SceneFiles.h"
#include "platform/D3D9Texture.h"

namespace {

const double kPi = 3.14159265358979323846;

void PutU32(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

QImage NewImage(int w, int h, const QColor& fill) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(fill);
  return image;
}

// Fine speckles that keep large painted areas from looking like plastic; seeded, so every build
// draws the same texture.
void Speckle(QImage& image, int iAmount, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delta(-iAmount, iAmount);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int d = delta(random);
      const QRgb p = line[x];
      line[x] = qRgba(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255),
                      qBound(0, qBlue(p) + d, 255), qAlpha(p));
    }
  }
}

// Light paint with a faint speckle: the texture of every plainly coloured part (its material gives
// the colour).
QImage Paint() {
  QImage image = NewImage(64, 64, QColor(235, 235, 235));
  Speckle(image, 10, 1);
  return image;
}

// Chequer plate: raised diamond bars on grey steel, one tile per half metre.
QImage FloorPlate() {
  QImage image = NewImage(256, 256, QColor(128, 132, 130));
  Speckle(image, 8, 2);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const double cx = col * 64 + 32, cy = row * 64 + 32;
      const bool bTurn = (row + col) % 2 == 0;
      p.save();
      p.translate(cx, cy);
      p.rotate(bTurn ? 45 : -45);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(170, 174, 172));
      p.drawRoundedRect(QRectF(-22, -5, 44, 10), 5, 5);
      p.setBrush(QColor(90, 94, 92));
      p.drawRoundedRect(QRectF(-22, 2, 44, 4), 2, 2);
      p.restore();
    }
  return image;
}

// Painted bulkhead: light panels with welded seams and stiffener shadows, one tile per 2 m.
QImage Bulkhead() {
  QImage image = NewImage(256, 256, QColor(214, 216, 206));
  Speckle(image, 6, 3);
  QPainter p(&image);
  p.setPen(QPen(QColor(170, 172, 164), 3));
  p.drawLine(0, 1, 256, 1);
  p.drawLine(1, 0, 1, 256);
  QLinearGradient shade(120, 0, 136, 0);
  shade.setColorAt(0, QColor(214, 216, 206, 0));
  shade.setColorAt(0.5, QColor(150, 152, 146, 160));
  shade.setColorAt(1, QColor(214, 216, 206, 0));
  p.fillRect(QRect(120, 0, 16, 256), shade);
  return image;
}

// Deckhead: white panels with light fittings' frames.
QImage Deckhead() {
  QImage image = NewImage(128, 128, QColor(232, 232, 228));
  Speckle(image, 5, 4);
  QPainter p(&image);
  p.setPen(QPen(QColor(190, 190, 186), 2));
  p.drawRect(1, 1, 126, 126);
  return image;
}

// The door leaf: grey-blue steel with a wired window, a kick plate and the room's sign.
QImage DoorLeaf(const QString& sSign) {
  QImage image = NewImage(256, 512, QColor(92, 112, 134));
  Speckle(image, 6, 5);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 74, 90), 6));
  p.drawRect(14, 14, 228, 484);
  p.fillRect(QRect(64, 60, 128, 110), QColor(40, 52, 62));
  p.setPen(QPen(QColor(120, 140, 150), 2));
  for (int x = 64; x <= 192; x += 16) p.drawLine(x, 60, x, 170);
  for (int y = 60; y <= 170; y += 16) p.drawLine(64, y, 192, y);
  p.fillRect(QRect(30, 200, 196, 60), QColor(250, 250, 245));
  p.setPen(QColor(20, 40, 90));
  p.setFont(SceneFont(22, true));
  p.drawText(QRect(34, 200, 188, 60), Qt::AlignCenter | Qt::TextWordWrap, sSign);
  p.fillRect(QRect(20, 430, 216, 64), QColor(150, 152, 150));
  p.setPen(QPen(QColor(110, 112, 110), 2));
  for (int x = 30; x < 236; x += 14) p.drawLine(x, 434, x + 10, 490);
  return image;
}

// Electric motor: fins along the frame, painted grey-blue.
QImage MotorFins() {
  QImage image = NewImage(256, 128, QColor(84, 118, 150));
  Speckle(image, 6, 6);
  QPainter p(&image);
  for (int x = 0; x < 256; x += 16) {
    p.fillRect(QRect(x, 0, 5, 128), QColor(120, 152, 182));
    p.fillRect(QRect(x + 5, 0, 3, 128), QColor(56, 80, 104));
  }
  return image;
}

// The plate pack of a plate cooler: many thin plates side by side.
QImage PlatePack() {
  QImage image = NewImage(256, 256, QColor(180, 184, 186));
  QPainter p(&image);
  for (int x = 0; x < 256; x += 8) {
    p.fillRect(QRect(x, 0, 5, 256), QColor(206, 210, 212));
    p.fillRect(QRect(x + 5, 0, 3, 256), QColor(120, 124, 128));
  }
  return image;
}

// A lamp's two looks stacked: off (top), lit (bottom).
QImage Lamp(const QColor& lit) {
  QImage image = NewImage(64, 128, QColor(30, 30, 30));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int step = 0; step < 2; ++step) {
    const QRectF lens(6, step * 64 + 6, 52, 52);
    QRadialGradient glow(lens.center(), 30, lens.center() - QPointF(8, 8));
    const QColor centre = step ? lit.lighter(170) : lit.darker(420);
    const QColor edge = step ? lit : lit.darker(600);
    glow.setColorAt(0, centre);
    glow.setColorAt(1, edge);
    p.setPen(QPen(QColor(150, 150, 150), 3));
    p.setBrush(glow);
    p.drawEllipse(lens);
  }
  return image;
}

// A push-button's six looks stacked (off: normal, under the pointer, pressed; then the same on):
// the cap in its colour with its word; pressed caps are darker, caps under the pointer lighter.
QImage PushButton(const QColor& colour, const QString& sWord) {
  QImage image = NewImage(64, 384, QColor(40, 40, 40));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int step = 0; step < 6; ++step) {
    const int look = step % 3;
    QColor cap = colour;
    if (look == 1) cap = colour.lighter(130);
    if (look == 2) cap = colour.darker(150);
    const QRectF r(5, step * 64 + 5, 54, 54);
    p.setPen(QPen(QColor(170, 170, 170), 4));
    QRadialGradient g(r.center(), 32, r.center() - QPointF(6, 6));
    g.setColorAt(0, cap.lighter(125));
    g.setColorAt(1, cap);
    p.setBrush(g);
    p.drawEllipse(r);
    p.setPen(QColor(250, 250, 250));
    p.setFont(SceneFont(13, true));
    p.drawText(r, Qt::AlignCenter, sWord);
  }
  return image;
}

QImage Dial(const SGaugeDial& d) {
  const int n = 256;
  QImage image = NewImage(n, n, QColor(0, 0, 0));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(n / 2.0, n / 2.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 72, 74));
  p.drawEllipse(c, n / 2.0, n / 2.0);
  p.setBrush(QColor(248, 248, 244));
  p.drawEllipse(c, n / 2.0 - 10, n / 2.0 - 10);

  // Scale angle: 0 degrees up, clockwise positive; the minimum at -135, the maximum at +135.
  auto Angle = [&](double v) { return -135.0 + 270.0 * (v - d.fMin) / (d.fMax - d.fMin); };
  auto At = [&](double deg, double r) {
    const double a = deg * kPi / 180.0;
    return QPointF(c.x() + std::sin(a) * r, c.y() - std::cos(a) * r);
  };
  if (d.fRedFrom < d.fMax) {
    QPen red(QColor(210, 30, 30), 10);
    red.setCapStyle(Qt::FlatCap);
    p.setPen(red);
    const QRectF arc(c.x() - 92, c.y() - 92, 184, 184);
    // Qt's arcs run counter-clockwise from three o'clock, in 1/16 degree.
    const double a0 = 90 - Angle(d.fRedFrom), a1 = 90 - Angle(d.fMax);
    p.drawArc(arc, int(a1 * 16), int((a0 - a1) * 16));
  }
  const int nMajor = int(std::lround((d.fMax - d.fMin) / d.fMajorStep));
  for (int i = 0; i <= nMajor * d.iMinorPerMajor; ++i) {
    const double v = d.fMin + i * d.fMajorStep / d.iMinorPerMajor;
    const bool bMajor = i % d.iMinorPerMajor == 0;
    p.setPen(QPen(QColor(20, 20, 20), bMajor ? 4 : 2));
    p.drawLine(At(Angle(v), 104), At(Angle(v), bMajor ? 84 : 94));
    if (bMajor) {
      p.setFont(SceneFont(22, true));
      const QPointF t = At(Angle(v), 64);
      const double fRounded = std::round(v * 10) / 10;
      const QString sText = std::fabs(fRounded - std::round(fRounded)) < 1e-6
                                ? QString::number(int(std::round(v)))
                                : QString::number(fRounded, 'f', 1);
      p.drawText(QRectF(t.x() - 30, t.y() - 14, 60, 28), Qt::AlignCenter, sText);
    }
  }
  p.setPen(QColor(20, 20, 20));
  p.setFont(SceneFont(20, true));
  p.drawText(QRectF(0, c.y() + 24, n, 26), Qt::AlignCenter, QString::fromStdString(d.sUnit));
  // The tag below the lowest numerals, between the scale's ends, in the largest type that fits.
  const QRectF tagBox(70, c.y() + 62, n - 140, 44);
  const QString sTag = QString::fromStdString(d.sTag);
  const int iTagFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
  int iTagPixels = 15;
  while (iTagPixels > 9 &&
         !tagBox.contains(QFontMetricsF(SceneFont(iTagPixels, false)).boundingRect(tagBox, iTagFlags, sTag)))
    --iTagPixels;
  p.setFont(SceneFont(iTagPixels, false));
  p.setPen(QColor(40, 60, 110));
  p.drawText(tagBox, iTagFlags, sTag);
  return image;
}

QImage Plate(const SNamePlate& plate) {
  const QColor back = plate.bWarning ? QColor(240, 200, 40) : QColor(24, 44, 92);
  const QColor ink = plate.bWarning ? QColor(20, 20, 20) : QColor(245, 245, 245);
  QImage image = NewImage(plate.iWidth, plate.iHeight, back);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 3));
  p.drawRect(QRectF(4, 4, plate.iWidth - 8, plate.iHeight - 8));
  const int nLines = int(plate.lines.size());
  const int iLine = (plate.iHeight - 16) / std::max(1, nLines);
  for (int i = 0; i < nLines; ++i) {
    const QString sLine = QString::fromStdString(plate.lines[size_t(i)]);
    // The largest type that fits the plate's width, 40 pixels at most.
    int iPixels = std::min(int(iLine * 0.62), 40);
    while (iPixels > 8 &&
           QFontMetrics(SceneFont(iPixels, i == 0)).horizontalAdvance(sLine) > plate.iWidth - 28)
      --iPixels;
    p.setFont(SceneFont(iPixels, i == 0));
    p.drawText(QRect(10, 8 + i * iLine, plate.iWidth - 20, iLine), Qt::AlignCenter, sLine);
  }
  return image;
}

// The levels of a full mip chain of an image, 32-bit ARGB, each box-filtered from the one before.
std::vector<QImage> MipChain(const QImage& source) {
  std::vector<QImage> levels{source.convertToFormat(QImage::Format_ARGB32)};
  while (levels.back().width() > 1 || levels.back().height() > 1) {
    const QImage& last = levels.back();
    levels.push_back(last.scaled(std::max(1, last.width() / 2), std::max(1, last.height() / 2),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return levels;
}

// "DDS ", the header and the pixel format (eight values) of a file with a full mip chain.
QByteArray DdsHeader(const QImage& image, uint32_t nLevels, uint32_t dwSizeFlag, uint32_t dwPitchOrSize,
                     const uint32_t aPixelFormat[8]) {
  QByteArray out("DDS ");
  const uint32_t header[18] = {
      124,
      0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | dwSizeFlag,  // caps, height, width, format, mips
      uint32_t(image.height()),
      uint32_t(image.width()),
      dwPitchOrSize,
      0,
      nLevels};
  for (uint32_t v : header) PutU32(out, v);
  for (int i = 0; i < 8; ++i) PutU32(out, aPixelFormat[i]);
  for (uint32_t v : {0x1000u | 0x400000u | 0x8u, 0u, 0u, 0u, 0u}) PutU32(out, v);  // texture, mipmap, complex
  return out;
}

// The blocks of one level in a DXT format, encoded by the platform's surface copy.
bool CompressLevel(const QImage& level, D3DFORMAT eFormat, QByteArray& out) {
  const UINT w = UINT(level.width()), h = UINT(level.height());
  IDirect3DTexture9 *pTexels = nullptr, *pBlocks = nullptr;
  IDirect3DSurface9 *pTexelSurface = nullptr, *pBlockSurface = nullptr;
  D3DLOCKED_RECT locked;
  bool bOk =
      SUCCEEDED(D3DXCreateTexture(nullptr, w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pTexels)) &&
      SUCCEEDED(D3DXCreateTexture(nullptr, w, h, 1, 0, eFormat, D3DPOOL_SYSTEMMEM, &pBlocks)) &&
      SUCCEEDED(pTexels->LockRect(0, &locked, nullptr, 0));
  if (bOk) {
    // Format_ARGB32 rows are B, G, R, A in memory, as the texture's texels.
    for (UINT y = 0; y < h; ++y)
      std::memcpy(static_cast<char*>(locked.pBits) + size_t(y) * locked.Pitch, level.constScanLine(int(y)),
                  w * 4);
    pTexels->UnlockRect(0);
    bOk = SUCCEEDED(pTexels->GetSurfaceLevel(0, &pTexelSurface)) &&
          SUCCEEDED(pBlocks->GetSurfaceLevel(0, &pBlockSurface)) &&
          SUCCEEDED(D3DXLoadSurfaceFromSurface(pBlockSurface, nullptr, nullptr, pTexelSurface, nullptr,
                                               nullptr, D3DX_FILTER_NONE, 0)) &&
          SUCCEEDED(pBlocks->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
  }
  if (bOk) {
    out.append(static_cast<const char*>(locked.pBits), int(size_t(locked.Pitch) * ((h + 3) / 4)));
    pBlocks->UnlockRect(0);
  }
  for (IUnknown* p : std::initializer_list<IUnknown*>{pTexelSurface, pBlockSurface, pTexels, pBlocks})
    if (p) p->Release();
  return bOk;
}

}  // namespace

QFont SceneFont(int iPixels, bool bBold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(iPixels);
  font.setBold(bBold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

bool WriteDds(const QImage& source, const std::string& sPath) {
  const std::vector<QImage> levels = MipChain(source);
  // Pixel format: 32-bit RGB with alpha, A8R8G8B8.
  const uint32_t aArgb[8] = {32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  QByteArray out =
      DdsHeader(levels.front(), uint32_t(levels.size()), 0x8, uint32_t(source.width() * 4), aArgb);
  for (const QImage& level : levels)
    for (int y = 0; y < level.height(); ++y)
      out.append(reinterpret_cast<const char*>(level.constScanLine(y)), level.width() * 4);
  return WriteFileIfChanged(sPath, std::string(out.constData(), size_t(out.size())));
}

bool WriteCompressedDds(const QImage& source, const std::string& sPath) {
  const std::vector<QImage> levels = MipChain(source);
  bool bOpaque = true;
  for (int y = 0; y < levels.front().height() && bOpaque; ++y)
    for (int x = 0; x < levels.front().width() && bOpaque; ++x)
      bOpaque = qAlpha(levels.front().pixel(x, y)) == 255;
  const D3DFORMAT eFormat = bOpaque ? D3DFMT_DXT1 : D3DFMT_DXT5;
  const uint32_t aFourCC[8] = {32, 0x4, uint32_t(eFormat), 0, 0, 0, 0, 0};
  const uint32_t nTopBytes =
      uint32_t((source.width() + 3) / 4) * uint32_t((source.height() + 3) / 4) * (bOpaque ? 8u : 16u);
  QByteArray out = DdsHeader(levels.front(), uint32_t(levels.size()), 0x80000, nTopBytes, aFourCC);
  for (const QImage& level : levels)
    if (!CompressLevel(level, eFormat, out)) return false;
  return WriteFileIfChanged(sPath, std::string(out.constData(), size_t(out.size())));
}

bool WriteSceneTextures(const std::string& sFolder, const std::vector<SGaugeDial>& dials,
                        const std::vector<SNamePlate>& plates) {
  bool bOk = true;
  auto Write = [&](const char* szName, const QImage& image) {
    bOk = WriteCompressedDds(image, sFolder + "/" + szName) && bOk;
  };
  Write("Paint.dds", Paint());
  Write("FloorPlate.dds", FloorPlate());
  Write("Bulkhead.dds", Bulkhead());
  Write("Deckhead.dds", Deckhead());
  Write("DoorToCoolerRoom.dds", DoorLeaf(QStringLiteral("CENTRAL COOLER ROOM")));
  Write("DoorToPumpRoom.dds", DoorLeaf(QStringLiteral("SW PUMP ROOM")));
  Write("MotorFins.dds", MotorFins());
  Write("PlatePack.dds", PlatePack());
  Write("LampGreen.dds", Lamp(QColor(40, 220, 60)));
  Write("LampRed.dds", Lamp(QColor(235, 40, 30)));
  Write("ButtonStart.dds", PushButton(QColor(30, 150, 50), QStringLiteral("START")));
  Write("ButtonStop.dds", PushButton(QColor(190, 30, 30), QStringLiteral("STOP")));
  Write("SW_PumpRoomMap.dds", PumpRoomMap());
  Write("SW_CoolerRoomMap.dds", CoolerRoomMap());
  for (const SGaugeDial& d : dials) Write(d.sFile.c_str(), Dial(d));
  for (const SNamePlate& plate : plates) Write(plate.sFile.c_str(), Plate(plate));
  return bOk;
}
