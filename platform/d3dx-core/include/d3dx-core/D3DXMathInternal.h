// D3DX maths the layer uses itself (the animation of frames, picking by ray) and offers no program.
#pragma once

#include "platform/D3DXMath.h"

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2, FLOAT s);
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, const D3DXQUATERNION* pQ);
// Splits a scale * rotation * translation matrix; D3DERR_INVALIDCALL when a scale is zero.
HRESULT D3DXMatrixDecompose(D3DXVECTOR3* pOutScale, D3DXQUATERNION* pOutRotation,
                            D3DXVECTOR3* pOutTranslation, const D3DXMATRIX* pM);

// Quaternions (x, y, z) * sin(angle / 2), w = cos(angle / 2), rotating as the matrices do.
D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* pOut);
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ);
// Spherical interpolation along the shorter arc; t = 0 gives Q1, t = 1 gives Q2 (or -Q2).
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1,
                                    const D3DXQUATERNION* pQ2, FLOAT t);

// Ray against triangle (both faces). On a hit (at or beyond the ray's start) returns TRUE with
// the hit point P0 + U * (P1 - P0) + V * (P2 - P0) and its distance in units of the direction's
// length; the outputs are optional.
BOOL D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* pRayPos, const D3DXVECTOR3* pRayDir, FLOAT* pU, FLOAT* pV,
                      FLOAT* pDist);
