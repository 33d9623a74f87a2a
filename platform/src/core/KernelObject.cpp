// Kernel objects behind HANDLE values: a table of handles that validates them, and the waitable base.
#include "KernelObject.h"

#include <mutex>
#include <vector>

#include "LocalMutex.h"
#include "platform/Win32Core.h"

namespace TolvekPlatform {

std::atomic<SHandleSlot*> g_apHandleChunks[HANDLE_CHUNKS];

namespace {
std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}
// The slots in use so far and the free ones among them; under TableMutex. Never destroyed:
// handles may be closed by objects destroyed at exit.
struct SHandleTable {
  std::size_t uSlotsMade = 0;
  std::vector<std::size_t> freeSlots;
};
SHandleTable& Table() {
  static auto* s = new SHandleTable();
  return *s;
}

// The slot a handle names when it is in use (under TableMutex), else null.
SHandleSlot* LiveSlotLocked(HANDLE h) {
  const auto u = reinterpret_cast<std::uintptr_t>(h);
  const std::size_t uIndex = (u >> HANDLE_INDEX_SHIFT) & (HANDLE_CHUNKS * HANDLE_CHUNK_SLOTS - 1);
  SHandleSlot* pChunk = g_apHandleChunks[uIndex / HANDLE_CHUNK_SLOTS].load(std::memory_order_relaxed);
  if (!pChunk || u == 0) return nullptr;
  SHandleSlot& slot = pChunk[uIndex % HANDLE_CHUNK_SLOTS];
  return slot.uHandle.load(std::memory_order_relaxed) == u ? &slot : nullptr;
}

// Gives a free slot its next use and its object; returns the new handle (null when full).
HANDLE UseSlotLocked(std::shared_ptr<CKernelObject> pObject, CLocalMutex* pLocalMutex) {
  SHandleTable& table = Table();
  std::size_t uIndex;
  if (!table.freeSlots.empty()) {
    uIndex = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    if (table.uSlotsMade == HANDLE_CHUNKS * HANDLE_CHUNK_SLOTS) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    uIndex = table.uSlotsMade++;
    std::atomic<SHandleSlot*>& chunk = g_apHandleChunks[uIndex / HANDLE_CHUNK_SLOTS];
    if (!chunk.load(std::memory_order_relaxed))
      chunk.store(new SHandleSlot[HANDLE_CHUNK_SLOTS], std::memory_order_release);
  }
  SHandleSlot& slot = g_apHandleChunks[uIndex / HANDLE_CHUNK_SLOTS].load(
      std::memory_order_relaxed)[uIndex % HANDLE_CHUNK_SLOTS];
  if (++slot.uUses >> (64 - HANDLE_USES_SHIFT)) slot.uUses = 1;
  const std::uintptr_t u = (slot.uUses << HANDLE_USES_SHIFT) | (uIndex << HANDLE_INDEX_SHIFT);
  slot.pObject = std::move(pObject);
  slot.pLocalMutex.store(pLocalMutex, std::memory_order_release);
  slot.uHandle.store(u, std::memory_order_release);
  return reinterpret_cast<HANDLE>(u);
}
}  // namespace

DWORD CKernelObject::Wait(DWORD) {
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

DWORD CKernelObject::ReleaseOwnership() { return ERROR_INVALID_HANDLE; }

HANDLE RegisterKernelObject(std::shared_ptr<CKernelObject> pObject) {
  std::lock_guard<std::mutex> lock(TableMutex());
  return UseSlotLocked(std::move(pObject), nullptr);
}

HANDLE RegisterLocalMutex(CLocalMutex* pMutex) {
  std::lock_guard<std::mutex> lock(TableMutex());
  return UseSlotLocked(nullptr, pMutex);
}

std::shared_ptr<CKernelObject> LookupKernelObject(HANDLE h) {
  std::lock_guard<std::mutex> lock(TableMutex());
  SHandleSlot* pSlot = LiveSlotLocked(h);
  if (!pSlot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (CLocalMutex* p = pSlot->pLocalMutex.load(std::memory_order_relaxed))
    return std::shared_ptr<CKernelObject>(std::shared_ptr<CKernelObject>(), p);  // owns nothing
  return pSlot->pObject;
}

bool CloseKernelHandle(HANDLE h) {
  std::shared_ptr<CKernelObject> p;
  CLocalMutex* pLocalMutex = nullptr;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    SHandleSlot* pSlot = LiveSlotLocked(h);
    if (!pSlot) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    // The handle goes before the object (see ResolveLocalMutex).
    pSlot->uHandle.store(0, std::memory_order_release);
    pLocalMutex = pSlot->pLocalMutex.load(std::memory_order_relaxed);
    pSlot->pLocalMutex.store(nullptr, std::memory_order_release);
    p = std::move(pSlot->pObject);
    const auto u = reinterpret_cast<std::uintptr_t>(h);
    Table().freeSlots.push_back((u >> HANDLE_INDEX_SHIFT) & (HANDLE_CHUNKS * HANDLE_CHUNK_SLOTS - 1));
  }
  if (pLocalMutex) RetireLocalMutex(pLocalMutex);
  return true;  // any other object goes when its last waiter lets go of it
}

}  // namespace TolvekPlatform

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  using namespace TolvekPlatform;
  if (CLocalMutex* p = ResolveLocalMutex(hHandle)) return p->Wait(dwMilliseconds);
  std::shared_ptr<CKernelObject> pObject = LookupKernelObject(hHandle);
  if (!pObject) return WAIT_FAILED;
  return pObject->Wait(dwMilliseconds);
}

BOOL CloseHandle(HANDLE hObject) { return TolvekPlatform::CloseKernelHandle(hObject) ? TRUE : FALSE; }
