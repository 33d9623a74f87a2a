// Mesh drawing: the device copies of a mesh and the drawing of its subsets.
#include "d3d/CD3DXMesh.h"

namespace TolvekPlatform {

HRESULT DrawMeshSubset(CD3DXMesh& mesh, DWORD dwAttribId) { return E_NOTIMPL; }

void ReleaseMeshGpuBuffers(CD3DXMesh& mesh) {}

}  // namespace TolvekPlatform
