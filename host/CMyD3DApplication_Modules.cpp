// CMyD3DApplication: binding of the simulation modules of the module list.
#include "config/CMyD3DApplication.h"

#include <cstring>
#include <string>
#include <vector>

#include "host/CSimModuleHolder.h"
#include "host/SharedValueTable.h"

// The one record of host data every module is created and initialised with.
CSimModuleHostData g_SimModuleHostData;

void CMyD3DApplication::FillModuleHostData() {
  const CHostConfig& c = m_HostConfig;
  CSimModuleHostData& data = g_SimModuleHostData;
  FillSceneHostData();
  data.pApp = this;
  data.iCOMx = c.iCOMx;
  data.iHardwareVersion = c.iHardwareVersion;
  data.iMasterSlaveInstr = c.iMasterSlaveInstr;
  data.iSlavesCount = c.iSlavesCount;
  data.iBroltVersion = c.iBroltVersion;
  data.bNetworkVersion = c.bNetworkVersion;
  data.bMultiMonitor3D = c.bMultiMonitor3D;
  data.iMonitorCount = c.iMultiMonitorsMaxCount;
  data.bMultiMonitorsSwap = c.bMultiMonitorsSwap;
  data.bStandAloneCBTModule = c.bStandAloneCBTModule;
  data.iIntegrationServerVar = c.iIntegrationServerVar;
  data.iXStationsNo = c.iXStationsNo;
  data.bRussian = std::strcmp(c.sLanguage, "rus") == 0 ? 1 : 0;
  data.pSharedValues = MapSharedValueTable();
}

HRESULT CMyD3DApplication::LoadSimModules() {
  const CHostConfig& c = m_HostConfig;
  CSimModuleHostData& data = g_SimModuleHostData;
  FillModuleHostData();

  WaitForSingleObject(m_hSimModulesMutex, INFINITE);
  // Messages handled between two bindings may change the list; the copy is bound.
  const std::vector<CSimModuleDescription> descriptions = m_SimModuleDescriptions;
  for (const CSimModuleDescription& d : descriptions) {
    PumpMessagesDuringLoad();
    const int iModuleNo = static_cast<int>(g_SimModuleHolders.size());
    g_SimModuleHolders.push_back(std::make_unique<CSimModuleHolder>(
        iModuleNo, d.m_sSimModulePath, d.m_sSimModulesDllFileName, d.m_sSerializableName,
        d.m_sTolvek2DQtFileName, d.m_sSimModule_QDTDescriptionsXlsFileName, d.m_sUseTolvek2DQtFromSM,
        d.m_sTolvek2DQtPath, &m_SimModuleFactory, d.m_i_gDT_ID, &data));
    // After a binding failure the application closes: nothing further is bound.
    if (g_SimModuleHolders.back()->BindingFailed()) break;
    AdvanceLoadingProgress(20.0 / static_cast<double>(descriptions.size()), true);
  }

  for (auto& pHolder : g_SimModuleHolders) {
    CSimModule* pModule = pHolder->m_pSimModule;
    if (!pModule || !pModule->m_pQDT) continue;
    if (c.bDoNotShowTolvek2DQtNotFoundMessages) pModule->m_pQDT->SetDoNotShowNotFoundMessages();
    if (c.bCheckForDuplicatedAssigmentsInXLS) pModule->m_pQDT->WriteDuplicatedAssigmentsInXLS();
  }

  // Modules that use another module's 2D engine get it now that every holder exists.
  for (auto& pHolder : g_SimModuleHolders) {
    CSimModule* pModule = pHolder->m_pSimModule;
    if (!pModule || pHolder->m_sUseTolvek2DQtFromSM.empty()) continue;
    for (auto& pOwner : g_SimModuleHolders) {
      if (pOwner->m_sSerializableName != pHolder->m_sUseTolvek2DQtFromSM || !pOwner->m_pSimModule) continue;
      pModule->m_pQDT = pOwner->m_pSimModule->m_pQDT;
      pModule->m_bQDTBypass = true;
    }
  }

  SetRecording(c.iMasterSlaveInstr == 399 && !c.bNoRecordingAtStart);

  // A station without 3D shows the modules' 2D windows.
  if (c.iMasterSlaveInstr >= 200 && c.iMasterSlaveInstr <= 299) {
    for (auto& pHolder : g_SimModuleHolders) {
      CSimModule* pModule = pHolder->m_pSimModule;
      if (pModule && pModule->m_pfnToggleVisibleTolvek2QtDDLWindow)
        pModule->m_pfnToggleVisibleTolvek2QtDDLWindow();
    }
  }

  ReleaseMutex(m_hSimModulesMutex);
  return S_OK;
}
