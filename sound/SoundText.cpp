// Texts of the sound library: wide names as UTF-8 for the file system, and its error boxes.
#include "sound/SoundText.h"

#include "platform/Windows.h"

namespace {
// Longest message text: what fits a 255-character buffer with its terminating zero.
constexpr size_t kMaxMessageChars = 254;

void AppendUtf8(std::string& sOut, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    sOut += char(c);
  } else if (c < 0x800) {
    sOut += char(0xC0 | (c >> 6));
    sOut += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    sOut += char(0xE0 | (c >> 12));
    sOut += char(0x80 | ((c >> 6) & 0x3F));
    sOut += char(0x80 | (c & 0x3F));
  } else {
    sOut += char(0xF0 | (c >> 18));
    sOut += char(0x80 | ((c >> 12) & 0x3F));
    sOut += char(0x80 | ((c >> 6) & 0x3F));
    sOut += char(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::string SoundWideToUtf8(const std::wstring& sText) {
  std::string sOut;
  sOut.reserve(sText.size());
  for (wchar_t c : sText) AppendUtf8(sOut, char32_t(c));
  return sOut;
}

std::wstring FormatSoundMessage(const wchar_t* szFormat, const std::wstring& sArgument) {
  std::wstring sText = szFormat;
  const size_t nAt = sText.find(L"%s");
  if (nAt != std::wstring::npos) sText.replace(nAt, 2, sArgument);
  if (sText.size() > kMaxMessageChars) sText.resize(kMaxMessageChars);
  return sText;
}

void ShowSoundErrorBox(const std::wstring& sText) { MessageBoxW(nullptr, sText.c_str(), L"ERROR", MB_OK); }
