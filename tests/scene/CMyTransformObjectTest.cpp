// CMyTransformObject: state-angle table, target angles by type, the reached state, reports and persistence.
#include <gtest/gtest.h>

#include <cmath>

#include <boost/property_tree/ptree.hpp>

#include "tests/support/SceneTestSupport.h"

using boost::property_tree::ptree;

namespace {

// Rad turns degrees into radians with D3DX_PI, so Rad(90) = 90 * 2 * pi / 360 = pi / 2; expected
// angles below are written in degrees through it.
constexpr float kPi = D3DX_PI;
float Rad(float fDegrees) { return fDegrees * 2.0f * kPi / 360.0f; }

class CMyTransformObjectTest : public ::testing::Test {
 protected:
  // Make adds the entry to the fixture's container and returns the object the container built for
  // it, so each test reads and pokes that object directly.
  CMyTransformObject* Make(const STransformEntry& entry) { return AddEntry(m_Container, entry); }
  CMyTransformObjectContainter m_Container{true};
};

}  // namespace

// Each case gives the angle list, the number of states the object should count and half the step
// between them: {0, 90, 180} counts 3 with half step 45, a single 60 counts 2 with half step 30,
// sixteen equal angles count 16 with half step 0, and the fifteen numbers of the move-by-state
// case count 6 with half step 0.5.
TEST_F(CMyTransformObjectTest, StateAngleTableCountsAnglesBeforeTheEndMarker) {
  struct SCase {
    int eType;
    std::vector<float> afAngles;
    int iCount;
    float fHalfStep;
  } aCases[] = {
      {MTO_TYPE_VALVE_CUSTOM, Angles({0, 90, 180}), 3, 45.0f},
      {MTO_TYPE_VALVE_CUSTOM, Angles({60}), 2, 30.0f},  // one angle: a second state at 0
      {MTO_TYPE_VALVE_CUSTOM, Angles({}), 0, 0.0f},
      {MTO_TYPE_VALVE_CUSTOM, std::vector<float>(16, 5.0f), 16, 0.0f},
      {MTO_TYPE_MOVE_BY_STATE, Angles({1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2}), 6, 0.5f},
  };
  for (const SCase& c : aCases) {
    STransformEntry entry;
    entry.eType = c.eType;
    entry.afAngles = c.afAngles;
    // The case index from the pointer difference gives every object its own joint name ("J0",
    // "J1", ...) and names the failing case in the messages.
    entry.sJointName = "J" + std::to_string(&c - aCases);
    CMyTransformObject* p = Make(entry);
    EXPECT_EQ(p->m_iStateAngleCount, c.iCount) << entry.sJointName;
    EXPECT_FLOAT_EQ(p->m_fHalfStateStep, c.fHalfStep) << entry.sJointName;
    // Whatever the list length, no slot of the state table may still hold -1000 after
    // construction.
    for (float f : p->fStateAngle) EXPECT_NE(f, -1000.0f);
  }
}

