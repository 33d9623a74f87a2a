// Win32-shaped windows and their message loop: classes, windows, messages, timers, painting.
#pragma once

#include "platform/Win32Types.h"

// A window is a desktop window of the layer (OpenGL-capable, so that a device can render
// into it), registered under an HWND with its class's window procedure. Desktop events
// become the documented messages: WM_SIZE, WM_MOVE, WM_PAINT, WM_CLOSE (through
// WM_SYSCOMMAND/SC_CLOSE), WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS, mouse
// buttons, moves and the wheel, keys with virtual-key codes (WM_CHAR through
// TranslateMessage), WM_TIMER, and WM_ENTERSIZEMOVE/WM_EXITSIZEMOVE around a resize made
// on the desktop. Messages are served by PeekMessage and GetMessage in the order the events
// happened; sent messages (and the window-state messages of desktop events) are delivered
// before a queued message is returned, paints and timers when nothing else is waiting.
// Windows and their messages belong to the thread that runs the Qt application object;
// PostMessage and SendMessage may be called from any thread.

typedef LRESULT (*WNDPROC)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);
typedef BOOL (*WNDENUMPROC)(HWND hWnd, LPARAM lParam);

typedef struct tagWNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA, *LPWNDCLASSEXA;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

// Messages (documented values).
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_INITMENU 0x0116
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_XBUTTONDBLCLK 0x020D
#define WM_MOUSEHWHEEL 0x020E
#define WM_MOUSELAST 0x020E
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_POWERBROADCAST 0x0218
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_TOUCH 0x0240
#define WM_POINTERUPDATE 0x0245
#define WM_POINTERDOWN 0x0246
#define WM_POINTERUP 0x0247
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_SIZE
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
// WM_ACTIVATE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// WM_NCHITTEST
#define HTNOWHERE 0
#define HTCLIENT 1
// WM_SYSCOMMAND
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_MONITORPOWER 0xF170
// WM_POWERBROADCAST
#define PBT_APMQUERYSUSPEND 0x0000
#define PBT_APMRESUMESUSPEND 0x0007
// WM_XBUTTON*: high word of wParam
#define XBUTTON1 0x0001
#define XBUTTON2 0x0002
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))
#define GET_XBUTTON_WPARAM(wParam) (HIWORD(wParam))

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_APPWINDOW 0x00040000L
// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
// SetWindowPos
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(intptr_t)-1)
#define HWND_NOTOPMOST ((HWND)(intptr_t)-2)
#define HWND_MESSAGE ((HWND)(intptr_t)-3)
// Get/SetWindowLong
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWL_ID (-12)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
// PeekMessage
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))

extern "C" {

// Window classes, looked up by name without regard to case (or by the atom).
TOLVEK_PLATFORM_EXPORT ATOM RegisterClassExA(const WNDCLASSEXA* lpwcx);

// Creation sends WM_NCCREATE, WM_CREATE (-1 refuses the window), WM_SIZE and WM_MOVE. The
// size is the whole window's, as on Windows; a bordered window's client area is the part
// the desktop's frame leaves. For a window without WS_CHILD, hWndParent is its owner.
TOLVEK_PLATFORM_EXPORT HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                            HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                                            LPVOID lpParam);
// Sends WM_DESTROY and WM_NCDESTROY (owned and child windows go first), kills the window's
// timers and drops its queued messages.
TOLVEK_PLATFORM_EXPORT BOOL DestroyWindow(HWND hWnd);
// Returns whether the window was visible before.
TOLVEK_PLATFORM_EXPORT BOOL ShowWindow(HWND hWnd, int nCmdShow);
TOLVEK_PLATFORM_EXPORT BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                                         UINT uFlags);
// The window's rectangle in screen coordinates; the client rectangle from (0, 0).
TOLVEK_PLATFORM_EXPORT BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
TOLVEK_PLATFORM_EXPORT BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
TOLVEK_PLATFORM_EXPORT BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
TOLVEK_PLATFORM_EXPORT LONG GetWindowLongA(HWND hWnd, int nIndex);
TOLVEK_PLATFORM_EXPORT LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
// Indices GWLP_*, or a byte offset into the class's window extra bytes.
TOLVEK_PLATFORM_EXPORT LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
TOLVEK_PLATFORM_EXPORT LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// Calls lpfn with every top-level (not WS_CHILD) window the thread created, in creation order
// (Windows walks them in z-order), until lpfn returns FALSE; FALSE when it stopped early.
TOLVEK_PLATFORM_EXPORT BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);
TOLVEK_PLATFORM_EXPORT HWND GetParent(HWND hWnd);
TOLVEK_PLATFORM_EXPORT HMENU GetMenu(HWND hWnd);
// Records the window's menu; drawing a menu bar is left to the menu's owner.
TOLVEK_PLATFORM_EXPORT BOOL SetMenu(HWND hWnd, HMENU hMenu);

