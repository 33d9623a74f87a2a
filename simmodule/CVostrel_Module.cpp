// CVostrel_Module: construction, host data, read-out creation, device objects and worker stop.
#include "simmodule/CVostrel_Module.h"

#include <new>

#include "shared/CQtDataTable_Interface.h"
#include "shared/CSimModuleHostData.h"
#include "scene/CStringGajger.h"
#include "simmodule/CUdpStationLink.h"

const char g_szVostrelModuleName[] = "Vostrel_Module";

namespace {

// Where each read-out is drawn and with how many decimals.
struct SReadoutPlace {
  int iPrecision;
  int iX;
  int iY;
};
// There is one row per read-out, in the index order of m_pStringGajger. The array is sized by
// VOSTREL_READOUT_COUNT, so adding a read-out needs a row here.
const SReadoutPlace kReadoutPlaces[VOSTREL_READOUT_COUNT] = {
    {1, 587, 156}, {0, 552, 205}, {1, 1010, 766}, {1, 1036, 899}, {1, 1113, 698}, {1, 1630, 567},
};

// A null pointer becomes "", because constructing a std::string from a null pointer is undefined.
const char* Text(const char* sz) { return sz ? sz : ""; }

}  // namespace

CVostrel_Module::CVostrel_Module(int iModuleNo, const char* szSerializableName,
                                 const char* szSimModulesDllFileName, const char* szSimModulePath,
                                 const char* szTolvek2DQtFileName,
                                 const char* szSimModule_QDTDescriptionsXlsFileName,
                                 const char* szTolvek2DQtPath, int i_gDT_ID, CSimModuleHostData* pHostData) {
  m_iModuleNo = iModuleNo;
  m_i_gDT_ID = i_gDT_ID;
  m_sSerializableName = Text(szSerializableName);
  m_sSimModulesDllFileName = Text(szSimModulesDllFileName);
  m_sSimModulePath = Text(szSimModulePath);
  m_sTolvek2DQtFileName = Text(szTolvek2DQtFileName);
  m_sSimModule_QDTDescriptionsXlsFileName = Text(szSimModule_QDTDescriptionsXlsFileName);
  m_sTolvek2DQtPath = Text(szTolvek2DQtPath);
  // While m_pQDT stays null, CreateDeviceObjects returns at once.
  m_pQDT = nullptr;
  m_pfnToggleVisibleTolvek2QtDDLWindow = nullptr;
  Init(pHostData);
}

CVostrel_Module::~CVostrel_Module() {
  // Each read-out is deleted and its slot nulled, so the array holds no dangling pointer
  // afterwards.
  for (CStringGajger*& pReadout : m_pStringGajger) {
    delete pReadout;
    pReadout = nullptr;
  }
}

void CVostrel_Module::Init(CSimModuleHostData* pHostData) {
  // When pHostData is null, the values from earlier stay as they are, but the read-outs are still
  // rebuilt and the link start is still tried.
  if (pHostData) {
    m_pRooms = pHostData->pRooms;
    m_pTransformObjects = pHostData->pTransformObjects;
    m_pUVObjects = pHostData->pUVObjects;
    m_pSpriteButtons_diagram = pHostData->pSpriteButtons_diagram;
    m_pApp = pHostData->pApp;
    m_iHardwareVersion = pHostData->iHardwareVersion;
    m_bNetworkVersion = pHostData->bNetworkVersion;
    m_bMultiMonitor3D = pHostData->bMultiMonitor3D;
    m_iDontLoadRoomIndex = pHostData->iDontLoadThisRoomIndex;
    m_bStandAloneCBTModule = pHostData->bStandAloneCBTModule;
    m_iIntegrationServerVar = pHostData->iIntegrationServerVar;
    m_iXStationsNo = pHostData->iXStationsNo;
    m_iRussianLanguage = pHostData->bRussian;
    m_pSharedValues = pHostData->pSharedValues;
  }

  // The read-outs start again from 0.
  for (int i = 0; i < VOSTREL_READOUT_COUNT; ++i) {
    // The read-out from an earlier Init is deleted first, so calling Init again does not leak.
    // With nothrow, a failed allocation leaves the slot null instead of throwing.
    delete m_pStringGajger[i];
    const SReadoutPlace& place = kReadoutPlaces[i];
    m_pStringGajger[i] = new (std::nothrow) CStringGajger("", "", place.iPrecision, 0.0, place.iX, place.iY,
                                                          1000.0, 1000.0, m_iModuleNo, false, 0, 1.0);
  }

  // The integration link, when the configuration and the stations file ask for one (once).
  StartLinkBesideProgram();
}

int CVostrel_Module::CreateDeviceObjects(void*, bool) {
  // Without a data table nothing happens. Otherwise SS or SP is called once for each of seven
  // names, with 0 or 0.0 as the second argument, and the result is 0 either way.
  if (!m_pQDT) return 0;
  m_pQDT->SS("sCMK_Trzask_Brolt_III", 0, true, false, false, false);
  m_pQDT->SS("sEmGen_Trzask_Brolt_III", 0, true, false, false, false);
  m_pQDT->SP("pFogStrengt_EG_for_Brolt_IV", 0.0, true, false, false);
  m_pQDT->SP("pEGFireDelay_for_Brolt_IV", 0.0, true, false, false);
  m_pQDT->SS("sEGFireDimed_for_Brolt_IV", 0, true, false, false, false);
  m_pQDT->SS("CMK_zamek_01_klucz_hidden", 0, true, false, false, false);
  m_pQDT->SS("CMK_zamek_02_klucz_hidden", 0, true, false, false, false);
  return 0;
}

int CVostrel_Module::StopWorkers() {
  // The method returns at once when either configuration value is not positive, or when no link
  // exists.
  if (m_iIntegrationServerVar <= 0 || m_iXStationsNo <= 0) return 0;
  CUdpStationLink* pLink = m_pLink.load();
  if (!pLink) return 0;
  // The STO is queued while the worker still runs, before the flag below is cleared.
  SendSTO(false, false);  // the IS station learns that this station goes off line
  pLink->m_bRunning = false;
  while (m_pLink.load()) Sleep(10);
  JoinLinkWorker();
  return 0;
}
