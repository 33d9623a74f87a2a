// D3DX maths against hand-computed values: left-handed, row vectors (v * M), depth 0 to 1.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/D3DXMath.h"

namespace {

const float kEps = 1e-5f;
const float kQuarterTurn = D3DX_PI / 2;

void ExpectVecNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual, float eps = kEps) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], actual.m[i][j], eps) << "element " << i << j;
}

// Quaternions q and -q are the same rotation.
void ExpectSameRotation(const D3DXQUATERNION& expected, const D3DXQUATERNION& actual) {
  const float fSign = D3DXQuaternionDot(&expected, &actual) < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(expected.x, fSign * actual.x, kEps);
  EXPECT_NEAR(expected.y, fSign * actual.y, kEps);
  EXPECT_NEAR(expected.z, fSign * actual.z, kEps);
  EXPECT_NEAR(expected.w, fSign * actual.w, kEps);
}

D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 r;
  D3DXVec3TransformCoord(&r, &v, &m);
  return r;
}

}  // namespace

TEST(D3DXMath, MatrixProductAppliesLeftOperandFirst) {
  D3DXMATRIX mTranslate, mRotate;
  D3DXMatrixTranslation(&mTranslate, 1, 2, 3);
  D3DXMatrixRotationZ(&mRotate, kQuarterTurn);
  // Translate (1,0,0) to (2,2,3), then a quarter turn about z takes (x, y) to (-y, x).
  ExpectVecNear(D3DXVECTOR3(-2, 2, 3), Transform(D3DXVECTOR3(1, 0, 0), mTranslate * mRotate));
  ExpectVecNear(D3DXVECTOR3(1, 3, 3), Transform(D3DXVECTOR3(1, 0, 0), mRotate * mTranslate));

  D3DXMATRIX mProduct;
  D3DXMatrixMultiply(&mProduct, &mTranslate, &mRotate);
  ExpectMatrixNear(mTranslate * mRotate, mProduct);
  D3DXMATRIX mInPlace = mTranslate;
  mInPlace *= mRotate;
  ExpectMatrixNear(mProduct, mInPlace);

  D3DXMATRIX mTransposed;
  D3DXMatrixMultiplyTranspose(&mTransposed, &mTranslate, &mRotate);
  EXPECT_FLOAT_EQ(mProduct._41, mTransposed._14);
  EXPECT_FLOAT_EQ(mProduct._12, mTransposed._21);
}

TEST(D3DXMath, QuarterTurnsFollowTheLeftHandedConvention) {
  struct SCase {
    const char* szName;
    D3DXMATRIX* (*pfnRotate)(D3DXMATRIX*, FLOAT);
    D3DXVECTOR3 vAxis, vIn, vOut;
  };
  const SCase aCases[] = {
      {"x", D3DXMatrixRotationX, D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)},
      {"y", D3DXMatrixRotationY, D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(1, 0, 0)},
      {"z", D3DXMatrixRotationZ, D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)},
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    D3DXMATRIX mAxis, mAxisScaled, mQuaternion;
    c.pfnRotate(&mAxis, kQuarterTurn);
    ExpectVecNear(c.vOut, Transform(c.vIn, mAxis));
    // The general axis form normalises its axis and agrees with the single-axis form.
    const D3DXVECTOR3 vLongAxis = c.vAxis * 3.0f;
    D3DXMatrixRotationAxis(&mAxisScaled, &vLongAxis, kQuarterTurn);
    ExpectMatrixNear(mAxis, mAxisScaled);
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &vLongAxis, kQuarterTurn);
    D3DXMatrixRotationQuaternion(&mQuaternion, &q);
    ExpectMatrixNear(mAxis, mQuaternion);
  }
}

TEST(D3DXMath, YawPitchRollRollsFirstThenPitchesThenYaws) {
  D3DXMATRIX m;
  D3DXMatrixRotationYawPitchRoll(&m, kQuarterTurn, kQuarterTurn, kQuarterTurn);
  // Roll keeps (0,0,1), pitch takes it to (0,-1,0), yaw keeps that. The reverse order would give (0,1,0).
  ExpectVecNear(D3DXVECTOR3(0, -1, 0), Transform(D3DXVECTOR3(0, 0, 1), m));

  D3DXQUATERNION q, qFromMatrix;
  D3DXQuaternionRotationYawPitchRoll(&q, 0.3f, -1.1f, 2.0f);
  D3DXMatrixRotationYawPitchRoll(&m, 0.3f, -1.1f, 2.0f);
  D3DXQuaternionRotationMatrix(&qFromMatrix, &m);
  ExpectSameRotation(q, qFromMatrix);
  D3DXMATRIX mFromQuaternion;
  D3DXMatrixRotationQuaternion(&mFromQuaternion, &q);
  ExpectMatrixNear(m, mFromQuaternion);
}

