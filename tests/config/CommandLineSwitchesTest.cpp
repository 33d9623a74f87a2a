// Command-line switches: the path after "-sci" and switches found only after the program's path.
#include <gtest/gtest.h>

#include "config/CommandLineSwitches.h"

TEST(CommandLineSwitches, ConfigPathFollowsTheSwitchAndOneSeparator) {
  struct Row {
    const char* szCommandLine;
    const char* szPath;
  } rows[] = {
      {"Tolvek3D_KRV", "Config.sci"},
      {"Tolvek3D_KRV -sci Station2.sci", "Station2.sci"},
      {"Tolvek3D_KRV /sci Station2.sci -info", "Station2.sci"},
      {"Tolvek3D_KRV -sci=Station2.sci", "Station2.sci"},
      {"Tolvek3D_KRV /sci a.sci -sci b.sci", "b.sci"},
      {"Tolvek3D_KRV -sci", "Config.sci"},
      {"Tolvek3D_KRV -sci ", "Config.sci"},
      {"Tolvek3D_KRV -sci  Station2.sci", "Config.sci"},
      {"Tolvek3D_KRV -sci C:\\My Configs\\a.sci", "C:\\My"},
      // A quoted path is taken whole, blanks included, without its quotes.
      {"Tolvek3D_KRV -sci \"C:\\My Configs\\a.sci\" -info", "C:\\My Configs\\a.sci"},
      {"Tolvek3D_KRV -sci \"/home/trainer/my configs/a.sci", "/home/trainer/my configs/a.sci"},
      // The program's own path is not searched, quoted or not.
      {"/opt/science/Tolvek3D_KRV", "Config.sci"},
      {"/opt/science/Tolvek3D_KRV -info", "Config.sci"},
      {"\"/opt/my science/Tolvek3D_KRV\" -sci Station3.sci", "Station3.sci"},
      {"\"/opt/my -sci x/Tolvek3D_KRV\"", "Config.sci"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ConfigPathFromCommandLine(row.szCommandLine), row.szPath) << row.szCommandLine;
  EXPECT_EQ(ConfigPathFromCommandLine(nullptr), "Config.sci");
}

TEST(CommandLineSwitches, SwitchesAreFoundInTheArgumentsOnly) {
  struct Row {
    const char* szCommandLine;
    const char* szSwitch;
    bool bFound;
  } rows[] = {
      {"Tolvek3D_KRV -DoNotUse1stMonitor", "-DoNotUse1stMonitor", true},
      {"Tolvek3D_KRV /DoNotUse1stMonitor", "-DoNotUse1stMonitor", false},
      // A substring search: a switch inside a longer word counts.
      {"Tolvek3D_KRV -sci a.sci -information", "-info", true},
      {"Tolvek3D_KRV -Info", "-info", false},
      {"/opt/x-info/Tolvek3D_KRV", "-info", false},
      {"\"/opt/my apps/-info/Tolvek3D_KRV\" -sci a.sci", "-info", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(HasCommandLineSwitch(row.szCommandLine, row.szSwitch), row.bFound) << row.szCommandLine;
  EXPECT_STREQ(CommandLineArguments("\"/opt/my apps/Tolvek3D_KRV\" -info"), " -info");
}
