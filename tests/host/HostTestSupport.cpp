// Host test helpers: a fresh current folder with stub plug-ins and engines, and their call log.
#include "HostTestSupport.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/PlatformTestHooks.h"
#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"

void CHostTest::SetUp() {
  m_sDir = MakeTempDir();
  m_pCwd = std::make_unique<CScopedCurrentDir>(m_sDir);
  // The last argument 1 replaces a path left by an earlier test.
  setenv("TOLVEK_STUB_LOG", (m_sDir + "/stub.log").c_str(), 1);
  PlatformSetCommandLine("/opt/tolvek/Tolvek3D_KRV");
  // Message boxes recorded by an earlier test are taken and dropped.
  TakeRecordedBoxes();
}

void CHostTest::TearDown() { DeleteSimModuleHolders(); }

void CHostTest::CopyStub(const std::string& sStub, const std::string& sName) {
  std::filesystem::path target = std::filesystem::path(m_sDir) / sName;
  // Lets sName name a sub-folder that does not exist yet.
  std::filesystem::create_directories(target.parent_path());
  // Copying again onto the same name replaces the earlier file instead of failing.
  std::filesystem::copy_file(std::filesystem::path(TOLVEK_HOST_STUB_DIR) / sStub, target,
                             std::filesystem::copy_options::overwrite_existing);
}

void CHostTest::WriteFile(const std::string& sName, const std::string& sText) {
  std::filesystem::path target = std::filesystem::path(m_sDir) / sName;
  std::filesystem::create_directories(target.parent_path());
  // Creates or truncates the file; binary mode writes the text byte for byte.
  std::ofstream(target, std::ios::binary) << sText;
}

bool CHostTest::FileExists(const std::string& sName) const {
  return std::filesystem::exists(std::filesystem::path(m_sDir) / sName);
}

std::string CHostTest::ReadFile(const std::string& sName) const {
  std::ifstream file(std::filesystem::path(m_sDir) / sName, std::ios::binary);
  std::ostringstream text;
  // A missing file gives an empty string.
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> CHostTest::StubLog() const {
  std::vector<std::string> lines;
  std::istringstream text(ReadFile("stub.log"));
  // Lines are split at newlines; a last line without one still counts, and an empty log gives no
  // lines.
  for (std::string sLine; std::getline(text, sLine);) lines.push_back(sLine);
  return lines;
}

int IndexOf(const std::vector<std::string>& lines, const std::string& sLine) {
  auto it = std::find(lines.begin(), lines.end(), sLine);
  // The first occurrence is the one reported.
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

int CountOf(const std::vector<std::string>& lines, const std::string& sLine) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), sLine));
}
