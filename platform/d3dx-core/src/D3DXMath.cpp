// D3DX maths: vector, matrix, quaternion, plane and colour functions, ray and bounding volumes.
#include "platform/D3DXMath.h"

#include <cmath>
#include <cstring>

namespace {

const D3DXMATRIX& IdentityMatrix() {
  static const D3DXMATRIX s_mIdentity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return s_mIdentity;
}

// world * view * projection, each null one left out.
D3DXMATRIX CombineTransforms(const D3DXMATRIX* pWorld, const D3DXMATRIX* pView,
                             const D3DXMATRIX* pProjection) {
  D3DXMATRIX m = IdentityMatrix();
  if (pWorld) m = *pWorld;
  if (pView) m = m * *pView;
  if (pProjection) m = m * *pProjection;
  return m;
}

const D3DXVECTOR3& PositionAt(const D3DXVECTOR3* pFirst, DWORD i, DWORD dwStride) {
  return *reinterpret_cast<const D3DXVECTOR3*>(reinterpret_cast<const BYTE*>(pFirst) + size_t(i) * dwStride);
}

}  // namespace

// ---- D3DXMATRIX members ----

D3DXMATRIX::D3DXMATRIX(const FLOAT* pf) { std::memcpy(&_11, pf, sizeof(FLOAT) * 16); }

D3DXMATRIX::D3DXMATRIX(FLOAT f11, FLOAT f12, FLOAT f13, FLOAT f14, FLOAT f21, FLOAT f22, FLOAT f23, FLOAT f24,
                       FLOAT f31, FLOAT f32, FLOAT f33, FLOAT f34, FLOAT f41, FLOAT f42, FLOAT f43,
                       FLOAT f44) {
  _11 = f11;
  _12 = f12;
  _13 = f13;
  _14 = f14;
  _21 = f21;
  _22 = f22;
  _23 = f23;
  _24 = f24;
  _31 = f31;
  _32 = f32;
  _33 = f33;
  _34 = f34;
  _41 = f41;
  _42 = f42;
  _43 = f43;
  _44 = f44;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat) {
  D3DXMatrixMultiply(this, this, &mat);
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& mat) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] += mat.m[i][j];
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& mat) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] -= mat.m[i][j];
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator*=(FLOAT f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] *= f;
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator/=(FLOAT f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] /= f;
  return *this;
}

D3DXMATRIX D3DXMATRIX::operator-() const {
  D3DXMATRIX r(*this);
  r *= -1.0f;
  return r;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& mat) const {
  D3DXMATRIX r;
  D3DXMatrixMultiply(&r, this, &mat);
  return r;
}

D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX& mat) const {
  D3DXMATRIX r(*this);
  r += mat;
  return r;
}

D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX& mat) const {
  D3DXMATRIX r(*this);
  r -= mat;
  return r;
}

D3DXMATRIX D3DXMATRIX::operator*(FLOAT f) const {
  D3DXMATRIX r(*this);
  r *= f;
  return r;
}

D3DXMATRIX D3DXMATRIX::operator/(FLOAT f) const {
  D3DXMATRIX r(*this);
  r /= f;
  return r;
}

bool D3DXMATRIX::operator==(const D3DXMATRIX& mat) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != mat.m[i][j]) return false;
  return true;
}

// ---- 2D vectors ----

FLOAT D3DXVec2Length(const D3DXVECTOR2* pV) { return std::sqrt(D3DXVec2LengthSq(pV)); }

FLOAT D3DXVec2LengthSq(const D3DXVECTOR2* pV) { return pV->x * pV->x + pV->y * pV->y; }

FLOAT D3DXVec2Dot(const D3DXVECTOR2* pV1, const D3DXVECTOR2* pV2) {
  return pV1->x * pV2->x + pV1->y * pV2->y;
}

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV) {
  const FLOAT fLength = D3DXVec2Length(pV);
  if (fLength == 0.0f) {
    *pOut = D3DXVECTOR2(0, 0);
  } else {
    *pOut = *pV / fLength;
  }
  return pOut;
}

D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV1, const D3DXVECTOR2* pV2, FLOAT s) {
  *pOut = *pV1 + (*pV2 - *pV1) * s;
  return pOut;
}

