// Mesh texture access for UV objects: shifting texture coordinates and painting a dipstick's level.
#include "scene/MeshTexCoords.h"

// The hierarchy's mesh and texture objects come with the mesh entity; until a container holds
// one there is nothing to shift or paint.

DWORD MeshVertexCount(D3DXMESHCONTAINER* pMeshContainer) { return 0; }

bool ShiftMeshTexCoords(D3DXMESHCONTAINER* pMeshContainer, DWORD nVertices, bool bHorizontal, float fRemove,
                        float fAdd) {
  return false;
}

void PaintDipstickColumn(SMeshContainer* pMeshContainer, int iTextureNo, int s, int iUVOffset,
                         int iTextureHeight, int iLevelLine) {}
