// Tests of the main window form's pages: objects, set-up values and pictures.
#include <QDial>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <gtest/gtest.h>

#include "tests/qtengine/FormDump.h"
#include "tests/qtengine/FormWindow.h"

namespace {
// Each widget as "parent/name Class x,y,w,h binding", in creation order.
const char* const kAutomationPanel[] = {
    "tab_15/tabIAS QWidget 0,0,1580,800",
    "tabIAS/label_8 QLabel 0,730,1280,71",
    "tabIAS/tabWidget_2 QTabWidget -10,50,1321,683",
    "tabWidget_2/tab_5 QWidget -",
    "tab_5/label_11 QLabel 10,10,1280,670",
    "tab_5/qziredit_2516 QZirEdit 684,81,50,21 p_VFD1_Power",
    "tab_5/qziredit_2517 QZirEdit 684,183,50,21 p_VFD1_Current",
    "tab_5/qziredit_2518 QZirEdit 889,82,50,21 p_VFD2_Power",
    "tab_5/qziredit_2519 QZirEdit 889,184,50,21 p_VFD2_Current",
    "tab_5/qziredit_2520 QZirEdit 714,370,50,21 p_FW_3way_TT",
    "tab_5/qziredit_2521 QZirEdit 916,286,50,21 p_SW_Pump_PT",
    "tab_5/qziredit_2522 QZirEdit 1120,286,50,21 p_SW_Cooler_TT",
    "tab_5/qziredit_2523 QZirEdit 256,197,71,21 p_VFD2_Hz",
    "tab_5/qziredit_2524 QZirEdit 68,197,57,21 p_VFD1_Hz",
    "tab_5/qzirled QZirLED 687,370,22,22 s_FW_3way_LED",
    "tab_5/qzirled_2 QZirLED 891,286,22,22 s_SW_Pump_LED",
    "tab_5/qzirled_3 QZirLED 1094,286,22,22 s_SW_Cooler_LED",
    "tab_5/qzirled_4 QZirLED 108,93,51,51 s_sw_pump_1",
    "tab_5/qzirled_5 QZirLED 313,93,51,51 s_sw_pump_2",
    "tab_5/bt_Parametr1 QZirPushButton 670,337,190,90 bt_Parametr1",
    "tab_5/bt_Parametr2 QZirPushButton 876,251,190,90 bt_Parametr2",
    "tab_5/bt_Parametr3 QZirPushButton 1080,251,190,90 bt_Parametr3",
    "tab_5/bt_General QZirPushButton 60,280,560,300 bt_Parametr1",
    "tab_5/t_VFD1_Mode QLabel 83,222,75,13",
    "tab_5/t_VFD2_Mode QLabel 282,222,77,16",
    "tab_5/qziredit_2579 QZirEdit 919,371,50,21 p_SW_Pump_over_PT",
    "tab_5/qziredit_2580 QZirEdit 715,284,50,21 p_SW_Temp",
    "tab_5/qzirled_7 QZirLED 890,370,22,22",
    "tab_5/qzirled_36 QZirLED 689,285,22,22",
    "tab_5/qzirimage QZirImage 402,267,154,39 s_backflush",
    "tabWidget_2/tab_6 QWidget -",
    "tabWidget_2/tab_7 QWidget -",
    "tabWidget_2/tab_8 QWidget -",
    "tabWidget_2/tab_21 QWidget -",
};

const char* const kMapPage[] = {
    "tab_14/label_25 QLabel -71,-107,1431,931",
    "tab_14/qzirled_8 QZirLED 921,495,15,15 s_sw_pump_1",
    "tab_14/qzirled_9 QZirLED 920,365,15,15 s_sw_pump_2",
    "tab_14/qziredit_2546 QZirEdit 510,620,50,21 p_SW_Cooler_TT",
    "tab_14/qziredit_2547 QZirEdit 610,560,61,21 p_SW_Pump_PT",
    "tab_14/qziredit_2548 QZirEdit 90,19,50,21 p_FW_3way_TT",
    "tab_14/qziredit_2549 QZirEdit 1120,430,50,21 p_SW_Temp",
    "tab_14/groupBox_3 QGroupBox 730,40,291,161",
    "tab_14/_v07 QPushButton 990,364,29,18 v07",
    "tab_14/_v12 QPushButton 850,364,29,18 v12",
    "tab_14/_v08 QPushButton 990,494,29,18 v08",
    "tab_14/_v11 QPushButton 850,494,29,18 v11",
    "tab_14/_v30 QPushButton 84,162,29,18 v30",
    "tab_14/_v29 QPushButton 420,693,29,18 v29",
    "tab_14/_v23 QPushButton 418,562,29,18 v23",
    "tab_14/_v22 QPushButton 419,492,29,18 v22",
    "tab_14/_v21 QPushButton 418,441,29,18 v21",
    "tab_14/_v20 QPushButton 419,372,29,18 v20",
    "tab_14/_v19 QPushButton 418,281,29,18 v19",
    "tab_14/_v18 QPushButton 418,211,29,18 v18",
    "tab_14/_v17 QPushButton 419,161,29,18 v17",
    "tab_14/_v16 QPushButton 419,91,29,18 v16",
    "tab_14/_v03 QPushButton 1198,211,18,26 v03",
    "tab_14/_v02 QPushButton 1200,153,18,26 v02",
    "tab_14/_v01 QPushButton 1198,662,18,26 v01",
    "tab_14/_v04 QPushButton 1198,602,18,26 v04",
    "tab_14/qzirled_10 QZirLED 1100,478,15,15 s_sw_suction_flow",
    "tab_14/qzirled_11 QZirLED 730,479,15,15 s_sw_pump1_flow",
    "tab_14/qzirled_12 QZirLED 264,480,15,15 s_sw_cooler_1_flow",
    "tab_14/qzirled_13 QZirLED 264,204,15,15 s_sw_cooler_2_flow",
    "tab_14/qzirled_14 QZirLED 398,696,15,15 s_sw_line_flow",
    "tab_14/qzirled_15 QZirLED 730,352,15,15 s_sw_pump2_flow",
    "tab_14/qzirled_16 QZirLED 197,218,15,15 s_sw_cooler_2_cool",
    "tab_14/qzirled_17 QZirLED 196,497,15,15 s_sw_cooler_1_cool",
    "tab_14/qziredit_2550 QZirEdit 60,70,50,21 p_FW_3way_pos",
    "tab_14/_v31 QPushButton 87,213,29,18 v31",
    "tab_14/_v33 QPushButton 86,495,29,18 v33",
    "tab_14/_v32 QPushButton 85,446,29,18 v32",
    "tab_14/qziredit_2581 QZirEdit 500,720,50,21 p_SW_Pump_over_PT",
    "tab_14/qziredit_2586 QZirEdit 230,670,71,21 p_Par3_PID",
    "tab_14/qziredit_2652 QZirEdit 247,640,63,19 p_actual_cool_capacity",
    "tab_14/label_54 QLabel 21,640,208,22",
    "tab_14/label_55 QLabel 328,610,41,22",
    "tab_14/qziredit_2653 QZirEdit 220,570,63,19 p_total_heat",
    "tab_14/label_56 QLabel 300,570,41,22",
    "tab_14/label_57 QLabel 40,570,171,22",
    "tab_14/label_58 QLabel 19,610,208,22",
    "tab_14/label_59 QLabel 330,640,41,22",
    "tab_14/qziredit_2654 QZirEdit 245,610,63,19 p_sw_capacity_full_load",
    "tab_14/label_60 QLabel 20,670,207,22",
    "tab_14/label_61 QLabel 20,700,211,22",
    "tab_14/qziredit_2587 QZirEdit 240,700,71,21 p_Par2_PID",
    "tab_14/qziredit_2588 QZirEdit 240,760,71,21 p_VDF_speed",
    "tab_14/label_62 QLabel 20,760,141,22",
    "tab_14/qziredit_2590 QZirEdit 240,730,71,21 p_PID_sw_main",
    "tab_14/label_63 QLabel 20,730,211,22",
    "tab_14/PpUp_LoadSimulate QWidget 690,580,360,300",
    "tab_14/lineEdit_24 QLineEdit 270,516,91,20 p_cool1_spres",
    "tab_14/lineEdit_25 QLineEdit 270,390,91,20 p_cool1_dpres",
    "tab_14/lineEdit_26 QLineEdit 270,236,91,20 p_cool2_spres",
    "tab_14/lineEdit_27 QLineEdit 270,110,91,20 p_cool2_dpres",
    "tab_14/qziredit_2585 QZirEdit 510,590,50,21 p_Par3_Reference",
    "tab_14/_pushButton QPushButton 870,260,75,23 pushButton",
    "tab_14/qzirled_18 QZirLED 1199,380,15,15 fl_chest_p",
    "tab_14/qzirled_19 QZirLED 1199,520,15,15 fl_chest_s",
    "tab_14/qzirled_20 QZirLED 1130,498,15,15 fl_main_sw",
    "tab_14/qzirled_21 QZirLED 680,495,15,15 fl_main_sw",
    "tab_14/qzirled_22 QZirLED 578,630,15,15 fl_main_sw",
    "tab_14/qzirled_23 QZirLED 816,365,15,15 fl_pump_2",
    "tab_14/qzirled_24 QZirLED 813,495,15,15 fl_pump_1",
    "tab_14/qzirled_25 QZirLED 349,496,15,15 fl_sw_cool_1",
    "tab_14/qzirled_26 QZirLED 350,216,15,15 fl_sw_cool_2",
    "tab_14/qzirled_27 QZirLED 382,495,15,15 fl_sw_cool_1_main",
    "tab_14/qzirled_28 QZirLED 383,216,15,15 fl_sw_cool_2_main",
    "tab_14/qzirled_29 QZirLED 538,280,15,15 fl_sw_cool_2",
    "tab_14/qzirled_30 QZirLED 578,270,15,15 fl_sw_cool_2",
    "tab_14/qzirled_31 QZirLED 380,566,15,15 fl_sw_cool_1_back",
    "tab_14/qzirled_32 QZirLED 380,284,15,15 fl_sw_cool_2_back",
    "tab_14/qzirled_33 QZirLED 20,40,15,15 fl_main_fw",
    "tab_14/qzirled_34 QZirLED 133,216,15,15 fl_fw_cool_2",
    "tab_14/qzirled_35 QZirLED 134,496,15,15 fl_fw_cool_1",
    "tab_14/qziredit_2611 QZirEdit 1100,550,71,21 p_standby_delay",
};

const char* const kPump1Group[] = {
    "groupBox_3/label_19 QLabel 53,90,51,41",
    "groupBox_3/_bt_pp1_100_off QPushButton 120,35,71,21 bt_pp1_100_off",
    "groupBox_3/lineEdit_21 QLineEdit 50,130,91,20 p_pp1_spres",
    "groupBox_3/lineEdit_20 QLineEdit 160,130,91,20 p_pp1_dpres",
    "groupBox_3/radioButton_25 QLED 200,110,61,18 s_pp1_auto_on",
    "groupBox_3/radioButton_26 QLED 200,60,61,21 s_pp1_auto_off",
    "groupBox_3/_sw_mode_pp1 QDial -7,90,60,41 sw_mode_pp1",
    "groupBox_3/_bt_pp1_auto_off QPushButton 200,35,71,21 bt_pp1_auto_off",
    "groupBox_3/label_20 QLabel 20,0,81,16",
    "groupBox_3/_bt_pp1_100_on QPushButton 120,80,71,21 bt_pp1_100_on",
    "groupBox_3/radioButton_27 QLED 120,60,61,18 s_pp1_100_off",
    "groupBox_3/_bt_pp1_auto_on QPushButton 200,80,71,21 bt_pp1_auto_on",
    "groupBox_3/label_21 QLabel 52,35,46,31",
    "groupBox_3/radioButton_28 QLED 120,110,61,18 s_pp1_100_on",
    "groupBox_3/_sw_supply_pp1 QDial -7,30,60,41 sw_supply_pp1",
};

const char* const kLoadSimulationPanel[] = {
    "PpUp_LoadSimulate/widget QWidget 0,0,360,40",
    "widget/label_17 QLabel 12,5,140,30",
    "PpUp_LoadSimulate/Temp_Slider QSlider 130,63,161,21",
    "PpUp_LoadSimulate/Load_Slider QSlider 130,153,161,21",
    "PpUp_LoadSimulate/label_9 QLabel 44,90,112,30",
    "PpUp_LoadSimulate/label_10 QLabel 40,190,101,30",
    "PpUp_LoadSimulate/qziredit_2542 QZirEdit 164,190,70,30 p_Engine_Load",
    "PpUp_LoadSimulate/qziredit_2543 QZirEdit 176,87,53,30 p_SW_Temp",
    "PpUp_LoadSimulate/label_15 QLabel 132,43,181,16",
    "PpUp_LoadSimulate/label_16 QLabel 130,130,181,20",
    "PpUp_LoadSimulate/exitBtn_3 QPushButton 34,230,288,40",
    "PpUp_LoadSimulate/label_64 QLabel 230,87,31,30",
    "PpUp_LoadSimulate/label_65 QLabel 310,40,31,30",
    "PpUp_LoadSimulate/label_66 QLabel 240,190,31,30",
    "PpUp_LoadSimulate/label_67 QLabel 310,125,31,30",
};

struct SFormSection {
  const char* name;
  const char* root;  // object name of the widget whose descendants are listed
  int depth;         // 0: all levels
  QStringList expected;
};

template <size_t N>
QStringList Lines(const char* const (&rows)[N]) {
  QStringList lines;
  for (const char* row : rows) lines.append(QString::fromUtf8(row));
  return lines;
}

void PrintTo(const SFormSection& section, std::ostream* os) { *os << section.name; }

class FormSection : public ::testing::TestWithParam<SFormSection> {};

std::string SectionName(const ::testing::TestParamInfo<SFormSection>& info) { return info.param.name; }
}  // namespace

