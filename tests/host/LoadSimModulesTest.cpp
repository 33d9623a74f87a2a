// CMyD3DApplication::LoadSimModules: the module list bound in order, the host data, shared engines, failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Win32TestObservers.h"
#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"
#include "host/SharedValueTable.h"
#include "HostTestSupport.h"

extern CSimModuleHostData g_SimModuleHostData;

namespace {

// One entry of the SimModules_DLL section.
std::string Module(const std::string& sKey, const std::string& sSmd, const std::string& sSerializable,
                   const std::string& sEngine = "", const std::string& sUseFrom = "") {
  std::string s = " " + sKey + "\n {\n  bEnabled 1\n  i_gDT_ID 2\n  sSimModulePath Modules\n";
  s += "  sSimModulesDllFileName " + sSmd + "\n  sSerializableName " + sSerializable + "\n";
  s += "  sSimModule_QDTDescriptionsXlsFileName " + sSerializable + ".xls\n";
  if (!sEngine.empty()) s += "  sTolvek2DQtFileName " + sEngine + "\n";
  if (!sUseFrom.empty()) s += "  sUseTolvek2DQtFromSM " + sUseFrom + "\n";
  return s + " }\n";
}

class LoadSimModulesTest : public CHostTest {
 protected:
  // Writes Config.sci with the section keys and the modules, and builds the application on it.
  void Start(const std::string& sKeys, const std::vector<std::string>& modules) {
    std::string sText =
        "SimulatorConfig_Section\n{\n sWindowTitle \"Load test\"\n" + sKeys + "\n}\nSimModules_DLL\n{\n";
    for (const std::string& s : modules) sText += s;
    WriteFile("Config.sci", sText + "}\n");
    m_pApp = std::make_unique<CMyD3DApplication>();
    g_pApp = m_pApp.get();
    ASSERT_TRUE(TakeRecordedBoxes().empty());
  }
  void TearDown() override {
    CHostTest::TearDown();
    g_pApp = nullptr;
    m_pApp.reset();
  }
  CSimModuleHolder& Holder(int i) {
    auto it = g_SimModuleHolders.begin();
    std::advance(it, i);
    return **it;
  }
  std::unique_ptr<CMyD3DApplication> m_pApp;
};

}  // namespace

TEST_F(LoadSimModulesTest, ModulesAreNumberedInOrderAndGetTheHostData) {
  CopyStub("StubPlugin.smd", "Plug.smd");
  Start(" sLanguage rus\n iMasterSlaveInstr 7\n iXStationsNo 4",
        {Module("M1", "Plug.smd", "One"), Module("M2", "Plug.smd", "Two"), Module("M3", "Plug.smd", "Three"),
         Module("M4", "Plug.smd", "Four")});
  EXPECT_EQ(m_pApp->LoadSimModules(), S_OK);

  ASSERT_EQ(g_SimModuleHolders.size(), 4u);
  std::vector<std::string> log = StubLog();
  EXPECT_NE(IndexOf(log, "plugin create One 0"), -1);
  EXPECT_NE(IndexOf(log, "plugin create Four 3"), -1);
  // One plug-in file listed four times registers once; the other modules come from its creator.
  EXPECT_FALSE(Holder(0).m_pSimModule->m_bNotRegistered);
  EXPECT_TRUE(Holder(3).m_pSimModule->m_bNotRegistered);
  // Each binding adds 20 / 4 percent to the loading progress.
  EXPECT_DOUBLE_EQ(m_pApp->m_dLoadingPercent, 20.0);

  const CSimModuleHostData& data = g_SimModuleHostData;
  EXPECT_EQ(data.pApp, m_pApp.get());
  EXPECT_EQ(data.bRussian, 1);
  EXPECT_EQ(data.iMasterSlaveInstr, 7);
  EXPECT_EQ(data.iXStationsNo, 4);
  EXPECT_EQ(data.pSharedValues, g_SharedValueTable);
  EXPECT_EQ(Holder(2).m_pSimModule->m_pSharedValues, g_SharedValueTable);
  EXPECT_EQ(Holder(2).m_pSimModule->m_pApp, m_pApp.get());
}

