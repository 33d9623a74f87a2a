// D3DXFillTexture: the texels of every level of a texture from a colour callback.
#include <algorithm>
#include <cstdint>

#include "platform/D3D9Texture.h"
#include "d3d/CTexture9.h"

namespace {

uint32_t Channel(float f, int iShift) {
  const float fClamped = std::min(1.0f, std::max(0.0f, f));
  return uint32_t(fClamped * 255.0f + 0.5f) << iShift;
}

}  // namespace

extern "C" HRESULT D3DXFillTexture(LPDIRECT3DTEXTURE9 pTexture, LPD3DXFILL2D pFunction, void* pData) {
  if (!pTexture || !pFunction) return D3DERR_INVALIDCALL;
  for (UINT uLevel = 0; uLevel < pTexture->GetLevelCount(); ++uLevel) {
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    // The colours are written as 32-bit texels: a DXT texture is refused.
    if (FAILED(pTexture->GetLevelDesc(uLevel, &desc)) ||
        (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8) ||
        FAILED(pTexture->LockRect(uLevel, &locked, nullptr, 0)))
      return D3DERR_INVALIDCALL;
    const D3DXVECTOR2 vTexelSize(1.0f / float(desc.Width), 1.0f / float(desc.Height));
    for (UINT y = 0; y < desc.Height; ++y) {
      uint32_t* pRow =
          reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) + size_t(y) * locked.Pitch);
      for (UINT x = 0; x < desc.Width; ++x) {
        const D3DXVECTOR2 vCentre((float(x) + 0.5f) * vTexelSize.x, (float(y) + 0.5f) * vTexelSize.y);
        D3DXVECTOR4 vColour(0.0f, 0.0f, 0.0f, 0.0f);
        pFunction(&vColour, &vCentre, &vTexelSize, pData);
        pRow[x] =
            Channel(vColour.w, 24) | Channel(vColour.x, 16) | Channel(vColour.y, 8) | Channel(vColour.z, 0);
      }
    }
    pTexture->UnlockRect(uLevel);
  }
  // A texture for drawing is whole now and goes to the device at once: first drawn long after (the
  // hover box's white texel), it then makes no texture in its frame.
  D3DSURFACE_DESC desc;
  TolvekPlatform::CTexture9* pOwn = TolvekPlatform::CTexture9::From(pTexture);
  if (pOwn && SUCCEEDED(pTexture->GetLevelDesc(0, &desc)) &&
      (desc.Pool == D3DPOOL_MANAGED || desc.Pool == D3DPOOL_DEFAULT))
    pOwn->UploadNow();
  return D3D_OK;
}
