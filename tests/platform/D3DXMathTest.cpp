// D3DX maths against hand-computed values: left-handed, row vectors (v * M), depth 0 to 1.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/D3DXMath.h"
#include "d3dx-core/D3DXMathInternal.h"
#include "tests/support/D3DXTestMath.h"

namespace {

// The default tolerance for single-precision results that went through trigonometry or a matrix
// chain.
const float kEps = 1e-5f;
const float kQuarterTurn = D3DX_PI / 2;

void ExpectVecNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

// Compares the matrices element by element. The row and column are printed side by side, so
// "element 31" means row 3, column 1.
void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual, float eps = kEps) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], actual.m[i][j], eps) << "element " << i << j;
}

// Quaternions q and -q are the same rotation.
void ExpectSameRotation(const D3DXQUATERNION& expected, const D3DXQUATERNION& actual) {
  // A negative dot product means actual is the negated form of expected. Flipping actual's sign
  // then lets q and -q compare equal. For example, expected (0, 0, 0, 1) and actual (0, 0, 0, -1)
  // give a dot of -1, the sign flips, and the two match.
  const float fDot =
      expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w;
  const float fSign = fDot < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(expected.x, fSign * actual.x, kEps);
  EXPECT_NEAR(expected.y, fSign * actual.y, kEps);
  EXPECT_NEAR(expected.z, fSign * actual.z, kEps);
  EXPECT_NEAR(expected.w, fSign * actual.w, kEps);
}

// A rotation by angle about the unit axis (x, y, z).
D3DXQUATERNION AxisRotation(float x, float y, float z, float angle) {
  // Uses the half angle: a quarter turn gives s = sin(pi/4) = 0.7071 and w = cos(pi/4) = 0.7071.
  const float s = std::sin(angle / 2);
  return D3DXQUATERNION(x * s, y * s, z * s, std::cos(angle / 2));
}

// D3DXVec3TransformCoord treats v as a point (w = 1) and divides the result by its w. This is why
// projected points below come out in normalised coordinates.
D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 r;
  D3DXVec3TransformCoord(&r, &v, &m);
  return r;
}

}  // namespace

TEST(D3DXMath, MatrixProductAppliesLeftOperandFirst) {
  D3DXMATRIX mTranslate;
  D3DXMatrixTranslation(&mTranslate, 1, 2, 3);
  const D3DXMATRIX mRotate = RotationAboutZ(kQuarterTurn);
  // Translate (1,0,0) to (2,2,3), then a quarter turn about z takes (x, y) to (-y, x).
  ExpectVecNear(D3DXVECTOR3(-2, 2, 3), Transform(D3DXVECTOR3(1, 0, 0), mTranslate * mRotate));
  // With the order reversed, (1, 0, 0) first turns to (0, 1, 0) and is then moved by (1, 2, 3),
  // giving (1, 3, 3).
  ExpectVecNear(D3DXVECTOR3(1, 3, 3), Transform(D3DXVECTOR3(1, 0, 0), mRotate * mTranslate));

  D3DXMATRIX mProduct;
  D3DXMatrixMultiply(&mProduct, &mTranslate, &mRotate);
  // The function, the binary operator and the compound *= must all give the same product.
  ExpectMatrixNear(mTranslate * mRotate, mProduct);
  D3DXMATRIX mInPlace = mTranslate;
  mInPlace *= mRotate;
  ExpectMatrixNear(mProduct, mInPlace);

  D3DXMATRIX mTransposed;
  D3DXMatrixTranspose(&mTransposed, &mProduct);
  // Transposing swaps the translation row _41 into column position _14.
  EXPECT_FLOAT_EQ(mProduct._41, mTransposed._14);
  EXPECT_FLOAT_EQ(mProduct._12, mTransposed._21);
}

