// Tests of the heat balance and pump performance pages on the main window: the table and read-outs
// the plant step writes, against the plant's parameters and the pump's affinity laws.
#include "tests/qtengine/PlantFixture.h"

#include <QLineEdit>
#include <QTableWidget>

#include "widgets/QZirEdit.h"

namespace {

using HeatAndPumpPages = PlantTest;

QString Fixed1(double value) { return QString::number(value, 'f', 1); }

TEST_F(HeatAndPumpPages, EveryHeatBalanceCellShowsItsParameterAfterOneStep) {
  const QTableWidget* table = window->ui->tableWidget_hours;
  EXPECT_EQ(table->item(0, 0)->text(), "10");  // the design texts until the first step
  Step();
  for (int column = 0; column < 6; ++column)
    for (int row = 0; row < 27; ++row) {
      const std::string sName = "p_HeatCalc_Table_" + std::to_string(column) + "_" + std::to_string(row);
      const QTableWidgetItem* item = table->item(row, column);
      ASSERT_NE(item, nullptr) << sName;
      EXPECT_EQ(item->text(), QString::number(P(sName.c_str()), 'g', 6)) << sName;
    }
  // Six significant digits: the heat in kcal of the first consumer at the design power.
  EXPECT_EQ(table->item(0, 1)->text(), "2.33878e+06");
  EXPECT_EQ(table->item(0, 0)->text(), "2720");

  // The read-outs with one decimal, the basis boxes with none.
  const std::pair<const QZirEdit*, const char*> readOuts[] = {
      {window->ui->qziredit_2647, "p_total_heat"},
      {window->ui->qziredit_2649, "p_total_flow"},
      {window->ui->qziredit_2648, "p_medium_temp"},
      {window->ui->qziredit_2650, "p_sw_capacity_full_load"},
      {window->ui->qziredit_2651, "p_actual_cool_capacity"}};
  for (const auto& readOut : readOuts)
    EXPECT_EQ(readOut.first->text(), Fixed1(P(readOut.second))) << readOut.second;
  EXPECT_EQ(window->findChild<QLineEdit*>("_p_me_power")->text(), QString::number(P("p_me_power"), 'f', 0));
  EXPECT_EQ(window->findChild<QLineEdit*>("_p_glob_sp_fw_temp")->text(),
            QString::number(P("p_glob_sp_fw_temp"), 'f', 0));
}

// The pump performance read-outs: speed, capacity, head and power scaled by the operating
// frequency over the ship's frequency (once, once, squared, cubed), the 0 Hz row all zero.
TEST_F(HeatAndPumpPages, PumpPerformanceCellsFollowTheAffinityLaws) {
  SetP("p_pump_rpm", 1800);
  SetP("p_pump_capacity", 320);
  SetP("p_pump_head", 24);
  SetP("p_pump_power", 40);
  SetP("p_ship_freq", 60);
  SetP("p_VFD1_Hz", 45);
  window->updateCalculationsAndTrends();  // the plant step's calculations, on drive 1 at 45 Hz
  const double dActual = 45.0 / 60;
  const struct {
    const QZirEdit* field;
    double expected;
  } cells[] = {
      {window->ui->qziredit_2551, 1800},                                    // speed at 60 Hz
      {window->ui->qziredit_2562, 320 * 50.0 / 60},                         // capacity at 50 Hz
      {window->ui->qziredit_2570, 24 * 0.5 * 0.5},                          // head at 30 Hz
      {window->ui->qziredit_2576, 40 * (1 / 3.0) * (1 / 3.0) * (1 / 3.0)},  // power at 20 Hz
      {window->ui->qziredit_2555, 0},                                       // the 0 Hz row
      {window->ui->qziredit_2558, 0},
      {window->ui->qziredit_2568, 0},
      {window->ui->qziredit_2565, 0},
      {window->ui->qziredit_2644, 1800 * dActual},  // the actual row, at drive 1's frequency
      {window->ui->qziredit_2642, 40 * dActual * dActual * dActual},
      {window->ui->qziredit_2646, 45},
  };
  for (const auto& cell : cells)
    EXPECT_EQ(cell.field->text(), Fixed1(cell.expected)) << cell.field->objectName().toStdString();
  EXPECT_EQ(window->ui->qziredit_2555->text(), "0.0");
  EXPECT_EQ(window->findChild<QLineEdit*>("_p_pump_head")->text(), "24.00");
  EXPECT_EQ(window->findChild<QLineEdit*>("_p_pump_rpm")->text(), "1800");
}

}  // namespace
