// Reading a picture file whole: only a regular file, and only up to a size its reader can take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TolvekPlatform {

// Reads the whole content of the regular file at sPath (already resolved) into aBytes, when its
// size is at most nMaxBytes. A device, a pipe or a folder named as a file never ends or has no
// bytes of its own, so it is refused before reading, as is a file larger than its reader accepts:
// false, with aBytes empty.
bool ReadRegularFile(const std::string& sPath, uint64_t nMaxBytes, std::vector<char>& aBytes);

}  // namespace TolvekPlatform
