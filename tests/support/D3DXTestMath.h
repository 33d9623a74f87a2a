// Matrices, screen projection and frame look-up that tests build beside the layer's D3DX functions.
#pragma once

#include <cstring>

#include "platform/D3DXHierarchy.h"
#include "platform/D3DXMath.h"

// A rotation by an angle in radians about the x, y or z axis.
inline D3DXMATRIX RotationAboutX(FLOAT angle) {
  const D3DXVECTOR3 vAxis(1, 0, 0);
  D3DXMATRIX m;
  return *D3DXMatrixRotationAxis(&m, &vAxis, angle);
}
inline D3DXMATRIX RotationAboutY(FLOAT angle) {
  const D3DXVECTOR3 vAxis(0, 1, 0);
  D3DXMATRIX m;
  return *D3DXMatrixRotationAxis(&m, &vAxis, angle);
}
inline D3DXMATRIX RotationAboutZ(FLOAT angle) {
  const D3DXVECTOR3 vAxis(0, 0, 1);
  D3DXMATRIX m;
  return *D3DXMatrixRotationAxis(&m, &vAxis, angle);
}

// A left-handed orthographic projection of a w x h view, depth zn..zf mapped to 0..1.
inline D3DXMATRIX OrthoProjection(FLOAT w, FLOAT h, FLOAT zn, FLOAT zf) {
  return D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
}

// A point in world space to viewport pixels (y down) and depth MinZ..MaxZ.
inline D3DXVECTOR3 ProjectToViewport(const D3DXVECTOR3& v, const D3DVIEWPORT9& viewport,
                                     const D3DXMATRIX& mProjection, const D3DXMATRIX& mView,
                                     const D3DXMATRIX& mWorld) {
  const D3DXMATRIX m = mWorld * mView * mProjection;
  D3DXVECTOR3 vClip;
  D3DXVec3TransformCoord(&vClip, &v, &m);
  return D3DXVECTOR3(viewport.X + (vClip.x + 1) * 0.5f * viewport.Width,
                     viewport.Y + (1 - vClip.y) * 0.5f * viewport.Height,
                     viewport.MinZ + vClip.z * (viewport.MaxZ - viewport.MinZ));
}

// The first frame named szName in the frame, its children and its siblings.
inline D3DXFRAME* FindFrame(const D3DXFRAME* pRoot, const char* szName) {
  for (const D3DXFRAME* pFrame = pRoot; pFrame; pFrame = pFrame->pFrameSibling) {
    if (pFrame->Name && std::strcmp(pFrame->Name, szName) == 0) return const_cast<D3DXFRAME*>(pFrame);
    if (D3DXFRAME* pFound = FindFrame(pFrame->pFrameFirstChild, szName)) return pFound;
  }
  return nullptr;
}

// Widens the box pMin..pMax to hold v.
inline void ExpandBox(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax, const D3DXVECTOR3& v) {
  *pMin = D3DXVECTOR3(v.x < pMin->x ? v.x : pMin->x, v.y < pMin->y ? v.y : pMin->y,
                      v.z < pMin->z ? v.z : pMin->z);
  *pMax = D3DXVECTOR3(v.x > pMax->x ? v.x : pMax->x, v.y > pMax->y ? v.y : pMax->y,
                      v.z > pMax->z ? v.z : pMax->z);
}
