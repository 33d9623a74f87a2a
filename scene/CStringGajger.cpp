// CStringGajger: a numeric read-out that eases towards its newest value and can drive a transform object.
#include "scene/CStringGajger.h"

#include <cmath>

#include <boost/property_tree/ptree.hpp>

#include "framework/TextUtil.h"
#include "scene/CMyTransformObjectContainter.h"

// Curve 0: v 10, target 20, incSpeed 4 and 0.5 s give 12. Curve 1: v 10, target 20, incSpeed 1 and
// 0.5 s give 10 + 5 × 1 × 0.5 = 12.5; each step keeps 1 − speed × seconds / 2 of the gap, so the
// target is reached in one step once speed × seconds is 2 or more and is otherwise only closed in
// on.
void MoveTowardsValue(double* pValue, double target, double incSpeed, double decSpeed, double seconds,
                      int curveType) {
  double& v = *pValue;
  // A value already equal to the target is left unchanged.
  if (curveType == 0) {
    if (target > v) {
      v = v + incSpeed * seconds;
      if (v > target) v = target;
    } else if (v > target) {
      v = v - decSpeed * seconds;
      if (v < target) v = target;
    }
  } else if (curveType == 1) {
    if (target > v) {
      v = v + (std::fabs(target - v) / 2.0) * incSpeed * seconds;
      if (v > target) v = target;
    } else if (v > target) {
      v = v - (std::fabs(target - v) / 2.0) * decSpeed * seconds;
      if (v < target) v = target;
    }
  }
}

CStringGajger::CStringGajger(const char* szUnit, const char* szTransformObjectName, int iPrecision,
                             double fInitialValue, int iScreenX, int iScreenY, double fIncSpeed,
                             double fDecSpeed, int iOwnerModuleNo, bool bHideUnlessAll, int eCurveType,
                             double fScale)
    : m_fDestValue(fInitialValue),
      m_fCurrValue(fInitialValue),
      m_fCurr3DValue(fInitialValue),
      m_fIncSpeed(fIncSpeed),
      m_fDecSpeed(fDecSpeed),
      m_fScale(fScale),
      m_eCurveType(eCurveType),
      m_iPrecision(iPrecision),
      m_iScreenX(iScreenX),
      m_iScreenY(iScreenY),
      m_iOwnerModuleNo(iOwnerModuleNo),
      m_bHideUnlessAll(bHideUnlessAll) {
  // Null texts become empty; an empty transform name keeps Update from driving a transform object.
  CopyStringCch(m_szUnit, szUnit ? szUnit : "", sizeof(m_szUnit));
  CopyStringCch(m_szTransformObjectName, szTransformObjectName ? szTransformObjectName : "",
                sizeof(m_szTransformObjectName));
}

void CStringGajger::Update(float fElapsedTime, CMyTransformObjectContainter* pTransformObjects) {
  // A disabled read-out freezes both values where they stand; enabling it again resumes easing
  // from there.
  if (!m_bGajgerEnabled) return;
  const double seconds = fElapsedTime;
  MoveTowardsValue(&m_fCurrValue, m_fDestValue, m_fIncSpeed, m_fDecSpeed, seconds, m_eCurveType);
  if (m_szTransformObjectName[0] == '\0') return;
  // The 3D value moves only while a transform name is set; with the same target, speeds and curve
  // it otherwise tracks the shown value.
  MoveTowardsValue(&m_fCurr3DValue, m_fDestValue, m_fIncSpeed, m_fDecSpeed, seconds, m_eCurveType);
  // Without a container the 3D value still moves but reaches no object; the value is narrowed to
  // float.
  if (pTransformObjects)
    pTransformObjects->SetState(m_szTransformObjectName, MTO_STATE_UNUSED, static_cast<float>(m_fCurr3DValue),
                                m_iOwnerModuleNo);
}

// Only the motion state is stored; unit, transform name, precision, screen position, scale, owner
// module and hiding flag come from the constructor alone.
void CStringGajger::Save(boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  boost::property_tree::ptree& node = PutNode(tree, szKey);
  node.put("m_fDestValue", m_fDestValue);
  node.put("m_fCurrValue", m_fCurrValue);
  node.put("m_fCurr3DValue", m_fCurr3DValue);
  node.put("m_fIncSpeed", m_fIncSpeed);
  node.put("m_fDecSpeed", m_fDecSpeed);
  node.put("m_bGajgerEnabled", m_bGajgerEnabled);
  node.put("m_eCurveType", m_eCurveType);
}

void CStringGajger::Load(const boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  const boost::property_tree::ptree& node = GetNode(tree, szKey);
  // A key missing from the node keeps the member's present value, since that value is the default
  // given to get.
  m_fDestValue = node.get("m_fDestValue", m_fDestValue);
  m_fCurrValue = node.get("m_fCurrValue", m_fCurrValue);
  m_fCurr3DValue = node.get("m_fCurr3DValue", m_fCurr3DValue);
  m_fIncSpeed = node.get("m_fIncSpeed", m_fIncSpeed);
  m_fDecSpeed = node.get("m_fDecSpeed", m_fDecSpeed);
  m_bGajgerEnabled = node.get("m_bGajgerEnabled", m_bGajgerEnabled);
  m_eCurveType = node.get("m_eCurveType", m_eCurveType);
}
