// D3DXLoadSurfaceFromSurface: rectangle copies between the levels of textures, texel for texel or stretched;
// DXT levels are decoded, and a DXT target encoded again where it was written.
#include <cstdint>
#include <cstring>
#include <vector>

#include "d3d/CTexture9.h"
#include "d3dx-core/DDSReader.h"

namespace {

using TolvekPlatform::CTexture9;
using TolvekPlatform::CTextureSurface9;
using TolvekPlatform::DXTDecodeBlocks;
using TolvekPlatform::DXTEncodeBlocks;

// The rectangle to use on a level: the whole level for null; false when it is empty or outside.
bool TakeRect(const RECT* pRect, const CTexture9::SLevel& level, RECT& rc) {
  rc = pRect ? *pRect : RECT{0, 0, LONG(level.uWidth), LONG(level.uHeight)};
  return rc.left >= 0 && rc.top >= 0 && rc.left < rc.right && rc.top < rc.bottom &&
         rc.right <= LONG(level.uWidth) && rc.bottom <= LONG(level.uHeight);
}

// A DXT level's texels, decoded: B, G, R, A.
std::vector<uint8_t> Decoded(CTextureSurface9* pSurface) {
  const CTexture9::SLevel& level = pSurface->Level();
  std::vector<uint8_t> aTexels(size_t(level.uWidth) * level.uHeight * 4);
  DXTDecodeBlocks(pSurface->Texture()->Format(), level.aTexels.data(), level.uWidth, level.uHeight,
                  aTexels.data(), true);
  return aTexels;
}

}  // namespace

extern "C" HRESULT D3DXLoadSurfaceFromSurface(LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY*,
                                              const RECT* pDestRect, LPDIRECT3DSURFACE9 pSrcSurface,
                                              const PALETTEENTRY*, const RECT* pSrcRect, DWORD Filter,
                                              D3DCOLOR) {
  CTextureSurface9* pDest = CTextureSurface9::From(pDestSurface);
  CTextureSurface9* pSrc = CTextureSurface9::From(pSrcSurface);
  if (!pDest || !pSrc) return D3DERR_INVALIDCALL;
  CTexture9* pDestTexture = pDest->Texture();
  CTexture9::SLevel& dst = pDest->Level();
  const CTexture9::SLevel& src = pSrc->Level();
  RECT d, s;
  if (!TakeRect(pDestRect, dst, d) || !TakeRect(pSrcRect, src, s)) return D3DERR_INVALIDCALL;
  const LONG dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
  // DXT levels are copied as their decoded texels; the target's blocks under the rectangle are
  // encoded again afterwards.
  std::vector<uint8_t> aDestDecoded;
  uint8_t* pDstTexels = dst.aTexels.data();
  if (pDestTexture->IsCompressed()) {
    aDestDecoded = Decoded(pDest);
    pDstTexels = aDestDecoded.data();
  }
  // The source texels: the level's own, or its decoded texels; a copy within one level reads a
  // snapshot of its source rectangle (no more), so overlapping rectangles copy what was there.
  std::vector<uint8_t> aSnapshot;
  const uint8_t* pSrcTexels = src.aTexels.data();
  size_t nSrcRow = src.uWidth;  // texels a row of pSrcTexels holds, from (lSrcLeft, lSrcTop)
  LONG lSrcLeft = 0, lSrcTop = 0;
  if (pSrc->Texture()->IsCompressed()) {
    aSnapshot = Decoded(pSrc);
    pSrcTexels = aSnapshot.data();
  } else if (&src == &dst) {
    aSnapshot.resize(size_t(sw) * size_t(sh) * 4);
    for (LONG y = 0; y < sh; ++y)
      std::memcpy(&aSnapshot[size_t(y) * size_t(sw) * 4],
                  &src.aTexels[(size_t(s.top + y) * src.uWidth + size_t(s.left)) * 4], size_t(sw) * 4);
    pSrcTexels = aSnapshot.data();
    nSrcRow = size_t(sw);
    lSrcLeft = s.left;
    lSrcTop = s.top;
  }
  auto Texel = [&](LONG x, LONG y) {
    return pSrcTexels + (size_t(y - lSrcTop) * nSrcRow + size_t(x - lSrcLeft)) * 4;
  };
  if ((Filter & 0xFFFF) == D3DX_FILTER_NONE || (dw == sw && dh == sh)) {
    const LONG w = dw < sw ? dw : sw, h = dh < sh ? dh : sh;
    for (LONG y = 0; y < h; ++y)
      std::memcpy(&pDstTexels[(size_t(d.top + y) * dst.uWidth + size_t(d.left)) * 4],
                  Texel(s.left, s.top + y), size_t(w) * 4);
  } else {
    // Each target texel takes the source texel under its centre. The source column of every target
    // column is worked out once; a row whose source row is the one before's is a copy of that row.
    std::vector<LONG> aSourceColumn(static_cast<size_t>(dw));
    for (LONG x = 0; x < dw; ++x)
      aSourceColumn[size_t(x)] = s.left + LONG((int64_t(x) * 2 + 1) * sw / (int64_t(dw) * 2));
    LONG lLastSourceRow = -1;
    const uint8_t* pLastRow = nullptr;
    for (LONG y = 0; y < dh; ++y) {
      const LONG sy = s.top + LONG((int64_t(y) * 2 + 1) * sh / (int64_t(dh) * 2));
      uint8_t* pRow = &pDstTexels[(size_t(d.top + y) * dst.uWidth + size_t(d.left)) * 4];
      if (sy == lLastSourceRow) {
        std::memcpy(pRow, pLastRow, size_t(dw) * 4);
      } else {
        for (LONG x = 0; x < dw; ++x)
          std::memcpy(pRow + size_t(x) * 4, Texel(aSourceColumn[size_t(x)], sy), 4);
        lLastSourceRow = sy;
      }
      pLastRow = pRow;
    }
  }
  if (pDestTexture->IsCompressed())
    DXTEncodeBlocks(pDestTexture->Format(), pDstTexels, dst.uWidth, dst.uHeight, UINT(d.left), UINT(d.top),
                    UINT(d.right), UINT(d.bottom), dst.aTexels.data());
  pDestTexture->MarkChanged(pDest->LevelIndex(), &d);
  return D3D_OK;
}