TEST_F(LoadSimModulesTest, PluginWithTheKrvMarkerInTheCurrentFolderIsLoadedInstead) {
  CopyStub("StubPlugin.smd", "Plug_KRV.smd");
  CopyStub("StubPlugin126.smd", "Plug.smd");
  CopyStub("StubPlugin.smd", "Modules/Two_KRV.smd");
  CopyStub("StubPlugin.smd", "Modules/Two.smd");
  Start("", {Module("M1", "Plug.smd", "One"), Module("M2", "Two.smd", "Two")});
  m_pApp->LoadSimModules();
  ASSERT_EQ(g_SimModuleHolders.size(), 2u);
  // The twin is loaded (the configured file would fail the version check); holder and module
  // keep the configured name.
  ASSERT_NE(Holder(0).m_pSimModule, nullptr);
  EXPECT_EQ(Holder(0).m_sSimModulesDllFileName, "Plug.smd");
  EXPECT_EQ(Holder(0).m_pSimModule->m_sSimModulesDllFileName, "Plug.smd");
  // The marker counts in the current folder only.
  EXPECT_EQ(Holder(1).m_sSimModulesDllFileName, "Two.smd");
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(LoadSimModulesTest, ModuleSharingAnotherModulesEngineUsesItAndLeavesItToItsOwner) {
  CopyStub("StubPlugin.smd", "Plug.smd");
  CopyStub("StubEngine.so", "Eng.so");
  Start(" bDoNotShowTolvek2DQtNotFoundMessages 1",
        {Module("M1", "Plug.smd", "Owner", "Eng.so"), Module("M2", "Plug.smd", "Guest", "", "Owner"),
         Module("M3", "Plug.smd", "Lost", "", "Nobody")});
  m_pApp->LoadSimModules();
  ASSERT_EQ(g_SimModuleHolders.size(), 3u);
  CSimModule* pOwner = Holder(0).m_pSimModule;
  CSimModule* pGuest = Holder(1).m_pSimModule;
  ASSERT_NE(pOwner->m_pQDT, nullptr);
  EXPECT_EQ(pGuest->m_pQDT, pOwner->m_pQDT);
  EXPECT_TRUE(pGuest->m_bQDTBypass);
  EXPECT_FALSE(pOwner->m_bQDTBypass);
  EXPECT_EQ(Holder(1).m_hTolvek2DLibrary, nullptr);
  // A module naming no other module keeps no table.
  EXPECT_EQ(Holder(2).m_pSimModule->m_pQDT, nullptr);
  // The engines are told before the sharing: the shared table hears it once, from its owner.
  EXPECT_EQ(CountOf(StubLog(), "engine quiet"), 1);

  DeleteSimModuleHolders();
  std::vector<std::string> log = StubLog();
  EXPECT_EQ(CountOf(log, "engine create Owner.xls"), 1);
  EXPECT_EQ(CountOf(log, "engine destroy"), 1);
}

TEST_F(LoadSimModulesTest, AFailedBindingPostsTheCloseAndBindsNothingFurther) {
  CopyStub("StubPlugin.smd", "Plug.smd");
  Start(" iMasterSlaveInstr 250",
        {Module("M1", "Plug.smd", "First", "Missing.so"), Module("M2", "Plug.smd", "Second")});
  // A station without 3D: one plain window, then the binding.
  ASSERT_EQ(m_pApp->CreateApplicationWithout3D(GetModuleHandleA(nullptr)), S_OK);
  HWND hMain = m_pApp->m_ahMonitorWindow[0];
  ASSERT_NE(hMain, nullptr);

  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText, "File Missing.so not found!\nThe application will be closed.");
  ASSERT_EQ(g_SimModuleHolders.size(), 1u);
  EXPECT_EQ(IndexOf(StubLog(), "plugin create Second 1"), -1);

  // The start-up returned with the window still there; the close waits in the queue.
  EXPECT_TRUE(IsWindow(hMain));
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, hMain, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
  // The message loop then closes the application in the ordinary way, and ends it as failed.
  EXPECT_EQ(m_pApp->RunMessageLoop(), FAILURE_EXIT_CODE);
  EXPECT_TRUE(g_SimModuleHolders.empty());
  EXPECT_NE(IndexOf(StubLog(), "plugin delete First"), -1);
}

TEST_F(LoadSimModulesTest, StationWithout3DShowsEveryModulesWindow) {
  CopyStub("StubPlugin.smd", "Plug.smd");
  CopyStub("StubEngine.so", "Eng.so");
  CopyStub("StubEngineEmpty.so", "Other.so");
  Start(" iMasterSlaveInstr 250",
        {Module("M1", "Plug.smd", "One", "Eng.so"), Module("M2", "Plug.smd", "Two", "Other.so")});
  m_pApp->LoadSimModules();
  std::vector<std::string> log = StubLog();
  EXPECT_EQ(CountOf(log, "engine toggle"), 1);
  EXPECT_EQ(CountOf(log, "engine0 toggle"), 1);
}
