// Command-line switches of the host program, looked for after the program's own path.
#include "config/CommandLineSwitches.h"

#include <cstring>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

const char* CommandLineArguments(const char* szCommandLine) {
  if (!szCommandLine) return "";
  const char* p = szCommandLine;
  if (*p == '"') {
    const char* szClose = std::strchr(p + 1, '"');
    p = szClose ? szClose + 1 : p + std::strlen(p);
  }
  while (*p && !IsBlank(*p)) ++p;
  return p;
}

bool HasCommandLineSwitch(const char* szCommandLine, const char* szSwitch) {
  return std::strstr(CommandLineArguments(szCommandLine), szSwitch) != nullptr;
}

std::string ConfigPathFromCommandLine(const char* szCommandLine) {
  const char* szArguments = CommandLineArguments(szCommandLine);
  const char* szSwitch = std::strstr(szArguments, "-sci");
  if (!szSwitch) szSwitch = std::strstr(szArguments, "/sci");
  std::string sPath;
  // The path starts after the switch and one separator character, when there is one.
  if (szSwitch && szSwitch[4] != '\0') {
    const char* p = szSwitch + 5;
    if (*p == '"') {
      const char* szClose = std::strchr(p + 1, '"');
      sPath.assign(p + 1, szClose ? szClose : p + std::strlen(p));
    } else {
      const char* szEnd = p;
      while (*szEnd && !IsBlank(*szEnd)) ++szEnd;
      sPath.assign(p, szEnd);
    }
  }
  return sPath.empty() ? "Config.sci" : sPath;
}
