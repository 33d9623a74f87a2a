// Fuzz target of the DDS reader: the input is a texture file, read into a texture as the mesh allocator
// reads one from memory (no device: the texture's levels stay on the CPU), keeping the file's format
// (a DXT file's blocks) and decoded to 32-bit texels.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/D3D9Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // Other image files go to Qt's image readers, which are not this target's.
  if (nSize < 4 || std::memcmp(pData, "DDS ", 4) != 0) return 0;
  for (D3DFORMAT eFormat : {D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8}) {
    IDirect3DTexture9* pTexture = nullptr;
    D3DXIMAGE_INFO info{};
    if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(nullptr, pData, UINT(nSize), D3DX_DEFAULT, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, eFormat, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, &info, nullptr, &pTexture)))
      pTexture->Release();
  }
  return 0;
}
