// CD3DXMesh: a mesh whose vertices, indices and attributes live in memory, uploaded to its device for
// drawing.
#include "d3dx-core/CD3DXMesh.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "d3dx-core/VertexFormat.h"

namespace TolvekPlatform {

namespace {

// D3DDECL_END() marks the end of a declaration with stream 0xFF; no other field is checked.
bool IsEnd(const D3DVERTEXELEMENT9& e) { return e.Stream == 0xFF; }

// Shared by every mesh. Both pointers stay null until SetMeshDrawing; until then DrawSubset fails
// and destruction frees no device copies.
SMeshDrawing g_MeshDrawing{nullptr, nullptr};

// Copies at most MAXD3DDECLLENGTH elements and always appends an end marker, so m_aDeclaration
// ends with D3DDECL_END() even when the input has no end within that count.
std::vector<D3DVERTEXELEMENT9> CopyDeclaration(const D3DVERTEXELEMENT9* pDeclaration) {
  std::vector<D3DVERTEXELEMENT9> a;
  for (const D3DVERTEXELEMENT9* e = pDeclaration; !IsEnd(*e) && a.size() < MAXD3DDECLLENGTH; ++e)
    a.push_back(*e);
  a.push_back(D3DVERTEXELEMENT9(D3DDECL_END()));
  return a;
}

}  // namespace

// The stride comes from stream 0 alone. The index block holds 2 or 4 bytes per index: 10 faces
// with 16-bit indices take 10 * 3 * 2 = 60 bytes.
HRESULT CD3DXMesh::Create(DWORD nFaces, DWORD nVertices, DWORD dwOptions,
                          const D3DVERTEXELEMENT9* pDeclaration, IDirect3DDevice9* pDevice,
                          ID3DXMesh** ppMesh) {
  if (!ppMesh) return D3DERR_INVALIDCALL;
  *ppMesh = nullptr;
  if (!pDeclaration || nFaces == 0 || nVertices == 0) return D3DERR_INVALIDCALL;
  // 16-bit indices reach 65535 vertices at most.
  if (!(dwOptions & D3DXMESH_32BIT) && nVertices > 0xFFFF) return D3DERR_INVALIDCALL;
  const UINT uStride = D3DXGetDeclVertexSize(pDeclaration, 0);
  if (uStride == 0) return D3DERR_INVALIDCALL;

  CD3DXMesh* pMesh = new (std::nothrow) CD3DXMesh();
  if (!pMesh) return E_OUTOFMEMORY;
  try {
    pMesh->m_aDeclaration = CopyDeclaration(pDeclaration);
    pMesh->m_aVertices.assign(size_t(nVertices) * uStride, 0);
    pMesh->m_aIndices.assign(size_t(nFaces) * 3 * ((dwOptions & D3DXMESH_32BIT) ? 4 : 2), 0);
    pMesh->m_aAttributes.assign(nFaces, 0);
  } catch (const std::bad_alloc&) {
    // The count starts at 1, so Release deletes the mesh. The device is not referenced yet and
    // m_pGpu is still null, so the destructor frees nothing else.
    pMesh->Release();
    return E_OUTOFMEMORY;
  }
  pMesh->m_dwOptions = dwOptions;
  pMesh->m_nFaces = nFaces;
  pMesh->m_nVertices = nVertices;
  pMesh->m_dwStride = uStride;
  pMesh->m_pDevice = pDevice;
  if (pDevice) pDevice->AddRef();
  *ppMesh = pMesh;
  return D3D_OK;
}

void SetMeshDrawing(const SMeshDrawing& drawing) { g_MeshDrawing = drawing; }

CD3DXMesh* CD3DXMesh::From(ID3DXBaseMesh* pMesh) { return dynamic_cast<CD3DXMesh*>(pMesh); }

// Device copies are freed through the hook only when the drawing code has made them (m_pGpu set).
CD3DXMesh::~CD3DXMesh() {
  if (m_pGpu && g_MeshDrawing.pfnReleaseGpuBuffers) g_MeshDrawing.pfnReleaseGpuBuffers(*this);
  SafeRelease(m_pDevice);
}

HRESULT CD3DXMesh::DrawSubset(DWORD AttribId) {
  if (!m_pDevice || !g_MeshDrawing.pfnDrawSubset) return D3DERR_INVALIDCALL;
  return g_MeshDrawing.pfnDrawSubset(*this, AttribId);
}

// The conversion's HRESULT is dropped and dwFVF starts at 0; Convert in the skinning code reads 0
// as a mesh without an FVF code.
DWORD CD3DXMesh::GetFVF() {
  DWORD dwFVF = 0;
  D3DXFVFFromDeclarator(m_aDeclaration.data(), &dwFVF);
  return dwFVF;
}

HRESULT CD3DXMesh::GetDeclaration(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) {
  if (!Declaration) return D3DERR_INVALIDCALL;
  std::copy(m_aDeclaration.begin(), m_aDeclaration.end(), Declaration);
  return D3D_OK;
}

// For a mesh without a device the output is set to null and the call fails. Otherwise the caller
// gets its own reference, which it must release.
HRESULT CD3DXMesh::GetDevice(IDirect3DDevice9** ppDevice) {
  if (!ppDevice) return D3DERR_INVALIDCALL;
  *ppDevice = m_pDevice;
  if (!m_pDevice) return D3DERR_INVALIDCALL;
  m_pDevice->AddRef();
  return D3D_OK;
}

// Returns the first match, a pointer into m_aDeclaration that UpdateSemantics invalidates by
// replacing the vector.
const D3DVERTEXELEMENT9* CD3DXMesh::FindElement(BYTE usage, BYTE usageIndex) const {
  for (const D3DVERTEXELEMENT9& e : m_aDeclaration)
    if (!IsEnd(e) && e.Usage == usage && e.UsageIndex == usageIndex) return &e;
  return nullptr;
}

// Entry i = face * 3 + corner is read with memcpy at any alignment. Face 2, corner 1 gives i = 7:
// bytes 14 to 15 with 16-bit indices, or 28 to 31 with 32-bit ones.
DWORD CD3DXMesh::Index(DWORD dwFace, int iCorner) const {
  const size_t i = size_t(dwFace) * 3 + size_t(iCorner);
  if (Uses32BitIndices()) {
    DWORD dw;
    std::memcpy(&dw, &m_aIndices[i * 4], 4);
    return dw;
  }
  WORD w;
  std::memcpy(&w, &m_aIndices[i * 2], 2);
  return w;
}

void CD3DXMesh::SetIndex(DWORD dwFace, int iCorner, DWORD dwVertex) {
  const size_t i = size_t(dwFace) * 3 + size_t(iCorner);
  if (Uses32BitIndices()) {
    std::memcpy(&m_aIndices[i * 4], &dwVertex, 4);
  } else {
    const WORD w = WORD(dwVertex);
    std::memcpy(&m_aIndices[i * 2], &w, 2);
  }
  m_bGpuStale = true;
}

HRESULT CD3DXMesh::CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice9* pD3DDevice,
                                ID3DXMesh** ppCloneMesh) {
  D3DVERTEXELEMENT9 aDeclaration[MAX_FVF_DECL_SIZE];
  HRESULT hr = D3DXDeclaratorFromFVF(FVF, aDeclaration);
  if (FAILED(hr)) return hr;
  return CloneMesh(Options, aDeclaration, pD3DDevice, ppCloneMesh);
}

