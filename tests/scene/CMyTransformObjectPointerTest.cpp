// CMyTransformObject pointer mapping: values of dials and levers and states of rotary switches under the
// pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/SceneTestSupport.h"

namespace {

// A pointer position (u, v, face) on a part and the value it stands for.
struct SValueCase {
  // Every case gives the first six fields; the rest default to a plain part with scale 1.
  const char* szWhat;
  int eType;
  float u, v;
  int iFace;
  float fExpected;
  float fValueScale = 1.0f;
  bool bCircleLever = false;
  bool bFlip = false;
  bool bRotation360deg = false;
  float fStateValue = 0.0f;
};
// Lets gtest print a case by its description.
std::ostream& operator<<(std::ostream& os, const SValueCase& c) { return os << c.szWhat; }

// u and v for a dial angle in degrees on face 1 (X = u, Y = v), at radius 0.4.
float U(float fDegrees) { return 0.5f - 0.4f * std::sin(fDegrees * D3DX_PI / 180.0f); }
// Together with U, a point 0.4 from the centre: 0 degrees lies straight up (u 0.5, v 0.1), and 90
// degrees lies to the left (u 0.1, v 0.5).
float V(float fDegrees) { return 0.5f - 0.4f * std::cos(fDegrees * D3DX_PI / 180.0f); }

// The value a lever gives at either end of its travel with scale 1, as the cases at Y 1 and Y 0
// use it.
const float kLeverEnd = std::pow(11.0f, 1.3f) / 1.9952623f;  // about 11.32

class ValueFromPointerTest : public ::testing::TestWithParam<SValueCase> {};

}  // namespace

// Each case adds one object to a fresh container with lever bounds -100 and 100 and asks for the
// value directly, with no click or binding; results may differ by 2e-3.
TEST_P(ValueFromPointerTest, GivesTheValueOfThePointerPosition) {
  const SValueCase& c = GetParam();
  CMyTransformObjectContainter container(true);
  STransformEntry entry;
  entry.eType = c.eType;
  entry.eState = MTO_STATE_UNUSED;
  entry.fValueScale = c.fValueScale;
  entry.bCircleLever = c.bCircleLever;
  entry.bFlipUVCoordinates = c.bFlip;
  entry.bRotation360deg = c.bRotation360deg;
  entry.fStateValue = c.fStateValue;
  entry.fLeverMin = -100.0f;
  entry.fLeverMax = 100.0f;
  CMyTransformObject* p = AddEntry(container, entry);
  EXPECT_NEAR(p->ValueFromPointer(c.u, c.v, c.iFace), c.fExpected, 2e-3);
}

