// Tests of the main window form's pages: objects, set-up values and pictures.
#include <QDial>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "qtengine/CMainWindowForm.h"
#include "qtengine/DeferredPicturePixmap.h"
#include "tests/qtengine/FormDump.h"
#include "tests/qtengine/FormWindow.h"
#include "widgets/QZirPushButton.h"

namespace {
// Each widget as "parent/name Class x,y,w,h binding", in creation order.
// The automation system panel down to its direct children: the page stack, then the bars and the
// menu column that lie over it.
const char* const kAutomationPanel[] = {
    "tab_15/tabIAS QWidget 0,0,1580,800",
    "tabIAS/label_8 QLabel 0,730,1280,71",
    "tabIAS/tabWidget_2 QTabWidget -10,50,1321,683",
    "tabIAS/label_7 QLabel 0,-4,1280,71",
    "tabIAS/label_Data QLabel 817,27,85,20",
    "tabIAS/label_Hour QLabel 906,27,100,20",
    "tabIAS/label_ViewAlarm QLabel 480,740,190,40",
    "tabIAS/label_SW_Cooling QLabel 0,731,144,60",
    "tabIAS/bt_Alarm_2 QZirPushButton 490,730,170,60 bt_Alarm_2",
    "tabIAS/bt_SeaWater QZirPushButton 0,730,140,60 bt_SeaWater",
    "tabIAS/bt_Menu QZirPushButton 1210,0,76,50 bt_SeaWater",
    "tabIAS/widget_Menu QWidget 1350,0,230,800",
    "tabIAS/label_Simulation QLabel 1130,750,131,20",
    "tabIAS/bt_Simulation QZirPushButton 1120,741,150,30",
    "tabIAS/label_Simulation_2 QLabel 960,750,151,20",
    "tabIAS/label_Simulation_3 QLabel 837,750,105,20",
    "tabIAS/bt_Pump_performance QZirPushButton 960,745,157,31",
    "tabIAS/bt_Heat_balance QZirPushButton 796,742,157,31",
};

// The automation page stack's pages. Tab pages carry "-" where other rows carry x,y,w,h. Every
// other row keeps the stated format.
const char* const kAutomationPages[] = {
    "tabWidget_2/tab_5 QWidget -", "tabWidget_2/tab_6 QWidget -",  "tabWidget_2/tab_7 QWidget -",
    "tabWidget_2/tab_8 QWidget -", "tabWidget_2/tab_21 QWidget -",
};

// Five menu buttons stacked every 50 pixels from y=20 (20, 70, ..., 220). Each is 230 wide, the
// full width of widget_Menu.
const char* const kMenuColumn[] = {
    "widget_Menu/bt_Menu_Start QZirPushButton 0,20,230,50",
    "widget_Menu/bt_Menu_Saving QZirPushButton 0,70,230,50",
    "widget_Menu/bt_Menu_System QZirPushButton 0,120,230,50",
    "widget_Menu/bt_Menu_History QZirPushButton 0,170,230,50",
    "widget_Menu/bt_Menu_Manual QZirPushButton 0,220,230,50",
};

// The main page starts with its 1280x670 background label. Qt stacks later siblings above earlier
// ones, so every following edit, LED and button paints over it. qzirled_7 and qzirled_36 carry no
// binding. bt_General lists the same binding as bt_Parametr1.
const char* const kMainPage[] = {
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
};

// Two rows of edits: y=105 for the VFD1 values and y=170 for the VFD2 values. Columns step 135
// pixels from x=171 to 846, then 981 and 1096. The run-time column at 1096 is listed before the
// column at 981, because rows follow creation order, not position.
const char* const kParametersPage[] = {
    "tab_6/label_12 QLabel 8,10,1280,670",
    "tab_6/qziredit_2525 QZirEdit 171,105,80,21 p_VFD1_Hz",
    "tab_6/qziredit_2526 QZirEdit 171,170,80,21 p_VFD2_Hz",
    "tab_6/qziredit_2527 QZirEdit 306,105,80,21 p_VFD1_Power",
    "tab_6/qziredit_2528 QZirEdit 306,170,80,21 p_VFD2_Power",
    "tab_6/qziredit_2529 QZirEdit 441,105,80,21 p_SW_VFD1_Aver",
    "tab_6/qziredit_2530 QZirEdit 441,170,80,21 p_SW_VFD2_Aver",
    "tab_6/qziredit_2531 QZirEdit 576,105,80,21 p_SW_VFD1_Consum",
    "tab_6/qziredit_2532 QZirEdit 576,170,80,21 p_SW_VFD2_Consum",
    "tab_6/qziredit_2533 QZirEdit 711,105,80,21 p_SW_VFD1_Normal",
    "tab_6/qziredit_2534 QZirEdit 711,170,80,21 p_SW_VFD2_Normal",
    "tab_6/qziredit_2535 QZirEdit 846,105,80,21 p_SW_VFD1_Saved",
    "tab_6/qziredit_2536 QZirEdit 846,170,80,21 p_SW_VFD2_Saved",
    "tab_6/qziredit_2537 QZirEdit 1096,105,80,21 p_SW_VFD1_RunTime",
    "tab_6/qziredit_2538 QZirEdit 1096,170,80,21 p_SW_VFD2_RunTime",
    "tab_6/qziredit_2539 QZirEdit 981,105,80,21 p_SW_VFD1_proc",
    "tab_6/qziredit_2540 QZirEdit 981,170,80,21 p_SW_VFD2_proc",
};

// Plain QPushButtons, 82x46 each. One row runs along y=607, and one column stands at x=1180,
// stepping by about 62 pixels.
const char* const kManualPage[] = {
    "tab_7/label_13 QLabel 8,10,1280,670",        "tab_7/bt_Left QPushButton 30,607,82,46",
    "tab_7/bt_Right QPushButton 123,607,82,46",   "tab_7/bt_ZoomIn QPushButton 219,607,82,46",
    "tab_7/bt_ZoomOut QPushButton 315,607,82,46", "tab_7/bt_FitWidth QPushButton 411,607,82,46",
    "tab_7/bt_Open QPushButton 1180,29,82,46",    "tab_7/bt_First QPushButton 1180,91,82,46",
    "tab_7/bt_Prev QPushButton 1180,153,82,46",   "tab_7/bt_Next QPushButton 1180,215,82,46",
    "tab_7/bt_Last QPushButton 1180,278,82,46",   "tab_7/bt_Up QPushButton 1180,340,82,46",
    "tab_7/bt_Down QPushButton 1180,402,82,46",   "tab_7/bt_ToPage QPushButton 1180,464,82,46",
};

// Both buttons under the alarm table list bt_SeaWater as their binding, as bt_Menu does on the
// automation panel.
const char* const kAlarmPage[] = {
    "tab_8/label_14 QLabel 8,10,1280,670",
    "tab_8/QDTableWidget_Alarms QTableWidget 28,29,1240,580",
    "tab_8/bt_Alarm_Confirm QZirPushButton 1199,617,76,50 bt_SeaWater",
    "tab_8/bt_History QZirPushButton 20,618,76,50 bt_SeaWater",
};

// Each set-up edit is listed with a QZirTextLamp beside it. The lamps carry no binding; only the
// edits are bound to p_ values.
const char* const kSetupPage[] = {
    "tab_21/label_72 QLabel 8,10,1280,670",
    "tab_21/qzirtextlamp_10 QZirTextLamp 90,121,41,21",
    "tab_21/qziredit_2594 QZirEdit 795,120,21,21 p_backflush_time",
    "tab_21/qzirtextlamp_11 QZirTextLamp 816,120,41,21",
    "tab_21/qziredit_2595 QZirEdit 61,121,31,21 p_interval_time",
    "tab_21/qzirtextlamp_12 QZirTextLamp 90,202,41,21",
    "tab_21/qziredit_2596 QZirEdit 60,202,31,21 p_flush_time",
    "tab_21/qzirtextlamp_13 QZirTextLamp 100,283,31,21",
    "tab_21/qziredit_2597 QZirEdit 63,283,41,21 p_flush_speed_reference",
    "tab_21/qzirtextlamp_14 QZirTextLamp 816,200,41,21",
    "tab_21/qziredit_2598 QZirEdit 795,200,21,21 p_acc_time",
    "tab_21/qzirtextlamp_15 QZirTextLamp 90,443,41,21",
    "tab_21/qziredit_2599 QZirEdit 60,443,31,21 p_motor1_actual",
    "tab_21/qzirtextlamp_16 QZirTextLamp 387,443,41,21",
    "tab_21/qziredit_2600 QZirEdit 356,443,31,21 p_motor2_actual",
    "tab_21/qzirtextlamp_17 QZirTextLamp 328,120,41,21",
    "tab_21/qziredit_2601 QZirEdit 299,120,29,21 p_interval_time_left",
    "tab_21/qzirtextlamp_18 QZirTextLamp 328,200,41,21",
    "tab_21/qziredit_2602 QZirEdit 299,200,29,21 p_flush_time_left",
    "tab_21/qzirtextlamp_19 QZirTextLamp 597,120,41,21",
    "tab_21/qziredit_2603 QZirEdit 560,120,37,21 p_diff_pressure",
    "tab_21/qzirtextlamp_20 QZirTextLamp 597,202,41,21",
    "tab_21/qziredit_2604 QZirEdit 560,202,37,21 p_min_speed",
    "tab_21/qzirtextlamp_21 QZirTextLamp 597,284,41,21",
    "tab_21/qziredit_2605 QZirEdit 560,284,37,21 p_max_speed",
    "tab_21/qzirtextlamp_22 QZirTextLamp 91,527,31,21",
    "tab_21/qziredit_2606 QZirEdit 60,526,31,21 p_motor1_limit",
    "tab_21/qzirtextlamp_23 QZirTextLamp 387,526,31,21",
    "tab_21/qziredit_2607 QZirEdit 356,526,31,21 p_motor2_limit",
    "tab_21/qzirtextlamp_24 QZirTextLamp 681,443,31,21",
    "tab_21/qziredit_2608 QZirEdit 650,443,31,21 p_start_speed",
    "tab_21/qzirtextlamp_25 QZirTextLamp 678,527,31,21",
    "tab_21/qziredit_2609 QZirEdit 646,528,32,21 p_recover_speed",
    "tab_21/qzirtextlamp_26 QZirTextLamp 678,607,31,21",
    "tab_21/qziredit_2610 QZirEdit 650,607,31,21 p_start_delay_time",
};

// The pop-up design page down to its direct children.
const char* const kPopUpPage[] = {
    "tab_4/Setup_Window QWidget 20,10,530,550",
    "tab_4/Setup_Window_2 QWidget 590,10,531,550",
    "tab_4/qziredit_2544 QZirEdit 831,680,121,21 p_Par1_PID",
    "tab_4/qziredit_2545 QZirEdit 830,704,121,21 p_Par1_PID_ref",
};

// The control loop panel holds four tab pages. Their rows follow the tab widget, then the panel's
// own LED, buttons and value edits. tab_10's three plots share nearly one geometry. Every unit
// lamp on these pages lists s_unit as its binding. The bt_Activate rows list two bindings split by
// ';'; the values test reads the first as parName and the second as bt_parName.
const char* const kControlLoopPanel[] = {
    "Setup_Window/tabWidget_3 QTabWidget 0,0,520,551",
    "tabWidget_3/tab_10 QWidget -",
    "tab_10/label_ViewAlarm_6 QLabel 0,0,500,550",
    "tab_10/wykres_TrendFlow1 QCustomPlot 10,48,481,255",
    "tab_10/wykres_TrendFlow2 QCustomPlot 10,48,481,255",
    "tab_10/wykres_TrendFlow3 QCustomPlot 9,48,481,255",
    "tabWidget_3/tab_11 QWidget -",
    "tab_11/label_ViewAlarm_4 QLabel 0,0,510,550",
    "tab_11/lineEdit_1117 QLineEdit 38,135,48,22 p_PopUp_Reference",
    "tab_11/lineEdit_1119 QLineEdit 272,134,26,22 p_PopUp_Gain",
    "tab_11/lineEdit_1120 QLineEdit 272,216,26,22 p_PopUp_ITime",
    "tab_11/lineEdit_1121 QLineEdit 272,298,26,22 p_PopUp_DTime",
    "tab_11/qzirtextlamp_2 QZirTextLamp 84,137,31,17 s_unit",
    "tab_11/lineEdit_1138 QLineEdit 41,217,38,22 p_PopUp_PID",
    "tabWidget_3/tab_9 QWidget -",
    "tab_9/label_ViewAlarm_5 QLabel 0,0,500,550",
    "tab_9/lineEdit_1122 QLineEdit 29,216,53,22 p_PopUp_Scale",
    "tab_9/lineEdit_1123 QLineEdit 264,215,63,22 p_PopUp_Low",
    "tab_9/lineEdit_1124 QLineEdit 265,131,60,22 p_PopUp_High",
    "tab_9/qzirtextlamp_3 QZirTextLamp 82,219,31,19 s_unit",
    "tab_9/qzirtextlamp_4 QZirTextLamp 331,135,31,19 s_unit",
    "tab_9/qzirtextlamp_5 QZirTextLamp 330,217,31,19 s_unit",
    "tabWidget_3/tab_12 QWidget -",
    "tab_12/label_ViewAlarm_3 QLabel 0,0,500,550",
    "tab_12/bt_Activate1 QZirPushButton 177,116,65,48 s_PopUp_HH_Active;bt_PopUp_HH_Active",
    "tab_12/bt_Activate2 QZirPushButton 177,241,65,48 s_PopUp_LL_Active;bt_PopUp_LL_Active",
    "tab_12/bt_Activate3 QZirPushButton 422,116,65,48 s_PopUp_H_Active;bt_PopUp_H_Active",
    "tab_12/bt_Activate4 QZirPushButton 422,241,65,48 s_PopUp_L_Active;bt_PopUp_L_Active",
    "tab_12/lineEdit_1125 QLineEdit 30,132,47,22 p_PopUp_HH_Alarm",
    "tab_12/lineEdit_1126 QLineEdit 30,183,47,22 p_PopUp_HH_Delay",
    "tab_12/lineEdit_1127 QLineEdit 30,307,47,22 p_PopUp_LL_Delay",
    "tab_12/lineEdit_1128 QLineEdit 30,257,47,22 p_PopUp_LL_Alarm",
    "tab_12/lineEdit_1129 QLineEdit 266,307,47,22 p_PopUp_L_Delay",
    "tab_12/lineEdit_1130 QLineEdit 266,257,47,22 p_PopUp_L_Warning",
    "tab_12/lineEdit_1131 QLineEdit 266,183,47,22 p_PopUp_H_Delay",
    "tab_12/lineEdit_1132 QLineEdit 266,132,47,22 p_PopUp_H_Warning",
    "tab_12/qzirtextlamp_6 QZirTextLamp 89,137,31,18 s_unit",
    "tab_12/qzirtextlamp_7 QZirTextLamp 89,259,31,18 s_unit",
    "tab_12/qzirtextlamp_8 QZirTextLamp 321,136,31,18 s_unit",
    "tab_12/qzirtextlamp_9 QZirTextLamp 324,260,31,18 s_unit",
    "Setup_Window/qzirled_6 QZirLED 346,10,22,22 s_PopUp_LED",
    "Setup_Window/exitBtn_1 QPushButton 98,500,288,40",
    "Setup_Window/bt_Trend QPushButton 65,369,82,46",
    "Setup_Window/bt_Scale QPushButton 160,369,82,46",
    "Setup_Window/bt_PID QPushButton 255,369,82,46",
    "Setup_Window/bt_Alarm QPushButton 351,369,82,46",
    "Setup_Window/qziredit_2541 QZirEdit 220,12,70,21 p_PopUp_Value",
    "Setup_Window/t_PopUp_Unit QZirEdit 290,12,40,21",
    "Setup_Window/t_PopUp_Name QZirEdit 10,10,200,25",
};

// tab_20's background sits at -2,2 rather than 0,0. PanelPicturesPutButtonBoxAndCloseBarInOnePlace
// relies on that offset.
const char* const kPumpDrivePanel[] = {
    "Setup_Window_2/tabWidget_5 QTabWidget 0,0,521,551",
    "tabWidget_5/tab_18 QWidget -",
    "tab_18/label_ViewAlarm_7 QLabel 0,0,500,550",
    "tabWidget_5/tab_19 QWidget -",
    "tab_19/label_ViewAlarm_12 QLabel 0,0,500,550",
    "tabWidget_5/tab_20 QWidget -",
    "tab_20/label_ViewAlarm_13 QLabel -2,2,500,550",
    "tab_20/lineEdit_1134 QLineEdit 40,133,33,30 p_VFD1_Duty",
    "tab_20/lineEdit_1136 QLineEdit 266,136,31,22 p_VFD1_Power",
    "tab_20/lineEdit_1137 QLineEdit 265,299,43,22 p_VFD_minSpeed",
    "tab_20/lineEdit_1133 QLineEdit 39,216,33,30 p_VFD2_Duty",
    "tab_20/lineEdit_1135 QLineEdit 268,218,31,22 p_VFD2_Power",
    "Setup_Window_2/exitBtn_2 QPushButton 98,498,288,40",
    "Setup_Window_2/bt_Trend1 QPushButton 67,367,82,46",
    "Setup_Window_2/bt_Trend2 QPushButton 162,367,82,46",
    "Setup_Window_2/bt_Setup QPushButton 257,367,82,46",
    "Setup_Window_2/widget_2 QWidget 1,3,500,40",
    "widget_2/label_18 QLabel 12,5,140,30",
};

// The map page's 1431x931 background starts at -71,-107, so it extends past the page on every
// side. Each valve button "_vNN" is bound to "vNN". Several LEDs share one binding: fl_main_sw
// drives three and fl_sw_cool_2 three, so one value lights several places on the map.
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

// Pump 1's group box. The QLED rows keep the radioButton_ names, and both QDial switches hang 7
// pixels past the box's left edge at x=-7.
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

// The load simulation pop-up: a 40-high title strip with its label, two sliders, and the two edits
// that show the sliders' values.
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

}  // namespace

