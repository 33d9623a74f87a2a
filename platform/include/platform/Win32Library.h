// Win32-shaped loading of libraries: shared objects through dlopen, resource-only libraries as data.
#pragma once

#include "platform/Win32Types.h"

// An exported function, cast by the caller to its real type (void (*)() converts to any
// function pointer type without a warning).
typedef void (*FARPROC)();

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800

extern "C" {

// Loads a library and returns its module handle; loading the same file again returns the
// same handle and counts one more FreeLibrary.
// - A bare file name is looked for in the current folder first, then in the program's
//   folder, then by the system's library search. Names of the Windows system libraries
//   whose functions the layer provides ("user32.dll", "kernel32.dll", "Ninput.dll") stand
//   for the layer itself.
// - A name ending in ".dll" whose file does not exist is also tried ending in ".so".
// - A Windows PE file (such as the resource library "data.smr") is opened as data: nothing
//   in it runs, its resources are read with FindResource and the functions beside it.
// - A missing file gives null and error 126 (ERROR_MOD_NOT_FOUND); a file that is neither a
//   loadable shared object nor a well-formed PE file gives 193 (ERROR_BAD_EXE_FORMAT).
TOLVEK_PLATFORM_EXPORT HMODULE LoadLibraryA(LPCSTR lpLibFileName);
// As LoadLibrary; LOAD_LIBRARY_AS_DATAFILE and LOAD_LIBRARY_AS_IMAGE_RESOURCE accept only
// PE files, other flags are ignored.
TOLVEK_PLATFORM_EXPORT HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
TOLVEK_PLATFORM_EXPORT BOOL FreeLibrary(HMODULE hLibModule);
// An exported function or variable by name; null with ERROR_PROC_NOT_FOUND when it is
// missing, always for resource libraries and ordinals.
TOLVEK_PLATFORM_EXPORT FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// Null names the program itself; otherwise a loaded library by file name (case ignored).
TOLVEK_PLATFORM_EXPORT HMODULE GetModuleHandleA(LPCSTR lpModuleName);
// The absolute file name of a module (null: the program). A name that does not fit is cut
// to nSize - 1 characters, nSize is returned and the error is ERROR_INSUFFICIENT_BUFFER.
TOLVEK_PLATFORM_EXPORT DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

}  // extern "C"

#define LoadLibrary LoadLibraryA
#define LoadLibraryEx LoadLibraryExA
#define GetModuleHandle GetModuleHandleA
#define GetModuleFileName GetModuleFileNameA
