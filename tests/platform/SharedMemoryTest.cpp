// Named shared memory: two processes see the same values; the block starts zeroed and goes with its last
// user.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/SharedMemory.h"

namespace {
const size_t kSize = 25000 * 24 + 8;  // the size of the simulator's shared value table

std::string UniqueName(const char* what) {
  return std::string("Tolvek test ") + what + " " + std::to_string(getpid());
}

double* Values(CSharedMemory& m) { return static_cast<double*>(m.Data()); }

// Whether the system holds a shared-memory object whose name ends so.
bool ObjectExists(const std::string& sEnd) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec)) {
    const std::string s = entry.path().filename().string();
    if (s.size() >= sEnd.size() && s.compare(s.size() - sEnd.size(), sEnd.size(), sEnd) == 0) return true;
  }
  return false;
}
}  // namespace

TEST(SharedMemory, TwoProcessesSeeTheSameValues) {
  const std::string name = UniqueName("values");
  CSharedMemory parent;
  ASSERT_TRUE(parent.Open(name, kSize));
  EXPECT_TRUE(parent.Created());
  Values(parent)[0] = 12.5;
  Values(parent)[24999] = -3.0;

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child reads the parent's values and answers with its own.
    CSharedMemory child;
    bool ok = child.Open(name, kSize) && !child.Created() && Values(child)[0] == 12.5 &&
              Values(child)[24999] == -3.0;
    if (ok) Values(child)[1] = 77.0;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Values(parent)[1], 77.0);
}

TEST(SharedMemory, StartsZeroedAndGoesWithItsLastUser) {
  const std::string name = UniqueName("lifetime");
  {
    CSharedMemory first, second;
    ASSERT_TRUE(first.Open(name, kSize));
    ASSERT_TRUE(second.Open(name, kSize));
    EXPECT_TRUE(first.Created());
    EXPECT_FALSE(second.Created());
    Values(first)[5] = 1.0;
    EXPECT_EQ(Values(second)[5], 1.0);
    first.Close();
    EXPECT_EQ(Values(second)[5], 1.0);  // still there for the remaining user
  }
  CSharedMemory again;
  ASSERT_TRUE(again.Open(name, kSize));
  EXPECT_TRUE(again.Created());
  EXPECT_EQ(Values(again)[5], 0.0);
  EXPECT_FALSE(CSharedMemory().Open(name, 0));
}

// A test run, or a session, removes its runtime folder as it ends, which can be before the last user
// closes: the block still goes with that user, and not before.
TEST(SharedMemory, GoesWithItsLastUserAfterTheRuntimeFolderWent) {
  const std::string name = UniqueName("folder gone");
  const std::string sEnd = "-Tolvek_test_folder_gone_" + std::to_string(getpid());
  const std::string sOldRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  char szFolder[] = "/tmp/tolvek-shm-test-XXXXXX";
  ASSERT_NE(mkdtemp(szFolder), nullptr);
  setenv("XDG_RUNTIME_DIR", szFolder, 1);
  CSharedMemory first, second;
  ASSERT_TRUE(first.Open(name, kSize));
  ASSERT_TRUE(second.Open(name, kSize));
  EXPECT_TRUE(ObjectExists(sEnd));
  std::filesystem::remove_all(szFolder);
  first.Close();
  EXPECT_TRUE(ObjectExists(sEnd));  // the other user still has it
  EXPECT_EQ(Values(second)[0], 0.0);
  second.Close();
  EXPECT_FALSE(ObjectExists(sEnd));
  if (sOldRuntime.empty())
    unsetenv("XDG_RUNTIME_DIR");
  else
    setenv("XDG_RUNTIME_DIR", sOldRuntime.c_str(), 1);
}
