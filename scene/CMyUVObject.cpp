// CMyUVObject: a mesh whose look (lamp, push-button, backing plate, strip, dipstick) moves by texture steps.
#include "scene/CMyUVObject.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <boost/property_tree/ptree.hpp>

#include "platform/Windows.h"
#include "framework/TextUtil.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/MeshTexCoords.h"
#include "scene/SceneFrameWalk.h"
#include "scene/SceneHost.h"
#include "scene/SceneReports.h"

namespace {

// Seconds a pressed or pointer-over look lasts: the float closest to 0.2, compared in double.
const double kLookSeconds = static_cast<double>(0.2f);

// Adds seconds to a timer in double and keeps it as float.
float AddSeconds(float fTimer, float fElapsed) {
  return static_cast<float>(static_cast<double>(fTimer) + static_cast<double>(fElapsed));
}

}  // namespace

// Stores the settings, with a zero texture height becoming 1024, then finds in each device copy
// the frame whose mesh container has exactly this name.
CMyUVObject::CMyUVObject(const char* szObjectName, int eType_, int iState, bool bHorizontalOffset_,
                         int bSelfIllumination_, int iObjectHeight_, int iUVOffset_, int iTextuteNo_,
                         float fStateScale_, int iTextuteHeight_, CMyUVObjectContainter* pContainer,
                         bool bEnabled_, const char* szOwnerModuleName, bool bHidden,
                         bool bDoNotSendBtPressByUDP_, int iEffectID_)
    : m_sOwnerModuleName(szOwnerModuleName ? szOwnerModuleName : ""),
      eType(eType_),
      iObjectHeight(iObjectHeight_),
      iUVOffset(iUVOffset_),
      iTextuteNo(iTextuteNo_),
      fStateScale(fStateScale_),
      iTextuteHeight(iTextuteHeight_ == 0 ? 1024 : iTextuteHeight_),
      bHorizontalOffset(bHorizontalOffset_),
      bSelfIllumination(bSelfIllumination_),
      iEffectID(iEffectID_),
      State(iState),
      bEnabled(bEnabled_),
      m_bHidden(bHidden),
      bDoNotSendBtPressByUDP(bDoNotSendBtPressByUDP_),
      m_pContainer(pContainer) {
  // A null or empty name leaves sObjectName unchanged, and the frame search uses that.
  if (szObjectName && szObjectName[0]) CopyStringCch(sObjectName, szObjectName, sizeof(sObjectName));

  const int iCopies = DeviceCopiesInUse();
  for (int i = 0; i < iCopies && m_pContainer; ++i) {
    // When a copy holds several meshes of this name, the last one visited is kept.
    WalkFrames(m_pContainer->m_apRootFrame[i], [&](SMeshFrame* pFrame) {
      const D3DXMESHCONTAINER* pMesh = pFrame->pMeshContainer;
      if (pMesh && pMesh->Name && std::strcmp(pMesh->Name, sObjectName) == 0) m_apFrame[i] = pFrame;
    });
  }
  // A missing copy-0 frame is reported unless the host ignores missing objects; ApplyUV and
  // ResetUV then return at once.
  if (!m_apFrame[0] && !SceneIgnoreIfNotFound()) {
    char szText[256];
    FormatSceneMessage(szText, "ERROR: UVObject \"%s\" not found!\n", sObjectName);
    ReportSceneError(sObjectName, szText, "Error", MB_OK, true);
  }
  WriteFrameFlags();
}

int CMyUVObject::DeviceCopiesInUse() const {
  const int iCount = m_pContainer ? m_pContainer->DeviceCopiesInUse() : 1;
  // Clamped to 1 to 16; without a container one copy is used.
  return iCount < 1 ? 1 : (iCount > 16 ? 16 : iCount);
}

void CMyUVObject::WriteFrameFlags() {
  // The picking thread reads the hidden flag of frame 0 (CMyUVObjectContainter::IsHidden).
  std::unique_lock<std::mutex> lock;
  // The mutex is locked only when there is a container.
  if (m_pContainer) lock = std::unique_lock<std::mutex>(m_pContainer->m_PickingMutex);
  // Writes every stored frame, not only the copies in use.
  for (SMeshFrame* pFrame : m_apFrame) {
    if (!pFrame) continue;
    pFrame->bHidden = m_bHidden;
    pFrame->iEffectKind = iEffectID;
  }
}

