// CNamedMutex: a mutex named across processes, held from its creation until it is destroyed.
#pragma once

#include "platform/Windows.h"

class CNamedMutex {
 public:
  CNamedMutex() = default;
  ~CNamedMutex() {
    if (m_hMutex) CloseHandle(m_hMutex);
  }
  CNamedMutex(const CNamedMutex&) = delete;
  CNamedMutex& operator=(const CNamedMutex&) = delete;

  // Creates the mutex of that name, owned from now on, and keeps the error code the creation
  // reported. True when that code is not 0: another instance holds the name, or the creation
  // failed.
  bool Create(const char* szName) {
    SetLastError(ERROR_SUCCESS);
    m_hMutex = CreateMutexA(nullptr, TRUE, szName);
    m_dwError = GetLastError();
    return m_dwError != 0;
  }

  HANDLE m_hMutex = nullptr;
  DWORD m_dwError = 0;
};