// Worked numbers: the gauge gives -0.5 * pi * 3 / 2 for value 125, the thermometer gives 4 * 2 + 1
// = 9, the dial gives Rad(45 * 1 + 5), move-by-state gives 3 * 2 + 0.5 = 6.5, and the slow-speed
// lever at 9.1 gives 9.1 / 0.91 = 10, then -(10 - 2.2) / 10 = -0.78, with negative values further
// scaled by 1.15 at -1 and 1.4 at -2.
TEST_F(CMyTransformObjectTest, TargetAngleFollowsTheTypeRule) {
  struct SCase {
    int eType;
    int eState;
    float v, s, z;
    float fExpected;
  } aCases[] = {
      {MTO_TYPE_VALVE_CUSTOM, 1, 0, 1, 10, Rad(90)},  // the offset is ignored here
      {MTO_TYPE_DAMAGED, 2, 0, 1, 0, Rad(180)},
      {MTO_TYPE_GAJGER, -1, 125, 1, 0, -0.5f * kPi * 3.0f / 2.0f},
      {MTO_TYPE_BONE, -1, 100, 2, 50, -kPi * 3.0f / 2.0f},
      {MTO_TYPE_SWITCH_CUSTOM, 1, 0, 1, 10, -Rad(100)},
      {MTO_TYPE_FAN, -1, 1.5f, 1, 0, -3.0f * kPi},
      {MTO_TYPE_TERMOMETR, -1, 4, 2, 1, 9.0f},
      {MTO_TYPE_DIAL, -1, 45, 1, 5, Rad(50)},
      {MTO_TYPE_EFFECT_FIRE, -1, 30, 1, 0, Rad(30)},
      {MTO_TYPE_DIAL2, -1, 50, 1, 0, Rad(-(172.0f - 173.0f))},
      {MTO_TYPE_DIAL_LEVER, -1, 4, 1, 1, 0.5f},
      {MTO_TYPE_DIAL_CUSTOM, -1, 0, 1, 0, Rad(172)},
      {MTO_TYPE_DIAL_CUSTOM, -1, 100, 1, 0, Rad(-172)},
      {MTO_TYPE_LOWSPEEDENG_LEVER, -1, 9.1f, 1, 0, -(10.0f - 2.2f) / 10.0f},
      {MTO_TYPE_LOWSPEEDENG_LEVER, -1, -1, 1, 0, -((-1.0f / 0.91f) - 2.2f) / 10.0f * 1.15f},
      {MTO_TYPE_LOWSPEEDENG_LEVER, -1, -2, 1, 0, -((-2.0f / 0.91f) - 2.2f) / 10.0f * 1.4f},
      {MTO_TYPE_SZYBER_LEVER, -1, 25, 1, 0, 1.2f},
      {MTO_TYPE_MOVE_BY_STATE, 3, 0, 2, 0.5f, 6.5f},
  };
  for (const SCase& c : aCases) {
    STransformEntry entry;
    entry.sJointName = "J" + std::to_string(&c - aCases);
    entry.eType = c.eType;
    entry.eState = c.eState;
    entry.fStateValue = c.v;
    entry.fValueScale = c.s;
    entry.fZeroStateValue = c.z;
    // All cases share the table {0, 90, 180}, so table-driven types map state 1 to 90 degrees and
    // state 2 to 180; the switch case adds its offset and negates, giving -Rad(90 + 10).
    entry.afAngles = Angles({0, 90, 180});
    CMyTransformObject* p = Make(entry);
    // A tolerance of 1e-5 is used because the expected values are built by a different order of
    // float operations than the object's.
    EXPECT_NEAR(p->ComputeStateAngle(c.eType, c.eState), c.fExpected, 1e-5) << "case " << (&c - aCases);
    // A new object starts in its target pose.
    EXPECT_NEAR(p->fCurrentAngle, c.fExpected, 1e-5) << "case " << (&c - aCases);
  }
}

TEST_F(CMyTransformObjectTest, StatesOutsideTheTableHaveNoAngleAndThePartStaysPut) {
  for (int eType : {MTO_TYPE_VALVE_CUSTOM, MTO_TYPE_DAMAGED, MTO_TYPE_SWITCH_CUSTOM}) {
    STransformEntry entry;
    entry.sJointName = "J" + std::to_string(eType);
    entry.eType = eType;
    entry.eState = MTO_STATE_UNUSED;  // the scene description's default
    entry.afAngles = Angles({30, 90});
    CMyTransformObject* p = Make(entry);
    // With the unused state the object has no table angle to start in, so it starts at 0.
    EXPECT_FLOAT_EQ(p->fCurrentAngle, 0.0f);
    // 0.25 marks the current angle; each state below 0, at or past the two-entry table, or far
    // past 16, must return this angle unchanged.
    p->fCurrentAngle = 0.25f;
    for (int iState : {-2, -1, 2, 15, 16, 1000}) EXPECT_FLOAT_EQ(p->ComputeStateAngle(eType, iState), 0.25f);
  }
}

