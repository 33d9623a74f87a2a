// Kernel objects behind HANDLE values: a registry that validates handles, and the waitable base.
#include "KernelObject.h"

#include <mutex>
#include <unordered_set>

#include "platform/Win32Core.h"

namespace TolvekPlatform {
namespace {
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<CKernelObject*>& Registry() {
  static std::unordered_set<CKernelObject*> s;
  return s;
}
}  // namespace

DWORD CKernelObject::Wait(DWORD) {
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

HANDLE RegisterKernelObject(CKernelObject* pObject) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry().insert(pObject);
  return static_cast<HANDLE>(pObject);
}

CKernelObject* LookupKernelObject(HANDLE h) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto* p = static_cast<CKernelObject*>(h);
  if (!p || Registry().count(p) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return p;
}

bool CloseKernelHandle(HANDLE h) {
  CKernelObject* p = nullptr;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    p = static_cast<CKernelObject*>(h);
    if (!p || Registry().erase(p) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
  }
  delete p;
  return true;
}

}  // namespace TolvekPlatform

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  TolvekPlatform::CKernelObject* p = TolvekPlatform::LookupKernelObject(hHandle);
  if (!p) return WAIT_FAILED;
  return p->Wait(dwMilliseconds);
}

BOOL CloseHandle(HANDLE hObject) { return TolvekPlatform::CloseKernelHandle(hObject) ? TRUE : FALSE; }
