// CStringGajger: easing towards the newest value, driving a transform object, persistence.
#include <gtest/gtest.h>

#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "scene/CStringGajger.h"
#include "tests/support/SceneTestSupport.h"

using boost::property_tree::ptree;

namespace {

// One easing case: curve type, start value, target, increase and decrease speeds, and the value
// expected after each frame.
struct SMoveCase {
  int iCurve;
  double fStart, fTarget, fInc, fDec;
  std::vector<double> afExpected;  // after frames of one second each
};

class MoveTowardsValueTest : public ::testing::TestWithParam<SMoveCase> {};

}  // namespace

// Each step calls MoveTowardsValue with an elapsed time of 1.0 on the same variable, so every
// expected value follows on from the one before.
TEST_P(MoveTowardsValueTest, MovesFrameByFrameWithoutOvershoot) {
  const SMoveCase& c = GetParam();
  double v = c.fStart;
  for (double fExpected : c.afExpected) {
    MoveTowardsValue(&v, c.fTarget, c.fInc, c.fDec, 1.0, c.iCurve);
    EXPECT_DOUBLE_EQ(v, fExpected);
  }
}

// Curve 0 moves at a fixed speed and clamps: 0 to 10 at 4 gives 4, 8, then 10. Downward moves use
// the decrease speed: 10 to 1 at 4 gives 6, 2, 1. Curve 1 moves speed x half the remaining
// distance: 5, 7.5, 8.75. At speed 4 that step would be 20, so the value stops at 10. Curve 2
// leaves the value at 3.
INSTANTIATE_TEST_SUITE_P(Curves, MoveTowardsValueTest,
                         ::testing::Values(SMoveCase{0, 0.0, 10.0, 4.0, 1.0, {4.0, 8.0, 10.0, 10.0}},
                                           SMoveCase{0, 10.0, 1.0, 9.0, 4.0, {6.0, 2.0, 1.0, 1.0}},
                                           SMoveCase{1, 0.0, 10.0, 1.0, 1.0, {5.0, 7.5, 8.75}},
                                           SMoveCase{
                                               1, 0.0, 10.0, 4.0, 1.0, {10.0, 10.0}},  // 20 would overshoot
                                           SMoveCase{1, 10.0, 0.0, 1.0, 1.0, {5.0, 2.5}},
                                           SMoveCase{2, 3.0, 10.0, 4.0, 4.0, {3.0, 3.0}}));

// The needle entry is bound to the frame "Gauge_j", so Update can pass the readout's value to it.
TEST(CStringGajger, EasesAndDrivesItsTransformObjectOnlyWhileEnabled) {
  CMyTransformObjectContainter container(false);
  STransformEntry entry;
  entry.sJointName = "Gauge_j";
  entry.eType = MTO_TYPE_GAJGER;
  entry.eState = MTO_STATE_UNUSED;
  entry.iModuleIndex = 2;
  CMyTransformObject* pNeedle = AddEntry(container, entry);
  CFrameTree frames;
  frames.Add("Gauge_j", nullptr, nullptr, 2);
  container.BindFrames(frames.Root(), 0);

  CStringGajger readout("bar", "Gauge_j", 1, 2.0, 10, 20, 4.0, 2.0, 2, false, 0, 1.0);
  EXPECT_STREQ(readout.m_szUnit, "bar");
  EXPECT_TRUE(readout.m_bGajgerEnabled);
  readout.SetDestValue(10.0);
  // One second at increase speed 4 takes both the shown value and the 3D value to 6. That value
  // reaches the needle as fStateValue, and its state is left unused.
  readout.Update(1.0f, &container);
  EXPECT_DOUBLE_EQ(readout.m_fCurrValue, 6.0);
  EXPECT_DOUBLE_EQ(readout.m_fCurr3DValue, 6.0);
  EXPECT_EQ(pNeedle->eState, MTO_STATE_UNUSED);
  EXPECT_FLOAT_EQ(pNeedle->fStateValue, 6.0f);
  EXPECT_TRUE(pNeedle->m_bValueChanged);

  // The needle follows the value it is given with its own motion.
  container.UpdateFrame(10.0f);
  // The expected angle puts the value 6 on a linear scale: -6/250 of 3π/2.
  EXPECT_FLOAT_EQ(pNeedle->fCurrentAngle, -6.0f / 250.0f * D3DX_PI * 3.0f / 2.0f);

  // While disabled, Update moves neither value, and the needle keeps 6, even with a new target of
  // 100.
  readout.m_bGajgerEnabled = false;
  readout.SetDestValue(100.0);
  readout.Update(1.0f, &container);
  EXPECT_DOUBLE_EQ(readout.m_fCurrValue, 6.0);
  EXPECT_DOUBLE_EQ(readout.m_fCurr3DValue, 6.0);
  EXPECT_FLOAT_EQ(pNeedle->fStateValue, 6.0f);
}

