// MainWindow: the calculations of each plant step and the main-engine heat balance with its table.
#include "qtengine/MainWindow.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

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

// The role under which a cell of the heat balance table keeps the value its text shows.
constexpr int HEAT_VALUE_ROLE = Qt::UserRole;

// Whether two values are the same to the bit: 0 and -0 (and NaNs) are shown apart.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The heat balance table's parameter of a cell, its name built once.
const std::string& HeatCellName(int column, int row) {
  static const std::vector<std::string> s_names = [] {
    std::vector<std::string> names;
    for (int c = 0; c < HEAT_COLUMNS; ++c)
      for (int r = 0; r < HEAT_CONSUMER_COUNT; ++r)
        names.push_back(CQtDataTable::TableCellName(HEAT_TABLE, c, r));
    return names;
  }();
  return s_names[column * HEAT_CONSUMER_COUNT + row];
}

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
  double cells[HEAT_COLUMNS][HEAT_CONSUMER_COUNT];
  for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row) {
    const SHeatConsumer& consumer = g_aHeatConsumers[row];
    cells[0][row] = RoundHalfUp(dPower * consumer.dHeatFactor);
    cells[1][row] = cells[0][row] * KCAL_PER_KW;
    cells[2][row] = RoundHalfUp(dPower * consumer.dFlowFactor);
    cells[3][row] = dSetPoint;
    cells[4][row] = RoundHalfUp(dSetPoint + consumer.dTempRise);
    cells[5][row] = cells[4][row] * cells[2][row];
  }
  for (int column = 0; column < HEAT_COLUMNS; ++column)
    for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row)
      PlantSP(HeatCellName(column, row).c_str(), cells[column][row]);

  // Totals, summed in row order.
  const struct {
    const char* szTotal;
    int iColumn;
  } totals[] = {{"p_total_heat", 0}, {"p_total_flow", 2}, {"p_medium_temp", 5}};
  double sums[3];
  for (int i = 0; i < 3; ++i) {
    sums[i] = 0;
    for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row) sums[i] += cells[totals[i].iColumn][row];
  }
  PlantSP("p_total_heat", sums[0]);
  PlantSP("p_total_flow", sums[1]);
  // The flow-weighted mean outlet temperature; without any flow the water stays at its set point.
  PlantSP("p_medium_temp", sums[1] != 0 ? sums[2] / sums[1] : dSetPoint);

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
  // A cell's text is formatted and set only when its value differs from the one it shows: most
  // of them follow the engine's power and the set point, which seldom move.
  QTableWidget* pTable = ui->tableWidget_hours;
  for (int column = 0; column < HEAT_COLUMNS; ++column)
    for (int row = 0; row < HEAT_CONSUMER_COUNT; ++row) {
      const double value = GP(HeatCellName(column, row).c_str());
      QTableWidgetItem* pItem = pTable->item(row, column);
      const QVariant shown = pItem ? pItem->data(HEAT_VALUE_ROLE) : QVariant();
      if (shown.isValid() && SameBits(shown.toDouble(), value)) continue;
      if (!shown.isValid()) {
        // The form's own items (and any other) give way to the balance's.
        pItem = new QTableWidgetItem();
        pTable->setItem(row, column, pItem);
      }
      pItem->setText(QString::number(value, 'g', 6));
      pItem->setData(HEAT_VALUE_ROLE, value);
    }
}
