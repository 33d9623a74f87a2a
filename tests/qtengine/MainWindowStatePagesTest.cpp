// Tests of the main window form's state pages (variables, alarms, sanitary water test, panel) and of
// its heat balance and pump performance pages: objects, set-up values and texts.
#include <QDial>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "tests/qtengine/FormDump.h"
#include "tests/qtengine/FormWindow.h"
#include "widgets/QZirImage.h"

namespace {

// Expected objects of the variables page, one line per object: the object's name under its direct
// parent, its class, its x,y,width,height and, on some, a trailing name. Trailing names may repeat
// across widgets: d002 sits on _d002, lineEdit_5 and lineEdit_6, and led002 on four widgets, so
// repeats are part of the expected data.
const char* const kVariablesPage[] = {
    "tab/lineEdit QLineEdit 20,10,61,20 v011",
    "tab/_d001 QDial 270,100,51,41 d001",
    "tab/lineEdit_2 QLineEdit 20,40,61,20 v012",
    "tab/pushButton_2 QPushButton 220,40,74,23",
    "tab/lineEdit_4 QLineEdit 200,110,61,20 d001",
    "tab/lineEdit_7 QLineEdit 20,190,61,20 s001",
    "tab/_s001 QSlider 110,170,16,61 s001",
    "tab/_d002 QDial 270,150,51,41 d002",
    "tab/lineEdit_5 QLineEdit 200,160,61,20 d002",
    "tab/lineEdit_3 QLineEdit 20,110,61,20 v014",
    "tab/lineEdit_6 QLineEdit 200,182,61,20 d002",
    "tab/lineEdit_8 QLineEdit 200,210,81,20 pME_RPM",
    "tab/_v014 QCheckBox 160,110,71,18 v014",
    "tab/QDTableWidget QTableWidget 320,24,691,661",
    "tab/radioButton_8 QLED 90,130,82,18 Bli1",
    "tab/radioButton_9 QLED 90,150,82,18 Bli2",
    "tab/radioButton_10 QLED 90,110,51,18 v014",
    "tab/radioButton_11 QLED 90,40,71,18 v012",
    "tab/radioButton_12 QLED 90,10,71,18 v011",
    "tab/textBrowser QTextBrowser 50,290,256,192",
    "tab/_bTest_led001 QPushButton 10,500,121,16 bTest_led001",
    "tab/radioButton_22 QLED 150,500,70,18 led001",
    "tab/_bPump1_OFF QPushButton 10,540,120,16 bPump1_OFF",
    "tab/_bPump1_ON QPushButton 10,524,120,16 bPump1_ON",
    "tab/radioButton_23 QLED 150,527,71,18 led002",
    "tab/QDTWFindEdit QLineEdit 350,0,201,20",
    "tab/label_5 QLabel 321,2,31,16",
    "tab/radioButton_24 QLED 219,528,70,18 led002",
    "tab/lineEdit_17 QLineEdit 147,548,61,20 led002",
    "tab/lineEdit_18 QLineEdit 220,548,61,20 led002",
    "tab/SSButton QPushButton 240,629,30,23",
    "tab/lineEdit_SSorSP QLineEdit 239,655,61,20",
    "tab/SPButton QPushButton 271,629,30,23",
    "tab/label_6 QLabel 17,586,160,16",
    "tab/lineEdit_19 QLineEdit 183,585,61,20 d003",
    "tab/_sdll_water_in QCheckBox 410,767,151,18 sdll_water_in",
    "tab/_sdll_bypass QCheckBox 410,780,91,18 sdll_bypass",
    "tab/_sdll_clarimar QCheckBox 570,758,91,18 sdll_clarimar",
    "tab/_sdll_mode QCheckBox 310,768,91,18 sdll_mode",
    "tab/_sdll_ballast_pump_on QCheckBox 410,754,151,18 sdll_ballast_pump_on",
    "tab/_sdll_power QCheckBox 410,740,111,18 sdll_power",
    "tab/_sdll_overboard QCheckBox 410,796,151,18 sdll_overboard",
};

// Alarms page objects. The nine LEDs give groupBox_2 as their parent rather than tab_3, because
// each line names only the immediate parent. Their y positions run from 21 to 181 in steps of 20,
// one slot for each.
const char* const kAlarmsPage[] = {
    "tab_3/label_4 QLabel 13,11,81,16",
    "tab_3/label_3 QLabel 582,12,46,14",
    "tab_3/groupBox_2 QGroupBox 440,30,121,221",
    "groupBox_2/radioButton_21 QLED 16,181,82,18 led_AG_MI",
    "groupBox_2/radioButton_19 QLED 16,141,82,18 led_AG_CA",
    "groupBox_2/radioButton_18 QLED 16,121,82,18 led_AG_CW",
    "groupBox_2/radioButton_15 QLED 16,61,82,18 led_AG_PP",
    "groupBox_2/radioButton_16 QLED 16,81,82,18 led_AG_LO",
    "groupBox_2/radioButton_14 QLED 16,41,82,18 led_AG_CPP",
    "groupBox_2/radioButton_20 QLED 16,161,82,18 led_AG_ST",
    "groupBox_2/radioButton_13 QLED 16,21,82,18 led_AG_ME",
    "groupBox_2/radioButton_17 QLED 16,101,82,18 led_AG_FO",
    "tab_3/AlarmTest_pushButton QPushButton 440,290,120,20",
    "tab_3/AlarmLog_pushButton QPushButton 440,318,120,20",
    "tab_3/QDTableWidget_Log QTableWidget 50,370,1462,504",
};

// Sanitary water page objects. The dial, check box and label lines hang under groupBox, which
// itself sits on tab_2 at 390,560. img_PumpNo2_3 is the 10 by 10 QZirImage whose size
// AlarmsSanitaryAndPanelPagesStartAsDesigned checks again while its picture is null.
const char* const kSanitaryPage[] = {
    "tab_2/Diagram001 QLabel 0,0,1000,650",
    "tab_2/_vSFW_1 QPushButton 249,465,28,14 vSFW_1",
    "tab_2/_vSFW_2 QPushButton 250,550,28,14 vSFW_2",
    "tab_2/lineEdit_9 QLineEdit 200,250,111,20 pHydLevel",
    "tab_2/_vSFW_3 QPushButton 250,190,28,14 vSFW_3",
    "tab_2/lineEdit_10 QLineEdit 200,280,111,20 pHydPress",
    "tab_2/_vSFW_4 QPushButton 292,296,28,14 vSFW_4",
    "tab_2/_vSFW_5 QPushButton 292,275,28,14 vSFW_5",
    "tab_2/_vSFW_TOut_1 QPushButton 142,488,28,14 vSFW_TOut_1",
    "tab_2/_vSFW_TOut_3 QPushButton 143,340,28,14 vSFW_TOut_3",
    "tab_2/_vSFW_TOut_2 QPushButton 140,200,28,14 vSFW_TOut_2",
    "tab_2/groupBox QGroupBox 390,560,251,80",
    "groupBox/_dSWPump_2_Switch QDial 140,20,60,41 dSWPump_2_Switch",
    "groupBox/_sSWPowerSupply QCheckBox 20,60,111,18 sSWPowerSupply",
    "groupBox/_dSWPump_1 QDial 10,20,51,41 dSWPump_1",
    "groupBox/label QLabel 60,20,46,41",
    "groupBox/label_2 QLabel 190,20,46,41",
    "tab_2/_vSFW_6 QPushButton 330,210,28,14 vSFW_6",
    "tab_2/lineEdit_11 QLineEdit 50,520,111,20 sSFW_1",
    "tab_2/lineEdit_12 QLineEdit 50,370,111,20 sSFW_3",
    "tab_2/lineEdit_13 QLineEdit 50,230,111,20 sSFW_2",
    "tab_2/radioButton_6 QLED 293,444,82,18 sSWPump_1",
    "tab_2/radioButton_7 QLED 294,527,82,18 sSWPump_2",
    "tab_2/lineEdit_14 QLineEdit 320,424,111,20 pPWPump1Press",
    "tab_2/lineEdit_15 QLineEdit 310,570,111,20 pPWPump2Press",
    "tab_2/lineEdit_16 QLineEdit 520,550,101,20 bSWPump_1_OFF",
    "tab_2/img_PumpNo2_3 QZirImage 540,130,10,10 s_Valve_OverOrTank",
};

// Panel page objects. The pump 2 controls sit in groupBox_4: two dials, four buttons, four LEDs,
// two pressure fields and three labels. The QZirEdit fields and their labels are placed directly
// on tab_13.
const char* const kPanelPage[] = {
    "tab_13/groupBox_4 QGroupBox 440,30,301,181",
    "groupBox_4/_sw_mode_pp2 QDial 13,95,60,41 sw_mode_pp2",
    "groupBox_4/label_22 QLabel 72,40,46,31",
    "groupBox_4/_bt_pp2_auto_off QPushButton 210,40,71,21 bt_pp2_auto_off",
    "groupBox_4/_sw_supply_pp2 QDial 13,35,60,41 sw_supply_pp2",
    "groupBox_4/lineEdit_23 QLineEdit 170,145,91,20 p_pp2_dpres",
    "groupBox_4/_bt_pp2_auto_on QPushButton 210,85,71,21 bt_pp2_auto_on",
    "groupBox_4/radioButton_29 QLED 220,115,61,18 s_pp2_auto_on",
    "groupBox_4/label_24 QLabel 40,5,81,16",
    "groupBox_4/radioButton_32 QLED 220,65,61,18 s_pp2_auto_off",
    "groupBox_4/radioButton_31 QLED 140,65,61,18 s_pp2_100_off",
    "groupBox_4/radioButton_30 QLED 140,115,61,18 s_pp2_100_on",
    "groupBox_4/label_23 QLabel 73,95,51,41",
    "groupBox_4/_bt_pp2_100_on QPushButton 130,85,71,21 bt_pp2_100_on",
    "groupBox_4/lineEdit_22 QLineEdit 70,145,91,20 p_pp2_spres",
    "groupBox_4/_bt_pp2_100_off QPushButton 130,40,71,21 bt_pp2_100_off",
    "tab_13/qziredit_2582 QZirEdit 980,240,80,21 p_SW_VFD1_Aver",
    "tab_13/qziredit_2583 QZirEdit 840,240,80,21 p_VFD1_Power",
    "tab_13/qziredit_2584 QZirEdit 980,290,80,21 p_SW_VFD1_Aver_timer",
    "tab_13/qziredit_2592 QZirEdit 360,360,141,21 p_Par2_PID",
    "tab_13/qziredit_2593 QZirEdit 360,390,141,21 p_Par3_PID",
    "tab_13/label_68 QLabel 240,460,191,22",
    "tab_13/label_70 QLabel 210,360,131,22",
    "tab_13/label_69 QLabel 230,500,131,22",
    "tab_13/label_71 QLabel 210,390,131,22",
    "tab_13/qziredit_2591 QZirEdit 430,460,141,21 p_Par1_PID",
    "tab_13/qziredit_2589 QZirEdit 390,500,191,21 p_FW_3way_pos",
};

// Pump performance popup objects. Inside widget_4 the QZirEdit read-outs form a grid: columns at x
// 103, 167, 231 and 295 hold rpm, capacity, head and power, 64 apart. Suffix n sits at y = 212 -
// 20n, so p_calc_rpm_3 is at 212 - 60 = 152. The _act row is at y 269, with p_VFD1_Hz to its left
// at x 27. PumpPerformancePictureRulesFrameTheReadOutCells relies on these positions.
const char* const kPumpPerformancePage[] = {
    "tab_16/PpUp_Pump_Performance QWidget 60,20,581,751",
    "PpUp_Pump_Performance/widget_3 QWidget 0,0,581,71",
    "widget_3/label_26 QLabel 70,5,451,61",
    "PpUp_Pump_Performance/label_27 QLabel 30,90,112,30",
    "PpUp_Pump_Performance/label_28 QLabel 30,130,71,22",
    "PpUp_Pump_Performance/exitBtn_4 QPushButton 150,690,288,40",
    "PpUp_Pump_Performance/label_29 QLabel 240,130,41,22",
    "PpUp_Pump_Performance/lineEdit_955 QLineEdit 170,130,61,20 p_pump_capacity",
    "PpUp_Pump_Performance/label_30 QLabel 240,160,41,22",
    "PpUp_Pump_Performance/label_31 QLabel 30,160,71,22",
    "PpUp_Pump_Performance/lineEdit_956 QLineEdit 170,160,61,20 p_pump_rpm",
    "PpUp_Pump_Performance/label_32 QLabel 240,190,41,22",
    "PpUp_Pump_Performance/lineEdit_957 QLineEdit 170,190,61,20 p_pump_head",
    "PpUp_Pump_Performance/label_33 QLabel 30,190,76,22",
    "PpUp_Pump_Performance/label_34 QLabel 240,220,41,22",
    "PpUp_Pump_Performance/label_35 QLabel 30,220,112,22",
    "PpUp_Pump_Performance/lineEdit_958 QLineEdit 170,220,61,20 p_ship_freq",
    "PpUp_Pump_Performance/label_36 QLabel 240,250,41,22",
    "PpUp_Pump_Performance/lineEdit_959 QLineEdit 170,250,61,20 p_pump_power",
    "PpUp_Pump_Performance/label_37 QLabel 30,250,136,22",
    "PpUp_Pump_Performance/widget_4 QWidget 100,320,381,311",
    "widget_4/label_38 QLabel 11,6,361,231",
    "widget_4/qziredit_2554 QZirEdit 103,152,63,19 p_calc_rpm_3",
    "widget_4/qziredit_2551 QZirEdit 103,92,63,19 p_calc_rpm_6",
    "widget_4/qziredit_2552 QZirEdit 103,112,63,19 p_calc_rpm_5",
    "widget_4/qziredit_2553 QZirEdit 103,132,63,19 p_calc_rpm_4",
    "widget_4/qziredit_2555 QZirEdit 103,212,63,19 p_calc_rpm_0",
    "widget_4/qziredit_2556 QZirEdit 103,172,63,19 p_calc_rpm_2",
    "widget_4/qziredit_2557 QZirEdit 103,192,63,19 p_calc_rpm_1",
    "widget_4/qziredit_2558 QZirEdit 167,212,63,19 p_calc_capacity_0",
    "widget_4/qziredit_2559 QZirEdit 167,192,63,19 p_calc_capacity_1",
    "widget_4/qziredit_2560 QZirEdit 167,152,63,19 p_calc_capacity_3",
    "widget_4/qziredit_2561 QZirEdit 167,92,63,19 p_calc_capacity_6",
    "widget_4/qziredit_2562 QZirEdit 167,112,63,19 p_calc_capacity_5",
    "widget_4/qziredit_2563 QZirEdit 167,172,63,19 p_calc_capacity_2",
    "widget_4/qziredit_2564 QZirEdit 167,132,63,19 p_calc_capacity_4",
    "widget_4/qziredit_2565 QZirEdit 295,212,63,19 p_calc_power_0",
    "widget_4/qziredit_2566 QZirEdit 295,152,63,19 p_calc_power_3",
    "widget_4/qziredit_2567 QZirEdit 231,192,63,19 p_calc_head_1",
    "widget_4/qziredit_2568 QZirEdit 231,212,63,19 p_calc_head_0",
    "widget_4/qziredit_2569 QZirEdit 295,192,63,19 p_calc_power_1",
    "widget_4/qziredit_2570 QZirEdit 231,152,63,19 p_calc_head_3",
    "widget_4/qziredit_2571 QZirEdit 231,92,63,19 p_calc_head_6",
    "widget_4/qziredit_2572 QZirEdit 295,132,63,19 p_calc_power_4",
    "widget_4/qziredit_2573 QZirEdit 231,112,63,19 p_calc_head_5",
    "widget_4/qziredit_2574 QZirEdit 231,172,63,19 p_calc_head_2",
    "widget_4/qziredit_2575 QZirEdit 295,112,63,19 p_calc_power_5",
    "widget_4/qziredit_2576 QZirEdit 295,172,63,19 p_calc_power_2",
    "widget_4/qziredit_2577 QZirEdit 231,132,63,19 p_calc_head_4",
    "widget_4/qziredit_2578 QZirEdit 295,92,63,19 p_calc_power_6",
    "widget_4/qziredit_2642 QZirEdit 295,269,63,19 p_calc_power_act",
    "widget_4/qziredit_2643 QZirEdit 167,269,63,19 p_calc_capacity_act",
    "widget_4/qziredit_2644 QZirEdit 103,269,63,19 p_calc_rpm_act",
    "widget_4/qziredit_2645 QZirEdit 231,269,63,19 p_calc_head_act",
    "widget_4/qziredit_2646 QZirEdit 27,269,63,19 p_VFD1_Hz",
    "widget_4/label_77 QLabel 160,240,71,22",
};

// Heat balance popup objects: a title strip, two entry fields (p_me_power and p_glob_sp_fw_temp),
// five QZirEdit read-outs with their unit and caption labels, and the tableWidget_hours grid whose
// headers and cells PumpPerformanceAndHeatBalancePanelsStartAsDesigned checks.
const char* const kHeatPage[] = {
    "tab_17/PpUp_Heat_balance QWidget 20,20,1211,751",
    "PpUp_Heat_balance/widget_5 QWidget 0,0,1211,71",
    "widget_5/label_49 QLabel 370,5,451,61",
    "PpUp_Heat_balance/exitBtn_5 QPushButton 470,690,288,40",
    "PpUp_Heat_balance/label_40 QLabel 400,120,41,22",
    "PpUp_Heat_balance/label_39 QLabel 30,120,281,22",
    "PpUp_Heat_balance/label_41 QLabel 400,90,41,22",
    "PpUp_Heat_balance/lineEdit_961 QLineEdit 330,90,61,20 p_me_power",
    "PpUp_Heat_balance/label_42 QLabel 60,90,251,22",
    "PpUp_Heat_balance/lineEdit_960 QLineEdit 330,120,61,20 p_glob_sp_fw_temp",
    "PpUp_Heat_balance/label_45 QLabel 760,150,41,22",
    "PpUp_Heat_balance/qziredit_2647 QZirEdit 680,90,63,19 p_total_heat",
    "PpUp_Heat_balance/qziredit_2649 QZirEdit 680,120,63,19 p_total_flow",
    "PpUp_Heat_balance/label_46 QLabel 500,150,171,22",
    "PpUp_Heat_balance/label_44 QLabel 500,90,171,22",
    "PpUp_Heat_balance/qziredit_2648 QZirEdit 680,150,63,19 p_medium_temp",
    "PpUp_Heat_balance/label_43 QLabel 760,90,41,22",
    "PpUp_Heat_balance/label_47 QLabel 760,120,41,22",
    "PpUp_Heat_balance/label_48 QLabel 590,120,71,22",
    "PpUp_Heat_balance/tableWidget_hours QTableWidget 20,210,1171,401",
    "PpUp_Heat_balance/label_50 QLabel 1148,120,41,22",
    "PpUp_Heat_balance/label_51 QLabel 839,120,208,22",
    "PpUp_Heat_balance/qziredit_2650 QZirEdit 1065,120,63,19 p_sw_capacity_full_load",
    "PpUp_Heat_balance/label_52 QLabel 1150,150,41,22",
    "PpUp_Heat_balance/label_53 QLabel 841,150,208,22",
    "PpUp_Heat_balance/qziredit_2651 QZirEdit 1067,150,63,19 p_actual_cool_capacity",
};

}  // namespace