TEST(CStringGajger, WithoutATransformObjectOnlyTheShownValueMoves) {
  // Without a container, the shown value takes one second's step of 1, while the 3D value stays at
  // 0.
  CStringGajger readout("C", "", 0, 0.0, 0, 0, 1.0, 1.0, 0, true, 0, 1.0);
  readout.SetDestValue(5.0);
  readout.Update(1.0f, nullptr);
  EXPECT_DOUBLE_EQ(readout.m_fCurrValue, 1.0);
  EXPECT_DOUBLE_EQ(readout.m_fCurr3DValue, 0.0);
}

TEST(CStringGajger, SavesAndLoadsItsKeysAndKeepsValuesOfMissingOnes) {
  CStringGajger saved("C", "", 2, 1.5, 0, 0, 2.5, 3.5, 0, false, 1, 1.0);
  saved.m_fDestValue = 7.25;
  saved.m_fCurr3DValue = 4.125;
  saved.m_bGajgerEnabled = false;
  ptree tree;
  // Save records the path it was given as the object's serializable name.
  saved.Save(tree, "Readouts.Temp1");
  EXPECT_EQ(saved.m_sSerializableName, "Readouts.Temp1");

  // The loaded object is built with zero speeds and values, so each expectation below can only
  // hold if the value was read from the tree.
  CStringGajger loaded("C", "", 2, 0.0, 0, 0, 0.0, 0.0, 0, false, 0, 1.0);
  loaded.Load(tree, "Readouts.Temp1");
  EXPECT_DOUBLE_EQ(loaded.m_fDestValue, 7.25);
  EXPECT_DOUBLE_EQ(loaded.m_fCurrValue, 1.5);
  EXPECT_DOUBLE_EQ(loaded.m_fCurr3DValue, 4.125);
  EXPECT_DOUBLE_EQ(loaded.m_fIncSpeed, 2.5);
  EXPECT_DOUBLE_EQ(loaded.m_fDecSpeed, 3.5);
  EXPECT_FALSE(loaded.m_bGajgerEnabled);
  EXPECT_EQ(loaded.m_eCurveType, 1);

  // Booleans read as 1/0 as well as true/false.
  tree.put("Readouts.Temp1.m_bGajgerEnabled", "1");
  loaded.Load(tree, "Readouts.Temp1");
  EXPECT_TRUE(loaded.m_bGajgerEnabled);
  tree.put("Readouts.Temp1.m_bGajgerEnabled", "false");
  loaded.Load(tree, "Readouts.Temp1");
  EXPECT_FALSE(loaded.m_bGajgerEnabled);

  // A missing node, or a missing or unreadable key, keeps the values.
  tree.erase("Readouts");
  tree.put("Other.m_fDestValue", "not a number");
  loaded.Load(tree, "Readouts.Temp1");
  loaded.Load(tree, "Other");
  EXPECT_DOUBLE_EQ(loaded.m_fDestValue, 7.25);
  EXPECT_EQ(loaded.m_eCurveType, 1);
}
