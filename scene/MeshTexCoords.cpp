// Mesh texture access for UV objects: shifting texture coordinates and painting a dipstick's level.
#include "scene/MeshTexCoords.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Windows.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXMesh.h"

DWORD MeshVertexCount(D3DXMESHCONTAINER* pMeshContainer) {
  ID3DXMesh* pMesh = pMeshContainer ? pMeshContainer->MeshData.pMesh : nullptr;
  return pMesh ? pMesh->GetNumVertices() : 0;
}

bool ShiftMeshTexCoords(D3DXMESHCONTAINER* pMeshContainer, DWORD nVertices, bool bHorizontal, float fRemove,
                        float fAdd) {
  ID3DXMesh* pMesh = pMeshContainer ? pMeshContainer->MeshData.pMesh : nullptr;
  if (!pMesh) return false;
  // Position, normal, then the texture coordinates u (byte 24) and v (byte 28); one float more
  // before them when the vertices carry the last-beta indices.
  const DWORD dwStride = pMesh->GetNumBytesPerVertex();
  DWORD dwOffset = bHorizontal ? 24 : 28;
  if (pMesh->GetFVF() & D3DFVF_LASTBETA_UBYTE4) dwOffset += 4;
  if (dwOffset + sizeof(float) > dwStride) return false;  // no such coordinate in this layout
  // Another device copy's mesh is never walked past its own end.
  nVertices = std::min(nVertices, pMesh->GetNumVertices());

  BYTE* pVertices = nullptr;
  if (FAILED(pMesh->LockVertexBuffer(D3DLOCK_NOSYSLOCK, reinterpret_cast<LPVOID*>(&pVertices))) || !pVertices)
    return false;
  for (DWORD i = 0; i < nVertices; ++i) {
    BYTE* pCoordinate = pVertices + size_t(i) * dwStride + dwOffset;
    float f;
    std::memcpy(&f, pCoordinate, sizeof(f));
    if (fRemove != 0.0f) f = static_cast<float>(static_cast<double>(f) - static_cast<double>(fRemove));
    f = static_cast<float>(static_cast<double>(f) + static_cast<double>(fAdd));
    std::memcpy(pCoordinate, &f, sizeof(f));
  }
  pMesh->UnlockVertexBuffer();
  return true;
}