// Builds a fresh window for each section. It dumps the subtree under the section's root and
// compares it with that section's table.
TEST_P(FormSection, ObjectsMatchTheTable) {
  FormWindow form;
  // findChild searches recursively by object name and returns the first match. Each root name in
  // the tables occurs once, so this picks the section's own widget.
  const QWidget* root = form.window.findChild<QWidget*>(GetParam().root);
  // ASSERT rather than EXPECT: a missing root ends this case before DumpForm is handed a null
  // pointer.
  ASSERT_NE(root, nullptr);
  // Both sides are joined by the same JoinDump, so one comparison covers every row and its order.
  // An added, dropped or reordered widget fails here.
  EXPECT_EQ(JoinDump(DumpForm(root, GetParam().depth)), JoinDump(GetParam().expected));
}

// One case per section. Each entry gives the section name, the root's object name, the depth
// passed to DumpForm and the expected rows. The test body reads only the last three; SectionName
// names the cases.
INSTANTIATE_TEST_SUITE_P(
    MainWindowForm, FormSection,
    ::testing::Values(SFormSection{"AutomationPanel", "tab_15", 2, Lines(kAutomationPanel)},
                      SFormSection{"AutomationPages", "tabWidget_2", 1, Lines(kAutomationPages)},
                      SFormSection{"MenuColumn", "widget_Menu", 0, Lines(kMenuColumn)},
                      SFormSection{"MainPage", "tab_5", 0, Lines(kMainPage)},
                      SFormSection{"ParametersPage", "tab_6", 0, Lines(kParametersPage)},
                      SFormSection{"ManualPage", "tab_7", 0, Lines(kManualPage)},
                      SFormSection{"AlarmPage", "tab_8", 0, Lines(kAlarmPage)},
                      SFormSection{"SetupPage", "tab_21", 0, Lines(kSetupPage)},
                      SFormSection{"PopUpPage", "tab_4", 1, Lines(kPopUpPage)},
                      SFormSection{"ControlLoopPanel", "Setup_Window", 0, Lines(kControlLoopPanel)},
                      SFormSection{"PumpDrivePanel", "Setup_Window_2", 0, Lines(kPumpDrivePanel)},
                      SFormSection{"MapPage", "tab_14", 1, Lines(kMapPage)},
                      SFormSection{"Pump1Group", "groupBox_3", 0, Lines(kPump1Group)},
                      SFormSection{"LoadSimulationPanel", "PpUp_LoadSimulate", 0,
                                   Lines(kLoadSimulationPanel)}),
    SectionName);

