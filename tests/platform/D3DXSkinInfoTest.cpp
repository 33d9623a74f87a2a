// Tests of skin information: the blended and indexed-blended meshes deform as the bones say.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/D3DXMesh.h"
#include "d3dx-core/CD3DXMesh.h"
#include "d3dx-core/CD3DXSkinInfo.h"
#include "tests/support/D3DXTestMath.h"

namespace {

// A strip of eight vertices along x with six faces of two materials; three bones act on it,
// the first two sharing vertices 2 and 3, with weights that do not sum to one (the skin
// normalises them). Faces use at most two bones; the faces of material 1 use three together.
struct SSkinFixture {
  ID3DXMesh* pMesh = nullptr;
  ID3DXSkinInfo* pSkin = nullptr;
  // The eight source positions, kept so that Reference and SourceVertexAt can work without locking
  // the mesh; vertex 2i lies at (i, 0, 0) and vertex 2i+1 at (i, 1, 0.5i).
  std::vector<D3DXVECTOR3> aPositions;
  // Each entry is a rotation about z by 0.3 (b + 1) followed by a translation (b, 2b, -1); the
  // reference and both blend lambdas transform positions through these, never through the skin's
  // offset matrices.
  D3DXMATRIX aBoneMatrices[3];  // offset x bone frame

  SSkinFixture() {
    // No two vertices share a position, so a converted vertex can be traced back to its source by
    // position alone.
    for (int i = 0; i < 4; ++i) {
      aPositions.push_back(D3DXVECTOR3(float(i), 0, 0));
      aPositions.push_back(D3DXVECTOR3(float(i), 1, 0.5f * i));
    }
    // Three quads of two triangles each; quad q uses vertices 2q to 2q+3, so neighbouring quads
    // share an edge.
    const std::vector<DWORD> aIndices = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4, 4, 5, 7, 4, 7, 6};
    // The mesh is made without a 32-bit flag, so its index buffer holds 16-bit indices; that is
    // why they are narrowed to WORD when copied in below.
    EXPECT_EQ(
        D3DXCreateMeshFVF(6, 8, D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, nullptr, &pMesh),
        D3D_OK);
    BYTE* pV = nullptr;
    pMesh->LockVertexBuffer(0, reinterpret_cast<void**>(&pV));
    for (DWORD v = 0; v < 8; ++v) {
      // XYZ, NORMAL and TEX1 make a 32-byte vertex: position at 0, normal at 12 (left as the lock
      // gives it), texture at 24. A u of 0.1 v tags each vertex with its source index, which is
      // checked after conversion.
      std::memcpy(pV + v * 32, &aPositions[v], 12);
      const float afTex[2] = {0.1f * v, 0.2f};
      std::memcpy(pV + v * 32 + 24, afTex, 8);
    }
    pMesh->UnlockVertexBuffer();
    WORD* pI = nullptr;
    pMesh->LockIndexBuffer(0, reinterpret_cast<void**>(&pI));
    for (size_t i = 0; i < aIndices.size(); ++i) pI[i] = WORD(aIndices[i]);
    pMesh->UnlockIndexBuffer();
    DWORD* pA = nullptr;
    pMesh->LockAttributeBuffer(0, &pA);
    // Faces 2 and 3 (vertices 2 to 5, bones 0 and 1) are material 0; faces 0, 1, 4 and 5 are
    // material 1, whose vertices 0 to 7 reach all three bones.
    const DWORD aAttributes[6] = {1, 1, 0, 0, 1, 1};
    std::memcpy(pA, aAttributes, sizeof(aAttributes));
    pMesh->UnlockAttributeBuffer();

    EXPECT_EQ(D3DXCreateSkinInfoFVF(8, pMesh->GetFVF(), 3, &pSkin), D3D_OK);
    // Normalised, vertices 0, 1 and 4 to 7 follow one bone fully, while vertices 2 and 3 get 1 /
    // (1 + 1) = 0.5 from each of bones 0 and 1, so no vertex has more than two influences.
    const DWORD a0[] = {0, 1, 2, 3}, a1[] = {2, 3, 4, 5}, a2[] = {6, 7};
    const float w0[] = {2, 2, 1, 1}, w1[] = {1, 1, 0.5f, 0.5f}, w2[] = {1.5f, 1.5f};
    pSkin->SetBoneInfluence(0, 4, a0, w0);
    pSkin->SetBoneInfluence(1, 4, a1, w1);
    pSkin->SetBoneInfluence(2, 2, a2, w2);
    for (DWORD b = 0; b < 3; ++b) {
      D3DXMATRIX mR, mT;
      mR = RotationAboutZ(0.3f * (b + 1));
      D3DXMatrixTranslation(&mT, float(b), 2.0f * b, -1.0f);
      aBoneMatrices[b] = mR * mT;
    }
  }
  ~SSkinFixture() {
    pSkin->Release();
    pMesh->Release();
  }

