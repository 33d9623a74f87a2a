// Global memory blocks: allocation, lock counts and sizes behind HGLOBAL handles.
#include "GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/Win32Core.h"
#include "platform/Win32System.h"

namespace {

// nSize is the size the caller asked for, so a zero-byte request records 0 even though one byte
// was allocated. iLocks counts GlobalLock calls not yet matched by GlobalUnlock.
struct SBlock {
  size_t nSize = 0;
  int iLocks = 0;
};

std::mutex g_blocksMutex;
std::unordered_map<void*, SBlock>& Blocks() {
  // The map is allocated and never deleted, so it stays usable while static objects are destroyed
  // at exit.
  static auto* m = new std::unordered_map<void*, SBlock>();
  return *m;
}

}  // namespace

namespace TolvekPlatform {

// This reports the recorded size, not the allocated one, so a block made with zero bytes reports
// 0.
bool GlobalBlockSize(HGLOBAL hMem, size_t& nSize) {
  std::lock_guard<std::mutex> lock(g_blocksMutex);
  auto it = Blocks().find(hMem);
  if (it == Blocks().end()) return false;
  nSize = it->second.nSize;
  return true;
}

}  // namespace TolvekPlatform

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  // Always zero-filled: reading a block's unwritten bytes is then never undefined.
  void* p = std::calloc(dwBytes ? dwBytes : 1, 1);
  if (!p) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_blocksMutex);
  // The handle is the block's own address. Zero bytes still allocate one, so each call returns a
  // distinct non-null handle.
  Blocks()[p].nSize = dwBytes;
  return p;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  if (!hMem) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_blocksMutex);
  auto it = Blocks().find(hMem);
  // Only a registered block's count goes up; the address itself is returned either way.
  if (it != Blocks().end()) ++it->second.iLocks;
  return hMem;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  std::lock_guard<std::mutex> lock(g_blocksMutex);
  auto it = Blocks().find(hMem);
  if (it == Blocks().end() || it->second.iLocks == 0) {
    SetLastError(ERROR_SUCCESS);  // not locked: FALSE without an error, as on Windows
    return FALSE;
  }
  // After two locks, the first unlock returns TRUE and the second returns FALSE with
  // ERROR_SUCCESS.
  if (--it->second.iLocks > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    // The registry entry goes under the lock, but the memory is freed after the lock is released.
    // An unknown handle is handed back to the caller.
    if (Blocks().erase(hMem) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return hMem;
    }
  }
  std::free(hMem);
  return nullptr;
}
