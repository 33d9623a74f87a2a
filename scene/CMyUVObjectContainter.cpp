// CMyUVObjectContainter: every UV object of the scene, the two blink phases and the press protocol.
#include "scene/CMyUVObjectContainter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <boost/property_tree/ptree.hpp>

#include "platform/Windows.h"
#include "shared/CQtDataTable_Interface.h"
#include "scene/SceneReports.h"

namespace {

// A null szName matches no object, so Find, PressButton and the other name loops report "not
// found" for it instead of passing null to strcmp.
bool SameName(const CMyUVObject* p, const char* szName) {
  return szName && std::strcmp(p->sObjectName, szName) == 0;
}

// The types whose pressed look ReleaseAllButtons clears. MUVO_TYPE_BUTTON and MUVO_TYPE_LAMPBUTTON
// are not in this set, so their bButtonDown is left as it is there.
bool IsBackingOrGlowLamp(int eType) {
  return eType == MUVO_TYPE_BUTTONBACKING || eType == MUVO_TYPE_GLOWLAMPBUTTON ||
         eType == MUVO_TYPE_BUTTONBACKING_NOT_ACTIVE;
}

// The types that take a pointer-over look. For any other type SetMouseOver returns false and hands
// no name over.
bool ReactsToPointer(int eType) {
  return eType == MUVO_TYPE_GLOWLAMPBUTTON || eType == MUVO_TYPE_BUTTONBACKING ||
         eType == MUVO_TYPE_BUTTONBACKING_NOT_ACTIVE || eType == MUVO_TYPE_LAMPBUTTON ||
         eType == MUVO_TYPE_UV_OVER;
}

// A phase timer: the sum in double, kept as float; past the delay the phase flips and the
// excess time is dropped.
void AdvanceBlink(float& fTimer, float fDelay, float fElapsed, bool& bLighted) {
  const double fSum = static_cast<double>(fTimer) + static_cast<double>(fElapsed);
  fTimer = static_cast<float>(fSum);
  // Strictly greater: with delay 0.34, timer 0.30 and 0.05 elapsed the sum 0.35 flips the phase
  // and the 0.01 excess is lost. A sum of exactly 0.34 flips only on the next frame.
  if (fSum > static_cast<double>(fDelay)) {
    fTimer = 0.0f;
    bLighted = !bLighted;
  }
}

// More pointer-over names than this between two frames are dropped (the picking thread asks
// eight times a second, the main thread draws many times more often).
constexpr size_t kMaxHoveredNames = 16;

}  // namespace

CMyUVObjectContainter::CMyUVObjectContainter(bool bQuiet) : m_bQuiet(bQuiet) { SetSceneMainThread(); }

// DeleteAll also resets each object's texture offset before deleting it.
CMyUVObjectContainter::~CMyUVObjectContainter() { DeleteAll(); }

void CMyUVObjectContainter::SetMonitorLayout(bool bMultiMonitor3D, int iMonitors) {
  m_bMultiMonitor3D = bMultiMonitor3D;
  m_iMonitorCount = iMonitors;
}

int CMyUVObjectContainter::DeviceCopiesInUse() const {
  // With multi-monitor 3D off and two or more monitors, one monitor is left out. For example, 3
  // monitors give 2 copies, while 1 monitor, or any count with 3D on, gives the count itself.
  return (!m_bMultiMonitor3D && m_iMonitorCount >= 2) ? m_iMonitorCount - 1 : m_iMonitorCount;
}

void CMyUVObjectContainter::SetRootFrames(D3DXFRAME* const apRoots[16]) {
  // A null array clears all 16 roots. Objects bind their frames under these roots when they are
  // made, so the roots must be set before Add.
  for (int i = 0; i < 16; ++i) m_apRootFrame[i] = apRoots ? apRoots[i] : nullptr;
}

CMyUVObject* CMyUVObjectContainter::Add(const char* szName, int eType, int iState, bool bHorizontalOffset,
                                        int bSelfIllumination, int iObjectHeight, int iUVOffset,
                                        int iTextuteNo, float fStateScale, int iTextuteHeight, bool bEnabled,
                                        const char* szOwnerModuleName, bool bHidden,
                                        bool bDoNotSendBtPressByUDP, int iEffectID) {
  // The object is built outside the lock. The picking thread then waits only for the link, not for
  // the frame binding.
  CMyUVObject* pObject =
      new CMyUVObject((szName && szName[0]) ? szName : "none", eType, iState, bHorizontalOffset,
                      bSelfIllumination, iObjectHeight, iUVOffset, iTextuteNo, fStateScale, iTextuteHeight,
                      this, bEnabled, szOwnerModuleName, bHidden, bDoNotSendBtPressByUDP, iEffectID);
  std::lock_guard<std::mutex> lock(m_PickingMutex);
  // Appending at the tail keeps the order of adding. Find, IsHidden and GetState therefore see the
  // earliest object when names repeat.
  CMyUVObject** ppLink = &m_pFirst;
  while (*ppLink) ppLink = &(*ppLink)->m_pNext;
  *ppLink = pObject;
  return pObject;
}

