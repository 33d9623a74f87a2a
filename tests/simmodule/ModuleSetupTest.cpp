// CVostrel_Module::Save, Load and RemoveFromTree: the module's part of a host set-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "shared/CSimModuleHostData.h"
#include "scene/CStringGajger.h"
#include "simmodule/CVostrel_Module.h"
#include "ModuleTestSupport.h"

namespace {

using boost::property_tree::ptree;

// An engine whose set-up part is one value; it records the paths it was given.
class CSetupEngine : public CModuleTable {
 public:
  void SaveSetup(ptree& tree, const char* path) override {
    m_asPaths.push_back(std::string("save ") + path);
    tree.put_child("Tolvek2D_Module", ptree()).put("Value", m_dValue);
  }
  void LoadSetup(ptree& tree, const char* path) override {
    m_asPaths.push_back(std::string("load ") + path);
    m_dValue = tree.get("Tolvek2D_Module.Value", m_dValue);
  }
  void RemoveSetup(ptree& tree, const char* name) override {
    m_asPaths.push_back(std::string("remove ") + name);
    CQtDataTable_Interface::RemoveSetup(tree, name);
  }
  double m_dValue = 0.0;
  std::vector<std::string> m_asPaths;
};

class ModuleSetupTest : public ::testing::Test {
 protected:
  std::unique_ptr<CVostrel_Module> MakeModule(const char* szName) {
    auto pModule = std::make_unique<CVostrel_Module>(0, szName, "Plug.smd", "", "", "", "", 0, &m_Data);
    pModule->m_pQDT = &m_Engine;
    return pModule;
  }
  CSimModuleHostData m_Data;
  CSetupEngine m_Engine;
};

}  // namespace

// Saved and loaded with the same key, the engine's part and every read-out's current and
// destination values come back; the engine is given the path of its child under the key.
TEST_F(ModuleSetupTest, SaveThenLoadRestoresTheEngineAndTheReadouts) {
  std::unique_ptr<CVostrel_Module> pModule = MakeModule("Halcora_KRV");
  for (int i = 0; i < VOSTREL_READOUT_COUNT; ++i) {
    pModule->m_pStringGajger[i]->m_fCurrValue = 10.5 + i;
    pModule->m_pStringGajger[i]->m_fDestValue = -3.25 * (i + 1);
  }
  m_Engine.m_dValue = 17.125;
  ptree modules;
  pModule->Save(modules, "Halcora_KRV");
  ASSERT_TRUE(modules.get_child_optional("Halcora_KRV.m_pStringGajger__005"));
  // No sprite-button container: no child for it.
  EXPECT_FALSE(modules.get_child_optional("Halcora_KRV.m_pSpriteButtons_diagram"));

  for (int i = 0; i < VOSTREL_READOUT_COUNT; ++i) {
    pModule->m_pStringGajger[i]->m_fCurrValue = 0;
    pModule->m_pStringGajger[i]->m_fDestValue = 0;
  }
  m_Engine.m_dValue = 0;
  pModule->Load(modules, "Halcora_KRV");

  for (int i = 0; i < VOSTREL_READOUT_COUNT; ++i) {
    EXPECT_EQ(pModule->m_pStringGajger[i]->m_fCurrValue, 10.5 + i);
    EXPECT_EQ(pModule->m_pStringGajger[i]->m_fDestValue, -3.25 * (i + 1));
  }
  EXPECT_EQ(m_Engine.m_dValue, 17.125);
  EXPECT_EQ(m_Engine.m_asPaths, (std::vector<std::string>{"save Halcora_KRV\\Tolvek2D_Module",
                                                          "load Halcora_KRV\\Tolvek2D_Module"}));
}

// Saving twice under one key leaves one child with the second values; a tree without the
// module's child loads nothing; an engine that belongs to another module is left alone.
TEST_F(ModuleSetupTest, SecondSaveReplacesTheChildAndABorrowedEngineIsLeftAlone) {
  std::unique_ptr<CVostrel_Module> pModule = MakeModule("M");
  ptree modules;
  pModule->m_pStringGajger[0]->m_fDestValue = 1;
  pModule->Save(modules, "M");
  pModule->m_pStringGajger[0]->m_fDestValue = 2;
  pModule->Save(modules, "M");
  EXPECT_EQ(modules.count("M"), 1u);
  EXPECT_EQ(modules.get<double>("M.m_pStringGajger__000.m_fDestValue"), 2.0);

  pModule->Load(ptree(), "M");
  EXPECT_EQ(pModule->m_pStringGajger[0]->m_fDestValue, 2.0);

  m_Engine.m_asPaths.clear();
  pModule->m_bQDTBypass = true;
  ptree other;
  pModule->Save(other, "M");
  pModule->Load(other, "M");
  pModule->RemoveFromTree(other, "M");
  EXPECT_TRUE(m_Engine.m_asPaths.empty());
  EXPECT_FALSE(other.get_child_optional("M.Tolvek2D_Module"));
}

// Removing under a key other than the last saved one erases the key's own child whole, after
// clearing the parts the module wrote into the child of the name it saved under last (its read-outs
// stay there).
TEST_F(ModuleSetupTest, RemoveClearsTheLastSavedChildAndErasesTheChildOfTheKeyGiven) {
  std::unique_ptr<CVostrel_Module> pModule = MakeModule("A");
  ptree modules;
  pModule->Save(modules, "B");
  pModule->Save(modules, "A");
  pModule->RemoveFromTree(modules, "B");

  EXPECT_FALSE(modules.get_child_optional("B"));
  for (const char* szPart : {"A.Tolvek2D_Module", "A.m_pTransformObjects", "A.m_pUVObjects"})
    EXPECT_FALSE(modules.get_child_optional(szPart)) << szPart;
  EXPECT_TRUE(modules.get_child_optional("A.m_pStringGajger__000"));
  EXPECT_EQ(pModule->m_sSerializableName, "A");

  pModule->RemoveFromTree(modules, "A");
  EXPECT_TRUE(modules.empty());
}
