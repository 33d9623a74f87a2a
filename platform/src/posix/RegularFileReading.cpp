// Reading a picture file whole: only a regular file, and only up to a size its reader can take.
#include "posix/RegularFileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace TolvekPlatform {

bool ReadRegularFile(const std::string& sPath, uint64_t nMaxBytes, std::vector<char>& aBytes) {
  aBytes.clear();
  // Opened without waiting: a pipe with no writer would block the opening itself.
  const int fd = open(sPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool bRead = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= nMaxBytes;
  if (bRead) {
    // The size read when opening holds: a file that grows meanwhile is read as it was, one that
    // shrinks as far as it goes.
    aBytes.resize(size_t(st.st_size));
    size_t nDone = 0;
    while (nDone < aBytes.size()) {
      const ssize_t n = read(fd, aBytes.data() + nDone, aBytes.size() - nDone);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) bRead = false;
      if (n <= 0) break;
      nDone += size_t(n);
    }
    aBytes.resize(nDone);
  }
  close(fd);
  if (!bRead) aBytes.clear();
  return bRead;
}

}  // namespace TolvekPlatform