TEST_P(FormSection, ObjectsMatchTheTable) {
  FormWindow form;
  const QWidget* root = form.window.findChild<QWidget*>(GetParam().root);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(JoinDump(DumpForm(root, GetParam().depth)), JoinDump(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(MainWindowForm, FormSection,
                         ::testing::Values(SFormSection{"AutomationPanelWithMainPage", "tab_15", 0,
                                                        Lines(kAutomationPanel)},
                                           SFormSection{"MapPage", "tab_14", 1, Lines(kMapPage)},
                                           SFormSection{"Pump1Group", "groupBox_3", 0, Lines(kPump1Group)},
                                           SFormSection{"LoadSimulationPanel", "PpUp_LoadSimulate", 0,
                                                        Lines(kLoadSimulationPanel)}),
                         SectionName);

// Values the build pass sets and the binding or the plant take over as initial values.
TEST(MainWindowForm, SetUpValuesOfBoundAndPlantWidgets) {
  FormWindow form;
  const struct {
    const char* object;
    const char* property;
    const char* value;
  } rows[] = {
      {"qzirled", "state", "0"},
      {"qzirled_4", "state", "1"},
      {"qzirled_5", "state", "2"},
      {"qzirled_8", "state", "0"},
      {"qzirimage", "state", "1"},
      {"qziredit_2516", "precision", "1"},
      {"qziredit_2523", "precision", "2"},
      {"qziredit_2524", "precision", "2"},
      {"qziredit_2542", "precision", "0"},
      {"qziredit_2543", "precision", "0"},
      {"qziredit_2586", "hint", "p_Par3_PID"},
      {"qziredit_2587", "hint", "p_Par3_PID"},
      {"qziredit_2588", "hint", "p_Par3_PID"},
      {"qziredit_2611", "hint", "p_Par3_PID"},
      {"qziredit_2590", "hint", "p_PID_sw_main"},
      {"qziredit_2546", "hint", ""},
      {"bt_Parametr1", "hint", "FW 3 Way Valve TT"},
      {"bt_General", "hint", ""},
      {"bt_General", "checkable", "false"},
      {"_sw_mode_pp1", "maximum", "2"},
      {"_sw_mode_pp1", "value", "0"},
      {"_sw_mode_pp1", "wrapping", "false"},
      {"_sw_supply_pp1", "maximum", "1"},
      {"_sw_supply_pp1", "value", "1"},
      {"_bt_pp1_100_on", "checkable", "false"},
      {"radioButton_25", "checkable", "false"},
      {"radioButton_25", "autoExclusive", "false"},
      {"lineEdit_21", "precision", "2"},
      {"lineEdit_27", "precision", "2"},
      {"Temp_Slider", "minimum", "5"},
      {"Temp_Slider", "maximum", "30"},
      {"Temp_Slider", "pageStep", "5"},
      {"Temp_Slider", "value", "5"},
      {"Load_Slider", "minimum", "0"},
      {"Load_Slider", "maximum", "100"},
      {"Load_Slider", "pageStep", "10"},
      {"Load_Slider", "value", "5"},
  };
  for (const auto& row : rows) {
    const QObject* object = form.window.findChild<QObject*>(row.object);
    ASSERT_NE(object, nullptr) << row.object;
    EXPECT_EQ(object->property(row.property).toString().toStdString(), row.value)
        << row.object << "." << row.property;
  }
  EXPECT_EQ(form.ui.qziredit_2652->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_EQ(form.ui.radioButton_25->palette().color(QPalette::Disabled, QPalette::Base),
            QColor(212, 208, 200));
  EXPECT_EQ(form.ui.radioButton_25->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::black));
}

// Valve buttons toggle: every one is checkable, and all but four start open (checked).
TEST(MainWindowForm, ValveButtonsStartOpenExceptFour) {
  FormWindow form;
  QStringList open, closed;
  for (const QPushButton* b : form.ui.tab_14->findChildren<QPushButton*>(QRegularExpression("^_v\\d\\d$"))) {
    EXPECT_TRUE(b->isCheckable()) << b->objectName().toStdString();
    EXPECT_EQ(b->text(), "v");
    EXPECT_EQ(b->whatsThis(), "bbb");
    (b->isChecked() ? open : closed).append(b->objectName());
  }
  EXPECT_EQ(open.size(), 17);
  EXPECT_EQ(closed, QStringList({"_v23", "_v20", "_v19", "_v16"}));
}

TEST(MainWindowForm, PicturesComeFromTheEnginesResourcesAtTheirSizes) {
  FormWindow form;
  const struct {
    const QLabel* label;
    QSize size;
  } labels[] = {{form.ui.label_8, QSize(1280, 66)},
                {form.ui.label_11, QSize(1280, 673)},
                {form.ui.label_25, QSize(1356, 988)}};
  for (const auto& l : labels) {
    EXPECT_EQ(l.label->pixmap(Qt::ReturnByValue).size(), l.size) << l.label->objectName().toStdString();
    EXPECT_TRUE(l.label->text().isEmpty());
  }

  const QImage off = form.ui.qzirimage->property("bitmap0").value<QPixmap>().toImage();
  const QImage on = form.ui.qzirimage->property("bitmap1").value<QPixmap>().toImage();
  ASSERT_EQ(off.size(), QSize(154, 39));
  ASSERT_EQ(on.size(), QSize(154, 39));
  int opaqueOff = 0, opaqueOn = 0;
  for (int y = 0; y < 39; ++y)
    for (int x = 0; x < 154; ++x) {
      opaqueOff += qAlpha(off.pixel(x, y)) != 0;
      opaqueOn += qAlpha(on.pixel(x, y)) != 0;
    }
  EXPECT_EQ(opaqueOff, 0) << "the inactive back-flush picture is blank";
  EXPECT_GT(opaqueOn, 0);
}
