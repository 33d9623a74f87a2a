// Win32-shaped menus, accelerator tables, icons, stock objects, dialogs and their controls.
#pragma once

#include "platform/Win32Types.h"
#include "platform/Win32Window.h"

// The program's own resources are those it registered (platform/ProgramResources.h); any
// instance handle finds them (the program's, or null).

// Menus. A window with a menu shows it as a drop-down when Alt is pressed and released alone
// or F10 is pressed; WM_ENTERMENULOOP and WM_EXITMENULOOP frame it, and a chosen item sends
// WM_COMMAND with its id (high word 0) to the window.
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_STRING 0x00000000L
#define MF_POPUP 0x00000010L
#define MF_SEPARATOR 0x00000800L

extern "C" {
TOLVEK_PLATFORM_EXPORT HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName);
TOLVEK_PLATFORM_EXPORT BOOL DestroyMenu(HMENU hMenu);
}

// Accelerator tables.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

extern "C" {
TOLVEK_PLATFORM_EXPORT HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName);
TOLVEK_PLATFORM_EXPORT BOOL DestroyAcceleratorTable(HACCEL hAccel);
// A key-down message (WM_KEYDOWN, or WM_SYSKEYDOWN with Alt) that matches an entry sends
// WM_COMMAND with the entry's command and high word 1 to hWnd and returns TRUE.
TOLVEK_PLATFORM_EXPORT int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
}

// Icons and stock objects.
typedef void* HGDIOBJ;
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define WHITE_BRUSH 0
#define GRAY_BRUSH 2
#define BLACK_BRUSH 4
#define NULL_BRUSH 5

extern "C" {
// Loading the program's icon makes it the icon of every window of the program.
TOLVEK_PLATFORM_EXPORT HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
TOLVEK_PLATFORM_EXPORT HGDIOBJ GetStockObject(int i);
}

// Dialogs and controls. A dialog runs modally in its own message loop; its procedure gets
// WM_INITDIALOG and WM_COMMAND (BN_CLICKED of buttons, CBN_SELCHANGE when the user picks a list
// item). Esc and the window's close button are IDCANCEL, Enter the default button.
typedef INT_PTR (*DLGPROC)(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

#define BN_CLICKED 0
#define CBN_SELCHANGE 1
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define CB_ERR (-1)
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_FINDSTRINGEXACT 0x0158

extern "C" {
TOLVEK_PLATFORM_EXPORT INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
TOLVEK_PLATFORM_EXPORT BOOL EndDialog(HWND hDlg, INT_PTR nResult);
TOLVEK_PLATFORM_EXPORT HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
TOLVEK_PLATFORM_EXPORT BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton,
                                             int nIDCheckButton);
TOLVEK_PLATFORM_EXPORT UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
TOLVEK_PLATFORM_EXPORT BOOL EnableWindow(HWND hWnd, BOOL bEnable);
}

#define LoadMenu LoadMenuA
#define LoadAccelerators LoadAcceleratorsA
#define TranslateAccelerator TranslateAcceleratorA
#define LoadIcon LoadIconA
#define DialogBoxParam DialogBoxParamA
#define DialogBox(hInstance, lpTemplate, hWndParent, lpDialogFunc) \
  DialogBoxParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0L)
