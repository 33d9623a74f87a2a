// Tests of the free camera: steps, turns that add up or replace, level axes and the view matrix.
#include "framework/CFreeCamera.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Yaw of the look vector about the world up axis, positive to the right.
float YawOf(const D3DXVECTOR3& v) { return std::atan2(v.x, v.z); }

// Checks CFreeCamera by its effects: the position after one move, the look direction after turns,
// and the view matrix compared with D3DXMatrixLookAtLH. Most turns are stored as a pending yaw and
// pitch that BuildViewMatrix applies, so the turn tests build before reading GetLook, and some
// read the pending fields directly. Moves are parameterised by a member pointer, so one test body
// covers each direction and step size. Results are compared within a tolerance because the camera
// works in float.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float fTolerance = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], fTolerance) << "element " << r << c;
}

}  // namespace

TEST(CFreeCamera, NewCameraBuildsTheIdentityView) {
  // A new camera sits at the origin looking down +z with y up, which gives the identity view.
  CFreeCamera camera;
  D3DXMATRIX mView, mIdentity;
  camera.BuildViewMatrix(&mView);
  ExpectMatrixNear(mView, *D3DXMatrixIdentity(&mIdentity));
}

TEST(CFreeCamera, ViewMatrixMatchesLookAtOfItsPositionAndDirection) {
  CFreeCamera camera;
  camera.SetPositionAndLook(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(1, -0.5f, 2));
  D3DXMATRIX mView, mLookAt;
  camera.BuildViewMatrix(&mView);
  // The look passed in was not unit length; m_vLook is used because the camera normalises it.
  const D3DXVECTOR3 vEye(1, 2, 3), vAt = vEye + camera.m_vLook, vUp(0, 1, 0);
  D3DXMatrixLookAtLH(&mLookAt, &vEye, &vAt, &vUp);
  ExpectMatrixNear(mView, mLookAt);
}

struct SMoveCase {
  const char* szName;
  // Every move takes the fine and very fine flags, in that order.
  void (CFreeCamera::*pfnMove)(bool, bool);
  bool bFine, bVeryFine;
  D3DXVECTOR3 vExpected;  // from the origin with the camera's axes of a new camera
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const SMoveCase& c, std::ostream* os) { *os << c.szName; }

class CFreeCameraMoves : public ::testing::TestWithParam<SMoveCase> {};

TEST_P(CFreeCameraMoves, MoveOneStepAlongTheCameraAxes) {
  const SMoveCase& c = GetParam();
  CFreeCamera camera;
  (camera.*c.pfnMove)(c.bFine, c.bVeryFine);
  EXPECT_NEAR(camera.GetPosition().x, c.vExpected.x, 1e-7f);
  EXPECT_NEAR(camera.GetPosition().y, c.vExpected.y, 1e-7f);
  EXPECT_NEAR(camera.GetPosition().z, c.vExpected.z, 1e-7f);
}

// The cases pin the step sizes: 0.06 normally, 0.006 fine, 0.00012 fine and very fine, and a full
// step for very fine alone.
INSTANTIATE_TEST_SUITE_P(
    Steps, CFreeCameraMoves,
    ::testing::Values(SMoveCase{"Forward", &CFreeCamera::MoveForward, false, false, {0, 0, 0.06f}},
                      SMoveCase{"ForwardFine", &CFreeCamera::MoveForward, true, false, {0, 0, 0.006f}},
                      SMoveCase{"ForwardVeryFine", &CFreeCamera::MoveForward, true, true, {0, 0, 0.00012f}},
                      SMoveCase{
                          "VeryFineAloneIsAFullStep", &CFreeCamera::MoveForward, false, true, {0, 0, 0.06f}},
                      SMoveCase{"Backward", &CFreeCamera::MoveBackward, false, false, {0, 0, -0.06f}},
                      SMoveCase{"Left", &CFreeCamera::MoveLeft, false, false, {-0.06f, 0, 0}},
                      SMoveCase{"Right", &CFreeCamera::MoveRight, true, false, {0.006f, 0, 0}},
                      SMoveCase{"Up", &CFreeCamera::MoveUp, false, false, {0, 0.06f, 0}},
                      SMoveCase{"Down", &CFreeCamera::MoveDown, false, false, {0, -0.06f, 0}}),
    [](const ::testing::TestParamInfo<SMoveCase>& info) { return std::string(info.param.szName); });

