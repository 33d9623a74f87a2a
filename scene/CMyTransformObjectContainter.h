// CMyTransformObjectContainter: the transform objects of the whole scene, found by joint name.
#pragma once

#include <map>
#include <string>
#include <utility>

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/D3DXMath.h"
#include "scene/CSceneSerializable.h"
#include "scene/CMyTransformObject.h"

class CQtDataTable_Interface;

// One singly linked list of the objects of every room of every module, in the order they were
// added. Lookups compare whole names, case-sensitive, from the head of the list; with the host's
// bLookForDuplicated3DObjects the changing lookups act on every object of a name. A name the
// container does not hold is reported (clipboard, box, debugger output) unless it is quiet.
// Everything runs on the host's main thread.
class CMyTransformObjectContainter : public CSceneSerializable {
 public:
  explicit CMyTransformObjectContainter(bool bQuiet);
  ~CMyTransformObjectContainter() override;
  CMyTransformObjectContainter(const CMyTransformObjectContainter&) = delete;
  CMyTransformObjectContainter& operator=(const CMyTransformObjectContainter&) = delete;

  // szKey is "module\container": the child named by the container part holds one node per
  // object of that module, named by its joint.
  void Save(boost::property_tree::ptree& tree, const char* szKey) override;
  void Load(const boost::property_tree::ptree& tree, const char* szKey) override;

  // Construction and lifetime.
  void DeleteAll();
  // Appends an object made of one scene entry; an empty name argument becomes "no name".
  CMyTransformObject* Add(const char* szJointName, const char* szClickableObj1Name,
                          const char* szClickableObj2Name, const char* szClickableObj3Name,
                          const char* szGlowObject1Name, const char* szGlowObject2Name,
                          const char* szCopyStateValueFrom, const char* szCopyStateFrom,
                          int iCopyStateFromOffset, int eType, int eRotationMethod, int eMoveMethod,
                          int eState, float fStateValue, float fZeroStateValue, float fValueScale,
                          float fThreadLength, float fTOSpeed, bool bUnderScalling,
                          const char* szOwnerModuleName, int iModuleIndex, const float afStateAngle[16],
                          bool bReturningTo0State, bool bCircleLever, bool bFlipUVCoordinates,
                          bool bRotation360deg, bool bMoreThanOneTOWithInd, float fDestFXValue,
                          float fDialAngleLow, float fDialAngleHigh, float fDialMinValue, float fDialMaxValue,
                          float fLeverMinAngleVal, float fLeverMaxAngleVal);
  void SetMonitorLayout(bool bMultiMonitor3D, int iMonitorCount);
  void SetCameraPosition(float x, float y, float z);
  // Starting values of the per-frame fields of a loaded file's frames (-9999 keeps a number).
  void InitFrames(D3DXFRAME* pFrame, int iRoomNo, int iRoomGroup, int iXFileIndex, int iModuleIndex);
  // Marks joint frames and binds every object to the frames of one device copy.
  void BindFrames(D3DXFRAME* pRoot, int iDeviceIndex);
  // Moves every bound object one frame on.
  void UpdateFrame(float fElapsedTime);

  // Lookups by joint name (module -1 = any module where allowed).
  bool GetState(const char* szName, int* piState, float* pfValue, int iModule, bool bTarget);
  int GetStateNo(const char* szName, int iModule);
  float GetStateValue(const char* szName, int iModule);
  int GetTOType(const char* szName, int iModule);
  bool FindTOType(const char* szName, int iModule, int* piType);
  bool IsTransformObject(const char* szName, int iModule);
  float GetCurrentAngle(const char* szName);
  bool SetState(const char* szName, int iState, float fValue, int iModule);
  bool SetStateImmediate(const char* szName, int iState);
  void ClearChangeFlags(const char* szName);
  void UpdateDataTable(CQtDataTable_Interface* pTable, const char* szModuleName);

  // Operations the simulation module's integration link uses. The tables map joint names to
  // (state, value).
  void GetAllStates(std::map<std::string, std::pair<int, float>>& states);
  // Objects with a change flag, except value-driven indicators; their flags are cleared.
  void GetChangedStates(std::map<std::string, std::pair<int, float>>& states);
  void SetReturningTo0State(const char* szName, bool bValue, int iModule);
  // Transform objects keep no such flag (the scene description's key has no effect): false.
  bool GetDoNotUpdateTOByUDP(const char* szName);

  // Pointer operations; the module is the module index of the picked frame.
  void OnObjectClicked(const char* szMesh, float u, float v, int iFace, int iModule, bool bDragMove);
  bool IsClickableObjectActive(const char* szMesh, int iModule);
  void ReleaseDraggedObject();
  void GlowClickableObject(const char* szMesh, int iModule);
  bool GetStateByClickableName(const char* szMesh, int iModule, int* piState);

  // Device copies of the scene in use: the monitor count, less one when 3D is not shown on
  // every monitor and there are at least two.
  int DeviceCopiesInUse() const;
  D3DXVECTOR3 CameraPosition() const {
    return D3DXVECTOR3(m_vCameraPos[0], m_vCameraPos[1], m_vCameraPos[2]);
  }

  CMyTransformObject* m_pFirst = nullptr;
  bool m_bQuiet = false;
  float m_vCameraPos[3] = {0.0f, 0.0f, 0.0f};
  bool m_bMultiMonitor3D = false;
  int m_iMonitorCount = 2;

 private:
  void ReportNotFound(const char* szName, const char* szFormat);
};
