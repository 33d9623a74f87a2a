// Tests of the faults simulation window: its table, the pending choices and their application to the plant.
#include "tests/qtengine/PlantFixture.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "qtengine/CFaultsSimulationWindow.h"
#include "ui_faultssimulationwindow.h"

namespace {

class FaultsWindow : public PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    faults = window->m_pFaultsWindow;
    table = faults->m_pTable;
  }
  std::string Cell(int iRow, int iColumn) {
    const QTableWidgetItem* pItem = table->item(iRow, iColumn);
    return pItem ? pItem->text().toStdString() : "(none)";
  }
  // The Status column from top to bottom.
  std::string Statuses() {
    std::string s;
    for (int i = 0; i < table->rowCount(); ++i) s += Cell(i, 1) + " ";
    return s;
  }

  CFaultsSimulationWindow* faults = nullptr;
  QTableWidget* table = nullptr;
};

}  // namespace

TEST_F(FaultsWindow, AddedFaultsAreNumberedRowsWhoseStatesStartOff) {
  faults->addFault("f_sw_pump1_trip", "SW pump 1 trip");
  faults->addFault("f_cooler1_fouled", "SW cooler 1 fouled");
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(Cell(0, 0), "1.");
  EXPECT_EQ(Cell(1, 0), "2.");
  EXPECT_EQ(Statuses(), "No No ");
  EXPECT_EQ(Cell(1, 2), "SW cooler 1 fouled");
  EXPECT_EQ(table->item(0, 1)->textAlignment(), Qt::AlignCenter);
  EXPECT_TRUE(window->Exists("f_sw_pump1_trip"));
  EXPECT_EQ(S("f_sw_pump1_trip"), 0);
  EXPECT_EQ(faults->windowTitle(), "Faults Simulation");
}

TEST_F(FaultsWindow, ButtonsAndDoubleClicksChangeChoicesAndStartAppliesThemInListOrder) {
  faults->addFault("f_a", "Fault A");
  faults->addFault("f_b", "Fault B");
  faults->addFault("f_b", "Fault B again");  // the same state: the later entry's choice is written last
  window->findChild<QAction*>("actionFaults_Simulation")->trigger();
  ASSERT_TRUE(faults->isVisible());

  // The button labelled "Fault on" is the one named FaultOff_PB, and the other way round.
  table->selectRow(0);
  faults->ui->FaultOff_PB->click();
  EXPECT_EQ(faults->ui->FaultOff_PB->text(), "Fault on");
  EXPECT_EQ(Statuses(), "Yes No No ");
  table->selectRow(1);
  faults->ui->FaultOff_PB->click();
  faults->ui->FaultOn_PB->click();
  EXPECT_EQ(Statuses(), "Yes No No ");
  emit table->cellDoubleClicked(1, 2);  // any column toggles
  emit table->cellDoubleClicked(2, 0);
  emit table->cellDoubleClicked(2, 1);
  EXPECT_EQ(Statuses(), "Yes Yes No ");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table->item(i, 1)->textAlignment(), Qt::AlignCenter) << i;

  faults->ui->Start_PB->click();
  EXPECT_FALSE(faults->isVisible());
  EXPECT_EQ(S("f_a"), 1);
  EXPECT_EQ(S("f_b"), 0);  // written 1 for the second entry, then 0 for the third
  EXPECT_TRUE(faults->m_FaultList[1].m_bStatus);
}

TEST_F(FaultsWindow, ClearAndResetChangeChoicesOnlyUntilTheNextStart) {
  faults->addFault("f_a", "Fault A");
  faults->addFault("f_b", "Fault B");
  faults->setFaultSelected(0, true);
  faults->setFaultSelected(1, true);
  faults->start_Simulation();
  ASSERT_EQ(S("f_a"), 1);

  faults->ResetFaults();  // the applied values stay: opening the window shows them again
  EXPECT_EQ(Statuses(), "No No ");
  faults->loadFaultsStatus();
  EXPECT_EQ(Statuses(), "Yes Yes ");

  faults->ClearAllFaults();
  EXPECT_EQ(Statuses(), "No No ");
  EXPECT_EQ(S("f_a"), 1);  // the plant keeps the fault until the next start
  faults->loadFaultsStatus();
  EXPECT_EQ(Statuses(), "No No ");
  faults->start_Simulation();
  EXPECT_EQ(S("f_a"), 0);
  EXPECT_EQ(S("f_b"), 0);
}

TEST_F(FaultsWindow, EmptyListChangesNothing) {
  const std::map<std::string, double> before = window->Values();
  faults->SetSelectedFaultOn();
  faults->SetSelectedFaultOff();
  faults->ResetFaults();
  faults->ClearAllFaults();
  faults->loadFaultsStatus();
  faults->setFaultSelected(0, true);
  faults->start_Simulation();
  EXPECT_EQ(table->rowCount(), 0);
  EXPECT_EQ(window->Values(), before);
  QComboBox box;
  box.addItem("stale");
  faults->fillFaultsComboBox(&box);
  ASSERT_EQ(box.count(), 1);
  EXPECT_EQ(box.itemText(0), "");
}

// The host and the module reach the faults through the interface.
TEST_F(FaultsWindow, InterfaceChoosesAppliesAndClearsFaults) {
  faults->addFault("f_a", "Fault A");
  faults->addFault("f_b", "Fault B");
  CQtDataTable_Interface* pTable = window.get();
  pTable->SetFaultStatus(1, true);
  pTable->SetFaultStatus(5, true);  // no such fault
  pTable->SetFaultStatus(-1, true);
  EXPECT_EQ(Statuses(), "No Yes ");
  pTable->start_Simulation();
  EXPECT_EQ(S("f_b"), 1);
  pTable->ClearAllFaults();
  EXPECT_EQ(Statuses(), "No No ");
  EXPECT_EQ(S("f_b"), 1);
  faults->setFaultSelected(0, true);  // a pending choice that opening the window replaces
  pTable->ShowFaultsSimulation();
  EXPECT_TRUE(faults->isVisible());
  EXPECT_EQ(Statuses(), "No No ");
}

// A name longer than the record holds is cut and reported once.
TEST_F(FaultsWindow, LongFaultNamesAreCutAndReportedOnce) {
  const std::string sLong(60, 'x');
  faults->addFault(sLong.c_str(), "Long one");
  faults->addFault(sLong.c_str(), "Long one again");
  EXPECT_EQ(std::string(faults->m_FaultList[0].m_szName), std::string(FAULT_NAME_LENGTH, 'x'));
  EXPECT_EQ(S(std::string(FAULT_NAME_LENGTH, 'x').c_str()), 0);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Fault name too long");
}
