// GDI bitmaps: BMP files loaded as DIB sections, block copies between device contexts, colour tables.
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/PathResolution.h"
#include "platform/Win32Core.h"
#include "GdiDeviceContext.h"
#include "GdiObjects.h"
#include "PictureMemory.h"
#include "posix/RegularFileReading.h"

namespace TolvekPlatform {
namespace {

// The file header takes 14 bytes, so the core or info header starts at offset 14 and its width
// field at 18; a core header is 12 bytes long and an info header at least 40.
const size_t kFileHeaderSize = 14;
const size_t kCoreHeaderSize = 12;
const size_t kInfoHeaderSize = 40;
// Any width or height above this is refused before the image is decoded.
const int kMaxSide = 32768;
// The two compression values whose rows are stored uncompressed, so their pixel data has a size
// known from the header alone.
const uint32_t kRgb = 0, kBitFields = 3;

// Little-endian reads at a byte offset; the caller must have checked that the bytes lie inside the
// data.
uint32_t Read32(const QByteArray& data, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + at;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const QByteArray& data, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + at;
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// What the headers of a BMP file say, when they are whole and sensible.
struct SBmpHeader {
  int iWidth = 0, iHeight = 0;
  uint16_t uPlanes = 0, uBitCount = 0;
};

// Fills header and returns false for a file too short, without the 'BM' signature, with a header
// size that is neither 12 nor at least 40, with planes other than 1, a side outside 1 to 32768, an
// unlisted bit count, or pixel data running past the end.
bool ReadBmpHeader(const QByteArray& data, SBmpHeader& header) {
  const size_t size = static_cast<size_t>(data.size());
  // 26 bytes cover the file header and a whole core header, which also makes the reads at 10 and
  // 14 safe.
  if (size < kFileHeaderSize + kCoreHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t uPixelOffset = Read32(data, 10);
  const uint32_t uInfoSize = Read32(data, kFileHeaderSize);
  uint32_t uCompression = kRgb;
  // Core header fields are unsigned 16-bit values, so a core height is never negative.
  if (uInfoSize == kCoreHeaderSize) {
    header.iWidth = Read16(data, 18);
    header.iHeight = Read16(data, 20);
    header.uPlanes = Read16(data, 22);
    header.uBitCount = Read16(data, 24);
  } else {
    if (uInfoSize < kInfoHeaderSize || size < kFileHeaderSize + kInfoHeaderSize) return false;
    // Read as signed: an info header's height may be negative.
    header.iWidth = static_cast<int32_t>(Read32(data, 18));
    header.iHeight = static_cast<int32_t>(Read32(data, 22));
    header.uPlanes = Read16(data, 26);
    header.uBitCount = Read16(data, 28);
    uCompression = Read32(data, 30);
  }
  // A negative height stores the top row first; the lowest height has no positive counterpart.
  if (header.iHeight == INT32_MIN) return false;
  if (header.iHeight < 0) header.iHeight = -header.iHeight;
  if (header.uPlanes != 1 || header.iWidth <= 0 || header.iHeight <= 0 || header.iWidth > kMaxSide ||
      header.iHeight > kMaxSide)
    return false;
  switch (header.uBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  // Compressed data is left to the image reader, but its offset must still lie in the file.
  if (uPixelOffset > size) return false;
  // Uncompressed rows must all be there (the image reader would leave missing rows blank).
  if (uCompression == kRgb || uCompression == kBitFields) {
    // Rows are padded to whole 32-bit words: a 3-pixel 24-bit row takes (72 + 31) / 32 * 4 = 12
    // bytes; 64-bit arithmetic keeps the product with the height from overflowing.
    const uint64_t uRowBytes = ((uint64_t(header.iWidth) * header.uBitCount + 31) / 32) * 4;
    if (uint64_t(uPixelOffset) + uRowBytes * uint64_t(header.iHeight) > size) return false;
  }
  return true;
}

// The bitmap selected into a memory context; null for window and screen contexts, an unknown
// handle or a selected bitmap that was freed.
SGdiBitmap* SelectedBitmap(HDC hdc) {
  SDeviceContext* dc = FindDC(hdc);
  return dc && dc->eKind == SDeviceContext::EKind::Memory ? FindBitmap(dc->hBitmap) : nullptr;
}

// The bitmap as 32-bit pixels; a palette bitmap (a loading screen's picture is one) is looked up
// straight into picture memory of its own.
QImage ToRgb32(const QImage& image) {
  if (image.format() != QImage::Format_Indexed8) return image.convertToFormat(QImage::Format_RGB32);
  const QVector<QRgb> table = image.colorTable();
  QImage converted = NewRgb32Picture(image.size());
  // Each index is looked up in the table, an index past its end gives black, and alpha is forced
  // to opaque.
  for (int y = 0; y < image.height(); ++y) {
    const uchar* pFrom = image.constScanLine(y);
    auto* pTo = reinterpret_cast<QRgb*>(converted.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      pTo[x] = 0xFF000000u | (pFrom[x] < table.size() ? table[pFrom[x]] : 0u);
  }
  return converted;
}

}  // namespace
}  // namespace TolvekPlatform

using namespace TolvekPlatform;

// Only bitmaps loaded from files are supported; cx or cy of zero or less keeps that side of the
// file.
HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if (type != IMAGE_BITMAP || !(fuLoad & LR_LOADFROMFILE) || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The file is read whole into one QByteArray, which holds at most this many bytes.
  std::vector<char> bytes;
  // Any read failure is reported as a missing file.
  if (!ReadRegularFile(PlatformResolvePath(name), uint64_t(std::numeric_limits<int>::max()), bytes)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  const QByteArray data(bytes.data(), static_cast<int>(bytes.size()));
  SBmpHeader header;
  QImage image;
  // The image is decoded only when the header checks pass; otherwise it stays null and fails
  // below.
  if (ReadBmpHeader(data, header)) image = QImage::fromData(data, "BMP");
  // A decoded size that differs from the header's is refused as well.
  if (image.isNull() || image.width() != header.iWidth || image.height() != header.iHeight) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }

  auto p = std::make_unique<SGdiBitmap>();
  p->wPlanes = header.uPlanes;
  p->wBitsPixel = header.uBitCount;
  // The table is capped at 2 to the bit count entries, for example 16 at 4 bits, and stored blue,
  // green, red as RGBQUAD wants.
  if (header.uBitCount <= 8) {
    const QVector<QRgb> table = image.colorTable();
    const int iEntries = std::min(table.size(), 1 << header.uBitCount);
    for (int i = 0; i < iEntries; ++i)
      p->colorTable.push_back(RGBQUAD{static_cast<BYTE>(qBlue(table[i])), static_cast<BYTE>(qGreen(table[i])),
                                      static_cast<BYTE>(qRed(table[i])), 0});
  }
  p->image = ToRgb32(image);
  // A 640 x 480 file loaded with cx 320 and cy 0 becomes 320 x 480, stretched without keeping the
  // aspect ratio.
  if ((cx > 0 && cx != p->image.width()) || (cy > 0 && cy != p->image.height()))
    p->image = p->image.scaled(cx > 0 ? cx : p->image.width(), cy > 0 ? cy : p->image.height(),
                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // The registry takes ownership; the handle is freed with DeleteObject.
  return AddGdiObject(std::move(p));
}

// Only plain copies are supported; contexts that paint nowhere or an empty size succeed without
// drawing.
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  SDeviceContext* pDest = FindDC(hdc);
  SDeviceContext* pSource = FindDC(hdcSrc);
  if (!pDest || !pSource || rop != SRCCOPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  QImage* pTarget = PaintTarget(*pDest);
  const QImage* pFrom = PaintTarget(*pSource);
  if (!pTarget || !pFrom || cx <= 0 || cy <= 0) return TRUE;
  // Only the part of the source rectangle that lies in the source is copied.
  const QRect wanted(x1, y1, cx, cy);
  const QRect from = wanted.intersected(pFrom->rect());
  if (from.isEmpty()) return TRUE;
  // The destination point moves with the clipped source: a source rectangle at x1 = -10 loses 10
  // columns and is drawn from x + 10, so each pixel lands where it would in a whole copy.
  const QPoint to(x + from.x() - x1, y + from.y() - y1);
  QPainter painter(pTarget);
  // Source pixels replace the destination's instead of being blended with them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (pFrom == pTarget)
    painter.drawImage(to,
                      pFrom->copy(from));  // within one picture: copied first, as overlapping parts may be
  else
    painter.drawImage(to, *pFrom, from);
  // A window's picture is shown only once its last context closes after painting.
  MarkPainted(*pDest);
  return TRUE;
}

// Returns the number of entries copied: a 16-entry table read from iStart 10 for 20 entries gives
// 6, and a start past the table gives 0.
UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq) {
  const SGdiBitmap* p = SelectedBitmap(hdc);
  if (!p || !prgbq || iStart >= p->colorTable.size()) return 0;
  const UINT uCount = std::min<UINT>(cEntries, static_cast<UINT>(p->colorTable.size()) - iStart);
  std::copy_n(p->colorTable.begin() + iStart, uCount, prgbq);
  return uCount;
}
