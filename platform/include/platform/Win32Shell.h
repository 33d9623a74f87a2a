// Win32-shaped shell file operations: deleting files and folders silently.
#pragma once

#include "platform/Win32Types.h"

#define FO_DELETE 0x0003
#define FOF_SILENT 0x0004
#define FOF_NOCONFIRMATION 0x0010
#define FOF_ALLOWUNDO 0x0040
#define FOF_NOCONFIRMMKDIR 0x0200
#define FOF_NOERRORUI 0x0400

// One shell file operation. pFrom holds one or more names, each ended by a zero, the list ended
// by a second zero. Only FO_DELETE is offered: there is no recycle bin, so FOF_ALLOWUNDO changes
// nothing, and nothing is ever shown or asked, whatever the flags.
typedef struct _SHFILEOPSTRUCTA {
  HWND hwnd;
  UINT wFunc;
  LPCSTR pFrom;
  LPCSTR pTo;
  WORD fFlags;
  BOOL fAnyOperationsAborted;
  void* hNameMappings;
  LPCSTR lpszProgressTitle;
} SHFILEOPSTRUCTA, *LPSHFILEOPSTRUCTA;

extern "C" {

// Deletes what each name of pFrom names: a file, or a folder with everything in it; a name whose
// last component holds "*" or "?" deletes the files of that folder that match it (without regard
// to case), not its subfolders. Returns 0 on success, otherwise a non-zero error code
// (ERROR_FILE_NOT_FOUND when a name matches nothing, ERROR_INVALID_PARAMETER for another
// operation or an empty list, ERROR_ACCESS_DENIED when something could not be removed).
TOLVEK_PLATFORM_EXPORT int SHFileOperationA(LPSHFILEOPSTRUCTA lpFileOp);

}  // extern "C"

#define SHFileOperation SHFileOperationA
