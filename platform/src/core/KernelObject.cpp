// Kernel objects behind HANDLE values: a registry that validates handles, and the waitable base.
#include "KernelObject.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/Win32Core.h"

namespace TolvekPlatform {
namespace {
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::unordered_map<CKernelObject*, std::shared_ptr<CKernelObject>>& Registry() {
  static auto* s = new std::unordered_map<CKernelObject*, std::shared_ptr<CKernelObject>>();
  return *s;  // never destroyed: handles may be closed by objects destroyed at exit
}
// Counts the closed handles: a cached look-up made before the last close is not trusted.
std::atomic<std::uint64_t> g_uCloseGeneration{0};

// A thread's cache of looked-up handles, one entry per slot of the handle's address.
struct SLookupCacheEntry {
  HANDLE h = nullptr;
  std::uint64_t uGeneration = 0;
  std::shared_ptr<CKernelObject> p;
};
constexpr std::size_t LOOKUP_CACHE_SLOTS = 16;
thread_local SLookupCacheEntry t_LookupCache[LOOKUP_CACHE_SLOTS];
}  // namespace

DWORD CKernelObject::Wait(DWORD) {
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

DWORD CKernelObject::ReleaseOwnership() { return ERROR_INVALID_HANDLE; }

HANDLE RegisterKernelObject(std::shared_ptr<CKernelObject> pObject) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  CKernelObject* key = pObject.get();
  Registry()[key] = std::move(pObject);
  return static_cast<HANDLE>(key);
}

std::shared_ptr<CKernelObject> LookupKernelObject(HANDLE h) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(static_cast<CKernelObject*>(h));
  if (it == Registry().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

CKernelObject* LookupKernelObjectForThread(HANDLE h, std::shared_ptr<CKernelObject>& pHold) {
  // Objects are at least 16 bytes apart: the bits above those pick the slot.
  SLookupCacheEntry& entry = t_LookupCache[(reinterpret_cast<std::uintptr_t>(h) >> 4) % LOOKUP_CACHE_SLOTS];
  const std::uint64_t uGeneration = g_uCloseGeneration.load(std::memory_order_acquire);
  if (entry.h == h && entry.uGeneration == uGeneration) return entry.p.get();
  pHold = LookupKernelObject(h);
  if (!pHold || !pHold->MayOutliveHandle()) return pHold.get();
  entry.h = h;
  entry.uGeneration = uGeneration;
  entry.p = std::move(pHold);
  return entry.p.get();
}

bool CloseKernelHandle(HANDLE h) {
  std::shared_ptr<CKernelObject> p;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(static_cast<CKernelObject*>(h));
    if (it == Registry().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    p = std::move(it->second);
    Registry().erase(it);
    g_uCloseGeneration.fetch_add(1, std::memory_order_acq_rel);
  }
  return true;  // the object goes when its last waiter lets go of it
}

}  // namespace TolvekPlatform

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  std::shared_ptr<TolvekPlatform::CKernelObject> pHold;
  TolvekPlatform::CKernelObject* p = TolvekPlatform::LookupKernelObjectForThread(hHandle, pHold);
  if (!p) return WAIT_FAILED;
  return p->Wait(dwMilliseconds);
}

BOOL CloseHandle(HANDLE hObject) { return TolvekPlatform::CloseKernelHandle(hObject) ? TRUE : FALSE; }
