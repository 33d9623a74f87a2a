// Conditions under which a file cannot be written, for tests of writers that must keep the previous file.
#include "tests/support/FileWriteFailures.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The powers to write and search where permissions forbid it, and to change what one owns.
const unsigned kOverridePowers = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Reads the calling thread's capability sets (pid 0); version 3 fills two data structures, the
// second for capabilities 32 and up.
bool ThreadCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool SetThreadCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

// If stat fails, m_uMode stays 0 and the destructor restores 0700 instead.
CReadOnlyFolder::CReadOnlyFolder(const std::string& sDir) : m_sDir(sDir) {
  struct stat st;
  if (stat(sDir.c_str(), &st) == 0) m_uMode = st.st_mode & 07777;
  // 0555 gives everyone read and search but no write.
  chmod(sDir.c_str(), 0555);
  __user_cap_data_struct data[2];
  // Only when one of the powers is in effect: both effective words are saved, the powers are
  // cleared from the first word, and whether capset succeeded is recorded; the permitted set is
  // untouched, so they can be raised again.
  if (ThreadCapabilities(data) && (data[0].effective & kOverridePowers)) {
    m_auEffective[0] = data[0].effective;
    m_auEffective[1] = data[1].effective;
    data[0].effective &= ~kOverridePowers;
    m_bDroppedPowers = SetThreadCapabilities(data);
  }
}

CReadOnlyFolder::~CReadOnlyFolder() {
  // Powers are restored only if this object dropped them, while the mode below is restored in
  // every case.
  if (m_bDroppedPowers) {
    __user_cap_data_struct data[2];
    if (ThreadCapabilities(data)) {
      data[0].effective = m_auEffective[0];
      data[1].effective = m_auEffective[1];
      SetThreadCapabilities(data);
    }
  }
  chmod(m_sDir.c_str(), m_uMode ? m_uMode : 0700);
}

std::string RunWithFileSizeLimit(size_t nMaxBytes, const std::function<std::string()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return "child process: no pipe";
  const pid_t pid = fork();
  if (pid < 0) return "child process: not started";
  // Child: closes the read end so the parent's read sees EOF when the child exits.
  if (pid == 0) {
    close(fds[0]);
    // Past the limit a write fails with EFBIG instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    // The soft and hard limits are both nMaxBytes.
    const rlimit limit{rlim_t(nMaxBytes), rlim_t(nMaxBytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string sResult = fn();
    // write may take only part of the text, so it loops until everything is written or a write
    // fails.
    for (size_t nDone = 0; nDone < sResult.size();) {
      const ssize_t n = write(fds[1], sResult.data() + nDone, sResult.size() - nDone);
      if (n <= 0) break;
      nDone += size_t(n);
    }
    // _exit ends the child without running atexit handlers or flushing stdio buffers copied from
    // the parent.
    _exit(0);
  }
  close(fds[1]);
  std::string sResult;
  char buffer[4096];
  ssize_t n;
  // Reads until EOF, retrying reads interrupted by a signal; any other error stops the reading.
  while ((n = read(fds[0], buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    sResult.append(buffer, size_t(n));
  }
  close(fds[0]);
  int status = 0;
  // Retries waitpid while it is interrupted by a signal.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A signal or a non-zero exit code replaces fn's text with a message that includes the raw
  // status.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "child process ended abnormally (status " + std::to_string(status) + ")";
  return sResult;
}
