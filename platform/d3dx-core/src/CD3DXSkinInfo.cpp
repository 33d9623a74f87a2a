// CD3DXSkinInfo: bones with their vertex weights and offset matrices, and the conversions into blendable
// meshes.
#include "d3dx-core/CD3DXSkinInfo.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <new>

#include "d3dx-core/CD3DXBuffer.h"
#include "d3dx-core/CD3DXMesh.h"
#include "d3dx-core/VertexFormat.h"

namespace TolvekPlatform {

namespace {

// Fixed-function blending reaches four matrices; indexed blending four bones per vertex.
const DWORD kMaxBlendMatrices = 4;
// Indexed conversion keeps at most this many bones per vertex, the strongest.
const DWORD kMaxVertexBones = 4;

// A run of faces of one attribute id drawn with one set of bones. A bone's position in aBones is
// its blend slot or palette index, and the table lists the bones in this order.
struct SCombination {
  DWORD dwAttrib;
  std::vector<DWORD> aBones;  // in the order they joined
  std::vector<DWORD> aFaces;
};

bool IsEnd(const D3DVERTEXELEMENT9& e) { return e.Stream == 0xFF; }

// Convert writes elements of these usages itself, so CopyOtherElements skips them.
bool IsBlendElement(const D3DVERTEXELEMENT9& e) {
  return e.Usage == D3DDECLUSAGE_POSITION || e.Usage == D3DDECLUSAGE_BLENDWEIGHT ||
         e.Usage == D3DDECLUSAGE_BLENDINDICES;
}

// Copies every element but position and blend values from one vertex format to the other.
void CopyOtherElements(const CD3DXMesh& from, DWORD dwFrom, CD3DXMesh& to, DWORD dwTo) {
  // Only elements of the same usage, usage index and type are copied, as raw bytes; the others
  // stay zero.
  for (const D3DVERTEXELEMENT9& e : to.Declaration()) {
    if (IsEnd(e) || IsBlendElement(e)) continue;
    const D3DVERTEXELEMENT9* pFrom = from.FindElement(e.Usage, e.UsageIndex);
    if (!pFrom || pFrom->Type != e.Type) continue;
    D3DVERTEXELEMENT9 aOne[2] = {e, D3DDECL_END()};
    aOne[0].Offset = 0;
    std::memcpy(to.Vertex(dwTo) + e.Offset, from.Vertex(dwFrom) + pFrom->Offset,
                D3DXGetDeclVertexSize(aOne, 0));
  }
  // Position is copied as the first 12 bytes of the vertex, where FVF layouts such as the target's
  // place x, y, z.
  std::memcpy(to.Vertex(dwTo), from.Vertex(dwFrom), sizeof(D3DXVECTOR3));
}

// The vertex's influences restricted to the combination's bones, renormalised.
std::vector<CD3DXSkinInfo::SInfluence> Restrict(const std::vector<CD3DXSkinInfo::SInfluence>& aAll,
                                                const std::vector<DWORD>& aBones) {
  // Drops influences on bones outside the combination and rescales the rest to sum 1. Bone 3 at
  // 0.6 and bone 5 at 0.4, restricted to {5, 7}, leave bone 5 at 1.0. With none left, the vertex
  // gets zero weights.
  std::vector<CD3DXSkinInfo::SInfluence> a;
  float fSum = 0;
  for (const CD3DXSkinInfo::SInfluence& i : aAll)
    if (std::find(aBones.begin(), aBones.end(), i.dwBone) != aBones.end()) {
      a.push_back(i);
      fSum += i.fWeight;
    }
  if (fSum > 0)
    for (CD3DXSkinInfo::SInfluence& i : a) i.fWeight /= fSum;
  return a;
}

}  // namespace

CD3DXSkinInfo::CD3DXSkinInfo(DWORD nVertices, DWORD dwFVF, DWORD nBones)
    : m_nVertices(nVertices), m_dwFVF(dwFVF), m_aBones(nBones) {
  // Bones start unnamed, without influences and with identity offsets.
  for (SBone& b : m_aBones) D3DXMatrixIdentity(&b.mOffset);
}

HRESULT CD3DXSkinInfo::SetBoneInfluence(DWORD Bone, DWORD numInfluences, const DWORD* vertices,
                                        const FLOAT* weights) {
  // Null arrays are allowed only with a count of zero, which clears the bone.
  if (Bone >= m_aBones.size() || (numInfluences && (!vertices || !weights))) return D3DERR_INVALIDCALL;
  // Every vertex is checked before anything is stored, so a refused call leaves the bone's old
  // list.
  for (DWORD i = 0; i < numInfluences; ++i)
    if (vertices[i] >= m_nVertices) return D3DERR_INVALIDCALL;
  m_aBones[Bone].aVertices.assign(vertices, vertices + numInfluences);
  m_aBones[Bone].aWeights.assign(weights, weights + numInfluences);
  return D3D_OK;
}

DWORD CD3DXSkinInfo::GetNumBoneInfluences(DWORD Bone) {
  return Bone < m_aBones.size() ? DWORD(m_aBones[Bone].aVertices.size()) : 0;
}

HRESULT CD3DXSkinInfo::GetBoneInfluence(DWORD Bone, DWORD* vertices, FLOAT* weights) {
  // The arrays must hold GetNumBoneInfluences(Bone) entries; even an empty bone needs non-null
  // pointers.
  if (Bone >= m_aBones.size() || !vertices || !weights) return D3DERR_INVALIDCALL;
  std::copy(m_aBones[Bone].aVertices.begin(), m_aBones[Bone].aVertices.end(), vertices);
  std::copy(m_aBones[Bone].aWeights.begin(), m_aBones[Bone].aWeights.end(), weights);
  return D3D_OK;
}

HRESULT CD3DXSkinInfo::GetMaxVertexInfluences(DWORD* maxVertexInfluences) {
  if (!maxVertexInfluences) return D3DERR_INVALIDCALL;
  DWORD dwMax = 0;
  // Counts come from VertexInfluences, so weights of zero or less don't count; the result is 0
  // when no vertex has an influence.
  for (const auto& a : VertexInfluences(m_nVertices)) dwMax = std::max(dwMax, DWORD(a.size()));
  *maxVertexInfluences = dwMax;
  return D3D_OK;
}

HRESULT CD3DXSkinInfo::SetBoneName(DWORD Bone, LPCSTR pName) {
  if (Bone >= m_aBones.size() || !pName) return D3DERR_INVALIDCALL;
  m_aBones[Bone].bNamed = true;
  m_aBones[Bone].sName = pName;
  return D3D_OK;
}

LPCSTR CD3DXSkinInfo::GetBoneName(DWORD Bone) {
  // The pointer stays valid until the bone's name is set again or the object is freed.
  if (Bone >= m_aBones.size() || !m_aBones[Bone].bNamed) return nullptr;
  return m_aBones[Bone].sName.c_str();
}

HRESULT CD3DXSkinInfo::SetBoneOffsetMatrix(DWORD Bone, const D3DXMATRIX* pBoneTransform) {
  if (Bone >= m_aBones.size() || !pBoneTransform) return D3DERR_INVALIDCALL;
  m_aBones[Bone].mOffset = *pBoneTransform;
  return D3D_OK;
}

D3DXMATRIX* CD3DXSkinInfo::GetBoneOffsetMatrix(DWORD Bone) {
  return Bone < m_aBones.size() ? &m_aBones[Bone].mOffset : nullptr;
}

HRESULT CD3DXSkinInfo::SetFVF(DWORD FVF) {
  // The code is stored unchecked. The conversions take their format from the source mesh, not from
  // this value.
  m_dwFVF = FVF;
  return D3D_OK;
}

std::vector<std::vector<CD3DXSkinInfo::SInfluence>> CD3DXSkinInfo::VertexInfluences(DWORD nVertices) const {
  std::vector<std::vector<SInfluence>> a(nVertices);
  for (DWORD b = 0; b < m_aBones.size(); ++b)
    for (size_t i = 0; i < m_aBones[b].aVertices.size(); ++i) {
      const DWORD v = m_aBones[b].aVertices[i];
      if (v < nVertices && m_aBones[b].aWeights[i] > 0.0f)
        a[v].push_back(SInfluence{b, m_aBones[b].aWeights[i]});
    }
  for (auto& list : a) {
    // A stable sort by falling weight keeps ties in bone order, then each list is scaled to sum 1.
    // Bone 0 at 0.2 and bone 2 at 0.6 on one vertex give (2, 0.75), (0, 0.25).
    std::stable_sort(list.begin(), list.end(),
                     [](const SInfluence& x, const SInfluence& y) { return x.fWeight > y.fWeight; });
    float fSum = 0;
    for (const SInfluence& i : list) fSum += i.fWeight;
    if (fSum > 0)
      for (SInfluence& i : list) i.fWeight /= fSum;
  }
  return a;
}

HRESULT CD3DXSkinInfo::ConvertToBlendedMesh(ID3DXMesh* pMesh, DWORD Options, const DWORD* pAdjacencyIn,
                                            LPDWORD pAdjacencyOut, DWORD* pFaceRemap,
                                            LPD3DXBUFFER* ppVertexRemap, DWORD* pMaxFaceInfl,
                                            DWORD* pNumBoneCombinations, LPD3DXBUFFER* ppBoneCombinationTable,
                                            ID3DXMesh** ppMesh) {
  if (pAdjacencyOut || pFaceRemap || ppVertexRemap) return E_NOTIMPL;
  return Convert(pMesh, Options, false, 0, pMaxFaceInfl, pNumBoneCombinations, ppBoneCombinationTable,
                 ppMesh);
}

HRESULT CD3DXSkinInfo::ConvertToIndexedBlendedMesh(ID3DXMesh* pMesh, DWORD Options, DWORD paletteSize,
                                                   const DWORD* pAdjacencyIn, LPDWORD pAdjacencyOut,
                                                   DWORD* pFaceRemap, LPD3DXBUFFER* ppVertexRemap,
                                                   DWORD* pMaxVertexInfl, DWORD* pNumBoneCombinations,
                                                   LPD3DXBUFFER* ppBoneCombinationTable, ID3DXMesh** ppMesh) {
  if (pAdjacencyOut || pFaceRemap || ppVertexRemap) return E_NOTIMPL;
  // A zero palette would be both the per-face bone limit and the size of every combination.
  if (paletteSize == 0) return D3DERR_INVALIDCALL;
  return Convert(pMesh, Options, true, paletteSize, pMaxVertexInfl, pNumBoneCombinations,
                 ppBoneCombinationTable, ppMesh);
}

// Works in order: influences per vertex, bones per face, packing of faces into combinations, one
// vertex copy per combination using it, then the new mesh with its faces regrouped, then the
// table. Each step reads the results of the ones before.
HRESULT CD3DXSkinInfo::Convert(ID3DXMesh* pMeshIn, DWORD dwOptions, bool bIndexed, DWORD dwPaletteSize,
                               DWORD* pMaxInfl, DWORD* pNumBoneCombinations,
                               LPD3DXBUFFER* ppBoneCombinationTable, ID3DXMesh** ppMesh) {
  CD3DXMesh* pSource = CD3DXMesh::From(pMeshIn);
  // The source must be the layer's own mesh, since it is read directly through Index, Attribute
  // and Vertex.
  if (!pSource || !pMaxInfl || !pNumBoneCombinations || !ppBoneCombinationTable || !ppMesh)
    return D3DERR_INVALIDCALL;
  *ppMesh = nullptr;
  *ppBoneCombinationTable = nullptr;
  const DWORD dwSourceFVF = pSource->GetFVF();
  if (!dwSourceFVF) return D3DERR_INVALIDCALL;
  const DWORD nVertices = pSource->GetNumVertices(), nFaces = pSource->GetNumFaces();

  // Influences per vertex; indexed blending keeps the four largest of each vertex.
  std::vector<std::vector<SInfluence>> aInfluences = VertexInfluences(nVertices);
  // Starting at 1 keeps a mesh without influences at one influence. That gives plain XYZ when
  // blending and an indices-only vertex when indexed.
  DWORD dwMaxVertexInfl = 1;
  for (auto& list : aInfluences) {
    // Lists are sorted strongest first, so resizing keeps the four largest, which are then
    // rescaled to sum 1.
    if (bIndexed && list.size() > kMaxVertexBones) {
      list.resize(kMaxVertexBones);
      float fSum = 0;
      for (const SInfluence& i : list) fSum += i.fWeight;
      for (SInfluence& i : list) i.fWeight /= fSum;
    }
    dwMaxVertexInfl = std::max(dwMaxVertexInfl, DWORD(list.size()));
  }

  // Bones of each face, the strongest first; fixed-function blending keeps the four strongest.
  std::vector<std::vector<DWORD>> aFaceBones(nFaces);
  DWORD dwMaxFaceInfl = 1;
  // A face's bones come from summing each bone's weights over its three corners. They are ordered
  // by falling sum, with ties broken by ascending bone id.
  for (DWORD f = 0; f < nFaces; ++f) {
    std::map<DWORD, float> weights;
    for (int c = 0; c < 3; ++c) {
      const DWORD v = pSource->Index(f, c);
      if (v < nVertices)
        for (const SInfluence& i : aInfluences[v]) weights[i.dwBone] += i.fWeight;
    }
    std::vector<std::pair<float, DWORD>> order;
    for (const auto& w : weights) order.emplace_back(-w.second, w.first);
    std::stable_sort(order.begin(), order.end());
    for (const auto& o : order) aFaceBones[f].push_back(o.second);
    const DWORD dwLimit = bIndexed ? dwPaletteSize : kMaxBlendMatrices;
    // An indexed face needing more bones than the palette fails the whole conversion; a blended
    // face drops its weakest bones past four.
    if (aFaceBones[f].size() > dwLimit) {
      if (bIndexed) return D3DXERR_TOOMANYINFLUENCES;
      aFaceBones[f].resize(dwLimit);
    }
    dwMaxFaceInfl = std::max(dwMaxFaceInfl, DWORD(aFaceBones[f].size()));
  }

  // Bone combinations: faces by attribute id, each run packed while its bones fit.
  const DWORD dwBonesPerCombination = bIndexed ? dwPaletteSize : dwMaxFaceInfl;
  std::vector<DWORD> aAttribs;
  for (DWORD f = 0; f < nFaces; ++f) aAttribs.push_back(pSource->Attribute(f));
  // The ids are sorted and unique, so combinations come by ascending attribute id whatever the
  // face order.
  std::sort(aAttribs.begin(), aAttribs.end());
  aAttribs.erase(std::unique(aAttribs.begin(), aAttribs.end()), aAttribs.end());
  std::vector<SCombination> aCombinations;
  for (DWORD dwAttrib : aAttribs) {
    bool bOpen = false;
    for (DWORD f = 0; f < nFaces; ++f) {
      if (pSource->Attribute(f) != dwAttrib) continue;
      std::vector<DWORD> aUnion = bOpen ? aCombinations.back().aBones : std::vector<DWORD>();
      for (DWORD b : aFaceBones[f])
        if (std::find(aUnion.begin(), aUnion.end(), b) == aUnion.end()) aUnion.push_back(b);
      // A face joins the open combination while the union of bones fits, else it starts a new one
      // with its own bones. With room for 4, open {1, 2, 3} and face {3, 4} give {1, 2, 3, 4}; a
      // next face {5} starts {5}.
      if (!bOpen || aUnion.size() > dwBonesPerCombination) {
        aCombinations.push_back(SCombination{dwAttrib, aFaceBones[f], {}});
        bOpen = true;
      } else {
        aCombinations.back().aBones = aUnion;
      }
      aCombinations.back().aFaces.push_back(f);
    }
  }

  // Vertices: one copy per combination that uses the vertex.
  std::vector<std::map<DWORD, DWORD>> aVertexMaps(aCombinations.size());
  std::vector<std::pair<DWORD, DWORD>> aNewVertices;  // (source vertex, combination)
  // A source vertex used by two combinations is copied twice. Copies are numbered in combination
  // order, so each combination's copies are contiguous.
  for (DWORD c = 0; c < aCombinations.size(); ++c)
    for (DWORD f : aCombinations[c].aFaces)
      for (int k = 0; k < 3; ++k) {
        const DWORD v = pSource->Index(f, k);
        if (aVertexMaps[c].emplace(v, DWORD(aNewVertices.size())).second) aNewVertices.emplace_back(v, c);
      }

  const DWORD dwMaxInfl = bIndexed ? dwMaxVertexInfl : dwMaxFaceInfl;
  // Keeps the source's other FVF bits and rebuilds the position part, where 4 + 2 * n is
  // D3DFVF_XYZBn. Indexed, n = 3 gives XYZB3 with UBYTE4 last: two weights plus indices. Blended,
  // n = 3 gives XYZB2: two weights.
  DWORD dwFVF =
      dwSourceFVF & ~DWORD(D3DFVF_POSITION_MASK | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR);
  if (bIndexed) {
    dwFVF |= DWORD(4 + 2 * dwMaxInfl) | D3DFVF_LASTBETA_UBYTE4;
  } else {
    dwFVF |= dwMaxInfl > 1 ? DWORD(4 + 2 * (dwMaxInfl - 1)) : DWORD(D3DFVF_XYZ);
  }
  // More than 0xFFFF copies need 32-bit indices, which Create would otherwise refuse.
  if (aNewVertices.size() > 0xFFFF) dwOptions |= D3DXMESH_32BIT;

  IDirect3DDevice9* pDevice = pSource->Device();
  ID3DXMesh* pNew = nullptr;
  D3DVERTEXELEMENT9 aDeclaration[MAX_FVF_DECL_SIZE];
  HRESULT hr = D3DXDeclaratorFromFVF(dwFVF, aDeclaration);
  if (SUCCEEDED(hr))
    hr = CD3DXMesh::Create(nFaces, DWORD(aNewVertices.size()), dwOptions, aDeclaration, pDevice, &pNew);
  if (FAILED(hr)) return hr;
  CD3DXMesh& target = *static_cast<CD3DXMesh*>(pNew);

  const D3DVERTEXELEMENT9* pWeights = target.FindElement(D3DDECLUSAGE_BLENDWEIGHT, 0);
  const D3DVERTEXELEMENT9* pIndices = target.FindElement(D3DDECLUSAGE_BLENDINDICES, 0);
  for (DWORD n = 0; n < aNewVertices.size(); ++n) {
    const DWORD v = aNewVertices[n].first;
    const SCombination& combination = aCombinations[aNewVertices[n].second];
    CopyOtherElements(*pSource, v, target, n);
    const std::vector<SInfluence> aOwn = Restrict(aInfluences[v], combination.aBones);
    float afWeights[4] = {0, 0, 0, 0};
    BYTE abIndices[4] = {0, 0, 0, 0};
    if (bIndexed) {
      for (size_t k = 0; k < aOwn.size() && k < 4; ++k) {
        afWeights[k] = aOwn[k].fWeight;
        // The index written is the bone's slot in combination.aBones, the same slot its id takes
        // in the table's BoneId array.
        abIndices[k] = BYTE(std::find(combination.aBones.begin(), combination.aBones.end(), aOwn[k].dwBone) -
                            combination.aBones.begin());
      }
    } else {
      // Weights follow the combination's bone order; the last slot has no place in the declaration
      // and is not stored.
      for (size_t slot = 0; slot < combination.aBones.size() && slot < 4; ++slot)
        for (const SInfluence& i : aOwn)
          if (i.dwBone == combination.aBones[slot]) afWeights[slot] = i.fWeight;
    }
    if (pWeights)
      std::memcpy(target.Vertex(n) + pWeights->Offset, afWeights,
                  4 * (pWeights->Type - D3DDECLTYPE_FLOAT1 + 1));
    if (pIndices) std::memcpy(target.Vertex(n) + pIndices->Offset, abIndices, 4);
  }

  DWORD* pAttributes = nullptr;
  // Attribute ids of the new mesh are combination numbers, so DrawSubset(c) draws combination c,
  // while the table record keeps the source id. The write lock also marks the attribute table and
  // the device copy stale.
  target.LockAttributeBuffer(0, &pAttributes);
  DWORD dwFace = 0;
  for (DWORD c = 0; c < aCombinations.size(); ++c)
    for (DWORD f : aCombinations[c].aFaces) {
      // Every corner was entered in this combination's map above, so at() finds it.
      for (int k = 0; k < 3; ++k) target.SetIndex(dwFace, k, aVertexMaps[c].at(pSource->Index(f, k)));
      pAttributes[dwFace++] = c;
    }
  target.UnlockAttributeBuffer();

  // The table: the records, then each record's bone ids.
  const size_t nCombinations = aCombinations.size();
  const size_t nIdsOffset = nCombinations * sizeof(D3DXBONECOMBINATION);
  ID3DXBuffer* pTable = nullptr;
  // The buffer holds one record per combination, then dwBonesPerCombination ids for each, with
  // unused slots set to UINT_MAX. BoneId points into this same buffer, so it is valid while the
  // buffer lives. Two combinations with palette 4 give the records, then 8 DWORDs.
  hr = D3DXCreateBuffer(DWORD(nIdsOffset + nCombinations * dwBonesPerCombination * sizeof(DWORD)), &pTable);
  if (FAILED(hr)) {
    // The mesh is released so a failed table leaves no output.
    pNew->Release();
    return hr;
  }
  BYTE* pBytes = static_cast<BYTE*>(pTable->GetBufferPointer());
  D3DXBONECOMBINATION* aRecords = reinterpret_cast<D3DXBONECOMBINATION*>(pBytes);
  DWORD* pIds = reinterpret_cast<DWORD*>(pBytes + nIdsOffset);
  DWORD dwFaceStart = 0, dwVertexStart = 0;
  for (size_t c = 0; c < nCombinations; ++c) {
    D3DXBONECOMBINATION& r = aRecords[c];
    r.AttribId = aCombinations[c].dwAttrib;
    r.FaceStart = dwFaceStart;
    r.FaceCount = DWORD(aCombinations[c].aFaces.size());
    r.VertexStart = dwVertexStart;
    r.VertexCount = DWORD(aVertexMaps[c].size());
    r.BoneId = pIds + c * dwBonesPerCombination;
    for (DWORD k = 0; k < dwBonesPerCombination; ++k)
      r.BoneId[k] = k < aCombinations[c].aBones.size() ? aCombinations[c].aBones[k] : UINT_MAX;
    // Running sums match the order in which faces and vertex copies were laid out above.
    dwFaceStart += r.FaceCount;
    dwVertexStart += r.VertexCount;
  }

  *pMaxInfl = dwMaxInfl;
  *pNumBoneCombinations = DWORD(nCombinations);
  *ppBoneCombinationTable = pTable;
  *ppMesh = pNew;
  return D3D_OK;
}

}  // namespace TolvekPlatform

extern "C" HRESULT D3DXCreateSkinInfoFVF(DWORD NumVertices, DWORD FVF, DWORD NumBones,
                                         LPD3DXSKININFO* ppSkinInfo) {
  if (!ppSkinInfo) return D3DERR_INVALIDCALL;
  *ppSkinInfo = new (std::nothrow) TolvekPlatform::CD3DXSkinInfo(NumVertices, FVF, NumBones);
  return *ppSkinInfo ? D3D_OK : E_OUTOFMEMORY;
}
