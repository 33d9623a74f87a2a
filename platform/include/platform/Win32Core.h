// Win32-shaped core services: last error, debug output, message boxes, mutexes, time.
#pragma once

#include "platform/Win32Types.h"

extern "C" {

// Last error of the calling thread.
TOLVEK_PLATFORM_EXPORT DWORD GetLastError();
TOLVEK_PLATFORM_EXPORT void SetLastError(DWORD dwError);

// Debug output: standard error, and the log file named by TOLVEK_DEBUG_LOG when set.
TOLVEK_PLATFORM_EXPORT void OutputDebugStringA(LPCSTR lpOutputString);
TOLVEK_PLATFORM_EXPORT void OutputDebugStringW(LPCWSTR lpOutputString);

// Message boxes. The environment policy TOLVEK_MESSAGEBOX decides how a box is answered:
// unset shows a modal box; "auto" answers at once with the box's default button.
// TOLVEK_MESSAGEBOX_LOG names a file that receives one line per box: caption, a tab, and
// the text with line feeds written as "\n". Every box also goes to the debug output.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
TOLVEK_PLATFORM_EXPORT int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
TOLVEK_PLATFORM_EXPORT int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);

// Mutexes. An unnamed mutex is recursive for its owning thread and can be waited on with a
// time-out. A named mutex is a lock file in the runtime folder, shared between processes;
// creating one that another handle or process already holds sets ERROR_ALREADY_EXISTS.
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED 0xFFFFFFFF
TOLVEK_PLATFORM_EXPORT HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpAttributes, BOOL bInitialOwner,
                                           LPCSTR lpName);
TOLVEK_PLATFORM_EXPORT HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpAttributes, BOOL bInitialOwner,
                                           LPCWSTR lpName);
TOLVEK_PLATFORM_EXPORT BOOL ReleaseMutex(HANDLE hMutex);
TOLVEK_PLATFORM_EXPORT DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
TOLVEK_PLATFORM_EXPORT BOOL CloseHandle(HANDLE hObject);

// Time.
TOLVEK_PLATFORM_EXPORT DWORD timeGetTime();
TOLVEK_PLATFORM_EXPORT DWORD GetTickCount();
TOLVEK_PLATFORM_EXPORT BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
TOLVEK_PLATFORM_EXPORT BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
TOLVEK_PLATFORM_EXPORT void Sleep(DWORD dwMilliseconds);

}  // extern "C"

#define MessageBox MessageBoxA
#define OutputDebugString OutputDebugStringA
#define CreateMutex CreateMutexA