TEST(D3DXMath, QuarterTurnsFollowTheLeftHandedConvention) {
  struct SCase {
    const char* szName;
    D3DXVECTOR3 vAxis, vIn, vOut;
  };
  // Left-handed quarter turns: about x, y goes to z; about y, z goes to x; about z, x goes to y.
  const SCase aCases[] = {
      {"x", D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)},
      {"y", D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(1, 0, 0)},
      {"z", D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)},
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    // The axis is normalised: a longer one turns the same way.
    D3DXMATRIX mAxis, mQuaternion;
    const D3DXVECTOR3 vLongAxis = c.vAxis * 3.0f;
    D3DXMatrixRotationAxis(&mAxis, &vLongAxis, kQuarterTurn);
    ExpectVecNear(c.vOut, Transform(c.vIn, mAxis));
    const D3DXQUATERNION q = AxisRotation(c.vAxis.x, c.vAxis.y, c.vAxis.z, kQuarterTurn);
    D3DXMatrixRotationQuaternion(&mQuaternion, &q);
    // The rotation built from the axis and the one built from the equivalent quaternion must be
    // the same matrix.
    ExpectMatrixNear(mAxis, mQuaternion);
  }
}

TEST(D3DXMath, YawPitchRollRollsFirstThenPitchesThenYaws) {
  D3DXMATRIX m;
  D3DXMatrixRotationYawPitchRoll(&m, kQuarterTurn, kQuarterTurn, kQuarterTurn);
  // Roll keeps (0,0,1), pitch takes it to (0,-1,0), yaw keeps that. The reverse order would give (0,1,0).
  ExpectVecNear(D3DXVECTOR3(0, -1, 0), Transform(D3DXVECTOR3(0, 0, 1), m));

  // The rotation a matrix decomposes into builds the same matrix again.
  D3DXVECTOR3 vScale, vTranslation;
  D3DXQUATERNION q;
  // Arbitrary angles. A pure rotation has scale 1 and no translation, so only the quaternion is
  // checked.
  D3DXMatrixRotationYawPitchRoll(&m, 0.3f, -1.1f, 2.0f);
  ASSERT_EQ(S_OK, D3DXMatrixDecompose(&vScale, &q, &vTranslation, &m));
  D3DXMATRIX mFromQuaternion;
  D3DXMatrixRotationQuaternion(&mFromQuaternion, &q);
  ExpectMatrixNear(m, mFromQuaternion);
}

TEST(D3DXMath, SlerpTakesTheShorterArc) {
  D3DXQUATERNION qStart, qHalf, qResult;
  D3DXQuaternionIdentity(&qStart);
  // qEnd is a quarter turn about z, so halfway along the arc the result should be an eighth turn.
  const D3DXQUATERNION qEnd = AxisRotation(0, 0, 1, kQuarterTurn);
  const D3DXQUATERNION qExpected = AxisRotation(0, 0, 1, kQuarterTurn / 2);
  D3DXQuaternionSlerp(&qHalf, &qStart, &qEnd, 0.5f);
  ExpectSameRotation(qExpected, qHalf);
  // -qEnd is the same rotation; interpolating toward it must not go the long way round.
  const D3DXQUATERNION qEndNegated = -qEnd;
  D3DXQuaternionSlerp(&qResult, &qStart, &qEndNegated, 0.5f);
  ExpectSameRotation(qExpected, qResult);
  // The end points t = 0 and t = 1 return the start and end rotations.
  D3DXQuaternionSlerp(&qResult, &qStart, &qEnd, 0.0f);
  ExpectSameRotation(qStart, qResult);
  D3DXQuaternionSlerp(&qResult, &qStart, &qEnd, 1.0f);
  ExpectSameRotation(qEnd, qResult);
}

TEST(D3DXMath, InverseUndoesAndSingularMatrixIsRefused) {
  D3DXMATRIX mScale, mTranslate;
  D3DXMatrixScaling(&mScale, 2, 4, 8);
  D3DXMatrixTranslation(&mTranslate, 1, 2, 3);
  // The determinant is 2 * 4 * 8 = 64, since neither the rotation nor the translation changes it.
  const D3DXMATRIX m = mScale * RotationAboutZ(0.5f) * mTranslate;
  D3DXMATRIX mInverse, mIdentity;
  float fDeterminant = 0;
  ASSERT_NE(nullptr, D3DXMatrixInverse(&mInverse, &fDeterminant, &m));
  EXPECT_NEAR(64.0f, fDeterminant, 1e-3f);
  D3DXMatrixIdentity(&mIdentity);
  ExpectMatrixNear(mIdentity, m * mInverse);
  ExpectMatrixNear(mIdentity, mInverse * m);

  // A zero y scale makes the determinant 0. The output is preset to identity so the test can see
  // the refused call leaves it unwritten.
  D3DXMATRIX mFlat, mUntouched = mIdentity;
  D3DXMatrixScaling(&mFlat, 1, 0, 1);
  EXPECT_EQ(nullptr, D3DXMatrixInverse(&mUntouched, &fDeterminant, &mFlat));
  EXPECT_EQ(0.0f, fDeterminant);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&mUntouched));
}