HRESULT CD3DXMesh::CloneMesh(DWORD Options, const D3DVERTEXELEMENT9* pDeclaration,
                             IDirect3DDevice9* pD3DDevice, ID3DXMesh** ppCloneMesh) {
  if (!ppCloneMesh) return D3DERR_INVALIDCALL;
  *ppCloneMesh = nullptr;
  ID3DXMesh* pClone = nullptr;
  HRESULT hr = Create(m_nFaces, m_nVertices, Options, pDeclaration, pD3DDevice, &pClone);
  if (FAILED(hr)) return hr;
  CD3DXMesh* pTarget = static_cast<CD3DXMesh*>(pClone);

  // Elements both declarations have are copied, as far as the smaller one reaches.
  for (const D3DVERTEXELEMENT9& to : pTarget->m_aDeclaration) {
    if (IsEnd(to)) break;
    const D3DVERTEXELEMENT9* from = FindElement(to.Usage, to.UsageIndex);
    if (!from) continue;
    D3DVERTEXELEMENT9 aOne[2] = {to, D3DDECL_END()}, aOther[2] = {*from, D3DDECL_END()};
    aOne[0].Offset = 0;
    aOther[0].Offset = 0;
    const UINT uBytes = std::min(D3DXGetDeclVertexSize(aOne, 0), D3DXGetDeclVertexSize(aOther, 0));
    for (DWORD v = 0; v < m_nVertices; ++v)
      std::memcpy(pTarget->Vertex(v) + to.Offset, Vertex(v) + from->Offset, uBytes);
  }
  // Copying through Index and SetIndex converts between 16-bit and 32-bit storage when the options
  // differ.
  for (DWORD f = 0; f < m_nFaces; ++f)
    for (int c = 0; c < 3; ++c) pTarget->SetIndex(f, c, Index(f, c));
  pTarget->m_aAttributes = m_aAttributes;
  *ppCloneMesh = pClone;
  return D3D_OK;
}

