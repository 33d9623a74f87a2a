// Monitors over the desktop's screens (QScreen), or over a fake list set by tests.
#include "Monitors.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/PlatformTestHooks.h"
#include "platform/Win32Core.h"
#include "platform/Win32Display.h"
#include "platform/Win32Window.h"
#include "platform/Win32TestObservers.h"

namespace TolvekPlatform {
namespace {

// g_fakeMutex guards g_fakeMonitors, which PlatformSetFakeMonitors writes and MonitorList reads;
// while the fake list is non-empty it replaces the desktop's screens.
std::mutex g_fakeMutex;
std::vector<SFakeMonitor> g_fakeMonitors;

// Handles are list positions plus one, so entry 0 gets handle 1 and no monitor's handle is null; a
// handle keeps naming the same monitor only while the list's order stays the same.
HMONITOR HandleOfIndex(size_t i) { return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(i + 1)); }

RECT RectOf(const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// Right and bottom edges are exclusive: with two 1920-wide monitors side by side, the point (1920,
// 0) lies on the second one, not the first.
bool Contains(const RECT& r, POINT pt) {
  return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// Rectangles that only touch or lie apart give 0; a monitor spanning 0..1920 and a window spanning
// 1800..2000 across, both 0..100 down, overlap 120 x 100 = 12000.
LONG OverlapArea(const RECT& a, const RECT& b) {
  const LONG w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const LONG h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return (w > 0 && h > 0) ? w * h : 0;
}

// Squared distance from a point to a rectangle (0 inside).
long long DistanceSquared(const RECT& r, POINT pt) {
  // Because the edges are exclusive, a point at x == right is already one column outside, hence
  // the +1: with right 1920 and x 1925, dx is 6.
  const long long dx = pt.x < r.left ? r.left - pt.x : (pt.x >= r.right ? pt.x - r.right + 1 : 0);
  const long long dy = pt.y < r.top ? r.top - pt.y : (pt.y >= r.bottom ? pt.y - r.bottom + 1 : 0);
  return dx * dx + dy * dy;
}

HMONITOR Fallback(const std::vector<SMonitorRecord>& monitors, DWORD dwFlags, POINT pt) {
  // No monitors, or MONITOR_DEFAULTTONULL, gives null; MONITOR_DEFAULTTOPRIMARY gives the front
  // entry; any other flag gives the nearest monitor, and on equal distances the earlier entry
  // wins.
  if (monitors.empty() || dwFlags == MONITOR_DEFAULTTONULL) return nullptr;
  if (dwFlags == MONITOR_DEFAULTTOPRIMARY) return monitors.front().hMonitor;
  const SMonitorRecord* nearest = &monitors.front();
  for (const SMonitorRecord& m : monitors)
    if (DistanceSquared(m.rcMonitor, pt) < DistanceSquared(nearest->rcMonitor, pt)) nearest = &m;
  return nearest->hMonitor;
}

}  // namespace

std::vector<SMonitorRecord> MonitorList() {
  // The list is built afresh on each call, so screens added or removed show up at once.
  std::vector<SMonitorRecord> out;
  {
    std::lock_guard<std::mutex> lock(g_fakeMutex);
    if (!g_fakeMonitors.empty()) {
      // A fake list is given primary-first or not; the primary goes first as with real screens.
      std::vector<SFakeMonitor> ordered;
      for (const SFakeMonitor& f : g_fakeMonitors)
        if (f.bPrimary) ordered.push_back(f);
      for (const SFakeMonitor& f : g_fakeMonitors)
        if (!f.bPrimary) ordered.push_back(f);
      for (const SFakeMonitor& f : ordered) {
        SMonitorRecord r;
        r.rcMonitor = f.rcMonitor;
        // A fake work area with zero or negative width falls back to the whole monitor rectangle.
        r.rcWork = (f.rcWork.right > f.rcWork.left) ? f.rcWork : f.rcMonitor;
        r.bPrimary = f.bPrimary;
        r.iRefreshRate = f.iRefreshRate;
        r.iBitsPerPixel = f.iBitsPerPixel;
        out.push_back(r);
      }
    }
  }
  // The desktop's screens are read only when no fake list is set and the application is a
  // QGuiApplication; under a plain QCoreApplication the list stays empty.
  if (out.empty() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
      // The primary screen is moved to the front, so that handle 1 names it.
      screens.removeAll(primary);
      screens.prepend(primary);
    }
    for (QScreen* s : screens) {
      SMonitorRecord r;
      r.rcMonitor = RectOf(s->geometry());
      r.rcWork = RectOf(s->availableGeometry());
      r.bPrimary = s == primary;
      r.iRefreshRate = qRound(s->refreshRate());
      // Depths of 24 bits or more are reported as 32 bits per pixel; lower depths are reported as
      // they are.
      r.iBitsPerPixel = s->depth() >= 24 ? 32 : s->depth();
      out.push_back(r);
    }
  }
  // Handles, sizes and device names are given after the ordering, from the position: the third
  // entry gets handle 3 and the device name with DISPLAY3.
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].hMonitor = HandleOfIndex(i);
    out[i].iWidth = out[i].rcMonitor.right - out[i].rcMonitor.left;
    out[i].iHeight = out[i].rcMonitor.bottom - out[i].rcMonitor.top;
    char device[32];
    std::snprintf(device, sizeof device, "\\\\.\\DISPLAY%zu", i + 1);
    out[i].sDevice = device;
  }
  return out;
}

