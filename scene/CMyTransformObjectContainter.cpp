// CMyTransformObjectContainter: the transform objects of the whole scene, found by joint name.
#include "scene/CMyTransformObjectContainter.h"

#include <cstdio>
#include <cstring>

#include <boost/property_tree/ptree.hpp>

#include "platform/Windows.h"
#include "shared/CQtDataTable_Interface.h"
#include "scene/SceneFrameWalk.h"
#include "scene/SceneHost.h"
#include "scene/SceneReports.h"

namespace {

// Null, "NULL" and "-" name no object.
bool NamesNoObject(const char* szName) {
  return !szName || std::strcmp(szName, "NULL") == 0 || std::strcmp(szName, "-") == 0;
}

// A null name never matches any object.
bool SameName(const char* szField, const char* szName) { return szName && std::strcmp(szField, szName) == 0; }

bool InModule(const CMyTransformObject* p, int iModule) {
  // A module of -1 matches objects from every module.
  return iModule == -1 || p->m_iModuleIndex == iModule;
}

// The joint of the first device copy is bound and belongs to the picked frame's module.
bool PickableIn(const CMyTransformObject* p, int iModule) {
  // An object whose joint is unbound in the first device copy can never be clicked.
  return p->m_pJointFrame[0] && p->m_pJointFrame[0]->iModuleIndex == iModule;
}

// Lever types are released by ReleaseDraggedObject and take their value from the pointer.
bool IsLeverType(int eType) {
  return eType == MTO_TYPE_DIAL_LEVER || eType == MTO_TYPE_DIAL_LEVER_CUSTOM ||
         eType == MTO_TYPE_LOWSPEEDENG_LEVER || eType == MTO_TYPE_SZYBER_LEVER ||
         eType == MTO_TYPE_REGULATING_VALVE;
}

bool IsPointerValueType(int eType) {
  return eType == MTO_TYPE_DIAL || eType == MTO_TYPE_DIAL2 || eType == MTO_TYPE_DIAL10 ||
         eType == MTO_TYPE_DIAL_CUSTOM || IsLeverType(eType);
}

// Types whose value follows the plant: their changes are not sent over the integration link.
bool IsIndicatorType(int eType) {
  return eType == MTO_TYPE_BONE || eType == MTO_TYPE_GAJGER || eType == MTO_TYPE_FAN ||
         eType == MTO_TYPE_TERMOMETR || eType == MTO_TYPE_RPM_LIGHTS || eType == MTO_TYPE_SYNCHRO_LIGHTS ||
         eType == MTO_TYPE_REGULATING_VALVE;
}

bool EndsWith(const char* szName, const char* szEnd) {
  const size_t n = std::strlen(szName), m = std::strlen(szEnd);
  // A name shorter than the suffix never matches; "valve_j" ends with "_j".
  return n >= m && std::strcmp(szName + n - m, szEnd) == 0;
}

}  // namespace

CMyTransformObjectContainter::CMyTransformObjectContainter(bool bQuiet) : m_bQuiet(bQuiet) {
  // This key is used until Save or Load replaces it with the container part of their key.
  m_sSerializableName = "Transform_Objects";
  SetSceneMainThread();
}

CMyTransformObjectContainter::~CMyTransformObjectContainter() { DeleteAll(); }

// The container owns every object: the head is cleared first, and each successor is read before
// its object is deleted.
void CMyTransformObjectContainter::DeleteAll() {
  CMyTransformObject* p = m_pFirst;
  m_pFirst = nullptr;
  while (p) {
    CMyTransformObject* pNext = p->m_pNext;
    delete p;
    p = pNext;
  }
}

