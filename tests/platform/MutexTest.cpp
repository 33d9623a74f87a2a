// Mutexes: re-entry, time-outs, ownership, and the named single-instance mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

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

TEST(Mutex, UnnamedExcludesEveryOtherThreadAndWakesTheWaiters) {
  HANDLE h = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(h, nullptr);
  // Unguarded read-modify-write: any overlap of two holders loses increments.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
        const long seen = counter;
        if (i % 1000 == 0) std::this_thread::yield();  // holders that sleep make others wait
        counter = seen + 1;
        ASSERT_TRUE(ReleaseMutex(h));
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 4 * 20000);
  CloseHandle(h);
}

TEST(Mutex, AReleaseWakesTheWaiterThatJustStartedToWait) {
  // The mutex goes back and forth between two threads that each wait without a time-out: a
  // release that misses a waiter just counting itself in leaves it asleep for ever. Each
  // release comes at a different point of the other thread's way into its wait.
  HANDLE h = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(h, nullptr);
  constexpr int ROUNDS = 3000;
  std::atomic<int> turn{0};  // even: the main thread's turn to take it, odd: the other's
  std::thread other([&] {
    for (int i = 0; i < ROUNDS; ++i) {
      while (turn.load() != 2 * i + 1) std::this_thread::yield();
      ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
      turn.store(2 * i + 2);
      for (volatile int spin = 0; spin < i % 200;) spin = spin + 1;
      ASSERT_TRUE(ReleaseMutex(h));
    }
  });
  for (int i = 0; i < ROUNDS; ++i) {
    while (turn.load() != 2 * i) std::this_thread::yield();
    ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    turn.store(2 * i + 1);
    for (volatile int spin = 0; spin < (i * 7) % 200;) spin = spin + 1;
    ASSERT_TRUE(ReleaseMutex(h));
  }
  other.join();
  CloseHandle(h);
}

TEST(Mutex, AClosedHandleIsRefusedEvenRightAfterUse) {
  HANDLE h = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(ReleaseMutex(h));
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(WaitForSingleObject(h, 0), (DWORD)WAIT_FAILED);
  EXPECT_FALSE(ReleaseMutex(h));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

TEST(Mutex, AnOwnerThreadThatEndsAbandonsItsMutexToTheNextTaker) {
  HANDLE h = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(h, nullptr);
  std::thread owner([&] {
    ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);  // held twice, released never
  });
  owner.join();
  EXPECT_EQ(WaitForSingleObject(h, 0), (DWORD)WAIT_ABANDONED);  // the taker owns it now
  EXPECT_EQ(WaitForSingleObject(h, 0), (DWORD)WAIT_OBJECT_0);   // re-entry is an ordinary one
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_FALSE(ReleaseMutex(h));
  EXPECT_EQ(WaitForSingleObject(h, 0), (DWORD)WAIT_OBJECT_0);  // reported once only
  EXPECT_TRUE(ReleaseMutex(h));

  // A thread that waits, or comes to wait, while the owner ends gets the abandonment.
  std::atomic<bool> bHeld{false};
  std::atomic<bool> bEnd{false};
  std::thread owner2([&] {
    ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    bHeld = true;
    while (!bEnd) std::this_thread::yield();
  });
  while (!bHeld) std::this_thread::yield();
  DWORD dwWaited = 0;
  std::thread waiter([&] {
    dwWaited = WaitForSingleObject(h, INFINITE);
    ReleaseMutex(h);
  });
  bEnd = true;
  owner2.join();
  waiter.join();
  EXPECT_EQ(dwWaited, (DWORD)WAIT_ABANDONED);
  CloseHandle(h);
}

TEST(Mutex, AClosedHandleNamesNoLaterMutex) {
  // Handles are closed and made again many times: no closed handle's number comes back, a closed
  // one is refused, and each new mutex is free, whatever its closed predecessor's state was.
  std::vector<HANDLE> closed;
  for (int i = 0; i < 100; ++i) {
    HANDLE h = CreateMutexA(nullptr, i % 2 == 0, nullptr);  // every other one closed while held
    ASSERT_NE(h, nullptr);
    for (HANDLE old : closed) ASSERT_NE(h, old);
    DWORD dwOther = 0;
    std::thread t([&] {
      dwOther = WaitForSingleObject(h, 0);
      if (dwOther == WAIT_OBJECT_0) ReleaseMutex(h);
    });
    t.join();
    EXPECT_EQ(dwOther, i % 2 == 0 ? (DWORD)WAIT_TIMEOUT : (DWORD)WAIT_OBJECT_0);
    ASSERT_TRUE(CloseHandle(h));
    closed.push_back(h);
  }
  HANDLE h = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  for (HANDLE old : closed) {
    EXPECT_EQ(WaitForSingleObject(old, 0), (DWORD)WAIT_FAILED);
    EXPECT_FALSE(ReleaseMutex(old));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  }
  EXPECT_TRUE(ReleaseMutex(h));  // still held: no closed handle released it
  EXPECT_FALSE(ReleaseMutex(h));
  CloseHandle(h);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), (DWORD)WAIT_FAILED);
}
