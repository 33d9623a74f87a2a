// TRefCounted: the reference count of the layer's Direct3D and D3DX objects (freed at zero).
#pragma once

#include <atomic>

#include "platform/D3D9.h"

namespace TolvekPlatform {

template <class TInterface>
class TRefCounted : public TInterface {
 public:
  ULONG AddRef() override { return ++m_uRefCount; }
  ULONG Release() override {
    const ULONG uLeft = --m_uRefCount;
    if (uLeft == 0) delete this;
    return uLeft;
  }

 protected:
  TRefCounted() = default;
  ~TRefCounted() override = default;

 private:
  std::atomic<ULONG> m_uRefCount{1};
};

// Releases and clears an interface pointer.
template <class T>
void SafeRelease(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace TolvekPlatform
