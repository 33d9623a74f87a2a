// Scene test helpers: small frame trees in memory, a state table that records calls, object defaults.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/CD3DApplication.h"
#include "scene/CMeshHeirarchy.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXMesh.h"
#include "shared/CQtDataTable_Interface.h"
#include "scene/CMyTransformObjectContainter.h"

// Owns frames and mesh containers built for one test. Frames start with identity matrices.
class CFrameTree {
 public:
  ~CFrameTree();
  // A frame named szName (null: unnamed) under pParent (null: a root chained after the last root),
  // with a mesh container named szMesh when given.
  SMeshFrame* Add(const char* szName, SMeshFrame* pParent = nullptr, const char* szMesh = nullptr,
                  int iModuleIndex = 0);
  SMeshFrame* Root() const { return m_pRoot; }
  // Gives the frame's mesh container a mesh of position, normal and texture coordinates (u, v)
  // per vertex; the tree releases it.
  ID3DXMesh* AddMesh(SMeshFrame* pFrame, const std::vector<D3DXVECTOR2>& aTexCoords);
  // Gives the frame's mesh container one material with an empty 32-bit texture of that size.
  IDirect3DTexture9* AddTexture(SMeshFrame* pFrame, UINT uWidth, UINT uHeight, UINT uLevels,
                                D3DFORMAT eFormat = D3DFMT_A8R8G8B8);

 private:
  std::vector<SMeshFrame*> m_apFrames;
  std::vector<SMeshContainer*> m_apMeshes;
  std::vector<std::unique_ptr<std::string>> m_asNames;
  std::vector<ID3DXMesh*> m_apMeshObjects;
  std::vector<IDirect3DTexture9*> m_apTextures;
  SMeshFrame* m_pRoot = nullptr;
  char* Keep(const char* sz);
};

// One call the recording state table received.
struct STableCall {
  std::string sOperation;  // "SetStateByObject", "SetParameterByObject", "PressObjectButtons", ...
  std::string sObject;
  bool bFlag = false;  // buttonsOnly / unused argument
  double fValue = 0.0;
  bool operator==(const STableCall& o) const {
    return sOperation == o.sOperation && sObject == o.sObject && bFlag == o.bFlag && fValue == o.fValue;
  }
};
std::ostream& operator<<(std::ostream& os, const STableCall& call);

// A state table with iStates states (0: not ready) that records what the scene sends it.
class CRecordingTable : public CQtDataTable_Interface {
 public:
  explicit CRecordingTable(int iStates = 10) : m_iStates(iStates) {}
  int GetStatesCount() override { return m_iStates; }
  void PressObjectButtons(const char* objectName) override {
    m_aCalls.push_back({"PressObjectButtons", objectName});
  }
  void OnObjectButtonsPressed(const char* objectName) override {
    m_aCalls.push_back({"OnObjectButtonsPressed", objectName});
  }
  void SetStateByObject(const char* objectName, bool buttonsOnly, int value, bool) override {
    m_aCalls.push_back({"SetStateByObject", objectName, buttonsOnly, double(value)});
  }
  void SetParameterByObject(const char* objectName, bool unused, float value, bool) override {
    m_aCalls.push_back({"SetParameterByObject", objectName, unused, double(value)});
  }
  // The calls since the last Take, then forgets them.
  std::vector<STableCall> Take() {
    std::vector<STableCall> a;
    a.swap(m_aCalls);
    return a;
  }

 private:
  int m_iStates;
  std::vector<STableCall> m_aCalls;
};

// The texture coordinates (u, v) of a mesh's vertices.
std::vector<D3DXVECTOR2> TexCoords(ID3DXMesh* pMesh);

// Angles of a state table, the rest ended by the -1000 marker.
std::vector<float> Angles(std::initializer_list<float> values);

// The scene-entry values of one transform object, with the scene description's defaults.
struct STransformEntry {
  std::string sJointName = "Valve_j";
  std::string sClickable1 = "Valve_Wheel";
  std::string sClickable2, sClickable3, sGlow1, sGlow2, sCopyValueFrom, sCopyFrom;
  int iCopyStateFromOffset = 0;
  int eType = MTO_TYPE_VALVE_CUSTOM;
  int eRotation = Y_TRANSFORM;
  int eMove = Y_TRANSFORM;
  int eState = MTO_STATE_0;
  float fStateValue = 0.0f, fZeroStateValue = 0.0f, fValueScale = 1.0f, fThreadLength = 0.0f, fTOSpeed = 2.0f;
  bool bUnderScalling = false;
  std::string sOwnerModule = "Module";
  int iModuleIndex = 0;
  std::vector<float> afAngles = Angles({0.0f, 90.0f});
  bool bReturningTo0State = false, bCircleLever = false, bFlipUVCoordinates = false, bRotation360deg = false,
       bMoreThanOneTOWithInd = false;
  float fDestFXValue = 0.0f;
  float fDialAngleLow = -172.0f, fDialAngleHigh = 172.0f, fDialMinValue = 0.0f, fDialMaxValue = 100.0f;
  float fLeverMin = -10.0f, fLeverMax = 10.0f;
};
CMyTransformObject* AddEntry(CMyTransformObjectContainter& container, const STransformEntry& entry);

// The application object whose configuration the scene objects read, made for one test.
class CSceneTestApp {
 public:
  CSceneTestApp() = default;
  ~CSceneTestApp();
  CSceneTestApp(const CSceneTestApp&) = delete;
  CSceneTestApp& operator=(const CSceneTestApp&) = delete;
  CHostConfig& Config() { return m_App.m_HostConfig; }
  // A plain window that becomes the main window; what is posted to it waits in its queue.
  HWND MakeMainWindow();

 private:
  CD3DApplication m_App;
  HWND m_hMainWindow = nullptr;
};

// Takes a WM_CLOSE waiting for hWnd from the queue; false when there is none.
bool TakeCloseMessage(HWND hWnd);
