// Folder functions: creating folders, copying files whole, and the shell's silent deletion.
#include <fnmatch.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/PathResolution.h"
#include "platform/WholeFileWriting.h"
#include "platform/Win32Core.h"
#include "platform/Win32File.h"
#include "platform/Win32Shell.h"

namespace fs = std::filesystem;

namespace {

// The name with "\" as "/" and without trailing separators (the root stays "/").
std::string TrimmedName(const std::string& sName) {
  std::string s = PlatformResolvePath(sName);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Only "*" and "?" count as wildcards; bracket patterns are not detected here.
bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Deletes the files of a folder whose names match the pattern; true when at least one matched
// and every match was removed.
DWORD DeleteMatchingFiles(const std::string& sName) {
  // Returns an error code rather than a flag. Example: "logs\*.tmp" splits into the pattern
  // "*.tmp" and the folder "logs/". A name without a separator matches in the current folder.
  std::string s = sName;
  for (char& c : s)
    if (c == '\\') c = '/';
  const size_t iSlash = s.find_last_of('/');
  const std::string sPattern = iSlash == std::string::npos ? s : s.substr(iSlash + 1);
  const std::string sFolder =
      iSlash == std::string::npos ? std::string(".") : PlatformResolvePath(s.substr(0, iSlash + 1));
  // Wildcards are allowed only in the last part; a pattern in the folder part is an invalid
  // parameter.
  if (HasWildcard(sFolder)) return ERROR_INVALID_PARAMETER;
  std::error_code ec;
  if (!fs::is_directory(sFolder, ec)) return ERROR_PATH_NOT_FOUND;
  bool bAny = false;
  bool bFailed = false;
  // An iteration error ends the loop and turns the result into ERROR_ACCESS_DENIED, even if some
  // files were already removed.
  for (fs::directory_iterator it(sFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ecEntry;
    // Subfolders are never matched, and FNM_CASEFOLD makes the name match ignore case.
    if (it->is_directory(ecEntry)) continue;
    const std::string sFile = it->path().filename().string();
    if (fnmatch(sPattern.c_str(), sFile.c_str(), FNM_CASEFOLD) != 0) continue;
    bAny = true;
    if (!fs::remove(it->path(), ecEntry)) bFailed = true;
  }
  if (ec || bFailed) return ERROR_ACCESS_DENIED;
  return bAny ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Returns ERROR_SUCCESS once the name is gone; otherwise it returns the error code to report.
DWORD DeleteOne(const std::string& sName) {
  if (HasWildcard(sName)) return DeleteMatchingFiles(sName);
  const std::string sPath = TrimmedName(sName);
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(sPath, ec);
  if (ec || !fs::exists(st)) return ERROR_FILE_NOT_FOUND;
  // A link is removed itself; what it points at stays.
  if (fs::is_directory(st)) {
    // A folder is removed together with everything in it.
    fs::remove_all(sPath, ec);
  } else {
    fs::remove(sPath, ec);
  }
  return ec ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

}  // namespace

BOOL CreateDirectoryA(LPCSTR lpPathName, void*) {
  if (!lpPathName || !*lpPathName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string sPath = TrimmedName(lpPathName);
  std::error_code ec;
  // symlink_status makes a dangling link count as existing, so no folder is created in its place.
  if (fs::exists(fs::symlink_status(sPath, ec))) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (!fs::create_directory(sPath, ec)) {
    // Only a missing parent maps to ERROR_PATH_NOT_FOUND; every other failure reports access
    // denied.
    SetLastError(ec == std::errc::no_such_file_or_directory ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  if (!lpExistingFileName || !lpNewFileName || !*lpExistingFileName || !*lpNewFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::ifstream in(PlatformResolvePath(lpExistingFileName), std::ios::binary);
  std::error_code ec;
  // A folder is refused as a source even when the stream opened on it.
  if (!in || fs::is_directory(PlatformResolvePath(lpExistingFileName), ec)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // The check goes through GetFileAttributesA, so a folder of that name also blocks the copy.
  if (bFailIfExists && GetFileAttributesA(lpNewFileName) != INVALID_FILE_ATTRIBUTES) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // The whole file is read into memory and then written in one piece by PlatformWriteFileWhole.
  const std::string sBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::string sError;
  if (!PlatformWriteFileWhole(lpNewFileName, sBytes, sError)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

int SHFileOperationA(LPSHFILEOPSTRUCTA lpFileOp) {
  // Only FO_DELETE is handled. Any other function, or an empty list, returns
  // ERROR_INVALID_PARAMETER without touching the file system.
  if (!lpFileOp || lpFileOp->wFunc != FO_DELETE || !lpFileOp->pFrom || !*lpFileOp->pFrom)
    return ERROR_INVALID_PARAMETER;
  lpFileOp->fAnyOperationsAborted = FALSE;
  DWORD dwResult = ERROR_SUCCESS;
  // pFrom is a list of names, each ended by a NUL, with an empty name ending the list. Every name
  // is tried even after a failure, and the result is the code of the last failure.
  for (const char* p = lpFileOp->pFrom; *p; p += std::char_traits<char>::length(p) + 1) {
    const DWORD dw = DeleteOne(p);
    if (dw != ERROR_SUCCESS) dwResult = dw;
  }
  return static_cast<int>(dwResult);
}
