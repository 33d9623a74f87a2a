// CVostrel_Module: construction, host data, read-outs, device objects, worker stop and the shared slot order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <thread>

#include "shared/CCreator.h"
#include "shared/CSimModuleHostData.h"
#include "scene/CStringGajger.h"
#include "simmodule/CUdpStationLink.h"
#include "simmodule/CVostrel_Module.h"
#include "tests/support/TestSupport.h"
#include "ModuleTestSupport.h"

namespace {

// Position in the virtual table of a virtual member function (g++: the pointer holds it plus 1).
template <class TMember>
size_t VirtualTableIndex(TMember pMember) {
  // g++ follows the Itanium C++ ABI, where a member function pointer is a word plus a
  // this-adjustment. For a virtual member the word is the byte offset in the table plus 1. On a
  // 64-bit build, index 2 is stored as 17, and (17 − 1) / 8 gives 2.
  struct {
    uintptr_t uPointer;
    ptrdiff_t iAdjust;
  } representation;
  // This stops the build wherever a member pointer is not exactly these two words.
  static_assert(sizeof(pMember) == sizeof(representation), "member function pointer layout");
  std::memcpy(&representation, &pMember, sizeof representation);
  return (representation.uPointer - 1) / sizeof(void*);
}

// Module number 2 and gDT ID 1; the caller owns the result.
CVostrel_Module* MakeModule(CSimModuleHostData* pData, int iModuleNo = 2) {
  return new CVostrel_Module(iModuleNo, "Halcora_KRV", "Plug.smd", "Halcora", "Halcora_2D.so", "QDT.xls",
                             "Engines", 1, pData);
}

}  // namespace

// Under that ABI the destructor fills two entries, which puts UpdateFrame at 2. MergeRoomMaps
// follows right after the interface's last entry. CCreatorBase has its own table, so its Create is
// also at 2. Adding or reordering a virtual member before any of these changes an index and fails
// here.
TEST(CVostrel_Module, OperationsKeepTheirSlotsInTheSharedVirtualTable) {
  // The destructor takes two entries, so slot n (n >= 1) is entry n + 1.
  EXPECT_EQ(VirtualTableIndex(&ISimModule::UpdateFrame), 2u);
  EXPECT_EQ(VirtualTableIndex(&ISimModule::Init), 3u);
  EXPECT_EQ(VirtualTableIndex(&ISimModule::ReleaseObjects), 4u);
  EXPECT_EQ(VirtualTableIndex(&ISimModule::RenderText), 5u);
  EXPECT_EQ(VirtualTableIndex(&ISimModule::CreateDeviceObjects), 6u);
  EXPECT_EQ(VirtualTableIndex(&ISimModule::StopWorkers), 7u);
  EXPECT_EQ(VirtualTableIndex(&ISimModule::OnSceneLoaded), 8u);
  EXPECT_EQ(VirtualTableIndex(&ISimModule::OnAudioUpdate), 9u);
  EXPECT_EQ(VirtualTableIndex(&ISimModule::HandleWindowMessage), 10u);
  EXPECT_EQ(VirtualTableIndex(&ISimModule::GetSerializableName), 11u);
  EXPECT_EQ(VirtualTableIndex(&CSimModule_BoostIntegrationUDP::MergeRoomMaps), 12u);
  EXPECT_EQ(VirtualTableIndex(&CCreatorBase<CSimModule>::Create), 2u);
}

// Each host-data field is copied into its own member, and bRussian of 1 becomes m_iRussianLanguage
// 1. The table pointer is kept as given, which the pointer comparison below checks.
TEST(CVostrel_Module, ConstructionTakesTheTextsAndTheHostData) {
  CSharedValue aSlots[1];
  CSimModuleHostData data;
  data.iHardwareVersion = 2;
  data.bNetworkVersion = true;
  data.bMultiMonitor3D = true;
  data.iDontLoadThisRoomIndex = 9;
  data.bStandAloneCBTModule = true;
  data.iIntegrationServerVar = 5;
  data.iXStationsNo = 4;
  data.bRussian = 1;
  data.pSharedValues = aSlots;
  std::unique_ptr<CVostrel_Module> pModule(MakeModule(&data));
  EXPECT_EQ(pModule->m_iModuleNo, 2);
  EXPECT_EQ(pModule->m_i_gDT_ID, 1);
  EXPECT_STREQ(pModule->GetSerializableName(), "Halcora_KRV");
  EXPECT_EQ(pModule->m_sTolvek2DQtPath, "Engines");
  EXPECT_EQ(pModule->m_iHardwareVersion, 2);
  EXPECT_TRUE(pModule->m_bNetworkVersion);
  EXPECT_TRUE(pModule->m_bMultiMonitor3D);
  EXPECT_EQ(pModule->m_iDontLoadRoomIndex, 9);
  EXPECT_TRUE(pModule->m_bStandAloneCBTModule);
  EXPECT_EQ(pModule->m_iIntegrationServerVar, 5);
  EXPECT_EQ(pModule->m_iXStationsNo, 4);
  EXPECT_EQ(pModule->m_iRussianLanguage, 1);
  EXPECT_EQ(pModule->m_pSharedValues, aSlots);
  EXPECT_TRUE(pModule->m_sImports.empty() && pModule->m_sExports.empty());
  EXPECT_EQ(pModule->m_pQDT, nullptr);
  EXPECT_EQ(pModule->m_pLink.load(), nullptr);
}

