// Win32 calls the program does not make, through which tests read back what the layer built:
// windows and their focus, dialog controls, menus and monitors.
#pragma once

#include "platform/Win32Types.h"

extern "C" {

TOLVEK_PLATFORM_EXPORT BOOL IsWindow(HWND hWnd);
TOLVEK_PLATFORM_EXPORT BOOL IsWindowVisible(HWND hWnd);
TOLVEK_PLATFORM_EXPORT int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
TOLVEK_PLATFORM_EXPORT HWND GetFocus();
TOLVEK_PLATFORM_EXPORT HWND GetActiveWindow();
TOLVEK_PLATFORM_EXPORT BOOL SetForegroundWindow(HWND hWnd);
TOLVEK_PLATFORM_EXPORT HMENU GetSubMenu(HMENU hMenu, int nPos);
// -1 for a handle that names no menu.
TOLVEK_PLATFORM_EXPORT int GetMenuItemCount(HMENU hMenu);
// The command of the item at nPos; -1 for a drop-down or a separator (0 for a separator).
TOLVEK_PLATFORM_EXPORT UINT GetMenuItemID(HMENU hMenu, int nPos);
TOLVEK_PLATFORM_EXPORT int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
// MF_GRAYED, MF_SEPARATOR and MF_POPUP of the item; (UINT)-1 when there is none.
TOLVEK_PLATFORM_EXPORT UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
TOLVEK_PLATFORM_EXPORT int GetDlgCtrlID(HWND hWnd);
TOLVEK_PLATFORM_EXPORT BOOL IsWindowEnabled(HWND hWnd);
TOLVEK_PLATFORM_EXPORT HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);

}  // extern "C"
