// Win32-shaped monitors: enumeration, the monitor at a point or window, monitor rectangles.
#pragma once

#include "platform/Win32Types.h"

// Monitors are the desktop's screens, the primary one first (tests may supply a fake list,
// see PlatformTestHooks.h). A monitor handle stays the same for the same place in the list.

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#define CCHDEVICENAME 32

typedef struct tagMONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;

typedef struct tagMONITORINFOEXA : public tagMONITORINFO {
  CHAR szDevice[CCHDEVICENAME];
} MONITORINFOEXA, *LPMONITORINFOEXA;

typedef BOOL (*MONITORENUMPROC)(HMONITOR hMonitor, HDC hdc, LPRECT lprcMonitor, LPARAM dwData);

// GetSystemMetrics indices the layer answers; any other index gives 0.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

extern "C" {

TOLVEK_PLATFORM_EXPORT HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags);
// Fills MONITORINFO, or MONITORINFOEXA when cbSize says so (device names "\\.\DISPLAY1", ...).
TOLVEK_PLATFORM_EXPORT BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi);
TOLVEK_PLATFORM_EXPORT int GetSystemMetrics(int nIndex);

}  // extern "C"

#define GetMonitorInfo GetMonitorInfoA
#define MONITORINFOEX MONITORINFOEXA
#define LPMONITORINFOEX LPMONITORINFOEXA