D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV, const D3DXMATRIX* pM) {
  const FLOAT x = pV->x, y = pV->y;
  const FLOAT w = x * pM->_14 + y * pM->_24 + pM->_44;
  *pOut = D3DXVECTOR2((x * pM->_11 + y * pM->_21 + pM->_41) / w, (x * pM->_12 + y * pM->_22 + pM->_42) / w);
  return pOut;
}

D3DXVECTOR2* D3DXVec2TransformNormal(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV, const D3DXMATRIX* pM) {
  const FLOAT x = pV->x, y = pV->y;
  *pOut = D3DXVECTOR2(x * pM->_11 + y * pM->_21, x * pM->_12 + y * pM->_22);
  return pOut;
}

// ---- 3D vectors ----

FLOAT D3DXVec3Length(const D3DXVECTOR3* pV) { return std::sqrt(D3DXVec3LengthSq(pV)); }

FLOAT D3DXVec3LengthSq(const D3DXVECTOR3* pV) { return pV->x * pV->x + pV->y * pV->y + pV->z * pV->z; }

FLOAT D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
  return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
  const D3DXVECTOR3 r(pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                      pV1->x * pV2->y - pV1->y * pV2->x);
  *pOut = r;
  return pOut;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
  *pOut = *pV1 + *pV2;
  return pOut;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
  *pOut = *pV1 - *pV2;
  return pOut;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, FLOAT s) {
  *pOut = *pV * s;
  return pOut;
}

D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
  *pOut = D3DXVECTOR3(std::fmin(pV1->x, pV2->x), std::fmin(pV1->y, pV2->y), std::fmin(pV1->z, pV2->z));
  return pOut;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
  *pOut = D3DXVECTOR3(std::fmax(pV1->x, pV2->x), std::fmax(pV1->y, pV2->y), std::fmax(pV1->z, pV2->z));
  return pOut;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV) {
  const FLOAT fLength = D3DXVec3Length(pV);
  if (fLength == 0.0f) {
    *pOut = D3DXVECTOR3(0, 0, 0);
  } else {
    *pOut = *pV / fLength;
  }
  return pOut;
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2, FLOAT s) {
  *pOut = *pV1 + (*pV2 - *pV1) * s;
  return pOut;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
  const FLOAT x = pV->x, y = pV->y, z = pV->z;
  *pOut = D3DXVECTOR4(
      x * pM->_11 + y * pM->_21 + z * pM->_31 + pM->_41, x * pM->_12 + y * pM->_22 + z * pM->_32 + pM->_42,
      x * pM->_13 + y * pM->_23 + z * pM->_33 + pM->_43, x * pM->_14 + y * pM->_24 + z * pM->_34 + pM->_44);
  return pOut;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
  D3DXVECTOR4 v;
  D3DXVec3Transform(&v, pV, pM);
  *pOut = D3DXVECTOR3(v.x / v.w, v.y / v.w, v.z / v.w);
  return pOut;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
  const FLOAT x = pV->x, y = pV->y, z = pV->z;
  *pOut = D3DXVECTOR3(x * pM->_11 + y * pM->_21 + z * pM->_31, x * pM->_12 + y * pM->_22 + z * pM->_32,
                      x * pM->_13 + y * pM->_23 + z * pM->_33);
  return pOut;
}

D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DVIEWPORT9* pViewport,
                             const D3DXMATRIX* pProjection, const D3DXMATRIX* pView,
                             const D3DXMATRIX* pWorld) {
  const D3DXMATRIX m = CombineTransforms(pWorld, pView, pProjection);
  D3DXVECTOR3 v;
  D3DXVec3TransformCoord(&v, pV, &m);
  if (pViewport) {
    v.x = pViewport->X + (1.0f + v.x) * pViewport->Width / 2.0f;
    v.y = pViewport->Y + (1.0f - v.y) * pViewport->Height / 2.0f;
    v.z = pViewport->MinZ + v.z * (pViewport->MaxZ - pViewport->MinZ);
  }
  *pOut = v;
  return pOut;
}

