// Frame hierarchies from X files: the reader's scene turned into the program's records through its allocator.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/D3DXHierarchy.h"
#include "platform/D3DXMesh.h"
#include "platform/Win32Core.h"
#include "d3d/CD3DXAnimationController.h"
#include "d3d/XFileLoading.h"
#include "d3dx-core/CD3DXMesh.h"
#include "d3dx-core/CD3DXSkinInfo.h"
#include "d3dx-core/RefCounted.h"

namespace TolvekPlatform {

namespace {

// Three entries per face: the face across each edge (0-1, 1-2, 2-0), or 0xFFFFFFFF. Edges are
// matched on the file's vertices, so a vertex split for its normals still joins its faces.
std::vector<DWORD> ComputeAdjacency(const SXFileMesh& m) {
  const DWORD nFaces = m.TriangleCount();
  std::vector<DWORD> aAdjacency(size_t(nFaces) * 3, 0xFFFFFFFF);
  // Maps each edge, as a sorted pair of file vertices, to every (face, edge slot) that uses it.
  std::map<std::pair<DWORD, DWORD>, std::vector<std::pair<DWORD, int>>> edges;
  // An index past the end of the vertex-to-file-vertex table is taken as its own file vertex.
  auto FileVertex = [&](DWORD i) { return i < m.aVertexToFileVertex.size() ? m.aVertexToFileVertex[i] : i; };
  for (DWORD f = 0; f < nFaces; ++f)
    for (int e = 0; e < 3; ++e) {
      DWORD a = FileVertex(m.aIndices[f * 3 + e]), b = FileVertex(m.aIndices[f * 3 + (e + 1) % 3]);
      // Sorting the pair makes edge 3-7 and edge 7-3 one key, so two faces that walk a shared edge
      // in opposite directions meet in the same entry.
      if (a > b) std::swap(a, b);
      edges[{a, b}].emplace_back(f, e);
    }
  for (const auto& edge : edges) {
    const auto& faces = edge.second;
    // Faces on an edge are paired in list order. For an edge used by faces 2, 5 and 9, faces 2 and
    // 5 become neighbours, and face 9's slot keeps 0xFFFFFFFF.
    for (size_t i = 0; i + 1 < faces.size(); i += 2) {
      aAdjacency[faces[i].first * 3 + faces[i].second] = faces[i + 1].first;
      aAdjacency[faces[i + 1].first * 3 + faces[i + 1].second] = faces[i].first;
    }
  }
  return aAdjacency;
}

// Passed unchanged down the recursive build, so every frame and mesh container uses the same
// options, device and allocator.
struct SLoadContext {
  DWORD dwOptions;
  IDirect3DDevice9* pDevice;
  ID3DXAllocateHierarchy* pAlloc;
};

// The mesh with its vertices, faces and attributes, in the format the file gives
// (position, normals when present, one set of texture coordinates when present).
HRESULT BuildMesh(const SXFileMesh& m, const SLoadContext& ctx, ID3DXMesh** ppMesh) {
  DWORD dwFVF = D3DFVF_XYZ;
  const bool bNormals = !m.aNormals.empty(), bTexCoords = !m.aTexCoords.empty();
  if (bNormals) dwFVF |= D3DFVF_NORMAL;
  if (bTexCoords) dwFVF |= D3DFVF_TEX1;
  const DWORD nVertices = DWORD(m.aPositions.size()), nFaces = m.TriangleCount();
  // A mesh without positions or faces is refused before anything is created.
  if (nVertices == 0 || nFaces == 0) return D3DXERR_LOADEDMESHASNODATA;
  DWORD dwOptions = ctx.dwOptions;
  // Vertices from 65536 up need 32-bit indices. At 70000 vertices the flag is added even if the
  // caller's options lack it.
  if (nVertices > 0xFFFF) dwOptions |= D3DXMESH_32BIT;
  HRESULT hr = D3DXCreateMeshFVF(nFaces, nVertices, dwOptions, dwFVF, ctx.pDevice, ppMesh);
  if (FAILED(hr)) return hr;
  CD3DXMesh& mesh = *CD3DXMesh::From(*ppMesh);
  // These element pointers are only dereferenced when bNormals or bTexCoords is set, and in those
  // cases the FVF includes the element.
  const D3DVERTEXELEMENT9* pNormal = mesh.FindElement(D3DDECLUSAGE_NORMAL, 0);
  const D3DVERTEXELEMENT9* pTexCoord = mesh.FindElement(D3DDECLUSAGE_TEXCOORD, 0);
  for (DWORD v = 0; v < nVertices; ++v) {
    std::memcpy(mesh.Vertex(v), &m.aPositions[v], sizeof(D3DXVECTOR3));
    if (bNormals) std::memcpy(mesh.Vertex(v) + pNormal->Offset, &m.aNormals[v], sizeof(D3DXVECTOR3));
    if (bTexCoords) std::memcpy(mesh.Vertex(v) + pTexCoord->Offset, &m.aTexCoords[v], sizeof(D3DXVECTOR2));
  }
  DWORD* pAttributes = nullptr;
  // Faces past the end of the file's attribute list get attribute 0.
  mesh.LockAttributeBuffer(0, &pAttributes);
  for (DWORD f = 0; f < nFaces; ++f) {
    for (int c = 0; c < 3; ++c) mesh.SetIndex(f, c, m.aIndices[f * 3 + c]);
    pAttributes[f] = f < m.aAttributes.size() ? m.aAttributes[f] : 0;
  }
  mesh.UnlockAttributeBuffer();
  return D3D_OK;
}

// Skin information of the mesh's vertices: a file vertex's weights go to every vertex copied
// from it.
HRESULT BuildSkinInfo(const SXFileMesh& m, DWORD dwFVF, ID3DXSkinInfo** ppSkinInfo) {
  *ppSkinInfo = nullptr;
  // Without weights there is no skin info. This returns success with a null pointer, and the
  // container is made unskinned.
  if (m.aSkinWeights.empty()) return D3D_OK;
  const DWORD nVertices = DWORD(m.aPositions.size());
  HRESULT hr = D3DXCreateSkinInfoFVF(nVertices, dwFVF, DWORD(m.aSkinWeights.size()), ppSkinInfo);
  if (FAILED(hr)) return hr;
  // A multimap, because one file vertex can have several copies, for example one for each normal.
  std::multimap<DWORD, DWORD> copies;  // file vertex -> vertices
  for (DWORD v = 0; v < nVertices; ++v)
    copies.emplace(v < m.aVertexToFileVertex.size() ? m.aVertexToFileVertex[v] : v, v);
  for (DWORD b = 0; b < m.aSkinWeights.size(); ++b) {
    const SXFileSkinWeights& w = m.aSkinWeights[b];
    std::vector<DWORD> aVertices;
    std::vector<float> aWeights;
    // Indices and weights are paired only up to the shorter of the two lists.
    for (size_t i = 0; i < w.aVertexIndices.size() && i < w.aWeights.size(); ++i) {
      // If file vertex 4 was copied to vertices 4 and 9, both receive the weight given for vertex
      // 4.
      auto range = copies.equal_range(w.aVertexIndices[i]);
      for (auto it = range.first; it != range.second; ++it) {
        aVertices.push_back(it->second);
        aWeights.push_back(w.aWeights[i]);
      }
    }
    (*ppSkinInfo)->SetBoneName(b, w.sTransformNodeName.c_str());
    (*ppSkinInfo)->SetBoneOffsetMatrix(b, &w.mOffset);
    // On a failed influence, the partly filled skin info is released and the out pointer is left
    // null.
    hr = (*ppSkinInfo)->SetBoneInfluence(b, DWORD(aVertices.size()), aVertices.data(), aWeights.data());
    if (FAILED(hr)) {
      SafeRelease(*ppSkinInfo);
      return hr;
    }
  }
  return D3D_OK;
}

HRESULT BuildMeshContainer(const SXFileMesh& m, const SLoadContext& ctx, D3DXMESHCONTAINER** ppContainer) {
  *ppContainer = nullptr;
  ID3DXMesh* pMesh = nullptr;
  HRESULT hr = BuildMesh(m, ctx, &pMesh);
  if (FAILED(hr)) return hr;
  ID3DXSkinInfo* pSkinInfo = nullptr;
  // The skin info takes the mesh's actual FVF, as built by BuildMesh.
  hr = BuildSkinInfo(m, pMesh->GetFVF(), &pSkinInfo);
  if (FAILED(hr)) {
    pMesh->Release();
    return hr;
  }

  // The texture-name pointers point into m's strings and stay valid only while m lives. An
  // allocator that keeps them past the call needs its own copies.
  std::vector<D3DXMATERIAL> aMaterials(m.aMaterials.size());
  for (size_t i = 0; i < m.aMaterials.size(); ++i) {
    aMaterials[i].MatD3D = m.aMaterials[i].MatD3D;
    aMaterials[i].pTextureFilename = m.aMaterials[i].sTextureFilename.empty()
                                         ? nullptr
                                         : const_cast<LPSTR>(m.aMaterials[i].sTextureFilename.c_str());
  }
  // Adjacency is computed on file vertices, so faces split apart only for their normals still
  // count as neighbours.
  const std::vector<DWORD> aAdjacency = ComputeAdjacency(m);
  D3DXMESHDATA data;
  data.Type = D3DXMESHTYPE_MESH;
  data.pMesh = pMesh;
  hr = ctx.pAlloc->CreateMeshContainer(m.sName.empty() ? nullptr : m.sName.c_str(), &data,
                                       aMaterials.empty() ? nullptr : aMaterials.data(), nullptr,
                                       DWORD(aMaterials.size()), aAdjacency.data(), pSkinInfo, ppContainer);
  // This function's references are dropped whether the call succeeded or not. The container holds
  // the mesh and skin info only through references the allocator took.
  pMesh->Release();
  SafeRelease(pSkinInfo);
  // Cleared so that BuildFrame links no partial container into the frame.
  if (FAILED(hr)) *ppContainer = nullptr;
  return hr;
}

// Builds a frame and everything below it; on failure destroys what it built itself.
HRESULT BuildFrame(const SXFileFrame& f, const SLoadContext& ctx, D3DXFRAME** ppFrame) {
  *ppFrame = nullptr;
  D3DXFRAME* pFrame = nullptr;
  // An empty name is passed as null.
  HRESULT hr = ctx.pAlloc->CreateFrame(f.sName.empty() ? nullptr : f.sName.c_str(), &pFrame);
  if (FAILED(hr)) return hr;
  // An allocator that reports success but gives no frame is treated as a failure.
  if (!pFrame) return E_FAIL;
  pFrame->TransformationMatrix = f.mTransform;

  // Points at the list's tail slot, so containers stay in the file's order.
  D3DXMESHCONTAINER** ppNextContainer = &pFrame->pMeshContainer;
  for (const SXFileMesh& m : f.aMeshes) {
    hr = BuildMeshContainer(m, ctx, ppNextContainer);
    if (FAILED(hr)) break;
    // Advances only when the allocator produced a container; otherwise the next mesh fills the
    // same slot.
    if (*ppNextContainer) ppNextContainer = &(*ppNextContainer)->pNextMeshContainer;
  }
  D3DXFRAME** ppNextChild = &pFrame->pFrameFirstChild;
  // Children are not built once a mesh has failed.
  for (size_t i = 0; SUCCEEDED(hr) && i < f.aChildren.size(); ++i) {
    hr = BuildFrame(f.aChildren[i], ctx, ppNextChild);
    if (SUCCEEDED(hr)) ppNextChild = &(*ppNextChild)->pFrameSibling;
  }
  if (FAILED(hr)) {
    // Destroys the containers and children already linked under the frame, along with the frame
    // itself.
    D3DXFrameDestroy(pFrame, ctx.pAlloc);
    return hr;
  }
  *ppFrame = pFrame;
  return D3D_OK;
}

HRESULT LoadHierarchy(const SXFileScene& scene, DWORD dwOptions, IDirect3DDevice9* pDevice,
                      ID3DXAllocateHierarchy* pAlloc, D3DXFRAME** ppRoot,
                      ID3DXAnimationController** ppController) {
  SLoadContext ctx{dwOptions, pDevice, pAlloc};
  D3DXFRAME* pRoot = nullptr;
  // Root frames are chained as siblings of the first root, in the file's order.
  D3DXFRAME** ppNext = &pRoot;
  for (const SXFileFrame& f : scene.aRootFrames) {
    HRESULT hr = BuildFrame(f, ctx, ppNext);
    if (FAILED(hr)) {
      // Earlier roots are destroyed here; the failing BuildFrame has already destroyed what it
      // built.
      D3DXFrameDestroy(pRoot, pAlloc);
      return hr;
    }
    // A successful BuildFrame always leaves a non-null frame in the slot, so this dereference
    // holds.
    ppNext = &(*ppNext)->pFrameSibling;
  }
  // A scene with no root frames fails.
  if (!pRoot) return D3DXERR_LOADEDMESHASNODATA;
  // A controller is made only when one is asked for and the scene has animation sets; otherwise
  // the caller's null stays.
  if (ppController && !scene.aAnimationSets.empty())
    *ppController = new CD3DXAnimationController(pRoot, scene.aAnimationSets, scene.dwTicksPerSecond);
  *ppRoot = pRoot;
  return D3D_OK;
}

}  // namespace

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

extern "C" {

HRESULT D3DXLoadMeshHierarchyFromXInMemory(LPCVOID Memory, DWORD SizeOfMemory, DWORD MeshOptions,
                                           IDirect3DDevice9* pDevice, LPD3DXALLOCATEHIERARCHY pAlloc,
                                           LPD3DXLOADUSERDATA pUserDataLoader, LPD3DXFRAME* ppFrameHierarchy,
                                           ID3DXAnimationController** ppAnimController) {
  // Outputs are cleared first, so every failing return leaves them null.
  if (ppFrameHierarchy) *ppFrameHierarchy = nullptr;
  if (ppAnimController) *ppAnimController = nullptr;
  if (!Memory || !pAlloc || !ppFrameHierarchy) return D3DERR_INVALIDCALL;
  SXFileScene scene;
  std::string sError;
  // Parse errors go to the debugger output with the reader's message.
  if (!XFileParseMemory(Memory, SizeOfMemory, "X file in memory", scene, sError)) {
    OutputDebugStringA(("D3DX: " + sError + "\n").c_str());
    return D3DXERR_INVALIDDATA;
  }
  return LoadHierarchy(scene, MeshOptions, pDevice, pAlloc, ppFrameHierarchy, ppAnimController);
}

HRESULT D3DXLoadMeshHierarchyFromXA(LPCSTR Filename, DWORD MeshOptions, IDirect3DDevice9* pDevice,
                                    LPD3DXALLOCATEHIERARCHY pAlloc, LPD3DXLOADUSERDATA pUserDataLoader,
                                    LPD3DXFRAME* ppFrameHierarchy,
                                    ID3DXAnimationController** ppAnimController) {
  if (ppFrameHierarchy) *ppFrameHierarchy = nullptr;
  if (ppAnimController) *ppAnimController = nullptr;
  if (!Filename || !pAlloc || !ppFrameHierarchy) return D3DERR_INVALIDCALL;
  SXFileScene scene;
  std::string sError;
  // The file is loaded only when XFileTakeReadAhead does not fill the scene for this name.
  if (!XFileTakeReadAhead(Filename, scene) && !XFileLoad(Filename, scene, sError)) {
    OutputDebugStringA(("D3DX: " + sError + "\n").c_str());
    return D3DXERR_INVALIDDATA;
  }
  return LoadHierarchy(scene, MeshOptions, pDevice, pAlloc, ppFrameHierarchy, ppAnimController);
}

HRESULT D3DXFrameDestroy(LPD3DXFRAME pFrameRoot, LPD3DXALLOCATEHIERARCHY pAlloc) {
  // A null allocator is refused, while a null root simply returns success.
  if (!pAlloc) return D3DERR_INVALIDCALL;
  // Siblings in a loop (a scene's roots form a long sibling chain), children by recursion.
  while (pFrameRoot) {
    // The sibling is read first, because the frame is gone once DestroyFrame returns.
    LPD3DXFRAME pSibling = pFrameRoot->pFrameSibling;
    // Mesh containers are handed to the allocator before the frame that links them.
    for (LPD3DXMESHCONTAINER pContainer = pFrameRoot->pMeshContainer; pContainer;) {
      LPD3DXMESHCONTAINER pNext = pContainer->pNextMeshContainer;
      pAlloc->DestroyMeshContainer(pContainer);
      pContainer = pNext;
    }
    // Recursion depth follows the hierarchy's depth, while siblings stay in the loop.
    if (pFrameRoot->pFrameFirstChild) D3DXFrameDestroy(pFrameRoot->pFrameFirstChild, pAlloc);
    pAlloc->DestroyFrame(pFrameRoot);
    pFrameRoot = pSibling;
  }
  return D3D_OK;
}

}  // extern "C"