float CMyUVObject::ComputeOffset() {
  const double s = iObjectHeight, H = iTextuteHeight;
  // Offsets are whole rows of the texture, each iObjectHeight over iTextuteHeight. Example: height
  // 64 on a 1024 texture gives steps of 0.0625, so a pressed button in state ON sits at Step(5) =
  // 0.3125.
  auto Step = [&](int k) { return static_cast<float>(s / H * k); };
  const bool bOverOnly = bButtonOver && !bButtonDown;
  switch (eType) {
    case MUVO_TYPE_LAMP:
    case MUVO_TYPE_GLOWLAMPBUTTON:
      if (State == MUVO_STATE_ON) return Step(1);
      if (State == MUVO_STATE_BLINKING1 || State == MUVO_STATE_BLINKING2)
        return bBlinkLighted ? Step(1) : 0.0f;
      return 0.0f;
    case MUVO_TYPE_LAMPBUTTON:
    case MUVO_TYPE_BUTTON:
      // Buttons use six rows: 0 to 2 for off (idle, over, down) and 3 to 5 for on, with pressed
      // winning over pointer-over.
      if (State == MUVO_STATE_ON) return bButtonDown ? Step(5) : (bButtonOver ? Step(4) : Step(3));
      return bButtonDown ? Step(2) : (bButtonOver ? Step(1) : 0.0f);
    case MUVO_TYPE_BUTTONBACKING:
      // The backing shows its over row only while not pressed.
      return bButtonDown ? Step(2) : (bOverOnly ? Step(1) : 0.0f);
    case MUVO_TYPE_UV_OVER:
      return bOverOnly ? Step(1) : 0.0f;
    case MUVO_TYPE_UV_MOVE:
      // One row per state: State 3 shifts by three object heights.
      return static_cast<float>(static_cast<double>(iObjectHeight * State) / H);
    case MUVO_TYPE_UV_DIPSTICK:
      // The dipstick is painted into the texture instead of shifted, so its offset stays 0.
      PaintDipstick();
      return 0.0f;
    default:
      return 0.0f;
  }
}

void CMyUVObject::PaintDipstick() {
  const int H = iTextuteHeight;
  // L falls from H - 1 as State times fStateScale grows. Example: H = 1024, fStateScale 2.5, State
  // 10 gives L = 1023 - 25 = 998.
  const int L =
      (H - 1) - static_cast<int>(std::trunc(static_cast<double>(fStateScale) * static_cast<float>(State)));
  const int iCopies = DeviceCopiesInUse();
  for (int i = 0; i < iCopies; ++i) {
    if (!m_apFrame[i] || !m_apFrame[i]->pMeshContainer) continue;
    PaintDipstickColumn(static_cast<SMeshContainer*>(m_apFrame[i]->pMeshContainer), iTextuteNo, iObjectHeight,
                        iUVOffset, H, L);
  }
}

void CMyUVObject::ShiftTexCoords(float fRemove, float fAdd) {
  // Copy 0's vertex count is used for every copy.
  const DWORD nVertices = MeshVertexCount(m_apFrame[0]->pMeshContainer);
  const int iCopies = DeviceCopiesInUse();
  for (int i = 0; i < iCopies; ++i) {
    if (!m_apFrame[i] || !m_apFrame[i]->pMeshContainer) continue;
    // Removes the offset applied before and adds the new one in one pass over the texture
    // coordinates.
    ShiftMeshTexCoords(m_apFrame[i]->pMeshContainer, nVertices, bHorizontalOffset, fRemove, fAdd);
  }
}

