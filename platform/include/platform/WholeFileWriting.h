// Files written whole or not at all: the new content goes to a temporary file beside the file and
// replaces it by renaming, so that a failed or interrupted write leaves the previous file as it was.
#pragma once

#include <string>

#include "platform/Win32Types.h"

// Writes sBytes as the whole content of the file named sName (resolved as PlatformResolvePath
// resolves names; a link is followed to the file it names). The file keeps its permissions. On
// failure (a folder that takes no new file, a full disk, a file that cannot grow) the previous
// file stays as it was, no temporary file is left, and sError holds the system's reason.
TOLVEK_PLATFORM_EXPORT bool PlatformWriteFileWhole(const std::string& sName, const std::string& sBytes,
                                                   std::string& sError);

// A name beside sPath (an already resolved path) that no other writer of this or another
// process uses at the same time, for a file that will replace sPath by renaming.
TOLVEK_PLATFORM_EXPORT std::string PlatformTemporaryPathBeside(const std::string& sPath);
