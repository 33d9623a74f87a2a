// Conversions between wide texts (UTF-32 wchar_t on Linux), UTF-8 and UTF-16.
#pragma once

#include <string>

#include "platform/PlatformExport.h"

// The UTF-8 form of a wide text up to its terminating zero; code points that have none
// (surrogates, values above U+10FFFF) become U+FFFD. A null pointer gives an empty text.
TOLVEK_PLATFORM_EXPORT std::string PlatformWideToUtf8(const wchar_t* szText);
