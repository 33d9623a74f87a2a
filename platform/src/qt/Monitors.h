// The monitors the layer reports: the desktop's screens, or the fake list a test has set.
#pragma once

#include <string>
#include <vector>

#include "platform/Win32Types.h"

namespace TolvekPlatform {

struct SMonitorRecord {
  HMONITOR hMonitor = nullptr;
  RECT rcMonitor{};
  RECT rcWork{};
  bool bPrimary = false;
  std::string sDevice;  // "\\.\DISPLAY1", ...
  int iWidth = 0, iHeight = 0;
  int iRefreshRate = 60;
  int iBitsPerPixel = 32;
};

// The monitors, the primary one first; the handle of entry i is the same for every call.
std::vector<SMonitorRecord> MonitorList();
// The entry of a handle; false when the handle names no current monitor.
bool FindMonitor(HMONITOR hMonitor, SMonitorRecord& record);

}  // namespace TolvekPlatform
