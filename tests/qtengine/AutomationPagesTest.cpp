// Tests of the automation system panel's pages and bars on the main window: values shown with each
// field's decimals, unit labels that never change, the clock of the top bar and the alarm button.
#include "tests/qtengine/PlantFixture.h"

#include <cstdlib>
#include <ctime>
#include <limits>

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest/QTest>

#include "widgets/QZirEdit.h"
#include "widgets/QZirPushButton.h"
#include "widgets/QZirTextLamp.h"

namespace {

using AutomationPages = PlantTest;

struct SShownValue {
  const char* szField;
  const char* szState;
  double value;
  const char* szShown;
};

// Each value field shows its parameter with its own decimals: two for the energies and the
// drive-panel read-outs, one for the set-up page's pressure, none for its other settings.
TEST_F(AutomationPages, ValueFieldsShowTheirParametersWithTheirDecimals) {
  const SShownValue rows[] = {
      {"qziredit_2525", "p_VFD1_Hz", 37.26, "37.3"},  // the parameters page's frequency: one decimal
      {"qziredit_2531", "p_SW_VFD1_Consum", 12.3456, "12.35"},
      {"qziredit_2536", "p_SW_VFD2_Saved", 0.5, "0.50"},
      {"qziredit_2537", "p_SW_VFD1_RunTime", 3.14159, "3.1"},
      {"qziredit_2540", "p_SW_VFD2_proc", 45.67, "45.7"},
      {"qziredit_2603", "p_diff_pressure", 0.347, "0.3"},
      {"qziredit_2594", "p_backflush_time", 12.6, "13"},
      {"qziredit_2601", "p_interval_time_left", 23.4, "23"},
      {"qziredit_2610", "p_start_delay_time", 15, "15"},
      {"qziredit_2544", "p_Par1_PID", 16.507, "16.51"},
      {"qziredit_2545", "p_Par1_PID_ref", 49, "49.00"},
  };
  for (const SShownValue& row : rows) SetP(row.szState, row.value);
  for (const SShownValue& row : rows) {
    const auto* field = window->findChild<QZirEdit*>(row.szField);
    ASSERT_NE(field, nullptr) << row.szField;
    EXPECT_EQ(field->text().toStdString(), row.szShown) << row.szField;
  }
}

// The set-up page's unit labels are bound to nothing: they show their first text whatever the
// unit state of the set-up panels says, even the three whose second text is "bar".
TEST_F(AutomationPages, SetupUnitLabelsKeepTheirFirstText) {
  SetS("s_unit", 1);
  Step();
  const std::pair<const char*, const char*> units[] = {{"qzirtextlamp_10", "Hrs"}, {"qzirtextlamp_12", "Min"},
                                                       {"qzirtextlamp_13", "%"},   {"qzirtextlamp_11", "Sec"},
                                                       {"qzirtextlamp_17", "Hrs"}, {"qzirtextlamp_19", "Bar"},
                                                       {"qzirtextlamp_26", "s"}};
  for (const auto& unit : units) {
    const auto* lamp = window->findChild<QZirTextLamp*>(unit.first);
    ASSERT_NE(lamp, nullptr) << unit.first;
    EXPECT_EQ(lamp->text().toStdString(), unit.second) << unit.first;
    EXPECT_EQ(lamp->state(), 0) << unit.first;
  }
  EXPECT_EQ(window->findChild<QZirTextLamp*>("qzirtextlamp_11")->styleSheet(),
            "background-color: rgb(249, 247, 248); color: rgb(0, 0, 0); ");
}

// The top bar's clock shows the local time of the wall clock in the "C" locale's words.
TEST_F(AutomationPages, ClockLabelsShowTheWallClocksLocalTime) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(window->ui->label_Data->text(), "9/24/2020");  // the design's sample until the first step
  EXPECT_EQ(window->ui->label_Hour->text(), "9:33:48 AM");

  std::time_t now = 1600940028;  // 2020-09-24 09:33:48 UTC
  window->SetWallClock([&now] { return now; });
  Step();
  EXPECT_EQ(window->ui->label_Hour->text(), "09:33:48 AM");
  EXPECT_EQ(window->ui->label_Data->text(), "24/09/2020");

  now = 1609448707;  // 2020-12-31 21:05:07 UTC: a 24-hour clock with the half of the day after it
  Step();
  EXPECT_EQ(window->ui->label_Hour->text(), "21:05:07 PM");
  EXPECT_EQ(window->ui->label_Data->text(), "31/12/2020");

  // A time that has no local date keeps the last texts.
  now = std::numeric_limits<std::time_t>::max();
  Step();
  EXPECT_EQ(window->ui->label_Hour->text(), "21:05:07 PM");
  EXPECT_EQ(window->ui->label_Data->text(), "31/12/2020");
}

// Without a common alarm the alarm button and its picture are hidden, so nothing reacts there.
TEST_F(AutomationPages, AlarmButtonAndPictureShowOnlyWithACommonAlarm) {
  Step();
  ASSERT_EQ(S("sCL_Alarm"), 0);
  EXPECT_TRUE(window->ui->bt_Alarm_2->isHidden());
  EXPECT_TRUE(window->ui->label_ViewAlarm->isHidden());
  SetS("sCL_Alarm", 1);
  Step();
  EXPECT_FALSE(window->ui->bt_Alarm_2->isHidden());
  EXPECT_FALSE(window->ui->label_ViewAlarm->isHidden());
}

// The alarm list of the alarm page is the alarm system's table: five columns with their headers,
// the main window's widths and no row header.
TEST_F(AutomationPages, AlarmTableHasItsColumnsWidthsAndNoRowHeader) {
  const QTableWidget* table = window->ui->QDTableWidget_Alarms;
  ASSERT_EQ(table->columnCount(), 5);
  const char* const headers[] = {"No.", "Name", "Started", "Active", "Confirmed"};
  const int widths[] = {65, 507, 220, 100, 100};
  for (int column = 0; column < 5; ++column) {
    EXPECT_EQ(table->horizontalHeaderItem(column)->text(), headers[column]) << column;
    EXPECT_EQ(table->columnWidth(column), widths[column]) << column;
  }
  EXPECT_TRUE(table->verticalHeader()->isHidden());
  EXPECT_EQ(table->rowCount(), 0);
}

// More alarms than the table holds: its scroll bar shows, drawn so that it can be seen (the
// table's white style sheet would draw it white on white).
TEST_F(AutomationPages, AlarmTableShowsAVisibleScrollBarWhenTheAlarmsOutgrowIt) {
  QTableWidget* table = window->ui->QDTableWidget_Alarms;
  for (int i = 0; i < 40; ++i) window->UpdateAlarm(true, ("Alarm " + std::to_string(i)).c_str(), 6);
  ASSERT_EQ(table->rowCount(), 40);
  window->ui->tabWidget->setCurrentWidget(window->ui->tabIAS->parentWidget());
  window->ui->tabWidget_2->setCurrentIndex(3);
  window->show();
  QScrollBar* bar = table->verticalScrollBar();
  QTRY_VERIFY(bar->isVisible());
  EXPECT_GT(bar->maximum(), 0);
  const QImage image = bar->grab().toImage();
  int iShaded = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 235) ++iShaded;
  EXPECT_GT(iShaded, image.width() * image.height() / 2);
}

}  // namespace