CMyTransformObject* CMyTransformObjectContainter::Add(
    const char* szJointName, const char* szClickableObj1Name, const char* szClickableObj2Name,
    const char* szClickableObj3Name, const char* szGlowObject1Name, const char* szGlowObject2Name,
    const char* szCopyStateValueFrom, const char* szCopyStateFrom, int iCopyStateFromOffset, int eType,
    int eRotationMethod, int eMoveMethod, int eState, float fStateValue, float fZeroStateValue,
    float fValueScale, float fThreadLength, float fTOSpeed, bool bUnderScalling,
    const char* szOwnerModuleName, int iModuleIndex, const float afStateAngle[16], bool bReturningTo0State,
    bool bCircleLever, bool bFlipUVCoordinates, bool bRotation360deg, bool bMoreThanOneTOWithInd,
    float fDestFXValue, float fDialAngleLow, float fDialAngleHigh, float fDialMinValue, float fDialMaxValue,
    float fLeverMinAngleVal, float fLeverMaxAngleVal) {
  // Empty names become "no name", which NamesSource treats as no copy source; null names stay null
  // and leave the object's field empty.
  auto Named = [](const char* szName) { return (szName && szName[0] == '\0') ? "no name" : szName; };
  CMyTransformObject* pObject = new CMyTransformObject(
      this, Named(szJointName), Named(szClickableObj1Name), Named(szClickableObj2Name),
      Named(szClickableObj3Name), Named(szGlowObject1Name), Named(szGlowObject2Name),
      Named(szCopyStateValueFrom), Named(szCopyStateFrom), iCopyStateFromOffset, eType, eRotationMethod,
      eMoveMethod, eState, fStateValue, fZeroStateValue, fValueScale, fThreadLength, fTOSpeed, bUnderScalling,
      szOwnerModuleName, iModuleIndex, afStateAngle, bReturningTo0State, bCircleLever, bFlipUVCoordinates,
      bRotation360deg, bMoreThanOneTOWithInd, fDestFXValue, fDialAngleLow, fDialAngleHigh, fDialMinValue,
      fDialMaxValue, fLeverMinAngleVal, fLeverMaxAngleVal);
  // New objects are appended at the tail, keeping scene order; the lookups below stop at the first
  // match in this order unless duplicate lookup is enabled.
  CMyTransformObject** ppLink = &m_pFirst;
  while (*ppLink) ppLink = &(*ppLink)->m_pNext;
  *ppLink = pObject;
  return pObject;
}

void CMyTransformObjectContainter::SetMonitorLayout(bool bMultiMonitor3D, int iMonitorCount) {
  m_bMultiMonitor3D = bMultiMonitor3D;
  m_iMonitorCount = iMonitorCount;
}

int CMyTransformObjectContainter::DeviceCopiesInUse() const {
  // Example: three monitors without multi-monitor 3D use two device copies; a single monitor, or
  // three with multi-monitor 3D, use one and three respectively.
  return (!m_bMultiMonitor3D && m_iMonitorCount >= 2) ? m_iMonitorCount - 1 : m_iMonitorCount;
}

void CMyTransformObjectContainter::SetCameraPosition(float x, float y, float z) {
  m_vCameraPos[0] = x;
  m_vCameraPos[1] = y;
  m_vCameraPos[2] = z;
}

void CMyTransformObjectContainter::InitFrames(D3DXFRAME* pFrame, int iRoomNo, int iRoomGroup, int iXFileIndex,
                                              int iModuleIndex) {
  // This resets render and glow flags on every frame under pFrame; passing -9999 for the file or
  // module index keeps the frame's existing value.
  WalkFrames(pFrame, [&](SMeshFrame* f) {
    f->iFadeAlpha = -1;
    f->bGlowRequest = false;
    f->iSelfIllumination = 0;
    f->bGlowOver = false;
    f->bGlowDown = false;
    f->bEmissiveSet = false;
    f->iRoomNo = iRoomNo;
    f->iRoomGroup = iRoomGroup;
    if (iXFileIndex != -9999) f->iXFileIndex = iXFileIndex;
    if (iModuleIndex != -9999) f->iModuleIndex = iModuleIndex;
    f->bHidden = false;
    f->bNumberedBox = false;
    f->iEffectKind = 0;
    f->fEffectSize = 0.0f;
    f->fNoiseSize = 1.0f;
    f->fColor1Strength = 0.2f;
    f->fColor2Strength = 0.03f;
  });
}

void CMyTransformObjectContainter::BindFrames(D3DXFRAME* pRoot, int iDeviceIndex) {
  // A device index outside the slots is ignored, so nothing is bound.
  if (iDeviceIndex < 0 || iDeviceIndex >= SCENE_DEVICE_SLOTS) return;
  WalkFrames(pRoot, [](SMeshFrame* f) {
    // Frames named with a "_j" or "jj" ending are marked -1 and all others -2.
    f->iJointMark = (f->Name && (EndsWith(f->Name, "_j") || EndsWith(f->Name, "jj"))) ? -1 : -2;
  });
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    // Joints are matched by frame name and glow frames by mesh-container name, only within the
    // object's module; a later frame in walk order overwrites an earlier match.
    WalkFrames(pRoot, [&](SMeshFrame* f) {
      if (f->iModuleIndex != p->m_iModuleIndex) return;
      if (f->Name && std::strcmp(f->Name, p->sJointName) == 0) p->m_pJointFrame[iDeviceIndex] = f;
      const char* szMesh = f->pMeshContainer ? f->pMeshContainer->Name : nullptr;
      if (szMesh && szMesh[0]) {
        if (std::strcmp(szMesh, p->sGlowObject1Name) == 0) p->m_pGlow1Frame[iDeviceIndex] = f;
        if (std::strcmp(szMesh, p->sGlowObject2Name) == 0) p->m_pGlow2Frame[iDeviceIndex] = f;
      }
    });
    // Only the first device copy is checked, so each BindFrames call reports an object still
    // unbound there unless the scene ignores missing objects.
    if (!p->m_pJointFrame[0] && !SceneIgnoreIfNotFound()) {
      char szText[256];
      FormatSceneMessage(szText, "ERROR: TransforObject \"%s\" not found!\n", p->sJointName);
      ReportSceneError(p->sJointName, szText, "Error", MB_OK, true);
    }
  }
}

