// CMyTransformObject pointer mapping: the value or state a pointer position on a dial, lever or switch stands
// for.
#include "scene/CMyTransformObject.h"

#include <cmath>

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// The clickable face is a square of two triangles on the unit square; face 0 is mapped mirrored.
void PointerCoordinates(float u, float v, int iFace, float* pX, float* pY) {
  if (iFace == 0) {
    *pX = 1.0f - u;
    *pY = 1.0f - v;
  } else {
    *pX = u;
    *pY = v;
  }
}

// Angle of the pointer around the centre in degrees, in (-180, 180]: 0 straight up (Y < 0.5),
// +90 to the left (X < 0.5).
float DialAngle(float X, float Y) {
  // Example: X = 1, Y = 0.5 (right edge) gives atan2(-0.5, 0) = -90.
  return static_cast<float>(std::atan2(0.5 - X, 0.5 - Y) * kRadiansToDegrees);
}

// The dead zone at the bottom of plain dials.
float DialAngleWithDeadZone(float fDegrees) {
  // Angles between -176 and -171 snap to -171, and those above 173 or below -176 snap to 173, so
  // readings fall in -171 to 173.
  if (fDegrees > -176.0f && fDegrees < -171.0f) return -171.0f;
  if (fDegrees > 173.0f || fDegrees < -176.0f) return 173.0f;
  return fDegrees;
}

}  // namespace

// Turns a pointer position on the clickable face into the value it stands for, chosen by object
// type; types not listed give 0.
float CMyTransformObject::ValueFromPointer(float u, float v, int iFace) {
  float X, Y;
  PointerCoordinates(u, v, iFace, &X, &Y);
  switch (eType) {
    case MTO_TYPE_DIAL:
    case MTO_TYPE_DIAL10:
      return DialAngleWithDeadZone(DialAngle(X, Y));
    case MTO_TYPE_DIAL2:
      // Maps 173 to 0 and -171 to 100 across the 344-degree span.
      return -(DialAngleWithDeadZone(DialAngle(X, Y)) - 173.0f) / 344.0f * 100.0f;
    case MTO_TYPE_DIAL_LEVER:
    case MTO_TYPE_DIAL_LEVER_CUSTOM: {
      // P is the axis the lever is read along and Q the other; bFlipUVCoordinates swaps them.
      float P = Y, Q = X;
      if (bFlipUVCoordinates) {
        P = X;
        Q = Y;
      }
      float r;
      if (!bCircleLever) {
        // Grows faster than linearly from the centre line: P = 0.5 gives 0, P = 1 about 11.3, P =
        // 0 about -11.3.
        r = std::pow(std::fabs(22.0f * (P - 0.5f)), 1.3f) / 1.9952623f;
        if (P < 0.5f) r = -r;
      } else {
        // A circle lever reads the distance from the centre: within 0.175 the value is 0, and d =
        // 0.825 gives t = 1, about 27.9.
        const float d = std::sqrt((P - 0.5f) * (P - 0.5f) + (Q - 0.5f) * (Q - 0.5f));
        float t = (d - 0.175f) / 0.65f;
        if (t < 0.0f) t = 0.0f;
        r = std::pow(std::fabs(22.0f * t), 1.3f) / 1.9952623f;
      }
      // Scaled, then clamped to the lever's minimum and maximum.
      float fValue = r * fValueScale;
      if (fValue < fLeverMinAngleVal) fValue = fLeverMinAngleVal;
      if (fValue > fLeverMaxAngleVal) fValue = fLeverMaxAngleVal;
      return fValue;
    }
    case MTO_TYPE_DIAL_CUSTOM: {
      const float fLow = m_fDialAngleLow, fHigh = m_fDialAngleHigh;
      if (bRotation360deg && std::sqrt((0.5f - Y) * (0.5f - Y) + (0.5f - X) * (0.5f - X)) < 0.175f)
        return fStateValue;  // too close to the centre to read a direction
      float a = DialAngle(X, Y);
      if (!bRotation360deg) {
        // Without full rotation the angle is clamped to [fLow, fHigh], and angles below -176 count
        // as past the high end.
        if (a < fLow && a > -176.0f) a = fLow;
        if (a > fHigh || a < -176.0f) a = fHigh;
      } else {
        if (a < -180.0f) a += 360.0f;
        if (a > 180.0f) a -= 360.0f;
        if (a < fLow) a = fLow;
        if (a > fHigh) a = fHigh;
      }
      // fHigh maps to 0 and fLow to fDialMaxValue - fDialMinValue. Example: low -90, high 90,
      // range 0 to 10, pointer straight up (0) gives 5.
      return -(a - fHigh) / (fHigh - fLow) * (fDialMaxValue - fDialMinValue);
    }
    case MTO_TYPE_LOWSPEEDENG_LEVER:
      // Y = 0.155 gives 10 and Y = 0.777 gives 0, clamped; the lower bands give -1 and -2, and Y
      // exactly 0.827 or 0.895 falls through to 0.
      if (Y < 0.827f) {
        float fValue = (1.0f - (Y - 0.155f) / 0.622f) * 10.0f;
        if (fValue < 0.0f) fValue = 0.0f;
        if (fValue > 10.0f) fValue = 10.0f;
        return fValue;
      }
      if (Y > 0.827f && Y < 0.895f) return -1.0f;
      if (Y > 0.895f) return -2.0f;
      return 0.0f;
    case MTO_TYPE_SZYBER_LEVER: {
      const float t = std::atan((Y - 0.7252f) / (X - 0.6534f));
      float l;
      if (X > 0.64f && Y < 0.72f)
        l = (t > -0.89f && t < 0.0f) ? 39.590317f : 0.0f;
      else if (X < 0.58f || Y < 0.6f)
        l = (1.0f - t / 1.5708f) * 18.4f - 5.5f;
      else if (t >= 0.0f || Y < 0.7252f)
        l = (1.0f - t / 1.5708f) * 15.4f;
      else
        l = 0.0f;
      if (l < 0.0f) l = 0.0f;
      if (l > 16.0f) l = 16.0f;
      // l is clamped to [0, 16], so the result runs from 100 at l = 0 to 0 at l = 16; the 39.59
      // branch clamps to 16 and gives 0.
      return (16.0f - l) / 0.16f;
    }
    case MTO_TYPE_REGULATING_VALVE: {
      float h = (1.0f - std::atan((Y - 0.9f) / (X - 0.9f)) / 1.5708f) * 16.0f;
      // h outside [0, 25) reads as 0 and h in (16, 25) as 16, so the result again runs from 100
      // down to 0.
      if (h < 0.0f || h >= 25.0f) h = 0.0f;
      if (h > 16.0f && h < 25.0f) h = 16.0f;
      return (16.0f - h) / 0.16f;
    }
    default:
      return 0.0f;
  }
}

