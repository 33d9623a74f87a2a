// The sample installation's Config.sci: read without a message, one module with its files.
#include <gtest/gtest.h>

#include "config/CMyD3DApplication.h"
#include "tests/support/TestSupport.h"

TEST(SampleConfig, SampleInstallationConfigurationLoadsWithoutMessage) {
  // Started in the run folder, as the simulator is, the application reads its Config.sci.
  CScopedCurrentDir runDir(TestRunDir());
  TakeRecordedBoxes();
  CMyD3DApplication app;
  EXPECT_TRUE(TakeRecordedBoxes().empty());

  const CHostConfig& config = app.m_HostConfig;
  EXPECT_STREQ(config.sConfigPath, "Config.sci");
  EXPECT_STREQ(config.sWindowTitle, "Tolvek3D KRV");
  EXPECT_EQ(config.iMultiMonitorsMaxCount, 1);
  EXPECT_FALSE(config.bGFXFromResource);
  EXPECT_EQ(g_bNo3D, 0);
  const auto& modules = app.m_SimModuleDescriptions;
  ASSERT_EQ(modules.size(), 1u);
  EXPECT_EQ(modules[0].m_sSimModulesDllFileName, "Halcora_3D_SMD_KRV.smd");
  EXPECT_EQ(modules[0].m_sTolvek2DQtFileName, "Halcora_2D.so");
  EXPECT_EQ(modules[0].m_sSimModule_QDTDescriptionsXlsFileName, "QDTDescriptions.xls");
  EXPECT_EQ(modules[0].m_sSceneINFOFileName, "Halcora.sdi");
  EXPECT_EQ(modules[0].m_sSimModulePath, "Halcora");
  EXPECT_EQ(modules[0].m_i_gDT_ID, 0);
}
