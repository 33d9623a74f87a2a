// A test hook: meshes built in code by the tests (the program's own meshes come from X files).
#include "platform/D3D9TestHooks.h"

#include "d3dx-core/CD3DXMesh.h"

HRESULT PlatformD3DCreateMeshFVF(DWORD nFaces, DWORD nVertices, DWORD dwOptions, DWORD dwFVF,
                                 IDirect3DDevice9* pDevice, ID3DXMesh** ppMesh) {
  return D3DXCreateMeshFVF(nFaces, nVertices, dwOptions, dwFVF, pDevice, ppMesh);
}