void CMyUVObject::ApplyUV() {
  SMeshFrame* pFrame0 = m_apFrame[0];
  if (!pFrame0 || !pFrame0->pMeshContainer) return;
  // Skips the work when nothing that feeds the look has changed since the last apply, unless Load
  // forced it through m_bNeedsApply.
  if (!m_bNeedsApply && State == LastState && bButtonDown == bLastButtonDown &&
      bButtonOver == bLastButtonOver && bBlinkLighted == bLastBlinkLighted && bEnabled == bLastEnabled)
    return;
  m_bNeedsApply = false;
  LastState = State;
  bLastButtonDown = bButtonDown;
  bLastButtonOver = bButtonOver;
  bLastBlinkLighted = bBlinkLighted;
  bLastEnabled = bEnabled;

  if (eType == MUVO_TYPE_UV_MOVE || eType == MUVO_TYPE_UV_DIPSTICK) {
    // For moving strips and dipsticks, bSelfIllumination 1 gives 1 and 0 gives 2.
    pFrame0->iSelfIllumination = 2 - bSelfIllumination;
  } else if (bSelfIllumination) {
    // Other types change it only when self-illuminated: off 2, on 1, blinking 1 while lit and 2
    // while dark; any other state keeps the last value.
    if (State == MUVO_STATE_OFF)
      pFrame0->iSelfIllumination = 2;
    else if (State == MUVO_STATE_ON)
      pFrame0->iSelfIllumination = 1;
    else if (State == MUVO_STATE_BLINKING1 || State == MUVO_STATE_BLINKING2)
      pFrame0->iSelfIllumination = 2 - (bBlinkLighted ? 1 : 0);
  }

  if (eType == MUVO_TYPE_GLOWLAMPBUTTON) {
    // Pointer-over sets the glow-over flag and only neither-over-nor-down clears it, so pressed
    // while over leaves it as it was.
    if (bButtonOver && !bButtonDown) pFrame0->bGlowOver = true;
    pFrame0->bGlowDown = bButtonDown;
    if (!bButtonOver && !bButtonDown) pFrame0->bGlowOver = false;
  }

  const float d = ComputeOffset();
  // The offset applied last is kept so that the next change, or ResetUV, can undo it exactly.
  ShiftTexCoords(m_fAppliedUVOffset, d);
  m_fAppliedUVOffset = d;

  const int iCopies = DeviceCopiesInUse();
  // The other copies got their own texture shift above, but every frame flag is copied from copy
  // 0.
  for (int i = 1; i < iCopies; ++i) {
    SMeshFrame* p = m_apFrame[i];
    if (!p) continue;
    p->bGlowRequest = pFrame0->bGlowRequest;
    p->iSelfIllumination = pFrame0->iSelfIllumination;
    p->bGlowOver = pFrame0->bGlowOver;
    p->bGlowDown = pFrame0->bGlowDown;
    p->bEmissiveSet = pFrame0->bEmissiveSet;
    p->iFadeAlpha = pFrame0->iFadeAlpha;
    p->iJointMark = pFrame0->iJointMark;
    p->iRoomNo = pFrame0->iRoomNo;
    p->iRoomGroup = pFrame0->iRoomGroup;
    p->iModuleIndex = pFrame0->iModuleIndex;
    p->bHidden = pFrame0->bHidden.load();
    p->iEffectKind = pFrame0->iEffectKind;
    p->fEffectSize = pFrame0->fEffectSize;
    p->fNoiseSize = pFrame0->fNoiseSize;
    p->fColor1Strength = pFrame0->fColor1Strength;
    p->fColor2Strength = pFrame0->fColor2Strength;
  }
}

