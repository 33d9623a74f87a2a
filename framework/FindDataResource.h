// The resource library "data.smr" and its name lookup: the id under which it stores a file.
#pragma once

#include "platform/Windows.h"

// The id of the string-table entry of hLibrary that equals szFileName exactly (case-sensitive);
// that id is also the id of the file's resource. 0 when the name is not listed, the library
// has no string table, or a pointer is null.
int FindDataResource(const char* szFileName, HMODULE hLibrary);

// The resource library "data.smr" of this program, null when it is absent.
extern HMODULE g_hResourceLibrary;