  // Linear blend skinning of a source vertex with normalised weights.
  D3DXVECTOR3 Reference(DWORD v) const {
    float afW[3] = {0, 0, 0}, fSum = 0;
    const float aw[3][8] = {
        {2, 2, 1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0.5f, 0.5f, 0, 0}, {0, 0, 0, 0, 0, 0, 1.5f, 1.5f}};
    for (int b = 0; b < 3; ++b) fSum += afW[b] = aw[b][v];
    D3DXVECTOR3 vSum(0, 0, 0);
    for (int b = 0; b < 3; ++b) {
      D3DXVECTOR3 p;
      D3DXVec3TransformCoord(&p, &aPositions[v], &aBoneMatrices[b]);
      vSum += p * (afW[b] / fSum);
    }
    return vSum;
  }

  // Exact float comparison works because conversion copies positions unchanged; a miss adds a
  // failure and returns 0 so the caller can keep going.
  DWORD SourceVertexAt(const D3DXVECTOR3& p) const {
    for (DWORD v = 0; v < aPositions.size(); ++v)
      if (aPositions[v] == p) return v;
    ADD_FAILURE() << "no source vertex at " << p.x << "," << p.y << "," << p.z;
    return 0;
  }
};

// Outputs of one conversion, filled through the conversion's out parameters and released on
// destruction when set.
struct SConverted {
  ID3DXMesh* pMesh = nullptr;
  ID3DXBuffer* pTable = nullptr;
  DWORD dwMaxInfl = 0, nCombinations = 0;
  ~SConverted() {
    if (pMesh) pMesh->Release();
    if (pTable) pTable->Release();
  }
  // The table buffer is read as nCombinations bone combinations in a row.
  const D3DXBONECOMBINATION* Combinations() const {
    return static_cast<const D3DXBONECOMBINATION*>(pTable->GetBufferPointer());
  }
};

// The tolerance of 1e-4 absorbs rounding differences between the two ways of blending.
void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const char* szWhat) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << szWhat;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << szWhat;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << szWhat;
}

