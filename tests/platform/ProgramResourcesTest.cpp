// Tests of the program's own resources: menu 141, accelerator table 113, icon 101 and dialog 144.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>

#include <string>
#include <vector>

#include "platform/PlatformDialogTestHooks.h"
#include "platform/Windows.h"
#include "WindowTestSupport.h"

namespace {

std::string MenuText(HMENU hMenu, UINT uItem, UINT uFlags) {
  char sz[64] = "";
  GetMenuStringA(hMenu, uItem, sz, sizeof(sz), uFlags);
  return sz;
}

TEST(ProgramResources, MenuHasTheFileDropDownWithItsCommands) {
  HMENU hMenu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(141));
  ASSERT_NE(nullptr, hMenu);
  ASSERT_EQ(1, GetMenuItemCount(hMenu));
  EXPECT_EQ("&File", MenuText(hMenu, 0, MF_BYPOSITION));
  HMENU hFile = GetSubMenu(hMenu, 0);
  ASSERT_NE(nullptr, hFile);
  ASSERT_EQ(4, GetMenuItemCount(hFile));
  EXPECT_EQ(40002u, GetMenuItemID(hFile, 0));
  EXPECT_EQ("Config &display...", MenuText(hMenu, 40002, MF_BYCOMMAND));
  EXPECT_EQ("Configure &input...\tF3", MenuText(hFile, 1, MF_BYPOSITION));
  EXPECT_EQ(static_cast<UINT>(MF_GRAYED), GetMenuState(hMenu, 40011, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), GetMenuState(hFile, 2, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ("E&xit\tESC", MenuText(hFile, 40006, MF_BYCOMMAND));
  EXPECT_EQ(0u, GetMenuState(hMenu, 40006, MF_BYCOMMAND));
  EXPECT_TRUE(DestroyMenu(hMenu));
  EXPECT_FALSE(DestroyMenu(hMenu));
  EXPECT_EQ(nullptr, LoadMenuA(nullptr, MAKEINTRESOURCEA(142)));
}

TEST(ProgramResources, IconIsTheProgramsWindowIcon) {
  HICON hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
  ASSERT_NE(nullptr, hIcon);
  EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
  EXPECT_FALSE(QGuiApplication::windowIcon().availableSizes().isEmpty());
  EXPECT_EQ(nullptr, LoadIconA(nullptr, MAKEINTRESOURCEA(102)));
  EXPECT_NE(nullptr, GetStockObject(BLACK_BRUSH));
}

class Accelerators : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hWnd = MakeRecordingWindow();
    m_hAccel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(113));
    ASSERT_NE(nullptr, m_hAccel);
    Received().clear();
  }
  void TearDown() override { EXPECT_TRUE(DestroyAcceleratorTable(m_hAccel)); }
  // The command the key message became, 0 when it was not translated.
  WPARAM Translate(UINT uMsg, WPARAM vk, LPARAM lParam) {
    Received().clear();
    MSG msg = {m_hWnd, uMsg, vk, lParam, 0, {0, 0}};
    if (!TranslateAcceleratorA(m_hWnd, m_hAccel, &msg)) return 0;
    auto commands = ReceivedOf({WM_COMMAND});
    EXPECT_EQ(1u, commands.size());
    return commands.empty() ? 0 : commands[0].wParam;
  }
  CWindowTestScope m_Scope;
  HWND m_hWnd = nullptr;
  HACCEL m_hAccel = nullptr;
};

TEST_F(Accelerators, EscapeAltEnterAndAltXBecomeCommands) {
  const LPARAM kAltDown = 1 << 29;
  EXPECT_EQ(MAKEWPARAM(40006, 1), Translate(WM_KEYDOWN, VK_ESCAPE, 0));
  EXPECT_EQ(MAKEWPARAM(40003, 1), Translate(WM_SYSKEYDOWN, VK_RETURN, kAltDown));
  EXPECT_EQ(MAKEWPARAM(40006, 1), Translate(WM_SYSKEYDOWN, 'X', kAltDown));
  EXPECT_EQ(0u, Translate(WM_KEYDOWN, VK_RETURN, 0));
  EXPECT_EQ(0u, Translate(WM_KEYDOWN, 'X', 0));
  EXPECT_EQ(0u, Translate(WM_KEYUP, VK_ESCAPE, 0));
  EXPECT_EQ(0u, Translate(WM_CHAR, 27, 0));
}

