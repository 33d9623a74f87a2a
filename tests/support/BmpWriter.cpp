// Writer of BMP files for tests of bitmaps and pictures.
#include "tests/support/BmpWriter.h"

namespace {

// Appends the low two bytes of v, least significant byte first, as the BMP header fields are
// little-endian.
void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::string MakeBmp(int w, int h, const std::vector<uint32_t>& palette,
                    const std::function<uint32_t(int x, int y)>& pixel) {
  const bool bIndexed = !palette.empty();
  const uint32_t uBits = bIndexed ? 8 : 24;
  // Each row is padded to a multiple of four bytes; for example w = 5 at 24 bits gives (120 + 31)
  // / 32 = 4 words, so 16 bytes, of which 15 hold pixels.
  const uint32_t uRowBytes = ((w * uBits + 31) / 32) * 4;
  // The pixels start after the 14-byte file header, the 40-byte info header and four bytes per
  // palette entry.
  const uint32_t uPixelOffset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
  std::string s = "BM";
  Put32(s, uPixelOffset + uRowBytes * h);
  Put32(s, 0);
  Put32(s, uPixelOffset);
  Put32(s, 40);
  Put32(s, w);
  Put32(s, h);
  Put16(s, 1);
  Put16(s, uBits);
  Put32(s, 0);  // uncompressed
  Put32(s, uRowBytes * h);
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, static_cast<uint32_t>(palette.size()));
  Put32(s, 0);
  for (uint32_t c : palette) Put32(s, c & 0xFFFFFF);  // blue, green, red, 0
  // Rows are stored bottom-up, so the loop starts at y = h - 1 and pixel(x, y) can count from the
  // top.
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const uint32_t v = pixel(x, y);
      if (bIndexed) {
        // Only the low byte of the returned value is kept as the index.
        row += static_cast<char>(v);
      } else {
        // The colour is stored blue, green, red, from the low byte of 0xRRGGBB up.
        row += static_cast<char>(v & 0xFF);
        row += static_cast<char>((v >> 8) & 0xFF);
        row += static_cast<char>((v >> 16) & 0xFF);
      }
    }
    // Zero bytes fill the row up to its padded length.
    row.resize(uRowBytes, '\0');
    s += row;
  }
  return s;
}
