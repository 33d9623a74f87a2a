// Tests of the flow lines, the panel's indications, sliding menu and sliders, and the loop pop-up's
// mirroring.
#include "tests/qtengine/PlantFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <utility>
#include <vector>

namespace {

// The order here is the order of each case's expected lines. s_backflush is read last, alongside
// the flow lines.
const char* const FLOW_LINES[] = {
    "fl_chest_s",        "fl_chest_p",        "fl_main_sw",        "fl_pump_1",    "fl_pump_2",
    "fl_sw_cool_1",      "fl_sw_cool_1_main", "fl_sw_cool_1_back", "fl_sw_cool_2", "fl_sw_cool_2_main",
    "fl_sw_cool_2_back", "fl_fw_cool_1",      "fl_fw_cool_2",      "fl_main_fw",   "s_backflush"};

// One line-up: the valve states changed from the defaults and the 0 or 1 expected for each entry
// of FLOW_LINES.
struct SFlowCase {
  const char* szName;
  std::vector<std::pair<const char*, int>> valves;
  std::vector<int> lines;  // in the order of FLOW_LINES
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const SFlowCase& c, std::ostream* os) { *os << c.szName; }

class PlantFlowLines : public PlantTest, public ::testing::WithParamInterface<SFlowCase> {};

TEST_P(PlantFlowLines, FollowTheValves) {
  for (const auto& valve : GetParam().valves) SetS(valve.first, valve.second);
  Step(3);
  std::vector<int> lines;
  for (const char* line : FLOW_LINES) lines.push_back(S(line));
  // Comparing whole vectors makes a failure print every line at once.
  EXPECT_EQ(lines, GetParam().lines);
}

// The name generator uses szName, so each case's name must be unique and usable as a test name.
INSTANTIATE_TEST_SUITE_P(
    Valves, PlantFlowLines,
    ::testing::Values(
        SFlowCase{"FormsLineUp", {}, {1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0}},
        SFlowCase{"FirstSeaChestClosed", {{"v04", 0}}, {0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0}},
        SFlowCase{
            "Cooler1BackFlushed", {{"v20", 1}, {"v23", 1}}, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
        SFlowCase{"Cooler2BackFlushedOnly",
                  {{"v17", 0}, {"v18", 0}, {"v16", 1}, {"v19", 1}},
                  {1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1}},
        // Without line flow every sea-water line is dark, though pump 1 runs.
        SFlowCase{"LineValveClosed", {{"v29", 0}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}},
        SFlowCase{"Cooler1FreshWaterSideClosed", {{"v32", 0}}, {1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0}},
        SFlowCase{"BothFreshWaterSidesClosed",
                  {{"v33", 0}, {"v30", 0}},
                  {1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<SFlowCase>& info) { return std::string(info.param.szName); });

using PlantPanels = PlantTest;

// Press sets the button and reports it pressed.
TEST_F(PlantPanels, AlarmEnableButtonsToggleOncePerPressAndReachTheOpenLoop) {
  Press("bt_PopUp_HH_Active");
  Step();
  // Clearing the recorded button changes keeps the next Step from seeing the same press again, so
  // the switch stays at 1.
  window->ClearChanged2DButStates();
  EXPECT_EQ(S("s_PopUp_HH_Active"), 1);
  Step();
  EXPECT_EQ(S("s_PopUp_HH_Active"), 1);

  // With s_ClickedWindow at 2, the pop-up's switches are mirrored into loop 2. The HH press turns
  // both back to 0, and the L press sets s_Par2_L_Active while loop 1 stays untouched.
  SetS("s_ClickedWindow", 2);
  Press("bt_PopUp_HH_Active");
  Press("bt_PopUp_L_Active");
  Step();
  EXPECT_EQ(S("s_PopUp_HH_Active"), 0);
  EXPECT_EQ(S("s_Par2_HH_Active"), 0);
  EXPECT_EQ(S("s_Par2_L_Active"), 1);
  EXPECT_EQ(S("s_Par1_L_Active"), 0);
}

// With s_ClickedWindow at 2, every pop-up setting is copied into loop 2 on each Step, overwriting
// even a value written directly. Loop 1 keeps its default of 31.
TEST_F(PlantPanels, OpenPopUpWritesItsSettingsIntoItsLoopOnEveryTick) {
  SetP("p_PopUp_Reference", 3.5);
  SetP("p_PopUp_HH_Delay", 7);
  SetS("s_ClickedWindow", 2);
  Step();
  EXPECT_EQ(P("p_Par2_Reference"), 3.5);
  EXPECT_EQ(P("p_Par2_HH_Delay"), 7);
  EXPECT_EQ(P("p_Par2_HH_Alarm"), 0);  // the pop-up's copy, for every setting
  EXPECT_EQ(P("p_Par1_Reference"), 31);
  SetP("p_Par2_Reference", 9);  // any other writer is overridden while it is open
  Step();
  EXPECT_EQ(P("p_Par2_Reference"), 3.5);

  // With s_ClickedWindow at 4, loop 2 keeps 3.5 and loop 3 keeps its default of 48, so neither
  // takes the new reference.
  SetS("s_ClickedWindow", 4);
  SetP("p_PopUp_Reference", 8);
  Step();
  EXPECT_EQ(P("p_Par2_Reference"), 3.5);
  EXPECT_EQ(P("p_Par3_Reference"), 48);
}

// 1 and 7 both show the alarm button and its label, and 0 hides both again. The 0 comes last,
// after a shown state.
TEST_F(PlantPanels, CommonAlarmIndicationShowsForAnyValueButZero) {
  for (int value : {1, 7, 0}) {
    SetS("sCL_Alarm", value);
    Step();
    EXPECT_EQ(!window->ui->bt_Alarm_2->isHidden(), value != 0) << value;
    EXPECT_EQ(!window->ui->label_ViewAlarm->isHidden(), value != 0) << value;
  }
}

// The title shows on the starting tab and hides once tab index 3 is current.
TEST_F(PlantPanels, SeaWaterTitleOnlyOnTheSeaWaterPage) {
  Step();
  EXPECT_FALSE(window->ui->label_SW_Cooling->isHidden());
  window->ui->tabWidget_2->setCurrentIndex(3);
  Step();
  EXPECT_TRUE(window->ui->label_SW_Cooling->isHidden());
}

// Each tick moves halfway to 1350: 1050 goes to 1200, then 1275. The widget's x follows the value.
TEST_F(PlantPanels, ClosedMenuSlidesBackHalfTheRemainingWayPerTick) {
  SetP("i_window_pos", 1050);
  Step();
  EXPECT_NEAR(P("i_window_pos"), 1200, 1e-9);
  EXPECT_EQ(window->ui->widget_Menu->x(), 1200);
  Step();
  EXPECT_NEAR(P("i_window_pos"), 1275, 1e-9);
  Step(60);
  EXPECT_EQ(P("i_window_pos"), 1350);  // snapped onto the target
  EXPECT_EQ(window->ui->widget_Menu->pos(), QPoint(1350, 0));
}

// The slider's value is written over p_Engine_Load, so the 77 set here is lost.
TEST_F(PlantPanels, SlidersSetSeaTemperatureAndEngineLoadOnEveryTick) {
  window->ui->Temp_Slider->setValue(20);
  SetP("p_Engine_Load", 77);
  Step();
  EXPECT_EQ(P("p_SW_Temp"), 20);
  EXPECT_EQ(P("p_Engine_Load"), 5);  // the slider's starting position
}

// Pump 1 starts with its auto lamp lit and pump 2 with its off lamps lit.
TEST_F(PlantPanels, PumpModeLabelsFollowTheLamps) {
  Step();
  EXPECT_EQ(window->ui->t_VFD1_Mode->text(), "Auto mode");
  EXPECT_EQ(window->ui->t_VFD2_Mode->text(), "Off");
  SetS("s_pp1_100_on", 1);  // both lamps of pump 1 lit: auto wins
  SetS("s_pp2_100_on", 1);
  Step();
  EXPECT_EQ(window->ui->t_VFD1_Mode->text(), "Auto mode");
  EXPECT_EQ(window->ui->t_VFD2_Mode->text(), "100% mode");
}

}  // namespace
