// Path resolution for files named the Windows way: separators and case-insensitive components.
#include "platform/PathResolution.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

bool PathExists(const std::string& sPath) {
  struct stat st;
  return stat(sPath.c_str(), &st) == 0;
}

std::vector<std::string> SplitComponents(const std::string& sPath) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : sPath) {
    if (c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// The entry of folder sDir whose name equals sName without regard to case ("" when none).
std::string FindEntryIgnoringCase(const std::string& sDir, const std::string& sName) {
  DIR* dir = opendir(sDir.empty() ? "." : sDir.c_str());
  if (!dir) return std::string();
  std::string found;
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, sName.c_str()) == 0) {
      found = e->d_name;
      if (found == sName) break;  // an exact match wins over other spellings
    }
  }
  closedir(dir);
  return found;
}

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    if (c >= 0xF8)
      return false;
    else if (c >= 0xF0)
      extra = 3;
    else if (c >= 0xE0)
      extra = 2;
    else if (c >= 0xC0)
      extra = 1;
    else if (c >= 0x80)
      return false;
    if (i + extra >= s.size() && extra > 0) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

std::string ResolveSlashed(const std::string& sSlashed);

}  // namespace

std::string PlatformResolvePath(const std::string& sPath) {
  std::string sSlashed = sPath;
  for (char& c : sSlashed)
    if (c == '\\') c = '/';
  if (sSlashed.empty() || PathExists(sSlashed)) return sSlashed;
  // Names from Windows-1252 texts (configurations, scene descriptions) meet UTF-8 file names.
  if (!IsValidUtf8(sSlashed)) {
    const std::string sUtf8 = PlatformCp1252ToUtf8(sSlashed);
    const std::string sResolved = ResolveSlashed(sUtf8);
    if (PathExists(sResolved)) return sResolved;
  }
  return ResolveSlashed(sSlashed);
}

namespace {

// Matches each component without regard to case; the "/" form of the name when none matches.
std::string ResolveSlashed(const std::string& sSlashed) {
  if (sSlashed.empty() || PathExists(sSlashed)) return sSlashed;

  const bool bAbsolute = sSlashed[0] == '/';
  std::string sResolved = bAbsolute ? "/" : "";
  for (const std::string& part : SplitComponents(sSlashed)) {
    std::string sCandidate = sResolved + part;
    if (part != "." && part != ".." && !PathExists(sCandidate)) {
      std::string sMatch = FindEntryIgnoringCase(sResolved.empty() ? "." : sResolved, part);
      if (sMatch.empty()) return sSlashed;
      sCandidate = sResolved + sMatch;
    }
    sResolved = sCandidate + "/";
  }
  if (!sResolved.empty() && sResolved.back() == '/' && sSlashed.back() != '/' && sResolved != "/")
    sResolved.pop_back();
  return sResolved;
}

}  // namespace