namespace {

const char kDipstickCopyError[] = "Error in D3DXLoadSurfaceFromSurface for MUVO_TYPE_UV_DIPSTICK ";

bool InsideLevel(const RECT& rc, const D3DSURFACE_DESC& desc) {
  return rc.left >= 0 && rc.top >= 0 && rc.left < rc.right && rc.top < rc.bottom &&
         rc.right <= LONG(desc.Width) && rc.bottom <= LONG(desc.Height);
}

// Copies a rectangle of level 0 onto another of the same size in the same level, as a
// point-filtered load of one surface rectangle onto another does. False for a rectangle that
// does not lie in the level.
bool CopyLevel0Rect(IDirect3DTexture9* pTexture, const D3DSURFACE_DESC& desc, const RECT& rcSource,
                    const RECT& rcDestination) {
  if (!InsideLevel(rcSource, desc) || !InsideLevel(rcDestination, desc)) return false;
  D3DLOCKED_RECT locked;
  if (FAILED(pTexture->LockRect(0, &locked, nullptr, 0))) return false;
  BYTE* pBits = static_cast<BYTE*>(locked.pBits);
  const size_t nRowBytes = size_t(rcSource.right - rcSource.left) * 4;
  std::vector<BYTE> aRows(nRowBytes * size_t(rcSource.bottom - rcSource.top));
  for (LONG y = rcSource.top; y < rcSource.bottom; ++y)
    std::memcpy(&aRows[nRowBytes * size_t(y - rcSource.top)],
                pBits + size_t(y) * locked.Pitch + rcSource.left * 4, nRowBytes);
  for (LONG y = rcDestination.top; y < rcDestination.bottom; ++y)
    std::memcpy(pBits + size_t(y) * locked.Pitch + rcDestination.left * 4,
                &aRows[nRowBytes * size_t(y - rcDestination.top)], nRowBytes);
  pTexture->UnlockRect(0);
  return true;
}

// Fills a mip level from the whole of level 0 with a box filter.
void RefillLevelFromLevel0(IDirect3DTexture9* pTexture, UINT uLevel) {
  D3DSURFACE_DESC source, target;
  if (FAILED(pTexture->GetLevelDesc(0, &source)) || FAILED(pTexture->GetLevelDesc(uLevel, &target))) return;
  D3DLOCKED_RECT lockedSource, lockedTarget;
  if (FAILED(pTexture->LockRect(0, &lockedSource, nullptr, D3DLOCK_READONLY))) return;
  if (FAILED(pTexture->LockRect(uLevel, &lockedTarget, nullptr, 0))) {
    pTexture->UnlockRect(0);
    return;
  }
  const BYTE* pSource = static_cast<const BYTE*>(lockedSource.pBits);
  BYTE* pTarget = static_cast<BYTE*>(lockedTarget.pBits);
  for (UINT y = 0; y < target.Height; ++y) {
    const UINT y0 = y * source.Height / target.Height,
               y1 = std::max(y0 + 1, (y + 1) * source.Height / target.Height);
    for (UINT x = 0; x < target.Width; ++x) {
      const UINT x0 = x * source.Width / target.Width,
                 x1 = std::max(x0 + 1, (x + 1) * source.Width / target.Width);
      unsigned aSum[4] = {0, 0, 0, 0};
      for (UINT sy = y0; sy < y1; ++sy)
        for (UINT sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) aSum[c] += pSource[size_t(sy) * lockedSource.Pitch + sx * 4 + c];
      const unsigned nCount = (y1 - y0) * (x1 - x0);
      for (int c = 0; c < 4; ++c)
        pTarget[size_t(y) * lockedTarget.Pitch + x * 4 + c] = BYTE((aSum[c] + nCount / 2) / nCount);
    }
  }
  pTexture->UnlockRect(uLevel);
  pTexture->UnlockRect(0);
}

// Paints the column into level 0 of a texture of 32-bit texels and refills mip levels 1 to 3 from it.
void PaintColumn(IDirect3DTexture9* pTexture, const D3DSURFACE_DESC& desc, int s, int iUVOffset, LONG H,
                 LONG L) {
  // Above the level line the first source column, below it the second.
  if (!CopyLevel0Rect(pTexture, desc, RECT{0, 0, s, L}, RECT{iUVOffset, 0, iUVOffset + s, L}))
    OutputDebugStringA(kDipstickCopyError);
  if (!CopyLevel0Rect(pTexture, desc, RECT{s, L, 2 * s, H - 1}, RECT{iUVOffset, L, iUVOffset + s, H - 1}))
    OutputDebugStringA(kDipstickCopyError);
  for (UINT uLevel = 1; uLevel <= 3 && uLevel < pTexture->GetLevelCount(); ++uLevel)
    RefillLevelFromLevel0(pTexture, uLevel);
}

// Copies levels 0 to nLevels - 1 between two textures of one size, texel for texel: whole surfaces,
// or only pLevel0Rect of level 0.
bool CopyLevels(IDirect3DTexture9* pTo, IDirect3DTexture9* pFrom, UINT nLevels,
                const RECT* pLevel0Rect = nullptr) {
  bool bCopied = true;
  for (UINT uLevel = 0; uLevel < nLevels; ++uLevel) {
    IDirect3DSurface9 *pToSurface = nullptr, *pFromSurface = nullptr;
    const RECT* pRect = uLevel == 0 ? pLevel0Rect : nullptr;
    bCopied = SUCCEEDED(pTo->GetSurfaceLevel(uLevel, &pToSurface)) &&
              SUCCEEDED(pFrom->GetSurfaceLevel(uLevel, &pFromSurface)) &&
              SUCCEEDED(D3DXLoadSurfaceFromSurface(pToSurface, nullptr, pRect, pFromSurface, nullptr, pRect,
                                                   D3DX_FILTER_NONE, 0)) &&
              bCopied;
    if (pToSurface) pToSurface->Release();
    if (pFromSurface) pFromSurface->Release();
  }
  return bCopied;
}

}  // namespace

