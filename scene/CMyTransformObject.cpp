// CMyTransformObject: an operable or animated part of a room (valve, switch, dial, lever, gauge, fan,
// effect).
#include "scene/CMyTransformObject.h"

#include <cmath>
#include <cstring>

#include <boost/property_tree/ptree.hpp>

#include "framework/TextUtil.h"
#include "shared/CQtDataTable_Interface.h"
#include "scene/CMyTransformObjectContainter.h"

namespace {

constexpr float kPi = D3DX_PI;
constexpr float kEndOfTable = -1000.0f;

// Degrees are scaled by 2π/360, so 180 gives π and 90 gives π/2; Degrees below is the exact
// inverse.
float Radians(float fDegrees) { return fDegrees * 2.0f * kPi / 360.0f; }
float Degrees(float fRadians) { return fRadians * 360.0f / (2.0f * kPi); }

// A null or empty source leaves the field at its initial empty string; otherwise the copy is
// limited by the field's full 260-byte size taken from the array type.
void CopyName(char (&szField)[260], const char* szName) {
  if (szName && szName[0]) CopyStringCch(szField, szName, sizeof(szField));
}

// A copy source named "no name" is the container's stand-in for an empty name: no source.
bool NamesSource(const char* szName) { return szName[0] != '\0' && std::strcmp(szName, "no name") != 0; }

}  // namespace

CMyTransformObject::CMyTransformObject(
    CMyTransformObjectContainter* pContainer, const char* szJointName, const char* szClickableObj1Name,
    const char* szClickableObj2Name, const char* szClickableObj3Name, const char* szGlowObject1Name,
    const char* szGlowObject2Name, const char* szCopyStateValueFrom, const char* szCopyStateFrom,
    int iCopyStateFromOffset_, int eType_, int eRotationMethod_, int eMoveMethod_, int eState_,
    float fStateValue_, float fZeroStateValue_, float fValueScale_, float fThreadLength_, float fTOSpeed_,
    bool bUnderScalling_, const char* szOwnerModuleName, int iModuleIndex, const float afStateAngle[16],
    bool bReturningTo0State_, bool bCircleLever_, bool bFlipUVCoordinates_, bool bRotation360deg_,
    bool bMoreThanOneTOWithInd_, float fDestFXValue_, float fDialAngleLow, float fDialAngleHigh,
    float fDialMinValue_, float fDialMaxValue_, float fLeverMinAngleVal_, float fLeverMaxAngleVal_)
    : m_sOwnerModuleName(szOwnerModuleName ? szOwnerModuleName : ""),
      m_iModuleIndex(iModuleIndex),
      m_pContainer(pContainer) {
  // Add turns empty names into "no name" but passes null through, so a field stays empty only when
  // its name was null.
  CopyName(sJointName, szJointName);
  CopyName(sClickableObj1Name, szClickableObj1Name);
  CopyName(sClickableObj2Name, szClickableObj2Name);
  CopyName(sClickableObj3Name, szClickableObj3Name);
  CopyName(sGlowObject1Name, szGlowObject1Name);
  CopyName(sGlowObject2Name, szGlowObject2Name);
  CopyName(sCopyStateValueFrom, szCopyStateValueFrom);
  CopyName(sCopyStateFrom, szCopyStateFrom);

  iCopyStateFromOffset = iCopyStateFromOffset_;
  eType = eType_;
  eRotationMethod = eRotationMethod_;
  eMoveMethod = eMoveMethod_;
  // Target state and value are zeroed first so that the change flags are raised only when the
  // configured initial state or value differs from 0; UpdateDataTable then reports that initial
  // target once the part shows it.
  eState = 0;
  fStateValue = 0.0f;
  if (eState_ != eState) m_bStateChanged = true;
  eState = eState_;
  if (fStateValue_ != fStateValue) m_bValueChanged = true;
  fStateValue = fStateValue_;
  // The seen state starts at the target, so GetSeenState reports the target until the pose matches
  // some other table entry.
  eLastSeenState = eState;
  fZeroStateValue = fZeroStateValue_;
  fValueScale = fValueScale_;
  fThreadLength = fThreadLength_;
  fTOSpeed = fTOSpeed_;
  bUnderScalling = bUnderScalling_;
  bReturningTo0State = bReturningTo0State_;
  bCircleLever = bCircleLever_;
  bFlipUVCoordinates = bFlipUVCoordinates_;
  bRotation360deg = bRotation360deg_;
  bMoreThanOneTOWithInd = bMoreThanOneTOWithInd_;
  fDestFXValue = fDestFXValue_;
  fCurrentFXValue = 0.0f;
  m_fDialAngleLow = fDialAngleLow;
  m_fDialAngleHigh = fDialAngleHigh;
  fDialMinValue = fDialMinValue_;
  fDialMaxValue = fDialMaxValue_;
  fLeverMinAngleVal = fLeverMinAngleVal_;
  fLeverMaxAngleVal = fLeverMaxAngleVal_;

  // State-angle table: the angles before the first end marker count; one angle makes two
  // states, the second at 0. For a part moved by state the table holds vectors of three values.
  for (int i = 0; i < 16; ++i) fStateAngle[i] = afStateAngle ? afStateAngle[i] : kEndOfTable;
  // The count stays 16 when no end marker is present.
  int iCount = 16;
  for (int i = 0; i < 16; ++i) {
    if (fStateAngle[i] == kEndOfTable) {
      iCount = i;
      break;
    }
  }
  // Example: a table of {90, -1000, ...} becomes {90, 0} with two states, giving a half step of 45
  // degrees.
  if (iCount == 1) {
    iCount = 2;
    fStateAngle[1] = 0.0f;
  }
  // The tolerance GetSeenState uses for every state is half the gap between the first two entries;
  // it is computed before markers are zeroed and before the move-by-state conversion.
  m_fHalfStateStep = iCount >= 2 ? std::fabs(fStateAngle[0] - fStateAngle[1]) / 2.0f : 0.0f;
  // Markers are zeroed only after counting, so entries past the count read as 0 and never as
  // -1000.
  for (float& fAngle : fStateAngle)
    if (fAngle == kEndOfTable) fAngle = 0.0f;
  // For move-by-state parts the count of values becomes a state count; six values (two vectors)
  // give 6 / 3 + 1 = 3 states.
  if (eType == MTO_TYPE_MOVE_BY_STATE) iCount = iCount / 3 + 1;
  m_iStateAngleCount = iCount;

  // ComputeStateAngle falls back to fCurrentAngle for a state without a table entry, so zeroing it
  // first makes such a part start at 0.
  fCurrentAngle = 0.0f;
  fCurrentAngle = ComputeStateAngle(eType, eState);
}