TEST(CFreeCamera, TurnsLeftAddUpWhileTurnsRightReplace) {
  CFreeCamera left, right;
  D3DXMATRIX mView;
  left.TurnLeft(true);
  left.TurnLeft(true);
  left.BuildViewMatrix(&mView);
  // Two fine left turns add up to -0.018 rad, negative being left as YawOf measures it.
  EXPECT_NEAR(YawOf(left.GetLook()), -2 * 0.009f, 1e-6f);

  right.TurnRight(true);
  right.TurnRight(true);
  right.BuildViewMatrix(&mView);
  // The second fine right turn replaced the first, leaving a single 0.009.
  EXPECT_NEAR(YawOf(right.GetLook()), 0.009f, 1e-6f);

  CFreeCamera coarse;
  coarse.TurnLeft(false);
  coarse.BuildViewMatrix(&mView);
  // A coarse turn is four fine steps, 0.036 rad.
  EXPECT_NEAR(YawOf(coarse.GetLook()), -4 * 0.009f, 1e-6f);
  // Building applies the pending yaw and clears it.
  EXPECT_EQ(coarse.m_fPendingYaw, 0.0f);
}

TEST(CFreeCamera, PitchKeepsTheRightAxisHorizontal) {
  CFreeCamera camera;
  D3DXMATRIX mView;
  camera.SetPendingTurn(20, -30);  // yaw right, pitch up
  camera.BuildViewMatrix(&mView);
  camera.BuildViewMatrix(&mView);
  // The right axis keeps y at 0, so pitching never rolls the camera.
  EXPECT_NEAR(camera.m_vRight.y, 0.0f, 1e-6f);
  EXPECT_GT(camera.GetLook().y, 0.0f) << "a negative pitch tilts the view up";
  const D3DXVECTOR3 vLook = camera.GetLook();
  // Look stays unit length and at right angles to up after a combined yaw and pitch.
  EXPECT_NEAR(std::sqrt(D3DXVec3Dot(&vLook, &vLook)), 1.0f, 1e-5f);
  EXPECT_NEAR(D3DXVec3Dot(&camera.m_vUp, &camera.GetLook()), 0.0f, 1e-5f);
}

TEST(CFreeCamera, TurnAndBuildYawsAtOnceAndPitchesAtTheNextBuild) {
  CFreeCamera camera;
  // TurnAndBuild scales each unit by 349/180 of the fine step: 0.009 * 349 / 180 is about 0.01745
  // rad.
  const float fAngle = float(0.009 * 349.0 / 180.0);
  camera.TurnAndBuild(1, 1);
  EXPECT_NEAR(YawOf(camera.GetLook()), fAngle, 1e-6f);
  // Yaw is applied at once while pitch is only stored, so the look stays level.
  EXPECT_NEAR(camera.GetLook().y, 0.0f, 1e-6f);
  EXPECT_EQ(camera.m_fPendingYaw, 0.0f);
  EXPECT_FLOAT_EQ(camera.m_fPendingPitch, fAngle);

  D3DXMATRIX mView;
  camera.BuildViewMatrix(&mView);
  // The pitch is recovered from the look's height with asin.
  EXPECT_NEAR(std::asin(-camera.GetLook().y), fAngle, 1e-5f) << "a positive pitch tilts the view down";
}

TEST(CFreeCamera, PendingTurnFactors) {
  CFreeCamera camera;
  camera.SetPendingTurn(2, -1);
  // SetPendingTurn scales by 333/180 of the fine step: 0.009 * 2 * 333 / 180 is about 0.0333 rad.
  EXPECT_FLOAT_EQ(camera.m_fPendingYaw, float(0.009 * 2 * 333.0 / 180.0));
  EXPECT_FLOAT_EQ(camera.m_fPendingPitch, float(0.009 * -1 * 333.0 / 180.0));
  camera.TurnByDelta(10, -4);
  // TurnByDelta scales by one half instead: 10 gives 0.045 rad.
  EXPECT_FLOAT_EQ(camera.m_fPendingYaw, float(0.009 * 10 * 0.5));
  EXPECT_FLOAT_EQ(camera.m_fPendingPitch, float(0.009 * -4 * 0.5));
}

TEST(CFreeCamera, SetPositionAndLookLeavesATinyPitchAndNoYaw) {
  CFreeCamera camera;
  camera.TurnRight(false);
  camera.SetPositionAndLook(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(3, 0, 0));
  // The pending yaw from TurnRight is dropped, and only a pitch of 1e-11 is left.
  EXPECT_EQ(camera.m_fPendingYaw, 0.0f);
  EXPECT_FLOAT_EQ(camera.m_fPendingPitch, 1e-11f);
  EXPECT_NEAR(camera.GetLook().x, 1.0f, 1e-6f);
  // Looking down +x with y up, the left-handed right axis is -z.
  EXPECT_NEAR(camera.m_vRight.z, -1.0f, 1e-6f);
}