void CMyTransformObjectContainter::UpdateFrame(float fElapsedTime) {
  // Pending scene reports are flushed before any object moves.
  FlushSceneReports();
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    // Objects without a bound first-copy joint get no motion, transform or effect update at all.
    if (!p->m_pJointFrame[0]) continue;
    p->AdvanceMotion(fElapsedTime);
    p->ApplyJointTransform();
    p->UpdateEffectParameters();
  }
}

void CMyTransformObjectContainter::ReportNotFound(const char* szName, const char* szFormat) {
  // Quiet mode suppresses every not-found report made through this helper.
  if (m_bQuiet) return;
  char szText[256];
  FormatSceneMessage(szText, szFormat, szName);
  ReportSceneError(szName ? szName : "", szText, "3D Tolvek Error", MB_OK | MB_ICONERROR, false);
}

bool CMyTransformObjectContainter::GetState(const char* szName, int* piState, float* pfValue, int iModule,
                                            bool bTarget) {
  // Names that mean no object yield state -1 and are not reported.
  if (NamesNoObject(szName)) {
    *piState = -1;
    *pfValue = 0.0f;
    return false;
  }
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!SameName(p->sJointName, szName) || !InModule(p, iModule)) continue;
    // Only the first object in list order with this name and module answers, giving either its
    // target or the state it has visibly reached.
    if (bTarget)
      p->GetTargetState(piState, pfValue);
    else
      p->GetSeenState(piState, pfValue);
    return true;
  }
  *piState = MTO_STATE_NOT_FOUND;
  *pfValue = 0.0f;
  ReportNotFound(szName, "MyTransformObject '%s' not found!\n( In GetState() )\n");
  return false;
}

// This returns the seen state: -1 for names that mean no object, MTO_STATE_NOT_FOUND for unknown
// names.
int CMyTransformObjectContainter::GetStateNo(const char* szName, int iModule) {
  int iState = MTO_STATE_NOT_FOUND;
  float fValue = 0.0f;
  GetState(szName, &iState, &fValue, iModule, false);
  return iState;
}

float CMyTransformObjectContainter::GetStateValue(const char* szName, int iModule) {
  int iState = MTO_STATE_NOT_FOUND;
  float fValue = 0.0f;
  GetState(szName, &iState, &fValue, iModule, false);
  return fValue;
}

// Both no-object names and unknown names give -1; only unknown names are reported.
int CMyTransformObjectContainter::GetTOType(const char* szName, int iModule) {
  if (NamesNoObject(szName)) return -1;
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext)
    if (SameName(p->sJointName, szName) && InModule(p, iModule)) return p->eType;
  ReportNotFound(szName, "MyTransformObject '%s' not found!\n( In GetTOType() )\n");
  return -1;
}

// Unlike GetTOType, nothing is reported and *piType is untouched when there is no match; with
// duplicate lookup enabled the last match's type is kept.
bool CMyTransformObjectContainter::FindTOType(const char* szName, int iModule, int* piType) {
  bool bFound = false;
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!SameName(p->sJointName, szName) || !InModule(p, iModule)) continue;
    *piType = p->eType;
    bFound = true;
    if (!SceneLookForDuplicated3DObjects()) break;
  }
  return bFound;
}

// The module must match exactly; unlike InModule, -1 matches only objects whose own module index
// is -1.
bool CMyTransformObjectContainter::IsTransformObject(const char* szName, int iModule) {
  if (NamesNoObject(szName)) return false;
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext)
    if (SameName(p->sJointName, szName) && p->m_iModuleIndex == iModule) return true;
  return false;
}

// The first object with this name in any module answers; an unknown name gives 0. The value is in
// the part's own unit.
float CMyTransformObjectContainter::GetCurrentAngle(const char* szName) {
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext)
    if (SameName(p->sJointName, szName)) return p->fCurrentAngle;
  return 0.0f;
}

