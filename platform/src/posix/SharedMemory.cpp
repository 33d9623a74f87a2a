// CSharedMemory: a named POSIX shared-memory object with lock files that count its users.
#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/Win32Core.h"
#include "RuntimeFolder.h"

namespace {

// Shared-memory names are global to the machine; the runtime folder in the name keeps two
// sessions (or two test runs) apart, as Windows keeps sections per session.
std::string ObjectName(const std::string& sName) {
  uint32_t hash = 2166136261u;
  for (char c : TolvekPlatform::RuntimeFolder()) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "/tolvek-%u-%08x-", static_cast<unsigned>(getuid()), hash);
  std::string safe = TolvekPlatform::SafeFileName(sName);
  for (char& c : safe)
    if (c == ' ') c = '_';
  return prefix + safe.substr(0, 180);
}

// Holds an exclusive lock on a guard file for the time of an open or a close, so that
// "am I the first / the last user" and the creation or removal are one step between processes.
class CGuard {
 public:
  explicit CGuard(const std::string& sPath) : m_fd(open(sPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (m_fd >= 0) flock(m_fd, LOCK_EX);
  }
  ~CGuard() {
    if (m_fd >= 0) close(m_fd);
  }
  bool Ok() const { return m_fd >= 0; }

 private:
  int m_fd;
};

}  // namespace

CSharedMemory::~CSharedMemory() { Close(); }

bool CSharedMemory::Open(const std::string& sName, size_t nSize) {
  Close();
  if (nSize == 0) return false;
  m_sObjectName = ObjectName(sName);
  m_sLockPath = TolvekPlatform::RuntimeFilePath("shm", sName) + ".lock";
  CGuard guard(m_sLockPath + ".guard");
  if (!guard.Ok()) return false;

  // Users hold a shared lock on the presence file while they have the block open.
  m_iPresenceFd = open(m_sLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m_iPresenceFd < 0) return false;
  m_bCreated = flock(m_iPresenceFd, LOCK_EX | LOCK_NB) == 0;
  if (m_bCreated) flock(m_iPresenceFd, LOCK_UN);
  flock(m_iPresenceFd, LOCK_SH);

  int fd = shm_open(m_sObjectName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  bool bOk = fd >= 0;
  if (bOk && m_bCreated) bOk = ftruncate(fd, 0) == 0;  // a block left by a crashed process starts afresh
  struct stat st;
  if (bOk) bOk = fstat(fd, &st) == 0;
  if (bOk && static_cast<size_t>(st.st_size) < nSize) bOk = ftruncate(fd, static_cast<off_t>(nSize)) == 0;
  void* p = bOk ? mmap(nullptr, nSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  if (fd >= 0) close(fd);
  if (p == MAP_FAILED) {
    OutputDebugStringA(("Shared memory '" + sName + "' cannot be opened.\n").c_str());
    if (m_bCreated) shm_unlink(m_sObjectName.c_str());
    close(m_iPresenceFd);
    m_iPresenceFd = -1;
    m_bCreated = false;
    return false;
  }
  m_pData = p;
  m_nSize = nSize;
  return true;
}

void CSharedMemory::Close() {
  if (!m_pData) return;
  munmap(m_pData, m_nSize);
  m_pData = nullptr;
  m_nSize = 0;
  CGuard guard(m_sLockPath + ".guard");
  // The last user removes the object, so that nothing stays behind in the system.
  int fd = open(m_sLockPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) {
    close(m_iPresenceFd);
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) shm_unlink(m_sObjectName.c_str());
    close(fd);
  } else {
    // The runtime folder went first (a session or test run removes it as it ends): no other
    // process can find this lock file any more, and the one this user holds open tells whether
    // it is the last.
    if (flock(m_iPresenceFd, LOCK_EX | LOCK_NB) == 0) shm_unlink(m_sObjectName.c_str());
    close(m_iPresenceFd);
  }
  m_iPresenceFd = -1;
  m_bCreated = false;
}
