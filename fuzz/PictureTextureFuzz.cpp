// Fuzz target of textures from common picture files (BMP, JPEG, PNG and the portable pixmaps through Qt;
// other pictures are refused): the input is a texture file, read from the disk as the mesh loader reads a
// material's texture (every level made), and from memory as the menu sheets and console screens read a
// gzip twin's picture (one level, the file's format). No device: the texture's levels stay on the CPU.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/D3D9Texture.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Reads what the callers read of a texture they got (its levels' sizes, level 0's texels), then
// releases it.
void Use(IDirect3DTexture9* pTexture) {
  if (!pTexture) return;
  for (DWORD i = 0; i < pTexture->GetLevelCount(); ++i) {
    D3DSURFACE_DESC desc{};
    pTexture->GetLevelDesc(i, &desc);
  }
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) pTexture->UnlockRect(0);
  pTexture->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // DDS files go to the layer's own reader, which is another target's.
  if (nSize >= 4 && std::memcmp(pData, "DDS ", 4) == 0) return 0;
  FuzzWriteFile("Texture.png", pData, nSize);
  IDirect3DTexture9* pTexture = nullptr;
  D3DXIMAGE_INFO info{};
  // The mesh loader: the file's size, a full chain of levels.
  if (SUCCEEDED(D3DXCreateTextureFromFileExA(nullptr, "Texture.png", D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                             0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                             0, &info, nullptr, &pTexture)))
    Use(pTexture);
  // A menu sheet's gzip twin: one level in the file's format.
  pTexture = nullptr;
  if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(nullptr, pData, UINT(nSize), 0, 0, 1, 0, D3DFMT_FROM_FILE,
                                                    D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_DEFAULT, 0,
                                                    nullptr, nullptr, &pTexture)))
    Use(pTexture);
  return 0;
}
