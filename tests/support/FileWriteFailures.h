// Conditions under which a file cannot be written, for tests of writers that must keep the previous file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Makes a folder read-only for its lifetime: no file can be made, renamed or removed in it. The
// calling thread also gives up, for that time, the superuser's power to write into such a folder.
class CReadOnlyFolder {
 public:
  explicit CReadOnlyFolder(const std::string& sDir);
  ~CReadOnlyFolder();
  CReadOnlyFolder(const CReadOnlyFolder&) = delete;
  CReadOnlyFolder& operator=(const CReadOnlyFolder&) = delete;

 private:
  std::string m_sDir;
  unsigned m_uMode = 0;
  bool m_bDroppedPowers = false;
  unsigned m_auEffective[2] = {};
};

// Runs fn in a child process in which no file can grow beyond nMaxBytes, as on a full disk: a
// write past that size fails with "File too large". Returns the text fn returned, or a text that
// begins with "child process" when the child did not end normally.
std::string RunWithFileSizeLimit(size_t nMaxBytes, const std::function<std::string()>& fn);