// Every face of the converted mesh keeps its material and its corners' texture coordinates, and
// its corners skinned as the drawing does match the reference skinning.
template <class TSkinVertex>
void ExpectDeformsLikeTheSource(const SSkinFixture& fx, const SConverted& out, TSkinVertex SkinVertex) {
  std::multiset<std::tuple<DWORD, DWORD, DWORD, DWORD>> expectedFaces, actualFaces;
  BYTE* pSrcI = nullptr;
  DWORD* pSrcA = nullptr;
  fx.pMesh->LockIndexBuffer(D3DXLOCK_READONLY, reinterpret_cast<void**>(&pSrcI));
  fx.pMesh->LockAttributeBuffer(D3DXLOCK_READONLY, &pSrcA);
  for (DWORD f = 0; f < 6; ++f) {
    const WORD* w = reinterpret_cast<const WORD*>(pSrcI) + f * 3;
    expectedFaces.emplace(pSrcA[f], w[0], w[1], w[2]);
  }

  const BYTE* pV = nullptr;
  const WORD* pI = nullptr;
  DWORD* pA = nullptr;
  out.pMesh->LockVertexBuffer(D3DXLOCK_READONLY, (void**)&pV);
  out.pMesh->LockIndexBuffer(D3DXLOCK_READONLY, (void**)&pI);
  out.pMesh->LockAttributeBuffer(D3DXLOCK_READONLY, &pA);
  const DWORD dwStride = out.pMesh->GetNumBytesPerVertex();
  ASSERT_EQ(out.pMesh->GetNumFaces(), 6u);
  for (DWORD f = 0; f < 6; ++f) {
    // After conversion a face's attribute is the index of its bone combination, not its material;
    // the material comes back through AttribId.
    ASSERT_LT(pA[f], out.nCombinations) << "the attribute of a converted face is its combination";
    const D3DXBONECOMBINATION& c = out.Combinations()[pA[f]];
    // The face must lie in its combination's face range, and each of its corners in the vertex
    // range checked below.
    EXPECT_GE(f, c.FaceStart);
    EXPECT_LT(f, c.FaceStart + c.FaceCount);
    DWORD aSource[3];
    for (int k = 0; k < 3; ++k) {
      const BYTE* pVertex = pV + pI[f * 3 + k] * dwStride;
      D3DXVECTOR3 p;
      std::memcpy(&p, pVertex, 12);
      aSource[k] = fx.SourceVertexAt(p);
      float afTex[2];
      // Texture coordinates are the last 8 bytes of the vertex, wherever the blend data before
      // them ends.
      std::memcpy(afTex, pVertex + dwStride - 8, 8);
      EXPECT_FLOAT_EQ(afTex[0], 0.1f * aSource[k]);
      EXPECT_GE(pI[f * 3 + k], c.VertexStart);
      EXPECT_LT(pI[f * 3 + k], c.VertexStart + c.VertexCount);
      ExpectNear(SkinVertex(pVertex, c, p), fx.Reference(aSource[k]), "skinned corner");
    }
    actualFaces.emplace(c.AttribId, aSource[0], aSource[1], aSource[2]);
  }
  EXPECT_EQ(actualFaces, expectedFaces);
  out.pMesh->UnlockVertexBuffer();
  out.pMesh->UnlockIndexBuffer();
  out.pMesh->UnlockAttributeBuffer();
}

}  // namespace

// The skin was made with three bones, so index 3 has no offset matrix; row 4, column 2 of a
// translation by (1, 2, 3) is its y term. The most influences is 2, from vertices 2 and 3, and
// vertex 8 is out of range for an 8-vertex skin.
TEST(D3DXSkinInfo, KeepsNamesOffsetsAndReportsTheMostInfluences) {
  SSkinFixture fx;
  EXPECT_EQ(fx.pSkin->GetNumBones(), 3u);
  EXPECT_EQ(fx.pSkin->GetBoneName(1), nullptr);
  fx.pSkin->SetBoneName(1, "Needle");
  EXPECT_STREQ(fx.pSkin->GetBoneName(1), "Needle");
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, 1, 2, 3);
  fx.pSkin->SetBoneOffsetMatrix(2, &m);
  EXPECT_EQ(fx.pSkin->GetBoneOffsetMatrix(2)->_42, 2.0f);
  EXPECT_EQ(fx.pSkin->GetBoneOffsetMatrix(3), nullptr);
  DWORD dwMax = 0;
  fx.pSkin->GetMaxVertexInfluences(&dwMax);
  EXPECT_EQ(dwMax, 2u);
  const DWORD aBad[] = {8};
  const float aW[] = {1};
  EXPECT_EQ(fx.pSkin->SetBoneInfluence(0, 1, aBad, aW), D3DERR_INVALIDCALL) << "vertex out of range";
}

