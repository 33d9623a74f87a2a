// MainWindow::updateFlowsAndPanels: flow animations, alarm-enable toggles, common-alarm indication, menu
// panel, sliders, pop-up mirroring, pump mode labels.
#include "qtengine/MainWindow.h"

#include <string>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "qtengine/CMainWindowForm.h"

void MainWindow::updateFlowsAndPanels(double dt) {
  auto on = [this](const char* name) { return IsOn(name); };
  auto set = [this](const char* name, bool value) { PlantSS(name, value ? 1 : 0); };

  // Flow animations: the sea-water ones stay dark while the line has no flow.
  const bool bLine = on("s_sw_line_flow");
  set("fl_chest_s", bLine && on("v01") && on("v04"));
  set("fl_chest_p", bLine && on("v02") && on("v03"));
  set("fl_main_sw", bLine);
  set("fl_pump_1", bLine && on("s_sw_pump1_flow"));
  set("fl_pump_2", bLine && on("s_sw_pump2_flow"));
  set("fl_sw_cool_1", bLine && on("s_sw_cooler_1_flow"));
  set("fl_sw_cool_1_main", on("fl_sw_cool_1") && on("v21") && on("v22"));
  set("fl_sw_cool_1_back", on("fl_sw_cool_1") && on("v20") && on("v23"));
  set("fl_sw_cool_2", bLine && on("s_sw_cooler_2_flow"));
  set("fl_sw_cool_2_main", on("fl_sw_cool_2") && on("v17") && on("v18"));
  set("fl_sw_cool_2_back", on("fl_sw_cool_2") && on("v16") && on("v19"));
  set("fl_fw_cool_1", on("v32") && on("v33"));
  set("fl_fw_cool_2", on("v30") && on("v31"));
  set("fl_main_fw", on("fl_fw_cool_1") || on("fl_fw_cool_2"));

  // Alarm-enable buttons of the loop set-up pop-up toggle their switches.
  for (const char* item : {"HH", "LL", "H", "L"}) {
    const std::string sButton = std::string("bt_PopUp_") + item + "_Active";
    const std::string sSwitch = std::string("s_PopUp_") + item + "_Active";
    if (Is2DButtonPressed(sButton.c_str())) PlantSS(sSwitch.c_str(), GS(sSwitch.c_str()) == 0 ? 1 : 0);
  }

  // Common-alarm indication, and the sea-water title only on the sea-water page.
  const bool bAlarm = !IsOff("sCL_Alarm");
  ui->bt_Alarm_2->setVisible(bAlarm);
  ui->label_ViewAlarm->setVisible(bAlarm);
  ui->label_SW_Cooling->setVisible(ui->tabWidget_2->currentIndex() == 0);

  // The sliding menu covers half the remaining way per 0.2 s tick.
  Ramp(dt, "i_window_pos", 5, 5, m_bMenuOpen ? 1050 : 1350, 1);
  ui->widget_Menu->move(static_cast<int>(GP("i_window_pos")), 0);

  PlantSP("p_SW_Temp", ui->Temp_Slider->value());
  PlantSP("p_Engine_Load", ui->Load_Slider->value());

  // An open loop set-up pop-up writes its settings into its loop on every tick.
  const int iLoop = GS("s_ClickedWindow");
  if (iLoop >= 1 && iLoop <= 3) {
    const std::string sLoop = std::to_string(iLoop);
    for (const char* item : {"Reference", "Gain", "ITime", "DTime", "High", "Low", "HH_Alarm", "HH_Delay",
                             "LL_Alarm", "LL_Delay", "H_Warning", "H_Delay", "L_Warning", "L_Delay"})
      PlantSP(("p_Par" + sLoop + "_" + item).c_str(), GP((std::string("p_PopUp_") + item).c_str()));
    for (const char* item : {"HH_Active", "LL_Active", "H_Active", "L_Active"})
      PlantSS(("s_Par" + sLoop + "_" + item).c_str(), GS((std::string("s_PopUp_") + item).c_str()));
  }

  // Pump mode labels.
  auto modeText = [this](const char* autoOn, const char* on100) {
    return IsOn(autoOn) ? "Auto mode" : IsOn(on100) ? "100% mode" : "Off";
  };
  ui->t_VFD1_Mode->setText(modeText("s_pp1_auto_on", "s_pp1_100_on"));
  ui->t_VFD2_Mode->setText(modeText("s_pp2_auto_on", "s_pp2_100_on"));
}
