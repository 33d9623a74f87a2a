// Mutexes: re-entry, time-outs, ownership, and the named single-instance mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Windows.h"

TEST(Mutex, UnnamedIsRecursiveAndTimesOutForOtherThreads) {
  HANDLE h = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);  // re-entry
  DWORD otherResult = 0;
  std::thread t([&] { otherResult = WaitForSingleObject(h, 20); });
  t.join();
  EXPECT_EQ(otherResult, (DWORD)WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_FALSE(ReleaseMutex(h));  // not owned any more
  std::thread t2([&] {
    otherResult = WaitForSingleObject(h, 1000);
    ReleaseMutex(h);
  });
  t2.join();
  EXPECT_EQ(otherResult, (DWORD)WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

TEST(Mutex, NamedReportsAnExistingInstance) {
  HANDLE first = CreateMutexA(nullptr, TRUE, "Tolvek test instance");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
  HANDLE second = CreateMutexA(nullptr, TRUE, "Tolvek test instance");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  CloseHandle(second);
  CloseHandle(first);
  HANDLE third = CreateMutexA(nullptr, TRUE, "Tolvek test instance");
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
  CloseHandle(third);
}

TEST(Mutex, NamedExcludesOtherThreadsSharingTheHandle) {
  HANDLE h = CreateMutexA(nullptr, TRUE, "Tolvek test shared handle");
  ASSERT_NE(h, nullptr);
  DWORD otherResult = 0;
  std::thread t([&] { otherResult = WaitForSingleObject(h, 50); });
  t.join();
  EXPECT_EQ(otherResult, (DWORD)WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(h));
  std::thread t2([&] {
    otherResult = WaitForSingleObject(h, 1000);
    ReleaseMutex(h);
  });
  t2.join();
  EXPECT_EQ(otherResult, (DWORD)WAIT_OBJECT_0);
  CloseHandle(h);
}
