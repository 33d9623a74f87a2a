// CMyTransformObject: an operable or animated part of a room (valve, switch, dial, lever, gauge, fan,
// effect).
#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/D3DXMath.h"
#include "scene/CMeshHeirarchy.h"
#include "scene/CSceneSerializable.h"
#include "scene/MyTransformObjectEnums.h"

class CMyTransformObjectContainter;
class CQtDataTable_Interface;

// Number of device copies of the scene (one per monitor slot).
constexpr int SCENE_DEVICE_SLOTS = 16;

// The part drives one joint frame of every device copy of the scene. Its target (eState,
// fStateValue) comes from clicks, drags, the plant and read-outs; every frame it moves towards
// the target at its own speed, and the state it has visibly reached is what it reports.
class CMyTransformObject : public CSceneSerializable {
 public:
  // The values of one scene-description entry. Null or empty names mean none; the two dial
  // angles come already negated (fDialAngleLow = -fDialMaxAngle, fDialAngleHigh = -fDialMinAngle).
  CMyTransformObject(CMyTransformObjectContainter* pContainer, const char* szJointName,
                     const char* szClickableObj1Name, const char* szClickableObj2Name,
                     const char* szClickableObj3Name, const char* szGlowObject1Name,
                     const char* szGlowObject2Name, const char* szCopyStateValueFrom,
                     const char* szCopyStateFrom, int iCopyStateFromOffset, int eType, int eRotationMethod,
                     int eMoveMethod, int eState, float fStateValue, float fZeroStateValue, float fValueScale,
                     float fThreadLength, float fTOSpeed, bool bUnderScalling, const char* szOwnerModuleName,
                     int iModuleIndex, const float afStateAngle[16], bool bReturningTo0State,
                     bool bCircleLever, bool bFlipUVCoordinates, bool bRotation360deg,
                     bool bMoreThanOneTOWithInd, float fDestFXValue, float fDialAngleLow,
                     float fDialAngleHigh, float fDialMinValue, float fDialMaxValue, float fLeverMinAngleVal,
                     float fLeverMaxAngleVal);
  ~CMyTransformObject() override = default;
  CMyTransformObject(const CMyTransformObject&) = delete;
  CMyTransformObject& operator=(const CMyTransformObject&) = delete;

  // Keys "eState", "eLastSeenState", "fStateValue", "fCurrentAngle", "fDestFXValue", "fCurrentFXValue".
  void Save(boost::property_tree::ptree& tree, const char* szKey) override;
  // A loaded target that differs raises its change flag; the pose is taken as saved.
  void Load(const boost::property_tree::ptree& tree, const char* szKey) override;

  // Target position of a state, or of the current value, in the type's unit (radians for
  // rotating types). A state outside the state-angle table has no angle: the part stays put.
  float ComputeStateAngle(int eType, int iState);
  // The state and value the part has visibly reached.
  void GetSeenState(int* piState, float* pfValue);
  void GetTargetState(int* piState, float* pfValue) const;
  // Reports a changed state or value to the 2D engine once the part shows it.
  void UpdateDataTable(CQtDataTable_Interface* pTable);

  // Per-frame steps, in this order (only while the first device copy's joint is bound).
  void AdvanceMotion(float fElapsedTime);
  void ApplyJointTransform();
  void UpdateEffectParameters();
  // Asks the renderer to glow the glow meshes for one frame.
  void SwitchGlowOn();

  // What the pointer at texture coordinates (u, v) on face iFace stands for.
  float ValueFromPointer(float u, float v, int iFace);
  int StateFromPointer(float u, float v, int iFace);

  // True when szMesh is one of the clickable mesh names.
  bool IsClickableName(const char* szMesh) const;

  std::string m_sOwnerModuleName;
  int m_iModuleIndex = 0;
  char sJointName[260] = "";
  SMeshFrame* m_pJointFrame[SCENE_DEVICE_SLOTS] = {};
  SMeshFrame* m_pGlow1Frame[SCENE_DEVICE_SLOTS] = {};
  SMeshFrame* m_pGlow2Frame[SCENE_DEVICE_SLOTS] = {};
  char sClickableObj1Name[260] = "";
  char sClickableObj2Name[260] = "";
  char sClickableObj3Name[260] = "";
  char sGlowObject1Name[260] = "";
  char sGlowObject2Name[260] = "";
  char sCopyStateValueFrom[260] = "";
  char sCopyStateFrom[260] = "";
  int iCopyStateFromOffset = 0;
  int eType = MTO_TYPE_VALVE_CUSTOM;
  int eRotationMethod = Y_TRANSFORM;
  int eMoveMethod = Y_TRANSFORM;
  int eState = 0;
  int eLastSeenState = 0;
  bool m_bStateChanged = false;
  bool m_bValueChanged = false;
  float fStateValue = 0.0f;
  float fZeroStateValue = 0.0f;
  float fCurrentAngle = 0.0f;
  float fDestFXValue = 0.0f;
  float fCurrentFXValue = 0.0f;
  float fValueScale = 1.0f;
  float fThreadLength = 0.0f;
  float fTOSpeed = 2.0f;
  bool bUnderScalling = false;
  float fStateAngle[16] = {};
  int m_iStateAngleCount = 0;
  float m_fHalfStateStep = 0.0f;
  bool bReturningTo0State = false;
  bool bCircleLever = false;
  bool bFlipUVCoordinates = false;
  bool bRotation360deg = false;
  bool bMoreThanOneTOWithInd = false;
  float m_fDialAngleLow = 0.0f;
  float m_fDialAngleHigh = 0.0f;
  float fDialMinValue = 0.0f;
  float fDialMaxValue = 100.0f;
  float fLeverMinAngleVal = -10.0f;
  float fLeverMaxAngleVal = 10.0f;
  CMyTransformObject* m_pNext = nullptr;
  float m_fReturnTimer = 0.0f;
  float m_fDragSettleTimer = 0.0f;
  bool m_bBeingOperated = false;
  CMyTransformObjectContainter* m_pContainer = nullptr;

 private:
  // The angle of a state-table entry in degrees, or false when the state has none.
  bool StateAngleOf(int iState, float* pfDegrees) const;
  int DeviceCopiesInUse() const;
  // Turns or shifts the joint of every device copy in use and carries its descendants along.
  void RotateJoint(int eMethod, float fAngle);
  void TranslateJoint(int eMethod, float fAmount);
  void MoveAlongPath(float x);
  void ShiftJointInOwnAxes(const D3DXVECTOR3& v);
  void SetJointMatrix(const D3DXMATRIX& mNew);
};
