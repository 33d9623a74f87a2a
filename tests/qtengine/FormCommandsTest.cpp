// Tests of the form's own buttons and fields reaching the main window's slots by their names: the
// automation system's page buttons and menu, the alarm list's confirm button, the set-up panels opened
// from the main page with their entry fields, and the entry and find fields of the other pages.
#include "tests/qtengine/PlantFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "qtengine/CEventLogWindow.h"
#include "widgets/QZirEdit.h"
#include "widgets/QZirPushButton.h"
#include "widgets/QZirTextLamp.h"

namespace {

class FormCommands : public PlantTest {
 protected:
  // A click as the trainee makes it, through the widget's own signals.
  static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // Text typed into a bound entry field (found by the name the binding gives it), then Return.
  void Enter(const char* szObjectName, const QString& text) {
    QLineEdit* edit = window->findChild<QLineEdit*>(szObjectName);
    ASSERT_NE(edit, nullptr) << szObjectName;
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QString ActiveMenuEntry() {
    QString sActive;
    for (const QZirPushButton* entry : window->ui->widget_Menu->findChildren<QZirPushButton*>())
      if (entry->active()) sActive += entry->objectName();
    return sActive;
  }
};

// Each row: the button clicked, then the page shown at once, the menu column's place once the
// plant has moved it, and the one active menu entry. The rows run in order, each from the last.
TEST_F(FormCommands, PageButtonsChooseThePagesTheMenuAndTheActiveEntry) {
  SetS("sCL_Alarm", 1);  // the alarm button shows only with a common alarm
  Step();
  QZirPushButton* const sea = window->ui->bt_SeaWater;
  QZirPushButton* const alarm = window->ui->bt_Alarm_2;
  QZirPushButton* const menu = window->ui->bt_Menu;
  const struct {
    QZirPushButton* button;
    int iPage;
    int iMenuX;
    const char* szActive;
  } rows[] = {
      {menu, 0, 1050, "bt_Menu_Start"},
      {menu, 0, 1050, "bt_Menu_Start"},  // again: no change
      {window->ui->bt_Menu_Saving, 1, 1350, "bt_Menu_Saving"},
      {alarm, 3, 1350, "bt_Menu_Saving"},  // the page changes, the active entry does not
      {menu, 3, 1050, "bt_Menu_Saving"},
      {sea, 0, 1050, "bt_Menu_Saving"},  // the column stays open
      {window->ui->bt_Menu_System, 4, 1350, "bt_Menu_System"},
      {window->ui->bt_Menu_History, 3, 1350, "bt_Menu_History"},
      {menu, 3, 1050, "bt_Menu_History"},
      {window->ui->bt_Menu_Manual, 2, 1350, "bt_Menu_Manual"},
      {menu, 2, 1050, "bt_Menu_Manual"},
      {window->ui->bt_Menu_Manual, 2, 1350, "bt_Menu_Manual"},  // the active entry closes the column
      {window->ui->bt_Menu_Start, 0, 1350, "bt_Menu_Start"},
  };
  int iRow = 0;
  for (const auto& row : rows) {
    Click(row.button);
    EXPECT_EQ(window->ui->tabWidget_2->currentIndex(), row.iPage) << "row " << iRow;
    const int iBefore = window->ui->widget_Menu->x();
    Step();
    // The column covers half the remaining way per step, then settles.
    EXPECT_EQ(window->ui->widget_Menu->x(), (iBefore + row.iMenuX) / 2) << "row " << iRow;
    Step(60);
    EXPECT_EQ(window->ui->widget_Menu->pos(), QPoint(row.iMenuX, 0)) << "row " << iRow;
    EXPECT_EQ(ActiveMenuEntry(), row.szActive) << "row " << iRow;
    EXPECT_EQ(window->ui->label_SW_Cooling->isHidden(), row.iPage != 0) << "row " << iRow;
    ++iRow;
  }
  EXPECT_TRUE(window->ui->bt_Menu_Start->isChecked());
  EXPECT_FALSE(window->ui->bt_Menu_Manual->isChecked());
}

// An alarm in the list is confirmed through the page's confirm button; once it has also ended, the
// next confirmation takes it off the list.
TEST_F(FormCommands, AlarmConfirmButtonConfirmsTheListedAlarms) {
  const QTableWidget* list = window->ui->QDTableWidget_Alarms;
  window->SetAlarm(true, "SW pump 1 trip", 3);
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_EQ(list->item(0, 0)->text(), "1.");
  EXPECT_EQ(list->item(0, 1)->text(), "SW pump 1 trip");
  EXPECT_EQ(list->item(0, 3)->text(), "Yes");
  EXPECT_EQ(list->item(0, 4)->text(), "No");

  Click(window->ui->bt_Alarm_Confirm);
  ASSERT_EQ(list->rowCount(), 1);  // still active: it stays, confirmed
  EXPECT_EQ(list->item(0, 4)->text(), "Yes");
  EXPECT_EQ(S("bt_SeaWater"), 0);  // the button's own state, back to 0 after the release

  window->SetAlarm(false, "SW pump 1 trip", 3);
  Click(window->ui->bt_Alarm_Confirm);
  EXPECT_EQ(list->rowCount(), 0);
  Click(window->ui->bt_History);  // does nothing
  EXPECT_EQ(list->rowCount(), 0);
}

// The three tiles of the main page open the control loop panel for their loop: caption, unit,
// unit lamps, the loop's plot; an entry edit reaches the loop at the next tick; CLOSE puts the
// panel back on its page.
TEST_F(FormCommands, LoopTilesOpenTheControlLoopPanelForTheirLoop) {
  const struct {
    QZirPushButton* tile;
    int iLoop;
    const char* szCaption;
    const char* szUnit;
    QWidget* plot;
  } loops[] = {{window->ui->bt_Parametr1, 1, "FW 3 Way Valve TT", "°C", window->ui->wykres_TrendFlow1},
               {window->ui->bt_Parametr2, 2, "SW Pump Out PT", "bar", window->ui->wykres_TrendFlow2},
               {window->ui->bt_Parametr3, 3, "SW Cooler Out TT", "°C", window->ui->wykres_TrendFlow3}};
  QWidget* panel = window->ui->Setup_Window;
  for (const auto& loop : loops) {
    window->ui->tabWidget_3->setCurrentIndex(3);
    Click(loop.tile);
    ASSERT_TRUE(panel->isWindow()) << loop.iLoop;
    EXPECT_EQ(window->ui->t_PopUp_Name->text().toStdString(), loop.szCaption);
    EXPECT_EQ(window->ui->t_PopUp_Unit->text().toStdString(), loop.szUnit);
    EXPECT_EQ(window->ui->qzirtextlamp_6->text().toStdString(), loop.szUnit);
    EXPECT_EQ(window->ui->tabWidget_3->currentIndex(), 1);  // the "PID" page
    Step();
    for (QWidget* plot :
         {window->ui->wykres_TrendFlow1, window->ui->wykres_TrendFlow2, window->ui->wykres_TrendFlow3})
      EXPECT_EQ(plot->isHidden(), plot != loop.plot) << loop.iLoop << " " << plot->objectName().toStdString();

    // The reference typed into the "PID" page reaches the loop at the next tick.
    const std::string sReference = "p_Par" + std::to_string(loop.iLoop) + "_Reference";
    Enter("_p_PopUp_Reference", "33.5");
    EXPECT_EQ(P("p_PopUp_Reference"), 33.5);
    Step();
    EXPECT_EQ(P(sReference.c_str()), 33.5) << loop.iLoop;

    Click(window->ui->exitBtn_1);
    EXPECT_FALSE(panel->isWindow());
    EXPECT_EQ(panel->parentWidget(), window->ui->tab_4);
    EXPECT_EQ(panel->pos(), QPoint(20, 10));
    EXPECT_EQ(S("s_ClickedWindow"), 0);
  }
  // Closed, the trend page shows the third plot again.
  Step();
  EXPECT_FALSE(window->ui->wykres_TrendFlow3->isHidden());
}

// The pump drive panel opens from the plant picture on the page it last showed; its entry fields
// set the drives' parameters, its display fields take no typing.
TEST_F(FormCommands, PumpDrivePanelEditsTheDrivesParameters) {
  window->ui->tabWidget_5->setCurrentIndex(1);
  Click(window->ui->bt_General);
  ASSERT_TRUE(window->ui->Setup_Window_2->isWindow());
  EXPECT_EQ(window->ui->tabWidget_5->currentIndex(), 1);
  Click(window->ui->bt_Setup);
  EXPECT_EQ(window->ui->tabWidget_5->currentIndex(), 2);

  Enter("_p_VFD_minSpeed", "35.5");
  EXPECT_EQ(P("p_VFD_minSpeed"), 35.5);
  EXPECT_EQ(window->findChild<QLineEdit*>("_p_VFD_minSpeed")->text(), "35.5");
  Enter("_p_VFD1_Duty", "oops");
  EXPECT_EQ(P("p_VFD1_Duty"), 0);  // no number: 0

  Click(window->ui->exitBtn_2);
  EXPECT_FALSE(window->ui->Setup_Window_2->isWindow());
  EXPECT_EQ(window->ui->Setup_Window_2->pos(), QPoint(590, 10));
}

// The variables page's edit box makes its state from the typed number's whole part.
TEST_F(FormCommands, VariablesEditBoxMakesItsStateFromTheWholePart) {
  ASSERT_EQ(window->Values().count("d003"), 0u);
  Enter("_d003", "3.7");
  EXPECT_EQ(window->Values().count("d003"), 1u);
  EXPECT_EQ(S("d003"), 3);
  EXPECT_EQ(window->findChild<QLineEdit*>("_d003")->text(), "3");
}

// The find field moves the current cell through the cells that begin with its text, any column,
// case not regarded; a changed text starts again at the first match.
TEST_F(FormCommands, FindFieldCyclesThroughTheMatchingCells) {
  QLineEdit* find = window->ui->QDTWFindEdit;
  const QTableWidget* table = window->ui->QDTableWidget;
  auto search = [&](const QString& text) {
    find->setText(text);
    QTest::keyClick(find, Qt::Key_Return);
    const QTableWidgetItem* item = table->currentItem();
    return item ? item->text() : QString();
  };
  // The names beginning with "s_pp2_1" (in the name column, sorted): s_pp2_100_off, s_pp2_100_on.
  EXPECT_EQ(search("S_PP2_1"), "s_pp2_100_off");
  EXPECT_EQ(search("S_PP2_1"), "s_pp2_100_on");
  EXPECT_EQ(search("S_PP2_1"), "s_pp2_100_off");  // after the last, the first again
  EXPECT_EQ(search("s_pp2_100_on"), "s_pp2_100_on");
  const QTableWidgetItem* current = table->currentItem();
  EXPECT_EQ(search("no such cell"), "s_pp2_100_on");  // no match: the current cell stays
  EXPECT_EQ(table->currentItem(), current);
  EXPECT_EQ(search(""), "s_pp2_100_on");
}

// A double click copies a cell's text, except in the "3D_Object" column.
TEST_F(FormCommands, DoubleClickCopiesEveryColumnButTheObjects) {
  QTableWidget* table = window->ui->QDTableWidget;
  QClipboard* clipboard = QGuiApplication::clipboard();
  int iRow = -1;
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, 0) && table->item(row, 0)->text() == "v16") iRow = row;
  ASSERT_GE(iRow, 0);
  for (const int column : {0, 1, 2, 3}) {
    clipboard->setText("before");
    QTableWidgetItem* item = table->item(iRow, column);
    ASSERT_NE(item, nullptr) << column;
    emit table->itemDoubleClicked(item);
    EXPECT_EQ(clipboard->text(), column == 3 ? QString("before") : item->text()) << column;
  }
}