// Values the build pass sets and the binding or the plant take over as initial values.
TEST(MainWindowForm, SetUpValuesOfBoundAndPlantWidgets) {
  // A separate window, so values checked here are untouched by any other test.
  FormWindow form;
  // Each entry names an object, a property and the expected value as text. The LED states are not
  // only 0 and 1: qzirled_5 starts at 2. The hint does not follow the binding: qziredit_2586,
  // 2587, 2588 and 2611 all expect the hint p_Par3_PID, though they bind p_Par3_PID, p_Par2_PID,
  // p_VDF_speed and p_standby_delay. _sw_mode_pp1 has three positions (0 to 2) and starts at 0;
  // _sw_supply_pp1 has two and starts at 1. Temp_Slider starts at its minimum of 5. Load_Slider
  // starts at 5 on a 0 to 100 range with a page step of 10.
  ExpectValues(form.window, {{"qzirled", "state", "0"},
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
                             {"Load_Slider", "value", "5"}});
  // qziredit_2652's text is centred both ways, not left as the line edits below are.
  EXPECT_EQ(form.ui.qziredit_2652->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
  // The QLED's palette sets its field colour per colour group. In the Disabled group it is the
  // grey 212,208,200, and in the Active group black, so an enabled and a disabled LED look
  // different.
  EXPECT_EQ(form.ui.radioButton_25->palette().color(QPalette::Disabled, QPalette::Base),
            QColor(212, 208, 200));
  EXPECT_EQ(form.ui.radioButton_25->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::black));
}

