// CMyTransformObject motion over frames: easing by type, the seam, springs, drags, joints, paths and effects.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/SceneTestSupport.h"

namespace {

constexpr float kPi = D3DX_PI;
// fCurrentAngle of a turned part is in radians, so expected angles written in degrees pass through
// this.
float Rad(float fDegrees) { return fDegrees * 2.0f * kPi / 360.0f; }

// A room with one joint (and a child carried by it) per test, bound to device copy 0.
class MotionTest : public ::testing::Test {
 protected:
  // SetMonitorLayout(true, 1) leaves one device copy in use; the joint carries the clickable mesh
  // Part_Wheel, and Part_Glow carries Part_Fire for the effect and glow tests.
  MotionTest() {
    m_App.Config().bIgnoreIfNotFound = true;
    m_Container.SetMonitorLayout(true, 1);
    m_pRoom = m_Tree.Add("Room");
    m_pJoint = m_Tree.Add("Part_j", m_pRoom, "Part_Wheel");
    m_pChild = m_Tree.Add("Part_Child", m_pJoint);
    m_pGlow = m_Tree.Add("Part_Glow", m_pRoom, "Part_Fire");
  }
  // Joint and clickable are fixed so every test binds the same frames; binding right after adding
  // lets clicks and frames reach the object.
  CMyTransformObject* Make(STransformEntry entry) {
    entry.sJointName = "Part_j";
    entry.sClickable1 = "Part_Wheel";
    CMyTransformObject* p = AddEntry(m_Container, entry);
    m_Container.BindFrames(m_Tree.Root(), 0);
    return p;
  }
  // One frame as the mesh entity runs it: fresh combined matrices, then the objects' update.
  void Frame(float fSeconds) {
    for (SMeshFrame* p : {m_pRoom, m_pJoint, m_pChild, m_pGlow}) D3DXMatrixIdentity(&p->mCombined);
    // The child sits one unit along Z, so a turn of the joint shows up as a move of the child.
    D3DXMatrixTranslation(&m_pChild->mCombined, 0.0f, 0.0f, 1.0f);
    m_Container.UpdateFrame(fSeconds);
  }

  CSceneTestApp m_App;
  CFrameTree m_Tree;
  CMyTransformObjectContainter m_Container{true};
  SMeshFrame *m_pRoom, *m_pJoint, *m_pChild, *m_pGlow;
};

}  // namespace

TEST_F(MotionTest, EasesUpToTwoStepsPerFrameAndSnapsToTheTarget) {
  STransformEntry entry;
  entry.eType = MTO_TYPE_TERMOMETR;
  entry.eState = MTO_STATE_UNUSED;
  entry.afAngles = Angles({});
  entry.fTOSpeed = 1.0f;
  CMyTransformObject* p = Make(entry);
  struct SCase {
    float fStart, fTarget, fAfter;
  } aCases[] = {
      {0.0f, 1.5f, 1.5f}, {0.0f, 5.0f, 1.0f}, {5.0f, 0.0f, 4.0f}, {2.0f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}};
  // With speed 1 and one second the step is 1: a target 1.5 away is reached at once, one 5 away is
  // approached by exactly one step in either direction, and a matching target stays put.
  for (const SCase& c : aCases) {
    p->fStateValue = c.fTarget;
    p->fCurrentAngle = c.fStart;
    p->AdvanceMotion(1.0f);
    EXPECT_FLOAT_EQ(p->fCurrentAngle, c.fAfter) << c.fStart << " -> " << c.fTarget;
  }
}

TEST_F(MotionTest, ValveTurnsStepByStepAndReportsTheStateOnceReached) {
  CRecordingTable table;
  STransformEntry entry;
  entry.afAngles = Angles({0, 90});
  entry.fTOSpeed = 1.0f;  // radians per second
  CMyTransformObject* p = Make(entry);
  m_Container.SetState("Part_j", 1, 0.0f, -1);

  // At 1 radian per second, half a second turns the wheel 0.5 rad.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p->fCurrentAngle, 0.5f);
  m_Container.UpdateDataTable(&table, "Module");
  EXPECT_TRUE(table.Take().empty());  // 28.6 degrees: still closed
  Frame(0.5f);                        // 57.3 degrees: past half a step
  m_Container.UpdateDataTable(&table, "Module");
  EXPECT_EQ(table.Take(), (std::vector<STableCall>{{"SetStateByObject", "Part_j", false, 1.0},
                                                   {"OnObjectButtonsPressed", "Part_j"}}));
  // The last second would pass 90 degrees, but the angle stops on it, and no second report
  // follows.
  Frame(1.0f);
  EXPECT_FLOAT_EQ(p->fCurrentAngle, Rad(90));
  m_Container.UpdateDataTable(&table, "Module");
  EXPECT_TRUE(table.Take().empty());

  // The joint is turned about Y and its child carried along.
  EXPECT_NEAR(m_pJoint->mCombined._11, 0.0f, 1e-6);
  EXPECT_NEAR(m_pJoint->mCombined._13, -1.0f, 1e-6);
  // The child's offset (0, 0, 1), turned 90 degrees about Y, lands at (1, 0, 0).
  EXPECT_NEAR(m_pChild->mCombined._41, 1.0f, 1e-6);
  EXPECT_NEAR(m_pChild->mCombined._43, 0.0f, 1e-6);
}

