// Host test helpers: a fresh current folder with stub plug-ins and engines, and their call log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

// Each test starts in an empty current folder, with the plain command line of the program, no
// boxes recorded, and the stubs' log in that folder.
class CHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Copies the stub library sStub (its file name in the stub folder) to sName, which may name a
  // sub-folder of the current folder.
  void CopyStub(const std::string& sStub, const std::string& sName);
  void WriteFile(const std::string& sName, const std::string& sText);
  bool FileExists(const std::string& sName) const;
  std::string ReadFile(const std::string& sName) const;
  // The lines the stubs logged so far.
  std::vector<std::string> StubLog() const;

  std::string m_sDir;
  std::unique_ptr<CScopedCurrentDir> m_pCwd;
};

// Position of sLine in lines; -1 when absent.
int IndexOf(const std::vector<std::string>& lines, const std::string& sLine);
// How often sLine occurs in lines.
int CountOf(const std::vector<std::string>& lines, const std::string& sLine);
