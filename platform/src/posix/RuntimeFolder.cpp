// Files of the platform layer in the user's runtime folder: lock files and shared-memory names.
#include "RuntimeFolder.h"

#include <cctype>
#include <cstdlib>

namespace TolvekPlatform {

std::string RuntimeFolder() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return dir;
  return "/tmp";
}

std::string SafeFileName(const std::string& sName) {
  std::string s;
  for (char c : sName) {
    unsigned char u = static_cast<unsigned char>(c);
    s += (std::isalnum(u) || c == '-' || c == '.' || c == ' ') ? c : '_';
  }
  return s;
}

std::string RuntimeFilePath(const std::string& sKind, const std::string& sName) {
  return RuntimeFolder() + "/tolvek-" + sKind + "-" + SafeFileName(sName);
}

}  // namespace TolvekPlatform
