// CD3DXSkinInfo: bones with their vertex weights and offset matrices, and the conversions into blendable
// meshes.
#pragma once

#include <string>
#include <vector>

#include "platform/D3DXMesh.h"
#include "d3dx-core/RefCounted.h"

namespace TolvekPlatform {

// Each bone keeps its own list of vertices and weights. VertexInfluences turns those lists into
// per-vertex influences on demand, and GetMaxVertexInfluences and both conversions read them
// through it.
class CD3DXSkinInfo final : public TRefCounted<ID3DXSkinInfo> {
 public:
  CD3DXSkinInfo(DWORD nVertices, DWORD dwFVF, DWORD nBones);

  // Replaces the bone's whole list. A vertex at or past the count given at construction refuses
  // the call and leaves the old list in place.
  HRESULT SetBoneInfluence(DWORD Bone, DWORD numInfluences, const DWORD* vertices,
                           const FLOAT* weights) override;
  DWORD GetNumBoneInfluences(DWORD Bone) override;
  // Copies the bone's whole list, so vertices and weights must each hold
  // GetNumBoneInfluences(Bone) entries.
  HRESULT GetBoneInfluence(DWORD Bone, DWORD* vertices, FLOAT* weights) override;
  HRESULT GetMaxVertexInfluences(DWORD* maxVertexInfluences) override;
  DWORD GetNumBones() override { return DWORD(m_aBones.size()); }
  HRESULT SetBoneName(DWORD Bone, LPCSTR pName) override;
  // Null for a bone never given a name, which tells it apart from a bone named with an empty
  // string.
  LPCSTR GetBoneName(DWORD Bone) override;
  HRESULT SetBoneOffsetMatrix(DWORD Bone, const D3DXMATRIX* pBoneTransform) override;
  // Points at the stored matrix, so writes through it change the bone; null past the last bone.
  D3DXMATRIX* GetBoneOffsetMatrix(DWORD Bone) override;
  DWORD GetFVF() override { return m_dwFVF; }
  HRESULT SetFVF(DWORD FVF) override;
  // pMaxFaceInfl receives the most bones any face uses, at most four; a face's weaker bones past
  // four are dropped.
  HRESULT ConvertToBlendedMesh(ID3DXMesh* pMesh, DWORD Options, const DWORD* pAdjacencyIn,
                               LPDWORD pAdjacencyOut, DWORD* pFaceRemap, LPD3DXBUFFER* ppVertexRemap,
                               DWORD* pMaxFaceInfl, DWORD* pNumBoneCombinations,
                               LPD3DXBUFFER* ppBoneCombinationTable, ID3DXMesh** ppMesh) override;
  // Fails with D3DXERR_TOOMANYINFLUENCES when any face needs more bones than paletteSize; each
  // vertex keeps its four strongest bones.
  HRESULT ConvertToIndexedBlendedMesh(ID3DXMesh* pMesh, DWORD Options, DWORD paletteSize,
                                      const DWORD* pAdjacencyIn, LPDWORD pAdjacencyOut, DWORD* pFaceRemap,
                                      LPD3DXBUFFER* ppVertexRemap, DWORD* pMaxVertexInfl,
                                      DWORD* pNumBoneCombinations, LPD3DXBUFFER* ppBoneCombinationTable,
                                      ID3DXMesh** ppMesh) override;

  // The bones acting on each vertex with their weights, largest first, normalised to sum 1.
  struct SInfluence {
    DWORD dwBone;
    float fWeight;
  };
  // Weights of zero or less and vertices at or past nVertices are left out; a vertex without
  // influences gets an empty list.
  std::vector<std::vector<SInfluence>> VertexInfluences(DWORD nVertices) const;

 private:
  ~CD3DXSkinInfo() override = default;

  struct SBone {
    bool bNamed = false;
    std::string sName;
    D3DXMATRIX mOffset;
    std::vector<DWORD> aVertices;
    std::vector<float> aWeights;
  };
  // Blended (bIndexed false) or indexed-blended conversion.
  HRESULT Convert(ID3DXMesh* pMesh, DWORD dwOptions, bool bIndexed, DWORD dwPaletteSize, DWORD* pMaxInfl,
                  DWORD* pNumBoneCombinations, LPD3DXBUFFER* ppBoneCombinationTable, ID3DXMesh** ppMesh);

  DWORD m_nVertices;
  DWORD m_dwFVF;
  std::vector<SBone> m_aBones;
};

}  // namespace TolvekPlatform

// Skin information of NumBones bones without influences, for meshes of NumVertices vertices.
extern "C" HRESULT D3DXCreateSkinInfoFVF(DWORD NumVertices, DWORD FVF, DWORD NumBones,
                                         LPD3DXSKININFO* ppSkinInfo);