void CMyUVObjectContainter::DeleteAll() {
  CMyUVObject* p;
  {
    // The list is detached and the handed-over names are dropped under the lock. After this the
    // picking thread finds nothing, and the next UpdateFrame applies no pointer look to a deleted
    // name.
    std::lock_guard<std::mutex> lock(m_PickingMutex);
    p = m_pFirst;
    m_pFirst = nullptr;
    m_asHoveredNames.clear();
  }
  while (p) {
    CMyUVObject* pNext = p->m_pNext;
    // The texture offset is removed before deleting, so the mesh keeps its unshifted coordinates.
    p->ResetUV();
    delete p;
    p = pNext;
  }
}

// Takes no lock itself. IsHidden calls it under m_PickingMutex; the main-thread callers call it
// without.
CMyUVObject* CMyUVObjectContainter::Find(const char* szName) const {
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext)
    if (SameName(p, szName)) return p;
  return nullptr;
}

void CMyUVObjectContainter::UpdateFrame(float fElapsedTime, bool bFirstFrame) {
  FlushSceneReports();
  std::vector<std::string> asHovered;
  {
    std::lock_guard<std::mutex> lock(m_PickingMutex);
    // The swap empties the shared list under the lock. The picking thread can then add names again
    // while the taken ones are applied, and each handed-over name is applied once.
    asHovered.swap(m_asHoveredNames);
  }
  for (const std::string& sName : asHovered) ApplyMouseOver(sName.c_str());

  // GetButtonPressState reads this flag, so it counts for the whole frame that follows.
  m_bFirstFrame = bFirstFrame;
  AdvanceBlink(fGlobalBlink1Timer, fGlobalBlink1Delay, fElapsedTime, bGlobalBlink1Lighted);
  AdvanceBlink(fGlobalBlink2Timer, fGlobalBlink2Delay, fElapsedTime, bGlobalBlink2Lighted);
  // The objects update after both blink phases of this frame are set.
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) p->UpdateFrame(fElapsedTime);
}

void CMyUVObjectContainter::FinishButtonReleases() {
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    // Press states: 0 idle, 1 pressed, 2 released. A released button becomes idle here with an
    // event pending, so SendButtonEvents then sends 0.
    if (p->m_iPressState != 2) continue;
    p->m_iPressState = 0;
    p->m_bPressEventPending = true;
  }
}

bool CMyUVObjectContainter::PressButton(const char* szName, bool bNoRedraw) {
  if (!szName || !szName[0]) return false;
  bool bResult = false;
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!SameName(p, szName)) continue;
    // A press counts only when the object is not already held, so repeated presses while it is
    // held give one count and one event.
    if (p->m_iPressState != 1) {
      p->m_bPressEventPending = true;
      p->CountPressEvent();
    }
    p->m_iPressState = 1;
    if (p->eType == MUVO_TYPE_BUTTONBACKING || p->eType == MUVO_TYPE_BUTTONBACKING_NOT_ACTIVE) {
      if (!p->bButtonDown) {
        p->bButtonDown = true;
        if (!bNoRedraw) p->ApplyUV();
        // Among backing objects with the same name, the first one not yet down takes the press.
        // One already down only makes the result true and the search goes on.
        return true;
      }
      bResult = true;
    } else if (p->eType == MUVO_TYPE_BUTTON || p->eType == MUVO_TYPE_LAMPBUTTON ||
               p->eType == MUVO_TYPE_GLOWLAMPBUTTON) {
      p->bButtonDown = true;
      if (!bNoRedraw) p->ApplyUV();
      // Other types, such as lamps, get press state 1 but no look change, and the search
      // continues.
      return true;
    }
  }
  return bResult;
}

bool CMyUVObjectContainter::ReleaseAllButtons(bool bNoRedraw) {
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    // Every held object becomes released with an event pending, whatever its type.
    if (p->m_iPressState != 1) continue;
    p->m_iPressState = 2;
    p->m_bPressEventPending = true;
  }
  bool bAny = false;
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!IsBackingOrGlowLamp(p->eType)) continue;
    bAny = true;
    p->fDownTimer = 0.0f;
    if (p->bButtonDown) {
      p->bButtonDown = false;
      if (!bNoRedraw) p->ApplyUV();
    }
  }
  // True when the list holds any backing or glow-lamp object, even if none was down.
  return bAny;
}

