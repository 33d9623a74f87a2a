// The process's command line in the Windows form: building it from arguments and taking the program off.
#pragma once

#include <string>

#include "platform/PlatformExport.h"

namespace TolvekPlatform {

// The Windows form of argv: blank-separated, arguments holding blanks quoted. Exported for the
// command line's fuzz target, which drives the program entry's steps.
TOLVEK_PLATFORM_EXPORT std::string CommandLineFromArguments(int argc, char** argv);
// What WinMain receives: the line without the program's path and the blanks after it.
TOLVEK_PLATFORM_EXPORT std::string ArgumentsAfterProgram(const std::string& sCommandLine);

}  // namespace TolvekPlatform