TEST(D3DXMath, QuaternionProductMatchesMatrixProductOrder) {
  D3DXQUATERNION qX, qY, qProduct;
  const D3DXVECTOR3 vX(1, 0, 0), vY(0, 1, 0);
  D3DXQuaternionRotationAxis(&qX, &vX, kQuarterTurn);
  D3DXQuaternionRotationAxis(&qY, &vY, kQuarterTurn);
  D3DXQuaternionMultiply(&qProduct, &qX, &qY);
  D3DXMATRIX mX, mY, mProduct;
  D3DXMatrixRotationX(&mX, kQuarterTurn);
  D3DXMatrixRotationY(&mY, kQuarterTurn);
  D3DXMatrixRotationQuaternion(&mProduct, &qProduct);
  ExpectMatrixNear(mX * mY, mProduct);
  ExpectSameRotation(qProduct, qX * qY);

  D3DXQUATERNION qInverse, qIdentity;
  D3DXQuaternionInverse(&qInverse, &qProduct);
  D3DXQuaternionMultiply(&qIdentity, &qProduct, &qInverse);
  ExpectSameRotation(D3DXQUATERNION(0, 0, 0, 1), qIdentity);

  D3DXQUATERNION qUnit;
  const D3DXQUATERNION qLong(0, 0, 0, 2);
  D3DXQuaternionNormalize(&qUnit, &qLong);
  EXPECT_TRUE(D3DXQuaternionIsIdentity(&qUnit));
}

TEST(D3DXMath, SlerpTakesTheShorterArc) {
  const D3DXVECTOR3 vZ(0, 0, 1);
  D3DXQUATERNION qStart, qEnd, qHalf, qExpected, qResult;
  D3DXQuaternionIdentity(&qStart);
  D3DXQuaternionRotationAxis(&qEnd, &vZ, kQuarterTurn);
  D3DXQuaternionRotationAxis(&qExpected, &vZ, kQuarterTurn / 2);
  D3DXQuaternionSlerp(&qHalf, &qStart, &qEnd, 0.5f);
  ExpectSameRotation(qExpected, qHalf);
  // -qEnd is the same rotation; interpolating toward it must not go the long way round.
  const D3DXQUATERNION qEndNegated = -qEnd;
  D3DXQuaternionSlerp(&qResult, &qStart, &qEndNegated, 0.5f);
  ExpectSameRotation(qExpected, qResult);
  D3DXQuaternionSlerp(&qResult, &qStart, &qEnd, 0.0f);
  ExpectSameRotation(qStart, qResult);
  D3DXQuaternionSlerp(&qResult, &qStart, &qEnd, 1.0f);
  ExpectSameRotation(qEnd, qResult);
}

TEST(D3DXMath, InverseUndoesAndSingularMatrixIsRefused) {
  D3DXMATRIX mScale, mRotate, mTranslate;
  D3DXMatrixScaling(&mScale, 2, 4, 8);
  D3DXMatrixRotationZ(&mRotate, 0.5f);
  D3DXMatrixTranslation(&mTranslate, 1, 2, 3);
  const D3DXMATRIX m = mScale * mRotate * mTranslate;
  D3DXMATRIX mInverse, mIdentity;
  float fDeterminant = 0;
  ASSERT_NE(nullptr, D3DXMatrixInverse(&mInverse, &fDeterminant, &m));
  EXPECT_NEAR(64.0f, fDeterminant, 1e-3f);
  EXPECT_NEAR(64.0f, D3DXMatrixDeterminant(&m), 1e-3f);
  D3DXMatrixIdentity(&mIdentity);
  ExpectMatrixNear(mIdentity, m * mInverse);
  ExpectMatrixNear(mIdentity, mInverse * m);

  D3DXMATRIX mFlat, mUntouched = mIdentity;
  D3DXMatrixScaling(&mFlat, 1, 0, 1);
  EXPECT_EQ(nullptr, D3DXMatrixInverse(&mUntouched, &fDeterminant, &mFlat));
  EXPECT_EQ(0.0f, fDeterminant);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&mUntouched));
}

