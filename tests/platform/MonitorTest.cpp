// Monitors: the desktop's screens, and a fake desktop set by the test hook.
#include <gtest/gtest.h>

#include <vector>

#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"

namespace {
// A desktop of three monitors; the primary one is in the middle of the list.
std::vector<SFakeMonitor> ThreeMonitors() {
  SFakeMonitor left, primary, right;
  // The left monitor lies before the origin, so the virtual screen runs from x -1280 to the right
  // monitor's 3840, which makes it 5120 wide.
  left.rcMonitor = {-1280, 0, 0, 1024};
  primary.rcMonitor = {0, 0, 1920, 1080};
  // Only the primary gets a work area; the test expects a monitor without one to report its whole
  // rectangle as the work area.
  primary.rcWork = {0, 0, 1920, 1040};
  primary.bPrimary = true;
  right.rcMonitor = {1920, 0, 3840, 1200};
  return {left, primary, right};
}

// The monitor that holds the point.
HMONITOR MonitorAt(LONG x, LONG y) { return MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL); }

RECT MonitorRect(HMONITOR h) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoA(h, &info);
  return info.rcMonitor;
}

// Installs the fake list for one test's scope and sets the empty list again on destruction, so
// later tests see the desktop's own screens.
struct CFakeDesktop {
  explicit CFakeDesktop(const std::vector<SFakeMonitor>& m) { PlatformSetFakeMonitors(m); }
  ~CFakeDesktop() { PlatformSetFakeMonitors({}); }
};
}  // namespace

TEST(Monitors, FakeDesktopIsReportedWithItsPrimary) {
  CFakeDesktop desktop(ThreeMonitors());
  // Each point picks one monitor: (100,100) the primary, (-5,1000) the left one, which reaches
  // down to 1024, and (1920,1199) the right one, because x 1920 is past the primary's right edge
  // and y 1199 is the right monitor's last row.
  const std::vector<std::pair<HMONITOR, RECT>> found = {
      {MonitorAt(100, 100), {}}, {MonitorAt(-5, 1000), {}}, {MonitorAt(1920, 1199), {}}};
  EXPECT_EQ(MonitorRect(found[0].first).right, 1920);
  EXPECT_EQ(MonitorRect(found[1].first).left, -1280);
  EXPECT_EQ(MonitorRect(found[2].first).left, 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 3);
  // SM_CXSCREEN follows the primary even though it is second in the list.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 5120);

  MONITORINFOEXA info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(found[0].first, &info));
  EXPECT_EQ(info.dwFlags, (DWORD)MONITORINFOF_PRIMARY);
  EXPECT_EQ(info.rcWork.bottom, 1040);
  EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY1");
  MONITORINFO plain{};
  plain.cbSize = sizeof plain;
  ASSERT_TRUE(GetMonitorInfoA(found[2].first, &plain));
  EXPECT_EQ(plain.dwFlags, 0u);
  EXPECT_EQ(plain.rcWork.bottom, 1200);  // no work area given: the whole monitor
}

TEST(Monitors, MonitorFromPointFollowsTheDefaultFlags) {
  CFakeDesktop desktop(ThreeMonitors());
  const std::vector<std::pair<HMONITOR, RECT>> m = {
      {MonitorAt(100, 100), {}}, {MonitorAt(-5, 1000), {}}, {MonitorAt(1920, 1199), {}}};
  ASSERT_NE(m[0].first, m[1].first);
  ASSERT_NE(m[1].first, m[2].first);
  // (-600,1100) is 76 below the left monitor, whose bottom is 1024, and 600 left of the primary,
  // so the nearest is the left one; (5000,10) is nearest the right monitor, which ends at 3840.
  struct Row {
    POINT pt;
    DWORD dwFlags;
    HMONITOR hExpected;
  } rows[] = {
      {{100, 100}, MONITOR_DEFAULTTONULL, m[0].first},
      {{-5, 1000}, MONITOR_DEFAULTTONULL, m[1].first},
      {{1920, 1199}, MONITOR_DEFAULTTONULL, m[2].first},
      {{-600, 1100}, MONITOR_DEFAULTTONULL, nullptr},
      {{-600, 1100}, MONITOR_DEFAULTTOPRIMARY, m[0].first},
      {{-600, 1100}, MONITOR_DEFAULTTONEAREST, m[1].first},
      {{5000, 10}, MONITOR_DEFAULTTONEAREST, m[2].first},
  };
  for (const Row& row : rows)
    EXPECT_EQ(MonitorFromPoint(row.pt, row.dwFlags), row.hExpected) << row.pt.x << "," << row.pt.y;
}

TEST(Monitors, DesktopScreensAreReportedWithoutAFakeList) {
  // Clearing the fake list brings back the real desktop, whose layout is unknown, so only loose
  // bounds are checked.
  PlatformSetFakeMonitors({});
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
  EXPECT_EQ(info.dwFlags, (DWORD)MONITORINFOF_PRIMARY);
  EXPECT_GT(info.rcMonitor.right - info.rcMonitor.left, 0);
  EXPECT_GE(GetSystemMetrics(SM_CMONITORS), 1);
}