TEST_F(MotionTest, RotationThroughTheSeamTakesTheShortWay) {
  STransformEntry entry;
  entry.eType = MTO_TYPE_DIAL;
  entry.eState = MTO_STATE_UNUSED;
  entry.bRotation360deg = true;
  entry.fTOSpeed = 0.2f;
  CMyTransformObject* p = Make(entry);
  p->fStateValue = -3.0f * 360.0f / (2.0f * kPi);  // target -3.0 rad
  p->fCurrentAngle = 3.0f;
  // From 3 rad the short way to -3 rad goes up through pi: one step of 0.2 gives 3.2, the target,
  // about 3.28 past the seam, is then within a step, so the angle lands on it and is stored as -3.
  p->AdvanceMotion(1.0f);
  EXPECT_NEAR(p->fCurrentAngle, 3.2f, 1e-5);
  p->AdvanceMotion(1.0f);
  EXPECT_NEAR(p->fCurrentAngle, -3.0f, 1e-5);
}

TEST_F(MotionTest, SpeedRulesOfFansAndIndicatorLights) {
  struct SCase {
    int eType;
    float fTOSpeed;
    float fExpectedStep;
  } aCases[] = {{MTO_TYPE_FAN, 2.0f, 20.0f},
                {MTO_TYPE_FAN, 3.0f, 3.0f},
                {MTO_TYPE_RPM_LIGHTS, 1.0f, 100.0f},
                {MTO_TYPE_SYNCHRO_LIGHTS, 7.0f, 100.0f}};
  // A fan at speed 2 moves 20 units a second, but at speed 3 it moves 3, and both light types move
  // 100 a second whatever their speed; the targets are far enough that no case snaps.
  for (const SCase& c : aCases) {
    STransformEntry entry;
    // The names J0 to J3 keep the objects apart; they are never bound, since AdvanceMotion is
    // called directly.
    entry.sJointName = "J" + std::to_string(&c - aCases);
    entry.eType = c.eType;
    entry.eState = MTO_STATE_UNUSED;
    entry.fTOSpeed = c.fTOSpeed;
    CMyTransformObject* p = AddEntry(m_Container, entry);
    p->fStateValue = c.eType == MTO_TYPE_FAN ? 100.0f : -25000.0f;  // far targets
    p->fCurrentAngle = 0.0f;
    p->AdvanceMotion(0.1f);
    // Lights head for a negative target, so only the size of the move is checked.
    EXPECT_NEAR(std::fabs(p->fCurrentAngle), c.fExpectedStep * 0.1f, 1e-4) << "case " << (&c - aCases);
  }
}

TEST_F(MotionTest, SpringReturnWaitsForTheReleaseAndItsDelay) {
  STransformEntry entry;
  entry.eType = MTO_TYPE_SWITCH_CUSTOM;
  entry.afAngles = Angles({0, 90, 180});
  entry.bReturningTo0State = true;
  entry.fValueScale = 0.5f;
  CMyTransformObject* p = Make(entry);
  // Pointer at b = 90 (straight to the right on face 1): state 1.
  m_Container.OnObjectClicked("Part_Wheel", 1.0f, 0.5f, 1, 0, false);
  ASSERT_EQ(p->eState, 1);
  ASSERT_TRUE(p->m_bBeingOperated);
  // The return delay counts from the press: released at 0.3 s, the switch is still in 1 at 0.4 s
  // and back at 0 by 0.55 s, and after a one-second hold it returns within 0.01 s of the release.
  Frame(0.3f);
  m_Container.ReleaseDraggedObject();
  Frame(0.1f);
  EXPECT_EQ(p->eState, 1);
  Frame(0.15f);
  EXPECT_EQ(p->eState, 0);
  EXPECT_TRUE(p->m_bStateChanged);

  // Held past its delay, the switch returns only after the release.
  m_Container.OnObjectClicked("Part_Wheel", 1.0f, 0.5f, 1, 0, false);
  Frame(1.0f);
  EXPECT_EQ(p->eState, 1);
  m_Container.ReleaseDraggedObject();
  Frame(0.01f);
  EXPECT_EQ(p->eState, 0);
}