TEST(D3DXMath, DecomposeSplitsScaleRotationAndTranslation) {
  D3DXMATRIX mScale, mRotate, mTranslate;
  D3DXMatrixScaling(&mScale, 1, 2, 3);
  D3DXMatrixRotationY(&mRotate, 0.5f);
  D3DXMatrixTranslation(&mTranslate, 4, 5, 6);
  D3DXVECTOR3 vScale, vTranslation;
  D3DXQUATERNION qRotation, qExpected;
  const D3DXMATRIX m = mScale * mRotate * mTranslate;
  ASSERT_EQ(S_OK, D3DXMatrixDecompose(&vScale, &qRotation, &vTranslation, &m));
  ExpectVecNear(D3DXVECTOR3(1, 2, 3), vScale);
  ExpectVecNear(D3DXVECTOR3(4, 5, 6), vTranslation);
  const D3DXVECTOR3 vY(0, 1, 0);
  D3DXQuaternionRotationAxis(&qExpected, &vY, 0.5f);
  ExpectSameRotation(qExpected, qRotation);

  D3DXMATRIX mFlat;
  D3DXMatrixScaling(&mFlat, 1, 0, 1);
  EXPECT_EQ(D3DERR_INVALIDCALL, D3DXMatrixDecompose(&vScale, &qRotation, &vTranslation, &mFlat));
}

TEST(D3DXMath, LookAtBuildsALeftHandedView) {
  D3DXMATRIX mView;
  const D3DXVECTOR3 vUp(0, 1, 0), vOrigin(0, 0, 0);
  const D3DXVECTOR3 vEyeBehind(0, 0, -5);
  D3DXMatrixLookAtLH(&mView, &vEyeBehind, &vOrigin, &vUp);
  D3DXMATRIX mExpected;
  D3DXMatrixTranslation(&mExpected, 0, 0, 5);
  ExpectMatrixNear(mExpected, mView);

  // From +x looking at the origin, world +z is on the viewer's right.
  const D3DXVECTOR3 vEyeRight(5, 0, 0);
  D3DXMatrixLookAtLH(&mView, &vEyeRight, &vOrigin, &vUp);
  ExpectVecNear(D3DXVECTOR3(1, 0, 5), Transform(D3DXVECTOR3(0, 0, 1), mView));
  ExpectVecNear(D3DXVECTOR3(0, 2, 5), Transform(D3DXVECTOR3(0, 2, 0), mView));
}

TEST(D3DXMath, ProjectionsMapDepthToZeroOne) {
  D3DXMATRIX mPerspective;
  D3DXMatrixPerspectiveFovLH(&mPerspective, kQuarterTurn, 2.0f, 1.0f, 101.0f);
  EXPECT_NEAR(0.5f, mPerspective._11, kEps);
  EXPECT_NEAR(1.0f, mPerspective._22, kEps);
  EXPECT_NEAR(1.01f, mPerspective._33, kEps);
  EXPECT_NEAR(1.0f, mPerspective._34, kEps);
  EXPECT_NEAR(-1.01f, mPerspective._43, kEps);
  EXPECT_NEAR(0.0f, Transform(D3DXVECTOR3(0, 0, 1), mPerspective).z, kEps);
  EXPECT_NEAR(1.0f, Transform(D3DXVECTOR3(0, 0, 101), mPerspective).z, kEps);
  // At depth 1 the 90 degree field of view reaches y = 1, and x = 2 at the 2:1 aspect.
  ExpectVecNear(D3DXVECTOR3(1, 1, 0), Transform(D3DXVECTOR3(2, 1, 1), mPerspective));

  D3DXMATRIX mPerspectiveWH;
  D3DXMatrixPerspectiveLH(&mPerspectiveWH, 4.0f, 2.0f, 1.0f, 101.0f);
  ExpectMatrixNear(mPerspective, mPerspectiveWH);

  D3DXMATRIX mOrtho, mOrthoOffCenter;
  D3DXMatrixOrthoLH(&mOrtho, 4, 2, 0, 10);
  ExpectVecNear(D3DXVECTOR3(1, 1, 1), Transform(D3DXVECTOR3(2, 1, 10), mOrtho));
  ExpectVecNear(D3DXVECTOR3(-1, -1, 0), Transform(D3DXVECTOR3(-2, -1, 0), mOrtho));
  D3DXMatrixOrthoOffCenterLH(&mOrthoOffCenter, 0, 4, 0, 2, 0, 10);
  ExpectVecNear(D3DXVECTOR3(-1, -1, 0.5f), Transform(D3DXVECTOR3(0, 0, 5), mOrthoOffCenter));
  ExpectVecNear(D3DXVECTOR3(1, 1, 0.5f), Transform(D3DXVECTOR3(4, 2, 5), mOrthoOffCenter));
}

