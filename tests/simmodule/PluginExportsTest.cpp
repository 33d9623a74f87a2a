// The plug-in Halcora_3D_SMD_KRV.smd of the run folder: its five exports and the module its creator builds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Windows.h"
#include "shared/CSimModuleFactory.h"
#include "shared/CSimModuleHostData.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test loads its own copy of the plug-in and looks up the five exports by name. SetUp stops
// the test if the library or any export is missing, so the test bodies can call the pointers
// without null checks.
class PluginExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hPlugin = LoadLibraryA((TestRunDir() + "/Halcora_3D_SMD_KRV.smd").c_str());
    ASSERT_NE(m_hPlugin, nullptr);
    m_pfnRegister =
        reinterpret_cast<bool (*)(CSimModuleFactory*)>(GetProcAddress(m_hPlugin, "RegisterSimModulePlugin"));
    m_pfnCreate =
        reinterpret_cast<bool (*)(CSimModuleFactory*)>(GetProcAddress(m_hPlugin, "CreateSimModulePlugin"));
    m_pfnUnregister = reinterpret_cast<bool (*)(CSimModuleFactory*)>(
        GetProcAddress(m_hPlugin, "UnregisterSimModulePlugin"));
    m_pfnName = reinterpret_cast<const char* (*)()>(GetProcAddress(m_hPlugin, "GetSimModulePluginName"));
    m_pfnVersion =
        reinterpret_cast<double (*)()>(GetProcAddress(m_hPlugin, "GetSimModulePluginTolvek3DVersion"));
    ASSERT_TRUE(m_pfnRegister && m_pfnCreate && m_pfnUnregister && m_pfnName && m_pfnVersion);
  }
  // The creators in the factory were made by the plug-in, so their code lives in its image.
  // Deleting them after FreeLibrary would run unloaded code.
  void TearDown() override {
    // Creators are deleted while the plug-in is still loaded.
    for (auto& entry : m_Factory) delete entry.second;
    // Cleared so the factory, destroyed after TearDown, holds no pointers to deleted creators.
    m_Factory.clear();
    if (m_hPlugin) FreeLibrary(m_hPlugin);
  }

  HMODULE m_hPlugin = nullptr;
  bool (*m_pfnRegister)(CSimModuleFactory*) = nullptr;
  bool (*m_pfnCreate)(CSimModuleFactory*) = nullptr;
  bool (*m_pfnUnregister)(CSimModuleFactory*) = nullptr;
  const char* (*m_pfnName)() = nullptr;
  double (*m_pfnVersion)() = nullptr;
  // Used as a map from module name to creator pointer. The fixture deletes the creators it holds.
  CSimModuleFactory m_Factory;
};

}  // namespace

// The second call returns the same pointer as the first, so the name is a stored string and not
// built per call.
TEST_F(PluginExportsTest, NamesItsModuleAndTheHostVersionItWasBuiltFor) {
  const char* szName = m_pfnName();
  EXPECT_STREQ(szName, "Vostrel_Module");
  EXPECT_EQ(m_pfnName(), szName);
  EXPECT_DOUBLE_EQ(m_pfnVersion(), 1.27);
  // Nothing but the five entry points leaves the plug-in.
  EXPECT_EQ(GetProcAddress(m_hPlugin, "g_szVostrelModuleName"), nullptr);
}

// Unregistering from an empty factory gives false. CreateSimModulePlugin registers too, so after
// RegisterSimModulePlugin it is refused without replacing the creator. A null factory is refused.
TEST_F(PluginExportsTest, RegistersOnceUnderItsNameAndUnregistersOnce) {
  EXPECT_FALSE(m_pfnUnregister(&m_Factory));
  EXPECT_TRUE(m_pfnRegister(&m_Factory));
  ASSERT_EQ(m_Factory.size(), 1u);
  EXPECT_EQ(m_Factory.begin()->first, m_pfnName());
  CCreatorBase<CSimModule>* pCreator = m_Factory.begin()->second;
  // The second registration is refused and the first creator stays.
  EXPECT_FALSE(m_pfnCreate(&m_Factory));
  EXPECT_EQ(m_Factory.size(), 1u);
  EXPECT_EQ(m_Factory.begin()->second, pCreator);
  EXPECT_TRUE(m_pfnUnregister(&m_Factory));
  EXPECT_TRUE(m_Factory.empty());
  EXPECT_FALSE(m_pfnUnregister(&m_Factory));
  EXPECT_FALSE(m_pfnRegister(nullptr));
}

// The helper makes allocations fail while registering and returns what was written to standard
// error. The failed attempt leaves no entry behind, and a later call succeeds once memory is
// available again.
TEST_F(PluginExportsTest, RunningOutOfMemoryWhileRegisteringGivesFalseAndADebuggerLine) {
  bool bRegistered = true;
  const std::string sDebugOutput =
      StandardErrorWhileAllocationsFail([&] { bRegistered = m_pfnRegister(&m_Factory); });
  EXPECT_FALSE(bRegistered);
  EXPECT_TRUE(m_Factory.empty());
  EXPECT_NE(sDebugOutput.find("RegisterSimModulePlugin failed: std::bad_alloc\n"), std::string::npos)
      << sDebugOutput;
  EXPECT_TRUE(m_pfnRegister(&m_Factory));
}

// Both modules are built with the same arguments except the sixth text. Neither kept it in any
// checked field, and they match field for field.
TEST_F(PluginExportsTest, CreatorBuildsTheModuleFromItsTextsLeavingOutTheSixth) {
  ASSERT_TRUE(m_pfnRegister(&m_Factory));
  CSimModuleHostData data;
  data.bStandAloneCBTModule = true;
  data.iXStationsNo = 3;
  std::unique_ptr<CSimModule> apModules[2];
  const char* aszSixth[2] = {"one", "two"};
  for (int i = 0; i < 2; ++i) {
    // Arguments in order: module number 4, the registered name, the serializable name, the DLL,
    // module path, 2D file, descriptions file, the sixth text, 2D path, and gDT ID 6.
    apModules[i].reset(m_Factory.Create(4, "Vostrel_Module", "Halcora_KRV", "Plug.smd", "Halcora",
                                        "Halcora_2D.so", "QDTDescriptions.xls", aszSixth[i], "Engines", 6,
                                        &data));
    ASSERT_NE(apModules[i], nullptr);
  }
  for (const auto& pModule : apModules) {
    EXPECT_EQ(pModule->m_iModuleNo, 4);
    EXPECT_EQ(pModule->m_i_gDT_ID, 6);
    EXPECT_STREQ(pModule->GetSerializableName(), "Halcora_KRV");
    EXPECT_EQ(pModule->m_sSimModulesDllFileName, "Plug.smd");
    EXPECT_EQ(pModule->m_sSimModulePath, "Halcora");
    EXPECT_EQ(pModule->m_sTolvek2DQtFileName, "Halcora_2D.so");
    EXPECT_EQ(pModule->m_sSimModule_QDTDescriptionsXlsFileName, "QDTDescriptions.xls");
    EXPECT_EQ(pModule->m_sTolvek2DQtPath, "Engines");
    // Its own Init ran with the host data.
    EXPECT_TRUE(pModule->m_bStandAloneCBTModule);
    EXPECT_EQ(pModule->m_iXStationsNo, 3);
    // Creating the module does not attach a 2D engine.
    EXPECT_EQ(pModule->m_pQDT, nullptr);
  }
  // A name with no registered creator gives null, not an exception.
  EXPECT_EQ(m_Factory.Create(0, "Other_Module", "", "", "", "", "", "", "", 0, &data), nullptr);
}
