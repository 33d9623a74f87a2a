// D3DX maths: vector and matrix functions, the quaternions of animation, ray and bounding box.
#include "platform/D3DXMath.h"

#include "d3dx-core/D3DXMathInternal.h"

#include <algorithm>
#include <cmath>

namespace {

// Built once on first use as a function-local static and returned by reference, so every caller
// copies from one shared constant.
const D3DXMATRIX& IdentityMatrix() {
  static const D3DXMATRIX s_mIdentity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return s_mIdentity;
}

// world * view * projection, each null one left out.
D3DXMATRIX CombineTransforms(const D3DXMATRIX* pWorld, const D3DXMATRIX* pView,
                             const D3DXMATRIX* pProjection) {
  // Starting from the identity means that with all three pointers null the result is the identity,
  // and with a null world the view or projection alone starts the product.
  D3DXMATRIX m = IdentityMatrix();
  if (pWorld) m = *pWorld;
  if (pView) m = m * *pView;
  if (pProjection) m = m * *pProjection;
  return m;
}

// Steps dwStride bytes per vertex, so positions may sit at the start of larger vertex records; i
// is widened to size_t before the multiply, so index 3 at stride 32 lands at byte 96.
const D3DXVECTOR3& PositionAt(const D3DXVECTOR3* pFirst, DWORD i, DWORD dwStride) {
  return *reinterpret_cast<const D3DXVECTOR3*>(reinterpret_cast<const BYTE*>(pFirst) + size_t(i) * dwStride);
}

FLOAT Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The rotation of a matrix without scale, as a unit quaternion.
D3DXQUATERNION QuaternionFromRotation(const D3DXMATRIX* pM) {
  // Picks the branch whose divisor s comes out largest (positive trace, else the biggest diagonal
  // entry), so no component is found by dividing by a value near zero. The element pairs undo the
  // layout of D3DXMatrixRotationQuaternion: for the identity, trace 3 gives s = 4, w = 1 and x = y
  // = z = 0.
  const FLOAT trace = pM->_11 + pM->_22 + pM->_33;
  D3DXQUATERNION q;
  if (trace > 0.0f) {
    const FLOAT s = std::sqrt(trace + 1.0f) * 2.0f;  // 4 w
    q = D3DXQUATERNION((pM->_23 - pM->_32) / s, (pM->_31 - pM->_13) / s, (pM->_12 - pM->_21) / s, 0.25f * s);
  } else if (pM->_11 > pM->_22 && pM->_11 > pM->_33) {
    const FLOAT s = std::sqrt(1.0f + pM->_11 - pM->_22 - pM->_33) * 2.0f;  // 4 x
    q = D3DXQUATERNION(0.25f * s, (pM->_12 + pM->_21) / s, (pM->_13 + pM->_31) / s, (pM->_23 - pM->_32) / s);
  } else if (pM->_22 > pM->_33) {
    const FLOAT s = std::sqrt(1.0f + pM->_22 - pM->_11 - pM->_33) * 2.0f;  // 4 y
    q = D3DXQUATERNION((pM->_12 + pM->_21) / s, 0.25f * s, (pM->_23 + pM->_32) / s, (pM->_31 - pM->_13) / s);
  } else {
    const FLOAT s = std::sqrt(1.0f + pM->_33 - pM->_11 - pM->_22) * 2.0f;  // 4 z
    q = D3DXQUATERNION((pM->_13 + pM->_31) / s, (pM->_23 + pM->_32) / s, 0.25f * s, (pM->_12 - pM->_21) / s);
  }
  return q;
}

}  // namespace

// ---- Vectors ----

FLOAT D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
  return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}

// The result is built in a temporary before the store, so pOut may be the same object as pV1 or
// pV2.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
  const D3DXVECTOR3 r(pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                      pV1->x * pV2->y - pV1->y * pV2->x);
  *pOut = r;
  return pOut;
}

