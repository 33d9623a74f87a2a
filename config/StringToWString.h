// StringToWString: a name in the system's 8-bit code page widened one character per byte.
#pragma once

#include <string>

// Same length as sText; bytes from 0x80 are read as Windows-1252.
std::wstring StringToWString(const std::string& sText);
