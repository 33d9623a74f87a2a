// Tests of D3DX meshes on the CPU: vertex formats, clones, normals and ray intersection.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/D3DXMesh.h"
#include "d3dx-core/CD3DXMesh.h"
#include "d3dx-core/VertexFormat.h"

namespace {

// A mesh without a device (CPU only) with the given positions and triangles.
ID3DXMesh* MakeMesh(DWORD dwFVF, const std::vector<D3DXVECTOR3>& aPositions,
                    const std::vector<DWORD>& aIndices, const std::vector<DWORD>& aAttributes = {}) {
  // The face count is the number of indices divided by 3. The mesh is created without a device.
  ID3DXMesh* pMesh = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(DWORD(aIndices.size() / 3), DWORD(aPositions.size()), D3DXMESH_MANAGED, dwFVF,
                              nullptr, &pMesh),
            D3D_OK);
  BYTE* pVertices = nullptr;
  pMesh->LockVertexBuffer(0, reinterpret_cast<void**>(&pVertices));
  for (size_t i = 0; i < aPositions.size(); ++i)
    std::memcpy(pVertices + i * pMesh->GetNumBytesPerVertex(), &aPositions[i], sizeof(D3DXVECTOR3));
  pMesh->UnlockVertexBuffer();
  WORD* pIndices = nullptr;
  pMesh->LockIndexBuffer(0, reinterpret_cast<void**>(&pIndices));
  // Indices are narrowed to 16 bits, because the mesh is created without D3DXMESH_32BIT.
  for (size_t i = 0; i < aIndices.size(); ++i) pIndices[i] = WORD(aIndices[i]);
  pMesh->UnlockIndexBuffer();
  DWORD* pAttributes = nullptr;
  pMesh->LockAttributeBuffer(0, &pAttributes);
  // Attributes are optional. With the default empty list, the buffer is left as created.
  for (size_t i = 0; i < aAttributes.size(); ++i) pAttributes[i] = aAttributes[i];
  pMesh->UnlockAttributeBuffer();
  return pMesh;
}

}  // namespace

struct SFormatCase {
  DWORD dwFVF;
  UINT uSize;
  // The usages are checked in this order, followed by the terminator. uSize is the vertex size in
  // bytes.
  std::vector<std::pair<BYTE, BYTE>> aUsageTypes;  // (usage, type) in order
};

// Makes gtest name each parameter by its FVF in hex.
void PrintTo(const SFormatCase& c, std::ostream* os) { *os << "FVF 0x" << std::hex << c.dwFVF; }

class D3DXVertexFormats : public ::testing::TestWithParam<SFormatCase> {};

TEST_P(D3DXVertexFormats, SizeDeclarationAndBackToTheSameCode) {
  const SFormatCase& c = GetParam();
  D3DVERTEXELEMENT9 aDecl[MAX_FVF_DECL_SIZE];
  ASSERT_EQ(D3DXDeclaratorFromFVF(c.dwFVF, aDecl), D3D_OK);
  for (size_t i = 0; i < c.aUsageTypes.size(); ++i) {
    EXPECT_EQ(aDecl[i].Usage, c.aUsageTypes[i].first) << i;
    EXPECT_EQ(aDecl[i].Type, c.aUsageTypes[i].second) << i;
  }
  // Stream 0xFF marks the end of a declaration, so the check also shows no extra element was
  // emitted.
  EXPECT_EQ(aDecl[c.aUsageTypes.size()].Stream, 0xFF) << "the declaration ends after its elements";
  EXPECT_EQ(D3DXGetDeclVertexSize(aDecl, 0), c.uSize);
  DWORD dwBack = 0;
  ASSERT_EQ(D3DXFVFFromDeclarator(aDecl, &dwBack), D3D_OK);
  // Converting the declaration back must give exactly the original FVF.
  EXPECT_EQ(dwBack, c.dwFVF);
}

