// Tests of the sample "Dead" set-up against the starting state of a freshly built main window.
#include "tests/qtengine/PlantFixture.h"

#include <cstdio>
#include <cstdlib>

#include <boost/property_tree/info_parser.hpp>

namespace {

using DeadSetup = PlantTest;

// A value as the set-up files write it: 16 significant digits.
std::string SetupNumber(double value) {
  char sz[40];
  std::snprintf(sz, sizeof(sz), "%.16g", value);
  return sz;
}

// One line per name whose value differs or that only one side holds ("-" for none).
std::string Differences(const std::map<std::string, std::string>& inFile,
                        const std::map<std::string, std::string>& fresh) {
  std::map<std::string, std::pair<std::string, std::string>> both;
  for (const auto& entry : inFile) both[entry.first] = {entry.second, "-"};
  for (const auto& entry : fresh) {
    auto it = both.emplace(entry.first, std::make_pair(std::string("-"), entry.second)).first;
    it->second.second = entry.second;
  }
  std::string sText;
  for (const auto& entry : both)
    if (entry.second.first != entry.second.second)
      sText += "\"" + entry.first + "\": file " + entry.second.first + ", fresh window " +
               entry.second.second + "\n";
  return sText;
}

}  // namespace

// The sample installation's "Dead" set-up is the state of a main window just built: every state
// its form's binding, its plant defaults and its alarm system create, with its starting value,
// and no alarm. When the form or the defaults change, the file is saved again from a fresh window
// by running this test with TOLVEK_SAVE_DEAD_SETUP set to the full path of the source tree's
// data/install/Setups-default/Dead.sav.
TEST_F(DeadSetup, HoldsEveryStateOfAFreshMainWindowWithItsStartingValue) {
  if (const char* szSaveTo = std::getenv("TOLVEK_SAVE_DEAD_SETUP")) {
    ASSERT_TRUE(window->SaveSetupFile(window.get(), szSaveTo));
  }

  boost::property_tree::ptree tree;
  ASSERT_NO_THROW(boost::property_tree::read_info(TestRunDir() + "/Setups-default/Dead.sav", tree));
  const boost::property_tree::ptree& module = tree.get_child("Tolvek2D_Module");
  std::map<std::string, std::string> inFile;
  for (const auto& child : module.get_child("DataTable")) inFile[child.first] = child.second.data();
  EXPECT_EQ(module.get<std::string>("Alarms"), "");

  std::map<std::string, std::string> fresh;
  for (const auto& entry : window->Values()) fresh[entry.first] = SetupNumber(entry.second);
  ASSERT_FALSE(inFile.empty());
  EXPECT_EQ(Differences(inFile, fresh), "");
}
