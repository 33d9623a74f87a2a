// D3DXLoadSurfaceFromSurface: rectangle copies between the levels of textures, texel for texel or stretched;
// a DXT source is decoded first.
#include <cstdint>
#include <cstring>
#include <vector>

#include "d3d/CTexture9.h"
#include "d3d/DDSReader.h"

namespace {

using TolvekPlatform::CTexture9;
using TolvekPlatform::CTextureSurface9;
using TolvekPlatform::DXTDecodeBlocks;

// The rectangle to use on a level: the whole level for null; false when it is empty or outside.
bool TakeRect(const RECT* pRect, const CTexture9::SLevel& level, RECT& rc) {
  rc = pRect ? *pRect : RECT{0, 0, LONG(level.uWidth), LONG(level.uHeight)};
  return rc.left >= 0 && rc.top >= 0 && rc.left < rc.right && rc.top < rc.bottom &&
         rc.right <= LONG(level.uWidth) && rc.bottom <= LONG(level.uHeight);
}

}  // namespace

extern "C" HRESULT D3DXLoadSurfaceFromSurface(LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY*,
                                              const RECT* pDestRect, LPDIRECT3DSURFACE9 pSrcSurface,
                                              const PALETTEENTRY*, const RECT* pSrcRect, DWORD Filter,
                                              D3DCOLOR) {
  CTextureSurface9* pDest = CTextureSurface9::From(pDestSurface);
  CTextureSurface9* pSrc = CTextureSurface9::From(pSrcSurface);
  if (!pDest || !pSrc) return D3DERR_INVALIDCALL;
  // Texels are written in 32 bits only: a DXT surface is no target.
  if (pDest->Texture()->IsCompressed()) return D3DERR_INVALIDCALL;
  CTexture9::SLevel& dst = pDest->Level();
  const CTexture9::SLevel& src = pSrc->Level();
  RECT d, s;
  if (!TakeRect(pDestRect, dst, d) || !TakeRect(pSrcRect, src, s)) return D3DERR_INVALIDCALL;
  const LONG dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
  // A copy within one level reads a snapshot, so overlapping rectangles copy what was there.
  std::vector<uint8_t> aSnapshot;
  const uint8_t* pSrcTexels = src.aTexels.data();
  if (pSrc->Texture()->IsCompressed()) {
    aSnapshot.resize(size_t(src.uWidth) * src.uHeight * 4);
    DXTDecodeBlocks(pSrc->Texture()->Format(), src.aTexels.data(), src.uWidth, src.uHeight, aSnapshot.data(),
                    true);
    pSrcTexels = aSnapshot.data();
  } else if (&src == &dst) {
    aSnapshot = src.aTexels;
    pSrcTexels = aSnapshot.data();
  }
  auto Texel = [&](LONG x, LONG y) { return pSrcTexels + (size_t(y) * src.uWidth + size_t(x)) * 4; };
  if ((Filter & 0xFFFF) == D3DX_FILTER_NONE || (dw == sw && dh == sh)) {
    const LONG w = dw < sw ? dw : sw, h = dh < sh ? dh : sh;
    for (LONG y = 0; y < h; ++y)
      std::memcpy(&dst.aTexels[(size_t(d.top + y) * dst.uWidth + size_t(d.left)) * 4],
                  Texel(s.left, s.top + y), size_t(w) * 4);
  } else {
    for (LONG y = 0; y < dh; ++y) {
      const LONG sy = s.top + LONG((int64_t(y) * 2 + 1) * sh / (int64_t(dh) * 2));
      uint8_t* pRow = &dst.aTexels[(size_t(d.top + y) * dst.uWidth + size_t(d.left)) * 4];
      for (LONG x = 0; x < dw; ++x) {
        const LONG sx = s.left + LONG((int64_t(x) * 2 + 1) * sw / (int64_t(dw) * 2));
        std::memcpy(pRow + size_t(x) * 4, Texel(sx, sy), 4);
      }
    }
  }
  pDest->Texture()->MarkStale();
  return D3D_OK;
}
