// ID3DXSprite: screen-space textured rectangles drawn in batches on a device.
#pragma once

#include "platform/D3D9.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXTypes.h"

struct IDirect3DTexture9;

// Draws rectangles of textures between Begin and End. Each Draw places a source rectangle of a
// texture (the whole texture when pSrcRect is null) with its pCenter point (the top left when
// null) at pPosition (the origin when null), in back-buffer pixels, through the sprite's
// transform, tinted by Color; End (or Flush) draws what was queued, in order, or grouped by
// texture with D3DXSPRITE_SORT_TEXTURE. The device's depth states stay as the caller set them;
// D3DXSPRITE_ALPHABLEND blends by the texels' alpha and skips fully transparent texels.
struct TOLVEK_PLATFORM_EXPORT ID3DXSprite : public IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
  virtual HRESULT GetTransform(D3DXMATRIX* pTransform) = 0;
  virtual HRESULT SetTransform(const D3DXMATRIX* pTransform) = 0;
  // D3DERR_INVALIDCALL when the sprite is already between Begin and End, or its device is lost.
  virtual HRESULT Begin(DWORD Flags) = 0;
  // D3DERR_INVALIDCALL outside Begin and End or without a texture.
  virtual HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                       const D3DXVECTOR3* pPosition, D3DCOLOR Color) = 0;
  virtual HRESULT Flush() = 0;
  virtual HRESULT End() = 0;
  // Around a device reset: a lost sprite refuses Begin until it is reset.
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;
};
typedef ID3DXSprite* LPD3DXSPRITE;

extern "C" {
// A sprite of the device; D3DERR_INVALIDCALL without a device or an out pointer.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite);
}
