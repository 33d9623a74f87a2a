// Path resolution for files named the Windows way, and Windows-1252 text conversion.
#pragma once

#include <string>

#include "platform/Win32Types.h"

// The path to open for a name written on Windows: "\" becomes "/", and when the exact path
// does not exist, each component is matched without regard to case. A name that is not UTF-8
// is taken as Windows-1252 text (as configurations and scene descriptions are). When no match
// exists, the "/" form of the name is returned, so the caller's open fails and reports its
// own error.
TOLVEK_PLATFORM_EXPORT std::string PlatformResolvePath(const std::string& sPath);

// Texts in the system 8-bit code page (Windows-1252) to and from UTF-8.
TOLVEK_PLATFORM_EXPORT std::string PlatformCp1252ToUtf8(const std::string& sText);
// Characters without a Windows-1252 form become '?'.
TOLVEK_PLATFORM_EXPORT std::string PlatformUtf8ToCp1252(const std::string& sText);
// Windows-1252 text as wide text, one character per byte (a zero byte too), so the result has
// the length of sText.
TOLVEK_PLATFORM_EXPORT std::wstring PlatformCp1252ToWide(const std::string& sText);