TEST(D3DXMath, DecomposeSplitsScaleRotationAndTranslation) {
  D3DXMATRIX mScale, mTranslate;
  D3DXMatrixScaling(&mScale, 1, 2, 3);
  D3DXMatrixTranslation(&mTranslate, 4, 5, 6);
  D3DXVECTOR3 vScale, vTranslation;
  D3DXQUATERNION qRotation;
  // Built as scale, then rotation, then translation, the order in which decomposition is expected
  // to split the matrix.
  const D3DXMATRIX m = mScale * RotationAboutY(0.5f) * mTranslate;
  ASSERT_EQ(S_OK, D3DXMatrixDecompose(&vScale, &qRotation, &vTranslation, &m));
  ExpectVecNear(D3DXVECTOR3(1, 2, 3), vScale);
  ExpectVecNear(D3DXVECTOR3(4, 5, 6), vTranslation);
  ExpectSameRotation(AxisRotation(0, 1, 0, 0.5f), qRotation);

  D3DXMATRIX mFlat;
  D3DXMatrixScaling(&mFlat, 1, 0, 1);
  // A matrix with a zero scale axis cannot be decomposed and is refused.
  EXPECT_EQ(D3DERR_INVALIDCALL, D3DXMatrixDecompose(&vScale, &qRotation, &vTranslation, &mFlat));
}

TEST(D3DXMath, LookAtBuildsALeftHandedView) {
  D3DXMATRIX mView;
  const D3DXVECTOR3 vUp(0, 1, 0), vOrigin(0, 0, 0);
  const D3DXVECTOR3 vEyeBehind(0, 0, -5);
  // From z = -5, looking along +z with y up, the view axes match the world axes. The view is
  // therefore only a shift of +5 in z.
  D3DXMatrixLookAtLH(&mView, &vEyeBehind, &vOrigin, &vUp);
  D3DXMATRIX mExpected;
  D3DXMatrixTranslation(&mExpected, 0, 0, 5);
  ExpectMatrixNear(mExpected, mView);

  // From +x looking at the origin, world +z is on the viewer's right.
  const D3DXVECTOR3 vEyeRight(5, 0, 0);
  D3DXMatrixLookAtLH(&mView, &vEyeRight, &vOrigin, &vUp);
  // World +z becomes view x = 1, and the depth is the eye's distance of 5.
  ExpectVecNear(D3DXVECTOR3(1, 0, 5), Transform(D3DXVECTOR3(0, 0, 1), mView));
  ExpectVecNear(D3DXVECTOR3(0, 2, 5), Transform(D3DXVECTOR3(0, 2, 0), mView));
}

TEST(D3DXMath, ProjectionsMapDepthToZeroOne) {
  D3DXMATRIX mPerspective;
  // 90 degree field of view, aspect 2, near 1, far 101. _22 = cot(45 degrees) = 1 and _11 = _22 /
  // aspect = 0.5. _33 = far / (far - near) = 1.01 and _43 = -near * far / (far - near) = -1.01.
  // _34 = 1 copies view z into w.
  D3DXMatrixPerspectiveFovLH(&mPerspective, kQuarterTurn, 2.0f, 1.0f, 101.0f);
  EXPECT_NEAR(0.5f, mPerspective._11, kEps);
  EXPECT_NEAR(1.0f, mPerspective._22, kEps);
  EXPECT_NEAR(1.01f, mPerspective._33, kEps);
  EXPECT_NEAR(1.0f, mPerspective._34, kEps);
  EXPECT_NEAR(-1.01f, mPerspective._43, kEps);
  // After the divide by w, the near plane maps to depth 0 and the far plane to depth 1.
  EXPECT_NEAR(0.0f, Transform(D3DXVECTOR3(0, 0, 1), mPerspective).z, kEps);
  EXPECT_NEAR(1.0f, Transform(D3DXVECTOR3(0, 0, 101), mPerspective).z, kEps);
  // At depth 1 the 90 degree field of view reaches y = 1, and x = 2 at the 2:1 aspect.
  ExpectVecNear(D3DXVECTOR3(1, 1, 0), Transform(D3DXVECTOR3(2, 1, 1), mPerspective));
}

