// Text utilities: bounded copies and formatting into fixed buffers, Win32 error codes as HRESULT.
#include "framework/TextUtil.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// The caller must give a cchOut of at least 1. A null format gives the empty text, and the last
// byte is zeroed after formatting, so a cut result stays terminated.
void FormatInto(char* szOut, size_t cchOut, const char* szFormat, va_list args) {
  if (!szOut) return;
  if (!szFormat) {
    szOut[0] = '\0';
    return;
  }
  std::vsnprintf(szOut, cchOut, szFormat, args);
  szOut[cchOut - 1] = '\0';
}
}  // namespace

HRESULT CopyStringCch(char* szDestination, const char* szSource, int iCapacity) {
  if (!szDestination || !szSource || iCapacity < 1) return E_INVALIDARG;
  // strncpy pads a short source with zeros but leaves a long one unterminated, which the next line
  // cuts: a capacity of 4 and "hello" give "hel".
  std::strncpy(szDestination, szSource, static_cast<size_t>(iCapacity));
  szDestination[iCapacity - 1] = '\0';
  return S_OK;
}

HRESULT HResultFromWin32(int iWin32Error) {
  // Zero and negative values, already HRESULTs, pass through unchanged; 5 gives 0x80070005, and
  // only the low 16 bits of a larger code are kept.
  if (iWin32Error <= 0) return static_cast<HRESULT>(iWin32Error);
  return static_cast<HRESULT>((static_cast<uint32_t>(iWin32Error) & 0x0000FFFFu) | 0x80070000u);
}

#define TOLVEK_FORMAT_STRING(name, capacity)          \
  void name(char* szOut, const char* szFormat, ...) { \
    va_list args;                                     \
    va_start(args, szFormat);                         \
    FormatInto(szOut, capacity, szFormat, args);      \
    va_end(args);                                     \
  }
TOLVEK_FORMAT_STRING(FormatString200, 200)
TOLVEK_FORMAT_STRING(FormatString100, 100)
TOLVEK_FORMAT_STRING(FormatString90, 90)
TOLVEK_FORMAT_STRING(FormatString50, 50)
#undef TOLVEK_FORMAT_STRING

void StrCopy256(char* szDestination, const char* szSource) {
  if (!szDestination) return;
  CopyStringCch(szDestination, szSource ? szSource : "", 256);
}
