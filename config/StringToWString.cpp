// StringToWString: a name in the system's 8-bit code page widened one character per byte.
#include "config/StringToWString.h"

#include "platform/PathResolution.h"

std::wstring StringToWString(const std::string& sText) { return PlatformCp1252ToWide(sText); }