D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DVIEWPORT9* pViewport,
                               const D3DXMATRIX* pProjection, const D3DXMATRIX* pView,
                               const D3DXMATRIX* pWorld) {
  const D3DXMATRIX m = CombineTransforms(pWorld, pView, pProjection);
  D3DXMATRIX mInverse;
  if (!D3DXMatrixInverse(&mInverse, nullptr, &m)) return nullptr;
  D3DXVECTOR3 v = *pV;
  if (pViewport) {
    v.x = (v.x - pViewport->X) * 2.0f / pViewport->Width - 1.0f;
    v.y = 1.0f - (v.y - pViewport->Y) * 2.0f / pViewport->Height;
    const FLOAT fDepthRange = pViewport->MaxZ - pViewport->MinZ;
    v.z = fDepthRange != 0.0f ? (v.z - pViewport->MinZ) / fDepthRange : 0.0f;
  }
  D3DXVec3TransformCoord(pOut, &v, &mInverse);
  return pOut;
}

// ---- 4D vectors ----

FLOAT D3DXVec4Length(const D3DXVECTOR4* pV) { return std::sqrt(D3DXVec4LengthSq(pV)); }

FLOAT D3DXVec4LengthSq(const D3DXVECTOR4* pV) { return D3DXVec4Dot(pV, pV); }

FLOAT D3DXVec4Dot(const D3DXVECTOR4* pV1, const D3DXVECTOR4* pV2) {
  return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z + pV1->w * pV2->w;
}

D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV) {
  const FLOAT fLength = D3DXVec4Length(pV);
  if (fLength == 0.0f) {
    *pOut = D3DXVECTOR4(0, 0, 0, 0);
  } else {
    *pOut = *pV / fLength;
  }
  return pOut;
}

D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV1, const D3DXVECTOR4* pV2, FLOAT s) {
  *pOut = *pV1 + (*pV2 - *pV1) * s;
  return pOut;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM) {
  const FLOAT x = pV->x, y = pV->y, z = pV->z, w = pV->w;
  *pOut = D3DXVECTOR4(x * pM->_11 + y * pM->_21 + z * pM->_31 + w * pM->_41,
                      x * pM->_12 + y * pM->_22 + z * pM->_32 + w * pM->_42,
                      x * pM->_13 + y * pM->_23 + z * pM->_33 + w * pM->_43,
                      x * pM->_14 + y * pM->_24 + z * pM->_34 + w * pM->_44);
  return pOut;
}

// ---- Matrices ----

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut) {
  *pOut = IdentityMatrix();
  return pOut;
}

BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* pM) { return *pM == IdentityMatrix() ? TRUE : FALSE; }

FLOAT D3DXMatrixDeterminant(const D3DXMATRIX* pM) {
  const auto& a = pM->m;
  const double s0 = double(a[0][0]) * a[1][1] - double(a[1][0]) * a[0][1];
  const double s1 = double(a[0][0]) * a[1][2] - double(a[1][0]) * a[0][2];
  const double s2 = double(a[0][0]) * a[1][3] - double(a[1][0]) * a[0][3];
  const double s3 = double(a[0][1]) * a[1][2] - double(a[1][1]) * a[0][2];
  const double s4 = double(a[0][1]) * a[1][3] - double(a[1][1]) * a[0][3];
  const double s5 = double(a[0][2]) * a[1][3] - double(a[1][2]) * a[0][3];
  const double c5 = double(a[2][2]) * a[3][3] - double(a[3][2]) * a[2][3];
  const double c4 = double(a[2][1]) * a[3][3] - double(a[3][1]) * a[2][3];
  const double c3 = double(a[2][1]) * a[3][2] - double(a[3][1]) * a[2][2];
  const double c2 = double(a[2][0]) * a[3][3] - double(a[3][0]) * a[2][3];
  const double c1 = double(a[2][0]) * a[3][2] - double(a[3][0]) * a[2][2];
  const double c0 = double(a[2][0]) * a[3][1] - double(a[3][0]) * a[2][1];
  return FLOAT(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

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

D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2) {
  D3DXMATRIX r;
  D3DXMatrixMultiply(&r, pM1, pM2);
  return D3DXMatrixTranspose(pOut, &r);
}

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
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (pDeterminant) *pDeterminant = FLOAT(det);
  if (det == 0.0 || !std::isfinite(det)) return nullptr;
  const double k = 1.0 / det;
  D3DXMATRIX r;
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

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z) {
  *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return pOut;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, FLOAT angle) {
  const FLOAT c = std::cos(angle), s = std::sin(angle);
  *pOut = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return pOut;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, FLOAT angle) {
  const FLOAT c = std::cos(angle), s = std::sin(angle);
  *pOut = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return pOut;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, FLOAT angle) {
  const FLOAT c = std::cos(angle), s = std::sin(angle);
  *pOut = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return pOut;
}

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