// Near the seam at 180 degrees dials read a nearby limit: a plain dial at 178 reads 173 and a dial
// at -174 reads -171, while dial2 and the custom dial map those two ends to 0 and 100. A low-speed
// lever reads steps from its Y, and a fan, having no mapping, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Types, ValueFromPointerTest,
    ::testing::Values(
        SValueCase{"dial: 0 degrees straight up", MTO_TYPE_DIAL, 0.5f, 0.1f, 1, 0.0f},
        SValueCase{"dial: 90 degrees to the left", MTO_TYPE_DIAL, 0.1f, 0.5f, 1, 90.0f},
        SValueCase{"dial: face 0 is mirrored", MTO_TYPE_DIAL, 0.9f, 0.5f, 0, 90.0f},
        SValueCase{"dial: dead zone near -174 reads -171", MTO_TYPE_DIAL10, U(-174), V(-174), 1, -171.0f},
        SValueCase{"dial: dead zone at 178 reads 173", MTO_TYPE_DIAL, U(178), V(178), 1, 173.0f},
        SValueCase{"dial2 at 173 gives 0", MTO_TYPE_DIAL2, U(173), V(173), 1, 0.0f},
        SValueCase{"dial2 at -171 gives 100", MTO_TYPE_DIAL2, U(-171), V(-171), 1, 100.0f},
        SValueCase{"dial2 at -174 gives 100", MTO_TYPE_DIAL2, U(-174), V(-174), 1, 100.0f},
        SValueCase{"dial2 at 178 gives 0", MTO_TYPE_DIAL2, U(178), V(178), 1, 0.0f},
        SValueCase{"lever centre gives 0", MTO_TYPE_DIAL_LEVER, 0.3f, 0.5f, 1, 0.0f},
        SValueCase{"lever at Y 1 times scale", MTO_TYPE_DIAL_LEVER, 0.3f, 1.0f, 1, 2.0f * kLeverEnd, 2.0f},
        SValueCase{"lever at Y 0 is negative", MTO_TYPE_DIAL_LEVER_CUSTOM, 0.3f, 0.0f, 1, -kLeverEnd},
        SValueCase{"flipped lever reads X", MTO_TYPE_DIAL_LEVER, 1.0f, 0.5f, 1, kLeverEnd, 1.0f, false, true},
        SValueCase{"circle lever near the centre gives 0", MTO_TYPE_DIAL_LEVER, 0.6f, 0.6f, 1, 0.0f, 1.0f,
                   true},
        SValueCase{"circle lever at the rim", MTO_TYPE_DIAL_LEVER, 0.5f, 0.0f, 1,
                   std::pow(22.0f * (0.5f - 0.175f) / 0.65f, 1.3f) / 1.9952623f, 1.0f, true},
        SValueCase{"custom dial at 172 gives 0", MTO_TYPE_DIAL_CUSTOM, U(172), V(172), 1, 0.0f},
        SValueCase{"custom dial at -172 gives 100", MTO_TYPE_DIAL_CUSTOM, U(-172), V(-172), 1, 100.0f},
        SValueCase{"custom dial at 0 gives 50", MTO_TYPE_DIAL_CUSTOM, U(0), V(0), 1, 50.0f},
        SValueCase{"custom dial past its low end", MTO_TYPE_DIAL_CUSTOM, U(-174), V(-174), 1, 100.0f},
        SValueCase{"custom 360 dial near the centre keeps its value", MTO_TYPE_DIAL_CUSTOM, 0.55f, 0.5f, 1,
                   42.0f, 1.0f, false, false, true, 42.0f},
        SValueCase{"low-speed lever Y 0.155 gives 10", MTO_TYPE_LOWSPEEDENG_LEVER, 0.5f, 0.155f, 1, 10.0f},
        SValueCase{"low-speed lever Y 0.777 gives 0", MTO_TYPE_LOWSPEEDENG_LEVER, 0.5f, 0.777f, 1, 0.0f},
        SValueCase{"low-speed lever Y 0.86 gives -1", MTO_TYPE_LOWSPEEDENG_LEVER, 0.5f, 0.86f, 1, -1.0f},
        SValueCase{"low-speed lever Y 0.9 gives -2", MTO_TYPE_LOWSPEEDENG_LEVER, 0.5f, 0.9f, 1, -2.0f},
        SValueCase{"regulating valve h of 30 counts as 0", MTO_TYPE_REGULATING_VALVE, 1.0f,
                   0.9f + 0.1f * std::tan((1.0f - 30.0f / 16.0f) * 1.5708f), 1, 100.0f},
        SValueCase{"regulating valve at h 8", MTO_TYPE_REGULATING_VALVE, 0.9f + 0.1f, 0.9f + 0.1f, 1, 50.0f},
        SValueCase{"szyber lever in its notch", MTO_TYPE_SZYBER_LEVER, 0.9f, 0.6f, 1,
                   (16.0f - 16.0f) / 0.16f},
        SValueCase{"szyber lever upright", MTO_TYPE_SZYBER_LEVER, 0.7f, 0.9f, 1,
                   (16.0f - (1.0f - std::atan(0.1748f / 0.0466f) / 1.5708f) * 15.4f) / 0.16f},
        SValueCase{"types without a mapping give 0", MTO_TYPE_FAN, 0.2f, 0.2f, 1, 0.0f}));

TEST(StateFromPointer, RotarySwitchTakesTheStateWithinHalfAStepOfThePointer) {
  CMyTransformObjectContainter container(true);
  STransformEntry entry;
  entry.eType = MTO_TYPE_SWITCH_CUSTOM;
  entry.afAngles = Angles({0, 90, 180});
  CMyTransformObject* p = AddEntry(container, entry);
  // Points 0.4 from the centre at a given angle, with Y growing as the angle rises from 0 to 90.
  auto X = [](float fDegrees) { return 0.5f + 0.4f * std::cos(fDegrees * D3DX_PI / 180.0f); };
  auto Y = [](float fDegrees) { return 0.5f + 0.4f * std::sin(fDegrees * D3DX_PI / 180.0f); };
  // b is the pointer's angle from the centre plus 90 degrees; left of the centre it is also
  // tried 360 degrees lower.
  struct SCase {
    const char* szWhere;
    float X, Y;
    int iState;
  } aCases[] = {
      {"b 100 to the right", X(10), Y(10), 1},
      {"b 90 straight right", 0.9f, 0.5f, 1},
      {"b 40", X(-50), Y(-50), 0},
      {"dx 0 gives 0", 0.5f, 0.9f, 0},
      {"left: 240 or -120, no state", X(150), Y(150), -2},
      {"left: 270 or -90, no state", 0.1f, 0.5f, -2},
      {"left: 200", X(110), Y(110), 2},
  };
  // With steps at 0, 90 and 180, a state is taken when b is within 45 degrees of its angle: b 100
  // is 10 from 90, giving 1; b 40 is 40 from 0, giving 0; and b 240 or -120 is too far from every
  // step, giving -2. Face 0 is checked with the point mirrored through the centre.
  for (const SCase& c : aCases) {
    EXPECT_EQ(p->StateFromPointer(c.X, c.Y, 1), c.iState) << c.szWhere;
    EXPECT_EQ(p->StateFromPointer(1.0f - c.X, 1.0f - c.Y, 0), c.iState) << c.szWhere << " on face 0";
  }

  // Other types have no state under the pointer.
  entry.sJointName = "Dial_j";
  entry.eType = MTO_TYPE_DIAL;
  // A dial has no states, so no state lies under the pointer.
  EXPECT_EQ(AddEntry(container, entry)->StateFromPointer(0.9f, 0.5f, 1), MTO_STATE_NOT_FOUND);
}
