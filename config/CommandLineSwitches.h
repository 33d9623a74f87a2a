// Command-line switches of the host program, looked for after the program's own path.
#pragma once

#include <string>

// The arguments of a command line: the text after the program's path, which may be quoted.
// Switches are searched there only, so a folder such as "/opt/science/" is never taken for one.
const char* CommandLineArguments(const char* szCommandLine);

// True when szSwitch occurs anywhere in the arguments (plain, case-sensitive substring search).
bool HasCommandLineSwitch(const char* szCommandLine, const char* szSwitch);

// The configuration path: the text that follows "-sci" (else "/sci") and one separator
// character, up to the next blank; a path in double quotes is taken whole, without its quotes.
// "Config.sci" when there is no such switch or the text is empty.
std::string ConfigPathFromCommandLine(const char* szCommandLine);