bool FindMonitor(HMONITOR hMonitor, SMonitorRecord& record) {
  // Builds the whole list for a single lookup; a handle beyond the current count finds nothing.
  for (const SMonitorRecord& m : MonitorList())
    if (m.hMonitor == hMonitor) {
      record = m;
      return true;
    }
  return false;
}

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

void PlatformSetFakeMonitors(const std::vector<SFakeMonitor>& monitors) {
  std::lock_guard<std::mutex> lock(g_fakeMutex);
  g_fakeMonitors = monitors;
}

HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags) {
  const std::vector<SMonitorRecord> monitors = MonitorList();
  // A point on no monitor goes to the fallback that dwFlags chooses.
  for (const SMonitorRecord& m : monitors)
    if (Contains(m.rcMonitor, pt)) return m.hMonitor;
  return Fallback(monitors, dwFlags, pt);
}

// The monitor that the rectangle overlaps most, or dwFlags' fallback.
static HMONITOR MonitorOfRect(LPCRECT lprc, DWORD dwFlags) {
  // A null rectangle gives null whatever dwFlags asks for.
  if (!lprc) return nullptr;
  const std::vector<SMonitorRecord> monitors = MonitorList();
  const SMonitorRecord* best = nullptr;
  LONG bestArea = 0;
  for (const SMonitorRecord& m : monitors) {
    const LONG area = OverlapArea(m.rcMonitor, *lprc);
    // Only a strictly larger overlap replaces the best, so on equal overlaps the earlier entry
    // (the primary first) wins.
    if (area > bestArea) {
      best = &m;
      bestArea = area;
    }
  }
  if (best) return best->hMonitor;
  // With no overlap at all, the rectangle's centre picks the fallback: (2000, 0, 2100, 100) uses
  // the point (2050, 50).
  return Fallback(monitors, dwFlags, POINT{(lprc->left + lprc->right) / 2, (lprc->top + lprc->bottom) / 2});
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
  RECT rc;
  if (!GetWindowRect(hwnd, &rc)) return nullptr;
  return MonitorOfRect(&rc, dwFlags);
}

BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
  SMonitorRecord m;
  // cbSize must be the size of either the plain or the extended structure; anything else fails
  // before the handle is looked at.
  if (!lpmi || (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEXA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!FindMonitor(hMonitor, m)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  lpmi->rcMonitor = m.rcMonitor;
  lpmi->rcWork = m.rcWork;
  lpmi->dwFlags = m.bPrimary ? MONITORINFOF_PRIMARY : 0;
  if (lpmi->cbSize == sizeof(MONITORINFOEXA)) {
    auto* ex = static_cast<LPMONITORINFOEXA>(lpmi);
    // The device name is cut to CCHDEVICENAME - 1 characters and always terminated.
    std::strncpy(ex->szDevice, m.sDevice.c_str(), CCHDEVICENAME - 1);
    ex->szDevice[CCHDEVICENAME - 1] = '\0';
  }
  return TRUE;
}

int GetSystemMetrics(int nIndex) {
  const std::vector<SMonitorRecord> monitors = MonitorList();
  // With no monitors, every index answers 0.
  if (monitors.empty()) return 0;
  // The bounding box of all the monitors: a 1920x1080 monitor at (0, 0) and a 1280x1024 one at
  // (-1280, 0) give left -1280, width 3200 and height 1080.
  RECT all = monitors.front().rcMonitor;
  for (const SMonitorRecord& m : monitors) {
    all.left = std::min(all.left, m.rcMonitor.left);
    all.top = std::min(all.top, m.rcMonitor.top);
    all.right = std::max(all.right, m.rcMonitor.right);
    all.bottom = std::max(all.bottom, m.rcMonitor.bottom);
  }
  switch (nIndex) {
    case SM_CXSCREEN:
      // The screen size is the front entry's size, which is the primary's whenever a monitor is
      // marked primary.
      return monitors.front().iWidth;
    case SM_CYSCREEN:
      return monitors.front().iHeight;
    case SM_XVIRTUALSCREEN:
      return all.left;
    case SM_YVIRTUALSCREEN:
      return all.top;
    case SM_CXVIRTUALSCREEN:
      return all.right - all.left;
    case SM_CYVIRTUALSCREEN:
      return all.bottom - all.top;
    case SM_CMONITORS:
      return static_cast<int>(monitors.size());
    default:
      return 0;
  }
}
