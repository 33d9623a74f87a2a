// Win32-shaped file functions: attributes, full path names and the current folder.
#pragma once

#include "platform/Win32Types.h"

// Every name may use "\" or "/" and components of the wrong case (see PathResolution.h);
// paths the functions return use "/".

#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080

extern "C" {

// Attributes of an existing file or folder; INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND
// (or ERROR_PATH_NOT_FOUND when a folder on the way is missing) otherwise.
TOLVEK_PLATFORM_EXPORT DWORD GetFileAttributesA(LPCSTR lpFileName);

// The absolute form of a name, "." and ".." folded, without asking whether it exists.
// Returns the length without the terminator; when the buffer is too small, the size the
// buffer needs (terminator included) and the buffer is left alone. lpFilePart, when given,
// points at the last component in the buffer.
TOLVEK_PLATFORM_EXPORT DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                                              LPSTR* lpFilePart);

// The current folder, with the same buffer rules as GetFullPathNameA.
TOLVEK_PLATFORM_EXPORT DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);

// Creates one folder (its parent must exist); ERROR_ALREADY_EXISTS when the name is taken,
// ERROR_PATH_NOT_FOUND when the parent is missing. The security attributes are not used.
TOLVEK_PLATFORM_EXPORT BOOL CreateDirectoryA(LPCSTR lpPathName, void* lpSecurityAttributes);

// Copies a file over another (or fails when it exists and bFailIfExists is set). The target is
// written whole or not at all, so a reader in another process never sees half a copy.
TOLVEK_PLATFORM_EXPORT BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);

}  // extern "C"

#define GetFileAttributes GetFileAttributesA
#define GetFullPathName GetFullPathNameA
#define GetCurrentDirectory GetCurrentDirectoryA
#define CreateDirectory CreateDirectoryA
#define CopyFile CopyFileA
