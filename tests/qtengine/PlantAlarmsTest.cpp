// Tests of the control loops' lamps and alarm entries: delays, clearing, confirming and the common alarm.
#include "tests/qtengine/PlantFixture.h"

#include <algorithm>
#include <vector>

namespace {

struct SLimitCase {
  const char* szName;
  int iLoop;            // 1, 2 or 3
  const char* szItem;   // the limit: HH, LL, H or L
  int iLevel;           // lamp level it raises: 3 alarm, 2 warning
  const char* szEntry;  // its alarm entry
};

void PrintTo(const SLimitCase& c, std::ostream* os) { *os << c.szName; }

class PlantLoopLimit : public PlantTest, public ::testing::WithParamInterface<SLimitCase> {
 protected:
  std::string Par(const char* item) { return "p_Par" + std::to_string(GetParam().iLoop) + "_" + item; }
  std::string Switch() {
    return "s_Par" + std::to_string(GetParam().iLoop) + "_" + GetParam().szItem + "_Active";
  }
  std::string Limit() {
    const std::string sItem = GetParam().szItem;
    return Par((sItem + (sItem.size() == 2 ? "_Alarm" : "_Warning")).c_str());
  }
  std::string Delay() { return Par((std::string(GetParam().szItem) + "_Delay").c_str()); }
  const char* Led() {
    static const char* const leds[] = {"s_FW_3way_LED", "s_SW_Pump_LED", "s_SW_Cooler_LED"};
    return leds[GetParam().iLoop - 1];
  }
  bool Listed(const std::string& sText) { return window->AlarmList().count(sText) != 0; }
  bool Logged(const std::string& sText) {
    const auto log = window->EventLog();
    return std::any_of(log.begin(), log.end(), [&](const auto& line) { return line.sText == sText; });
  }
};

TEST_P(PlantLoopLimit, RaisesItsLevelAfterItsDelayAndItsEntryAStepLater) {
  // The limit is exceeded whatever the plant does; only this limit's delay is short.
  const bool bHigh = GetParam().szItem[0] == 'H';
  for (const char* item : {"HH_Delay", "LL_Delay", "H_Delay", "L_Delay"}) SetP(Par(item).c_str(), 10);
  SetP(Delay().c_str(), 1.0);
  SetP(Limit().c_str(), bHigh ? -1000 : 1000);
  SetS(Switch().c_str(), 1);

  // One step arms the countdown, four count it down, the sixth raises the lamp.
  Step(5, 0.25);
  EXPECT_NE(S(Led()), GetParam().iLevel);
  Step(1, 0.25);
  EXPECT_EQ(S(Led()), GetParam().iLevel);
  EXPECT_FALSE(Listed(GetParam().szEntry));
  EXPECT_EQ(S("sCL_Alarm"), 0);

  Step(1, 0.25);
  ASSERT_TRUE(Listed(GetParam().szEntry));
  EXPECT_TRUE(window->AlarmList().at(GetParam().szEntry).bActive);
  EXPECT_EQ(window->AlarmList().at(GetParam().szEntry).eAlarmGroup, 6);
  EXPECT_TRUE(Logged(std::string(GetParam().szEntry) + " Alarm"));
  EXPECT_EQ(S("led_AG_DG"), 3);
  EXPECT_EQ(S("sCL_Alarm"), 1);
  EXPECT_EQ(window->AlarmList().size(), 1u);  // no other limit of any loop

  // Switched off: the lamp drops at once, the entry turns inactive and stays until confirmed.
  SetS(Switch().c_str(), 0);
  Step();
  EXPECT_LT(S(Led()), 2);
  Step();
  ASSERT_TRUE(Listed(GetParam().szEntry));
  EXPECT_FALSE(window->AlarmList().at(GetParam().szEntry).bActive);
  EXPECT_EQ(S("sCL_Alarm"), 1);
  window->ConfirmAllAlarms();
  EXPECT_FALSE(Listed(GetParam().szEntry));
  EXPECT_TRUE(Logged(std::string(GetParam().szEntry) + " Alarm removed"));
  Step();
  EXPECT_EQ(S("led_AG_DG"), 0);
  EXPECT_EQ(S("sCL_Alarm"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, PlantLoopLimit,
    ::testing::Values(SLimitCase{"Loop1HighAlarm", 1, "HH", 3, "FW 3-Way Outlet Temperature High"},
                      SLimitCase{"Loop1LowAlarm", 1, "LL", 3, "FW 3-Way Outlet Temperature Low"},
                      SLimitCase{"Loop1HighWarning", 1, "H", 2, "FW 3-Way Outlet Temperature High, Warning"},
                      SLimitCase{"Loop1LowWarning", 1, "L", 2, "FW 3-Way Outlet Temperature Low, Warning"},
                      SLimitCase{"Loop2HighAlarm", 2, "HH", 3, "SW Discharge Pressure High"},
                      SLimitCase{"Loop2LowAlarm", 2, "LL", 3, "SW Discharge Pressure Low"},
                      SLimitCase{"Loop2HighWarning", 2, "H", 2, "SW Discharge Pressure High, Warning"},
                      SLimitCase{"Loop2LowWarning", 2, "L", 2, "SW Discharge Pressure Low, Warning"},
                      SLimitCase{"Loop3HighAlarm", 3, "HH", 3, "SW Outlet Temperature High"},
                      SLimitCase{"Loop3LowAlarm", 3, "LL", 3, "SW Outlet Temperature Low"},
                      SLimitCase{"Loop3HighWarning", 3, "H", 2, "SW Outlet Temperature High, Warning"},
                      SLimitCase{"Loop3LowWarning", 3, "L", 2, "SW Outlet Temperature Low, Warning"}),
    [](const ::testing::TestParamInfo<SLimitCase>& info) { return std::string(info.param.szName); });

using PlantAlarms = PlantTest;

TEST_F(PlantAlarms, ConfirmingClearsTheCommonAlarmWhileTheConditionPersists) {
  SetP("p_Par1_HH_Alarm", -1000);
  SetP("p_Par1_HH_Delay", 0);
  SetS("s_Par1_HH_Active", 1);
  Step(3);
  ASSERT_EQ(S("sCL_Alarm"), 1);
  window->ConfirmAllAlarms();
  EXPECT_EQ(S("led_AG_DG"), 1);  // confirmed but still active
  Step();
  EXPECT_EQ(S("sCL_Alarm"), 0);
  EXPECT_TRUE(window->AlarmList().at("FW 3-Way Outlet Temperature High").bActive);
  EXPECT_EQ(S("s_FW_3way_LED"), 3);
}

TEST_F(PlantAlarms, ValueExactlyAtTheLimitRaisesNothing) {
  // With dt 0 nothing moves, and a delay of 0 raises on the second request.
  SetP("p_Par3_HH_Delay", 0);
  SetS("s_Par3_HH_Active", 1);
  SetP("p_Par3_HH_Alarm", P("p_SW_Cooler_TT"));
  Step(3, 0);
  EXPECT_EQ(S("s_SW_Cooler_LED"), 0);
  SetP("p_Par3_HH_Alarm", P("p_SW_Cooler_TT") - 0.001);
  Step(2, 0);
  EXPECT_EQ(S("s_SW_Cooler_LED"), 3);
}

TEST_F(PlantAlarms, ExceededLimitWithItsSwitchOffRaisesNeitherLampNorEntry) {
  SetP("p_Par2_HH_Alarm", -1000);
  SetP("p_Par2_L_Warning", 1000);
  Step(20);
  EXPECT_EQ(S("s_SW_Pump_LED"), 0);
  EXPECT_TRUE(window->AlarmList().empty());
}

TEST_F(PlantAlarms, LampShowsTheLoopAtItsLimitFromNinetyNine) {
  // No cooler cooling: the three-way valve opens toward 100 at 0.06 per step.
  for (const char* valve : {"v30", "v31", "v32", "v33"}) SetS(valve, 0);
  Step();
  SetP("p_FW_3way_pos", 98.8);
  for (int i = 0; i < 5; ++i) {
    Step();
    EXPECT_EQ(S("s_FW_3way_LED"), P("p_FW_3way_pos") >= 99 ? 1 : 0) << P("p_FW_3way_pos");
  }
  EXPECT_EQ(S("s_FW_3way_LED"), 1);
}

}  // namespace
