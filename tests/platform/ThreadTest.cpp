// Threads behind waitable handles: joined by WaitForSingleObject, suspended until resumed.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/Windows.h"

namespace {
// Shared by the test and Worker: iStarted shows that the body began, bRelease holds it in its
// loop, and dwThreadId is the id the thread saw as its own.
struct SWork {
  std::atomic<int> iStarted{0};
  std::atomic<bool> bRelease{false};
  DWORD dwThreadId = 0;
};

// Spins until released, then exits with 7, which the tests read back as the exit code.
DWORD Worker(LPVOID p) {
  auto* w = static_cast<SWork*>(p);
  w->dwThreadId = GetCurrentThreadId();
  ++w->iStarted;
  while (!w->bRelease) Sleep(1);
  return 7;
}

// Adapts Worker to the _beginthreadex signature and adds 1, so an exit code of 8 shows this path
// ran.
unsigned CrtWorker(void* p) { return static_cast<unsigned>(Worker(p)) + 1; }
}  // namespace

TEST(Thread, IsJoinedThroughItsHandleWithItsExitCode) {
  SWork work;
  DWORD dwId = 0;
  HANDLE h = CreateThread(nullptr, 0, Worker, &work, 0, &dwId);
  ASSERT_NE(h, nullptr);
  // bRelease is still false, so the 20 ms wait must time out.
  EXPECT_EQ(WaitForSingleObject(h, 20), (DWORD)WAIT_TIMEOUT);
  DWORD dwCode = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &dwCode));
  EXPECT_EQ(dwCode, (DWORD)STILL_ACTIVE);
  work.bRelease = true;
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), (DWORD)WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(h, &dwCode));
  EXPECT_EQ(dwCode, 7u);
  EXPECT_EQ(dwId, work.dwThreadId);
  EXPECT_NE(dwId, GetCurrentThreadId());
  EXPECT_TRUE(CloseHandle(h));
}

TEST(Thread, SuspendedThreadRunsOnlyWhenResumed) {
  SWork work;
  // Released in advance, so a running thread would exit at once; only suspension can explain the
  // timeout and an iStarted of 0.
  work.bRelease = true;
  unsigned uId = 0;
  HANDLE h = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, CrtWorker, &work, CREATE_SUSPENDED, &uId));
  ASSERT_NE(h, nullptr);
  EXPECT_NE(uId, 0u);
  EXPECT_EQ(WaitForSingleObject(h, 30), (DWORD)WAIT_TIMEOUT);
  EXPECT_EQ(work.iStarted, 0);
  EXPECT_TRUE(SetThreadPriority(h, THREAD_PRIORITY_ABOVE_NORMAL));
  EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_ABOVE_NORMAL);
  // ResumeThread returns the previous suspend count, which is 1 for a thread created suspended.
  EXPECT_EQ(ResumeThread(h), 1u);
  EXPECT_EQ(WaitForSingleObject(h, 5000), (DWORD)WAIT_OBJECT_0);
  DWORD dwCode = 0;
  GetExitCodeThread(h, &dwCode);
  EXPECT_EQ(dwCode, 8u);
  CloseHandle(h);
}

TEST(Thread, KeepsRunningWhenItsHandleIsClosed) {
  SWork work;
  HANDLE h = CreateThread(nullptr, 0, Worker, &work, 0, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(CloseHandle(h));
  while (work.iStarted == 0) Sleep(1);
  work.bRelease = true;
  // Closing the handle did not stop the thread, which saw bRelease and went on. The closed handle
  // itself can no longer be waited on.
  EXPECT_EQ(WaitForSingleObject(h, 0), (DWORD)WAIT_FAILED);
}
