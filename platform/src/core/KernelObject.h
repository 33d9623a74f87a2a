// Kernel objects behind HANDLE values: a registry that validates handles, and the waitable base.
#pragma once

#include "platform/Win32Types.h"

namespace TolvekPlatform {

// Base of every object a HANDLE can name (mutexes, threads, events, mappings).
class CKernelObject {
 public:
  virtual ~CKernelObject() = default;
  // Waits for the object; returns WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
  virtual DWORD Wait(DWORD dwMilliseconds);
};

// Registers an object and returns its handle; the registry owns it until CloseKernelHandle.
HANDLE RegisterKernelObject(CKernelObject* pObject);
// The live object of a handle, or null (with ERROR_INVALID_HANDLE) when the handle is unknown.
CKernelObject* LookupKernelObject(HANDLE h);
// Unregisters and deletes the object of a handle; false when the handle is unknown.
bool CloseKernelHandle(HANDLE h);

}  // namespace TolvekPlatform
