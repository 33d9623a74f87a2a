// Tests of the sample "Dead" set-up against the starting state of a freshly built main window.
#include "tests/qtengine/PlantFixture.h"

#include <cstdio>
#include <cstdlib>
#include <set>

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

  // The empty name (what the form's buttons that name no state press) is no state a set-up holds.
  std::map<std::string, std::string> fresh;
  for (const auto& entry : window->Values())
    if (!entry.first.empty()) fresh[entry.first] = SetupNumber(entry.second);
  ASSERT_FALSE(inFile.empty());
  EXPECT_EQ(Differences(inFile, fresh), "");
}

// The host set-ups shipped under "Setups-default", as boost's own INFO reader reads them: every
// name of the 2D engine's part is one the plant or the module makes, and the sea-water pumps run
// in the modes docs/setups.md gives for each set-up. Saved again by tools/make-default-setups.sh.
TEST_F(DeadSetup, ShippedHostSetUpsHoldPlantNamesAndTheirPumpModes) {
  struct SSetup {
    const char* szFile;
    const char* szPump1;
    const char* szPump2;
  };
  const SSetup aSetups[] = {{"Dead", "auto", "off"},
                            {"PowerPlantReady", "100", "off"},
                            {"AllSystemsReady", "auto", "auto"},
                            {"LNGSystemReady", "off", "auto"},
                            {"ThrustersReady", "100", "100"},
                            {"Maneuvering", "100", "auto"}};
  // The names of a plant that has run, with those the simulation module sets up at its start.
  Step(50);
  std::map<std::string, double> plant = window->Values();
  for (const char* szName :
       {"sCMK_Trzask_Brolt_III", "sEmGen_Trzask_Brolt_III", "pFogStrengt_EG_for_Brolt_IV",
        "pEGFireDelay_for_Brolt_IV", "sEGFireDimed_for_Brolt_IV", "CMK_zamek_01_klucz_hidden",
        "CMK_zamek_02_klucz_hidden"})
    plant[szName] = 0;
  plant.erase("");  // what the form's buttons that name no state press: no state a set-up holds
  for (const SSetup& setup : aSetups) {
    SCOPED_TRACE(setup.szFile);
    boost::property_tree::ptree tree;
    ASSERT_NO_THROW(
        boost::property_tree::read_info(TestRunDir() + "/Setups-default/" + setup.szFile + ".ssi", tree));
    const boost::property_tree::ptree& table =
        tree.get_child("Simulator_Modules.Halcora_KRV.Tolvek2D_Module.DataTable");
    std::map<std::string, std::string> values;
    for (const auto& child : table) {
      values[child.first] = child.second.data();
      EXPECT_EQ(plant.count(child.first), 1u) << "not a name of the plant: \"" << child.first << "\"";
    }
    ASSERT_GT(values.size(), 100u);
    for (int iPump : {1, 2}) {
      const std::string sPump = "s_pp" + std::to_string(iPump);
      const std::string sMode = iPump == 1 ? setup.szPump1 : setup.szPump2;
      const std::string sAuto = sMode == "auto" ? "1" : "0", sFull = sMode == "100" ? "1" : "0";
      EXPECT_EQ(values[sPump + "_auto_on"], sAuto) << sPump;
      EXPECT_EQ(values[sPump + "_100_on"], sFull) << sPump;
      EXPECT_EQ(values[sPump + "_auto_off"], sAuto == "1" ? "0" : "1") << sPump;
      EXPECT_EQ(values[sPump + "_100_off"], sFull == "1" ? "0" : "1") << sPump;
    }
  }
}

namespace {

// The 2D engine's part of a shipped host set-up, loaded into the window as the module loads it.
void LoadShippedSetup(MainWindowProbe& window, const char* szName) {
  boost::property_tree::ptree tree;
  boost::property_tree::read_info(TestRunDir() + "/Setups-default/" + szName + ".ssi", tree);
  window.LoadSetup(tree.get_child("Simulator_Modules.Halcora_KRV"), "Halcora_KRV\\Tolvek2D_Module");
}

// The names in the alarm list.
std::set<std::string> AlarmNames(MainWindowProbe& window) {
  SAlarmEntry aAlarms[ALARM_ENTRY_COUNT] = {};
  window.GetAlarms(aAlarms);
  std::set<std::string> names;
  for (const SAlarmEntry& alarm : aAlarms)
    if (alarm.szName[0]) names.insert(alarm.szName);
  return names;
}

}  // namespace

// "AllSystemsReady" switches loop alarms on: the plant runs quietly until the trainee stops the
// pumps (discharge pressure low) or closes the overboard valve (pressure and fresh-water
// temperature high); the common alarm then sounds.
TEST_F(DeadSetup, AllSystemsReadyRaisesAlarmsWhenThePumpsStopOrTheOverboardValveCloses) {
  LoadShippedSetup(*window, "AllSystemsReady");
  Step(100);
  EXPECT_EQ(AlarmNames(*window), std::set<std::string>());
  for (const char* szName : {"s_pp1_auto_on", "s_pp2_auto_on"}) SetS(szName, 0);
  for (const char* szName : {"s_pp1_auto_off", "s_pp2_auto_off"}) SetS(szName, 1);
  Step(150);
  EXPECT_EQ(AlarmNames(*window).count("SW Discharge Pressure Low"), 1u);
  EXPECT_EQ(S("sCL_Alarm"), 1);

  window = std::make_unique<MainWindowProbe>();
  LoadShippedSetup(*window, "AllSystemsReady");
  Step(100);
  SetS("v29", 0);
  Step(300);
  const std::set<std::string> alarms = AlarmNames(*window);
  EXPECT_EQ(alarms.count("SW Discharge Pressure High"), 1u);
  EXPECT_EQ(alarms.count("FW 3-Way Outlet Temperature High"), 1u);
  EXPECT_EQ(S("sCL_Alarm"), 1);
}