TEST(D3DXMath, ProjectAndUnprojectUseViewportPixelsWithYDown) {
  const D3DVIEWPORT9 viewport = {10, 20, 200, 100, 0.0f, 1.0f};
  D3DXMATRIX mOrtho;
  D3DXMatrixOrthoLH(&mOrtho, 4, 2, 0, 10);
  D3DXVECTOR3 vScreen, vBack;
  const D3DXVECTOR3 vTopRight(2, 1, 5), vBottomLeft(-2, -1, 0);
  D3DXVec3Project(&vScreen, &vTopRight, &viewport, &mOrtho, nullptr, nullptr);
  ExpectVecNear(D3DXVECTOR3(210, 20, 0.5f), vScreen);
  D3DXVec3Project(&vScreen, &vBottomLeft, &viewport, &mOrtho, nullptr, nullptr);
  ExpectVecNear(D3DXVECTOR3(10, 120, 0), vScreen);

  // A perspective camera with a world transform: a point projects and comes back.
  D3DXMATRIX mProjection, mView, mWorld;
  D3DXMatrixPerspectiveFovLH(&mProjection, D3DX_PI / 4, 2.0f, 0.1f, 1000.0f);
  const D3DXVECTOR3 vEye(3, 4, -10), vAt(0, 1, 0), vUp(0, 1, 0);
  D3DXMatrixLookAtLH(&mView, &vEye, &vAt, &vUp);
  D3DXMatrixRotationY(&mWorld, 0.7f);
  const D3DXVECTOR3 vPoint(0.5f, -0.25f, 2.0f);
  D3DXVec3Project(&vScreen, &vPoint, &viewport, &mProjection, &mView, &mWorld);
  ASSERT_NE(nullptr, D3DXVec3Unproject(&vBack, &vScreen, &viewport, &mProjection, &mView, &mWorld));
  ExpectVecNear(vPoint, vBack, 1e-3f);

  // The screen centre at depth 0 unprojects to the near plane on the view axis.
  D3DXMATRIX mIdentity;
  D3DXMatrixIdentity(&mIdentity);
  const D3DXVECTOR3 vCentre(110, 70, 0);
  D3DXVec3Unproject(&vBack, &vCentre, &viewport, &mProjection, &mView, &mIdentity);
  D3DXVECTOR3 vLook = vAt - vEye;
  D3DXVec3Normalize(&vLook, &vLook);
  ExpectVecNear(vEye + vLook * 0.1f, vBack, 1e-4f);

  D3DXMATRIX mFlat;
  D3DXMatrixScaling(&mFlat, 0, 1, 1);
  EXPECT_EQ(nullptr, D3DXVec3Unproject(&vBack, &vCentre, &viewport, &mFlat, nullptr, nullptr));
}

TEST(D3DXMath, VectorHelpersHandleZeroAndTransformDirections) {
  D3DXVECTOR3 v;
  const D3DXVECTOR3 vZero(0, 0, 0), v345(3, 4, 0);
  D3DXVec3Normalize(&v, &vZero);
  ExpectVecNear(vZero, v);
  D3DXVec3Normalize(&v, &v345);
  ExpectVecNear(D3DXVECTOR3(0.6f, 0.8f, 0), v);
  EXPECT_FLOAT_EQ(5.0f, D3DXVec3Length(&v345));

  const D3DXVECTOR3 vX(1, 0, 0), vY(0, 1, 0);
  D3DXVec3Cross(&v, &vX, &vY);
  ExpectVecNear(D3DXVECTOR3(0, 0, 1), v);

  D3DXMATRIX mTranslate;
  D3DXMatrixTranslation(&mTranslate, 5, 6, 7);
  D3DXVec3TransformNormal(&v, &vX, &mTranslate);
  ExpectVecNear(vX, v);
  D3DXVec3TransformCoord(&v, &vX, &mTranslate);
  ExpectVecNear(D3DXVECTOR3(6, 6, 7), v);
  D3DXVec3Lerp(&v, &vX, &vY, 0.25f);
  ExpectVecNear(D3DXVECTOR3(0.75f, 0.25f, 0), v);
}