void PaintDipstickColumn(SMeshContainer* pMeshContainer, int iTextureNo, int s, int iUVOffset,
                         int iTextureHeight, int iLevelLine) {
  if (!pMeshContainer || !pMeshContainer->apTexture || iTextureNo < 0 ||
      DWORD(iTextureNo) >= pMeshContainer->NumMaterials)
    return;
  IDirect3DTexture9* pTexture = pMeshContainer->apTexture[iTextureNo];
  D3DSURFACE_DESC desc;
  if (!pTexture || FAILED(pTexture->GetLevelDesc(0, &desc))) return;
  const LONG H = iTextureHeight, L = iLevelLine;
  if (desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8) {
    PaintColumn(pTexture, desc, s, iUVOffset, H, L);
    return;
  }
  // A texture of compressed blocks is painted through a 32-bit copy of the levels painted; of level
  // 0 only the column's blocks are encoded again.
  const UINT nLevels = std::min(4u, UINT(pTexture->GetLevelCount()));
  IDirect3DDevice9* pDevice = nullptr;
  if (FAILED(pTexture->GetDevice(&pDevice))) pDevice = nullptr;
  IDirect3DTexture9* pTexels = nullptr;
  if (SUCCEEDED(D3DXCreateTexture(pDevice, desc.Width, desc.Height, nLevels, 0, D3DFMT_A8R8G8B8,
                                  D3DPOOL_SYSTEMMEM, &pTexels)) &&
      CopyLevels(pTexels, pTexture, nLevels)) {
    D3DSURFACE_DESC texelDesc;
    pTexels->GetLevelDesc(0, &texelDesc);
    PaintColumn(pTexels, texelDesc, s, iUVOffset, H, L);
    const RECT rcColumn{std::max(0, iUVOffset), 0, std::min(LONG(desc.Width), LONG(iUVOffset) + s),
                        std::min(LONG(desc.Height), H - 1)};
    if (rcColumn.left < rcColumn.right && rcColumn.top < rcColumn.bottom)
      CopyLevels(pTexture, pTexels, nLevels, &rcColumn);
  } else {
    OutputDebugStringA(kDipstickCopyError);
  }
  if (pTexels) pTexels->Release();
  if (pDevice) pDevice->Release();
}

bool FaceTexCoords(D3DXMESHCONTAINER* pMeshContainer, DWORD dwFace, float u, float v, float* pTu,
                   float* pTv) {
  ID3DXMesh* pMesh = pMeshContainer ? pMeshContainer->MeshData.pMesh : nullptr;
  if (!pMesh || dwFace >= pMesh->GetNumFaces()) return false;
  const DWORD dwStride = pMesh->GetNumBytesPerVertex();
  DWORD dwOffset = 24;
  if (pMesh->GetFVF() & D3DFVF_LASTBETA_UBYTE4) dwOffset += 4;
  if (dwOffset + 2 * sizeof(float) > dwStride) return false;
  const bool b32 = (pMesh->GetOptions() & D3DXMESH_32BIT) != 0;
  void* pIndices = nullptr;
  if (FAILED(pMesh->LockIndexBuffer(D3DLOCK_READONLY, &pIndices)) || !pIndices) return false;
  DWORD aIndex[3];
  for (int i = 0; i < 3; ++i)
    aIndex[i] = b32 ? static_cast<const uint32_t*>(pIndices)[dwFace * 3 + i]
                    : static_cast<const uint16_t*>(pIndices)[dwFace * 3 + i];
  pMesh->UnlockIndexBuffer();
  BYTE* pVertices = nullptr;
  if (FAILED(pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<LPVOID*>(&pVertices))) || !pVertices)
    return false;
  float t[3][2];
  bool bInside = true;
  for (int i = 0; i < 3; ++i) {
    if (aIndex[i] >= pMesh->GetNumVertices())
      bInside = false;
    else
      std::memcpy(t[i], pVertices + size_t(aIndex[i]) * dwStride + dwOffset, sizeof(t[i]));
  }
  pMesh->UnlockVertexBuffer();
  if (!bInside) return false;
  *pTu = t[0][0] + u * (t[1][0] - t[0][0]) + v * (t[2][0] - t[0][0]);
  *pTv = t[0][1] + u * (t[1][1] - t[0][1]) + v * (t[2][1] - t[0][1]);
  return true;
}
