// Windows-1252 text to and from UTF-8, and widened to wide text.
#include "platform/PathResolution.h"

#include "platform/TextConversion.h"
#include "platform/PlatformTestHooks.h"

namespace {
// Code points of bytes 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined
// (they map to the C1 control of the same value).
const uint16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t CodePointOf(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kHighControls[b - 0x80] ? kHighControls[b - 0x80] : b;
  return b;
}
}  // namespace

std::string PlatformCp1252ToUtf8(const std::string& sText) {
  return PlatformWideToUtf8(PlatformCp1252ToWide(sText).c_str());
}

std::wstring PlatformCp1252ToWide(const std::string& sText) {
  std::wstring wide;
  wide.reserve(sText.size());
  for (unsigned char b : sText) wide += static_cast<wchar_t>(CodePointOf(b));
  return wide;
}

std::string PlatformUtf8ToCp1252(const std::string& sText) {
  std::wstring wide = PlatformUtf8ToWide(sText.c_str());
  std::string out;
  out.reserve(wide.size());
  for (wchar_t wc : wide) {
    uint32_t c = static_cast<uint32_t>(wc);
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i)
      if (kHighControls[i] == c || (kHighControls[i] == 0 && c == static_cast<uint32_t>(0x80 + i)))
        mapped = static_cast<char>(0x80 + i);
    out += mapped;
  }
  return out;
}
