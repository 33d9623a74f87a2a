// Tests of files written whole or not at all: the content replaced through a temporary file beside it,
// and every failed write leaving the previous file as it was.
#include "platform/WholeFileWriting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/FileWriteFailures.h"
#include "tests/support/TestSupport.h"

namespace {

std::string ReadFile(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& sPath, const std::string& sText) {
  std::ofstream(sPath, std::ios::binary | std::ios::trunc) << sText;
}

std::vector<std::string> FolderEntries(const std::string& sDir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(sDir))
    names.push_back(entry.path().filename());
  return names;
}

const std::string kPrevious = "NAME\tDESCRIPTION\r\nv01\tSea chest valve\r\n";
// Larger than the previous file, so that a file that cannot grow cannot take it.
const std::string kNew(64 * 1024, 'x');

}  // namespace

TEST(WholeFileWriting, ReplacesTheFileKeepingItsPermissionsAndLeavingNothingBeside) {
  const std::string sDir = MakeTempDir();
  std::filesystem::create_directories(sDir + "/Setups");
  WriteFile(sDir + "/Setups/Plant.sav", kPrevious);
  chmod((sDir + "/Setups/Plant.sav").c_str(), 0640);
  std::string sError;
  // Named the Windows way, in another case.
  ASSERT_TRUE(PlatformWriteFileWhole(sDir + "\\SETUPS\\plant.SAV", kNew, sError)) << sError;
  EXPECT_EQ(ReadFile(sDir + "/Setups/Plant.sav"), kNew);
  struct stat st;
  ASSERT_EQ(stat((sDir + "/Setups/Plant.sav").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderEntries(sDir + "/Setups"), std::vector<std::string>{"Plant.sav"});

  // A link stays a link; the file it names gets the content.
  ASSERT_EQ(symlink("Setups/Plant.sav", (sDir + "/Current.sav").c_str()), 0);
  ASSERT_TRUE(PlatformWriteFileWhole(sDir + "/Current.sav", "short", sError)) << sError;
  EXPECT_TRUE(std::filesystem::is_symlink(sDir + "/Current.sav"));
  EXPECT_EQ(ReadFile(sDir + "/Setups/Plant.sav"), "short");

  // A new file in an existing folder.
  ASSERT_TRUE(PlatformWriteFileWhole(sDir + "/New.txt", "", sError)) << sError;
  EXPECT_TRUE(std::filesystem::is_regular_file(sDir + "/New.txt"));
}

TEST(WholeFileWriting, AFailedWriteKeepsThePreviousFileAndGivesTheReason) {
  const std::string sDir = MakeTempDir();
  const std::string sFile = sDir + "/Plant.sav";
  auto Check = [&](const char* szCase, bool bWritten, const std::string& sError, const char* szReason) {
    SCOPED_TRACE(szCase);
    EXPECT_FALSE(bWritten);
    EXPECT_EQ(sError, szReason);
    EXPECT_EQ(ReadFile(sFile), kPrevious);
    EXPECT_EQ(FolderEntries(sDir), std::vector<std::string>{"Plant.sav"});
  };
  WriteFile(sFile, kPrevious);
  {
    CReadOnlyFolder readOnly(sDir);
    std::string sError;
    const bool bWritten = PlatformWriteFileWhole(sFile, kNew, sError);
    Check("read-only folder", bWritten, sError, "Permission denied");
  }
  {
    const std::string sResult = RunWithFileSizeLimit(kPrevious.size() + 10, [&] {
      std::string sError;
      return PlatformWriteFileWhole(sFile, kNew, sError) ? std::string("written") : sError;
    });
    Check("file that cannot grow", false, sResult, "File too large");
  }
  std::string sError;
  EXPECT_FALSE(PlatformWriteFileWhole(sDir + "/Missing/Plant.sav", kNew, sError));
  EXPECT_EQ(sError, "No such file or directory");
}