HRESULT CD3DXMesh::LockVertexBuffer(DWORD Flags, LPVOID* ppData) {
  if (!ppData) return D3DERR_INVALIDCALL;
  *ppData = m_aVertices.data();
  // The pointer is the storage itself and Unlock does nothing, so a write lock marks the device
  // copy stale at lock time.
  if (!(Flags & D3DLOCK_READONLY)) m_bGpuStale = true;
  return D3D_OK;
}

HRESULT CD3DXMesh::UnlockVertexBuffer() { return D3D_OK; }

HRESULT CD3DXMesh::LockIndexBuffer(DWORD Flags, LPVOID* ppData) {
  if (!ppData) return D3DERR_INVALIDCALL;
  *ppData = m_aIndices.data();
  if (!(Flags & D3DLOCK_READONLY)) m_bGpuStale = true;
  return D3D_OK;
}

HRESULT CD3DXMesh::UnlockIndexBuffer() { return D3D_OK; }

HRESULT CD3DXMesh::LockAttributeBuffer(DWORD Flags, DWORD** ppData) {
  if (!ppData) return D3DERR_INVALIDCALL;
  *ppData = m_aAttributes.data();
  if (!(Flags & D3DLOCK_READONLY)) {
    std::lock_guard<std::mutex> lock(m_AttributeTableMutex);
    m_bAttributeTableStale = true;
    m_bGpuStale = true;
  }
  return D3D_OK;
}

HRESULT CD3DXMesh::UnlockAttributeBuffer() { return D3D_OK; }

// With pAttribTable null only the count is returned, so a caller can size its array first.
HRESULT CD3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) {
  if (!pAttribTableSize) return D3DERR_INVALIDCALL;
  std::lock_guard<std::mutex> lock(m_AttributeTableMutex);
  // Builds one range per run of consecutive faces with one id, so ids 0, 0, 1, 0 give three
  // ranges. Faces (0, 1, 2) and (2, 3, 4) give VertexStart 0 and VertexCount 5.
  if (m_bAttributeTableStale) {
    m_aAttributeTable.clear();
    DWORD dwMax = 0;
    for (DWORD f = 0; f < m_nFaces; ++f) {
      if (m_aAttributeTable.empty() || m_aAttributeTable.back().AttribId != m_aAttributes[f]) {
        m_aAttributeTable.push_back(
            D3DXATTRIBUTERANGE{m_aAttributes[f], f, 0, std::numeric_limits<DWORD>::max(), 0});
        dwMax = 0;
      }
      D3DXATTRIBUTERANGE& r = m_aAttributeTable.back();
      ++r.FaceCount;
      for (int c = 0; c < 3; ++c) {
        r.VertexStart = std::min(r.VertexStart, Index(f, c));
        dwMax = std::max(dwMax, Index(f, c));
      }
      r.VertexCount = dwMax - r.VertexStart + 1;
    }
    m_bAttributeTableStale = false;
  }
  if (pAttribTable) std::copy(m_aAttributeTable.begin(), m_aAttributeTable.end(), pAttribTable);
  *pAttribTableSize = DWORD(m_aAttributeTable.size());
  return D3D_OK;
}

HRESULT CD3DXMesh::UpdateSemantics(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) {
  if (!Declaration) return D3DERR_INVALIDCALL;
  // Only a declaration of the same stream-0 stride is taken. The vertex bytes are not moved, only
  // read through the new layout.
  if (D3DXGetDeclVertexSize(Declaration, 0) != m_dwStride) return D3DERR_INVALIDCALL;
  m_aDeclaration = CopyDeclaration(Declaration);
  m_bGpuStale = true;
  return D3D_OK;
}

}  // namespace TolvekPlatform
