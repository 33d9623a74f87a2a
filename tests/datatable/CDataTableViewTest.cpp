// Tests of the state table view: rows and colours, updates put off while hidden, sorting, search, copy.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>

#include "tests/datatable/DataTableTestWindow.h"
#include "tests/support/TestSupport.h"

namespace {

class CDataTableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sFile = MakeTempDir() + "/Plant.xls";
    std::ofstream(sFile, std::ios::binary) << "NAME\tDESCRIPTION\t3D_OBJECT\t3D_2ND_OBJECT\r\n\t\r\n"
                                              "v01\tSea chest valve\tV_A\tV_B\r\nv02\tOther valve\tV_C\t\r\n";
    window.initVar = [this] {
      window.SS("v01", 0, true, false, false, false);
      window.SS("v02", 0, true, false, false, false);
      window.SS("s_pump", 1, true, false, false, false);
      window.SP("p_flow", 2.5, true, false, false);
      window.SP("p_big", 10, true, false, false);
      window.SP("p_small", 9, true, false, false);
    };
    window.Start(sFile.c_str());
    window.show();
    table = window.pStateTable;
  }

  int Row(const char* szName) { return window.GetTableRow(szName); }
  std::string Cell(const char* szName, int iColumn) { return CellText(table, Row(szName), iColumn); }
  std::string Color(const char* szName, int iColumn) { return CellColor(table, Row(szName), iColumn); }

  CTestMainWindow window;
  QTableWidget* table = nullptr;
};

TEST_F(CDataTableViewTest, RowsShowValueKindObjectsAndDescription) {
  EXPECT_EQ(Cell("v01", 0), "v01");
  EXPECT_EQ(Cell("v01", 1), "0");
  EXPECT_EQ(Cell("v01", 2), "State");
  EXPECT_EQ(Cell("v01", 3), "V_A/V_B");
  EXPECT_EQ(Cell("v01", 4), "Sea chest valve");
  EXPECT_EQ(Cell("v02", 3), "V_C");
  EXPECT_EQ(Cell("s_pump", 1), "1");
  EXPECT_EQ(Cell("p_flow", 1), "2.5000");
  EXPECT_EQ(Cell("p_flow", 2), "Parameter");
  EXPECT_EQ(Cell("led_AG_DG", 4), "Alarm Group - DG");
  // Names of the start are black; the name, value and kind cells cannot be edited, the others can.
  EXPECT_EQ(Color("s_pump", 0), "black");
  for (int c : {0, 1, 2}) EXPECT_FALSE(table->item(Row("s_pump"), c)->flags() & Qt::ItemIsEditable) << c;
  for (int c : {3, 4}) EXPECT_TRUE(table->item(Row("s_pump"), c)->flags() & Qt::ItemIsEditable) << c;

  // A name that comes while the view sorts is red; an updated value blue.
  window.SS("s_late", 1, true, false, false, false);
  ASSERT_GE(Row("s_late"), 0);
  EXPECT_EQ(Color("s_late", 0), "red");
  EXPECT_EQ(Color("s_pump", 1), "black");
  window.SS("s_pump", 0, true, false, false, false);
  EXPECT_EQ(Cell("s_pump", 1), "0");
  EXPECT_EQ(Color("s_pump", 1), "blue");
  window.SP("p_flow", 3.25, true, false, false);
  EXPECT_EQ(Cell("p_flow", 1), "3.2500");

  // A 3D object the host did not find is marked red, and black again.
  window.MarkObjectRow("V_A", true);
  EXPECT_EQ(Color("v01", 3), "red");
  window.MarkObjectRow("V_A", false);
  EXPECT_EQ(Color("v01", 3), "black");
}

TEST_F(CDataTableViewTest, SortsAsTextWithoutRegardToCase) {
  window.SS("alpha", 0, true, false, false, false);
  window.SS("Bravo", 0, true, false, false, false);
  window.SS("charlie", 0, true, false, false, false);
  EXPECT_LT(Row("alpha"), Row("Bravo"));
  EXPECT_LT(Row("Bravo"), Row("charlie"));

  table->sortItems(1, Qt::AscendingOrder);
  EXPECT_LT(Row("p_big"), Row("p_small"));  // "10.0000" before "9.0000"

  // The user sorts by another column: updates still reach the row of their name.
  table->sortItems(2, Qt::DescendingOrder);
  window.SP("p_small", 8, true, false, false);
  EXPECT_EQ(Cell("p_small", 0), "p_small");
  EXPECT_EQ(Cell("p_small", 1), "8.0000");
}

