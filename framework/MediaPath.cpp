// Media-path search: turns a file name from a configuration or scene description into a path.
#include "framework/MediaPath.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/TextUtil.h"

namespace {

// The folder searched last; remembered across calls, empty at program start.
std::string g_sMediaDir;

// True when the path names an existing regular file that can be opened for reading.
bool CanOpenForReading(const char* szPath) {
  std::string sResolved = PlatformResolvePath(szPath);
  struct stat info;
  if (stat(sResolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  FILE* f = std::fopen(sResolved.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The file-name part of a path written with either separator.
const char* FileNamePart(const char* szPath) {
  const char* szName = szPath;
  for (const char* p = szPath; *p; ++p)
    if (*p == '\\' || *p == '/') szName = p + 1;
  return szName;
}

}  // namespace

HRESULT ResolveMediaPathIn(char* szOut, int iOutCch, const char* szFile, const std::string& sMediaDir) {
  if (!szFile || !szOut || iOutCch < 1) return E_INVALIDARG;

  // The full path goes to a buffer of its own first: szFile may be szOut itself.
  std::string sFullPath(static_cast<size_t>(iOutCch), '\0');
  DWORD dwLength = GetFullPathNameA(szFile, static_cast<DWORD>(iOutCch), &sFullPath[0], nullptr);
  if (dwLength == 0 || dwLength >= static_cast<DWORD>(iOutCch)) return E_FAIL;
  sFullPath.resize(dwLength);

  char szName[MAX_PATH];
  CopyString(szName, FileNamePart(sFullPath.c_str()));

  if (CanOpenForReading(sFullPath.c_str())) {
    CopyStringCch(szOut, sFullPath.c_str(), iOutCch);
    return S_OK;
  }
  if (CanOpenForReading(szName)) {
    CopyStringCch(szOut, szName, iOutCch);
    return S_OK;
  }
  if (sMediaDir.empty()) {
    CopyStringCch(szOut, sFullPath.c_str(), iOutCch);
    return S_OK;
  }
  if (sMediaDir.size() + std::strlen(szName) + 2 >= static_cast<size_t>(iOutCch)) return E_INVALIDARG;
  std::string sCandidate = sMediaDir + "\\" + szName;
  CopyStringCch(szOut, sCandidate.c_str(), iOutCch);
  return S_OK;
}

HRESULT ResolveMediaPath(char* szOut, int iOutCch, const char* szFile, const char* szMediaDir) {
  if (szMediaDir) g_sMediaDir = szMediaDir;
  return ResolveMediaPathIn(szOut, iOutCch, szFile, g_sMediaDir);
}

HRESULT ResolveMediaPathCch(char* szOut, int iOutCch, const char* szFile, const char* szMediaDir) {
  return ResolveMediaPath(szOut, iOutCch, szFile, szMediaDir);
}

HRESULT ResolveMediaPathOrWarn(HWND hOwner, char* szOut, int iOutCch, const char* szFile,
                               const char* szMediaDir) {
  HRESULT hr = ResolveMediaPath(szOut, iOutCch, szFile, szMediaDir);
  if (hr != S_OK) {
    char szText[200];
    FormatString200(szText, "Could not find file '%s'.\n", szFile ? szFile : "(no file name given)");
    MessageBoxA(hOwner, szText, "ERROR", MB_OK);
  }
  return hr;
}