TEST(D3DXMath, UnprojectUsesViewportPixelsWithYDown) {
  // Viewport origin (10, 20), size 200 by 100, depth range 0 to 1.
  const D3DVIEWPORT9 viewport = {10, 20, 200, 100, 0.0f, 1.0f};
  // The expected values below show this projection spans x from -2 to 2, y from -1 to 1 and depth
  // from 0 to 10.
  const D3DXMATRIX mOrtho = OrthoProjection(4, 2, 0, 10);
  D3DXVECTOR3 vBack;
  const D3DXVECTOR3 vTopLeftPixel(10, 20, 0.5f), vBottomRightPixel(210, 120, 0);
  // The top-left pixel is the viewport origin, and y runs down, so it maps to x = -2 and y = +1.
  // Depth 0.5 maps to z = 5.
  ASSERT_NE(nullptr, D3DXVec3Unproject(&vBack, &vTopLeftPixel, &viewport, &mOrtho, nullptr, nullptr));
  ExpectVecNear(D3DXVECTOR3(-2, 1, 5), vBack);
  // The bottom-right pixel (10 + 200, 20 + 100) at depth 0 maps to (2, -1, 0).
  D3DXVec3Unproject(&vBack, &vBottomRightPixel, &viewport, &mOrtho, nullptr, nullptr);
  ExpectVecNear(D3DXVECTOR3(2, -1, 0), vBack);

  // A perspective camera with a world transform: a point projects and comes back.
  D3DXMATRIX mProjection, mView;
  D3DXMatrixPerspectiveFovLH(&mProjection, D3DX_PI / 4, 2.0f, 0.1f, 1000.0f);
  const D3DXVECTOR3 vEye(3, 4, -10), vAt(0, 1, 0), vUp(0, 1, 0);
  D3DXMatrixLookAtLH(&mView, &vEye, &vAt, &vUp);
  const D3DXMATRIX mWorld = RotationAboutY(0.7f);
  const D3DXVECTOR3 vPoint(0.5f, -0.25f, 2.0f);
  const D3DXVECTOR3 vScreen = ProjectToViewport(vPoint, viewport, mProjection, mView, mWorld);
  ASSERT_NE(nullptr, D3DXVec3Unproject(&vBack, &vScreen, &viewport, &mProjection, &mView, &mWorld));
  // The wider 1e-3 tolerance allows for float error through projection, view and world matrices
  // and their inverses.
  ExpectVecNear(vPoint, vBack, 1e-3f);

  // The screen centre at depth 0 unprojects to the near plane on the view axis.
  D3DXMATRIX mIdentity;
  D3DXMatrixIdentity(&mIdentity);
  // The viewport centre is (10 + 200 / 2, 20 + 100 / 2).
  const D3DXVECTOR3 vCentre(110, 70, 0);
  D3DXVec3Unproject(&vBack, &vCentre, &viewport, &mProjection, &mView, &mIdentity);
  D3DXVECTOR3 vLook = vAt - vEye;
  D3DXVec3Normalize(&vLook, &vLook);
  // The near plane lies 0.1 along the normalised look direction from the eye.
  ExpectVecNear(vEye + vLook * 0.1f, vBack, 1e-4f);

  D3DXMATRIX mFlat;
  D3DXMatrixScaling(&mFlat, 0, 1, 1);
  // A zero x scale makes the projection singular, so unprojecting returns null.
  EXPECT_EQ(nullptr, D3DXVec3Unproject(&vBack, &vCentre, &viewport, &mFlat, nullptr, nullptr));
}

