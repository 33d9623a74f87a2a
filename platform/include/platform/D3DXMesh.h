// D3DX meshes: buffers, meshes with CPU copies of their vertices, indices and attributes (for
// picking and boxes) drawn through the device, skin information with the blended and
// indexed-blended conversions, normals and ray intersection.
#pragma once

#include "platform/D3D9.h"
#include "platform/D3DXTypes.h"

// Locks of mesh buffers.
#define D3DXLOCK_READONLY D3DLOCK_READONLY
#define D3DXLOCK_DISCARD D3DLOCK_DISCARD
#define D3DXLOCK_NOOVERWRITE D3DLOCK_NOOVERWRITE
#define D3DXLOCK_NOSYSLOCK D3DLOCK_NOSYSLOCK

// A block of bytes handed out by D3DX functions (bone combinations, hits, errors).
struct TOLVEK_PLATFORM_EXPORT ID3DXBuffer : public IUnknown {
  virtual LPVOID GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

// A mesh: vertices in one stream described by an FVF code or declaration, three indices per
// face (16 bits, or 32 with D3DXMESH_32BIT), one attribute id per face. Subset a is every face
// whose attribute is a. The buffers live in memory; DrawSubset uploads them to the device on
// first use and after a write lock, on the thread that draws.
struct TOLVEK_PLATFORM_EXPORT ID3DXBaseMesh : public IUnknown {
  // Draws the faces of subset AttribId with the device's state: the pass of an effect begun on
  // the device, else the fixed-function pipeline.
  virtual HRESULT DrawSubset(DWORD AttribId) = 0;
  virtual DWORD GetNumFaces() = 0;
  virtual DWORD GetNumVertices() = 0;
  virtual DWORD GetFVF() = 0;
  virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) = 0;
  virtual DWORD GetNumBytesPerVertex() = 0;
  virtual DWORD GetOptions() = 0;
  virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
  // A copy with other options and vertex format: elements both formats have are copied, new
  // ones are zero (blend weights 0, normals and colours 0).
  virtual HRESULT CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice9* pD3DDevice,
                               ID3DXMesh** ppCloneMesh) = 0;
  virtual HRESULT CloneMesh(DWORD Options, const D3DVERTEXELEMENT9* pDeclaration,
                            IDirect3DDevice9* pD3DDevice, ID3DXMesh** ppCloneMesh) = 0;
  virtual HRESULT LockVertexBuffer(DWORD Flags, LPVOID* ppData) = 0;
  virtual HRESULT UnlockVertexBuffer() = 0;
  virtual HRESULT LockIndexBuffer(DWORD Flags, LPVOID* ppData) = 0;
  virtual HRESULT UnlockIndexBuffer() = 0;
  // The runs of faces by attribute; with a null table only the count.
  virtual HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) = 0;
  // Replaces the declaration by one of the same vertex size (types and usages may change).
  virtual HRESULT UpdateSemantics(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) = 0;
};

struct TOLVEK_PLATFORM_EXPORT ID3DXMesh : public ID3DXBaseMesh {
  virtual HRESULT LockAttributeBuffer(DWORD Flags, DWORD** ppData) = 0;
  virtual HRESULT UnlockAttributeBuffer() = 0;
};
typedef ID3DXMesh* LPD3DXMESH;
typedef ID3DXBaseMesh* LPD3DXBASEMESH;

// Which vertices each bone moves and how much, the bones' names and offset matrices, and the
// conversions into meshes that a device can blend.
struct TOLVEK_PLATFORM_EXPORT ID3DXSkinInfo : public IUnknown {
  virtual HRESULT SetBoneInfluence(DWORD Bone, DWORD numInfluences, const DWORD* vertices,
                                   const FLOAT* weights) = 0;
  virtual DWORD GetNumBoneInfluences(DWORD Bone) = 0;
  virtual HRESULT GetBoneInfluence(DWORD Bone, DWORD* vertices, FLOAT* weights) = 0;
  // Most bones that act on one vertex.
  virtual HRESULT GetMaxVertexInfluences(DWORD* maxVertexInfluences) = 0;
  virtual DWORD GetNumBones() = 0;
  virtual HRESULT SetBoneName(DWORD Bone, LPCSTR pName) = 0;
  virtual LPCSTR GetBoneName(DWORD Bone) = 0;
  virtual HRESULT SetBoneOffsetMatrix(DWORD Bone, const D3DXMATRIX* pBoneTransform) = 0;
  virtual D3DXMATRIX* GetBoneOffsetMatrix(DWORD Bone) = 0;
  virtual DWORD GetFVF() = 0;
  virtual HRESULT SetFVF(DWORD FVF) = 0;

  // A mesh for fixed-function vertex blending: faces grouped into bone combinations of at most
  // *pMaxFaceInfl bones (the most bones any face uses); each vertex carries one weight per
  // combination bone but the last (D3DFVF_XYZBn), and its attribute id is its combination's
  // index. The table holds *pNumBoneCombinations D3DXBONECOMBINATION entries whose BoneId lists
  // have *pMaxFaceInfl entries (UINT_MAX where unused). Remapping outputs are not produced
  // (pass null).
  virtual HRESULT ConvertToBlendedMesh(ID3DXMesh* pMesh, DWORD Options, const DWORD* pAdjacencyIn,
                                       LPDWORD pAdjacencyOut, DWORD* pFaceRemap, LPD3DXBUFFER* ppVertexRemap,
                                       DWORD* pMaxFaceInfl, DWORD* pNumBoneCombinations,
                                       LPD3DXBUFFER* ppBoneCombinationTable, ID3DXMesh** ppMesh) = 0;
  // A mesh for indexed blending with palettes of at most paletteSize matrices: each vertex
  // carries *pMaxVertexInfl - 1 weights and, in its last blend value (D3DFVF_LASTBETA_UBYTE4),
  // the palette slots of its bones; BoneId lists have paletteSize entries.
  virtual HRESULT ConvertToIndexedBlendedMesh(ID3DXMesh* pMesh, DWORD Options, DWORD paletteSize,
                                              const DWORD* pAdjacencyIn, LPDWORD pAdjacencyOut,
                                              DWORD* pFaceRemap, LPD3DXBUFFER* ppVertexRemap,
                                              DWORD* pMaxVertexInfl, DWORD* pNumBoneCombinations,
                                              LPD3DXBUFFER* ppBoneCombinationTable, ID3DXMesh** ppMesh) = 0;
};
typedef ID3DXSkinInfo* LPD3DXSKININFO;

extern "C" {

// Per-vertex normals: the normalised sum of the face normals (area weighted) of the faces
// that use the vertex, or that use a vertex at the same place when adjacency is given.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXComputeNormals(LPD3DXBASEMESH pMesh, const DWORD* pAdjacency);

// The nearest face the ray meets (both sides), in mesh space: face index, barycentric u and v
// (the hit point is v0 + u (v1 - v0) + v (v2 - v0)) and distance in units of the direction's
// length. With ppAllHits, every hit as D3DXINTERSECTINFO in face order.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXIntersect(LPD3DXBASEMESH pMesh, const D3DXVECTOR3* pRayPos,
                                             const D3DXVECTOR3* pRayDir, BOOL* pHit, DWORD* pFaceIndex,
                                             FLOAT* pU, FLOAT* pV, FLOAT* pDist, LPD3DXBUFFER* ppAllHits,
                                             DWORD* pCountOfHits);

}  // extern "C"
