// Mesh texture access for UV objects: shifting texture coordinates and painting a dipstick's level.
#include "scene/MeshTexCoords.h"

#include <algorithm>
#include <cstring>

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

// The textures of the scene's meshes have no surfaces to copy between yet; until they do, a
// dipstick's level is not painted.
void PaintDipstickColumn(SMeshContainer* pMeshContainer, int iTextureNo, int s, int iUVOffset,
                         int iTextureHeight, int iLevelLine) {}
