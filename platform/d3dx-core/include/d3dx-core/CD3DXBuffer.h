// CD3DXBuffer: a block of bytes handed out by D3DX functions.
#pragma once

#include <vector>

#include "platform/D3DXMesh.h"
#include "d3dx-core/RefCounted.h"

namespace TolvekPlatform {

class CD3DXBuffer final : public TRefCounted<ID3DXBuffer> {
 public:
  explicit CD3DXBuffer(size_t nBytes) : m_aBytes(nBytes) {}
  LPVOID GetBufferPointer() override { return m_aBytes.empty() ? nullptr : m_aBytes.data(); }
  DWORD GetBufferSize() override { return DWORD(m_aBytes.size()); }

 private:
  ~CD3DXBuffer() override = default;
  std::vector<unsigned char> m_aBytes;
};

}  // namespace TolvekPlatform

// A buffer of that many bytes (zeroed).
extern "C" HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer);
