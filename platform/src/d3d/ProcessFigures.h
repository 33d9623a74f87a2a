// The process's own figures that frame statistics give: clocks, its start and its peak memory.
// Header-only, so that the benchmarks' bare window measures itself the same way.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace TolvekPlatform {

inline double Milliseconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The process's start on the boot-time clock, from /proc (in clock ticks since boot).
inline double ProcessStartMs() {
  std::ifstream in("/proc/self/stat");
  std::string sLine;
  std::getline(in, sLine);
  const size_t uEnd = sLine.rfind(')');
  if (uEnd == std::string::npos) return Milliseconds(CLOCK_BOOTTIME);
  std::istringstream fields(sLine.substr(uEnd + 2));
  std::string sField;
  // Fields after the command: state is field 3, starttime field 22.
  for (int i = 3; i <= 22 && fields >> sField; ++i) {
  }
  return std::strtod(sField.c_str(), nullptr) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

inline long PeakResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string sLine;
  while (std::getline(in, sLine))
    if (sLine.rfind("VmHWM:", 0) == 0) return std::strtol(sLine.c_str() + 6, nullptr, 10);
  return 0;
}

}  // namespace TolvekPlatform