// Sizes: 12 + 12 + 8 = 32; 12 + 8 + 12 = 32 (two blend weights); with LASTBETA_UBYTE4 the last of
// three betas becomes four index bytes, giving 12 + 8 + 4 + 12 + 8 = 44; a single beta used that
// way leaves no weight element, giving 12 + 4 = 16; 16 + 4 + 8 + 8 = 36.
INSTANTIATE_TEST_SUITE_P(Formats, D3DXVertexFormats,
                         ::testing::Values(SFormatCase{D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                                       32,
                                                       {{D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT3},
                                                        {D3DDECLUSAGE_NORMAL, D3DDECLTYPE_FLOAT3},
                                                        {D3DDECLUSAGE_TEXCOORD, D3DDECLTYPE_FLOAT2}}},
                                           SFormatCase{D3DFVF_XYZB2 | D3DFVF_NORMAL,
                                                       32,
                                                       {{D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT3},
                                                        {D3DDECLUSAGE_BLENDWEIGHT, D3DDECLTYPE_FLOAT2},
                                                        {D3DDECLUSAGE_NORMAL, D3DDECLTYPE_FLOAT3}}},
                                           SFormatCase{D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL |
                                                           D3DFVF_TEX1,
                                                       44,
                                                       {{D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT3},
                                                        {D3DDECLUSAGE_BLENDWEIGHT, D3DDECLTYPE_FLOAT2},
                                                        {D3DDECLUSAGE_BLENDINDICES, D3DDECLTYPE_UBYTE4},
                                                        {D3DDECLUSAGE_NORMAL, D3DDECLTYPE_FLOAT3},
                                                        {D3DDECLUSAGE_TEXCOORD, D3DDECLTYPE_FLOAT2}}},
                                           SFormatCase{D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4,
                                                       16,
                                                       {{D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT3},
                                                        {D3DDECLUSAGE_BLENDINDICES, D3DDECLTYPE_UBYTE4}}},
                                           SFormatCase{D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2,
                                                       36,
                                                       {{D3DDECLUSAGE_POSITIONT, D3DDECLTYPE_FLOAT4},
                                                        {D3DDECLUSAGE_COLOR, D3DDECLTYPE_D3DCOLOR},
                                                        {D3DDECLUSAGE_TEXCOORD, D3DDECLTYPE_FLOAT2},
                                                        {D3DDECLUSAGE_TEXCOORD, D3DDECLTYPE_FLOAT2}}}));

TEST(D3DXMesh, CloneKeepsSharedElementsAndZeroesNewOnes) {
  // XYZ | TEX1 gives 5 floats per vertex, so the u and v of vertex 0 are floats 3 and 4.
  ID3DXMesh* pMesh = MakeMesh(D3DFVF_XYZ | D3DFVF_TEX1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 2, 1}, {7});
  float* pV = nullptr;
  pMesh->LockVertexBuffer(0, reinterpret_cast<void**>(&pV));
  pV[3] = 0.25f;  // u of vertex 0
  pV[4] = 0.75f;  // v of vertex 0
  pMesh->UnlockVertexBuffer();

  ID3DXMesh* pClone = nullptr;
  ASSERT_EQ(pMesh->CloneMeshFVF(D3DXMESH_MANAGED | D3DXMESH_32BIT, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                nullptr, &pClone),
            D3D_OK);
  EXPECT_EQ(pClone->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
  float* pC = nullptr;
  pClone->LockVertexBuffer(D3DXLOCK_READONLY, reinterpret_cast<void**>(&pC));
  // The clone has 8 floats per vertex: position 0 to 2, normal 3 to 5, uv 6 to 7. Vertex 1
  // therefore starts at float 8.
  EXPECT_EQ(pC[3], 0.0f) << "new normal";
  EXPECT_EQ(pC[6], 0.25f);
  EXPECT_EQ(pC[7], 0.75f);
  EXPECT_EQ(pC[8], 1.0f) << "x of vertex 1";
  pClone->UnlockVertexBuffer();
  DWORD* pIndices = nullptr;
  pClone->LockIndexBuffer(D3DXLOCK_READONLY, reinterpret_cast<void**>(&pIndices));
  // Read as 32-bit values, the second index still holds the 2 written as 16 bits.
  EXPECT_EQ(pIndices[1], 2u) << "indices widened to 32 bits";
  pClone->UnlockIndexBuffer();
  DWORD* pAttributes = nullptr;
  pClone->LockAttributeBuffer(D3DXLOCK_READONLY, &pAttributes);
  EXPECT_EQ(pAttributes[0], 7u);
  pClone->UnlockAttributeBuffer();
  pClone->Release();
  pMesh->Release();
}

