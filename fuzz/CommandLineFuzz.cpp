// Fuzz target of the command line's switches: the input is the process's arguments as the system hands
// them over (the program's path first, each argument ended by a zero byte), made into the Windows form of
// the command line as the program entry makes it, and searched for every switch the host reads.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/CommandLineSwitches.h"
#include "core/CommandLine.h"
#include "framework/CHostConfig.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // The arguments as /proc/self/cmdline gives them: zero-ended, the last one perhaps not.
  std::vector<std::string> asArguments;
  const char* p = reinterpret_cast<const char*>(pData);
  for (size_t i = 0; i < nSize;) {
    const void* pEnd = std::memchr(p + i, '\0', nSize - i);
    const size_t n = pEnd ? size_t(static_cast<const char*>(pEnd) - (p + i)) : nSize - i;
    asArguments.emplace_back(p + i, n);
    i += n + 1;
  }
  if (asArguments.empty()) asArguments.emplace_back("Tolvek3D_KRV");
  std::vector<char*> apArguments;
  for (std::string& s : asArguments) apArguments.push_back(&s[0]);
  apArguments.push_back(nullptr);

  // As the program entry: the Windows form of the line, and what WinMain receives of it.
  const std::string sCommandLine =
      TolvekPlatform::CommandLineFromArguments(int(asArguments.size()), apArguments.data());
  PlatformSetCommandLine(sCommandLine);
  const std::string sArguments = TolvekPlatform::ArgumentsAfterProgram(sCommandLine);
  (void)sArguments;
  // The wide form is made from the line's UTF-8 (or any other bytes).
  const wchar_t* szWide = GetCommandLineW();
  (void)szWide;

  // As the application's constructor: the configuration path, refused when it does not fit.
  const char* szCommandLine = GetCommandLineA();
  static CHostConfig s_Config;
  const std::string sPath = ConfigPathFromCommandLine(szCommandLine);
  if (sPath.size() < sizeof(s_Config.sConfigPath)) std::strcpy(s_Config.sConfigPath, sPath.c_str());
  // The switches of the configuration reader, the information files and the plug-in binding.
  for (const char* szSwitch :
       {"-DoNotUse1stMonitor", "/DoNotUse1stMonitor", "-info", "/info", "-ignoreversion", "/ignoreversion"})
    HasCommandLineSwitch(szCommandLine, szSwitch);
  return 0;
}
