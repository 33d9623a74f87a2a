// CSharedValue: one slot of the value table that every host process on the machine shares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Windows.h"

// The table: 25 blocks of 1000 slots behind one lock byte. Slot k of block n is slot n * 1000 + k.
const int SHARED_VALUE_BLOCKS = 25;
const int SHARED_VALUES_PER_BLOCK = 1000;
const int SHARED_VALUE_COUNT = SHARED_VALUE_BLOCKS * SHARED_VALUES_PER_BLOCK;

// How a slot was last written.
enum ESharedValueType {
  SHARED_VALUE_UNSET = 0,  // never written since the table was initialised
  SHARED_VALUE_BOOL = 1,
  SHARED_VALUE_INT = 2,
  SHARED_VALUE_REAL = 4,
};

// The table lies in memory that each process maps at its own address, so a slot keeps its lock
// reference as the distance from itself to the lock byte, valid in every process. Writers take
// the lock by an atomic exchange of the byte, yielding between attempts, and hold it only for
// the two stores; readers wait while it is taken and then read without holding it.
class CSharedValue {
 public:
  // Binds the slot to the table's lock byte and clears it (value 0.0, type unset). The lock
  // byte itself is not touched.
  void Init(char* pLockByte) {
    m_iLockOffset = pLockByte - reinterpret_cast<char*>(this);
    m_dValue = 0.0;
    m_iType = SHARED_VALUE_UNSET;
  }

  void Set(double dValue) { Store(dValue, SHARED_VALUE_REAL); }
  void SetBool(bool bValue) { Store(bValue ? 1.0 : 0.0, SHARED_VALUE_BOOL); }
  void SetInt(int iValue) { Store(static_cast<double>(iValue), SHARED_VALUE_INT); }

  // Waits until no writer holds the lock, then reads the value as one unit.
  double Get() const {
    while (__atomic_load_n(LockByte(), __ATOMIC_ACQUIRE) != 0) Sleep(0);
    return Value();
  }

  // Value and type as they are, without waiting for the lock.
  double Value() const {
    double d;
    __atomic_load(&m_dValue, &d, __ATOMIC_ACQUIRE);
    return d;
  }
  int Type() const { return __atomic_load_n(&m_iType, __ATOMIC_ACQUIRE); }

  intptr_t m_iLockOffset;  // lock reference: from this slot to the table's lock byte
  double m_dValue;
  int m_iType;  // ESharedValueType

 private:
  char* LockByte() const { return const_cast<char*>(reinterpret_cast<const char*>(this)) + m_iLockOffset; }

  void Store(double dValue, int iType) {
    char* pLock = LockByte();
    while (__atomic_exchange_n(pLock, static_cast<char>(1), __ATOMIC_ACQUIRE) != 0) Sleep(0);
    __atomic_store(&m_dValue, &dValue, __ATOMIC_RELAXED);
    __atomic_store_n(&m_iType, iType, __ATOMIC_RELAXED);
    __atomic_store_n(pLock, static_cast<char>(0), __ATOMIC_RELEASE);
  }
};

static_assert(sizeof(CSharedValue) == 24, "CSharedValue layout");
static_assert(offsetof(CSharedValue, m_dValue) == 8, "CSharedValue layout");
static_assert(offsetof(CSharedValue, m_iType) == 16, "CSharedValue layout");
