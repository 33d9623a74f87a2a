// Scene error reports: the clipboard copy, message box and debugger output of names not found.
#pragma once

#include "platform/Windows.h"

// One report: szClipboard goes to the clipboard (null: nothing), szText to a message box with
// szCaption and uType (owned by the main window when bOwnedByMainWindow) and to the debugger
// output; with bCloseApplication WM_CLOSE is posted to the main window afterwards.
// Boxes and the clipboard belong to the main thread: a report made on another thread goes to
// the debugger output at once and waits for the main thread's next FlushSceneReports.
void ReportSceneError(const char* szClipboard, const char* szText, const char* szCaption, UINT uType,
                      bool bOwnedByMainWindow, bool bCloseApplication = false);

// Formats a report text with one name into at most 255 characters (a longer text is cut).
void FormatSceneMessage(char (&szOut)[256], const char* szFormat, const char* szName);

// Shows the reports that other threads left; call on the main thread (the containers do so at
// the start of every frame update).
void FlushSceneReports();

// Marks the calling thread as the main thread (the containers do so when they are created).
void SetSceneMainThread();
bool IsSceneMainThread();
