// The process's command line in the Windows form: building it from arguments and taking the program off.
#pragma once

#include <string>

namespace TolvekPlatform {

// The Windows form of argv: blank-separated, arguments holding blanks quoted.
std::string CommandLineFromArguments(int argc, char** argv);
// What WinMain receives: the line without the program's path and the blanks after it.
std::string ArgumentsAfterProgram(const std::string& sCommandLine);

}  // namespace TolvekPlatform