D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, const D3DXQUATERNION* pQ) {
  const FLOAT x = pQ->x, y = pQ->y, z = pQ->z, w = pQ->w;
  *pOut = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                     2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                     2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,  //
                     0, 0, 0, 1);
  return pOut;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, FLOAT yaw, FLOAT pitch, FLOAT roll) {
  D3DXMATRIX mRoll, mPitch, mYaw;
  D3DXMatrixRotationZ(&mRoll, roll);
  D3DXMatrixRotationX(&mPitch, pitch);
  D3DXMatrixRotationY(&mYaw, yaw);
  *pOut = mRoll * mPitch * mYaw;
  return pOut;
}

HRESULT D3DXMatrixDecompose(D3DXVECTOR3* pOutScale, D3DXQUATERNION* pOutRotation,
                            D3DXVECTOR3* pOutTranslation, const D3DXMATRIX* pM) {
  D3DXVECTOR3 aRow[3] = {D3DXVECTOR3(pM->_11, pM->_12, pM->_13), D3DXVECTOR3(pM->_21, pM->_22, pM->_23),
                         D3DXVECTOR3(pM->_31, pM->_32, pM->_33)};
  D3DXVECTOR3 vScale(D3DXVec3Length(&aRow[0]), D3DXVec3Length(&aRow[1]), D3DXVec3Length(&aRow[2]));
  if (vScale.x == 0.0f || vScale.y == 0.0f || vScale.z == 0.0f) return D3DERR_INVALIDCALL;
  D3DXVECTOR3 vCross;
  D3DXVec3Cross(&vCross, &aRow[0], &aRow[1]);
  if (D3DXVec3Dot(&vCross, &aRow[2]) < 0.0f) vScale.x = -vScale.x;  // a mirror: fold it into x
  D3DXMATRIX mRotation;
  D3DXMatrixIdentity(&mRotation);
  const FLOAT afScale[3] = {vScale.x, vScale.y, vScale.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) mRotation.m[i][j] = pM->m[i][j] / afScale[i];
  if (pOutScale) *pOutScale = vScale;
  if (pOutRotation) D3DXQuaternionRotationMatrix(pOutRotation, &mRotation);
  if (pOutTranslation) *pOutTranslation = D3DXVECTOR3(pM->_41, pM->_42, pM->_43);
  return S_OK;
}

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

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fovy, FLOAT aspect, FLOAT zn, FLOAT zf) {
  const FLOAT yScale = 1.0f / std::tan(fovy / 2.0f);
  const FLOAT xScale = yScale / aspect;
  *pOut =
      D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
  return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* pOut, FLOAT w, FLOAT h, FLOAT zn, FLOAT zf) {
  *pOut = D3DXMATRIX(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0,
                     zn * zf / (zn - zf), 0);
  return pOut;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* pOut, FLOAT w, FLOAT h, FLOAT zn, FLOAT zf) {
  *pOut = D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
  return pOut;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn,
                                       FLOAT zf) {
  *pOut = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0,  //
                     (l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1);
  return pOut;
}

// ---- Quaternions ----

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* pOut) {
  *pOut = D3DXQUATERNION(0, 0, 0, 1);
  return pOut;
}

BOOL D3DXQuaternionIsIdentity(const D3DXQUATERNION* pQ) {
  return (pQ->x == 0.0f && pQ->y == 0.0f && pQ->z == 0.0f && pQ->w == 1.0f) ? TRUE : FALSE;
}

FLOAT D3DXQuaternionLength(const D3DXQUATERNION* pQ) { return std::sqrt(D3DXQuaternionLengthSq(pQ)); }

FLOAT D3DXQuaternionLengthSq(const D3DXQUATERNION* pQ) { return D3DXQuaternionDot(pQ, pQ); }