TEST_F(CMyTransformObjectTest, CopiedStatesAndValuesComeFromTheNamedObject) {
  STransformEntry source;
  source.sJointName = "Source_j";
  source.afAngles = Angles({0, 90, 180, 270});
  CMyTransformObject* pSource = Make(source);

  // The reversed object takes its state from Source_j with offset -1: the source at 0, 90 and 180
  // degrees yields 270, 180 and 90, the mirrored entries of the four-angle table.
  STransformEntry reversed = source;
  reversed.sJointName = "Reversed_j";
  reversed.sCopyFrom = "Source_j";
  reversed.iCopyStateFromOffset = -1;
  CMyTransformObject* pReversed = Make(reversed);
  const float afExpected[] = {Rad(270), Rad(180), Rad(90)};
  for (int h = 0; h < 3; ++h) {
    pSource->fCurrentAngle = Rad(90.0f * h);
    EXPECT_NEAR(pReversed->ComputeStateAngle(MTO_TYPE_VALVE_CUSTOM, 0), afExpected[h], 1e-5) << h;
  }

  STransformEntry follower;
  follower.sJointName = "Follower_j";
  follower.eType = MTO_TYPE_DIAL;
  // The follower's value is the source's current angle: 1.0 * scale 2 + offset 0.5 = 2.5.
  follower.sCopyValueFrom = "Source_j";
  follower.fValueScale = 2.0f;
  follower.fZeroStateValue = 0.5f;
  CMyTransformObject* pFollower = Make(follower);
  pSource->fCurrentAngle = 1.0f;
  EXPECT_FLOAT_EQ(pFollower->ComputeStateAngle(MTO_TYPE_DIAL, -1), 2.5f);

  // An object without copy sources (stored as "no name" by the container) is not frozen at its
  // offset, even when a nameless object exists.
  STransformEntry nameless;
  // An object with an empty joint name sits in the container beside the dial that has no copy
  // source.
  nameless.sJointName = "";
  Make(nameless);
  STransformEntry dial;
  dial.sJointName = "Dial_j";
  dial.eType = MTO_TYPE_DIAL;
  dial.fStateValue = 90.0f;
  CMyTransformObject* pDial = Make(dial);
  EXPECT_STREQ(pDial->sCopyStateValueFrom, "no name");
  // The dial still reaches its own value, 90 * 1 + 0 = 90 degrees, instead of taking an angle from
  // the nameless object.
  EXPECT_FLOAT_EQ(pDial->fCurrentAngle, Rad(90));
}

TEST_F(CMyTransformObjectTest, ValveReportsAStateOnlyWithinHalfAStepOfItsAngle) {
  STransformEntry entry;
  entry.afAngles = Angles({0, 90});
  // With angles {0, 90} the half step is 45, so a state is seen only within 45 degrees of its
  // angle: 44.99 is state 0, 45.01 and 134.99 are state 1.
  CMyTransformObject* p = Make(entry);
  struct SCase {
    float fDegrees;
    int iSeen;
  } aCases[] = {{44.99f, 0}, {45.01f, 1}, {134.99f, 1}, {135.01f, 1}, {20.0f, 0}, {200.0f, 0}};
  // 135.01 and 200 match no state: the last seen one stays.
  for (const SCase& c : aCases) {
    p->fCurrentAngle = Rad(c.fDegrees);
    // -5 is a marker value, showing whether GetSeenState wrote the outputs at all.
    int iState = -5;
    float fValue = -5;
    p->GetSeenState(&iState, &fValue);
    EXPECT_EQ(iState, c.iSeen) << c.fDegrees;
  }

  // A dial of type 8 reports its scaled value and no state.
  STransformEntry dial10;
  dial10.sJointName = "Dial10_j";
  dial10.eType = MTO_TYPE_DIAL10;
  dial10.fStateValue = 3.0f;
  dial10.fValueScale = 10.0f;
  dial10.fZeroStateValue = 1.0f;
  int iState;
  float fValue;
  // The type-8 dial reports state -1 and the value 3 * 10 + 1 = 31.
  Make(dial10)->GetSeenState(&iState, &fValue);
  EXPECT_EQ(iState, -1);
  EXPECT_FLOAT_EQ(fValue, 31.0f);
}