bool CMyUVObjectContainter::SetMouseOver(const char* szName) {
  if (!szName || !szName[0]) return false;
  std::lock_guard<std::mutex> lock(m_PickingMutex);
  bool bReacts = false;
  // The search stops at the first object that has this name and a reacting type.
  for (CMyUVObject* p = m_pFirst; p && !bReacts; p = p->m_pNext)
    bReacts = SameName(p, szName) && ReactsToPointer(p->eType);
  // A name that is already queued is not added again, and names past kMaxHoveredNames are dropped.
  // The return value still says the object reacts.
  if (bReacts && m_asHoveredNames.size() < kMaxHoveredNames &&
      std::find(m_asHoveredNames.begin(), m_asHoveredNames.end(), szName) == m_asHoveredNames.end())
    m_asHoveredNames.emplace_back(szName);
  return bReacts;
}

bool CMyUVObjectContainter::ApplyMouseOver(const char* szName) {
  bool bResult = false;
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!SameName(p, szName)) continue;
    // A glow-lamp button applies its look every time and restarts its timer after ApplyUV.
    if (p->eType == MUVO_TYPE_GLOWLAMPBUTTON) {
      p->bButtonOver = true;
      p->ApplyUV();
      p->fOverTimer = 0.0f;
      return true;
    }
    if (ReactsToPointer(p->eType)) {
      // Already showing the pointer look: only the timer restarts. The search goes on for a
      // same-named object that does not show it yet.
      if (p->bButtonOver) {
        p->fOverTimer = 0.0f;
        bResult = true;
      } else {
        p->bButtonOver = true;
        p->ApplyUV();
        return true;
      }
    }
  }
  return bResult;
}

bool CMyUVObjectContainter::IsHidden(const char* szName) {
  std::lock_guard<std::mutex> lock(m_PickingMutex);
  const CMyUVObject* p = Find(szName);
  // False for an unknown name or an unbound first frame.
  return p && p->m_apFrame[0] && p->m_apFrame[0]->bHidden;
}

bool CMyUVObjectContainter::GetUVType(const char* szName, int* piType) {
  *piType = 255;
  const CMyUVObject* p = Find(szName);
  if (!p) return false;
  *piType = p->eType;
  return true;
}

int CMyUVObjectContainter::DataTableValueToUVState(int iValue) {
  switch (iValue) {
    case 0:
      return MUVO_STATE_OFF;
    case 1:
      return MUVO_STATE_ON;
    case 3:
      return MUVO_STATE_BLINKING1;
    case 4:
      return MUVO_STATE_BLINKING2;
    // Table value 2 and any value not listed map to MUVO_STATE_UNUSED.
    default:
      return MUVO_STATE_UNUSED;
  }
}

void CMyUVObjectContainter::ReportUVObjectNotFound(const char* szName) {
  char szText[256];
  FormatSceneMessage(szText, "ERROR - UVObject not found! (%s)\n", szName);
  // A null name is reported under an empty key.
  ReportSceneError(szName ? szName : "", szText, "Error", MB_OK, true);
}

void CMyUVObjectContainter::SetState(const char* szName, int iState) {
  CMyUVObject* p = Find(szName);
  if (!p) {
    ReportUVObjectNotFound(szName);
    return;
  }
  // An unchanged state leaves both flags as they were. A new state marks it to be sent and its
  // look to be applied.
  if (p->State == iState) return;
  p->State = iState;
  p->m_bStateChanged = true;
  p->m_bNeedsApply = true;
}

int CMyUVObjectContainter::GetState(const char* szName) {
  const CMyUVObject* p = Find(szName);
  if (p) return p->State;
  ReportUVObjectNotFound(szName);
  return MUVO_STATE_NOT_FOUND;
}

void CMyUVObjectContainter::ClearChangedFlag(const char* szName) {
  // An unknown name is ignored silently here, unlike in SetState.
  if (CMyUVObject* p = Find(szName)) p->m_bStateChanged = false;
}

void CMyUVObjectContainter::SendChangedStates(CQtDataTable_Interface* pTable, const char* szModuleName) {
  if (!pTable || pTable->GetStatesCount() == 0) return;  // no table yet: events wait
  const std::string sModule = szModuleName ? szModuleName : "";
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    // A null module name matches objects whose owner is empty. GetChangedStates clears the same
    // flag, so whichever runs first takes the change.
    if (p->m_sOwnerModuleName != sModule || !p->m_bStateChanged) continue;
    pTable->SetStateByObject(p->sObjectName, false, p->State, true);
    p->m_bStateChanged = false;
  }
}