TEST(CVostrel_Module, EveryInitStartsSixReadOutsFromZero) {
  CSimModuleHostData data;
  std::unique_ptr<CVostrel_Module> pModule(MakeModule(&data));
  struct Place {
    int iPrecision, iX, iY;
  } places[] = {{1, 587, 156}, {0, 552, 205}, {1, 1010, 766}, {1, 1036, 899}, {1, 1113, 698}, {1, 1630, 567}};
  // A nonzero value set before Init must read 0 afterwards, so Init starts the read-outs from zero
  // again.
  pModule->m_pStringGajger[3]->m_fCurrValue = 12.0;
  pModule->Init(&data);
  for (int i = 0; i < VOSTREL_READOUT_COUNT; ++i) {
    const CStringGajger* p = pModule->m_pStringGajger[i];
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_iPrecision, places[i].iPrecision) << i;
    EXPECT_EQ(p->m_iScreenX, places[i].iX) << i;
    EXPECT_EQ(p->m_iScreenY, places[i].iY) << i;
    EXPECT_EQ(p->m_fCurrValue, 0.0) << i;
    EXPECT_EQ(p->m_fIncSpeed, 1000.0);
    EXPECT_EQ(p->m_fDecSpeed, 1000.0);
    EXPECT_EQ(p->m_iOwnerModuleNo, 2);
    EXPECT_EQ(p->m_eCurveType, 0);
    EXPECT_FALSE(p->m_bHideUnlessAll);
    EXPECT_STREQ(p->m_szUnit, "");
    EXPECT_STREQ(p->m_szTransformObjectName, "");
  }
  // A read-out that could not be made is skipped by the frame and the destructor.
  delete pModule->m_pStringGajger[4];
  // The frame below runs with an engine attached and must skip the null read-out. The same holds
  // when pModule is destroyed at the end of the test.
  pModule->m_pStringGajger[4] = nullptr;
  CModuleTable table;
  pModule->m_pQDT = &table;
  pModule->UpdateFrame(0.1f);
}

TEST(CVostrel_Module, DeviceObjectsResetTheModulesStatesThroughItsEngine) {
  CSimModuleHostData data;
  std::unique_ptr<CVostrel_Module> pModule(MakeModule(&data));
  // Without an engine the call still returns 0 and has nothing to write to.
  EXPECT_EQ(pModule->CreateDeviceObjects(nullptr, true), 0);  // no engine: nothing to reset
  CModuleTable table;
  pModule->m_pQDT = &table;
  EXPECT_EQ(pModule->CreateDeviceObjects(nullptr, false), 0);
  // The expected sets run in this order: state resets as "SS name 0 1000" and parameter resets as
  // "SP name 0.000000 100".
  EXPECT_EQ(table.m_Sets, (std::vector<std::string>{
                              "SS sCMK_Trzask_Brolt_III 0 1000",
                              "SS sEmGen_Trzask_Brolt_III 0 1000",
                              "SP pFogStrengt_EG_for_Brolt_IV 0.000000 100",
                              "SP pEGFireDelay_for_Brolt_IV 0.000000 100",
                              "SS sEGFireDimed_for_Brolt_IV 0 1000",
                              "SS CMK_zamek_01_klucz_hidden 0 1000",
                              "SS CMK_zamek_02_klucz_hidden 0 1000",
                          }));
}

TEST(CVostrel_Module, StopWorkersWaitsForTheLinkOnlyWhenTheStationsUseOne) {
  CSimModuleHostData data;
  data.iIntegrationServerVar = 1;
  data.iXStationsNo = 2;
  std::unique_ptr<CVostrel_Module> pModule(MakeModule(&data));
  // With no link attached, the stop returns 0 at once.
  EXPECT_EQ(pModule->StopWorkers(), 0);  // no link

  CUdpStationLink link;
  // The worker below keeps spinning until StopWorkers clears m_bRunning.
  link.m_bRunning = true;
  pModule->m_pLink = &link;
  // The link's worker ends when it sees the run flag cleared, and clears the module's pointer.
  // This one does so only once the stopping thread waits, so a stop that did not wait for it
  // would return first.
  const int iStoppingThread = CurrentThreadId();
  // The worker's clear takes 1 and the stop's return takes 2 only when StopWorkers waited for the
  // worker. A stop that returned first would reverse them.
  std::atomic<int> iOrder{0};
  int iCleared = 0;
  std::thread worker([&] {
    // The ten-second bound keeps the worker from spinning forever if the flag is never cleared.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (link.m_bRunning && std::chrono::steady_clock::now() < tEnd) std::this_thread::yield();
    EXPECT_TRUE(WaitUntilThreadSleepsUnless(iStoppingThread, [] { return false; }));
    iCleared = ++iOrder;
    pModule->m_pLink = nullptr;
  });
  EXPECT_EQ(pModule->StopWorkers(), 0);
  const int iReturned = ++iOrder;
  EXPECT_EQ(pModule->m_pLink.load(), nullptr);
  worker.join();
  EXPECT_EQ(iCleared, 1);
  EXPECT_EQ(iReturned, 2);

  // Without the integration configuration the link is not touched.
  link.m_bRunning = true;
  pModule->m_pLink = &link;
  // Without stations, StopWorkers leaves m_bRunning set.
  pModule->m_iXStationsNo = 0;
  EXPECT_EQ(pModule->StopWorkers(), 0);
  EXPECT_TRUE(link.m_bRunning);
  // The pointer is cleared, so the module no longer points at link, which is destroyed before
  // pModule.
  pModule->m_pLink = nullptr;
}