TEST_F(FormCommands, AlarmLogButtonShowsTheEventLogAndTestDoesNothing) {
  const std::map<std::string, double> before = window->Values();
  Click(window->ui->AlarmTest_pushButton);
  EXPECT_EQ(window->Values(), before);
  ASSERT_NE(window->m_pEventLogWindow, nullptr);
  EXPECT_FALSE(window->m_pEventLogWindow->isVisible());
  Click(window->ui->AlarmLog_pushButton);
  EXPECT_TRUE(window->m_pEventLogWindow->isVisible());
  Click(window->ui->AlarmLog_pushButton);
  EXPECT_TRUE(window->m_pEventLogWindow->isVisible());
  window->m_pEventLogWindow->hide();
}

// The basis boxes of the heat balance and the pump data boxes set their parameters, which the
// next plant step works with.
TEST_F(FormCommands, HeatAndPumpBoxesSetTheirParameters) {
  Enter("_p_me_power", "9000");
  EXPECT_EQ(P("p_me_power"), 9000);
  Step();
  EXPECT_EQ(window->ui->tableWidget_hours->item(0, 0)->text(), "2935");  // 9000 x 0.32614, rounded
  Enter("_p_glob_sp_fw_temp", "x");
  EXPECT_EQ(P("p_glob_sp_fw_temp"), 0);

  Enter("_p_pump_head", "22.55");
  EXPECT_EQ(P("p_pump_head"), 22.55);
  EXPECT_EQ(window->findChild<QLineEdit*>("_p_pump_head")->text(), "22.55");
  Enter("_p_pump_rpm", "1500 rpm");
  EXPECT_EQ(P("p_pump_rpm"), 1500);
}

}  // namespace