INT_PTR CALLBACK RecordingDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  Received().push_back({hDlg, uMsg, wParam, lParam});
  if (uMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    EndDialog(hDlg, LOWORD(wParam));
  return uMsg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST(Dialogs, AutoPolicyCancelsADialogNobodyDrives) {
  CWindowTestScope scope;
  Received().clear();
  EXPECT_EQ(IDCANCEL, DialogBoxParamA(nullptr, MAKEINTRESOURCEA(144), nullptr, RecordingDialogProc, 77));
  ASSERT_FALSE(Received().empty());
  EXPECT_EQ(static_cast<UINT>(WM_INITDIALOG), Received()[0].uMsg);
  EXPECT_EQ(77, Received()[0].lParam);
  EXPECT_EQ(-1, DialogBoxParamA(nullptr, MAKEINTRESOURCEA(145), nullptr, RecordingDialogProc, 0));
}

TEST(Dialogs, ListsKeepItemsDataAndSelectionAsListControlsDo) {
  CWindowTestScope scope;
  INT_PTR iResult = 0;
  PlatformSetDialogDriver([&](HWND hDlg) {
    HWND hList = GetDlgItem(hDlg, 1002);
    ASSERT_NE(nullptr, hList);
    EXPECT_EQ(1002, GetDlgCtrlID(hList));
    // Adding does not select, not even into an empty list.
    EXPECT_EQ(0, SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta")));
    EXPECT_EQ(1, SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha")));
    EXPECT_EQ(CB_ERR, SendMessageA(hList, CB_GETCURSEL, 0, 0));
    SendMessageA(hList, CB_SETITEMDATA, 1, 0x12345678);
    EXPECT_EQ(1, SendMessageA(hList, CB_SETCURSEL, 1, 0));
    EXPECT_EQ(0x12345678, SendMessageA(hList, CB_GETITEMDATA, 1, 0));
    EXPECT_EQ(1, SendMessageA(hList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>("ALPHA")));
    // A sorted list (the resolutions) places items in text order and keeps the selection.
    HWND hSorted = GetDlgItem(hDlg, 1004);
    SendMessageA(hSorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("800 by 600"));
    SendMessageA(hSorted, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(0, SendMessageA(hSorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1024 by 768")));
    EXPECT_EQ(1, SendMessageA(hSorted, CB_GETCURSEL, 0, 0));
    char szText[32] = "";
    EXPECT_EQ(11, SendMessageA(hSorted, CB_GETLBTEXTLEN, 0, 0));
    SendMessageA(hSorted, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(szText));
    EXPECT_STREQ("1024 by 768", szText);
    SendMessageA(hSorted, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(0, SendMessageA(hSorted, CB_GETCOUNT, 0, 0));
    // Radio buttons and enabling.
    CheckRadioButton(hDlg, 1016, 1018, 1018);
    EXPECT_EQ(static_cast<UINT>(BST_CHECKED), IsDlgButtonChecked(hDlg, 1018));
    EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), IsDlgButtonChecked(hDlg, 1016));
    EXPECT_FALSE(EnableWindow(hList, FALSE));
    EXPECT_FALSE(IsWindowEnabled(hList));
    EXPECT_TRUE(EnableWindow(hList, TRUE));
    PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
  });
  iResult = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(144), nullptr, RecordingDialogProc, 0);
  PlatformSetDialogDriver(nullptr);
  EXPECT_EQ(IDOK, iResult);
}

}  // namespace
