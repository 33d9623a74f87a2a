// CD3DXMesh: a mesh whose vertices, indices and attributes live in memory, uploaded to its device for
// drawing.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/D3DXMesh.h"
#include "d3dx-core/RefCounted.h"

namespace TolvekPlatform {

struct SMeshGpuBuffers;

class CD3DXMesh final : public TRefCounted<ID3DXMesh> {
 public:
  // A mesh of zeroed vertices, indices and attributes. pDevice may be null for a mesh that is
  // only read on the CPU (it cannot be drawn).
  static HRESULT Create(DWORD nFaces, DWORD nVertices, DWORD dwOptions, const D3DVERTEXELEMENT9* pDeclaration,
                        IDirect3DDevice9* pDevice, ID3DXMesh** ppMesh);
  // The layer's own mesh behind an interface pointer; null for anything else.
  static CD3DXMesh* From(ID3DXBaseMesh* pMesh);

  HRESULT DrawSubset(DWORD AttribId) override;
  DWORD GetNumFaces() override { return m_nFaces; }
  DWORD GetNumVertices() override { return m_nVertices; }
  DWORD GetFVF() override;
  HRESULT GetDeclaration(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) override;
  DWORD GetNumBytesPerVertex() override { return m_dwStride; }
  DWORD GetOptions() override { return m_dwOptions; }
  HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
  HRESULT CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice9* pD3DDevice,
                       ID3DXMesh** ppCloneMesh) override;
  HRESULT CloneMesh(DWORD Options, const D3DVERTEXELEMENT9* pDeclaration, IDirect3DDevice9* pD3DDevice,
                    ID3DXMesh** ppCloneMesh) override;
  HRESULT LockVertexBuffer(DWORD Flags, LPVOID* ppData) override;
  HRESULT UnlockVertexBuffer() override;
  HRESULT LockIndexBuffer(DWORD Flags, LPVOID* ppData) override;
  HRESULT UnlockIndexBuffer() override;
  HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) override;
  HRESULT UpdateSemantics(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) override;
  HRESULT LockAttributeBuffer(DWORD Flags, DWORD** ppData) override;
  HRESULT UnlockAttributeBuffer() override;

  // Read access for the layer (intersection, normals, skinning, drawing).
  bool Uses32BitIndices() const { return (m_dwOptions & D3DXMESH_32BIT) != 0; }
  DWORD Index(DWORD dwFace, int iCorner) const;
  void SetIndex(DWORD dwFace, int iCorner, DWORD dwVertex);
  const D3DXVECTOR3& Position(DWORD dwVertex) const {
    return *reinterpret_cast<const D3DXVECTOR3*>(&m_aVertices[size_t(dwVertex) * m_dwStride]);
  }
  uint8_t* Vertex(DWORD dwVertex) { return &m_aVertices[size_t(dwVertex) * m_dwStride]; }
  const uint8_t* Vertex(DWORD dwVertex) const { return &m_aVertices[size_t(dwVertex) * m_dwStride]; }
  DWORD Attribute(DWORD dwFace) const { return m_aAttributes[dwFace]; }
  const std::vector<D3DVERTEXELEMENT9>& Declaration() const { return m_aDeclaration; }
  // The element of that usage, or null.
  const D3DVERTEXELEMENT9* FindElement(BYTE usage, BYTE usageIndex) const;
  IDirect3DDevice9* Device() const { return m_pDevice; }

  // Drawing state kept by the drawing code: the device's copies and whether they are stale.
  SMeshGpuBuffers* m_pGpu = nullptr;
  std::atomic<bool> m_bGpuStale{true};

 private:
  CD3DXMesh() = default;
  ~CD3DXMesh() override;

  IDirect3DDevice9* m_pDevice = nullptr;
  DWORD m_dwOptions = 0;
  DWORD m_nFaces = 0;
  DWORD m_nVertices = 0;
  DWORD m_dwStride = 0;
  std::vector<D3DVERTEXELEMENT9> m_aDeclaration;  // ends with D3DDECL_END()
  std::vector<uint8_t> m_aVertices;
  std::vector<uint8_t> m_aIndices;
  std::vector<DWORD> m_aAttributes;
  std::vector<D3DXATTRIBUTERANGE> m_aAttributeTable;
  bool m_bAttributeTableStale = true;
  std::mutex m_AttributeTableMutex;
};

// How the subsets of a mesh on a device are drawn, and its device copies freed: the device's drawing
// code sets both once, as its library loads. Without them a mesh is read on the CPU only (DrawSubset
// fails).
struct SMeshDrawing {
  HRESULT (*pfnDrawSubset)(CD3DXMesh& mesh, DWORD dwAttribId);
  void (*pfnReleaseGpuBuffers)(CD3DXMesh& mesh);
};
void SetMeshDrawing(const SMeshDrawing& drawing);

}  // namespace TolvekPlatform

// A mesh of zeroed vertices, indices and attributes in the vertex format of an FVF code
// (CD3DXMesh::Create).
extern "C" HRESULT D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF,
                                     IDirect3DDevice9* pD3DDevice, LPD3DXMESH* ppMesh);