bool CMyTransformObjectContainter::SetState(const char* szName, int iState, float fValue, int iModule) {
  bool bFound = false;
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!SameName(p->sJointName, szName) || !InModule(p, iModule)) continue;
    bFound = true;
    // An object with bUnderScalling counts as found but keeps its target.
    if (!p->bUnderScalling) {
      if (p->eState != iState) p->m_bStateChanged = true;
      p->eState = iState;
      if (p->fStateValue != fValue) p->m_bValueChanged = true;
      p->fStateValue = fValue;
    }
    if (!SceneLookForDuplicated3DObjects()) break;
  }
  if (!bFound) ReportNotFound(szName, "MyTransformObject '%s' not found!\n( In SetState() function )\n");
  return bFound;
}

// The pose jumps straight to the new state with no motion; the module is ignored, and
// ComputeStateAngle still applies any copy redirects.
bool CMyTransformObjectContainter::SetStateImmediate(const char* szName, int iState) {
  bool bFound = false;
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!SameName(p->sJointName, szName)) continue;
    bFound = true;
    if (p->eState != iState) p->m_bStateChanged = true;
    p->eState = iState;
    p->fCurrentAngle = p->ComputeStateAngle(p->eType, iState);
    if (!SceneLookForDuplicated3DObjects()) break;
  }
  if (!bFound && !m_bQuiet) {
    char szText[256];
    FormatSceneMessage(szText, "MyTransformObject '%s' not found!\nThe application will now exit.\n", szName);
    // Unlike ReportNotFound, this passes an extra true flag, and its message says the application
    // will now exit.
    ReportSceneError(szName ? szName : "", szText, "3D Tolvek Error", MB_OK | MB_ICONERROR, false, true);
  }
  return bFound;
}

// This drops pending reports without sending them.
void CMyTransformObjectContainter::ClearChangeFlags(const char* szName) {
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!SameName(p->sJointName, szName)) continue;
    p->m_bStateChanged = false;
    p->m_bValueChanged = false;
    if (!SceneLookForDuplicated3DObjects()) break;
  }
}

void CMyTransformObjectContainter::UpdateDataTable(CQtDataTable_Interface* pTable, const char* szModuleName) {
  if (!pTable || pTable->GetStatesCount() == 0) return;
  // Only objects whose owner module name equals the argument are reported; a null name matches
  // objects with an empty owner name.
  const std::string sModule = szModuleName ? szModuleName : "";
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_sOwnerModuleName == sModule && (p->m_bStateChanged || p->m_bValueChanged))
      p->UpdateDataTable(pTable);
}

// Entries are keyed by joint name, so equal names from different modules collapse into one entry
// and the last in the list wins; the map is not cleared first.
void CMyTransformObjectContainter::GetAllStates(std::map<std::string, std::pair<int, float>>& states) {
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext)
    states[p->sJointName] = std::make_pair(p->eState, p->fStateValue);
}

void CMyTransformObjectContainter::GetChangedStates(std::map<std::string, std::pair<int, float>>& states) {
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    // Collecting a change consumes both flags, so UpdateDataTable no longer sees it; indicator
    // types keep their flags raised here.
    if (!(p->m_bStateChanged || p->m_bValueChanged) || IsIndicatorType(p->eType)) continue;
    states[p->sJointName] = std::make_pair(p->eState, p->fStateValue);
    p->m_bStateChanged = false;
    p->m_bValueChanged = false;
  }
}

void CMyTransformObjectContainter::SetReturningTo0State(const char* szName, bool bValue, int iModule) {
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!SameName(p->sJointName, szName) || !InModule(p, iModule)) continue;
    p->bReturningTo0State = bValue;
    if (!SceneLookForDuplicated3DObjects()) break;
  }
}

// This answers false for every name.
bool CMyTransformObjectContainter::GetDoNotUpdateTOByUDP(const char* szName) { return false; }