// A burst of new names (a peer's datagrams, a run that creates names) goes into the sorted view one
// insertion each: the model never reorders its rows (a sort, or the widget moving a row it finds
// out of place, would announce a new layout), and every name is found in its row, in order.
TEST_F(CDataTableViewTest, ABurstOfNewNamesIsInsertedInPlaceWithoutSorting) {
  int iLayouts = 0;
  QObject::connect(table->model(), &QAbstractItemModel::layoutChanged, [&] { ++iLayouts; });
  std::vector<std::string> names;
  for (int i = 0; i < 1500; ++i) {
    // Scrambled, in both cases, with equal texts apart from case.
    const int n = (i * 7919) % 1500;
    names.push_back((n % 3 ? "s_Burst" : "S_BURST") + std::to_string(n) + (n % 2 ? "_a" : "_B"));
    if (n % 5)
      window.SS(names.back().c_str(), n, true, false, false, false);
    else
      window.SP(names.back().c_str(), n + 0.5, true, false, false);
  }
  EXPECT_EQ(iLayouts, 0);
  EXPECT_TRUE(table->isSortingEnabled());
  for (const std::string& sName : names) {
    ASSERT_EQ(Cell(sName.c_str(), 0), sName);
    EXPECT_EQ(Color(sName.c_str(), 0), "red");
  }
  for (int r = 1; r < table->rowCount(); ++r) ASSERT_FALSE(*table->item(r, 0) < *table->item(r - 1, 0)) << r;

  // The user's own order holds as well: by kind, descending.
  table->sortItems(2, Qt::DescendingOrder);
  iLayouts = 0;
  window.SP("p_late", 1, true, false, false);
  window.SS("s_late", 1, true, false, false, false);
  EXPECT_EQ(iLayouts, 0);
  EXPECT_EQ(Cell("p_late", 0), "p_late");
  for (int r = 1; r < table->rowCount(); ++r) ASSERT_FALSE(*table->item(r - 1, 2) < *table->item(r, 2)) << r;
}

TEST_F(CDataTableViewTest, ValuesChangedWhileHiddenShowAtTheNextVisibleUpdate) {
  window.hide();
  window.SS("s_pump", 5, true, false, false, false);
  window.SP("p_flow", 4, true, false, false);
  EXPECT_EQ(Cell("s_pump", 1), "1");
  EXPECT_EQ(Cell("p_flow", 1), "2.5000");

  window.show();
  window.SS("v01", 1, true, false, false, false);
  EXPECT_EQ(Cell("s_pump", 1), "5");
  EXPECT_EQ(Color("s_pump", 1), "blue");
  EXPECT_EQ(Cell("p_flow", 1), "4.0000");
  EXPECT_EQ(Cell("v01", 1), "1");

  // The automation-system panel alone keeps the values up to date as well.
  window.hide();
  window.bIASVisible = true;
  window.SS("s_pump", 6, true, false, false, false);
  EXPECT_EQ(Cell("s_pump", 1), "6");
}

TEST_F(CDataTableViewTest, SearchMovesThroughTheMatchesAndWraps) {
  window.FindInTable("p_");
  QTableWidgetItem* pFirst = table->currentItem();
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->text().left(2), "p_");
  window.FindInTable("p_");
  QTableWidgetItem* pSecond = table->currentItem();
  window.FindInTable("p_");
  QTableWidgetItem* pThird = table->currentItem();
  EXPECT_NE(pSecond, pFirst);
  EXPECT_NE(pThird, pFirst);
  EXPECT_NE(pThird, pSecond);
  window.FindInTable("p_");  // three names begin with "p_": back to the first
  EXPECT_EQ(table->currentItem(), pFirst);

  // Another text (in another case) starts over; empty or unmatched texts change nothing.
  window.FindInTable("SEA");
  EXPECT_EQ(table->currentItem()->text(), "Sea chest valve");
  window.FindInTable("");
  window.FindInTable("no such cell");
  EXPECT_EQ(table->currentItem()->text(), "Sea chest valve");
}

TEST(CDataTableViewClipboard, CopyPutsTheTextOnTheClipboard) {
  CQtDataTable::CopyToClipboard(
      "V_SW_01 at 20 \xB0"
      "C");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "V_SW_01 at 20 \xC2\xB0"
            "C");
  CQtDataTable::CopyToClipboard(nullptr);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "V_SW_01 at 20 \xC2\xB0"
            "C");
}

}  // namespace