// Painting: an invalid window gets WM_PAINT when nothing else waits; BeginPaint (or
// DefWindowProc's handling of WM_PAINT) makes it valid. BeginPaint's hdc is a device context
// of the window (Win32Gdi.h) that EndPaint releases.
TOLVEK_PLATFORM_EXPORT BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
TOLVEK_PLATFORM_EXPORT BOOL UpdateWindow(HWND hWnd);
TOLVEK_PLATFORM_EXPORT HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
TOLVEK_PLATFORM_EXPORT BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// The message loop. Both first let Qt handle its pending events (its widgets and timers run
// in the same loop); GetMessage then waits for a message and returns 0 for WM_QUIT, -1 for
// a bad argument.
TOLVEK_PLATFORM_EXPORT BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                                         UINT wRemoveMsg);
TOLVEK_PLATFORM_EXPORT BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Posts WM_CHAR (WM_SYSCHAR) for the character a key-down message typed, as the next message.
TOLVEK_PLATFORM_EXPORT BOOL TranslateMessage(const MSG* lpMsg);
// Calls the window procedure (the timer procedure for WM_TIMER with one) and returns its result.
TOLVEK_PLATFORM_EXPORT LRESULT DispatchMessageA(const MSG* lpMsg);
// A null window posts to the thread's queue.
TOLVEK_PLATFORM_EXPORT BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Calls the window procedure now; from another thread, waits until the window's thread
// takes the message in its loop.
TOLVEK_PLATFORM_EXPORT LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
TOLVEK_PLATFORM_EXPORT void PostQuitMessage(int nExitCode);
// The default handling: WM_CLOSE destroys the window, SC_CLOSE sends WM_CLOSE, Alt+F4 sends
// SC_CLOSE, WM_PAINT validates, WM_NCCREATE and WM_ERASEBKGND answer TRUE, WM_NCHITTEST
// HTCLIENT, WM_SETCURSOR sets the class's cursor; everything else 0.
TOLVEK_PLATFORM_EXPORT LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
TOLVEK_PLATFORM_EXPORT LPARAM GetMessageExtraInfo();

// Timers: WM_TIMER with wParam = the id when nothing else waits; one message however many
// periods passed. A null window gets a new id and its messages go to the thread's queue.
TOLVEK_PLATFORM_EXPORT UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
TOLVEK_PLATFORM_EXPORT BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

}  // extern "C"

#define CreateWindowA(lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu, \
                      hInstance, lpParam)                                                           \
  CreateWindowExA(0L, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu, \
                  hInstance, lpParam)
#define WNDCLASSEX WNDCLASSEXA
#define CREATESTRUCT CREATESTRUCTA
#define RegisterClassEx RegisterClassExA
#define CreateWindowEx CreateWindowExA
#define CreateWindow CreateWindowA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define PostMessage PostMessageA
#define SendMessage SendMessageA
#define DefWindowProc DefWindowProcA
