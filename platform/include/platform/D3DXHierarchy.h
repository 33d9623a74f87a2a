// D3DX frame hierarchies from X files: the allocator callbacks through which the loader builds the
// program's own frame and mesh-container records, the loaders and the destruction of a hierarchy.
#pragma once

#include "platform/D3DXTypes.h"

struct IDirect3DDevice9;
struct ID3DXAnimationController;

// The program's allocator: the loader calls it for every frame and mesh it meets, and the
// destruction of a hierarchy calls it for every record.
struct ID3DXAllocateHierarchy {
  // A frame named Name (may be null) with identity matrices and no links.
  virtual HRESULT CreateFrame(LPCSTR Name, LPD3DXFRAME* ppNewFrame) = 0;
  // A mesh container for the mesh the loader made. The loader keeps its own references to
  // pMeshData's mesh and pSkinInfo (the callee takes its own) and frees the materials and
  // adjacency it passed after the call.
  virtual HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA* pMeshData,
                                      const D3DXMATERIAL* pMaterials,
                                      const D3DXEFFECTINSTANCE* pEffectInstances, DWORD NumMaterials,
                                      const DWORD* pAdjacency, ID3DXSkinInfo* pSkinInfo,
                                      LPD3DXMESHCONTAINER* ppNewMeshContainer) = 0;
  virtual HRESULT DestroyFrame(LPD3DXFRAME pFrameToFree) = 0;
  virtual HRESULT DestroyMeshContainer(LPD3DXMESHCONTAINER pMeshContainerToFree) = 0;

 protected:
  ~ID3DXAllocateHierarchy() = default;
};
typedef ID3DXAllocateHierarchy* LPD3DXALLOCATEHIERARCHY;

// Loader of data objects of templates the program defines itself; the layer's loader skips
// such objects, so this interface has no operations the loader calls.
struct ID3DXLoadUserData {
 protected:
  ~ID3DXLoadUserData() = default;
};
typedef ID3DXLoadUserData* LPD3DXLOADUSERDATA;

extern "C" {

// Loads the X file Filename (text, binary or compressed; named the Windows way) into a frame
// hierarchy built by pAlloc, with the meshes created on pDevice with the given D3DXMESH_
// options. The file's top-level frames become the root and its siblings. When ppAnimController
// is given it receives a controller over the file's animation sets, or null when the file has
// none. On failure everything built so far is destroyed through pAlloc and *ppFrameHierarchy
// is null.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXLoadMeshHierarchyFromXA(LPCSTR Filename, DWORD MeshOptions,
                                                           IDirect3DDevice9* pDevice,
                                                           LPD3DXALLOCATEHIERARCHY pAlloc,
                                                           LPD3DXLOADUSERDATA pUserDataLoader,
                                                           LPD3DXFRAME* ppFrameHierarchy,
                                                           ID3DXAnimationController** ppAnimController);
// The same for an X file held in memory.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXLoadMeshHierarchyFromXInMemory(
    LPCVOID Memory, DWORD SizeOfMemory, DWORD MeshOptions, IDirect3DDevice9* pDevice,
    LPD3DXALLOCATEHIERARCHY pAlloc, LPD3DXLOADUSERDATA pUserDataLoader, LPD3DXFRAME* ppFrameHierarchy,
    ID3DXAnimationController** ppAnimController);

// The layer's own: begins reading and parsing the X file Filename on a thread of the layer's
// (two files at a time, in the order asked), so that a later D3DXLoadMeshHierarchyFromXA of
// the same name finds it parsed; a file that changed since, or could not be read, is read by
// that load as without this call, with its errors. A name asked for again before a load took it
// is read once.
TOLVEK_PLATFORM_EXPORT void PlatformReadXFileAhead(LPCSTR Filename);
// Drops every file read ahead and not loaded (waiting for the readings under way).
TOLVEK_PLATFORM_EXPORT void PlatformForgetXFilesReadAhead();

// Destroys a frame, its siblings and children and every mesh container in them through pAlloc.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXFrameDestroy(LPD3DXFRAME pFrameRoot, LPD3DXALLOCATEHIERARCHY pAlloc);

}  // extern "C"

#define D3DXLoadMeshHierarchyFromX D3DXLoadMeshHierarchyFromXA
