// Rectangle copies between texture levels (D3DXLoadSurfaceFromSurface) of 32-bit texels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/D3D9Texture.h"

namespace {

// Texel (x, y) of the test level: its place in its colour, so every texel differs.
D3DCOLOR Marked(int x, int y) { return D3DCOLOR_ARGB(255, x, y, 7); }

struct SOneLevelCopy {
  const char* szWhat;
  RECT rcDest, rcSrc;
  DWORD dwFilter;
};

// A copy within one level reads its source as it was before the copy, wherever the two rectangles
// overlap, texel for texel or stretched; texels outside the destination keep their values.
TEST(SurfaceCopy, ACopyWithinOneLevelReadsItsSourceAsItWas) {
  const SOneLevelCopy aCases[] = {
      {"right by one, overlapping", {3, 2, 11, 6}, {2, 2, 10, 6}, D3DX_FILTER_NONE},
      {"left and up, overlapping", {0, 0, 6, 6}, {2, 3, 8, 9}, D3DX_FILTER_NONE},
      {"apart", {10, 10, 14, 12}, {1, 1, 5, 3}, D3DX_FILTER_POINT},
      {"stretched twice, overlapping", {4, 4, 12, 12}, {5, 5, 9, 9}, D3DX_FILTER_POINT},
      {"stretched unevenly, apart", {9, 1, 16, 8}, {1, 9, 4, 12}, D3DX_FILTER_POINT},
      {"shrunk, overlapping", {2, 2, 5, 4}, {0, 0, 11, 7}, D3DX_FILTER_POINT},
  };
  for (const SOneLevelCopy& c : aCases) {
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateTexture(nullptr, 16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, pTexture->LockRect(0, &locked, nullptr, 0));
    std::vector<D3DCOLOR> aBefore(16 * 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) aBefore[size_t(y) * 16 + size_t(x)] = Marked(x, y);
    for (int y = 0; y < 16; ++y)
      std::memcpy(static_cast<BYTE*>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                  &aBefore[size_t(y) * 16], 16 * 4);
    pTexture->UnlockRect(0);
    IDirect3DSurface9* pSurface = nullptr;
    ASSERT_EQ(D3D_OK, pTexture->GetSurfaceLevel(0, &pSurface));
    ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromSurface(pSurface, nullptr, &c.rcDest, pSurface, nullptr, &c.rcSrc,
                                                 c.dwFilter, 0));
    ASSERT_EQ(D3D_OK, pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
    const LONG dw = c.rcDest.right - c.rcDest.left, sw = c.rcSrc.right - c.rcSrc.left;
    const LONG dh = c.rcDest.bottom - c.rcDest.top, sh = c.rcSrc.bottom - c.rcSrc.top;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        D3DCOLOR expected = aBefore[size_t(y) * 16 + size_t(x)];
        if (x >= c.rcDest.left && x < c.rcDest.right && y >= c.rcDest.top && y < c.rcDest.bottom) {
          // Equal sizes map texel to texel; a stretch takes the source texel under the target texel's centre.
          const LONG sx = c.rcSrc.left + ((x - c.rcDest.left) * 2 + 1) * sw / (dw * 2);
          const LONG sy = c.rcSrc.top + ((y - c.rcDest.top) * 2 + 1) * sh / (dh * 2);
          expected = aBefore[size_t(sy) * 16 + size_t(sx)];
        }
        D3DCOLOR got;
        std::memcpy(&got,
                    static_cast<const BYTE*>(locked.pBits) + size_t(y) * size_t(locked.Pitch) + size_t(x) * 4,
                    4);
        ASSERT_EQ(expected, got) << c.szWhat << " at " << x << ", " << y;
      }
    pTexture->UnlockRect(0);
    pSurface->Release();
    pTexture->Release();
  }
}

}  // namespace
