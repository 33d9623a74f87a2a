// Win32-shaped system services: the command line, global memory, the clipboard and the thread id.
#pragma once

#include "platform/Win32Types.h"

// Global memory blocks (the clipboard's currency). A handle is the block's address, so
// GlobalLock returns the handle itself; a handle the layer did not allocate is taken as an
// address as well.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Clipboard formats.
#define CF_TEXT 1
#define CF_UNICODETEXT 13

extern "C" {

// The process's command line as Windows gives it: the program's path (quoted when it holds
// a blank), then the arguments separated by blanks, each quoted when it holds a blank.
TOLVEK_PLATFORM_EXPORT LPSTR GetCommandLineA();

TOLVEK_PLATFORM_EXPORT HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
TOLVEK_PLATFORM_EXPORT LPVOID GlobalLock(HGLOBAL hMem);
TOLVEK_PLATFORM_EXPORT BOOL GlobalUnlock(HGLOBAL hMem);
// Returns null when freed, the handle when it is not a block of the layer.
TOLVEK_PLATFORM_EXPORT HGLOBAL GlobalFree(HGLOBAL hMem);

// The clipboard: texts (CF_TEXT in Windows-1252, CF_UNICODETEXT wide) through the desktop's
// clipboard. OpenClipboard fails while the clipboard is open or without an application
// object; the other calls need it open (ERROR_CLIPBOARD_NOT_OPEN). SetClipboardData takes
// the block over: the layer frees it when the clipboard is next emptied.
TOLVEK_PLATFORM_EXPORT BOOL OpenClipboard(HWND hWndNewOwner);
TOLVEK_PLATFORM_EXPORT BOOL CloseClipboard();
TOLVEK_PLATFORM_EXPORT BOOL EmptyClipboard();
TOLVEK_PLATFORM_EXPORT HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);

TOLVEK_PLATFORM_EXPORT DWORD GetCurrentThreadId();

}  // extern "C"

#define GetCommandLine GetCommandLineA
