// Kernel objects behind HANDLE values: a table of handles that validates them, and the waitable base.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Win32Types.h"

namespace TolvekPlatform {

class CLocalMutex;

// Base of every object a HANDLE can name (mutexes, threads).
class CKernelObject {
 public:
  virtual ~CKernelObject() = default;
  // Waits for the object; returns WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or WAIT_FAILED.
  virtual DWORD Wait(DWORD dwMilliseconds);
  // Lets go of one level of a mutex the calling thread holds; returns ERROR_SUCCESS,
  // ERROR_NOT_OWNER, or ERROR_INVALID_HANDLE for an object that is no mutex.
  virtual DWORD ReleaseOwnership();
};

// The table of handles. A handle is a slot's index (its low bits) and the count of the slot's
// uses (its high bits): a closed handle's number is not given out again while the count lasts
// (2^42 uses of one slot), so a closed handle never names a later object. Slots come in chunks
// that are never freed, so reading a slot needs no lock.
struct SHandleSlot {
  std::atomic<std::uintptr_t> uHandle{0};          // the handle naming the slot now, 0 when free
  std::atomic<CLocalMutex*> pLocalMutex{nullptr};  // the slot's object when it is a local mutex
  std::shared_ptr<CKernelObject> pObject;          // any other object; under the table's lock
  std::uint64_t uUses = 0;                         // under the table's lock
};
constexpr std::size_t HANDLE_CHUNK_SLOTS = 256;
constexpr std::size_t HANDLE_CHUNKS = 4096;
constexpr unsigned HANDLE_INDEX_SHIFT = 2;
constexpr unsigned HANDLE_USES_SHIFT = 22;  // above the index bits (chunks × slots = 2^20)
extern std::atomic<SHandleSlot*> g_apHandleChunks[HANDLE_CHUNKS];

// The local mutex a handle names, or null when it names none (or nothing). No lock and no
// reference: local mutexes are never freed, only reused once closed and free (LocalMutex.h).
// A handle closed before the slot is read is refused; one closed while the caller is still
// using it is the caller's race, as with any handle.
inline CLocalMutex* ResolveLocalMutex(HANDLE h) {
  const auto u = reinterpret_cast<std::uintptr_t>(h);
  const std::size_t uIndex = (u >> HANDLE_INDEX_SHIFT) & (HANDLE_CHUNKS * HANDLE_CHUNK_SLOTS - 1);
  SHandleSlot* pChunk = g_apHandleChunks[uIndex / HANDLE_CHUNK_SLOTS].load(std::memory_order_acquire);
  if (!pChunk) return nullptr;
  SHandleSlot& slot = pChunk[uIndex % HANDLE_CHUNK_SLOTS];
  // The object is read first: a close clears the handle before the object, a new use stores the
  // object before the handle, so an object read with a matching handle is the handle's own.
  CLocalMutex* p = slot.pLocalMutex.load(std::memory_order_acquire);
  if (slot.uHandle.load(std::memory_order_acquire) != u) return nullptr;
  return p;
}

// Registers an object and returns its handle (null when the table is full); the table keeps it
// until CloseKernelHandle.
HANDLE RegisterKernelObject(std::shared_ptr<CKernelObject> pObject);
// Registers a local mutex; at CloseKernelHandle it goes back to the mutexes' pool (RetireLocalMutex).
HANDLE RegisterLocalMutex(CLocalMutex* pMutex);
// The live object of a handle, or null (with ERROR_INVALID_HANDLE) when the handle is unknown.
// The caller's reference keeps the object alive while it waits, even if the handle is closed;
// a local mutex comes without a reference (it is never freed).
std::shared_ptr<CKernelObject> LookupKernelObject(HANDLE h);
// Forgets the handle; false (with ERROR_INVALID_HANDLE) when it is unknown.
bool CloseKernelHandle(HANDLE h);

}  // namespace TolvekPlatform
