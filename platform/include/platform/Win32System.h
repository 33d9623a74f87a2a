// Win32-shaped system services: the command line, global memory, the clipboard and threads.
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

// Threads.
#define CREATE_SUSPENDED 0x00000004
#define STILL_ACTIVE 259
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF
typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);

extern "C" {

// The process's command line as Windows gives it: the program's path (quoted when it holds
// a blank), then the arguments separated by blanks, each quoted when it holds a blank.
TOLVEK_PLATFORM_EXPORT LPSTR GetCommandLineA();
TOLVEK_PLATFORM_EXPORT LPWSTR GetCommandLineW();

TOLVEK_PLATFORM_EXPORT HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
TOLVEK_PLATFORM_EXPORT LPVOID GlobalLock(HGLOBAL hMem);
TOLVEK_PLATFORM_EXPORT BOOL GlobalUnlock(HGLOBAL hMem);
TOLVEK_PLATFORM_EXPORT SIZE_T GlobalSize(HGLOBAL hMem);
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
// A block owned by the clipboard, valid until the clipboard is closed.
TOLVEK_PLATFORM_EXPORT HANDLE GetClipboardData(UINT uFormat);
TOLVEK_PLATFORM_EXPORT BOOL IsClipboardFormatAvailable(UINT format);

// Threads are waitable handles: WaitForSingleObject returns WAIT_OBJECT_0 once the thread
// has ended. Closing the handle does not stop the thread. Priorities are recorded but not
// applied (an unprivileged Linux process cannot raise them).
TOLVEK_PLATFORM_EXPORT HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                                           LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                                           DWORD dwCreationFlags, LPDWORD lpThreadId);
TOLVEK_PLATFORM_EXPORT uintptr_t _beginthreadex(void* security, unsigned stack_size,
                                                unsigned (*start_address)(void*), void* arglist,
                                                unsigned initflag, unsigned* thrdaddr);
TOLVEK_PLATFORM_EXPORT DWORD ResumeThread(HANDLE hThread);
TOLVEK_PLATFORM_EXPORT BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
TOLVEK_PLATFORM_EXPORT BOOL SetThreadPriority(HANDLE hThread, int nPriority);
TOLVEK_PLATFORM_EXPORT int GetThreadPriority(HANDLE hThread);
TOLVEK_PLATFORM_EXPORT DWORD GetCurrentThreadId();
// A pseudo handle that stands for the calling thread.
TOLVEK_PLATFORM_EXPORT HANDLE GetCurrentThread();

}  // extern "C"

#define GetCommandLine GetCommandLineA