TEST(D3DXMath, IntersectTriReportsBarycentricsAndDistance) {
  const D3DXVECTOR3 p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0);
  struct SCase {
    const char* szName;
    D3DXVECTOR3 vPos, vDir;
    bool bHit;
    float fU, fV, fDist;
  };
  const SCase aCases[] = {
      {"front", D3DXVECTOR3(0.25f, 0.5f, -2), D3DXVECTOR3(0, 0, 2), true, 0.25f, 0.5f, 1.0f},
      {"from behind", D3DXVECTOR3(0.25f, 0.5f, 3), D3DXVECTOR3(0, 0, -1), true, 0.25f, 0.5f, 3.0f},
      {"on the long edge", D3DXVECTOR3(0.5f, 0.5f, -1), D3DXVECTOR3(0, 0, 1), true, 0.5f, 0.5f, 1.0f},
      {"beside", D3DXVECTOR3(0.8f, 0.8f, -1), D3DXVECTOR3(0, 0, 1), false, 0, 0, 0},
      {"pointing away", D3DXVECTOR3(0.25f, 0.25f, -1), D3DXVECTOR3(0, 0, -1), false, 0, 0, 0},
      {"parallel", D3DXVECTOR3(-1, 0.25f, 0), D3DXVECTOR3(1, 0, 0), false, 0, 0, 0},
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    float fU = -1, fV = -1, fDist = -1;
    EXPECT_EQ(c.bHit ? TRUE : FALSE, D3DXIntersectTri(&p0, &p1, &p2, &c.vPos, &c.vDir, &fU, &fV, &fDist));
    if (c.bHit) {
      EXPECT_NEAR(c.fU, fU, kEps);
      EXPECT_NEAR(c.fV, fV, kEps);
      EXPECT_NEAR(c.fDist, fDist, kEps);
    }
  }
}

TEST(D3DXMath, BoundingVolumesFollowTheStride) {
  // Positions interleaved with normals, 24 bytes apart, as in a vertex buffer.
  struct SVertex {
    D3DXVECTOR3 vPosition, vNormal;
  };
  const SVertex aVertices[] = {
      {D3DXVECTOR3(1, 0, 3), D3DXVECTOR3(99, 99, 99)},
      {D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(-99, -99, -99)},
      {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(99, -99, 99)},
      {D3DXVECTOR3(-1, -2, -3), D3DXVECTOR3(-99, 99, -99)},
  };
  D3DXVECTOR3 vMin, vMax, vCenter;
  float fRadius = 0;
  ASSERT_EQ(S_OK, D3DXComputeBoundingBox(&aVertices[0].vPosition, 4, sizeof(SVertex), &vMin, &vMax));
  ExpectVecNear(D3DXVECTOR3(-1, -2, -3), vMin);
  ExpectVecNear(D3DXVECTOR3(1, 2, 3), vMax);
  ASSERT_EQ(S_OK, D3DXComputeBoundingSphere(&aVertices[0].vPosition, 4, sizeof(SVertex), &vCenter, &fRadius));
  ExpectVecNear(D3DXVECTOR3(0, 0, 0), vCenter);
  EXPECT_NEAR(std::sqrt(14.0f), fRadius, kEps);

  EXPECT_EQ(D3DERR_INVALIDCALL, D3DXComputeBoundingBox(nullptr, 4, sizeof(SVertex), &vMin, &vMax));
  EXPECT_EQ(D3DERR_INVALIDCALL,
            D3DXComputeBoundingBox(&aVertices[0].vPosition, 0, sizeof(SVertex), &vMin, &vMax));
}

TEST(D3DXMath, PlanesAndColours) {
  D3DXPLANE plane;
  const D3DXVECTOR3 p0(0, 0, 2), p1(1, 0, 2), p2(0, 1, 2);
  D3DXPlaneFromPoints(&plane, &p0, &p1, &p2);
  EXPECT_NEAR(1.0f, plane.c, kEps);
  EXPECT_NEAR(-2.0f, plane.d, kEps);
  const D3DXVECTOR3 vBelow(5, 5, -1), vAbove(5, 5, 3), vBeside(6, 5, -1);
  D3DXVECTOR3 vHit;
  ASSERT_NE(nullptr, D3DXPlaneIntersectLine(&vHit, &plane, &vBelow, &vAbove));
  ExpectVecNear(D3DXVECTOR3(5, 5, 2), vHit);
  EXPECT_EQ(nullptr, D3DXPlaneIntersectLine(&vHit, &plane, &vBelow, &vBeside));
  EXPECT_NEAR(1.0f, D3DXPlaneDotCoord(&plane, &vAbove), kEps);

  const D3DXCOLOR color(0xFF804020u);
  EXPECT_NEAR(128 / 255.0f, color.r, kEps);
  EXPECT_NEAR(32 / 255.0f, color.b, kEps);
  EXPECT_EQ(0xFF804020u, DWORD(color));
  // Out-of-range channels clamp; halves round up.
  EXPECT_EQ(0xFFFF0080u, DWORD(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)));
  EXPECT_EQ(D3DCOLOR_ARGB(0x11, 0x22, 0x33, 0x44), 0x11223344u);
}
