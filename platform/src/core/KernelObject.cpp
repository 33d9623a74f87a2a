// Kernel objects behind HANDLE values: a registry that validates handles, and the waitable base.
#include "KernelObject.h"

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
}  // namespace

DWORD CKernelObject::Wait(DWORD) {
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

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
  }
  return true;  // the object goes when its last waiter lets go of it
}

}  // namespace TolvekPlatform

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  std::shared_ptr<TolvekPlatform::CKernelObject> p = TolvekPlatform::LookupKernelObject(hHandle);
  if (!p) return WAIT_FAILED;
  return p->Wait(dwMilliseconds);
}

BOOL CloseHandle(HANDLE hObject) { return TolvekPlatform::CloseKernelHandle(hObject) ? TRUE : FALSE; }