void CMyUVObject::UpdateFrame(float fElapsedTime) {
  // Picks up state changes made since the last frame before the timers run.
  ApplyUV();
  // Momentary types drop the pressed look after more than 0.2 s; backings and glow buttons are not
  // timed here.
  const bool bMomentary = eType != MUVO_TYPE_BUTTONBACKING && eType != MUVO_TYPE_GLOWLAMPBUTTON &&
                          eType != MUVO_TYPE_BUTTONBACKING_NOT_ACTIVE;
  if (bMomentary && bButtonDown) {
    fDownTimer = AddSeconds(fDownTimer, fElapsedTime);
    if (static_cast<double>(fDownTimer) > kLookSeconds) {
      fDownTimer = 0.0f;
      bButtonDown = false;
      // A press in phase 1 moves to phase 2 and queues a press event when its look is released.
      if (m_iPressState == 1) {
        m_iPressState = 2;
        m_bPressEventPending = true;
      }
      ApplyUV();
    }
  }
  // The pointer-over look expires the same way, for every type.
  if (bButtonOver) {
    fOverTimer = AddSeconds(fOverTimer, fElapsedTime);
    if (static_cast<double>(fOverTimer) > kLookSeconds) {
      fOverTimer = 0.0f;
      bButtonOver = false;
      ApplyUV();
    }
  }
  // Blinking objects follow the container's shared blink phases and reapply only when the phase
  // flips.
  if (m_pContainer && (State == MUVO_STATE_BLINKING1 || State == MUVO_STATE_BLINKING2)) {
    const bool bPhase = State == MUVO_STATE_BLINKING1 ? m_pContainer->bGlobalBlink1Lighted
                                                      : m_pContainer->bGlobalBlink2Lighted;
    if (bBlinkLighted != bPhase) {
      bBlinkLighted = bPhase;
      ApplyUV();
    }
  }
}

void CMyUVObject::ResetUV() {
  // Needs the container's root frame and this object's copy-0 frame; without a mesh only the
  // remembered offset is cleared.
  if (!m_pContainer || !m_pContainer->m_apRootFrame[0] || !m_apFrame[0]) return;
  if (m_apFrame[0]->pMeshContainer) ShiftTexCoords(m_fAppliedUVOffset, 0.0f);
  m_fAppliedUVOffset = 0.0f;
}

void CMyUVObject::Save(boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  // Stores only the runtime look state; the settings given to the constructor are not saved.
  boost::property_tree::ptree& node = PutNode(tree, szKey);
  node.put("State", State);
  node.put("LastState", LastState);
  node.put("fDownTimer", fDownTimer);
  node.put("fOverTimer", fOverTimer);
  node.put("bButtonDown", bButtonDown);
  node.put("bLastButtonDown", bLastButtonDown);
  node.put("bButtonOver", bButtonOver);
  node.put("bLastButtonOver", bLastButtonOver);
  node.put("bBlinkLighted", bBlinkLighted);
  node.put("bLastBlinkLighted", bLastBlinkLighted);
  node.put("bEnabled", bEnabled);
  node.put("bLastEnabled", bLastEnabled);
  node.put("m_bHidden", m_bHidden);
}

void CMyUVObject::Load(const boost::property_tree::ptree& tree, const char* szKey) {
  m_sSerializableName = szKey ? szKey : "";
  const boost::property_tree::ptree& node = GetNode(tree, szKey);
  // A missing node leaves the object untouched.
  if (&node == &EmptyTree()) return;
  // Undoes the current offset first, so the loaded look is applied from the raw coordinates.
  ResetUV();
  State = node.get("State", State);
  m_bStateChanged = true;
  m_bNeedsApply = true;
  // Another last state, so that the loaded one is sent again (the largest int a file may give too).
  LastState = State != INT32_MAX ? State + 1 : State - 1;
  fDownTimer = node.get("fDownTimer", fDownTimer);
  fOverTimer = node.get("fOverTimer", fOverTimer);
  bButtonDown = node.get("bButtonDown", bButtonDown);
  bLastButtonDown = node.get("bLastButtonDown", bLastButtonDown);
  bButtonOver = node.get("bButtonOver", bButtonOver);
  bLastButtonOver = node.get("bLastButtonOver", bLastButtonOver);
  bBlinkLighted = node.get("bBlinkLighted", bBlinkLighted);
  bLastBlinkLighted = node.get("bLastBlinkLighted", bLastBlinkLighted);
  bEnabled = node.get("bEnabled", bEnabled);
  bLastEnabled = node.get("bLastEnabled", bLastEnabled);
  m_bHidden = node.get("m_bHidden", m_bHidden);
  // Applies the loaded look now, then writes the loaded hidden flag to the frames under the
  // picking lock.
  ApplyUV();
  WriteFrameFlags();
}