TEST(D3DXSkinInfo, BlendedMeshDeformsLikeTheSourceWithTheFixedFunctionBlend) {
  SSkinFixture fx;
  SConverted out;
  // The vertex-cache option may reorder faces, which is why faces are compared as a multiset.
  ASSERT_EQ(fx.pSkin->ConvertToBlendedMesh(fx.pMesh, D3DXMESH_MANAGED | D3DXMESHOPT_VERTEXCACHE, nullptr,
                                           nullptr, nullptr, nullptr, &out.dwMaxInfl, &out.nCombinations,
                                           &out.pTable, &out.pMesh),
            D3D_OK);
  EXPECT_EQ(out.dwMaxInfl, 2u) << "no face has more than two bones";
  // With two influences, one weight is stored; the second slot takes whatever weight remains.
  EXPECT_EQ(out.pMesh->GetFVF(), DWORD(D3DFVF_XYZB1 | D3DFVF_NORMAL | D3DFVF_TEX1));
  // Material 0 first, then material 1 split in two (bones 0 1 and 1 2 do not fit two slots).
  ASSERT_EQ(out.nCombinations, 3u);
  EXPECT_EQ(out.Combinations()[0].AttribId, 0u);
  EXPECT_EQ(out.Combinations()[1].AttribId, 1u);
  EXPECT_EQ(out.Combinations()[2].AttribId, 1u);

  // The device's blend: weights for the slots before the last used one, the rest for it.
  ExpectDeformsLikeTheSource(
      fx, out, [&](const BYTE* pVertex, const D3DXBONECOMBINATION& c, const D3DXVECTOR3& p) {
        // dwBlend is the last slot holding a bone (unused slots hold UINT_MAX). A combination of
        // bones 0 and 1 gives 1; a combination with only slot 0 used gives 0, so that bone takes
        // the full weight.
        DWORD dwBlend = 0;
        for (DWORD k = 0; k < out.dwMaxInfl; ++k)
          if (c.BoneId[k] != UINT_MAX) dwBlend = k;
        float afW[4] = {0, 0, 0, 0};
        // Reads dwMaxInfl - 1 weights, at most four, from just after the position; here that is
        // one float.
        std::memcpy(afW, pVertex + 12, 4 * std::min<DWORD>(out.dwMaxInfl - 1, 4));
        D3DXVECTOR3 vSum(0, 0, 0), q;
        // For vertex 2 with a stored weight of 0.5, bone BoneId[0] gets 0.5 and the last used bone
        // gets 1 - 0.5.
        float fRest = 1;
        for (DWORD k = 0; k < dwBlend; ++k) {
          vSum += *D3DXVec3TransformCoord(&q, &p, &fx.aBoneMatrices[c.BoneId[k]]) * afW[k];
          fRest -= afW[k];
        }
        return vSum + *D3DXVec3TransformCoord(&q, &p, &fx.aBoneMatrices[c.BoneId[dwBlend]]) * fRest;
      });
}

TEST(D3DXSkinInfo, IndexedMeshDeformsLikeTheSourceThroughItsPalettes) {
  // A palette of 26 holds all three bones of material 1, so there is one combination per material;
  // a palette of 2 splits material 1, as the blended conversion does.
  for (DWORD dwPalette : {26u, 2u}) {
    SCOPED_TRACE(dwPalette);
    SSkinFixture fx;
    SConverted out;
    ASSERT_EQ(fx.pSkin->ConvertToIndexedBlendedMesh(fx.pMesh, D3DXMESH_MANAGED, dwPalette, nullptr, nullptr,
                                                    nullptr, nullptr, &out.dwMaxInfl, &out.nCombinations,
                                                    &out.pTable, &out.pMesh),
              D3D_OK);
    EXPECT_EQ(out.dwMaxInfl, 2u);
    // One float weight follows the position, then four bytes that index the combination's BoneId
    // palette, not bones directly.
    EXPECT_EQ(out.pMesh->GetFVF(),
              DWORD(D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1));
    EXPECT_EQ(out.nCombinations, dwPalette == 26 ? 2u : 3u) << "one per material, or split by the palette";
    for (DWORD c = 0; c < out.nCombinations; ++c) {
      std::set<DWORD> used;
      // Counts the distinct bones named within the first dwPalette entries.
      for (DWORD k = 0; k < dwPalette; ++k)
        if (out.Combinations()[c].BoneId[k] != UINT_MAX) used.insert(out.Combinations()[c].BoneId[k]);
      EXPECT_LE(used.size(), dwPalette);
    }
    ExpectDeformsLikeTheSource(fx, out,
                               [&](const BYTE* pVertex, const D3DXBONECOMBINATION& c, const D3DXVECTOR3& p) {
                                 float fW0;
                                 BYTE ab[4];
                                 // The weight sits at offset 12 and the palette indices at 16; the
                                 // second bone gets 1 - fW0.
                                 std::memcpy(&fW0, pVertex + 12, 4);
                                 std::memcpy(ab, pVertex + 16, 4);
                                 D3DXVECTOR3 q0, q1;
                                 D3DXVec3TransformCoord(&q0, &p, &fx.aBoneMatrices[c.BoneId[ab[0]]]);
                                 D3DXVec3TransformCoord(&q1, &p, &fx.aBoneMatrices[c.BoneId[ab[1]]]);
                                 return q0 * fW0 + q1 * (1 - fW0);
                               });
  }
}
