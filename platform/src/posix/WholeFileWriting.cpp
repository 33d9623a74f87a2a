// Files written whole or not at all: a temporary file beside the file, synchronised, renamed over it.
#include "platform/WholeFileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/PathResolution.h"

namespace {

// The system's reason for the last failure, and the temporary file removed.
bool Fail(int iError, const std::string& sTemporary, std::string& sError) {
  sError = std::strerror(iError);
  if (!sTemporary.empty()) ::unlink(sTemporary.c_str());
  return false;
}

}  // namespace

std::string PlatformTemporaryPathBeside(const std::string& sPath) {
  static std::atomic<unsigned> s_uCounter{0};
  char szSuffix[64];
  std::snprintf(szSuffix, sizeof(szSuffix), ".%ld.%u.tmp", long(::getpid()), s_uCounter.fetch_add(1));
  return sPath + szSuffix;
}

bool PlatformWriteFileWhole(const std::string& sName, const std::string& sBytes, std::string& sError) {
  std::string sPath = PlatformResolvePath(sName);
  struct stat st;
  const bool bExists = ::stat(sPath.c_str(), &st) == 0;
  if (bExists) {
    char szReal[PATH_MAX];
    if (::realpath(sPath.c_str(), szReal)) sPath = szReal;
  }
  const std::string sTemporary = PlatformTemporaryPathBeside(sPath);
  const int fd = ::open(sTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(errno, std::string(), sError);
  if (bExists) ::fchmod(fd, st.st_mode & 07777);
  for (size_t nDone = 0; nDone < sBytes.size();) {
    const ssize_t n = ::write(fd, sBytes.data() + nDone, sBytes.size() - nDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int iError = n < 0 ? errno : ENOSPC;
      ::close(fd);
      return Fail(iError, sTemporary, sError);
    }
    nDone += size_t(n);
  }
  // The content reaches the disk before the name does: an interruption leaves the old or the new
  // file, never an empty one.
  if (::fsync(fd) != 0) {
    const int iError = errno;
    ::close(fd);
    return Fail(iError, sTemporary, sError);
  }
  if (::close(fd) != 0) return Fail(errno, sTemporary, sError);
  if (::rename(sTemporary.c_str(), sPath.c_str()) != 0) return Fail(errno, sTemporary, sError);
  return true;
}
