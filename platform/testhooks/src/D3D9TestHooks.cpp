// Test hooks of the Direct3D layer: device loss, the presented image, live devices, textures.
#include "platform/D3D9TestHooks.h"

#include <algorithm>
#include <memory>

#include "d3d/CGLDevice9.h"
#include "d3d/CTexture9.h"

// With a device, only that device is lost, and it gets a shared count clamped at 0 (for example,
// -3 becomes 0). With a null device, every device is lost through LoseAll, and the count is passed
// on unclamped.
void PlatformD3DLoseDevice(IDirect3DDevice9* pDevice, int iLostTests) {
  if (pDevice)
    static_cast<TolvekPlatform::CGLDevice9*>(pDevice)->Lose(std::make_shared<int>(std::max(0, iLostTests)));
  else
    TolvekPlatform::CGLDevice9::LoseAll(iLostTests);
}

bool PlatformD3DReadPresentedImage(IDirect3DDevice9* pDevice, std::vector<uint32_t>& pixels, UINT& uWidth,
                                   UINT& uHeight) {
  // A null device yields false and leaves pixels, uWidth and uHeight untouched; otherwise the
  // result is whatever ReadBackBuffer returns.
  return pDevice &&
         static_cast<TolvekPlatform::CGLDevice9*>(pDevice)->ReadBackBuffer(pixels, uWidth, uHeight);
}

int PlatformD3DLiveDeviceCount() { return TolvekPlatform::CGLDevice9::LiveDeviceCount(); }

bool PlatformD3DTextureIsOpaque(IDirect3DBaseTexture9* pTexture) {
  // When From gives null for the texture, the answer is false here and 0 bytes below.
  const TolvekPlatform::CTexture9* pOwn = TolvekPlatform::CTexture9::From(pTexture);
  return pOwn && pOwn->IsOpaque();
}

size_t PlatformD3DTextureTexelBytes(IDirect3DBaseTexture9* pTexture) {
  const TolvekPlatform::CTexture9* pOwn = TolvekPlatform::CTexture9::From(pTexture);
  return pOwn ? pOwn->TexelBytes() : 0;
}
