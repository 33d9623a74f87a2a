// Conversions between wide texts (UTF-32 wchar_t on Linux), UTF-8 and UTF-16.
#include "platform/TextConversion.h"
#include "platform/PlatformTestHooks.h"

#include <cstdint>

namespace {

// Encodes one code point; values above U+10FFFF and surrogate halves become U+FFFD. Example:
// U+00E9 gives 0xC3 0xA9 (233 >> 6 is 3, 233 & 0x3F is 0x29), and U+20AC gives 0xE2 0x82 0xAC.
void AppendUtf8(std::string& sOut, wchar_t wc) {
  uint32_t c = static_cast<uint32_t>(wc);
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    sOut += static_cast<char>(c);
  } else if (c < 0x800) {
    sOut += static_cast<char>(0xC0 | (c >> 6));
    sOut += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    sOut += static_cast<char>(0xE0 | (c >> 12));
    sOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sOut += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    sOut += static_cast<char>(0xF0 | (c >> 18));
    sOut += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    sOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sOut += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string PlatformWideToUtf8(const wchar_t* szText) {
  std::string sOut;
  if (!szText) return sOut;
  for (; *szText; ++szText) AppendUtf8(sOut, *szText);
  return sOut;
}

std::wstring PlatformUtf8ToWide(const char* szText) {
  std::wstring sOut;
  if (!szText) return sOut;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(szText);
  while (*p) {
    uint32_t c = *p;
    int extra = 0;
    if (c >= 0xF0 && c < 0xF8) {
      c &= 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      c &= 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      c &= 0x1F;
      extra = 1;
    } else if (c >= 0x80) {
      c = 0xFFFD;  // stray continuation byte
    }
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
      // A byte that is not a continuation, including the terminating zero of a cut sequence, ends
      // the sequence as U+FFFD; p is not moved past that byte, so it is read again as the next
      // lead byte or ends the loop.
      if ((*p & 0xC0) != 0x80) {
        c = 0xFFFD;
        break;
      }
      c = (c << 6) | (*p & 0x3F);
    }
    sOut += static_cast<wchar_t>(c);
  }
  return sOut;
}

std::wstring PlatformUtf16ToWide(const std::u16string& sText) {
  std::wstring sOut;
  for (size_t i = 0; i < sText.size(); ++i) {
    uint32_t c = sText[i];
    // Only a high surrogate followed by a low one is joined: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600. An unpaired half is kept as it is.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < sText.size() && sText[i + 1] >= 0xDC00 &&
        sText[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (sText[i + 1] - 0xDC00);
      ++i;
    }
    sOut += static_cast<wchar_t>(c);
  }
  return sOut;
}
