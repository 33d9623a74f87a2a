// CSharedMemory: a named block of memory shared between the processes of one user session.
#pragma once

#include <cstddef>
#include <string>

#include "platform/PlatformExport.h"

// A named POSIX shared-memory object, mapped read-write. Every process that opens the same
// name in the same session (the same runtime folder) sees the same bytes. The first process to
// open a name gets a zero-filled block; the block goes away when the last process closes it.
// Locking inside the block is the caller's business.
class TOLVEK_PLATFORM_EXPORT CSharedMemory {
 public:
  CSharedMemory() = default;
  ~CSharedMemory();
  CSharedMemory(const CSharedMemory&) = delete;
  CSharedMemory& operator=(const CSharedMemory&) = delete;

  // Opens the block of that name, creating it when no process has it open, and maps nSize
  // bytes (a smaller block grows, zero-filled). False when it cannot be opened or mapped.
  bool Open(const std::string& sName, size_t nSize);
  // Unmaps the block; the last process to close a name removes it.
  void Close();

  void* Data() const { return m_pData; }
  size_t Size() const { return m_nSize; }
  bool IsOpen() const { return m_pData != nullptr; }
  // True when this Open created the block (no other process or object had it open).
  bool Created() const { return m_bCreated; }

 private:
  std::string m_sObjectName;
  std::string m_sLockPath;
  void* m_pData = nullptr;
  size_t m_nSize = 0;
  int m_iPresenceFd = -1;
  bool m_bCreated = false;
};
