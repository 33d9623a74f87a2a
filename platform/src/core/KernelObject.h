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
  // Lets go of one level of a mutex the calling thread holds; returns ERROR_SUCCESS,
  // ERROR_NOT_OWNER, or ERROR_INVALID_HANDLE for an object that is no mutex.
  virtual DWORD ReleaseOwnership();
  // Whether the object may stay alive a little after its handle is closed: a thread's look-up
  // cache may hold it until that thread's next look-up. False for objects whose end is seen
  // outside the process (a named mutex unlocks its files).
  virtual bool MayOutliveHandle() const { return false; }
};

// Registers an object and returns its handle; the registry keeps it until CloseKernelHandle.
HANDLE RegisterKernelObject(std::shared_ptr<CKernelObject> pObject);
// The live object of a handle, or null (with ERROR_INVALID_HANDLE) when the handle is unknown.
// The caller's reference keeps the object alive while it waits, even if the handle is closed.
std::shared_ptr<CKernelObject> LookupKernelObject(HANDLE h);
// The same for the waits and releases of the calling thread, without the registry's lock where
// it can: objects that may outlive their handle stay in a small cache of the thread, trusted until
// any handle is closed, and the pointer is valid until the thread's next look-up. Any other
// object is held by pHold. Null (with ERROR_INVALID_HANDLE) when the handle is unknown.
CKernelObject* LookupKernelObjectForThread(HANDLE h, std::shared_ptr<CKernelObject>& pHold);
// Forgets the handle; false (with ERROR_INVALID_HANDLE) when it is unknown.
bool CloseKernelHandle(HANDLE h);

}  // namespace TolvekPlatform
