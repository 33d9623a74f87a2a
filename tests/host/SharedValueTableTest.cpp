// The shared value table: slot types, the block layout, and two host processes on one table behind one lock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/SharedValueTable.h"
#include "tests/support/ChildProcess.h"

TEST(SharedValueTable, SlotsStartUnwrittenAndKeepHowTheyWereLastWritten) {
  CSharedValue* pTable = MapSharedValueTable();
  ASSERT_NE(pTable, nullptr);
  CSharedValue& slot = *SharedValueSlot(3, 7);
  EXPECT_EQ(&slot, pTable + 3007);
  EXPECT_EQ(slot.Get(), 0.0);
  EXPECT_EQ(slot.Type(), SHARED_VALUE_UNSET);

  struct Row {
    void (*pfnWrite)(CSharedValue&);
    double dValue;
    int iType;
  } rows[] = {
      {[](CSharedValue& s) { s.Set(0.0); }, 0.0, SHARED_VALUE_REAL},  // 0.0 still counts as written
      {[](CSharedValue& s) { s.SetBool(true); }, 1.0, SHARED_VALUE_BOOL},
      {[](CSharedValue& s) { s.SetInt(-5); }, -5.0, SHARED_VALUE_INT},
      {[](CSharedValue& s) { s.Set(2.5); }, 2.5, SHARED_VALUE_REAL},
  };
  for (const Row& row : rows) {
    row.pfnWrite(slot);
    EXPECT_EQ(slot.Get(), row.dValue);
    EXPECT_EQ(slot.Type(), row.iType);
  }
  // Neighbours are untouched.
  EXPECT_EQ(SharedValueSlot(3, 6)->Type(), SHARED_VALUE_UNSET);
  EXPECT_EQ(SharedValueSlot(3, 8)->Type(), SHARED_VALUE_UNSET);
}

TEST(SharedValueTable, TwentyFiveBlocksOfAThousandSlotsAndNothingOutside) {
  CSharedValue* pTable = MapSharedValueTable();
  EXPECT_EQ(SharedValueSlot(0, 0), pTable);
  EXPECT_EQ(SharedValueSlot(24, 999), pTable + 24999);
  EXPECT_EQ(SharedValueSlot(25, 0), nullptr);
  EXPECT_EQ(SharedValueSlot(-1, 0), nullptr);
  EXPECT_EQ(SharedValueSlot(0, 1000), nullptr);
  EXPECT_EQ(SharedValueSlot(0, -1), nullptr);
}

TEST(SharedValueTable, HostProcessesShareOneTableBehindOneLock) {
  CSharedValue* pTable = MapSharedValueTable();
  CSharedValue& slot = *SharedValueSlot(2, 5);
  slot.Set(3.5);

  // A further host process resets the table for every process when it starts.
  CChildProcess other(TOLVEK_SHARED_VALUE_PROBE);
  ASSERT_TRUE(other.Started());
  ASSERT_EQ(other.ReadLine(), "ready");
  EXPECT_EQ(slot.Get(), 0.0);
  EXPECT_EQ(slot.Type(), SHARED_VALUE_UNSET);

  // Values written by one process are read by the other, with their type.
  slot.Set(7.25);
  other.WriteLine("get 2 5");
  EXPECT_EQ(other.ReadLine(), "7.25 4");
  other.WriteLine("setint 2 6 9");
  EXPECT_EQ(other.ReadLine(), "ok");
  EXPECT_EQ(SharedValueSlot(2, 6)->Get(), 9.0);
  EXPECT_EQ(SharedValueSlot(2, 6)->Type(), SHARED_VALUE_INT);

  // While one process holds the table's lock byte, the other's write waits for it. The byte is
  // held with a value of its own, which the other's first attempt to take it turns into 1: from
  // then on that write has tried the lock and cannot have got it.
  char* pLock = reinterpret_cast<char*>(pTable) + pTable->m_iLockOffset;
  __atomic_store_n(pLock, static_cast<char>(2), __ATOMIC_SEQ_CST);
  other.WriteLine("set 24 999 1.5");
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (__atomic_load_n(pLock, __ATOMIC_SEQ_CST) != 1 && std::chrono::steady_clock::now() < tEnd)
    std::this_thread::yield();
  ASSERT_EQ(__atomic_load_n(pLock, __ATOMIC_SEQ_CST), 1) << "the other process never tried the lock";
  EXPECT_EQ(SharedValueSlot(24, 999)->Type(), SHARED_VALUE_UNSET);
  __atomic_store_n(pLock, static_cast<char>(0), __ATOMIC_SEQ_CST);
  EXPECT_EQ(other.ReadLine(), "ok");
  EXPECT_EQ(SharedValueSlot(24, 999)->Get(), 1.5);
  EXPECT_EQ(SharedValueSlot(24, 999)->Type(), SHARED_VALUE_REAL);

  other.WriteLine("quit");
  EXPECT_EQ(other.Wait(10), 0);
}
