// Helpers every test program may use: its data folders and the boxes the policy answered.
#include "tests/support/TestSupport.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {
// Folders made by MakeTempDir, removed when the test program ends.
struct CTempDirs {
  // Each folder MakeTempDir created. The destructor removes them all and ignores errors through
  // the error_code overload, so exit never throws.
  std::vector<std::string> dirs;
  ~CTempDirs() {
    std::error_code ec;
    for (const std::string& d : dirs) std::filesystem::remove_all(d, ec);
  }
};

// This function-local static is built on the first MakeTempDir call and destroyed at program exit,
// after every test has run.
CTempDirs& TempDirs() {
  static CTempDirs s;
  return s;
}
}  // namespace

std::string TestDataDir() { return TOLVEK_TEST_DATA_DIR; }

std::string TestRunDir() { return TOLVEK_TEST_RUN_DIR; }

std::string MakeTempDir() {
  // mkdtemp needs a writable, NUL-terminated copy whose six trailing X's it replaces in place.
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvek-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const char* made = mkdtemp(buf.data());
  // When mkdtemp fails, the result is empty and nothing is recorded for removal.
  std::string dir = made ? made : "";
  if (!dir.empty()) TempDirs().dirs.push_back(dir);
  return dir;
}

void WriteBytes(const std::string& sPath, const std::string& sBytes) {
  // The temporary stream is closed at the end of this statement. If the path cannot be opened,
  // nothing is written and no error is reported.
  std::ofstream(sPath, std::ios::binary) << sBytes;
}

// This is the kernel id, which names the entries under /proc/self/task that ThreadState reads.
int CurrentThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

namespace {
// The thread's state letter from /proc ('S' while it sleeps), or 0 when it is gone.
char ThreadState(int iThreadId) {
  std::ifstream file("/proc/self/task/" + std::to_string(iThreadId) + "/stat");
  std::string sStat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t uEnd = sStat.rfind(')');  // the name in brackets may hold anything
  // Example: for "812 (a) b) S 1 ...", the last ')' stands before " S", so uEnd + 2 lands on 'S'.
  // An empty read, as for an ended thread, gives 0.
  return uEnd == std::string::npos || uEnd + 2 >= sStat.size() ? 0 : sStat[uEnd + 2];
}
}  // namespace

bool WaitUntilThreadSleepsUnless(int iThreadId, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return false;
    // The condition is checked again after the sleep is seen, so a thread that fell asleep only
    // after making it true is not counted.
    if (ThreadState(iThreadId) == 'S') return !condition();
    std::this_thread::yield();
  }
  return false;
}

std::string ReadFileBytes(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

CScopedCurrentDir::CScopedCurrentDir(const std::string& sDir)
    : m_sPrevious(std::filesystem::current_path().string()) {
  std::filesystem::current_path(sDir);
}

CScopedCurrentDir::~CScopedCurrentDir() {
  std::error_code ec;
  // The error_code overload keeps a failed restore from throwing out of the destructor, whereas
  // the constructor's change throws on a bad folder.
  std::filesystem::current_path(m_sPrevious, ec);
}

CScopedEnvironment::CScopedEnvironment(const char* szName, const char* szValue) : m_sName(szName) {
  if (const char* szOld = std::getenv(szName)) {
    m_bHad = true;
    // The old value is copied because setenv may invalidate the pointer getenv returned. m_bHad
    // tells an unset variable apart from an empty one.
    m_sOld = szOld;
  }
  if (szValue)
    setenv(szName, szValue, 1);
  else
    unsetenv(szName);
}

CScopedEnvironment::~CScopedEnvironment() {
  if (m_bHad)
    setenv(m_sName.c_str(), m_sOld.c_str(), 1);
  else
    unsetenv(m_sName.c_str());
}

std::vector<SRecordedMessageBox> TakeRecordedBoxes() {
  std::vector<SRecordedMessageBox> boxes = PlatformRecordedMessageBoxes();
  PlatformClearRecordedMessageBoxes();
  return boxes;
}
