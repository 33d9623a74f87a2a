// Mesh texture access for UV objects: shifting texture coordinates and painting a dipstick's level.
#pragma once

#include "scene/CMeshHeirarchy.h"

// Number of vertices of the container's mesh; 0 without a mesh.
DWORD MeshVertexCount(D3DXMESHCONTAINER* pMeshContainer);

// Subtracts fRemove from (when it is not 0) and then adds fAdd to the v coordinate (the u
// coordinate with bHorizontal) of the first nVertices vertices of the container's mesh. The mesh
// keeps a CPU copy of its vertices; the change reaches the GPU when the main thread next draws
// it. False when the mesh's vertices cannot be had.
bool ShiftMeshTexCoords(D3DXMESHCONTAINER* pMeshContainer, DWORD nVertices, bool bHorizontal, float fRemove,
                        float fAdd);

// Paints a dipstick column into level 0 of texture iTextureNo of the container: above the level
// line L the first source column (x 0 to s), below it the second (s to 2s), both copied to the
// column at x iUVOffset; then refills mip levels 1 to 3 with a box filter. A copy that does not
// fit the texture is reported on the debugger output and left out.
void PaintDipstickColumn(SMeshContainer* pMeshContainer, int iTextureNo, int s, int iUVOffset,
                         int iTextureHeight, int iLevelLine);

// The texture coordinates of a point of face dwFace given by its barycentric coordinates (u, v)
// (what a pick reports): t0 + u (t1 - t0) + v (t2 - t0) over the face's three vertices. False
// without a mesh, for a face outside it or for a layout without texture coordinates.
bool FaceTexCoords(D3DXMESHCONTAINER* pMeshContainer, DWORD dwFace, float u, float v, float* pTu, float* pTv);
