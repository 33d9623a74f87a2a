// Win32-shaped reading of resources from the resource section of a loaded PE library.
#pragma once

#include "platform/Win32Types.h"

// Standard resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))

typedef BOOL (*ENUMRESNAMEPROCA)(HMODULE hModule, LPCSTR lpType, LPSTR lpName, LONG_PTR lParam);
typedef BOOL (*ENUMRESNAMEPROCW)(HMODULE hModule, LPCWSTR lpType, LPWSTR lpName, LONG_PTR lParam);

extern "C" {

// Resource names and types are numbers made with MAKEINTRESOURCE, "#123", or texts compared
// without regard to case. Null as the module names the program, which has no resources.
// When a resource exists in several languages, the neutral one is taken, then US English,
// then the first. Errors: ERROR_RESOURCE_DATA_NOT_FOUND (no resource section),
// ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND.
TOLVEK_PLATFORM_EXPORT HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
TOLVEK_PLATFORM_EXPORT HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
TOLVEK_PLATFORM_EXPORT DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// The resource's bytes stay valid until the library is freed; LockResource gives their address.
TOLVEK_PLATFORM_EXPORT HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
TOLVEK_PLATFORM_EXPORT LPVOID LockResource(HGLOBAL hResData);

// A string-table entry: LoadStringA gives it in Windows-1252, cut to cchBufferMax - 1
// characters, and returns its length (0 when it is missing or empty).
TOLVEK_PLATFORM_EXPORT int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

// Calls the callback for every name of a type, in the library's order (texts first, then
// numbers ascending), until it returns FALSE (then the result is FALSE with
// ERROR_RESOURCE_ENUM_USER_STOP). A text name lives only during its call.
TOLVEK_PLATFORM_EXPORT BOOL EnumResourceNamesA(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROCA lpEnumFunc,
                                               LONG_PTR lParam);

}  // extern "C"

#define FindResource FindResourceA
#define LoadString LoadStringA
#define EnumResourceNames EnumResourceNamesA