int CMyTransformObject::StateFromPointer(float u, float v, int iFace) {
  // Only custom switches have pointer states.
  if (eType != MTO_TYPE_SWITCH_CUSTOM) return MTO_STATE_NOT_FOUND;
  float X, Y;
  PointerCoordinates(u, v, iFace, &X, &Y);
  const float dx = X - 0.5f, dy = Y - 0.5f;
  float a1 = 0.0f, a2 = 0.0f;
  // a1 and a2 give the same direction in degrees a full turn apart (a2 = a1 - 360), so a state
  // angle matches in either form; dx = 0 leaves both at 0.
  if (dx != 0.0f) {
    const float b = static_cast<float>(std::atan(dy / dx) * kRadiansToDegrees) + 90.0f;
    a1 = dx < 0.0f ? b + 180.0f : b;
    a2 = dx > 0.0f ? b - 180.0f : b;
    a2 -= 180.0f;
  }
  // States are tried in order against a window of +-m_fHalfStateStep around each state angle plus
  // fZeroStateValue; the first match wins, over at most 16 entries.
  for (int i = 0; i < m_iStateAngleCount && i < 16; ++i) {
    const float c = fStateAngle[i] + fZeroStateValue;
    if ((c - m_fHalfStateStep < a1 && a1 < c + m_fHalfStateStep) ||
        (c - m_fHalfStateStep < a2 && a2 < c + m_fHalfStateStep)) {
      // Picking a state arms the return-to-zero timer that AdvanceMotion counts down.
      if (bReturningTo0State) m_fReturnTimer = fValueScale;
      return i;
    }
  }
  return MTO_STATE_NOT_FOUND;
}