TEST_F(MotionTest, DraggedLeverEasesForATenthOfASecondThenFollowsExactly) {
  STransformEntry entry;
  entry.eType = MTO_TYPE_DIAL_LEVER;
  entry.eState = MTO_STATE_UNUSED;
  entry.fTOSpeed = 1.0f;
  CMyTransformObject* p = Make(entry);
  m_Container.OnObjectClicked("Part_Wheel", 0.5f, 0.0f, 1, 0, false);  // Y = 0: full negative travel
  const float fTarget = p->ComputeStateAngle(p->eType, -1);
  ASSERT_FLOAT_EQ(fTarget, -1.0f);  // the value is clamped to the lever's lower end, -10
  // For the first tenth of a second the lever eases at speed 1 and reaches -0.05 rad; once 0.11 s
  // have passed it lands on its target instead of taking another step.
  Frame(0.05f);
  EXPECT_NEAR(p->fCurrentAngle, -0.05f, 1e-6);
  Frame(0.06f);
  EXPECT_FLOAT_EQ(p->fCurrentAngle, fTarget);
  m_Container.OnObjectClicked("Part_Wheel", 0.5f, 0.5f, 1, 0, true);  // dragged to the middle
  // While dragged it follows the pointer within a single frame.
  Frame(0.01f);
  EXPECT_FLOAT_EQ(p->fCurrentAngle, 0.0f);
  m_Container.ReleaseDraggedObject();
  // Unlike a dial, a lever stops being operated on release.
  EXPECT_FALSE(p->m_bBeingOperated);
}

TEST_F(MotionTest, ThermometerShiftsAlongItsMoveAxisWithoutTurning) {
  STransformEntry entry;
  entry.eType = MTO_TYPE_TERMOMETR;
  entry.eState = MTO_STATE_UNUSED;
  entry.afAngles = Angles({});
  entry.fThreadLength = 0.01f;
  entry.fStateValue = 30.0f;
  entry.fValueScale = 2.0f;
  entry.fZeroStateValue = 5.0f;
  entry.eMove = Z_TRANSFORM;
  Make(entry);
  Frame(0.0f);
  // The joint is shifted 0.65 along Z, 65 thread lengths of 0.01, and the child is carried with it
  // to 1.65.
  EXPECT_NEAR(m_pJoint->mCombined._43, 0.01f * 65.0f, 1e-5);
  EXPECT_FLOAT_EQ(m_pJoint->mCombined._11, 1.0f);
  EXPECT_NEAR(m_pChild->mCombined._43, 1.0f + 0.65f, 1e-5);
}

TEST_F(MotionTest, PartMovedByStateTravelsAlongItsSegments) {
  STransformEntry entry;
  entry.eType = MTO_TYPE_MOVE_BY_STATE;
  // Three segments of three components each: (1, 0, 0), (0, 2, 0) and (0, 0, 4).
  entry.afAngles = Angles({1, 0, 0, 0, 2, 0, 0, 0, 4});
  entry.eState = MTO_STATE_0;
  CMyTransformObject* p = Make(entry);
  struct SCase {
    float x;
    D3DXVECTOR3 vAt;
  } aCases[] = {{0.0f, {0, 0, 0}},     {1.0f, {-1, 0, 0}}, {2.5f, {-1, -2, -2}}, {3.0f, {-1, -2, -4}},
                {-0.5f, {0.5f, 0, 0}}, {-1.0f, {0, 0, 0}}, {-3.7f, {0, 0, 0}}};
  // The position is minus the segments passed and the passed fraction of the current one: 2.5
  // covers the first two in full and half of (0, 0, 4), giving (-1, -2, -2); between 0 and -1 it
  // moves back along the first segment, and at -1 or below it rests at the origin.
  for (const SCase& c : aCases) {
    p->fCurrentAngle = c.x;
    p->fTOSpeed = 0.0f;  // the part stays where it is put
    Frame(0.0f);
    EXPECT_NEAR(m_pJoint->mCombined._41, c.vAt.x, 1e-5) << c.x;
    EXPECT_NEAR(m_pJoint->mCombined._42, c.vAt.y, 1e-5) << c.x;
    EXPECT_NEAR(m_pJoint->mCombined._43, c.vAt.z, 1e-5) << c.x;
    EXPECT_FLOAT_EQ(m_pJoint->mCombined._11, 1.0f);  // no rotation
  }
  // The scene default state -1 reaches a position below the first segment: the part stays at rest.
  p->eState = MTO_STATE_UNUSED;
  p->fTOSpeed = 100.0f;
  // Speed 100 would carry it much further, but the angle stops at -1.
  Frame(1.0f);
  EXPECT_FLOAT_EQ(p->fCurrentAngle, -1.0f);
  EXPECT_FLOAT_EQ(m_pJoint->mCombined._41, 0.0f);
}