// A zero-length vector gives the zero vector rather than a division by zero; pOut may equal pV
// because the length is taken before the store, which D3DXMatrixLookAtLH relies on.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV) {
  const FLOAT fLength = Length(*pV);
  if (fLength == 0.0f) {
    *pOut = D3DXVECTOR3(0, 0, 0);
  } else {
    *pOut = *pV / fLength;
  }
  return pOut;
}

// s = 0 gives v1 and s = 1 gives v2, and values outside 0..1 extrapolate: v1 = (0,0,0), v2 =
// (2,4,6), s = 0.5 gives (1,2,3).
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2, FLOAT s) {
  *pOut = *pV1 + (*pV2 - *pV1) * s;
  return pOut;
}

// Treats v as a row vector with w = 1, computes all four output columns and divides by the fourth;
// with a translation row (5,0,0,1), v = (1,2,3) gives (6,2,3,1) and so (6,2,3). All of af is
// filled before pOut is written, so pOut may equal pV.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
  FLOAT af[4];
  for (int j = 0; j < 4; ++j)
    af[j] = pV->x * pM->m[0][j] + pV->y * pM->m[1][j] + pV->z * pM->m[2][j] + pM->m[3][j];
  *pOut = D3DXVECTOR3(af[0] / af[3], af[1] / af[3], af[2] / af[3]);
  return pOut;
}

D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DVIEWPORT9* pViewport,
                               const D3DXMATRIX* pProjection, const D3DXMATRIX* pView,
                               const D3DXMATRIX* pWorld) {
  // The inverse of world, view and projection together maps normalized device coordinates back
  // into object space.
  const D3DXMATRIX m = CombineTransforms(pWorld, pView, pProjection);
  D3DXMATRIX mInverse;
  // A singular combined matrix returns null before pOut is written.
  if (!D3DXMatrixInverse(&mInverse, nullptr, &m)) return nullptr;
  D3DXVECTOR3 v = *pV;
  // Without a viewport, pV is taken as already in normalized device coordinates.
  if (pViewport) {
    // Pixel x maps to -1..1: with X = 0 and Width = 800, x = 400 becomes 0.
    v.x = (v.x - pViewport->X) * 2.0f / pViewport->Width - 1.0f;
    // Screen y grows downward while device y grows upward, hence the flip: y = Y becomes 1.
    v.y = 1.0f - (v.y - pViewport->Y) * 2.0f / pViewport->Height;
    const FLOAT fDepthRange = pViewport->MaxZ - pViewport->MinZ;
    // Depth maps from MinZ..MaxZ to 0..1; an empty depth range gives 0 instead of a division by
    // zero.
    v.z = fDepthRange != 0.0f ? (v.z - pViewport->MinZ) / fDepthRange : 0.0f;
  }
  D3DXVec3TransformCoord(pOut, &v, &mInverse);
  return pOut;
}

// ---- Matrices ----

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut) {
  *pOut = IdentityMatrix();
  return pOut;
}

BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* pM) { return *pM == IdentityMatrix() ? TRUE : FALSE; }

// Row i of M1 times column j of M2, so with row vectors a point is transformed by M1 first;
// accumulating in r lets pOut alias either input.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = pM1->m[i][0] * pM2->m[0][j] + pM1->m[i][1] * pM2->m[1][j] + pM1->m[i][2] * pM2->m[2][j] +
                  pM1->m[i][3] * pM2->m[3][j];
    }
  }
  *pOut = r;
  return pOut;
}

