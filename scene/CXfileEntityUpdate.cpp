// CXfileEntity: frame update, the conversion of skinned meshes for the two skinning methods and the binding
// of bones to frames.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "platform/D3DXMesh.h"
#include "scene/CXfileEntity.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"

namespace {

// Caps the matrix palette of each bone combination; a mesh with fewer bones uses its bone count.
const DWORD kMaxPalette = 26;

// Releases a COM pointer and nulls it; a null pointer stays null.
template <class T>
void SafeRelease(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

void CXfileEntity::Update(float fElapsed, const D3DXMATRIX* pWorld, D3DXVECTOR3 vCameraPosition) {
  // The matrices and texture coordinates change here; a pick on the picking thread waits.
  std::lock_guard<std::recursive_mutex> lock(m_HierarchyLock);
  // Elapsed time is divided by the scale, so 0.02 s at scale 2 advances 0.01 s.
  const float fScaled = fElapsed / m_fTimeScale;
  // Animation advances first, so the local matrices are current before the combined matrices are
  // rebuilt.
  if (m_pAnimController) m_pAnimController->AdvanceTime(fScaled, nullptr);
  m_dTotalTime += fScaled;
  // Each rendered monitor has its own copy of the hierarchy, and all copies get the same world
  // matrix.
  for (int i = 0; i < RenderedMonitors(); ++i) UpdateFrameMatrices(m_apFrameRoot[i], pWorld);
  m_pTransformObjects->SetCameraPosition(vCameraPosition.x, vCameraPosition.y, vCameraPosition.z);
  m_pTransformObjects->UpdateFrame(fScaled);
  // m_bFirstUpdate is true only on the first call.
  m_pUVObjects->UpdateFrame(fScaled, m_bFirstUpdate);
  m_bFirstUpdate = false;
}

void CXfileEntity::UpdateFrameMatrices(D3DXFRAME* pFrame, const D3DXMATRIX* pParent) {
  // Siblings share the parent in a loop (a scene's roots are a long sibling chain).
  for (; pFrame; pFrame = pFrame->pFrameSibling) {
    SMeshFrame* f = static_cast<SMeshFrame*>(pFrame);
    // In D3DX row-vector order, local times parent applies the parent's transform last; a null
    // parent makes the local matrix the combined one.
    if (pParent)
      D3DXMatrixMultiply(&f->mCombined, &f->TransformationMatrix, pParent);
    else
      f->mCombined = f->TransformationMatrix;
    // Children read their parent's combined matrix, so they are updated after it is set.
    UpdateFrameMatrices(f->pFrameFirstChild, &f->mCombined);
  }
}

HRESULT CXfileEntity::BuildSkinnedMesh(SMeshContainer* p) {
  // Unskinned containers need no conversion; a skinned container without its source mesh cannot be
  // rebuilt.
  if (!p || !p->pSkinInfo) return S_OK;
  if (!p->pSourceMesh) return E_FAIL;
  // The previous converted mesh and combinations are released, so a rebuild replaces them.
  SafeRelease(p->MeshData.pMesh);
  SafeRelease(p->pBoneCombinations);

  // Conversions and clones stay on the source mesh's own device: a monitor's meshes are drawn on
  // that monitor's device. The capabilities are the first monitor slot's.
  IDirect3DDevice9* pDevice = nullptr;
  // GetDevice adds a reference, which SafeRelease drops below.
  p->pSourceMesh->GetDevice(&pDevice);
  const D3DCAPS9& caps = m_aDeviceCaps[0];
  const DWORD nBones = p->pSkinInfo->GetNumBones();
  HRESULT hr = S_OK;

  if (m_iSkinningMethod == 0) {
    // Method 0 is non-indexed blending; nMaxInfluences and nAttributeGroups are filled here for
    // DrawMeshContainer.
    hr = p->pSkinInfo->ConvertToBlendedMesh(p->pSourceMesh, D3DXMESH_MANAGED | D3DXMESHOPT_VERTEXCACHE,
                                            p->pAdjacency, nullptr, nullptr, nullptr, &p->nMaxInfluences,
                                            &p->nAttributeGroups, &p->pBoneCombinations, &p->MeshData.pMesh);
    if (SUCCEEDED(hr)) {
      const D3DXBONECOMBINATION* aCombinations =
          static_cast<const D3DXBONECOMBINATION*>(p->pBoneCombinations->GetBufferPointer());
      for (DWORD g = 0; g < p->nAttributeGroups; ++g) {
        DWORD nUsed = 0;
        for (DWORD i = 0; i < p->nMaxInfluences; ++i)
          if (aCombinations[g].BoneId[i] != UINT_MAX) ++nUsed;
        // If any group needs more matrices than the device can blend, the whole mesh is cloned for
        // software vertex processing and the scan stops.
        if (nUsed > caps.MaxVertexBlendMatrices) {
          ID3DXMesh* pClone = nullptr;
          hr = p->MeshData.pMesh->CloneMeshFVF(p->MeshData.pMesh->GetOptions() | D3DXMESH_SOFTWAREPROCESSING,
                                               p->MeshData.pMesh->GetFVF(), pDevice, &pClone);
          if (SUCCEEDED(hr)) {
            p->MeshData.pMesh->Release();
            p->MeshData.pMesh = pClone;
          }
          break;
        }
      }
      // 40 bones give 26 entries, and 10 bones give 10.
      p->nPaletteEntries = std::min(kMaxPalette, nBones);
      p->bSoftwareVertexProcessing = caps.VertexShaderVersion < D3DVS_VERSION(1, 1);
    }
  } else if (m_iSkinningMethod == 4) {
    p->nPaletteEntries = std::min(kMaxPalette, nBones);
    DWORD dwOptions;
    // With vertex shader 1.1 or later the mesh is managed and drawn in hardware; otherwise it is a
    // system-memory mesh drawn with software vertex processing.
    if (caps.VertexShaderVersion >= D3DVS_VERSION(1, 1)) {
      p->bSoftwareVertexProcessing = false;
      dwOptions = D3DXMESHOPT_VERTEXCACHE | D3DXMESH_MANAGED;
    } else {
      p->bSoftwareVertexProcessing = true;
      dwOptions = D3DXMESHOPT_VERTEXCACHE | D3DXMESH_SYSTEMMEM;
    }
    hr = p->pSkinInfo->ConvertToIndexedBlendedMesh(
        p->pSourceMesh, dwOptions, p->nPaletteEntries, p->pAdjacency, nullptr, nullptr, nullptr,
        &p->nMaxInfluences, &p->nAttributeGroups, &p->pBoneCombinations, &p->MeshData.pMesh);
    if (SUCCEEDED(hr)) {
      // The effect reads position, normal, one set of texture coordinates and the indices in the
      // last blend value.
      const DWORD dwFVF = p->MeshData.pMesh->GetFVF();
      const DWORD dwWanted =
          (dwFVF & D3DFVF_POSITION_MASK) | D3DFVF_NORMAL | D3DFVF_TEX1 | D3DFVF_LASTBETA_UBYTE4;
      // If the clone fails, the converted mesh keeps its own layout.
      if (dwFVF != dwWanted) {
        ID3DXMesh* pClone = nullptr;
        if (SUCCEEDED(p->MeshData.pMesh->CloneMeshFVF(p->MeshData.pMesh->GetOptions(), dwWanted, pDevice,
                                                      &pClone))) {
          p->MeshData.pMesh->Release();
          p->MeshData.pMesh = pClone;
        }
      }
      D3DVERTEXELEMENT9 aDeclaration[MAX_FVF_DECL_SIZE];
      hr = p->MeshData.pMesh->GetDeclaration(aDeclaration);
      // The declaration ends at the D3DDECL_END entry, whose stream is 0xFF. The first
      // blend-indices element is retyped as D3DCOLOR, a type that also takes four bytes.
      for (D3DVERTEXELEMENT9* e = aDeclaration; SUCCEEDED(hr) && e->Stream != 0xFF; ++e)
        if (e->Usage == D3DDECLUSAGE_BLENDINDICES && e->UsageIndex == 0) e->Type = D3DDECLTYPE_D3DCOLOR;
      // UpdateSemantics applies the edited declaration to the mesh's existing vertices.
      if (SUCCEEDED(hr)) hr = p->MeshData.pMesh->UpdateSemantics(aDeclaration);
    }
  } else {
    hr = E_INVALIDARG;
  }
  SafeRelease(pDevice);
  // On failure the method returns before the palette grows.
  if (FAILED(hr)) return hr;

  // The bone matrix array only grows.
  if (m_nMaxBoneMatrices < nBones) {
    // The old block is freed and the count zeroed first, so after a failed allocation the palette
    // is empty and FillPalette writes nothing.
    AlignedDelete16(m_pBoneMatrices);
    m_pBoneMatrices = nullptr;
    m_nMaxBoneMatrices = 0;
    const unsigned long long nBytes = static_cast<unsigned long long>(nBones) * sizeof(D3DXMATRIX);
    void* pBlock = nBytes < 4294967280ull ? AlignedNew16(size_t(nBytes)) : nullptr;
    if (!pBlock) return E_OUTOFMEMORY;
    m_pBoneMatrices = static_cast<D3DXMATRIX*>(pBlock);
    // Each matrix is constructed in place in the raw aligned block.
    for (DWORD i = 0; i < nBones; ++i) new (&m_pBoneMatrices[i]) D3DXMATRIX();
    m_nMaxBoneMatrices = nBones;
  }
  return S_OK;
}

// Rebuilds every container of this frame, its siblings and their descendants; a failure on one
// container is not reported.
void CXfileEntity::RegenerateSkinnedMeshesBelow(D3DXFRAME* pFrame) {
  for (; pFrame; pFrame = pFrame->pFrameSibling) {
    for (D3DXMESHCONTAINER* p = pFrame->pMeshContainer; p; p = p->pNextMeshContainer)
      BuildSkinnedMesh(static_cast<SMeshContainer*>(p));
    RegenerateSkinnedMeshesBelow(pFrame->pFrameFirstChild);
  }
}

void CXfileEntity::RegenerateSkinnedMeshes(D3DXFRAME* pFrame) {
  std::lock_guard<std::recursive_mutex> lock(m_HierarchyLock);
  // A null frame or monitor 0's root rebuilds all 16 monitor hierarchies.
  if (!pFrame || pFrame == m_apFrameRoot[0]) {
    // Drawing follows the entity-wide method on every monitor, so every monitor's meshes change.
    for (int i = 0; i < 16; ++i) RegenerateSkinnedMeshesBelow(m_apFrameRoot[i]);
  } else {
    RegenerateSkinnedMeshesBelow(pFrame);
  }
}

namespace {

// Searches depth-first through each frame's children before its siblings; the first frame with the
// same name and module index wins.
SMeshFrame* FindBoneFrame(D3DXFRAME* pFrame, const char* szName, int iModuleIndex) {
  for (; pFrame; pFrame = pFrame->pFrameSibling) {
    SMeshFrame* f = static_cast<SMeshFrame*>(pFrame);
    if (f->Name && std::strcmp(f->Name, szName) == 0 && f->iModuleIndex == iModuleIndex) return f;
    if (SMeshFrame* pFound = FindBoneFrame(f->pFrameFirstChild, szName, iModuleIndex)) return pFound;
  }
  return nullptr;
}

}  // namespace

// Points each bone slot at its frame's combined matrix, so later updates reach the palette without
// binding again.
HRESULT CXfileEntity::BindBones(SMeshContainer* p, int iModuleIndex, D3DXFRAME* pRoot) {
  if (!p->pSkinInfo) return S_OK;
  const DWORD nBones = p->pSkinInfo->GetNumBones();
  // Any earlier binding is dropped first.
  delete[] p->apBoneMatrix;
  // The array is zero-initialised and has at least one slot, so it is non-null even with no bones,
  // and unfilled slots stay null.
  p->apBoneMatrix = new (std::nothrow) D3DXMATRIX*[nBones ? nBones : 1]();
  if (!p->apBoneMatrix) return E_OUTOFMEMORY;
  for (DWORD b = 0; b < nBones; ++b) {
    const char* szBone = p->pSkinInfo->GetBoneName(b);
    SMeshFrame* pBone = szBone && *szBone ? FindBoneFrame(pRoot, szBone, iModuleIndex) : nullptr;
    // The first bone with no frame ends the binding; the slots after it stay null, which the draw
    // and pick code check.
    if (!pBone) return E_FAIL;
    p->apBoneMatrix[b] = &pBone->mCombined;
  }
  return S_OK;
}

void CXfileEntity::PumpBindingMessages() {
  // Keeps the loading window alive; keys and mouse buttons pressed meanwhile are dropped.
  MSG msg;
  // Only messages for m_hWnd are taken; messages for other windows stay queued.
  while (PeekMessageA(&msg, m_hWnd, 0, 0, PM_REMOVE)) {
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
        break;
      default:
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
  }
}

// Binds only the first mesh container of each frame, along the sibling chain and down into the
// children; the first failure stops the walk.
HRESULT CXfileEntity::SetupBoneMatrixPointers(D3DXFRAME* pFrame, D3DXFRAME* pRoot) {
  // Recursive calls take the lock again, which std::recursive_mutex allows.
  std::lock_guard<std::recursive_mutex> lock(m_HierarchyLock);
  for (; pFrame; pFrame = pFrame->pFrameSibling) {
    if (pFrame->pMeshContainer) {
      HRESULT hr = BindBones(static_cast<SMeshContainer*>(pFrame->pMeshContainer),
                             static_cast<SMeshFrame*>(pFrame)->iModuleIndex, pRoot);
      if (FAILED(hr)) return hr;
      // Messages are pumped after each bound container.
      PumpBindingMessages();
    }
    HRESULT hr = SetupBoneMatrixPointers(pFrame->pFrameFirstChild, pRoot);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}
