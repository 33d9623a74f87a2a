// The sample installation's Config.sci: read without a message, one module with its files.
#include <gtest/gtest.h>

#include "tests/config/ConfigTestFixture.h"

TEST_F(ConfigTest, SampleInstallationConfigurationLoadsWithoutMessage) {
  std::string sPath = TestRunDir() + "/Config.sci";
  ASSERT_EQ(m_pApp->LoadConfig(sPath.c_str()), S_OK);
  EXPECT_TRUE(TakeRecordedBoxes().empty());

  EXPECT_STREQ(Config().sWindowTitle, "Tolvek3D KRV");
  EXPECT_EQ(Config().iMultiMonitorsMaxCount, 1);
  EXPECT_EQ(Config().iMasterSlaveInstr, 0);
  EXPECT_EQ(g_bNo3D, 0);
  const auto& modules = m_pApp->m_SimModuleDescriptions;
  ASSERT_EQ(modules.size(), 1u);
  EXPECT_EQ(modules[0].m_sSimModulesDllFileName, "Halcora_3D_SMD_KRV.smd");
  EXPECT_EQ(modules[0].m_sTolvek2DQtFileName, "Halcora_2D.so");
  EXPECT_EQ(modules[0].m_sSimModule_QDTDescriptionsXlsFileName, "QDTDescriptions.xls");
  EXPECT_EQ(modules[0].m_sSceneINFOFileName, "Halcora.sdi");
  EXPECT_EQ(modules[0].m_sSimModulePath, "Halcora");
  EXPECT_EQ(modules[0].m_i_gDT_ID, 0);
}
