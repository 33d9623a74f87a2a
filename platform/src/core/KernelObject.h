// Kernel objects behind HANDLE values: a registry that validates handles, and the waitable base.
#pragma once

#include <memory>

#include "platform/Win32Types.h"

namespace TolvekPlatform {

// Base of every object a HANDLE can name (mutexes, threads, events).
class CKernelObject {
 public:
  virtual ~CKernelObject() = default;
  // Waits for the object; returns WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
  virtual DWORD Wait(DWORD dwMilliseconds);
};

// Registers an object and returns its handle; the registry keeps it until CloseKernelHandle.
HANDLE RegisterKernelObject(std::shared_ptr<CKernelObject> pObject);
// The live object of a handle, or null (with ERROR_INVALID_HANDLE) when the handle is unknown.
// The caller's reference keeps the object alive while it waits, even if the handle is closed.
std::shared_ptr<CKernelObject> LookupKernelObject(HANDLE h);
// Forgets the handle; false (with ERROR_INVALID_HANDLE) when it is unknown.
bool CloseKernelHandle(HANDLE h);

}  // namespace TolvekPlatform
