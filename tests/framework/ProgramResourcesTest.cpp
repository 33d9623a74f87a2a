// Tests of the program's own resources: the menu, the accelerator keys and the icon it registers.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>

#include <string>
#include <vector>

#include "platform/Win32TestObservers.h"
#include "platform/Windows.h"
#include "framework/ProgramResourceIds.h"
#include "framework/ProgramResources.h"
#include "tests/support/DeviceTestSupport.h"

namespace {

// The buffer starts empty, so a failed lookup yields "". GetMenuStringA writes at most 63
// characters and a terminator.
std::string MenuText(HMENU hMenu, UINT uItem, UINT uFlags) {
  char sz[64] = "";
  GetMenuStringA(hMenu, uItem, sz, sizeof(sz), uFlags);
  return sz;
}

TEST(ProgramResources, MenuHasTheFileDropDownWithItsCommands) {
  // Resources are registered before the menu is loaded from the module handle.
  RegisterProgramResources();
  HMENU hMenu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU));
  ASSERT_NE(nullptr, hMenu);
  ASSERT_EQ(1, GetMenuItemCount(hMenu));
  EXPECT_EQ("&File", MenuText(hMenu, 0, MF_BYPOSITION));
  HMENU hFile = GetSubMenu(hMenu, 0);
  ASSERT_EQ(4, GetMenuItemCount(hFile));
  EXPECT_EQ(40002u, GetMenuItemID(hFile, 0));
  EXPECT_EQ("Config &display...", MenuText(hFile, 0, MF_BYPOSITION));
  EXPECT_EQ(40011u, GetMenuItemID(hFile, 1));
  EXPECT_EQ("Configure &input...\tF3", MenuText(hFile, 1, MF_BYPOSITION));
  // Configure input starts grayed. The item after it is a separator.
  EXPECT_EQ(static_cast<UINT>(MF_GRAYED), GetMenuState(hFile, 1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), GetMenuState(hFile, 2, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(40006u, GetMenuItemID(hFile, 3));
  EXPECT_EQ("E&xit\tESC", MenuText(hFile, 3, MF_BYPOSITION));
  // A state of 0 means the Exit item is enabled, unchecked and not a separator.
  EXPECT_EQ(0u, GetMenuState(hFile, 3, MF_BYPOSITION));
  DestroyMenu(hMenu);
}

// Collects the wParam of every WM_COMMAND the test window receives. It is never cleared, so it
// relies on this binary's accelerator test being its only writer.
std::vector<WPARAM> g_aCommands;

// Records commands, then passes every message, those included, on to the default handling.
LRESULT CALLBACK CommandRecorder(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_COMMAND) g_aCommands.push_back(wParam);
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

TEST(ProgramResources, EscapeAltEnterAndAltXAreTheAcceleratorKeys) {
  RegisterProgramResources();
  HWND hWnd = MakePlainTestWindow(0, 0, 10, 10);
  ASSERT_NE(nullptr, hWnd);
  // Replaces the window procedure, so the commands the accelerator table produces arrive in
  // g_aCommands.
  SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CommandRecorder));
  HACCEL hAccel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_ACCEL));
  ASSERT_NE(nullptr, hAccel);
  // Bit 29 of a key message's lParam is the context code, which Win32 sets while ALT is held.
  const LPARAM kAltDown = 1 << 29;
  MSG aKeys[] = {
      {hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}},
      {hWnd, WM_SYSKEYDOWN, VK_RETURN, kAltDown, 0, {0, 0}},
      {hWnd, WM_SYSKEYDOWN, 'X', kAltDown, 0, {0, 0}},
      {hWnd, WM_KEYDOWN, 'X', 0, 0, {0, 0}},  // no command
  };
  // A matched key sends WM_COMMAND with the command ID in the low word and 1 in the high word,
  // marking an accelerator. Esc and Alt+X both give 40006, which is the Exit item's ID; Alt+Enter
  // gives 40003; a plain X gives nothing.
  for (MSG& msg : aKeys) TranslateAcceleratorA(hWnd, hAccel, &msg);
  EXPECT_EQ(std::vector<WPARAM>({MAKEWPARAM(40006, 1), MAKEWPARAM(40003, 1), MAKEWPARAM(40006, 1)}),
            g_aCommands);
  DestroyAcceleratorTable(hAccel);
  DestroyWindow(hWnd);
}

TEST(ProgramResources, IconHasItsFourSizesAndIsTheApplicationIcon) {
  RegisterProgramResources();
  ASSERT_NE(nullptr, LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAIN_ICON)));
  const QList<QSize> sizes = {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
  // Registering the resources also gives the Qt application an icon in the four listed sizes.
  EXPECT_EQ(sizes, QGuiApplication::windowIcon().availableSizes());
  // The Qt icon is cleared first, so the next check shows that loading the stock application icon
  // puts the program's icon back.
  QGuiApplication::setWindowIcon(QIcon());
  ASSERT_NE(nullptr, LoadIconA(nullptr, IDI_APPLICATION));
  EXPECT_EQ(sizes, QGuiApplication::windowIcon().availableSizes());
}

}  // namespace