// Values, texts and styles of the automation system's pages, menu and set-up panels.
TEST(MainWindowForm, SetUpValuesOfTheAutomationPagesAndPanels) {
  // A fresh window, checked independently of the bound and plant widgets test.
  FormWindow form;
  // A bound line edit's starting text is an underscore followed by its binding. lineEdit_1117
  // binds p_PopUp_Reference and reads "_p_PopUp_Reference"; qziredit_2540 reads "_p_SW_VFD2_proc".
  // t_PopUp_Name, with no binding, reads just "_". maxLength 175 is set explicitly; a QLineEdit's
  // default is 32767. The texts are pinned independently of the object names: bt_Scale reads PID
  // and bt_PID reads Scale. qzirled_6's color0 #005f87 is rgb(0, 95, 135), the blue of
  // qziredit_2541's style and of widget_2. Only bt_Menu_Start starts both active and checked.
  // label_Data and label_Hour hold fixed design text.
  ExpectValues(form.window, {{"lineEdit_1117", "precision", "1"},
                             {"lineEdit_1117", "editBox", "1"},
                             {"lineEdit_1117", "maxLength", "175"},
                             {"lineEdit_1117", "frame", "false"},
                             {"lineEdit_1117", "readOnly", "false"},
                             {"lineEdit_1117", "text", "_p_PopUp_Reference"},
                             {"lineEdit_1119", "precision", "0"},
                             {"lineEdit_1138", "enabled", "false"},
                             {"lineEdit_1138", "readOnly", "true"},
                             {"lineEdit_1122", "precision", "1"},
                             {"lineEdit_1122", "readOnly", "true"},
                             {"lineEdit_1125", "precision", "1"},
                             {"lineEdit_1126", "precision", "0"},
                             {"lineEdit_1134", "precision", "0"},
                             {"lineEdit_1136", "enabled", "false"},
                             {"lineEdit_1137", "precision", "1"},
                             {"lineEdit_1137", "enabled", "true"},
                             {"qzirtextlamp_2", "state", "0"},
                             {"qzirtextlamp_9", "state", "1"},
                             {"qzirtextlamp_9", "text", "bar"},
                             {"qzirtextlamp_8", "text", "°C"},
                             {"qzirled_6", "state", "0"},
                             {"qzirled_6", "color0", "#005f87"},
                             {"qzirled_6", "color3", "#cb3234"},
                             {"qziredit_2541", "precision", "1"},
                             {"qziredit_2541", "text", "_p_PopUp_Value"},
                             {"t_PopUp_Unit", "precision", "2"},
                             {"t_PopUp_Name", "precision", "2"},
                             {"t_PopUp_Name", "text", "_"},
                             {"qziredit_2544", "precision", "2"},
                             {"bt_Activate1", "bt_parName", "bt_PopUp_HH_Active"},
                             {"bt_Activate4", "parName", "s_PopUp_L_Active"},
                             {"bt_Activate1", "text", "Activate    "},
                             {"bt_Activate1", "active", "false"},
                             {"bt_Activate1", "checkable", "false"},
                             {"exitBtn_1", "text", "CLOSE"},
                             {"bt_Scale", "text", "PID"},
                             {"bt_PID", "text", "Scale"},
                             {"exitBtn_2", "text", "CLOSE"},
                             {"bt_Trend1", "text", "Trend 1"},
                             {"label_18", "text", "SW VFD"},
                             {"tabWidget_3", "currentIndex", "1"},
                             {"tabWidget_5", "currentIndex", "2"},
                             {"qziredit_2525", "precision", "1"},
                             {"qziredit_2531", "precision", "2"},
                             {"qziredit_2536", "precision", "2"},
                             {"qziredit_2537", "precision", "1"},
                             {"qziredit_2540", "precision", "1"},
                             {"qziredit_2540", "text", "_p_SW_VFD2_proc"},
                             {"bt_ToPage", "text", "To Page"},
                             {"bt_Open", "text", "Open PDF"},
                             {"bt_Alarm_Confirm", "bt_parName", "bt_SeaWater"},
                             {"bt_Alarm_Confirm", "text", ""},
                             {"bt_History", "hint", ""},
                             {"qziredit_2603", "precision", "1"},
                             {"qziredit_2604", "precision", "0"},
                             {"qzirtextlamp_10", "text", "Hrs"},
                             {"qzirtextlamp_10", "text_1", "bar"},
                             {"qzirtextlamp_11", "text_1", "Sec"},
                             {"qzirtextlamp_19", "text", "Bar"},
                             {"qzirtextlamp_19", "parName", ""},
                             {"label_Data", "text", "9/24/2020"},
                             {"label_Hour", "text", "9:33:48 AM"},
                             {"label_Simulation", "text", "Load Simulation"},
                             {"label_Simulation_2", "text", "Pump Performance"},
                             {"label_Simulation_3", "text", "Heat Balance"},
                             {"bt_Menu", "bt_parName", "bt_SeaWater"},
                             {"bt_Simulation", "bt_parName", ""},
                             {"bt_Menu_Start", "text", "      Startscreen    "},
                             {"bt_Menu_Saving", "text", "      Savings Report"},
                             {"bt_Menu_System", "text", "      System Setup"},
                             {"bt_Menu_History", "text", "      Historical Alarm"},
                             {"bt_Menu_Manual", "text", "      User Manual"},
                             {"bt_Menu_Start", "active", "true"},
                             {"bt_Menu_Start", "checked", "true"},
                             {"bt_Menu_Saving", "active", "false"},
                             {"bt_Menu_Saving", "checked", "false"},
                             {"bt_Menu_Manual", "bt_parName", ""}});

  // Styles kept as designed, the alarm table's misspelt last rule included.
  const char* const pageButton =
      "QPushButton {\nbackground-color:rgb(64, 77, 83);\ncolor: rgb(255, 255, 255);\nborder-width: 0px; \n"
      "border-style: outset;\n}\n\nQPushButton:pressed {\nborder-width: 2px;    \n}";
  // Pairs a widget with its exact style sheet, so one loop can check them all.
  const struct {
    // Held as a const pointer: the loop only reads the style sheet.
    const QWidget* widget;
    // The style as one C string, with the exact line breaks and trailing spaces the sheet must
    // contain.
    const char* style;
  } styles[] = {
      {form.ui.lineEdit_1117,
       "background-color: rgb(255, 255, 255);\ncolor: rgb(0, 0, 0);\nborder-width: 0px; \nborder-style: "
       "outset;"},
      {form.ui.lineEdit_1138,
       "background-color: #f9f7f8;\ncolor: rgb(0, 0, 0);\nborder-width: 0px; \nborder-style: outset;"},
      {form.ui.qziredit_2541, "background-color: rgb(0, 95, 135);\ncolor: rgb(255, 255, 255);"},
      {form.ui.bt_Trend, pageButton},
      {form.ui.bt_Left, pageButton},
      {form.ui.exitBtn_1,
       "QPushButton {\nbackground-color:rgb(189, 192, 197)\n\n}\n\nQPushButton:pressed {\nborder-width: 2px; "
       "   \n}"},
      {form.ui.widget_2, "background-color: rgb(0,95,135);"},
      {form.ui.QDTableWidget_Alarms,
       "background-color: rgb(255, 255, 255);\ncolor: rgb(0, 0, 0);\nborder-width: 1px;    \nborder-style: "
       "outset;\n"
       "border-radius: 6px;\norder-color: rgb(110, 110, 110);"},
      {form.ui.bt_Alarm_Confirm, "QZirPushButton {\nborder-style: outset;\n}\n"},
      {form.ui.bt_Menu_Start,
       "QZirPushButton[active=\"true\"]{ \nbackground-color:rgb(68, 68, 85);\n }\n\nQPushButton {\n"
       "background-color:rgb(17, 34, 34);\ncolor: rgb(255, 255, 255);\nborder-width: 0px; \nborder-style: "
       "outset;\n\n}\n"},
      {form.ui.widget_Menu, "background-color: rgb(17, 34, 34);"},
      {form.ui.label_Data, "background-color:  rgb(39, 51, 56);\ncolor: rgb(255, 255, 255);"},
      {form.ui.qziredit_2594, "background-color: rgb(249, 247, 248);\ncolor: rgb(0, 0, 0);"},
      {form.ui.qziredit_2595, "background-color: rgb(255, 255, 255);\ncolor: rgb(0, 0, 0);"},
  };
  // Compares whole strings, so a changed space or line break fails. The object name is streamed
  // with each failure because the array entries have no names of their own.
  for (const auto& style : styles)
    EXPECT_EQ(style.widget->styleSheet().toStdString(), style.style)
        << style.widget->objectName().toStdString();
  // The enable buttons: their active colour first, then the page buttons' rules.
  const QString enable = form.ui.bt_Activate3->styleSheet();
  // The enable buttons' sheet must open with the active selector. That rule supplies the colour
  // shown while the button is active.
  EXPECT_TRUE(enable.startsWith("QZirPushButton[active=\"true\"]")) << enable.toStdString();
  // The green rgb(133, 164, 7) must come before the first plain QPushButton rule, so it sits
  // inside the active rule, not in the page-button part.
  EXPECT_LT(enable.indexOf("rgb(133, 164, 7)"), enable.indexOf("QPushButton {"));
  // After the active rule, the sheet ends with exactly the page buttons' rules. The enable buttons
  // therefore share the page buttons' look when inactive.
  EXPECT_TRUE(enable.endsWith(pageButton)) << enable.toStdString();

  // The pop-up's name field aligns left and vertically centred, unlike the centred qziredit_2652.
  EXPECT_EQ(form.ui.t_PopUp_Name->alignment(), Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
  // The date sits against the right edge of its label, next to the hour label to its right.
  EXPECT_EQ(form.ui.label_Data->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
  // Right-to-left layout, combined with the leading spaces in the menu texts, sets where the menu
  // text and icon sit on the button.
  EXPECT_EQ(form.ui.bt_Menu_Start->layoutDirection(), Qt::RightToLeft);
  // bt_Activate2 marks its active state with a border, the Border member of QZirPushButton's
  // active types.
  EXPECT_EQ(form.ui.bt_Activate2->activeType(), QZirPushButton::Border);
  // Both pop-up tab widgets put their tabs on the east side.
  EXPECT_EQ(form.ui.tabWidget_3->tabPosition(), QTabWidget::East);
  EXPECT_EQ(form.ui.tabWidget_5->tabPosition(), QTabWidget::East);
  // The duty edit may grow sideways but keeps a fixed height.
  EXPECT_EQ(form.ui.lineEdit_1134->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(form.ui.lineEdit_1134->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  // The duty edits use a 16-point Arial, larger than the other panel edits.
  EXPECT_EQ(form.ui.lineEdit_1134->font().family(), "Arial");
  EXPECT_EQ(form.ui.lineEdit_1134->font().pointSize(), 16);
  // The disabled-group Base colour equals the 39,51,56 background of label_Data's style sheet.
  EXPECT_EQ(form.ui.label_Data->palette().color(QPalette::Disabled, QPalette::Base), QColor(39, 51, 56));
  EXPECT_EQ(form.ui.label_Data->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
  // WA_SetPalette is set only when a palette is assigned to the widget itself. So label_Data
  // carries its own palette, and label_Hour takes its parent's.
  EXPECT_TRUE(form.ui.label_Data->testAttribute(Qt::WA_SetPalette));
  EXPECT_FALSE(form.ui.label_Hour->testAttribute(Qt::WA_SetPalette));
  // The hour reads in a 13-point bold font.
  EXPECT_EQ(form.ui.label_Hour->font().pointSize(), 13);
  EXPECT_TRUE(form.ui.label_Hour->font().bold());

  // A const pointer: the header checks below only read the table.
  const QTableWidget* alarms = form.ui.QDTableWidget_Alarms;
  // Columns default to 83 pixels wide and can shrink to no less than 25.
  EXPECT_EQ(alarms->horizontalHeader()->defaultSectionSize(), 83);
  EXPECT_EQ(alarms->horizontalHeader()->minimumSectionSize(), 25);
  // (The rows' height of 20 is raised to the style's smallest section, so it is not checked.)
  EXPECT_TRUE(alarms->verticalHeader()->highlightSections());
  // A styled panel frame with a plain shadow.
  EXPECT_EQ(alarms->frameShape(), QFrame::StyledPanel);
  EXPECT_EQ(alarms->frameShadow(), QFrame::Plain);
}

// Valve buttons toggle: every one is checkable, and all but four start open (checked).
TEST(MainWindowForm, ValveButtonsStartOpenExceptFour) {
  // A fresh window; the checked states read below are the states at build time.
  FormWindow form;
  // Names are collected so that the closed set can be compared as a list, in order.
  QStringList open, closed;
  // findChildren is recursive, but the pattern ^_v\d\d$ keeps only the 21 valve buttons. It drops
  // _pushButton and the _bt_pp1_ buttons inside groupBox_3. Results follow child order, which is
  // creation order here.
  for (const QPushButton* b : form.ui.tab_14->findChildren<QPushButton*>(QRegularExpression("^_v\\d\\d$"))) {
    // Each valve must be checkable, or its checked state could not show open and closed.
    EXPECT_TRUE(b->isCheckable()) << b->objectName().toStdString();
    // Every valve has the same "v" text and the same what's-this text, so only the object name
    // tells them apart.
    EXPECT_EQ(b->text(), "v");
    EXPECT_EQ(b->whatsThis(), "bbb");
    (b->isChecked() ? open : closed).append(b->objectName());
  }
  // 21 valves less the 4 closed ones gives 17 open.
  EXPECT_EQ(open.size(), 17);
  // The expected order _v23, _v20, _v19, _v16 is the order these buttons were created on the map
  // page. Creating them in another order fails this test even if the same four stay closed.
  EXPECT_EQ(closed, QStringList({"_v23", "_v20", "_v19", "_v16"}));
}

// Each label shows a picture at the picture's own size, which need not match the widget. label_8
// is 1280x71 but its picture is 1280x66; label_25 is 1431x931 but its picture is 1356x988.
TEST(MainWindowForm, PicturesComeFromTheEnginesResourcesAtTheirSizes) {
  // A fresh window, so the pictures are checked as built.
  FormWindow form;
  // Pairs a label with the size its picture must have.
  const struct {
    // Read only: the loop takes the label's pixmap and text.
    const QLabel* label;
    // The picture's own size in pixels, not the label's geometry.
    QSize size;
  } labels[] = {{form.ui.label_8, QSize(1280, 66)},           {form.ui.label_11, QSize(1280, 673)},
                {form.ui.label_25, QSize(1356, 988)},         {form.ui.label_7, QSize(1280, 63)},
                {form.ui.label_ViewAlarm, QSize(182, 37)},    {form.ui.label_SW_Cooling, QSize(144, 56)},
                {form.ui.label_12, QSize(1280, 672)},         {form.ui.label_13, QSize(1280, 673)},
                {form.ui.label_14, QSize(1280, 672)},         {form.ui.label_72, QSize(1280, 672)},
                {form.ui.label_ViewAlarm_6, QSize(500, 550)}, {form.ui.label_ViewAlarm_4, QSize(500, 550)},
                {form.ui.label_ViewAlarm_5, QSize(500, 550)}, {form.ui.label_ViewAlarm_3, QSize(500, 550)},
                {form.ui.label_ViewAlarm_7, QSize(500, 550)}, {form.ui.label_ViewAlarm_12, QSize(500, 550)},
                {form.ui.label_ViewAlarm_13, QSize(500, 550)}};
  // For every listed label, the picture must have its size and the label no text.
  for (const auto& l : labels) {
    // ReturnByValue returns a QPixmap copy, so the check never holds a pointer into the label. The
    // object name identifies a failing label.
    EXPECT_EQ(l.label->pixmap(Qt::ReturnByValue).size(), l.size) << l.label->objectName().toStdString();
    // The label shows only its picture: no text is drawn over it.
    EXPECT_TRUE(l.label->text().isEmpty());
  }

  // The image's two states are kept as the bitmap0 and bitmap1 properties. Both are read as
  // QPixmaps and turned into QImages, so pixels can be read.
  const QImage off = form.ui.qzirimage->property("bitmap0").value<QPixmap>().toImage();
  const QImage on = form.ui.qzirimage->property("bitmap1").value<QPixmap>().toImage();
  // ASSERT: the counting loop below reads 154x39 pixels from each image. A smaller image would be
  // read out of range, so the case stops here.
  ASSERT_EQ(off.size(), QSize(154, 39));
  ASSERT_EQ(on.size(), QSize(154, 39));
  // Counts pixels whose alpha is not zero. 154 x 39 gives 6006 pixels per image.
  int opaqueOff = 0, opaqueOn = 0;
  for (int y = 0; y < 39; ++y)
    for (int x = 0; x < 154; ++x) {
      // A bool counts as 1 when added to an int, so each opaque pixel adds one.
      opaqueOff += qAlpha(off.pixel(x, y)) != 0;
      opaqueOn += qAlpha(on.pixel(x, y)) != 0;
    }
  // All 6006 pixels of the inactive picture must be fully transparent.
  EXPECT_EQ(opaqueOff, 0) << "the inactive back-flush picture is blank";
  // The active picture must show at least one opaque pixel, so switching state visibly changes the
  // image.
  EXPECT_GT(opaqueOn, 0);
}

// The engine's form keeps each label's opaque picture with three bytes a pixel: labels that showed
// one picture share one, and each paints exactly as the picture the generated form loaded.
TEST(MainWindowForm, TheEnginesFormKeepsOpaquePicturesCompactAndPaintsThemAsLoaded) {
  // The generated form's window is the reference against which the engine's form is compared.
  FormWindow loaded;
  // The engine's form is built on its own window, separate from the reference.
  QMainWindow window;
  CMainWindowForm form;
  // setupUi builds the engine's form on the window before any label is read.
  form.setupUi(&window);
  // Pairs each engine label with the same-named label of the generated form. Between them they
  // cover the main page, the map, the automation panel's bottom bar and the pump drive panel.
  const std::pair<QLabel*, QLabel*> labels[] = {{form.label_11, loaded.ui.label_11},
                                                {form.label_25, loaded.ui.label_25},
                                                {form.label_8, loaded.ui.label_8},
                                                {form.label_ViewAlarm_7, loaded.ui.label_ViewAlarm_7}};
  // Each pair must match in stored format, in pixels and in the painted label.
  for (const auto& l : labels) {
    const std::string name = l.first->objectName().toStdString();
    // Format_RGB888 stores three bytes a pixel with no alpha channel.
    EXPECT_EQ(l.first->pixmap(Qt::ReturnByValue).toImage().format(), QImage::Format_RGB888) << name;
    // The reference picture is converted to RGB888 before comparing, so the test checks pixels,
    // not storage format.
    EXPECT_EQ(l.first->pixmap(Qt::ReturnByValue).toImage(),
              l.second->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB888))
        << name;
    // grab() paints the whole label. Equal grabs mean the compact picture paints exactly as the
    // reference does.
    EXPECT_EQ(l.first->grab().toImage(), l.second->grab().toImage()) << name;
  }
  // Equal cacheKey values mean the two pixmaps share one copy of the data, so the picture shown by
  // both labels is stored once.
  EXPECT_EQ(form.label_ViewAlarm_6->pixmap(Qt::ReturnByValue).cacheKey(),
            form.label_ViewAlarm_12->pixmap(Qt::ReturnByValue).cacheKey());
}

// The engine's form holds its opaque pictures undecoded until they are drawn: each label's picture
// has its size, three bytes a pixel and no alpha from the build on, is decoded once when the label
// is first painted, and paints the picture the generated form loads, as the whole window does.
TEST(MainWindowForm, TheEnginesFormDecodesOpaquePicturesWhenFirstDrawn) {
  // The reference form is built before the counter is read, so any decoding its build causes stays
  // out of this test's counts.
  FormWindow loaded;
  // DecodedSoFar is cumulative across the process. Every check here uses the difference from a
  // reading taken in this test.
  const int iBefore = CDeferredPicturePixmap::DecodedSoFar();
  QMainWindow window;
  CMainWindowForm form;
  // setupUi must not decode: the count right after it must equal the reading before.
  form.setupUi(&window);
  EXPECT_EQ(CDeferredPicturePixmap::DecodedSoFar(), iBefore) << "decoded by the build";
  // label_ViewAlarm_6 and _12 show one picture: the first paint decodes it for both.
  const struct {
    // The engine's label.
    QLabel* mine;
    // The generated form's label with the same name.
    QLabel* theirs;
    // How many decodes the first paint of this label may cause. label_ViewAlarm_12 expects 0
    // because it comes after label_ViewAlarm_6, whose first paint decodes the shared picture.
    // Swapping the two entries moves the 1 to label_ViewAlarm_12.
    int iDecodes;
  } labels[] = {{form.label_11, loaded.ui.label_11, 1},
                {form.label_25, loaded.ui.label_25, 1},
                {form.label_8, loaded.ui.label_8, 1},
                {form.label_ViewAlarm_6, loaded.ui.label_ViewAlarm_6, 1},
                {form.label_ViewAlarm_12, loaded.ui.label_ViewAlarm_12, 0}};
  // Reads only the size, depth and alpha flag of each picture, none of its pixels.
  for (const auto& l : labels) {
    // The engine's pixmap, still undecoded.
    const QPixmap mine = l.mine->pixmap(Qt::ReturnByValue);
    // The reference pixmap the generated form loaded.
    const QPixmap theirs = l.theirs->pixmap(Qt::ReturnByValue);
    // The engine's pixmap must report its size without being decoded.
    EXPECT_EQ(mine.size(), theirs.size()) << l.mine->objectName().toStdString();
    // Depth 24 means three bytes a pixel.
    EXPECT_EQ(mine.depth(), 24) << l.mine->objectName().toStdString();
    // Opaque pictures report no alpha channel.
    EXPECT_FALSE(mine.hasAlphaChannel()) << l.mine->objectName().toStdString();
  }
  // After all these queries the count must be unchanged: size, depth and alpha are known without
  // decoding.
  EXPECT_EQ(CDeferredPicturePixmap::DecodedSoFar(), iBefore) << "decoded by size, depth or alpha";
  // Paints each label twice and counts the decodes.
  for (const auto& l : labels) {
    // Reads the counter before this label is painted, so the difference belongs to this label
    // alone.
    const int iDecoded = CDeferredPicturePixmap::DecodedSoFar();
    EXPECT_EQ(l.mine->grab().toImage(), l.theirs->grab().toImage()) << l.mine->objectName().toStdString();
    // A second grab must add no decode, so a picture is decoded once, not on every paint.
    EXPECT_EQ(l.mine->grab().toImage(), l.theirs->grab().toImage()) << l.mine->objectName().toStdString();
    // The first grab decodes only label_ViewAlarm_6's own picture; label_ViewAlarm_12 reuses it.
    // With the expected counts 1, 1, 1, 1, 0, the counter rises by 4 over the loop.
    EXPECT_EQ(CDeferredPicturePixmap::DecodedSoFar() - iDecoded, l.iDecodes)
        << l.mine->objectName().toStdString();
  }
  // The whole window, every page and picture included, must paint as the generated form's window
  // does.
  EXPECT_EQ(window.grab().toImage(), loaded.window.grab().toImage());
}

// The engine's form decodes its pictures ahead of its build: pictures with transparency come out as
// the generated form loads them.
TEST(MainWindowForm, TheEnginesFormShowsPicturesWithTransparencyAsLoaded) {
  // The engine's form is built here before the reference form, so its pictures come from its own
  // build.
  QMainWindow window;
  CMainWindowForm form;
  // Builds the engine's form before the property reads below.
  form.setupUi(&window);
  FormWindow loaded;
  // Both states of qzirimage carry transparency; bitmap0 is fully transparent, as
  // PicturesComeFromTheEnginesResourcesAtTheirSizes checks.
  for (const char* szPicture : {"bitmap0", "bitmap1"}) {
    // The engine's picture for this state.
    const QPixmap mine = form.qzirimage->property(szPicture).value<QPixmap>();
    // The reference picture for this state.
    const QPixmap theirs = loaded.ui.qzirimage->property(szPicture).value<QPixmap>();
    // The alpha channel must be kept. A three-byte picture would lose the transparent pixels.
    EXPECT_EQ(mine.hasAlphaChannel(), theirs.hasAlphaChannel()) << szPicture;
    // The converted images must match pixel for pixel, transparent pixels included.
    EXPECT_EQ(mine.toImage(), theirs.toImage()) << szPicture;
  }
}

// The pump drive panel's picture, shown 2 pixels left and 2 lower than the others, brings its
// button box and CLOSE bar to the same place on the page as the control loop panel's pictures.
TEST(MainWindowForm, PanelPicturesPutButtonBoxAndCloseBarInOnePlace) {
  // Reads the panel pictures from the generated form at their stored positions.
  FormWindow form;
  // The picture behind the PID tab of the control loop panel, at 0,0.
  const QImage pid = form.ui.label_ViewAlarm_4->pixmap(Qt::ReturnByValue).toImage();
  // The picture behind the pump drive panel's tab_20, at -2,2.
  const QImage parameter = form.ui.label_ViewAlarm_13->pixmap(Qt::ReturnByValue).toImage();
  // The trend page picture of the pump drive panel, at 0,0.
  const QImage trend = form.ui.label_ViewAlarm_7->pixmap(Qt::ReturnByValue).toImage();
  // The offset of label_ViewAlarm_13 from label_ViewAlarm_4: (-2,2) - (0,0) = (-2,2).
  const QPoint shift = form.ui.label_ViewAlarm_13->pos() - form.ui.label_ViewAlarm_4->pos();
  // ASSERT: every page-to-picture conversion below subtracts this offset.
  ASSERT_EQ(shift, QPoint(-2, 2));
  // The button box colour, 249,247,248, also used by lineEdit_1138's style.
  const QColor box(0xf9, 0xf7, 0xf8);
  // The CLOSE bar colour, the same as exitBtn_1's style background.
  const QColor bar(189, 192, 197);
  // Page points inside the box (around the page buttons) and inside the bar (around CLOSE).
  const struct {
    // A position on the page, the same as a position in the pictures placed at 0,0.
    QPoint page;
    // The colour expected at that point.
    QColor colour;
  } points[] = {{{56, 358}, box}, {{438, 421}, box}, {{60, 420}, box}, {{99, 499}, bar}, {{380, 532}, bar}};
  // Checks each point in all three pictures.
  for (const auto& point : points) {
    // label_ViewAlarm_4 sits at 0,0, so page and picture coordinates agree.
    EXPECT_EQ(QColor(pid.pixel(point.page)), point.colour) << point.page.x() << "," << point.page.y();
    // label_ViewAlarm_7 also sits at 0,0.
    EXPECT_EQ(QColor(trend.pixel(point.page)), point.colour) << point.page.x() << "," << point.page.y();
    // label_ViewAlarm_13 is shifted, so the page point maps into its picture by subtracting the
    // offset. Page point (56,358) - (-2,2) reads picture pixel (58,356).
    EXPECT_EQ(QColor(parameter.pixel(point.page - shift)), point.colour)
        << point.page.x() << "," << point.page.y();
  }
  // The title strip of each picture: rows 0 to 40 in the strip's blue.
  for (const QImage* image : {&pid, &parameter, &trend}) {
    // The check reads the strip in picture coordinates at x=480, not in page coordinates. Its blue
    // rgb(0, 95, 135) matches widget_2's style.
    EXPECT_EQ(QColor(image->pixel(480, 0)), QColor(0, 95, 135));
    EXPECT_EQ(QColor(image->pixel(480, 40)), QColor(0, 95, 135));
    // Row 41 must differ, so the strip ends at row 40 in every picture.
    EXPECT_NE(QColor(image->pixel(480, 41)), QColor(0, 95, 135));
  }
}