bool CMyTransformObject::StateAngleOf(int iState, float* pfDegrees) const {
  // The state must lie inside both the counted entries and the 16-slot array.
  if (iState < 0 || iState >= m_iStateAngleCount || iState >= 16) return false;
  *pfDegrees = fStateAngle[iState];
  return true;
}

float CMyTransformObject::ComputeStateAngle(int eType_, int iState) {
  const float v = fStateValue;
  const float s = fValueScale;
  const float z = fZeroStateValue;
  int a = iState;

  // The state is redirected only when the named source is a transform object of exactly this
  // part's module.
  if (NamesSource(sCopyStateFrom) && m_pContainer &&
      m_pContainer->IsTransformObject(sCopyStateFrom, m_iModuleIndex)) {
    const int h = m_pContainer->GetStateNo(sCopyStateFrom, m_iModuleIndex);
    // Example: offset 2 with source state 1 gives state 3; offset -1 with source state 2 gives -3,
    // which becomes 1 when the table counts 4. The count is added only once, so a result still
    // negative has no angle and the part stays put.
    if (iCopyStateFromOffset >= 0) {
      a = h + iCopyStateFromOffset;
    } else {
      a = iCopyStateFromOffset - h;
      if (a < 0) a += m_iStateAngleCount;
    }
  }
  // Copying a value overrides the type formulas: the source's current pose, found by name in any
  // module, is scaled and offset. A source that is not found reads 0, so the result is just
  // fZeroStateValue.
  if (NamesSource(sCopyStateValueFrom)) {
    const float fSource = m_pContainer ? m_pContainer->GetCurrentAngle(sCopyStateValueFrom) : 0.0f;
    return fSource * s + z;
  }

  float fDegrees = 0.0f;
  switch (eType_) {
    case MTO_TYPE_VALVE_CUSTOM:
    case MTO_TYPE_DAMAGED:
      // The table holds degrees; a state outside the table keeps the current pose.
      return StateAngleOf(a, &fDegrees) ? Radians(fDegrees) : fCurrentAngle;
    case MTO_TYPE_BONE:
    case MTO_TYPE_GAJGER:
    case MTO_TYPE_RPM_LIGHTS:
    case MTO_TYPE_SYNCHRO_LIGHTS:
      // With a scale of 1 and no offset, a value of 0 gives 0 and a value of 250 gives -3π/2.
      return -(v * s + z) / 250.0f * kPi * 3.0f / 2.0f;
    case MTO_TYPE_SWITCH_CUSTOM:
      // The zero offset is added in degrees before negation, and GetSeenState undoes this negation
      // when matching states.
      return StateAngleOf(a, &fDegrees) ? -Radians(fDegrees + z) : fCurrentAngle;
    case MTO_TYPE_FAN:
      // The part turns one full revolution per unit of value, in the negative direction.
      return -v * kPi * 2.0f;
    case MTO_TYPE_TERMOMETR:
      // The scaled value is returned as it is, with no conversion to radians.
      return v * s + z;
    case MTO_TYPE_DIAL:
    case MTO_TYPE_DIAL10:
    case MTO_TYPE_EFFECT_FIRE:
    case MTO_TYPE_EFFECT_SPRINKLER:
    case MTO_TYPE_EFFECT_SMOKEDOBJECT_BLENDER:
    case MTO_TYPE_EFFECT_IND_VALVE:
    case MTO_TYPE_EFFECT_FIRE_BLENDER:
    case MTO_TYPE_EFFECT_SPRINKLER_BLENDER:
    case MTO_TYPE_EFFECT_SMOKE_BLENDER:
      return Radians(v + z);
    case MTO_TYPE_DIAL2:
      // A value of 0 gives Radians(173 + z), and a value of 100 gives Radians(-171 + z).
      return Radians(-(v / 100.0f * 344.0f - 173.0f) + z);
    case MTO_TYPE_DIAL_LEVER:
      return (v + z) / 10.0f;
    case MTO_TYPE_DIAL_CUSTOM:
    case MTO_TYPE_DIAL_LEVER_CUSTOM:
      // A value of 0 gives Radians(m_fDialAngleHigh + z), and a value equal to fDialMaxValue -
      // fDialMinValue gives Radians(m_fDialAngleLow + z); values in between are linear.
      return Radians(
          -(v / (fDialMaxValue - fDialMinValue) * (m_fDialAngleHigh - m_fDialAngleLow) - m_fDialAngleHigh) +
          z);
    case MTO_TYPE_LOWSPEEDENG_LEVER: {
      float r = -((v / 0.91f - 2.2f) + z) / 10.0f;
      // The result is multiplied by 1.15 for values between -1.5 and 0 (both excluded) and by 1.4
      // at or below -1.5.
      if (v > -1.5f && v < 0.0f)
        r *= 1.15f;
      else if (v <= -1.5f)
        r *= 1.4f;
      return r;
    }
    case MTO_TYPE_SZYBER_LEVER:
    case MTO_TYPE_REGULATING_VALVE:
      // A value of 100 with no offset gives 0, and a value of 0 gives 1.6.
      return (100.0f - v + z) / 100.0f * 1.6f;
    case MTO_TYPE_MOVE_BY_STATE:
      // The state index is scaled directly; the state-angle table is not consulted.
      return static_cast<float>(a) * s + z;
    default:
      return 0.0f;
  }
}

