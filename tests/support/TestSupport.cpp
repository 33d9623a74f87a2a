// Helpers every test program may use: its data folders and the boxes the policy answered.
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {
// Folders made by MakeTempDir, removed when the test program ends.
struct CTempDirs {
  std::vector<std::string> dirs;
  ~CTempDirs() {
    std::error_code ec;
    for (const std::string& d : dirs) std::filesystem::remove_all(d, ec);
  }
};

CTempDirs& TempDirs() {
  static CTempDirs s;
  return s;
}
}  // namespace

std::string TestDataDir() { return TOLVEK_TEST_DATA_DIR; }

std::string TestRunDir() { return TOLVEK_TEST_RUN_DIR; }

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvek-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const char* made = mkdtemp(buf.data());
  std::string dir = made ? made : "";
  if (!dir.empty()) TempDirs().dirs.push_back(dir);
  return dir;
}

CScopedCurrentDir::CScopedCurrentDir(const std::string& sDir)
    : m_sPrevious(std::filesystem::current_path().string()) {
  std::filesystem::current_path(sDir);
}

CScopedCurrentDir::~CScopedCurrentDir() {
  std::error_code ec;
  std::filesystem::current_path(m_sPrevious, ec);
}

CScopedEnvironment::CScopedEnvironment(const char* szName, const char* szValue) : m_sName(szName) {
  if (const char* szOld = std::getenv(szName)) {
    m_bHad = true;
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