TEST(D3DXMath, VectorHelpersHandleZeroAndTransformDirections) {
  D3DXVECTOR3 v;
  const D3DXVECTOR3 vZero(0, 0, 0), v345(3, 4, 0);
  D3DXVec3Normalize(&v, &vZero);
  // A zero vector normalises to zero.
  ExpectVecNear(vZero, v);
  D3DXVec3Normalize(&v, &v345);
  // Length 5, so (3, 4, 0) / 5.
  ExpectVecNear(D3DXVECTOR3(0.6f, 0.8f, 0), v);

  const D3DXVECTOR3 vX(1, 0, 0), vY(0, 1, 0);
  D3DXVec3Cross(&v, &vX, &vY);
  ExpectVecNear(D3DXVECTOR3(0, 0, 1), v);

  D3DXMATRIX mTranslate;
  D3DXMatrixTranslation(&mTranslate, 5, 6, 7);
  // As a point with w = 1, the vector picks up the full translation.
  D3DXVec3TransformCoord(&v, &vX, &mTranslate);
  ExpectVecNear(D3DXVECTOR3(6, 6, 7), v);
  D3DXVec3Lerp(&v, &vX, &vY, 0.25f);
  // The result is 0.75 * vX + 0.25 * vY.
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
  // Each distance is measured in units of vDir's length. In "front", the ray starts at z = -2 with
  // a direction of length 2, so it reaches z = 0 at a distance of 1. "from behind" hits too, so
  // neither side is culled. A point on the edge where u + v = 1 counts as a hit. "beside" has u +
  // v = 1.6. "pointing away" would need a negative distance. "parallel" lies in the triangle's own
  // plane.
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
    // Preset to -1 so the test can see that a hit writes every output.
    float fU = -1, fV = -1, fDist = -1;
    EXPECT_EQ(c.bHit ? TRUE : FALSE, D3DXIntersectTri(&p0, &p1, &p2, &c.vPos, &c.vDir, &fU, &fV, &fDist));
    if (c.bHit) {
      EXPECT_NEAR(c.fU, fU, kEps);
      EXPECT_NEAR(c.fV, fV, kEps);
      EXPECT_NEAR(c.fDist, fDist, kEps);
    }
  }
}

TEST(D3DXMath, BoundingBoxFollowsTheStride) {
  // Positions interleaved with normals, 24 bytes apart, as in a vertex buffer.
  struct SVertex {
    D3DXVECTOR3 vPosition, vNormal;
  };
  // The ±99 normals would widen the box if the stride were ignored and the normals were read as
  // positions.
  const SVertex aVertices[] = {
      {D3DXVECTOR3(1, 0, 3), D3DXVECTOR3(99, 99, 99)},
      {D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(-99, -99, -99)},
      {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(99, -99, 99)},
      {D3DXVECTOR3(-1, -2, -3), D3DXVECTOR3(-99, 99, -99)},
  };
  D3DXVECTOR3 vMin, vMax;
  // The stride of 24 bytes steps from one position to the next across the normal between them.
  ASSERT_EQ(S_OK, D3DXComputeBoundingBox(&aVertices[0].vPosition, 4, sizeof(SVertex), &vMin, &vMax));
  ExpectVecNear(D3DXVECTOR3(-1, -2, -3), vMin);
  ExpectVecNear(D3DXVECTOR3(1, 2, 3), vMax);

  // Null positions and a zero vertex count are both refused.
  EXPECT_EQ(D3DERR_INVALIDCALL, D3DXComputeBoundingBox(nullptr, 4, sizeof(SVertex), &vMin, &vMax));
  EXPECT_EQ(D3DERR_INVALIDCALL,
            D3DXComputeBoundingBox(&aVertices[0].vPosition, 0, sizeof(SVertex), &vMin, &vMax));
}

TEST(D3DXMath, ColoursPackAndClamp) {
  // ARGB 0xFF804020: alpha 0xFF, red 0x80 = 128, green 0x40, blue 0x20 = 32.
  const D3DXCOLOR color(0xFF804020u);
  EXPECT_NEAR(128 / 255.0f, color.r, kEps);
  EXPECT_NEAR(32 / 255.0f, color.b, kEps);
  EXPECT_EQ(0xFF804020u, DWORD(color));
  // Out-of-range channels clamp; halves round up.
  EXPECT_EQ(0xFFFF0080u, DWORD(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)));
  EXPECT_EQ(D3DCOLOR_ARGB(0x11, 0x22, 0x33, 0x44), 0x11223344u);
}