FLOAT D3DXQuaternionDot(const D3DXQUATERNION* pQ1, const D3DXQUATERNION* pQ2) {
  return pQ1->x * pQ2->x + pQ1->y * pQ2->y + pQ1->z * pQ2->z + pQ1->w * pQ2->w;
}

D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ) {
  *pOut = D3DXQUATERNION(-pQ->x, -pQ->y, -pQ->z, pQ->w);
  return pOut;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ) {
  const FLOAT fLength = D3DXQuaternionLength(pQ);
  if (fLength == 0.0f) {
    *pOut = D3DXQUATERNION(0, 0, 0, 0);
  } else {
    *pOut = *pQ / fLength;
  }
  return pOut;
}

D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ) {
  const FLOAT fLengthSq = D3DXQuaternionLengthSq(pQ);
  D3DXQUATERNION q;
  D3DXQuaternionConjugate(&q, pQ);
  *pOut = fLengthSq == 0.0f ? q : q / fLengthSq;
  return pOut;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1,
                                       const D3DXQUATERNION* pQ2) {
  // Hamilton product Q2 * Q1: Q1 is applied first.
  const D3DXQUATERNION a = *pQ2, b = *pQ1;
  *pOut = D3DXQUATERNION(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,  //
                         a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,  //
                         a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,  //
                         a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
  return pOut;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* pOut, const D3DXVECTOR3* pAxis, FLOAT angle) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, pAxis);
  const FLOAT s = std::sin(angle / 2.0f);
  *pOut = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f));
  return pOut;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* pOut, const D3DXMATRIX* pM) {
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
  *pOut = q;
  return pOut;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* pOut, FLOAT yaw, FLOAT pitch, FLOAT roll) {
  D3DXQUATERNION qRoll(0, 0, std::sin(roll / 2.0f), std::cos(roll / 2.0f));
  D3DXQUATERNION qPitch(std::sin(pitch / 2.0f), 0, 0, std::cos(pitch / 2.0f));
  D3DXQUATERNION qYaw(0, std::sin(yaw / 2.0f), 0, std::cos(yaw / 2.0f));
  D3DXQUATERNION q;
  D3DXQuaternionMultiply(&q, &qRoll, &qPitch);
  D3DXQuaternionMultiply(pOut, &q, &qYaw);
  return pOut;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1,
                                    const D3DXQUATERNION* pQ2, FLOAT t) {
  FLOAT fCos = D3DXQuaternionDot(pQ1, pQ2);
  FLOAT fSign = 1.0f;
  if (fCos < 0.0f) {
    fCos = -fCos;
    fSign = -1.0f;
  }
  FLOAT k1 = 1.0f - t, k2 = t;
  if (fCos < 0.9999f) {
    const FLOAT fAngle = std::acos(fCos);
    const FLOAT fSin = std::sin(fAngle);
    k1 = std::sin((1.0f - t) * fAngle) / fSin;
    k2 = std::sin(t * fAngle) / fSin;
  }
  *pOut = *pQ1 * k1 + *pQ2 * (fSign * k2);
  return pOut;
}

void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* pQ, D3DXVECTOR3* pAxis, FLOAT* pAngle) {
  if (pAxis) *pAxis = D3DXVECTOR3(pQ->x, pQ->y, pQ->z);
  if (pAngle) *pAngle = 2.0f * std::acos(std::fmax(-1.0f, std::fmin(1.0f, pQ->w)));
}

// ---- Planes ----

FLOAT D3DXPlaneDot(const D3DXPLANE* pP, const D3DXVECTOR4* pV) {
  return pP->a * pV->x + pP->b * pV->y + pP->c * pV->z + pP->d * pV->w;
}

FLOAT D3DXPlaneDotCoord(const D3DXPLANE* pP, const D3DXVECTOR3* pV) {
  return pP->a * pV->x + pP->b * pV->y + pP->c * pV->z + pP->d;
}

FLOAT D3DXPlaneDotNormal(const D3DXPLANE* pP, const D3DXVECTOR3* pV) {
  return pP->a * pV->x + pP->b * pV->y + pP->c * pV->z;
}

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* pOut, const D3DXPLANE* pP) {
  const FLOAT fLength = std::sqrt(pP->a * pP->a + pP->b * pP->b + pP->c * pP->c);
  if (fLength == 0.0f) {
    *pOut = D3DXPLANE(0, 0, 0, 0);
  } else {
    *pOut = D3DXPLANE(pP->a / fLength, pP->b / fLength, pP->c / fLength, pP->d / fLength);
  }
  return pOut;
}

