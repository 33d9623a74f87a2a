// MainWindow: the calculations of each plant step and the main-engine heat balance with its table.
#include "qtengine/MainWindow.h"

#include <cmath>

#include <QTableWidget>

#include "qtengine/HeatBalanceConsumers.h"
#include "qtengine/CMainWindowForm.h"

const SHeatConsumer g_aHeatConsumers[HEAT_CONSUMER_COUNT] = {
    {"MAIN ENGINE SCAVENGE AIR COOLER", 0.32614, 0.011990408, 23.3877902},
    {"MAIN ENGINE LUB OIL COOLER", 0.11391, 0.010791367, 9.076144072},
    {"NO. 1 DIESEL GENERATOR", 0.09952, 0.005995204, 14.27343078},
    {"NO. 2 DIESEL GENERATOR", 0.13909, 0.008393285, 14.24886378},
    {"NO. 3 DIESEL GENERATOR", 0.13909, 0.008393285, 14.24886378},
    {"NO. 4 DIESEL GENERATOR", 0.09952, 0.005995204, 14.27343078},
    {"MGO COOLER", 0.00719, 0.001199041, 5.159071367},
    {"NO. 1 START AIR COMPRESSOR", 0.00719, 0.000959233, 6.448839209},
    {"NO. 2 START AIR COMPRESSOR", 0.00719, 0.000959233, 6.448839209},
    {"SERVICE AIR COMPRESSOR", 0.006, 0.000959233, 5.374032674},
    {"NO. 1 FEED AIR COMPRESSOR FOR NGP", 0.02158, 0.003597122, 5.159071367},
    {"NO. 2 FEED AIR COMPRESSOR FOR NGP", 0.02158, 0.003597122, 5.159071367},
    {"NO. 3 FEED AIR COMPRESSOR FOR NGP", 0.02158, 0.003597122, 5.159071367},
    {"NO. 4 FEED AIR COMPRESSOR FOR NGP", 0.02158, 0.003597122, 5.159071367},
    {"NO. 1 AIR DRYER FOR NGP", 0.0018, 0.002398082, 0.644883921},
    {"NO. 2 AIR DRYER FOR NGP", 0.0018, 0.002398082, 0.644883921},
    {"SELF CONTAINED AIR CONDITION FOR ECR", 0.0036, 0.001798561, 1.719690456},
    {"SELF CONTAINED AIR CONDITION FOR WHEEL HOUSE", 0.00012, 0.000119904, 0.859845228},
    {"SELF CONTAINED AIR CONDITION FOR GALLEY", 0.00012, 0.000119904, 0.859845228},
    {"NO. 1 CHILLER UNIT FOR HVAC", 0.04197, 0.005995204, 6.018916595},
    {"NO. 2 CHILLER UNIT FOR HVAC", 0.04197, 0.005995204, 6.018916595},
    {"NO. 1 PROVISION REFRIGERATION COMPRESSOR ", 0.00132, 0.001199041, 0.945829751},
    {"NO. 2 PROVISION REFRIGERATION COMPRESSOR ", 0.00132, 0.001199041, 0.945829751},
    {"ATMOSPHERIC CONDENSER", 0.29976, 0.008393285, 30.70875814},
    {"OIL COOLER FOR HYDRAULIC CARGO PUMPS", 0.06715, 0.013189448, 4.377393887},
    {"CHILLER UNIT FOR CARGO HOLD", 0.05635, 0.014388489, 3.367727142},
    {"INTERMEDIATE SHAFT BEARING", 0.0006, 0.00059952, 0.859845228}};

namespace {

const char* const HEAT_TABLE = "p_HeatCalc_Table";
constexpr int HEAT_COLUMNS = 6;
constexpr double KCAL_PER_KW = 859.84522785899;
constexpr double SEA_WATER_HEAT_CAPACITY = 4.10265;
// The sea-water temperature rise taken where the real one gives no finite flow: a plant in which
// no cooler cools (its outlet temperature settles on the sea temperature) would need an infinite
// flow; with this rise the flow needed is very large, which asks the pumps for full speed.
constexpr double GUARD_SEA_WATER_RISE = 1.0;

// Nearest integer, an exact half rounded toward positive infinity.
double RoundHalfUp(double value) { return std::floor(value + 0.5); }

}  // namespace

void MainWindow::updateCalculationsAndTrends() {
  updateTrends();
  updatePumpCurve();
  updateHeatBalance();
  updateSpeedDemand();
  refreshHeatBalanceTable();
  updateEnergySaving();
}

void MainWindow::updateHeatBalance() {
  const double dPower = GP("p_me_power");
  const double dSetPoint = GP("p_glob_sp_fw_temp");
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
    SetTableParameter(HEAT_TABLE, 0, row, RoundHalfUp(dPower * g_aHeatConsumers[row].dHeatFactor));
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
    SetTableParameter(HEAT_TABLE, 1, row, GetTableParameter(HEAT_TABLE, 0, row) * KCAL_PER_KW);
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
    SetTableParameter(HEAT_TABLE, 2, row, RoundHalfUp(dPower * g_aHeatConsumers[row].dFlowFactor));
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row) SetTableParameter(HEAT_TABLE, 3, row, dSetPoint);
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
    SetTableParameter(HEAT_TABLE, 4, row, RoundHalfUp(dSetPoint + g_aHeatConsumers[row].dTempRise));
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
    SetTableParameter(HEAT_TABLE, 5, row,
                      GetTableParameter(HEAT_TABLE, 4, row) * GetTableParameter(HEAT_TABLE, 2, row));

  // Totals, summed in the named parameters themselves.
  const struct {
    const char* szTotal;
    int iColumn;
  } totals[] = {{"p_total_heat", 0}, {"p_total_flow", 2}, {"p_medium_temp", 5}};
  for (const auto& total : totals) {
    PlantSP(total.szTotal, 0);
    for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
      PlantSP(total.szTotal, GP(total.szTotal) + GetTableParameter(HEAT_TABLE, total.iColumn, row));
  }
  // The flow-weighted mean outlet temperature; without any flow the water stays at its set point.
  const double dTotalFlow = GP("p_total_flow");
  PlantSP("p_medium_temp", dTotalFlow != 0 ? GP("p_medium_temp") / dTotalFlow : dSetPoint);

  // Sea-water flow that removes the total heat at full load, and at the present load. Every rise
  // that gives a finite flow counts as it is, a negative one too (the demand then stays negative);
  // only where the flow would not be finite is the guard's rise taken.
  const double dHeat = GP("p_total_heat") * 3.6;
  double dFullLoad = dHeat / ((GP("p_SW_Cooler_TT") - GP("p_SW_Temp")) * SEA_WATER_HEAT_CAPACITY);
  if (!std::isfinite(dFullLoad)) dFullLoad = dHeat / (GUARD_SEA_WATER_RISE * SEA_WATER_HEAT_CAPACITY);
  PlantSP("p_sw_capacity_full_load", dFullLoad);
  PlantSP("p_actual_cool_capacity", GP("p_Engine_Load") * GP("p_sw_capacity_full_load") / 100);
}

void MainWindow::refreshHeatBalanceTable() {
  QTableWidget* pTable = ui->tableWidget_hours;
  for (int column = 0; column < HEAT_COLUMNS; ++column)
    for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
      pTable->setItem(
          row, column,
          new QTableWidgetItem(QString::number(GetTableParameter(HEAT_TABLE, column, row), 'g', 6)));
}