TEST_F(MotionTest, EffectsEaseTheirIntensityAndTurnTowardsTheCamera) {
  STransformEntry entry;
  entry.eType = MTO_TYPE_EFFECT_FIRE;
  entry.eState = MTO_STATE_UNUSED;
  entry.sGlow1 = "Part_Fire";
  entry.afAngles = Angles({0.7f, 0.2f});
  entry.fDestFXValue = 0.39f;
  entry.fTOSpeed = 10.0f;
  entry.eRotation = Y_TRANSFORM;
  CMyTransformObject* p = Make(entry);
  ASSERT_EQ(p->m_pGlow1Frame[0], m_pGlow);
  m_Container.SetCameraPosition(1.0f, 0.0f, -1.0f);
  // Speed 10 for one second brings the intensity to 0.39; the glow frame takes kind 1 and its two
  // colour strengths from the step angles 0.7 and 0.2.
  Frame(1.0f);
  EXPECT_FLOAT_EQ(p->fCurrentFXValue, 0.39f);
  EXPECT_EQ(m_pGlow->iEffectKind, 1);
  EXPECT_FLOAT_EQ(m_pGlow->fEffectSize, 0.0f);
  EXPECT_FLOAT_EQ(m_pGlow->fNoiseSize, 1.0f);
  EXPECT_FLOAT_EQ(m_pGlow->fColor1Strength, 0.7f);
  EXPECT_FLOAT_EQ(m_pGlow->fColor2Strength, 0.2f);
  // Camera at d = (1, 0, -1): theta = atan(1 / -1) = -45 degrees about Y.
  EXPECT_NEAR(m_pJoint->mCombined._11, std::cos(-kPi / 4), 1e-6);
  EXPECT_NEAR(m_pJoint->mCombined._13, -std::sin(-kPi / 4), 1e-6);

  // An intensity of 2 sets both the effect size and the noise size to 2.
  p->fDestFXValue = 2.0f;
  Frame(1.0f);
  EXPECT_FLOAT_EQ(m_pGlow->fEffectSize, 2.0f);
  EXPECT_FLOAT_EQ(m_pGlow->fNoiseSize, 2.0f);
  p->fDestFXValue = 0.5f;
  Frame(1.0f);
  EXPECT_FLOAT_EQ(m_pGlow->fNoiseSize, 2.0f);  // never decreases

  // A camera straight above leaves the billboard unturned instead of filling it with NaN.
  m_Container.SetCameraPosition(0.0f, 5.0f, 0.0f);
  // fStateValue and fCurrentAngle are zeroed, so any turn left would come from the camera alone.
  p->fStateValue = 0.0f;
  p->fCurrentAngle = 0.0f;
  Frame(1.0f);
  EXPECT_FLOAT_EQ(m_pJoint->mCombined._11, 1.0f);
}

TEST_F(MotionTest, GlowRequestsReachEveryDeviceCopyInUse) {
  CFrameTree second;
  SMeshFrame* pRoom2 = second.Add("Room");
  second.Add("Part_j", pRoom2, "Part_Wheel");
  SMeshFrame* pGlow2 = second.Add("Part_Glow", pRoom2, "Part_Fire");
  // With two copies in use and the second tree bound as copy 1, the glow request reaches Part_Glow
  // in both trees.
  m_Container.SetMonitorLayout(true, 2);
  STransformEntry entry;
  entry.sGlow1 = "Part_Fire";
  Make(entry);
  m_Container.BindFrames(second.Root(), 1);
  m_Container.GlowClickableObject("Part_Wheel", 0);
  EXPECT_TRUE(m_pGlow->bGlowRequest);
  EXPECT_TRUE(pGlow2->bGlowRequest);

  // With 3D on all but the last monitor only the first copy is in use.
  m_pGlow->bGlowRequest = pGlow2->bGlowRequest = false;
  m_Container.SetMonitorLayout(false, 2);
  m_Container.GlowClickableObject("Part_Wheel", 0);
  EXPECT_TRUE(m_pGlow->bGlowRequest);
  EXPECT_FALSE(pGlow2->bGlowRequest);
}
