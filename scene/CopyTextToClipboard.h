// CopyTextToClipboard: puts a text (a name that was not found) on the system clipboard.
#pragma once

// Copies szText as CF_TEXT; does nothing when no memory block can be had or the clipboard
// cannot be opened. Main thread only.
void CopyTextToClipboard(const char* szText);