void CMyTransformObject::GetSeenState(int* piState, float* pfValue) {
  const float z = fZeroStateValue;
  // Table-driven types find their seen state by matching the current pose against each table
  // entry.
  if (eType == MTO_TYPE_VALVE_CUSTOM || eType == MTO_TYPE_DAMAGED || eType == MTO_TYPE_SWITCH_CUSTOM) {
    // For switches the pose is negated to undo the negation in ComputeStateAngle, so both sides
    // compare angle + z in degrees.
    const float fCurrent = Degrees(eType == MTO_TYPE_SWITCH_CUSTOM ? -fCurrentAngle : fCurrentAngle);
    for (int i = 0; i < m_iStateAngleCount && i < 16; ++i) {
      const float fAngle = fStateAngle[i] + z;
      // The first entry strictly within the half step wins. Example: entries {0, 90}, half step
      // 45, pose 50: 0 is outside (5, 95) but 90 is inside, so state 1. When no entry matches, the
      // previous seen state is kept.
      if (fCurrent - m_fHalfStateStep < fAngle && fAngle < fCurrent + m_fHalfStateStep) {
        eLastSeenState = i;
        break;
      }
    }
    *piState = eLastSeenState;
    *pfValue = fStateValue;
  } else if (eType == MTO_TYPE_DIAL10) {
    *piState = -1;
    *pfValue = fStateValue * fValueScale + z;
  } else {
    *piState = eState;
    *pfValue = fStateValue;
  }
}

