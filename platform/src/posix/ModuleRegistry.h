// The modules behind HMODULE values: the program, shared objects and resource-only PE libraries.
#pragma once

#include <string>

#include "platform/Win32Types.h"

namespace TolvekPlatform {

class CPeResourceImage;

// The resource directory of a module, or null with the Win32 error to report: the handle is
// unknown (ERROR_INVALID_HANDLE) or the module has no resource section
// (ERROR_RESOURCE_DATA_NOT_FOUND). Null as the handle names the program.
const CPeResourceImage* ResourceImageOf(HMODULE hModule, DWORD& dwError);

// Loads a library by a UTF-8 name (LoadLibrary's rules); bDataOnly accepts only PE files.
HMODULE LoadModuleUtf8(const std::string& sName, bool bDataOnly);

}  // namespace TolvekPlatform