void CMyTransformObjectContainter::OnObjectClicked(const char* szMesh, float u, float v, int iFace,
                                                   int iModule, bool bDragMove) {
  if (!szMesh || !szMesh[0]) return;
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!PickableIn(p, iModule) || !p->IsClickableName(szMesh)) continue;
    const int eType = p->eType;
    // A click cycles the state: with three states 1 becomes 2, and 2 becomes 0 because 3 is not
    // below the count. State 0 becomes 1, except for damaged parts, which stay at 0. Drag moves
    // are ignored for these types.
    if (eType == MTO_TYPE_VALVE_CUSTOM || eType == MTO_TYPE_DAMAGED || eType == MTO_TYPE_MOVE_BY_STATE) {
      if (!bDragMove) {
        if (p->eState != 0) {
          p->eState = (p->eState + 1 < p->m_iStateAngleCount) ? p->eState + 1 : 0;
          p->m_bStateChanged = true;
        } else if (eType != MTO_TYPE_DAMAGED) {
          p->eState = 1;
          p->m_bStateChanged = true;
        }
        if (p->bReturningTo0State) {
          // A part returning to state 0 starts its return timer at fValueScale and is marked as
          // operated.
          p->m_fReturnTimer = p->fValueScale;
          p->m_bBeingOperated = true;
        }
      }
    } else if (IsPointerValueType(eType)) {
      // The settle timer starts only at the beginning of a drag, not on every move.
      if (!p->m_bBeingOperated) p->m_fDragSettleTimer = 0.1f;
      p->m_bBeingOperated = true;
      const float fValue = p->ValueFromPointer(u, v, iFace);
      if (fValue != p->fStateValue) p->m_bValueChanged = true;
      p->fStateValue = fValue;
    } else if (eType == MTO_TYPE_SWITCH_CUSTOM) {
      const int iState = p->StateFromPointer(u, v, iFace);
      // A negative pointer state leaves the switch unchanged.
      if (iState >= 0) {
        if (iState != p->eState) p->m_bStateChanged = true;
        p->eState = iState;
        if (p->bReturningTo0State) {
          p->m_fReturnTimer = p->fValueScale;
          p->m_bBeingOperated = true;
        }
      }
    } else {
      // Other types take the pointer state unchecked, including negative results.
      const int iState = p->StateFromPointer(u, v, iFace);
      if (iState != p->eState) p->m_bStateChanged = true;
      p->eState = iState;
    }
    // bMoreThanOneTOWithInd lets the same click also reach later objects that share the mesh.
    if (!p->bMoreThanOneTOWithInd && !SceneLookForDuplicated3DObjects()) break;
  }
}

bool CMyTransformObjectContainter::IsClickableObjectActive(const char* szMesh, int iModule) {
  if (!szMesh || !szMesh[0]) return false;
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_iModuleIndex == iModule && p->m_bBeingOperated && p->IsClickableName(szMesh)) return true;
  return false;
}

// Only operated parts that return to state 0 or are levers are released; other operated parts stay
// marked.
void CMyTransformObjectContainter::ReleaseDraggedObject() {
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!p->m_bBeingOperated || !(p->bReturningTo0State || IsLeverType(p->eType))) continue;
    p->m_bBeingOperated = false;
    if (!SceneLookForDuplicated3DObjects()) break;
  }
}

void CMyTransformObjectContainter::GlowClickableObject(const char* szMesh, int iModule) {
  if (!szMesh || !szMesh[0]) return;
  // Every match glows, with no early stop; objects whose first glow name field is empty are
  // skipped.
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_iModuleIndex == iModule && p->IsClickableName(szMesh) && p->sGlowObject1Name[0])
      p->SwitchGlowOn();
}

bool CMyTransformObjectContainter::GetStateByClickableName(const char* szMesh, int iModule, int* piState) {
  if (!szMesh || !szMesh[0]) return false;
  bool bFound = false;
  // This returns the target state; with duplicate lookup enabled the last match wins and *piState
  // is untouched when nothing matches.
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!PickableIn(p, iModule) || !p->IsClickableName(szMesh)) continue;
    *piState = p->eState;
    bFound = true;
    if (!SceneLookForDuplicated3DObjects()) break;
  }
  return bFound;
}

void CMyTransformObjectContainter::Save(boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  std::string sModule, sContainer;
  // The key is split into a module part and a container part; only objects owned by that module
  // are written, each under its joint name, and the container part becomes the serializable name.
  SplitContainerKey(szKey, sModule, sContainer);
  m_sSerializableName = sContainer;
  boost::property_tree::ptree& child = PutNode(tree, sContainer.c_str());
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_sOwnerModuleName == sModule) p->Save(child, p->sJointName);
}

void CMyTransformObjectContainter::Load(const boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  std::string sModule, sContainer;
  // Loading mirrors Save: the same split and module filter apply, with each object reading the
  // node stored under its joint name.
  SplitContainerKey(szKey, sModule, sContainer);
  m_sSerializableName = sContainer;
  const boost::property_tree::ptree& child = GetNode(tree, sContainer.c_str());
  for (CMyTransformObject* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_sOwnerModuleName == sModule) p->Load(child, p->sJointName);
}
