// Win32-shaped common file dialogs (open and save) with their hook procedure, and FindWindow.
#pragma once

#include "platform/Win32Types.h"

// The hook of a file dialog: called with the hook window (a child of the dialog, whose parent is
// the owner) for WM_INITDIALOG before the dialog is shown (lParam: the OPENFILENAMEA record),
// WM_NOTIFY when the user moves to another file or folder, and WM_PAINT when the dialog is
// redrawn. Its result is not used: the dialog's own handling always goes on.
typedef UINT_PTR (*LPOFNHOOKPROC)(HWND hHookWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

typedef struct tagOFNA {
  DWORD lStructSize;  // sizeof(OPENFILENAMEA)
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of description and pattern, each NUL-terminated, ended by an empty text
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  LPSTR lpstrFile;     // in: the initial name (may be empty); out: the chosen path
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;  // relative names start in the current folder
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;  // appended (with a point) to a name typed without an extension
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

// Flags (documented values).
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

#define WM_NOTIFY 0x004E

extern "C" {

// Modal file dialogs owned by hwndOwner, running their own message loop (the thread's other
// windows go on receiving messages). TRUE with the chosen path in lpstrFile; FALSE when the
// user cancels, the record is not usable or the path does not fit. The current folder never
// changes.
//
// Tests and headless runs steer them: under the environment setting TOLVEK_FILEDIALOG (or the
// answer PlatformSetFileDialogAnswer gives) the dialog is not drawn but answered at once, after
// its hook has seen WM_INITDIALOG and WM_NOTIFY and the messages waiting then were handled:
// "cancel" cancels, any other text is the chosen path (the default extension added as the user's
// typing would get it). Without either, the "auto" message-box policy cancels too.
TOLVEK_PLATFORM_EXPORT BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn);
TOLVEK_PLATFORM_EXPORT BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn);

// The first top-level window of this program whose title (and class, when given) matches
// exactly; message boxes are windows of the class "#32770" titled with their caption.
TOLVEK_PLATFORM_EXPORT HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);

}  // extern "C"

#define CDERR_STRUCTSIZE 0x0001
#define FNERR_BUFFERTOOSMALL 0x3003

#define OPENFILENAME OPENFILENAMEA
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
#define FindWindow FindWindowA