// This is the target regardless of motion; the container returns it when GetState is asked for the
// target.
void CMyTransformObject::GetTargetState(int* piState, float* pfValue) const {
  *piState = eState;
  *pfValue = fStateValue;
}

void CMyTransformObject::UpdateDataTable(CQtDataTable_Interface* pTable) {
  if (!pTable || pTable->GetStatesCount() == 0) return;
  // If GetSeenState leaves these untouched, the -2 can never equal a state.
  int iSeen = -2;
  float fSeenValue = 0.0f;
  GetSeenState(&iSeen, &fSeenValue);
  // Each report waits until the visible state equals the target; until then the flag stays raised,
  // so later calls retry.
  if (m_bStateChanged && iSeen == eState) {
    pTable->SetStateByObject(sJointName, false, eState, true);
    // The button press is signalled only for non-zero states.
    if (iSeen != 0) pTable->OnObjectButtonsPressed(sJointName);
    m_bStateChanged = false;
  }
  // The seen value is compared exactly; for most types it is fStateValue itself, so this passes on
  // the first call.
  if (m_bValueChanged && fSeenValue == fStateValue) {
    pTable->SetParameterByObject(sJointName, false, fStateValue, true);
    m_bValueChanged = false;
  }
}

bool CMyTransformObject::IsClickableName(const char* szMesh) const {
  // A null or empty mesh name never matches, even though unset name fields are empty.
  if (!szMesh || !szMesh[0]) return false;
  return std::strcmp(sClickableObj1Name, szMesh) == 0 || std::strcmp(sClickableObj2Name, szMesh) == 0 ||
         std::strcmp(sClickableObj3Name, szMesh) == 0;
}

void CMyTransformObject::Save(boost::property_tree::ptree& tree, const char* szKey) {
  // Only runtime pose and target fields are written under szKey; configuration fields are not
  // saved.
  m_sSerializableName = szKey ? szKey : "";
  boost::property_tree::ptree& node = PutNode(tree, szKey);
  node.put("eState", eState);
  node.put("eLastSeenState", eLastSeenState);
  node.put("fStateValue", fStateValue);
  node.put("fCurrentAngle", fCurrentAngle);
  node.put("fDestFXValue", fDestFXValue);
  node.put("fCurrentFXValue", fCurrentFXValue);
}

void CMyTransformObject::Load(const boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  const boost::property_tree::ptree& node = GetNode(tree, szKey);
  // Each missing key falls back to the current value, so a partial node changes only what it
  // holds.
  const int iState = node.get("eState", eState);
  // Raising the flags makes UpdateDataTable and the container's GetChangedStates report a target
  // that differs from the one before loading.
  if (iState != eState) m_bStateChanged = true;
  eState = iState;
  eLastSeenState = node.get("eLastSeenState", eLastSeenState);
  const float fValue = node.get("fStateValue", fStateValue);
  if (fValue != fStateValue) m_bValueChanged = true;
  fStateValue = fValue;
  fCurrentAngle = node.get("fCurrentAngle", fCurrentAngle);
  fDestFXValue = node.get("fDestFXValue", fDestFXValue);
  fCurrentFXValue = node.get("fCurrentFXValue", fCurrentFXValue);
}
