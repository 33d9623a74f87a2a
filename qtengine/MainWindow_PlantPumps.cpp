// MainWindow: pump performance by the affinity laws, the pumps' speed demand and the drives' energy saving.
#include "qtengine/MainWindow.h"

#include <string>

namespace {

// A ratio of plant values; a rating of 0 gives 0 rather than an infinite or undefined result.
double Ratio(double numerator, double denominator) { return denominator != 0 ? numerator / denominator : 0; }

}  // namespace

void MainWindow::updatePumpCurve() {
  // Points at 60, 50 ... 0 Hz, then at drive 1's actual frequency.
  const struct {
    const char* szPoint;
    double dHz;
  } points[] = {{"6", 60}, {"5", 50}, {"4", 40}, {"3", 30}, {"2", 20}, {"1", 10}, {"0", 0}, {"act", -1}};
  for (const auto& point : points) {
    const double f = point.dHz >= 0 ? point.dHz : GP("p_VFD1_Hz");
    const std::string sPoint = point.szPoint;
    const double dShipFreq = GP("p_ship_freq");
    const double dShare = Ratio(f, dShipFreq);
    PlantSP(("p_calc_rpm_" + sPoint).c_str(), Ratio(GP("p_pump_rpm"), dShipFreq) * f);
    PlantSP(("p_calc_capacity_" + sPoint).c_str(), Ratio(GP("p_pump_capacity"), dShipFreq) * f);
    PlantSP(("p_calc_head_" + sPoint).c_str(), GP("p_pump_head") * (dShare * dShare));
    PlantSP(("p_calc_power_" + sPoint).c_str(), GP("p_pump_power") * (dShare * (dShare * dShare)));
  }
}

void MainWindow::updateSpeedDemand() {
  const double dShipFreq = GP("p_ship_freq");
  // The frequency that delivers the needed flow, in percent of the supply frequency.
  PlantSP("p_Par3_PID",
          Ratio(Ratio(GP("p_actual_cool_capacity"), GP("p_pump_capacity")) * dShipFreq, dShipFreq) * 100);
  if (GP("p_Par3_PID") > 100) PlantSP("p_Par3_PID", 100);
  // The speed that holds the pressure set point.
  PlantSP("p_Par2_PID", Ratio(GP("p_Par2_Reference") * 10, GP("p_pump_head")) * 100);
  if (GP("p_Par2_PID") > 100) PlantSP("p_Par2_PID", 100);
  PlantSP("p_PID_sw_main", GP("p_Par3_PID") > GP("p_Par2_PID") ? GP("p_Par3_PID") : GP("p_Par2_PID"));
  PlantSP("p_VDF_speed", GP("p_PID_sw_main") * (dShipFreq / 100));
}

void MainWindow::updateEnergySaving() {
  auto name = [](int drive, const char* item) { return "p_SW_VFD" + std::to_string(drive) + "_" + item; };
  auto power = [this](int drive) { return GP(("p_VFD" + std::to_string(drive) + "_Power").c_str()); };
  auto get = [&](int drive, const char* item) { return GP(name(drive, item).c_str()); };
  auto set = [&](int drive, const char* item, double value) { PlantSP(name(drive, item).c_str(), value); };

  // Smoothed drive power, changed every 51st step.
  for (int drive : {1, 2}) {
    IncParameter(name(drive, "Aver_timer").c_str(), 1, 200);
    if (get(drive, "Aver_timer") > 50) {
      set(drive, "Aver_timer", 0);
      set(drive, "Aver", (power(drive) + get(drive, "Aver")) / 2);
    }
  }
  // Running time: about one unit per minute at the 200 ms step, up to 1000.
  if (IsOn("s_sw_pump_1")) IncParameter("p_SW_VFD1_RunTime", 0.003333, 1000);
  if (IsOn("s_sw_pump_2")) IncParameter("p_SW_VFD2_RunTime", 0.003333, 1000);
  // Energy through the drive (present power over the whole running time) against full speed.
  for (int drive : {1, 2}) set(drive, "Consum", power(drive) * (get(drive, "RunTime") / 60));
  for (int drive : {1, 2}) set(drive, "Normal", GP("p_pump_power") * (get(drive, "RunTime") / 60));
  for (int drive : {1, 2}) set(drive, "Saved", get(drive, "Normal") - get(drive, "Consum"));
  for (int drive : {1, 2})
    if (get(drive, "Saved") > 0) set(drive, "proc", Ratio(get(drive, "Saved"), get(drive, "Normal")) * 100);
}