void CMyUVObjectContainter::SendButtonEvents(CQtDataTable_Interface* pTable, const char* szModuleName) {
  if (!pTable || pTable->GetStatesCount() == 0) return;  // no table yet: events wait
  const std::string sModule = szModuleName ? szModuleName : "";
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!p->sObjectName[0] || p->m_sOwnerModuleName != sModule || !p->m_bPressEventPending) continue;
    // Idle sends 0. Released calls PressObjectButtons and sends 1. Pressed sends 1. A press
    // followed by a release and FinishButtonReleases therefore sends 1, then 1 with the button
    // action, then 0.
    if (p->m_iPressState <= 0) {
      pTable->SetStateByObject(p->sObjectName, true, 0, true);
    } else if (p->m_iPressState == 2) {
      pTable->PressObjectButtons(p->sObjectName);
      pTable->SetStateByObject(p->sObjectName, true, 1, true);
    } else {
      pTable->SetStateByObject(p->sObjectName, true, 1, true);
    }
    p->m_bPressEventPending = false;
  }
}

int CMyUVObjectContainter::GetButtonPressState(const char* szName) {
  bool bCompared = false;
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    // Outside the first frame, idle objects are skipped.
    if (p->m_iPressState == 0 && !m_bFirstFrame) continue;
    bCompared = true;
    if (SameName(p, szName)) return p->m_iPressState;
  }
  // Returns -1 when some object was compared but none had this name, and 0 when nothing was
  // compared. For example, outside the first frame a name whose object is idle gives -1 if another
  // button is held, and 0 if none is.
  return bCompared ? -1 : 0;
}

// True only between ReleaseAllButtons and the FinishButtonReleases that follows.
bool CMyUVObjectContainter::IsButtonReleased(const char* szName) { return GetButtonPressState(szName) == 2; }

void CMyUVObjectContainter::GetAllStates(std::map<std::string, int>& states) {
  // With repeated names the last object's State is the one kept.
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) states[p->sObjectName] = p->State;
}

void CMyUVObjectContainter::GetChangedStates(std::map<std::string, int>& states) {
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    if (!p->m_bStateChanged) continue;
    states[p->sObjectName] = p->State;
    p->m_bStateChanged = false;
  }
}

void CMyUVObjectContainter::GetPressEvents(std::map<std::string, int>& events) {
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext) {
    // Several presses since the last call still give a single entry of 1.
    if (p->m_iPressEventCount == p->m_iReportedPressEvents) continue;
    events[p->sObjectName] = 1;
    p->m_iReportedPressEvents = p->m_iPressEventCount;
  }
}

bool CMyUVObjectContainter::GetDoNotSendBtPressByUDP(const char* szName) {
  const CMyUVObject* p = Find(szName);
  // False for an unknown name.
  return p && p->bDoNotSendBtPressByUDP;
}

void CMyUVObjectContainter::Save(boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  std::string sModule, sContainer;
  // Only the container part of the key names the node and the serializable name. Objects are
  // filtered by the module part.
  SplitContainerKey(szKey, sModule, sContainer);
  m_sSerializableName = sContainer;
  boost::property_tree::ptree& child = PutNode(tree, sContainer.c_str());
  child.put("fGlobalBlink1Timer", fGlobalBlink1Timer);
  child.put("fGlobalBlink2Timer", fGlobalBlink2Timer);
  child.put("fGlobalBlink1Delay", fGlobalBlink1Delay);
  child.put("fGlobalBlink2Delay", fGlobalBlink2Delay);
  child.put("bGlobalBlink1Lighted", bGlobalBlink1Lighted);
  child.put("bGlobalBlink2Lighted", bGlobalBlink2Lighted);
  // Each object of the module is saved under its own name inside the container's node. Objects of
  // other modules are not saved here.
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_sOwnerModuleName == sModule) p->Save(child, p->sObjectName);
}

void CMyUVObjectContainter::Load(const boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  std::string sModule, sContainer;
  SplitContainerKey(szKey, sModule, sContainer);
  m_sSerializableName = sContainer;
  const boost::property_tree::ptree& child = GetNode(tree, sContainer.c_str());
  // Each present value is used as the default, so a missing key keeps what the container holds.
  fGlobalBlink1Timer = child.get("fGlobalBlink1Timer", fGlobalBlink1Timer);
  fGlobalBlink2Timer = child.get("fGlobalBlink2Timer", fGlobalBlink2Timer);
  fGlobalBlink1Delay = child.get("fGlobalBlink1Delay", fGlobalBlink1Delay);
  fGlobalBlink2Delay = child.get("fGlobalBlink2Delay", fGlobalBlink2Delay);
  bGlobalBlink1Lighted = child.get("bGlobalBlink1Lighted", bGlobalBlink1Lighted);
  bGlobalBlink2Lighted = child.get("bGlobalBlink2Lighted", bGlobalBlink2Lighted);
  for (CMyUVObject* p = m_pFirst; p; p = p->m_pNext)
    if (p->m_sOwnerModuleName == sModule) p->Load(child, p->sObjectName);
}
