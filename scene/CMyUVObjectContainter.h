// CMyUVObjectContainter: every UV object of the scene, the two blink phases and the press protocol.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "scene/CSceneSerializable.h"
#include "scene/CMyUVObject.h"

class CQtDataTable_Interface;

// Objects are found by whole, case-sensitive name from the head of the list. The host's main
// thread creates, fills, updates and drives the container. The picking thread may call
// SetMouseOver and IsHidden at any time: they only read names, types and hidden flags of first
// frames under m_PickingMutex and hand the hovered name over; the main thread applies the pointer
// look at its next UpdateFrame, so only the main thread ever changes a look or a mesh.
class CMyUVObjectContainter : public CSceneSerializable {
 public:
  explicit CMyUVObjectContainter(bool bQuiet);
  ~CMyUVObjectContainter() override;
  CMyUVObjectContainter(const CMyUVObjectContainter&) = delete;
  CMyUVObjectContainter& operator=(const CMyUVObjectContainter&) = delete;

  // szKey is "module\m_pUVObjects": the blink phases and one node per object of that module.
  void Save(boost::property_tree::ptree& tree, const char* szKey) override;
  void Load(const boost::property_tree::ptree& tree, const char* szKey) override;

  // Construction and set-up.
  void SetMonitorLayout(bool bMultiMonitor3D, int iMonitors);
  void SetRootFrames(D3DXFRAME* const apRoots[16]);
  // Appends an object made of one scene entry; an empty name becomes "none".
  CMyUVObject* Add(const char* szName, int eType, int iState, bool bHorizontalOffset, int bSelfIllumination,
                   int iObjectHeight, int iUVOffset, int iTextuteNo, float fStateScale, int iTextuteHeight,
                   bool bEnabled, const char* szOwnerModuleName, bool bHidden, bool bDoNotSendBtPressByUDP,
                   int iEffectID);
  void DeleteAll();

  // Per frame (main thread): the handed-over pointer looks, the blink phases and every object.
  void UpdateFrame(float fElapsedTime, bool bFirstFrame);
  // Released buttons become idle, one frame after their release was sent.
  void FinishButtonReleases();

  // Pointer input (main thread, except SetMouseOver and IsHidden).
  bool PressButton(const char* szName, bool bNoRedraw);
  bool ReleaseAllButtons(bool bNoRedraw);
  // Any thread: true when an object of that name shows a pointer-over look; the look itself is
  // switched on by the main thread's next UpdateFrame.
  bool SetMouseOver(const char* szName);
  // Any thread: the hidden flag of the first object of that name (false without one or its frame).
  bool IsHidden(const char* szName);

  // State-table exchange (the host's module step).
  bool GetUVType(const char* szName, int* piType);
  int DataTableValueToUVState(int iValue);
  void SetState(const char* szName, int iState);
  void ClearChangedFlag(const char* szName);
  void SendChangedStates(CQtDataTable_Interface* pTable, const char* szModuleName);
  void SendButtonEvents(CQtDataTable_Interface* pTable, const char* szModuleName);

  // Used by the simulation module.
  int GetButtonPressState(const char* szName);
  bool IsButtonReleased(const char* szName);
  // The State of the first object of that name; -2 (reported) for an unknown name.
  int GetState(const char* szName);
  // Operations of the module's integration link: every State, the changed ones (clearing their
  // flag), and 1 for every object pressed since the last call.
  void GetAllStates(std::map<std::string, int>& states);
  void GetChangedStates(std::map<std::string, int>& states);
  void GetPressEvents(std::map<std::string, int>& events);
  bool GetDoNotSendBtPressByUDP(const char* szName);

  // Device copies of the scene in use (see CMyTransformObjectContainter::DeviceCopiesInUse).
  int DeviceCopiesInUse() const;

  CMyUVObject* m_pFirst = nullptr;
  D3DXFRAME* m_apRootFrame[16] = {};
  bool m_bQuiet = false;
  bool m_bFirstFrame = false;
  bool m_bMultiMonitor3D = false;
  int m_iMonitorCount = 1;
  // Taken by the host around its frame update and by the module around presses and releases.
  std::recursive_mutex m_mutex;
  float fGlobalBlink1Timer = 0.0f;
  float fGlobalBlink2Timer = 0.0f;
  float fGlobalBlink1Delay = 0.34f;
  float fGlobalBlink2Delay = 0.17f;
  bool bGlobalBlink1Lighted = false;
  bool bGlobalBlink2Lighted = false;
  // Guards what the picking thread reads (the list links and the objects' frames' hidden flags)
  // and the names it hands over.
  std::mutex m_PickingMutex;

 private:
  CMyUVObject* Find(const char* szName) const;
  // The pointer-over rule, on the main thread.
  bool ApplyMouseOver(const char* szName);
  void ReportUVObjectNotFound(const char* szName);

  std::vector<std::string> m_asHoveredNames;
};
