// X files read from disk by the names the program gives them (written the Windows way), at once or
// ahead on threads of their own (PlatformReadXFileAhead).
#pragma once

#include <string>

#include "d3dx-core/XFileReader.h"

namespace TolvekPlatform {

// Reads and parses a file named the Windows way (through PlatformResolvePath).
bool XFileLoad(const std::string& sPath, SXFileScene& scene, std::string& sError);
// The scene of a file read ahead (PlatformReadXFileAhead) under the same name and unchanged since;
// false when there is none, and the caller reads the file itself.
bool XFileTakeReadAhead(const std::string& sPath, SXFileScene& scene);

}  // namespace TolvekPlatform
