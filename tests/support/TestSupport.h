// Helpers every test program may use: its data folders and the boxes the policy answered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformTestHooks.h"

// Folder of the test program's fixture files (tests/<folder>/data in the source tree).
std::string TestDataDir();
// The run folder of the build: deliverables and the sample installation.
std::string TestRunDir();
// A fresh empty folder for this test, removed at the end of the test program.
std::string MakeTempDir();
// Writes bytes to a file as they are (a fixture built in code).
void WriteBytes(const std::string& sPath, const std::string& sBytes);

// The calling thread's kernel id.
int CurrentThreadId();
// Waits until the thread sleeps in the kernel (waits for a lock or an event), or until the
// condition holds; at most a few seconds. True when it sleeps while the condition is false.
bool WaitUntilThreadSleepsUnless(int iThreadId, const std::function<bool()>& condition);
// A file's bytes, empty when it cannot be read.
std::string ReadFileBytes(const std::string& sPath);

// Makes a folder the current one for its lifetime, then goes back.
class CScopedCurrentDir {
 public:
  explicit CScopedCurrentDir(const std::string& sDir);
  ~CScopedCurrentDir();
  CScopedCurrentDir(const CScopedCurrentDir&) = delete;
  CScopedCurrentDir& operator=(const CScopedCurrentDir&) = delete;

 private:
  std::string m_sPrevious;
};

// Sets an environment variable (a null value removes it) for its lifetime, then restores it.
class CScopedEnvironment {
 public:
  CScopedEnvironment(const char* szName, const char* szValue);
  ~CScopedEnvironment();
  CScopedEnvironment(const CScopedEnvironment&) = delete;
  CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

 private:
  std::string m_sName, m_sOld;
  bool m_bHad = false;
};

// Captions and texts of the boxes answered since the last call, then forgets them.
std::vector<SRecordedMessageBox> TakeRecordedBoxes();
