// Test fixture: an application object started in an empty folder, and configuration files written there.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "config/CMyD3DApplication.h"
#include "tests/support/TestSupport.h"

class ConfigTest : public ::testing::Test {
 protected:
  // The application starts in a fresh folder that holds an empty Config.sci and no resource
  // library, so its own first read shows nothing and leaves every key at its default.
  void SetUp() override {
    m_sDir = MakeTempDir();
    m_pCwd = std::make_unique<CScopedCurrentDir>(m_sDir);
    WriteFile("Config.sci", "");
    m_pApp = std::make_unique<CMyD3DApplication>();
    ASSERT_TRUE(TakeRecordedBoxes().empty());
  }

  void WriteFile(const std::string& sName, const std::string& sText) {
    std::ofstream(m_sDir + "/" + sName, std::ios::binary) << sText;
  }

  // Writes sText as the configuration file sName and reads it.
  HRESULT Load(const std::string& sText, const std::string& sName = "Test.sci") {
    WriteFile(sName, sText);
    return m_pApp->LoadConfig(sName.c_str());
  }

  // Reads a file whose SimulatorConfig_Section holds sKeys.
  HRESULT LoadKeys(const std::string& sKeys) {
    return Load("SimulatorConfig_Section\n{\n" + sKeys + "\n}\n");
  }

  CHostConfig& Config() { return m_pApp->m_HostConfig; }

  std::string m_sDir;
  std::unique_ptr<CScopedCurrentDir> m_pCwd;
  std::unique_ptr<CMyD3DApplication> m_pApp;
};