TEST_F(CMyTransformObjectTest, ChangedStateIsReportedOnceThePartShowsIt) {
  CRecordingTable table;
  STransformEntry entry;
  entry.eState = MTO_STATE_1;
  entry.afAngles = Angles({0, 90});
  CMyTransformObject* p = Make(entry);
  // A new object whose state is 1 starts with its changed flag raised.
  EXPECT_TRUE(p->m_bStateChanged);
  p->fCurrentAngle = 0.0f;  // not there yet

  // At 0 degrees the part does not yet show state 1, so nothing is sent and the flag stays raised
  // for a later frame.
  p->UpdateDataTable(&table);
  EXPECT_TRUE(table.Take().empty());
  EXPECT_TRUE(p->m_bStateChanged);

  p->fCurrentAngle = Rad(90);
  // At 90 degrees the state is sent as 1.0, followed by the buttons-pressed call, and the flag
  // drops.
  p->UpdateDataTable(&table);
  EXPECT_EQ(table.Take(), (std::vector<STableCall>{{"SetStateByObject", "Valve_j", false, 1.0},
                                                   {"OnObjectButtonsPressed", "Valve_j"}}));
  EXPECT_FALSE(p->m_bStateChanged);

  // A new value of a gauge goes out as a parameter; a table that is not ready gets nothing.
  STransformEntry gauge;
  gauge.sJointName = "Gauge_j";
  gauge.eType = MTO_TYPE_GAJGER;
  gauge.eState = MTO_STATE_UNUSED;
  gauge.fStateValue = 12.5f;
  CMyTransformObject* pGauge = Make(gauge);
  // A table built with 0 is not ready: it gets no calls and the value flag stays raised, so the
  // next ready table receives the value.
  CRecordingTable notReady(0);
  pGauge->UpdateDataTable(&notReady);
  EXPECT_TRUE(notReady.Take().empty());
  EXPECT_TRUE(pGauge->m_bValueChanged);
  pGauge->UpdateDataTable(&table);
  // The gauge's unused state goes out as -1.0 before its value 12.5 is sent as a parameter.
  EXPECT_EQ(table.Take(), (std::vector<STableCall>{{"SetStateByObject", "Gauge_j", false, -1.0},
                                                   {"OnObjectButtonsPressed", "Gauge_j"},
                                                   {"SetParameterByObject", "Gauge_j", false, 12.5}}));

  // An object that starts in state 0 with value 0 reports nothing.
  STransformEntry quiet;
  quiet.sJointName = "Quiet_j";
  Make(quiet)->UpdateDataTable(&table);
  EXPECT_TRUE(table.Take().empty());
}

TEST_F(CMyTransformObjectTest, SavesItsSixKeysAndLoadRaisesFlagsOnlyForChangedTargets) {
  STransformEntry entry;
  entry.afAngles = Angles({0, 90, 180});
  CMyTransformObject* pSaved = Make(entry);
  // Six fields get distinct values so that each loaded key can be told apart.
  pSaved->eState = 2;
  pSaved->eLastSeenState = 1;
  pSaved->fStateValue = 3.5f;
  pSaved->fCurrentAngle = 1.25f;
  pSaved->fDestFXValue = 0.75f;
  pSaved->fCurrentFXValue = 0.5f;
  ptree tree;
  // Values go under the key given to Save, not under the object's own joint name.
  pSaved->Save(tree, "Valve_j");
  EXPECT_EQ(tree.get<int>("Valve_j.eState"), 2);

  entry.sJointName = "Other_j";
  CMyTransformObject* pLoaded = Make(entry);
  // Loading under Valve_j into Other_j gives targets that differ from the object's own, so both
  // flags rise.
  pLoaded->Load(tree, "Valve_j");
  EXPECT_EQ(pLoaded->eState, 2);
  EXPECT_EQ(pLoaded->eLastSeenState, 1);
  EXPECT_FLOAT_EQ(pLoaded->fStateValue, 3.5f);
  EXPECT_FLOAT_EQ(pLoaded->fCurrentAngle, 1.25f);
  EXPECT_FLOAT_EQ(pLoaded->fDestFXValue, 0.75f);
  EXPECT_FLOAT_EQ(pLoaded->fCurrentFXValue, 0.5f);
  EXPECT_TRUE(pLoaded->m_bStateChanged);
  EXPECT_TRUE(pLoaded->m_bValueChanged);

  // Equal targets and missing keys raise nothing and keep the values.
  pLoaded->m_bStateChanged = pLoaded->m_bValueChanged = false;
  // With fCurrentAngle erased, reloading keeps the local 2.0; the other targets equal the saved
  // ones, and the absent Missing_j subtree changes nothing, so no flag rises.
  tree.get_child("Valve_j").erase("fCurrentAngle");
  pLoaded->fCurrentAngle = 2.0f;
  pLoaded->Load(tree, "Valve_j");
  pLoaded->Load(tree, "Missing_j");
  EXPECT_FALSE(pLoaded->m_bStateChanged);
  EXPECT_FALSE(pLoaded->m_bValueChanged);
  EXPECT_FLOAT_EQ(pLoaded->fCurrentAngle, 2.0f);
}
