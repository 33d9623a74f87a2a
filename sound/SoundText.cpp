// Texts of the sound library: its error messages and error boxes.
#include "sound/SoundText.h"

#include "platform/Windows.h"

namespace {
// Longest message text: what fits a 255-character buffer with its terminating zero.
constexpr size_t kMaxMessageChars = 254;
}  // namespace

std::wstring FormatSoundMessage(const wchar_t* szFormat, const std::wstring& sArgument) {
  std::wstring sText = szFormat;
  const size_t nAt = sText.find(L"%s");
  if (nAt != std::wstring::npos) sText.replace(nAt, 2, sArgument);
  if (sText.size() > kMaxMessageChars) sText.resize(kMaxMessageChars);
  return sText;
}

void ShowSoundErrorBox(const std::wstring& sText) { MessageBoxW(nullptr, sText.c_str(), L"ERROR", MB_OK); }
