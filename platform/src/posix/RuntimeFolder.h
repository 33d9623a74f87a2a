// Files of the platform layer in the user's runtime folder: lock files and shared-memory names.
#pragma once

#include <string>

namespace TolvekPlatform {

// The user's runtime folder (XDG_RUNTIME_DIR, else /tmp).
std::string RuntimeFolder();
// "<runtime folder>/tolvek-<kind>-<name>", the name's separators and other unsafe characters as '_'.
std::string RuntimeFilePath(const std::string& sKind, const std::string& sName);
// The name made safe for a file name: letters, digits, '-', '.', ' ' kept, the rest '_'.
std::string SafeFileName(const std::string& sName);

}  // namespace TolvekPlatform
