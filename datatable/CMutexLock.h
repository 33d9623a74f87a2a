// CMutexLock: holds a Win32 mutex for the life of a scope.
#pragma once

#include "platform/Windows.h"

// Waits for the mutex without a time-out and releases it at the end of the scope. The state
// table's mutexes are re-entrant for the thread that holds them.
class CMutexLock {
 public:
  explicit CMutexLock(HANDLE hMutex) : m_hMutex(hMutex) { WaitForSingleObject(m_hMutex, INFINITE); }
  ~CMutexLock() { ReleaseMutex(m_hMutex); }
  CMutexLock(const CMutexLock&) = delete;
  CMutexLock& operator=(const CMutexLock&) = delete;

 private:
  HANDLE m_hMutex;
};