// Going through r means transposing in place (pOut == pM) never reads an element that was already
// overwritten.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = pM->m[j][i];
  *pOut = r;
  return pOut;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant, const D3DXMATRIX* pM) {
  // Cofactors from 2 x 2 minors of the upper and lower row pairs, in double precision.
  double a[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) a[i][j] = pM->m[i][j];
  const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  // Each minor of rows 0-1 times the complementary minor of rows 2-3, with alternating signs. For
  // a scaling by 2 on all three axes, s0 = 4 and c5 = 2, so det = 8.
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // The determinant is reported even when the matrix turns out to be singular.
  if (pDeterminant) *pDeterminant = FLOAT(det);
  // Only an exactly zero or non-finite determinant is rejected; pOut is then left as it was and
  // null is returned.
  if (det == 0.0 || !std::isfinite(det)) return nullptr;
  const double k = 1.0 / det;
  D3DXMATRIX r;
  // In the scaling-by-2 example this is a[1][1] · c5 · k = 2 · 2 / 8 = 0.5, the expected inverse
  // scale.
  r.m[0][0] = FLOAT((a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k);
  r.m[0][1] = FLOAT((-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k);
  r.m[0][2] = FLOAT((a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k);
  r.m[0][3] = FLOAT((-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k);
  r.m[1][0] = FLOAT((-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k);
  r.m[1][1] = FLOAT((a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k);
  r.m[1][2] = FLOAT((-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k);
  r.m[1][3] = FLOAT((a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k);
  r.m[2][0] = FLOAT((a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k);
  r.m[2][1] = FLOAT((-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k);
  r.m[2][2] = FLOAT((a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k);
  r.m[2][3] = FLOAT((-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k);
  r.m[3][0] = FLOAT((-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k);
  r.m[3][1] = FLOAT((a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k);
  r.m[3][2] = FLOAT((-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k);
  r.m[3][3] = FLOAT((a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k);
  *pOut = r;
  return pOut;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, FLOAT sx, FLOAT sy, FLOAT sz) {
  *pOut = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return pOut;
}

// Translation sits in the fourth row because points are row vectors multiplied on the left.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z) {
  *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return pOut;
}

// The axis is normalized first, so any non-zero length works; a zero axis normalizes to zero,
// leaving cos(angle) on the diagonal and zeros elsewhere in the upper 3 × 3. Rotating (1,0,0) by
// 90 degrees about Z gives row 0 = (0,1,0).
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* pOut, const D3DXVECTOR3* pAxis, FLOAT angle) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, pAxis);
  const FLOAT c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  *pOut = D3DXMATRIX(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0,
                     t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0,
                     t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0,  //
                     0, 0, 0, 1);
  return pOut;
}

// Expects a unit quaternion; the identity quaternion (0,0,0,1) gives the identity matrix, and
// QuaternionFromRotation reverses this element layout.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, const D3DXQUATERNION* pQ) {
  const FLOAT x = pQ->x, y = pQ->y, z = pQ->z, w = pQ->w;
  *pOut = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                     2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                     2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,  //
                     0, 0, 0, 1);
  return pOut;
}

// With row vectors, mRoll * mPitch * mYaw rolls about Z first, then pitches about X, then yaws
// about Y.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, FLOAT yaw, FLOAT pitch, FLOAT roll) {
  const D3DXVECTOR3 vX(1, 0, 0), vY(0, 1, 0), vZ(0, 0, 1);
  D3DXMATRIX mRoll, mPitch, mYaw;
  D3DXMatrixRotationAxis(&mRoll, &vZ, roll);
  D3DXMatrixRotationAxis(&mPitch, &vX, pitch);
  D3DXMatrixRotationAxis(&mYaw, &vY, yaw);
  *pOut = mRoll * mPitch * mYaw;
  return pOut;
}

// Scale is each upper row's length, rotation is those rows divided by their scale, and translation
// is the fourth row. A zero row length fails with D3DERR_INVALIDCALL before any output is written,
// and each output pointer may be null. Scaling by (2,3,4) and then translating by (5,6,7) gives
// scale (2,3,4), rotation (0,0,0,1) and translation (5,6,7).
HRESULT D3DXMatrixDecompose(D3DXVECTOR3* pOutScale, D3DXQUATERNION* pOutRotation,
                            D3DXVECTOR3* pOutTranslation, const D3DXMATRIX* pM) {
  D3DXVECTOR3 aRow[3] = {D3DXVECTOR3(pM->_11, pM->_12, pM->_13), D3DXVECTOR3(pM->_21, pM->_22, pM->_23),
                         D3DXVECTOR3(pM->_31, pM->_32, pM->_33)};
  D3DXVECTOR3 vScale(Length(aRow[0]), Length(aRow[1]), Length(aRow[2]));
  if (vScale.x == 0.0f || vScale.y == 0.0f || vScale.z == 0.0f) return D3DERR_INVALIDCALL;
  D3DXVECTOR3 vCross;
  D3DXVec3Cross(&vCross, &aRow[0], &aRow[1]);
  // A negative triple product means the rows form a mirror; once the x scale is negated, dividing
  // row 0 by it leaves a proper rotation for QuaternionFromRotation.
  if (D3DXVec3Dot(&vCross, &aRow[2]) < 0.0f) vScale.x = -vScale.x;  // a mirror: fold it into x
  D3DXMATRIX mRotation;
  // The identity supplies the fourth row and column, which the loop below leaves alone.
  D3DXMatrixIdentity(&mRotation);
  const FLOAT afScale[3] = {vScale.x, vScale.y, vScale.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) mRotation.m[i][j] = pM->m[i][j] / afScale[i];
  if (pOutScale) *pOutScale = vScale;
  if (pOutRotation) *pOutRotation = QuaternionFromRotation(&mRotation);
  if (pOutTranslation) *pOutTranslation = D3DXVECTOR3(pM->_41, pM->_42, pM->_43);
  return S_OK;
}

// vZ is the unit direction from eye to target, vX = up × vZ normalized, and vY = vZ × vX is
// already unit length. The basis goes into the columns, and the fourth row holds -dot(axis, eye)
// so that the eye maps to the origin. If up is parallel to the view direction, vX normalizes to
// zero.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp) {
  D3DXVECTOR3 vZ = *pAt - *pEye, vX, vY;
  D3DXVec3Normalize(&vZ, &vZ);
  D3DXVec3Cross(&vX, pUp, &vZ);
  D3DXVec3Normalize(&vX, &vX);
  D3DXVec3Cross(&vY, &vZ, &vX);
  *pOut = D3DXMATRIX(vX.x, vY.x, vZ.x, 0, vX.y, vY.y, vZ.y, 0, vX.z, vY.z, vZ.z, 0,  //
                     -D3DXVec3Dot(&vX, pEye), -D3DXVec3Dot(&vY, pEye), -D3DXVec3Dot(&vZ, pEye), 1);
  return pOut;
}

// yScale = cot(fovy/2): fovy = π/2 gives 1, and aspect 16/9 then gives xScale 0.5625. The third
// column sets w to view z and maps z = zn to depth 0 and z = zf to 1: with zn = 1 and zf = 101, z
// = 101 gives (101·101/100 - 101/100) / 101 = 1.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fovy, FLOAT aspect, FLOAT zn, FLOAT zf) {
  const FLOAT yScale = 1.0f / std::tan(fovy / 2.0f);
  const FLOAT xScale = yScale / aspect;
  *pOut =
      D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
  return pOut;
}

// ---- Quaternions ----

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* pOut) {
  *pOut = D3DXQUATERNION(0, 0, 0, 1);
  return pOut;
}

// For a unit quaternion the conjugate is the inverse rotation.
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ) {
  *pOut = D3DXQUATERNION(-pQ->x, -pQ->y, -pQ->z, pQ->w);
  return pOut;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1,
                                    const D3DXQUATERNION* pQ2, FLOAT t) {
  // The 4-D dot product is the cosine of half the angle between the two rotations.
  FLOAT fCos = pQ1->x * pQ2->x + pQ1->y * pQ2->y + pQ1->z * pQ2->z + pQ1->w * pQ2->w;
  FLOAT fSign = 1.0f;
  // q and -q are the same rotation, so flipping the sign of q2's weight takes the shorter arc.
  if (fCos < 0.0f) {
    fCos = -fCos;
    fSign = -1.0f;
  }
  FLOAT k1 = 1.0f - t, k2 = t;
  // Nearly identical quaternions keep the linear weights 1 - t and t, avoiding a division by a
  // sine near zero.
  if (fCos < 0.9999f) {
    const FLOAT fAngle = std::acos(fCos);
    const FLOAT fSin = std::sin(fAngle);
    // From the identity to 90 degrees about Z, (0,0,0.7071,0.7071), at t = 0.5: the angle is π/4
    // and k1 = k2 = 0.5412, giving (0,0,0.3827,0.9239), which is 45 degrees about Z.
    k1 = std::sin((1.0f - t) * fAngle) / fSin;
    k2 = std::sin(t * fAngle) / fSin;
  }
  *pOut = *pQ1 * k1 + *pQ2 * (fSign * k2);
  return pOut;
}

// ---- Geometry ----

BOOL D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* pRayPos, const D3DXVECTOR3* pRayDir, FLOAT* pU, FLOAT* pV,
                      FLOAT* pDist) {
  // Moeller-Trumbore, with no face culling.
  const D3DXVECTOR3 e1 = *p1 - *p0, e2 = *p2 - *p0;
  D3DXVECTOR3 p, q;
  D3DXVec3Cross(&p, pRayDir, &e2);
  // A zero determinant means the ray is parallel to the triangle's plane; the sign is not tested,
  // so hits from either side count.
  const FLOAT det = D3DXVec3Dot(&e1, &p);
  if (det == 0.0f || !std::isfinite(det)) return FALSE;
  const FLOAT k = 1.0f / det;
  const D3DXVECTOR3 s = *pRayPos - *p0;
  // u is the barycentric weight of p1 and is tested before the second cross product is formed. For
  // a ray from (0.25,0.25,1) along (0,0,-1) against (0,0,0),(1,0,0),(0,1,0): det = 1 and u = 0.25.
  const FLOAT u = D3DXVec3Dot(&s, &p) * k;
  // Written as a negated range test so that a NaN u is rejected too.
  if (!(u >= 0.0f && u <= 1.0f)) return FALSE;
  D3DXVec3Cross(&q, &s, &e1);
  const FLOAT v = D3DXVec3Dot(pRayDir, &q) * k;
  // v is the weight of p2, and u + v ≤ 1 keeps the point inside the third edge; in the example v =
  // 0.25.
  if (!(v >= 0.0f && u + v <= 1.0f)) return FALSE;
  // t is the distance along the ray in units of pRayDir's length, and t < 0 lies behind the
  // origin; in the example t = 1.
  const FLOAT t = D3DXVec3Dot(&e2, &q) * k;
  if (!(t >= 0.0f)) return FALSE;
  // Outputs are written only on a hit.
  if (pU) *pU = u;
  if (pV) *pV = v;
  if (pDist) *pDist = t;
  return TRUE;
}

HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* pFirstPosition, DWORD NumVertices, DWORD dwStride,
                               D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) {
  // Null pointers and an empty vertex list fail before either output is written.
  if (!pFirstPosition || !pMin || !pMax || NumVertices == 0) return D3DERR_INVALIDCALL;
  // Seeded with the first position so the loop starts at 1; a single vertex gives min equal to
  // max.
  D3DXVECTOR3 vMin = *pFirstPosition, vMax = *pFirstPosition;
  for (DWORD i = 1; i < NumVertices; ++i) {
    const D3DXVECTOR3& v = PositionAt(pFirstPosition, i, dwStride);
    vMin = D3DXVECTOR3(std::min(vMin.x, v.x), std::min(vMin.y, v.y), std::min(vMin.z, v.z));
    vMax = D3DXVECTOR3(std::max(vMax.x, v.x), std::max(vMax.y, v.y), std::max(vMax.z, v.z));
  }
  *pMin = vMin;
  *pMax = vMax;
  return S_OK;
}
