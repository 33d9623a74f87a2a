// Win32-shaped base types, handles, result codes and their macros for the Linux platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/PlatformExport.h"

// Signed, so SUCCEEDED and FAILED test only the sign: any code with the high bit set, such as
// 0x80004005, is negative and counts as a failure; 0 and 1 (S_OK, S_FALSE) both succeed.
typedef int32_t HRESULT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint16_t WORD;
typedef uint8_t BYTE;
// An int, not bool: any non-zero value is true, so compare results with FALSE rather than with
// TRUE.
typedef int BOOL;
typedef int INT;
typedef float FLOAT;
typedef char CHAR;
// On Linux wchar_t is 4 bytes, not the 2 of Windows, so wide strings and records holding WCHAR
// arrays (szCSDVersion) have other sizes than their Windows layouts.
typedef wchar_t WCHAR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t DWORD64;
// Message parameters are pointer-sized, 64 bits on a 64-bit build, so a pointer fits in either.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t DWORD_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uint16_t ATOM;
typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef wchar_t* LPWSTR;
typedef const wchar_t* LPCWSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef BOOL* LPBOOL;
typedef size_t SIZE_T;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef unsigned char UCHAR;

// Handles are opaque pointers; each kind is a distinct type, as on the original platform.
#define TOLVEK_DECLARE_HANDLE(name) \
  struct name##__ {                 \
    int unused;                     \
  };                                \
  typedef struct name##__* name
typedef void* HANDLE;
TOLVEK_DECLARE_HANDLE(HWND);
TOLVEK_DECLARE_HANDLE(HINSTANCE);
TOLVEK_DECLARE_HANDLE(HMENU);
TOLVEK_DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
TOLVEK_DECLARE_HANDLE(HACCEL);
TOLVEK_DECLARE_HANDLE(HMONITOR);
TOLVEK_DECLARE_HANDLE(HDC);
TOLVEK_DECLARE_HANDLE(HBRUSH);
TOLVEK_DECLARE_HANDLE(HRSRC);
TOLVEK_DECLARE_HANDLE(HTOUCHINPUT);
TOLVEK_DECLARE_HANDLE(HGESTUREINFO);
// Module and instance handles are one type, so a handle from LoadLibrary can be passed where an
// HINSTANCE is asked for.
typedef HINSTANCE HMODULE;
typedef PVOID HDEVNOTIFY;
// Plain void*, not a distinct handle type: any pointer converts to it without a cast.
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HGDIOBJ;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260
// All bits set, so it differs from a null handle; callers must test for the value their function
// documents.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

#define WINAPI
#define CALLBACK
// OpenGL's headers define it too (empty here as well); whichever comes first holds.
#ifndef APIENTRY
#define APIENTRY
#endif

// Result codes keep the platform's documented values: files, set-ups and peers may see them.
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_POINTER ((HRESULT)0x80004003)
#define E_ABORT ((HRESULT)0x80004004)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// Zero and negative values pass unchanged (ERROR_SUCCESS gives S_OK); a positive code keeps its
// low word under facility 7 with the failure bit: ERROR_INVALID_PARAMETER 87 (0x57) gives
// 0x80070057, the value of E_INVALIDARG.
#define HRESULT_FROM_WIN32(x) \
  ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT)(((x)&0x0000FFFF) | (7 << 16) | 0x80000000)))

// Win32 error codes (GetLastError) with their documented values.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_NOT_OWNER 288L
#define ERROR_NOT_FOUND 1168L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L
#define ERROR_RESOURCE_ENUM_USER_STOP 15106L

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// a is the low word, b the high: MAKELONG(0x1234, 0x5678) is 0x56781234; each part is cut to 16
// bits first.
#define MAKELONG(a, b) \
  ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
// Going through short sign-extends the word, so 0xFFFB reads as -5 and coordinates left of or
// above the origin stay negative.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// The number is carried as the pointer's value: MAKEINTRESOURCE(10) is the address 10, which
// points at nothing and must not be read as text.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// True for every value below 0x10000, which is how a resource number is told from the address of a
// name.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *LPSIZE;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

// On a little-endian machine LowPart overlays the low 32 bits of QuadPart and HighPart the high
// 32, so either view reads the same 64-bit value.
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER;

typedef struct _GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