TEST(D3DXMesh, AttributeTableHasOneRunPerAttributeChange) {
  ID3DXMesh* pMesh = MakeMesh(D3DFVF_XYZ, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}},
                              {0, 1, 2, 1, 3, 2, 2, 3, 4}, {0, 0, 1});
  DWORD n = 0;
  // A null table only reports the number of runs.
  ASSERT_EQ(pMesh->GetAttributeTable(nullptr, &n), D3D_OK);
  ASSERT_EQ(n, 2u);
  D3DXATTRIBUTERANGE a[2];
  pMesh->GetAttributeTable(a, &n);
  EXPECT_EQ(a[0].AttribId, 0u);
  EXPECT_EQ(a[0].FaceCount, 2u);
  EXPECT_EQ(a[0].VertexStart, 0u);
  EXPECT_EQ(a[0].VertexCount, 4u);
  EXPECT_EQ(a[1].FaceStart, 2u);
  EXPECT_EQ(a[1].VertexStart, 2u);
  EXPECT_EQ(a[1].VertexCount, 3u);
  pMesh->Release();
}

TEST(D3DXMesh, ComputedNormalsFaceTheViewerOfClockwiseFaces) {
  // Seen from -z, 0 -> 1 -> 2 runs clockwise: the face looks towards -z.
  ID3DXMesh* pMesh = MakeMesh(D3DFVF_XYZ | D3DFVF_NORMAL, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
  ASSERT_EQ(D3DXComputeNormals(pMesh, nullptr), D3D_OK);
  float* pV = nullptr;
  pMesh->LockVertexBuffer(D3DXLOCK_READONLY, reinterpret_cast<void**>(&pV));
  for (int v = 0; v < 3; ++v) {
    // Each vertex has 6 floats, and the normal's x and z are floats 3 and 5.
    EXPECT_NEAR(pV[v * 6 + 3], 0.0f, 1e-6f);
    EXPECT_NEAR(pV[v * 6 + 5], -1.0f, 1e-6f);
  }
  pMesh->UnlockVertexBuffer();
  ID3DXMesh* pNoNormals = MakeMesh(D3DFVF_XYZ, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
  // A mesh with no normal element is refused.
  EXPECT_EQ(D3DXComputeNormals(pNoNormals, nullptr), D3DERR_INVALIDCALL);
  pNoNormals->Release();
  pMesh->Release();
}

TEST(D3DXMesh, IntersectReportsTheNearestFaceWithBarycentricCoordinates) {
  // Two parallel quads facing the ray, at z = 5 (faces 0 and 1) and z = 2 (faces 2 and 3).
  ID3DXMesh* pMesh = MakeMesh(
      D3DFVF_XYZ, {{0, 0, 5}, {0, 4, 5}, {4, 4, 5}, {4, 0, 5}, {0, 0, 2}, {0, 4, 2}, {4, 4, 2}, {4, 0, 2}},
      {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
  // The direction has length 2, so the near quad at z = 2 lies 1 direction length away.
  const D3DXVECTOR3 vOrigin(1, 2, 0), vDirection(0, 0, 2);
  BOOL bHit = FALSE;
  DWORD dwFace = 99, nHits = 0;
  float u = -1, v = -1, d = -1;
  ID3DXBuffer* pAll = nullptr;
  ASSERT_EQ(D3DXIntersect(pMesh, &vOrigin, &vDirection, &bHit, &dwFace, &u, &v, &d, &pAll, &nHits), D3D_OK);
  EXPECT_TRUE(bHit);
  // The point (1, 2) has x < y, so it lies in face 2 (vertices 4, 5, 6) and not in face 3.
  EXPECT_EQ(dwFace, 2u);
  EXPECT_NEAR(d, 1.0f, 1e-6f) << "distance in units of the direction's length";
  // Hit point (1, 2) = v4 + u (v5 - v4) + v (v6 - v4) = (4 v, 4 u + 4 v).
  EXPECT_NEAR(v, 0.25f, 1e-6f);
  EXPECT_NEAR(u, 0.25f, 1e-6f);
  ASSERT_EQ(nHits, 2u);
  ASSERT_NE(pAll, nullptr);
  // The first entry is face 0 on the far quad, so the list is not ordered nearest first.
  EXPECT_EQ(static_cast<D3DXINTERSECTINFO*>(pAll->GetBufferPointer())[0].FaceIndex, 0u);
  pAll->Release();

  const D3DXVECTOR3 vAway(0, 0, -1);
  // A miss still returns D3D_OK. The all-hits outputs may be null.
  ASSERT_EQ(D3DXIntersect(pMesh, &vOrigin, &vAway, &bHit, &dwFace, &u, &v, &d, nullptr, nullptr), D3D_OK);
  EXPECT_FALSE(bHit);
  pMesh->Release();
}
