// Media-path search: turns a file name from a configuration or scene description into a path.
#pragma once

#include <string>

#include "platform/Windows.h"

// Finds the file to open for szFile: its full path when that file exists, else the bare name
// in the current folder when it exists there, else the media folder, a backslash and the name
// (or the full path when no media folder is known). A non-null szMediaDir is remembered as the
// media folder for later calls. Fails only for bad arguments (E_INVALIDARG) or a full path that
// cannot be formed within iOutCch characters (E_FAIL); a missing file still gives S_OK and the
// last candidate, so the caller's own open reports the absence.
HRESULT ResolveMediaPath(char* szOut, int iOutCch, const char* szFile, const char* szMediaDir);

// The same search with sMediaDir as the media folder, remembering nothing.
HRESULT ResolveMediaPathIn(char* szOut, int iOutCch, const char* szFile, const std::string& sMediaDir);

// The same as ResolveMediaPath.
HRESULT ResolveMediaPathCch(char* szOut, int iOutCch, const char* szFile, const char* szMediaDir);

// ResolveMediaPath, and a message box "Could not find file '...'." owned by hOwner when it
// does not return S_OK. Returns the search's result.
HRESULT ResolveMediaPathOrWarn(HWND hOwner, char* szOut, int iOutCch, const char* szFile,
                               const char* szMediaDir);
