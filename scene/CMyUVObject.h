// CMyUVObject: a mesh whose look (lamp, push-button, backing plate, strip, dipstick) moves by texture steps.
#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "scene/CMeshHeirarchy.h"
#include "scene/CSceneSerializable.h"
#include "scene/MyUVObjectEnums.h"

class CMyUVObjectContainter;

// The texture of such a mesh holds its looks stacked as steps of equal height; the object shifts
// the mesh's texture coordinates by whole steps according to its type, state, blink phase and the
// pointer, and sets its frames' self-illumination, glow and hidden flags. Only the host's main
// thread changes an object; the picking thread reads its name, type and first frame's hidden flag
// through the container, whose picking mutex guards the list and the writes of that flag.
class CMyUVObject : public CSceneSerializable {
 public:
  // Binds the frames at once (below the container's roots) and reports a name that matches no mesh.
  CMyUVObject(const char* szObjectName, int eType, int iState, bool bHorizontalOffset, int bSelfIllumination,
              int iObjectHeight, int iUVOffset, int iTextuteNo, float fStateScale, int iTextuteHeight,
              CMyUVObjectContainter* pContainer, bool bEnabled, const char* szOwnerModuleName, bool bHidden,
              bool bDoNotSendBtPressByUDP, int iEffectID);
  ~CMyUVObject() override = default;
  CMyUVObject(const CMyUVObject&) = delete;
  CMyUVObject& operator=(const CMyUVObject&) = delete;

  // Keys "State", "LastState", "fDownTimer", "fOverTimer", the ten look flags and "m_bHidden".
  void Save(boost::property_tree::ptree& tree, const char* szKey) override;
  // Without saved data nothing changes; with it the state is always sent again.
  void Load(const boost::property_tree::ptree& tree, const char* szKey) override;

  // Brings the mesh and its frames in line with the members; cheap when nothing changed.
  void ApplyUV();
  // Timers of the pressed and pointer-over looks, and the blink phase.
  void UpdateFrame(float fElapsedTime);
  // Removes the applied texture offset from the mesh.
  void ResetUV();

  // Press events counted for the integration link (see CMyUVObjectContainter::GetPressEvents).
  void CountPressEvent() { ++m_iPressEventCount; }

  std::string m_sOwnerModuleName;
  char sObjectName[260] = "";
  int eType = MUVO_TYPE_LAMP;
  CMyUVObject* m_pNext = nullptr;
  int iObjectHeight = 0;
  int iUVOffset = 0;
  int iTextuteNo = 0;
  float fStateScale = 1.0f;
  int iTextuteHeight = 1024;
  bool bHorizontalOffset = false;
  int bSelfIllumination = 0;
  int m_iPressState = 0;
  bool m_bPressEventPending = false;
  float m_fAppliedUVOffset = 0.0f;
  int iEffectID = 0;
  SMeshFrame* m_apFrame[16] = {};
  bool m_bStateChanged = false;
  bool m_bNeedsApply = false;
  int State = MUVO_STATE_UNUSED;
  int LastState = -1;
  float fDownTimer = 0.0f;
  float fOverTimer = 0.0f;
  bool bButtonDown = false, bLastButtonDown = false;
  bool bButtonOver = false, bLastButtonOver = false;
  bool bBlinkLighted = false, bLastBlinkLighted = false;
  bool bEnabled = true, bLastEnabled = true;
  bool m_bHidden = false;
  bool bDoNotSendBtPressByUDP = false;
  CMyUVObjectContainter* m_pContainer = nullptr;
  // Presses counted, and the count the integration link has already taken.
  int m_iPressEventCount = 0;
  int m_iReportedPressEvents = 0;

 private:
  int DeviceCopiesInUse() const;
  // The texture offset for the present look (painting a dipstick's level on the way).
  float ComputeOffset();
  // Takes fRemove off and adds fAdd to the shifted texture coordinate of every device copy.
  void ShiftTexCoords(float fRemove, float fAdd);
  void PaintDipstick();
  // Writes m_bHidden and the effect kind into every bound frame.
  void WriteFrameFlags();
};
