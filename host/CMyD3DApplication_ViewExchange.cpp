// CMyD3DApplication: the once-a-second exchange of views and data files with the modules and their 2D
// engines.
#include <cstring>

#include "framework/CFreeCamera.h"
#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "shared/CQtDataTable_Interface.h"
#include "shared/CSimModule.h"

namespace {

// The state table of the first module; null when there is none.
CQtDataTable_Interface* FirstModuleTable() {
  if (g_SimModuleHolders.empty()) return nullptr;
  CSimModule* pModule = g_SimModuleHolders.front()->m_pSimModule;
  return pModule ? pModule->m_pQDT : nullptr;
}

// Calls the hook on every module in load order; a hook that fails ends the exchange.
template <typename F>
void ForEveryModule(F hook) {
  try {
    for (auto& pHolder : g_SimModuleHolders)
      if (CSimModule* pModule = pHolder->m_pSimModule) hook(*pModule, pHolder->m_sSerializableName.c_str());
  } catch (...) {
  }
}

}  // namespace

void CMyD3DApplication::MasterDataExchange(const char* szDataFolder) {
  CQtDataTable_Interface* pTable = FirstModuleTable();
  if (!pTable) return;
  SViewBlock& view = m_RecorderStatus.view;
  std::memset(&view, 0, sizeof view);  // the reserved parts stay zero
  if (CFreeCamera* pCamera = m_apCameras[0]) {
    const D3DXVECTOR3& vPos = pCamera->GetPosition();
    const D3DXVECTOR3& vLook = pCamera->GetLook();
    view.vCameraPos[0] = vPos.x;
    view.vCameraPos[1] = vPos.y;
    view.vCameraPos[2] = vPos.z;
    view.vCameraLook[0] = vLook.x;
    view.vCameraLook[1] = vLook.y;
    view.vCameraLook[2] = vLook.z;
  }
  view.iRoom = g_iCurrentRoom;
  view.iRoomGroup = g_iCurrentRoomGroup;
  if (m_bClickStamped) {
    view.iCursorMonitor = m_iClickMonitor;
    view.iCursorX = m_iClickX;
    view.iCursorY = m_iClickY;
    view.iClick = 1;
    m_bClickStamped = false;
  } else {
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    view.iCursorMonitor = GetMonitorUnderCursor();
    view.iCursorX = pt.x;
    view.iCursorY = pt.y;
    view.iClick = 0;
  }
  pTable->SetViewBlock(&view);
  ForEveryModule(
      [&](CSimModule& module, const char* szName) { module.ProcessMasterFiles(szDataFolder, szName); });
}

void CMyD3DApplication::SlaveDataExchange(const char* szDataFolder) {
  CQtDataTable_Interface* pTable = FirstModuleTable();
  if (!pTable) return;
  ForEveryModule([&](CSimModule& module, const char* szName) { module.WriteDataFile(szDataFolder, szName); });
  if (m_HostConfig.iMasterSlaveInstr != 399 || pTable->IsSnapshotRead() == 0) return;

  SViewBlock& view = m_RecorderStatus.view;
  pTable->GetViewBlock(&view);
  pTable->GetMasterViewBlock(&m_RecorderStatus.masterView);
  if (CFreeCamera* pCamera = m_apCameras[0]) {
    pCamera->SetPosition(D3DXVECTOR3(view.vCameraPos[0], view.vCameraPos[1], view.vCameraPos[2]));
    pCamera->SetLook(D3DXVECTOR3(view.vCameraLook[0], view.vCameraLook[1], view.vCameraLook[2]));
  }
  // The block comes from a file: a room outside the room table is not taken.
  if (IsRoomIndex(view.iRoom)) {
    g_iCurrentRoom = view.iRoom;
    g_iCurrentRoomGroup = view.iRoomGroup;
  }
  for (int k = 0; k < MAX_MONITOR_SLOTS; ++k) {
    if (CMySpriteButtonsContainter* pButtons = m_apMonitorOverlayButtons[k])
      pButtons->SetGroupButtonState(MENUBUTTON_REMOTE_CURSOR, view.iClick != 0, view.iCursorX, view.iCursorY,
                                    k == view.iCursorMonitor ? 1 : 2);
  }
}

void CMyD3DApplication::RecordDataExchange(const char* szDataFolder) {
  if (!FirstModuleTable()) return;
  ForEveryModule([&](CSimModule& module, const char* szName) { module.WriteRecord(szDataFolder, szName); });
}
