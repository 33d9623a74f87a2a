// StringToWString: a name in the system's 8-bit code page widened one character per byte.
#include "config/StringToWString.h"

#include "platform/PathResolution.h"

namespace {

// The code point of one Windows-1252 byte from 0x80 on, through its UTF-8 form.
wchar_t WidenHighByte(unsigned char c) {
  const std::string s = PlatformCp1252ToUtf8(std::string(1, static_cast<char>(c)));
  if (s.size() == 2) return static_cast<wchar_t>(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
  if (s.size() == 3)
    return static_cast<wchar_t>(((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
  return static_cast<wchar_t>(c);
}

}  // namespace

std::wstring StringToWString(const std::string& sText) {
  std::wstring sWide;
  sWide.reserve(sText.size());
  for (char ch : sText) {
    const unsigned char c = static_cast<unsigned char>(ch);
    sWide.push_back(c < 0x80 ? static_cast<wchar_t>(c) : WidenHighByte(c));
  }
  return sWide;
}
