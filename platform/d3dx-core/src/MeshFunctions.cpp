// D3DX mesh functions: buffers, mesh creation, normals and ray intersection on the CPU copies.
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "platform/D3DXMesh.h"
#include "d3dx-core/CD3DXBuffer.h"
#include "d3dx-core/CD3DXMesh.h"
#include "d3dx-core/D3DXMathInternal.h"
#include "d3dx-core/VertexFormat.h"

using TolvekPlatform::CD3DXBuffer;
using TolvekPlatform::CD3DXMesh;

extern "C" {

// A failed allocation is turned into E_OUTOFMEMORY with *ppBuffer set to null instead of throwing
// through the C interface.
HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer) {
  if (!ppBuffer) return D3DERR_INVALIDCALL;
  try {
    *ppBuffer = new CD3DXBuffer(NumBytes);
  } catch (const std::bad_alloc&) {
    *ppBuffer = nullptr;
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

// Any error from the FVF conversion, such as more than four blend weights, is returned before a
// mesh is created.
HRESULT D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF,
                          IDirect3DDevice9* pD3DDevice, LPD3DXMESH* ppMesh) {
  D3DVERTEXELEMENT9 aDeclaration[MAX_FVF_DECL_SIZE];
  HRESULT hr = D3DXDeclaratorFromFVF(FVF, aDeclaration);
  if (FAILED(hr)) return hr;
  return CD3DXMesh::Create(NumFaces, NumVertices, Options, aDeclaration, pD3DDevice, ppMesh);
}

HRESULT D3DXComputeNormals(LPD3DXBASEMESH pBaseMesh, const DWORD* pAdjacency) {
  CD3DXMesh* pMesh = CD3DXMesh::From(pBaseMesh);
  if (!pMesh) return D3DERR_INVALIDCALL;
  const D3DVERTEXELEMENT9* pNormal = pMesh->FindElement(D3DDECLUSAGE_NORMAL, 0);
  // Requires a FLOAT3 normal at usage index 0, since three floats are written straight into it.
  if (!pNormal || pNormal->Type != D3DDECLTYPE_FLOAT3) return D3DERR_INVALIDCALL;

  // With adjacency, vertices at one place share their normal (a vertex split for its texture
  // coordinates stays smooth); without it each vertex sums only its own faces.
  const DWORD nVertices = pMesh->GetNumVertices();
  // Maps each vertex to the vertex whose sum it shares.
  std::vector<DWORD> aGroup(nVertices);
  if (pAdjacency) {
    // Only the presence of adjacency matters; its contents are not read. Positions are keyed by
    // exact float values, and the first vertex at a position represents all the others there.
    std::map<std::vector<float>, DWORD> places;
    for (DWORD v = 0; v < nVertices; ++v) {
      const D3DXVECTOR3& p = pMesh->Position(v);
      aGroup[v] = places.emplace(std::vector<float>{p.x, p.y, p.z}, v).first->second;
    }
  } else {
    for (DWORD v = 0; v < nVertices; ++v) aGroup[v] = v;
  }

  std::vector<D3DXVECTOR3> aSum(nVertices, D3DXVECTOR3(0, 0, 0));
  for (DWORD f = 0; f < pMesh->GetNumFaces(); ++f) {
    const DWORD i0 = pMesh->Index(f, 0), i1 = pMesh->Index(f, 1), i2 = pMesh->Index(f, 2);
    // Faces with an index past the vertex count are skipped instead of read out of range.
    if (i0 >= nVertices || i1 >= nVertices || i2 >= nVertices) continue;
    const D3DXVECTOR3 e1 = pMesh->Position(i1) - pMesh->Position(i0);
    const D3DXVECTOR3 e2 = pMesh->Position(i2) - pMesh->Position(i0);
    // The cross product is left unnormalized, so each face weighs by its area: a face twice as
    // large contributes twice as much.
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &e1, &e2);  // clockwise front faces of a left-handed world
    aSum[aGroup[i0]] += n;
    aSum[aGroup[i1]] += n;
    aSum[aGroup[i2]] += n;
  }
  for (DWORD v = 0; v < nVertices; ++v) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &aSum[aGroup[v]]);
    // Writes into the CPU copy of the vertex at the normal element's offset.
    std::memcpy(pMesh->Vertex(v) + pNormal->Offset, &n, sizeof(n));
  }
  pMesh->m_bGpuStale = true;
  return D3D_OK;
}

HRESULT D3DXIntersect(LPD3DXBASEMESH pBaseMesh, const D3DXVECTOR3* pRayPos, const D3DXVECTOR3* pRayDir,
                      BOOL* pHit, DWORD* pFaceIndex, FLOAT* pU, FLOAT* pV, FLOAT* pDist,
                      LPD3DXBUFFER* ppAllHits, DWORD* pCountOfHits) {
  CD3DXMesh* pMesh = CD3DXMesh::From(pBaseMesh);
  if (!pMesh || !pRayPos || !pRayDir) return D3DERR_INVALIDCALL;
  std::vector<D3DXINTERSECTINFO> aHits;
  bool bHit = false;
  DWORD nHits = 0;
  // Zeroed so the face, U, V and distance outputs read 0 when nothing is hit.
  D3DXINTERSECTINFO nearest{0, 0.0f, 0.0f, 0.0f};
  const DWORD nVertices = pMesh->GetNumVertices();
  for (DWORD f = 0; f < pMesh->GetNumFaces(); ++f) {
    const DWORD i0 = pMesh->Index(f, 0), i1 = pMesh->Index(f, 1), i2 = pMesh->Index(f, 2);
    if (i0 >= nVertices || i1 >= nVertices || i2 >= nVertices) continue;
    D3DXINTERSECTINFO hit{f, 0.0f, 0.0f, 0.0f};
    if (!D3DXIntersectTri(&pMesh->Position(i0), &pMesh->Position(i1), &pMesh->Position(i2), pRayPos, pRayDir,
                          &hit.U, &hit.V, &hit.Dist))
      continue;
    ++nHits;
    if (ppAllHits) aHits.push_back(hit);
    // Strictly smaller, so on equal distances the lower face index is kept.
    if (!bHit || hit.Dist < nearest.Dist) nearest = hit;
    bHit = true;
  }
  if (pHit) *pHit = bHit;
  if (pFaceIndex) *pFaceIndex = nearest.FaceIndex;
  if (pU) *pU = nearest.U;
  if (pV) *pV = nearest.V;
  if (pDist) *pDist = nearest.Dist;
  if (pCountOfHits) *pCountOfHits = nHits;
  // Stays null when there are no hits; otherwise the buffer lists the hits in face order.
  if (ppAllHits) {
    *ppAllHits = nullptr;
    if (!aHits.empty()) {
      HRESULT hr = D3DXCreateBuffer(DWORD(aHits.size() * sizeof(D3DXINTERSECTINFO)), ppAllHits);
      // On failure the other outputs have already been written.
      if (FAILED(hr)) return hr;
      std::memcpy((*ppAllHits)->GetBufferPointer(), aHits.data(), aHits.size() * sizeof(D3DXINTERSECTINFO));
    }
  }
  return D3D_OK;
}

}  // extern "C"
