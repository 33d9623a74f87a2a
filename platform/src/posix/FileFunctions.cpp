// File functions: attributes, full path names and the current folder, for names written on Windows.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/PathResolution.h"
#include "platform/TextConversion.h"
#include "platform/Win32Core.h"
#include "platform/Win32File.h"

namespace {

// Falls back to "/" when getcwd fails, for instance when the folder name is longer than PATH_MAX.
std::string CurrentFolder() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// The absolute form of a name with "." and ".." folded; "\" taken as "/".
std::string FullPath(const std::string& sName) {
  std::string s = sName;
  std::replace(s.begin(), s.end(), '\\', '/');
  if (s.empty() || s[0] != '/') s = CurrentFolder() + "/" + s;
  const bool bTrailingSlash = s.size() > 1 && s.back() == '/';
  std::vector<std::string> parts;
  size_t start = 0;
  // Using <= also visits the piece after the last slash, so the final name is never skipped.
  // Example: with current folder /home/u, "a\..\b\.\" becomes "/home/u/b/". A ".." at the root
  // stays at the root.
  while (start <= s.size()) {
    size_t end = s.find('/', start);
    if (end == std::string::npos) end = s.size();
    std::string part = s.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  if (out.empty()) return "/";
  if (bTrailingSlash) out += "/";
  return out;
}

// Copies a result with the Windows rule: too small a buffer gets nothing and the size it needs.
template <typename Char>
DWORD CopyResult(const std::basic_string<Char>& s, DWORD nBufferLength, Char* lpBuffer, Char** lpFilePart) {
  // nBufferLength must exceed the length to leave room for the terminator. The too-small result
  // counts the terminator and the success result does not. Example: "/tmp" needs 5, and a buffer
  // of 5 returns 4.
  if (!lpBuffer || nBufferLength <= s.size()) return static_cast<DWORD>(s.size() + 1);
  std::copy(s.begin(), s.end(), lpBuffer);
  lpBuffer[s.size()] = 0;
  if (lpFilePart) {
    // Names from FullPath and the current folder begin with "/", so a slash is always found. A
    // name ending in "/" has no file part.
    size_t slash = s.find_last_of(Char('/'));
    *lpFilePart = (slash == s.size() - 1) ? nullptr : lpBuffer + slash + 1;
  }
  return static_cast<DWORD>(s.size());
}

DWORD AttributesOf(const std::string& sName) {
  if (sName.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string sPath = PlatformResolvePath(sName);
  struct stat st;
  if (stat(sPath.c_str(), &st) != 0) {
    // On failure the parent folder is tested to choose the error. Example: "/a/b/c" checks "/a/b",
    // "/x" checks "/", and a bare name checks ".".
    std::string sFolder = sPath;
    while (sFolder.size() > 1 && sFolder.back() == '/') sFolder.pop_back();
    size_t slash = sFolder.find_last_of('/');
    sFolder = slash == std::string::npos ? "." : (slash == 0 ? "/" : sFolder.substr(0, slash));
    SetLastError(stat(sFolder.c_str(), &st) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD dwAttributes = 0;
  if (S_ISDIR(st.st_mode)) dwAttributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Read-only means this process may not write the file, as access() reports, not merely the mode
  // bits.
  if (access(sPath.c_str(), W_OK) != 0) dwAttributes |= FILE_ATTRIBUTE_READONLY;
  // FILE_ATTRIBUTE_NORMAL is returned only when no other attribute applies.
  return dwAttributes ? dwAttributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR lpFileName) { return AttributesOf(lpFileName ? lpFileName : ""); }

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return CopyResult(FullPath(lpFileName), nBufferLength, lpBuffer, lpFilePart);
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  return CopyResult<char>(CurrentFolder(), nBufferLength, lpBuffer, nullptr);
}