// Runs the parameterised FormSection suite once per page, so each of the six arrays above is
// checked under its own instance name produced by SectionName. Each SFormSection holds a label,
// the page's top object (the first path part of that array's lines, e.g. "tab_3"), a 0 and the
// array wrapped by Lines. googletest requires generated instance names to be unique and made of
// letters, digits and underscores only, so a new page needs a new, distinct label.
INSTANTIATE_TEST_SUITE_P(
    StatePages, FormSection,
    ::testing::Values(SFormSection{"VariablesPage", "tab", 0, Lines(kVariablesPage)},
                      SFormSection{"AlarmsPage", "tab_3", 0, Lines(kAlarmsPage)},
                      SFormSection{"SanitaryWaterPage", "tab_2", 0, Lines(kSanitaryPage)},
                      SFormSection{"PanelPage", "tab_13", 0, Lines(kPanelPage)},
                      SFormSection{"PumpPerformancePage", "tab_16", 0, Lines(kPumpPerformancePage)},
                      SFormSection{"HeatPage", "tab_17", 0, Lines(kHeatPage)}),
    SectionName);

// Checks the variables page's start values in three steps: plain properties by name through
// ExpectValues, then typed getters for what text triples cannot express, then the empty variables
// table.
TEST(StatePagesForm, VariablesPageStartsAsDesigned) {
  // Each test builds its own FormWindow and reads both its window, searched by object name, and
  // its ui members.
  FormWindow form;
  // Each triple is an object name, a property and the expected value written as text, so numbers
  // and booleans appear as "20" or "true". Several texts are an underscore plus the trailing name
  // from the object's page line: lineEdit ends in v011 and reads _v011, and lineEdit_19 ends in
  // d003 and reads _d003. _v014 is the exception, with an empty text. The _d001 value stays inside
  // its range: 0 <= 20 <= 1000.
  ExpectValues(form.window, {{"lineEdit", "precision", "-1"},
                             {"lineEdit", "text", "_v011"},
                             {"lineEdit_8", "precision", "1"},
                             {"lineEdit_8", "acceptDrops", "true"},
                             {"lineEdit_19", "editBox", "1"},
                             {"lineEdit_19", "text", "_d003"},
                             {"lineEdit_SSorSP", "text", "1"},
                             {"QDTWFindEdit", "text", ""},
                             {"_d001", "minimum", "0"},
                             {"_d001", "maximum", "1000"},
                             {"_d001", "value", "20"},
                             {"_d001", "wrapping", "false"},
                             {"_d002", "maximum", "100"},
                             {"_d002", "value", "50"},
                             {"_d002", "notchesVisible", "true"},
                             {"_s001", "minimum", "0"},
                             {"_s001", "maximum", "10"},
                             {"_s001", "pageStep", "1"},
                             {"_s001", "value", "3"},
                             {"_v014", "checked", "false"},
                             {"_v014", "text", ""},
                             {"_sdll_water_in", "checked", "true"},
                             {"_sdll_bypass", "checked", "false"},
                             {"_sdll_clarimar", "checked", "false"},
                             {"_sdll_mode", "checked", "false"},
                             {"_sdll_ballast_pump_on", "checked", "true"},
                             {"_sdll_power", "checked", "true"},
                             {"_sdll_overboard", "checked", "true"},
                             {"_sdll_power", "text", "_sdll_power"},
                             {"_bTest_led001", "checkable", "false"},
                             {"_bTest_led001", "text", "Button hold down test"},
                             {"_bPump1_OFF", "text", "Button pressed test = OFF"},
                             {"pushButton_2", "text", "SetState v012"},
                             {"label_6", "text", "Set variable using editBox:"},
                             {"radioButton_12", "text", "_v011"},
                             {"radioButton_12", "autoExclusive", "false"},
                             {"radioButton_24", "checkable", "false"}});
  // The generated ui members give typed access to enums, fonts, palettes and table contents, which
  // are compared against Qt values rather than against text.
  const Ui::MainWindow& ui = form.ui;
  EXPECT_EQ(ui._s001->orientation(), Qt::Vertical);
  EXPECT_EQ(ui.lineEdit_8->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(ui.lineEdit_8->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  // QFont::family() returns the family the form requested, not the one the system resolved, so
  // this check holds even on machines without that font.
  EXPECT_EQ(ui._bPump1_ON->font().family(), "Small Fonts");
  EXPECT_EQ(ui._bPump1_ON->font().pointSize(), 7);
  // Palette colours are read per colour group and role. The Active and Disabled groups are checked
  // separately because a widget can carry different colours for each.
  EXPECT_EQ(ui.radioButton_8->palette().color(QPalette::Active, QPalette::Light), QColor(Qt::white));
  EXPECT_EQ(ui.radioButton_8->palette().color(QPalette::Disabled, QPalette::Base), QColor(212, 208, 200));
  // AutoText lets Qt choose rich or plain rendering from the string itself; the text checked next
  // is markup, so it renders as rich text.
  EXPECT_EQ(ui.label_5->textFormat(), Qt::AutoText);
  // Matching ">Find:<" checks the visible word between tags without pinning the surrounding HTML.
  // On failure the whole markup is printed.
  EXPECT_TRUE(ui.label_5->text().contains(">Find:<")) << ui.label_5->text().toStdString();

  // The variables table: five named columns, no rows, both headers hidden until the state table
  // takes it, the last column stretching.
  const QTableWidget* table = ui.QDTableWidget;
  // ASSERT, not EXPECT: with fewer columns, horizontalHeaderItem returns nullptr for the missing
  // ones and the loop below would dereference it, so the test stops here instead.
  ASSERT_EQ(table->columnCount(), 5);
  EXPECT_EQ(table->rowCount(), 0);
  const char* const headers[] = {"Name", "Value", "Type", "3D_Object", "Description"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(table->horizontalHeaderItem(column)->text(), headers[column]);
  EXPECT_TRUE(table->horizontalHeader()->isHidden());
  EXPECT_TRUE(table->verticalHeader()->isHidden());
  EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
  EXPECT_FALSE(table->verticalHeader()->stretchLastSection());
  // defaultSectionSize is the width that new columns get: 100 here, against 140 on the heat
  // balance table.
  EXPECT_EQ(table->horizontalHeader()->defaultSectionSize(), 100);
}

// Checks start values on the alarms, sanitary water and panel pages of one form, mixing text
// triples with typed getters.
TEST(StatePagesForm, AlarmsSanitaryAndPanelPagesStartAsDesigned) {
  FormWindow form;
  // Dial values stay within their maxima: _dSWPump_2_Switch is 1 with a maximum of 2,
  // _sw_supply_pp2 is 1 with a maximum of 1, and _sw_mode_pp2 is 0 with a maximum of 2.
  // customWidgetName must match "Valwe_Window" exactly as spelled here.
  ExpectValues(form.window, {{"label_4", "text", "Alarms List:"},
                             {"label_3", "text", "Log:"},
                             {"groupBox_2", "title", "Main Group Alarms"},
                             {"radioButton_18", "text", "_led_AG_CW"},
                             {"AlarmTest_pushButton", "text", "Test"},
                             {"AlarmLog_pushButton", "text", "Alarm Log"},
                             {"_vSFW_3", "checkable", "true"},
                             {"_vSFW_3", "checked", "false"},
                             {"_vSFW_3", "text", "v"},
                             {"lineEdit_9", "precision", "2"},
                             {"lineEdit_16", "precision", "-1"},
                             {"groupBox", "title", "SW Pumps CP"},
                             {"_dSWPump_2_Switch", "value", "1"},
                             {"_dSWPump_2_Switch", "maximum", "2"},
                             {"_dSWPump_1", "value", "0"},
                             {"_dSWPump_1", "wrapping", "false"},
                             {"_sSWPowerSupply", "checked", "false"},
                             {"img_PumpNo2_3", "state", "0"},
                             {"img_PumpNo2_3", "hoverBorder", "false"},
                             {"img_PumpNo2_3", "flashingState1", "5"},
                             {"img_PumpNo2_3", "flashingState2", "6"},
                             {"img_PumpNo2_3", "flashingState2_2xORColor", "2"},
                             {"img_PumpNo2_3", "popupCustomWindowPosX", "-1"},
                             {"img_PumpNo2_3", "customWidgetName", "Valwe_Window"},
                             {"groupBox_4", "title", ""},
                             {"_sw_supply_pp2", "maximum", "1"},
                             {"_sw_supply_pp2", "value", "1"},
                             {"_sw_mode_pp2", "maximum", "2"},
                             {"_sw_mode_pp2", "value", "0"},
                             {"_bt_pp2_100_on", "text", "100 On"},
                             {"_bt_pp2_auto_off", "autoFillBackground", "true"},
                             {"lineEdit_22", "precision", "2"},
                             {"label_24", "text", "Pump 2"},
                             {"label_70", "text", "Sensor 2 - now pid2"},
                             {"label_68", "text", "PID 1 no reference general"},
                             {"qziredit_2584", "precision", "1"},
                             {"qziredit_2584", "text", "_p_SW_VFD1_Aver_timer"}});
  const Ui::MainWindow& ui = form.ui;
  EXPECT_TRUE(ui.label_3->font().bold());
  // radioButton_6 has a black active base. Its disabled base is the same 212,208,200 that
  // radioButton_8 carries on the variables page.
  EXPECT_EQ(ui.radioButton_6->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::black));
  EXPECT_EQ(ui.radioButton_6->palette().color(QPalette::Disabled, QPalette::Base), QColor(212, 208, 200));
  // The popup type is a QZirImage enum, so it is compared with the enumerator rather than through
  // a text triple.
  EXPECT_EQ(ui.img_PumpNo2_3->popupWindowType(), QZirImage::StartStopStandBy);
  EXPECT_EQ(ui._vSFW_1->font().pointSize(), 6);
  EXPECT_TRUE(ui.lineEdit_9->font().kerning());
  // This is the requested family, as with _bPump1_ON on the variables page.
  EXPECT_EQ(ui.label_68->font().family(), "Calibri");
  // These labels hold rich text. Each check finds one visible caption between tags; for example,
  // label_22 shows "1 - On" and label_23 shows "2 - Remote".
  EXPECT_TRUE(ui.label->text().contains(">2 - Auto<"));
  EXPECT_TRUE(ui.label_2->text().contains(">2 - On<"));
  EXPECT_TRUE(ui.label_22->text().contains(">1 - On<"));
  EXPECT_TRUE(ui.label_23->text().contains(">2 - Remote<"));

  // Pictures that are not among the resources stay empty, and the widgets keep their sizes.
  EXPECT_TRUE(ui.Diagram001->pixmap(Qt::ReturnByValue).isNull());
  // The picture is read through the bitmap0 property. An unset property gives an invalid QVariant,
  // which also converts to a null QPixmap, so this passes both when the property is missing and
  // when it holds an empty picture.
  EXPECT_TRUE(ui.img_PumpNo2_3->property("bitmap0").value<QPixmap>().isNull());
  // This is the same 10,10 as the geometry on img_PumpNo2_3's kSanitaryPage line.
  EXPECT_EQ(ui.img_PumpNo2_3->size(), QSize(10, 10));

  const QTableWidget* log = ui.QDTableWidget_Log;
  // The ASSERT guards the two header reads below, which would get nullptr for a missing column.
  ASSERT_EQ(log->columnCount(), 2);
  EXPECT_EQ(log->horizontalHeaderItem(0)->text(), "Time");
  EXPECT_EQ(log->horizontalHeaderItem(1)->text(), "Text");
  // Unlike the variables table, the log does not stretch its last column.
  EXPECT_FALSE(log->horizontalHeader()->stretchLastSection());
  // The style sheet is compared as the exact string, newline included, so reformatting it in the
  // form, even in whitespace, fails this check.
  EXPECT_EQ(log->styleSheet(), "background-color: rgb(255, 255, 255);\ncolor: rgb(0, 0, 0);");
}

// Checks the two popup panels: label and field values, fonts and style sheets, then the heat
// balance table's headers, row titles and its only filled cells.
TEST(StatePagesForm, PumpPerformanceAndHeatBalancePanelsStartAsDesigned) {
  FormWindow form;
  // label_26's text holds a "\n", so its title spans two lines. exitBtn_4 and exitBtn_5 both read
  // "CLOSE". lineEdit_957 has editBox 1, the same value lineEdit_19 has on the variables page.
  ExpectValues(form.window, {{"label_26", "text", "PARVIK HALCORA - PUMP PERFORMANCE \nMAIN CSW PUMP"},
                             {"label_49", "text", "PARVIK HALCORA - ME HEAT BALANCE"},
                             {"label_30", "text", "n/min"},
                             {"label_37", "text", "Power (duty point):"},
                             {"label_77", "text", "Actual:"},
                             {"label_40", "text", "°C"},
                             {"label_39", "text", "Global setpoint of FW Outlet temperature:"},
                             {"exitBtn_4", "text", "CLOSE"},
                             {"exitBtn_5", "text", "CLOSE"},
                             {"lineEdit_955", "precision", "0"},
                             {"lineEdit_957", "precision", "2"},
                             {"lineEdit_957", "editBox", "1"},
                             {"lineEdit_957", "frame", "true"},
                             {"lineEdit_961", "precision", "0"},
                             {"lineEdit_961", "text", "_p_me_power"},
                             {"qziredit_2551", "precision", "1"},
                             {"qziredit_2646", "text", "_p_VFD1_Hz"},
                             {"qziredit_2651", "precision", "1"}});
  const Ui::MainWindow& ui = form.ui;
  EXPECT_EQ(ui.lineEdit_960->alignment(), Qt::AlignCenter);
  EXPECT_EQ(ui.lineEdit_960->font().pointSize(), 11);
  EXPECT_EQ(ui.qziredit_2551->alignment(), Qt::AlignCenter);
  EXPECT_EQ(ui.qziredit_2551->font().family(), "Calibri");
  EXPECT_EQ(ui.label_27->font().pointSize(), 14);
  EXPECT_TRUE(ui.label_27->font().bold());
  // Style sheets are compared verbatim, so spacing inside rgb() must match exactly:
  // "rgb(196,199,204)" has no spaces here, while the log table's "rgb(255, 255, 255)" has them.
  EXPECT_EQ(ui.PpUp_Heat_balance->styleSheet(), "background-color: rgb(196,199,204);");
  EXPECT_EQ(ui.widget_3->styleSheet(), "background-color: rgb(0,95,135);");
  // Adjacent string literals join into one string. The expected text keeps the form's blank lines
  // and the four spaces after "2px;".
  EXPECT_EQ(ui.exitBtn_5->styleSheet(),
            "QPushButton {\nbackground-color:rgb(189, 192, 197)\n\n}\n\nQPushButton:pressed {\nborder-width: "
            "2px;    \n}");

  const QTableWidget* table = ui.tableWidget_hours;
  // Both ASSERTs guard the reads below: header items 0 to 5 and vertical header item 26 need the
  // full 6 by 27 table, or the getters return nullptr.
  ASSERT_EQ(table->columnCount(), 6);
  ASSERT_EQ(table->rowCount(), 27);
  const char* const headers[] = {"Heat to be remo. [kW]", "Heat to be remo. [kCal]", "Recom. flow [m3/h]",
                                 "Design FW temp. [°C]",  "Outlet FW temp. [°C]",    " [°C*m3/h] "};
  for (int column = 0; column < 6; ++column)
    EXPECT_EQ(table->horizontalHeaderItem(column)->text().toStdString(), headers[column]);
  EXPECT_EQ(table->verticalHeaderItem(0)->text(), "MAIN ENGINE SCAVENGE AIR COOLER");
  // This title ends in a space, which must match as well.
  EXPECT_EQ(table->verticalHeaderItem(21)->text(), "NO. 1 PROVISION REFRIGERATION COMPRESSOR ");
  EXPECT_EQ(table->verticalHeaderItem(26)->text(), "INTERMEDIATE SHAFT BEARING");
  // Only rows 0 and 1 of column 0 hold items, "10" and "20". Row 2 has none, so item(2, 0) returns
  // nullptr, and the test checks for that instead of a text.
  EXPECT_EQ(table->item(0, 0)->text(), "10");
  // textAlignment() returns int, so the flag combination is cast to int for the comparison.
  EXPECT_EQ(table->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
  EXPECT_EQ(table->item(1, 0)->text(), "20");
  EXPECT_EQ(table->item(2, 0), nullptr);
  EXPECT_EQ(table->horizontalHeader()->defaultSectionSize(), 140);
  EXPECT_EQ(table->font().pointSize(), 8);
}

// The pump performance table picture: its rules where the page's read-outs expect the cells.
TEST(StatePagesForm, PumpPerformancePictureRulesFrameTheReadOutCells) {
  // The picture shown by label_38 in the pump performance popup is checked pixel by pixel against
  // the positions of the QZirEdit read-outs laid over it.
  FormWindow form;
  // toImage turns the pixmap into a QImage so that single pixels can be read.
  const QImage table = form.ui.label_38->pixmap(Qt::ReturnByValue).toImage();
  // The probes below use columns up to 357 and rows up to 224, the last pixels of a 358 by 225
  // picture, so the test stops here if the size differs.
  ASSERT_EQ(table.size(), QSize(358, 225));
  // qGray maps a pixel to a brightness from 0 to 255. A value below 128, darker than mid grey,
  // counts as rule ink.
  auto dark = [&](int x, int y) { return qGray(table.pixel(x, y)) < 128; };
  // Column rules are probed along row 150. Each outer edge is probed at two pixels, 0 and 2 on the
  // left and 355 and 357 on the right. The inner rules at 91, 155, 219 and 283 are 64 apart, the
  // same step as the read-out columns.
  for (const int x : {0, 2, 91, 155, 219, 283, 355, 357}) EXPECT_TRUE(dark(x, 150)) << "column rule " << x;
  // Row rules are probed along column 200: the top edge at 0 and 2, rules every 20 from 82 to 222
  // (the read-outs' row step), and the bottom edge at 224.
  for (const int y : {0, 2, 82, 102, 122, 142, 162, 182, 202, 222, 224})
    EXPECT_TRUE(dark(200, y)) << "row rule " << y;
  // The label shows the picture from point (11, 9) of its parent: each read-out of the body rows
  // covers the inside of its cell, which is empty.
  const QPoint origin(11, 9);
  // Four read-outs spread over the grid are probed: rpm_6 at top left, rpm_0 at bottom left,
  // capacity_6 at the top of the second column and head_4 in the middle.
  for (const char* name : {"qziredit_2551", "qziredit_2555", "qziredit_2561", "qziredit_2577"}) {
    // Worked example for qziredit_2551: geometry 103,92,63,19 minus (11,9) gives left 92, top 83
    // and bottom 101 in picture pixels. Its cell is therefore bounded by the rules at x 91 and at
    // y 82 and 102.
    const QRect field = form.window.findChild<QWidget*>(name)->geometry().translated(-origin);
    // The scan covers 63 columns, the read-out's width, and stops before x 355, the right edge.
    // For 2551 that is x 92 to 154, just short of the rule at 155. The ASSERT ends the test at the
    // first dark pixel instead of reporting every pixel of a misplaced field.
    for (int x = field.left(); x < field.left() + 63 && x < 355; ++x)
      for (int y = field.top(); y <= field.bottom(); ++y)
        ASSERT_FALSE(dark(x, y)) << name << " at " << x << "," << y;
    // The pixels just left of, above and below the field must be rules. For example, qziredit_2577
    // maps to picture 220,123 with bottom 141, so x 219, y 122 and y 142 are probed.
    EXPECT_TRUE(dark(field.left() - 1, field.center().y())) << name;
    EXPECT_TRUE(dark(field.center().x(), field.top() - 1)) << name;
    EXPECT_TRUE(dark(field.center().x(), field.bottom() + 1)) << name;
  }
}