D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* pOut, const D3DXVECTOR3* pPoint, const D3DXVECTOR3* pNormal) {
  *pOut = D3DXPLANE(pNormal->x, pNormal->y, pNormal->z, -D3DXVec3Dot(pPoint, pNormal));
  return pOut;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2,
                               const D3DXVECTOR3* pV3) {
  const D3DXVECTOR3 e1 = *pV2 - *pV1, e2 = *pV3 - *pV1;
  D3DXVECTOR3 n;
  D3DXVec3Cross(&n, &e1, &e2);
  D3DXVec3Normalize(&n, &n);
  return D3DXPlaneFromPointNormal(pOut, pV1, &n);
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* pOut, const D3DXPLANE* pP, const D3DXVECTOR3* pV1,
                                    const D3DXVECTOR3* pV2) {
  const D3DXVECTOR3 d = *pV2 - *pV1;
  const FLOAT fDenominator = D3DXPlaneDotNormal(pP, &d);
  if (fDenominator == 0.0f) return nullptr;
  const FLOAT t = -D3DXPlaneDotCoord(pP, pV1) / fDenominator;
  *pOut = *pV1 + d * t;
  return pOut;
}

// ---- Colours ----

D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* pOut, const D3DXCOLOR* pC1, const D3DXCOLOR* pC2, FLOAT s) {
  *pOut = *pC1 + (*pC2 - *pC1) * s;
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
  const FLOAT det = D3DXVec3Dot(&e1, &p);
  if (det == 0.0f || !std::isfinite(det)) return FALSE;
  const FLOAT k = 1.0f / det;
  const D3DXVECTOR3 s = *pRayPos - *p0;
  const FLOAT u = D3DXVec3Dot(&s, &p) * k;
  if (!(u >= 0.0f && u <= 1.0f)) return FALSE;
  D3DXVec3Cross(&q, &s, &e1);
  const FLOAT v = D3DXVec3Dot(pRayDir, &q) * k;
  if (!(v >= 0.0f && u + v <= 1.0f)) return FALSE;
  const FLOAT t = D3DXVec3Dot(&e2, &q) * k;
  if (!(t >= 0.0f)) return FALSE;
  if (pU) *pU = u;
  if (pV) *pV = v;
  if (pDist) *pDist = t;
  return TRUE;
}

HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* pFirstPosition, DWORD NumVertices, DWORD dwStride,
                               D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) {
  if (!pFirstPosition || !pMin || !pMax || NumVertices == 0) return D3DERR_INVALIDCALL;
  D3DXVECTOR3 vMin = *pFirstPosition, vMax = *pFirstPosition;
  for (DWORD i = 1; i < NumVertices; ++i) {
    const D3DXVECTOR3& v = PositionAt(pFirstPosition, i, dwStride);
    D3DXVec3Minimize(&vMin, &vMin, &v);
    D3DXVec3Maximize(&vMax, &vMax, &v);
  }
  *pMin = vMin;
  *pMax = vMax;
  return S_OK;
}

HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* pFirstPosition, DWORD NumVertices, DWORD dwStride,
                                  D3DXVECTOR3* pCenter, FLOAT* pRadius) {
  if (!pFirstPosition || !pCenter || !pRadius || NumVertices == 0) return D3DERR_INVALIDCALL;
  D3DXVECTOR3 vSum(0, 0, 0);
  for (DWORD i = 0; i < NumVertices; ++i) vSum += PositionAt(pFirstPosition, i, dwStride);
  const D3DXVECTOR3 vCenter = vSum / FLOAT(NumVertices);
  FLOAT fRadiusSq = 0.0f;
  for (DWORD i = 0; i < NumVertices; ++i) {
    const D3DXVECTOR3 d = PositionAt(pFirstPosition, i, dwStride) - vCenter;
    fRadiusSq = std::fmax(fRadiusSq, D3DXVec3LengthSq(&d));
  }
  *pCenter = vCenter;
  *pRadius = std::sqrt(fRadiusSq);
  return S_OK;
}
