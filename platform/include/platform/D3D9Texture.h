// Direct3D 9 textures and the D3DX functions that create them from image files, memory and sizes.
#pragma once

#include "platform/D3D9.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXTypes.h"
#include "platform/Win32Gdi.h"

// PALETTEENTRY (Win32Gdi.h) is the texture loaders' palette output, never written: no format in
// use has a palette.

// A 2D texture with its mip levels. The texels live in memory, 32 bits each in the layout of
// D3DFMT_A8R8G8B8 (X8R8G8B8 for formats without alpha); the device gets a copy when the
// texture is first drawn with and after a level was locked for writing.
struct TOLVEK_PLATFORM_EXPORT IDirect3DTexture9 : public IDirect3DBaseTexture9 {
  virtual DWORD GetLevelCount() = 0;
  virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
  // The texels of a level (or of a rectangle of it), rows from the top, Pitch bytes apart.
  virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
  virtual HRESULT UnlockRect(UINT Level) = 0;
  // The surface of a level: it shares the level's texels, and copies into it reach the device.
  virtual HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) = 0;
};
typedef IDirect3DTexture9* LPDIRECT3DTEXTURE9;
typedef IDirect3DSurface9* LPDIRECT3DSURFACE9;

extern "C" {

// An empty texture (texels zero). Levels 0 or D3DX_DEFAULT give the full chain down to 1 x 1.
// Formats other than the 32-bit ones are stored as D3DFMT_A8R8G8B8.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height,
                                                 UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                 LPDIRECT3DTEXTURE9* ppTexture);

// A texture from a DDS file (DXT1/3/5 and the uncompressed formats) or a BMP, PNG, JPG or TGA
// image, named the Windows way. Width and height D3DX_DEFAULT (or D3DX_DEFAULT_NONPOW2, or 0)
// keep the image's size, other values scale it. Mip levels D3DX_DEFAULT or 0 give the full
// chain (a DDS file's own levels are used as far as they go), D3DX_FROM_FILE the file's. A
// non-zero ColorKey turns texels of that colour (0xAARRGGBB) into transparent black. The
// texture's format is D3DFMT_A8R8G8B8, or X8R8G8B8 for images without alpha; pSrcInfo gets the
// file's own size, levels and format. D3DXERR_INVALIDDATA for a missing file or one that is not
// an image.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile,
                                                            UINT Width, UINT Height, UINT MipLevels,
                                                            DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                            DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                            LPDIRECT3DTEXTURE9* ppTexture);
TOLVEK_PLATFORM_EXPORT HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile,
                                                          LPDIRECT3DTEXTURE9* ppTexture);
TOLVEK_PLATFORM_EXPORT HRESULT D3DXCreateTextureFromFileInMemoryEx(
    IDirect3DDevice9* pDevice, LPCVOID pSrcData, UINT SrcDataSize, UINT Width, UINT Height, UINT MipLevels,
    DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
    D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette, LPDIRECT3DTEXTURE9* ppTexture);

// The texel callback of D3DXFillTexture: the colour (red, green, blue, alpha from 0 to 1) of the
// texel whose centre lies at pTexCoord, on a level whose texels are pTexelSize apart.
typedef void (*LPD3DXFILL2D)(D3DXVECTOR4* pOut, const D3DXVECTOR2* pTexCoord, const D3DXVECTOR2* pTexelSize,
                             void* pData);

// Fills every level of the texture with the colours the callback gives (clamped to 0 to 1).
// D3DERR_INVALIDCALL without texture or callback.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXFillTexture(LPDIRECT3DTEXTURE9 pTexture, LPD3DXFILL2D pFunction,
                                               void* pData);

// Copies the rectangle pSrcRect of a texture level's surface (null: all of it) to pDestRect of
// another (null: all of it). D3DX_FILTER_NONE copies texel for texel from the top left of both
// rectangles over the size they have in common; every other filter stretches the source over
// the destination taking the nearest texel (point sampling). Palettes and the colour key are
// not used (no format in use has a palette). D3DERR_INVALIDCALL without surfaces, for a surface
// that is not a texture level, or for a rectangle that is empty or reaches outside its surface.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXLoadSurfaceFromSurface(
    LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY* pDestPalette, const RECT* pDestRect,
    LPDIRECT3DSURFACE9 pSrcSurface, const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect, DWORD Filter,
    D3DCOLOR ColorKey);

}  // extern "C"

// Beyond Direct3D: for a texture the program only draws (a sprite sheet), its texels are kept only in the
// driver once its first draw has sent them there. A later lock or surface copy reads them back from the
// driver first, and the texture keeps them in memory from then on. Textures of 32-bit texels only; others
// keep their texels as before.
TOLVEK_PLATFORM_EXPORT void PlatformD3DKeepTexelsInDriver(IDirect3DBaseTexture9* pTexture);

#define D3DXCreateTextureFromFile D3DXCreateTextureFromFileA
#define D3DXCreateTextureFromFileEx D3DXCreateTextureFromFileExA
