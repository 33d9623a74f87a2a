// The module list read from SimModules_DLL: enabled entries, the only-module switch, defaults, reloads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/config/ConfigTestFixture.h"

namespace {

// Cooling is enabled and sets every key, Ballast is turned off with bEnabled false, and Boiler has
// no bEnabled key at all. The tests expect Cooling and Boiler in the list, so an entry without
// bEnabled counts as enabled.
const char* const kThreeModules = R"(
SimModules_DLL
{
    Cooling
    {
        bEnabled 1
        i_gDT_ID 3
        sSimModulePath "Modules/Cooling"
        sSimModulesDllFileName "Cooling.smd"
        sSerializableName "Cooling_KRV"
        sSceneINFOFileName "Cooling.sdi"
        sTolvek2DQtFileName "Cooling_2D.so"
        sSimModule_QDTDescriptionsXlsFileName "CoolingDescriptions.xls"
        sUseTolvek2DQtFromSM "Main"
        sTolvek2DQtPath "Engines"
    }
    Ballast
    {
        bEnabled false
        sSerializableName "Ballast_KRV"
    }
    Boiler
    {
        sSerializableName "Boiler_KRV"
    }
}
)";

// Reduces each description to its m_sSerializableName, so a whole list can be compared in order
// with a single vector.
std::vector<std::string> Names(const std::vector<CSimModuleDescription>& descriptions) {
  std::vector<std::string> names;
  for (const CSimModuleDescription& d : descriptions) names.push_back(d.m_sSerializableName);
  return names;
}

}  // namespace

// Ballast is left out by its bEnabled false, and the two entries that remain keep the order they
// have in the file.
TEST_F(ConfigTest, EnabledModulesAreListedInFileOrder) {
  ASSERT_EQ(Load(kThreeModules), S_OK);
  const auto& list = m_pApp->m_SimModuleDescriptions;
  ASSERT_EQ(Names(list), (std::vector<std::string>{"Cooling_KRV", "Boiler_KRV"}));
  const CSimModuleDescription& d = list[0];
  EXPECT_EQ(d.m_sSimModulePath, "Modules/Cooling");
  EXPECT_EQ(d.m_sSimModulesDllFileName, "Cooling.smd");
  EXPECT_EQ(d.m_sSceneINFOFileName, "Cooling.sdi");
  EXPECT_EQ(d.m_sTolvek2DQtFileName, "Cooling_2D.so");
  EXPECT_EQ(d.m_sSimModule_QDTDescriptionsXlsFileName, "CoolingDescriptions.xls");
  EXPECT_EQ(d.m_sUseTolvek2DQtFromSM, "Main");
  EXPECT_EQ(d.m_sTolvek2DQtPath, "Engines");
  EXPECT_EQ(d.m_i_gDT_ID, 3);

  // An entry without keys: every text empty, block 24.
  const CSimModuleDescription& boiler = list[1];
  // Iterating over pointers to the seven text members lets one check cover each of them.
  for (const std::string* s :
       {&boiler.m_sSimModulePath, &boiler.m_sSimModulesDllFileName, &boiler.m_sSceneINFOFileName,
        &boiler.m_sTolvek2DQtFileName, &boiler.m_sSimModule_QDTDescriptionsXlsFileName,
        &boiler.m_sUseTolvek2DQtFromSM, &boiler.m_sTolvek2DQtPath})
    EXPECT_EQ(*s, "");
  EXPECT_EQ(boiler.m_i_gDT_ID, 24);
}

// iLoadOnlySimModule picks an entry by its zero-based position in the file, and bEnabled is
// ignored. 1 gives Ballast even though it is disabled, 0 gives Cooling, and 5 is past the three
// entries, so the list comes out empty.
TEST_F(ConfigTest, OnlyModuleSwitchTakesThatEntryEnabledOrNot) {
  struct Row {
    int iOnly;
    std::vector<std::string> names;
  } rows[] = {
      {1, {"Ballast_KRV"}},
      {0, {"Cooling_KRV"}},
      {5, {}},
  };
  // Each row loads the whole configuration again, so a row's result does not depend on the rows
  // before it.
  for (const Row& row : rows) {
    ASSERT_EQ(Load("SimulatorConfig_Section\n{\niLoadOnlySimModule " + std::to_string(row.iOnly) + "\n}\n" +
                   kThreeModules),
              S_OK);
    EXPECT_EQ(Names(m_pApp->m_SimModuleDescriptions), row.names) << row.iOnly;
  }
}

TEST_F(ConfigTest, ReloadReplacesTheModuleList) {
  ASSERT_EQ(Load(kThreeModules), S_OK);
  ASSERT_EQ(m_pApp->m_SimModuleDescriptions.size(), 2u);
  ASSERT_EQ(Load("SimModules_DLL\n{\n One\n {\n  sSerializableName Single\n }\n}\n"), S_OK);
  EXPECT_EQ(Names(m_pApp->m_SimModuleDescriptions), (std::vector<std::string>{"Single"}));
  // An empty file leaves the list empty, which shows that a load replaces the list instead of
  // adding to it.
  ASSERT_EQ(Load(""), S_OK);
  EXPECT_TRUE(m_pApp->m_SimModuleDescriptions.empty());
  // The list's mutex is free again after every rebuild: another thread can take it.
  DWORD dwWait = WAIT_FAILED;
  // The wait runs on a new thread because a Windows mutex already owned by the calling thread can
  // be taken again by that thread. A timeout of 0 returns WAIT_OBJECT_0 only if no thread holds
  // the mutex. The thread releases it so it is not left abandoned when the thread exits.
  std::thread([&] {
    dwWait = WaitForSingleObject(m_pApp->m_hSimModulesMutex, 0);
    if (dwWait == WAIT_OBJECT_0) ReleaseMutex(m_pApp->m_hSimModulesMutex);
  }).join();
  EXPECT_EQ(dwWait, WAIT_OBJECT_0);
}
