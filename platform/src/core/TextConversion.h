// Conversions between wide texts (UTF-32 wchar_t on Linux) and UTF-8 inside the platform layer.
#pragma once

#include <string>

namespace TolvekPlatform {

std::string WideToUtf8(const wchar_t* s);
std::wstring Utf8ToWide(const char* s);

}  // namespace TolvekPlatform
