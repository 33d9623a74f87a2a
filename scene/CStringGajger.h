// CStringGajger: a numeric read-out that eases towards its newest value and can drive a transform object.
#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "scene/CSceneSerializable.h"

class CMyTransformObjectContainter;

// Moves *pValue towards target for the given seconds. Curve 0: linear, incSpeed or decSpeed
// units per second; curve 1: proportional, by half the remaining gap times the speed and the
// time; any other curve leaves the value alone. Never overshoots; at most one direction per call.
void MoveTowardsValue(double* pValue, double target, double incSpeed, double decSpeed, double seconds,
                      int curveType);

class CStringGajger : public CSceneSerializable {
 public:
  // The simulation module builds its read-outs; all three values start at fInitialValue.
  CStringGajger(const char* szUnit, const char* szTransformObjectName, int iPrecision, double fInitialValue,
                int iScreenX, int iScreenY, double fIncSpeed, double fDecSpeed, int iOwnerModuleNo,
                bool bHideUnlessAll, int eCurveType, double fScale);
  ~CStringGajger() override = default;

  void Save(boost::property_tree::ptree& tree, const char* szKey) override;
  void Load(const boost::property_tree::ptree& tree, const char* szKey) override;

  void SetDestValue(double value) { m_fDestValue = value; }
  // One frame of motion of the shown value and, with a transform object, of the value given to it.
  void Update(float fElapsedTime, CMyTransformObjectContainter* pTransformObjects);

  double m_fDestValue = 0.0;
  double m_fCurrValue = 0.0;
  double m_fCurr3DValue = 0.0;
  double m_fIncSpeed = 0.0;
  double m_fDecSpeed = 0.0;
  double m_fScale = 1.0;
  int m_eCurveType = 0;
  bool m_bGajgerEnabled = true;
  char m_szUnit[10] = "";
  char m_szTransformObjectName[260] = "";
  int m_iPrecision = 0;
  int m_iScreenX = 0;
  int m_iScreenY = 0;
  int m_iOwnerModuleNo = 0;
  bool m_bHideUnlessAll = false;
};
