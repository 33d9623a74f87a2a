// Tests of the state store: setting, reading, kinds of names, the not-found rule, queuing for 3D objects.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/datatable/DataTableTestSeams.h"
#include "tests/support/TestSupport.h"

namespace {

// Takes every record the host would take in one frame, as names.
std::vector<std::string> TakeStates(CQtDataTable& table) {
  std::vector<std::string> names;
  for (SChangedStateRecord r = table.PopChangedState(); r.szName[0]; r = table.PopChangedState())
    names.push_back(r.szName);
  return names;
}
std::vector<std::string> TakeParameters(CQtDataTable& table) {
  std::vector<std::string> names;
  for (SChangedParameterRecord r = table.PopChangedParameter(); r.szName[0]; r = table.PopChangedParameter())
    names.push_back(r.szName);
  return names;
}

class CQtDataTableStore : public ::testing::Test {
 protected:
  void SetUp() override {
    seams.InstallOn(table);
    TakeRecordedBoxes();
  }
  CTestDataTable table;
  CRecordingSeams seams;
};

TEST_F(CQtDataTableStore, StatesReadBackCutTowardZeroAndParametersUnchanged) {
  const struct {
    double dStored;
    int iState;
  } cases[] = {{2.9, 2}, {-1.5, -1}, {0.4, 0}, {-0.9, 0}, {1750.0, 1750}};
  for (const auto& c : cases) {
    table.SP("p_value", c.dStored, true, false, false);
    EXPECT_EQ(table.GS("p_value"), c.iState) << c.dStored;
    EXPECT_EQ(table.GP("p_value"), c.dStored);
  }
  // One name is one entry, whichever operation reads it.
  table.SS("s_unit", 3, true, false, false, false);
  EXPECT_EQ(table.GP("s_unit"), 3.0);
  EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(CQtDataTableStore, NewStateGetsARowAndRefreshButIsNotQueued) {
  table.Tie("v01", "V_SW_01");
  table.SS("v01", 1, true, false, false, false);
  ASSERT_EQ(seams.rows.size(), 1u);
  EXPECT_EQ(seams.rows[0].sName, "v01");
  EXPECT_EQ(seams.rows[0].sKind, "State");
  EXPECT_EQ(seams.rows[0].iDecimals, 0);
  EXPECT_FALSE(seams.rows[0].bMarkNew);
  ASSERT_EQ(seams.refreshes.size(), 1u);
  EXPECT_EQ(seams.refreshes[0].dValue, 1.0);
  EXPECT_TRUE(seams.refreshes[0].bAlsoPlainWidgets);
  EXPECT_TRUE(TakeStates(table).empty());

  // Setting the same value again changes nothing at all.
  table.SS("v01", 1, true, false, false, false);
  EXPECT_EQ(seams.rows.size(), 1u);
  EXPECT_TRUE(seams.updates.empty());
  EXPECT_EQ(seams.refreshes.size(), 1u);
  EXPECT_TRUE(TakeStates(table).empty());

  // A real change updates the row, refreshes with the caller's flag and queues the state.
  table.SS("v01", 0, false, false, false, false);
  ASSERT_EQ(seams.updates.size(), 1u);
  EXPECT_EQ(seams.updates[0], std::make_pair(std::string("v01"), 0));
  ASSERT_EQ(seams.refreshes.size(), 2u);
  EXPECT_FALSE(seams.refreshes[1].bAlsoPlainWidgets);
  EXPECT_EQ(TakeStates(table), std::vector<std::string>{"v01"});
}

// The view puts a row added while it sorts in its place: the table neither switches sorting off and
// on again (which sorts the whole view) nor rebuilds the row index for it.
TEST_F(CQtDataTableStore, RowAddedWhileSortingIsMarkedAndSortsNothing) {
  seams.bSorting = true;
  table.SS("s_late", 1, true, false, false, false);
  table.SP("p_late", 2.5, true, false, false);
  ASSERT_EQ(seams.rows.size(), 2u);
  EXPECT_TRUE(seams.rows[0].bMarkNew);
  EXPECT_EQ(seams.rows[1].sKind, "Parameter");
  EXPECT_EQ(seams.rows[1].iDecimals, 4);
  EXPECT_TRUE(seams.rows[1].bMarkNew);
  EXPECT_TRUE(seams.bSorting);
  EXPECT_EQ(seams.iSortingSwitches, 0);
  EXPECT_EQ(seams.iRebuilds, 0);

  // noTableRow: no row, yet the parameter is a parameter.
  table.SP("p_hidden", 1.0, true, false, true);
  EXPECT_EQ(seams.rows.size(), 2u);
  EXPECT_TRUE(table.IsParameter("p_hidden"));
}

TEST_F(CQtDataTableStore, ChangesFrom3DAreLoggedForDescribedOnOffStatesAndNotQueued) {
  table.SS("v01", 0, "Sea chest 1 suction valve", "V_SW_01", true);
  table.SS("v02", 0, true, false, false, false);
  table.Tie("v02", "V_SW_02");  // tied but not described

  table.SS("v01", 1, true, true, false, false);
  table.SS("v01", 2, true, true, false, false);
  table.SS("v01", 0, true, true, false, false);
  table.SS("v02", 1, true, true, false, false);
  ASSERT_EQ(seams.log.size(), 2u);
  EXPECT_EQ(seams.log[0].sText, "Sea chest 1 suction valve state changed to On");
  EXPECT_EQ(seams.log[0].iKind, 3);
  EXPECT_EQ(seams.log[1].sText, "Sea chest 1 suction valve state changed to Off");
  EXPECT_TRUE(TakeStates(table).empty());
  EXPECT_TRUE(TakeParameters(table).empty());

  // Parameters are never logged.
  table.SP("p_FW_3way_pos", 0.0, "FW three-way valve position", true);
  table.SP("p_FW_3way_pos", 1.0, true, true, false);
  EXPECT_EQ(seams.log.size(), 2u);
}

TEST_F(CQtDataTableStore, SliderStateTiedTo3DObjectsIsQueuedAsParameter) {
  table.SS("i_window_pos", 1350, true, false, false, false);
  table.MarkSlider("i_window_pos");
  table.Tie("i_window_pos", "SLD_WINDOW");
  table.SS("i_window_pos", 1200, true, false, false, false);
  EXPECT_TRUE(TakeStates(table).empty());
  EXPECT_EQ(TakeParameters(table), std::vector<std::string>{"i_window_pos"});
}

TEST_F(CQtDataTableStore, DescribedSetAddsASecondRowForAnExistingName) {
  table.SS("s_backflush", 0, true, false, false, false);
  table.SS("s_backflush", 0, "Cooler back-flushing", nullptr, true);
  ASSERT_EQ(seams.rows.size(), 2u);
  EXPECT_EQ(seams.rows[1].sName, "s_backflush");
  EXPECT_EQ(table.m_mapDescriptions["s_backflush"], "Cooler back-flushing");
  EXPECT_EQ(table.m_map3DObjects.count("s_backflush"), 0u);  // a null object name leaves the map alone
}

TEST_F(CQtDataTableStore, MissingNameWarnsOnceAndIsCreatedAsState) {
  EXPECT_EQ(table.GP("p_Par2_PID_ref"), 0.0);
  EXPECT_EQ(table.GP("p_Par2_PID_ref"), 0.0);
  ASSERT_EQ(seams.boxes.size(), 1u);
  EXPECT_EQ(seams.boxes[0].sTitle, "GP(\"p_Par2_PID_ref\") error");
  EXPECT_EQ(seams.boxes[0].sText,
            "Parameter 'p_Par2_PID_ref' not found in the QDataTable!\n"
            "Please check the name or set a value for this parameter in InitVar().");
  EXPECT_EQ(seams.boxes[0].eButton, DATATABLE_BOX_IGNORE);
  EXPECT_TRUE(table.IsState("p_Par2_PID_ref"));
  EXPECT_FALSE(table.IsParameter("p_Par2_PID_ref"));
  EXPECT_TRUE(seams.rows.empty());
  EXPECT_TRUE(seams.refreshes.empty());

  EXPECT_EQ(table.GS("s_nowhere"), 0);
  ASSERT_EQ(seams.boxes.size(), 2u);
  EXPECT_EQ(seams.boxes[1].sTitle, "GS(\"s_nowhere\") error");
  EXPECT_EQ(seams.boxes[1].sText,
            "State 's_nowhere' not found in the QDataTable!\n"
            "Please check the name or set a value for this state in InitVar().");

  // Silent reads and a table told not to warn create the name without a box.
  EXPECT_EQ(table.GS("s_silent", true), 0);
  table.SetDoNotShowNotFoundMessages();
  EXPECT_EQ(table.GP("p_quiet"), 0.0);
  EXPECT_EQ(seams.boxes.size(), 2u);
  EXPECT_TRUE(table.Exists("s_silent"));
  EXPECT_TRUE(table.Exists("p_quiet"));
}

// The box runs a nested event loop in which the plant's timer reads the same name again.
TEST_F(CQtDataTableStore, MissingNameReadAgainWhileItsBoxIsOpenWarnsOnce) {
  int iNestedReads = 0;
  seams.onBox = [&] {
    for (; iNestedReads < 3; ++iNestedReads) table.GS("s_typo");
  };
  table.GS("s_typo");
  EXPECT_EQ(iNestedReads, 3);
  EXPECT_EQ(seams.boxes.size(), 1u);
}

TEST(CQtDataTableStoreWithoutWindow, MissingNameWarnsThroughThePlatformBox) {
  TakeRecordedBoxes();
  CTestDataTable table;  // no seams: the platform's box, recorded by the test policy
  table.SS("v01", 1, true, false, false, false);
  EXPECT_EQ(table.GS("v01"), 1);
  table.GS("v99");
  table.GS("v99");
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "GS(\"v99\") error");
  EXPECT_EQ(table.GetStatesCount(), 2);
}

TEST(CQtDataTableStoreWithoutWindow, NamesAddedOnAnotherThreadAreFoundWhileReadsGoOn) {
  CTestDataTable table;
  table.SP("", 0.5, true, false, false);  // the empty name is a name like any other
  const std::string sLong = std::string(3000, 'L') + "_end";
  table.SP(sLong.c_str(), 7.25, true, false, false);
  for (int i = 0; i < 50; ++i) table.SP(("base_" + std::to_string(i)).c_str(), i, true, false, false);

  // The other thread adds enough names to grow the table's index several times over, and says
  // how many it has added; this thread reads the first names and those added so far meanwhile.
  constexpr int ADDED = 4000;
  std::atomic<int> iAdded{0};
  std::thread writer([&] {
    for (int i = 0; i < ADDED; ++i) {
      table.SP(("added_" + std::to_string(i)).c_str(), i, true, false, false);
      iAdded.store(i + 1);
    }
  });
  for (int round = 0; iAdded.load() < ADDED; ++round) {
    ASSERT_EQ(table.GP(("base_" + std::to_string(round % 50)).c_str(), true), round % 50);
    const int iSeen = iAdded.load();
    if (iSeen > 0) {
      ASSERT_EQ(table.GP(("added_" + std::to_string(round % iSeen)).c_str(), true), round % iSeen);
    }
  }
  writer.join();
  for (int i = 0; i < ADDED; ++i) ASSERT_EQ(table.GP(("added_" + std::to_string(i)).c_str(), true), i);
  EXPECT_EQ(table.GP("", true), 0.5);
  EXPECT_EQ(table.GP(sLong.c_str(), true), 7.25);
  EXPECT_FALSE(table.Exists((std::string(3000, 'L') + "_enD").c_str()));
  EXPECT_EQ(table.GetStatesCount(), 2 + 50 + ADDED);  // every read found its name: none was added
}

TEST_F(CQtDataTableStore, KindsOfNamesComeFromTheirSets) {
  table.AddButton("bt_pp1_auto_on");
  EXPECT_TRUE(table.IsButton("bt_pp1_auto_on"));
  EXPECT_TRUE(table.IsState("bt_pp1_auto_on"));
  EXPECT_EQ(table.GS("bt_pp1_auto_on"), 0);
  // A name that only looks like a parameter is not one.
  table.SS("p_looks_like_parameter", 1, true, false, false, false);
  EXPECT_FALSE(table.IsParameter("p_looks_like_parameter"));
  // Queries never create names.
  EXPECT_FALSE(table.Exists("v77"));
  EXPECT_FALSE(table.IsState("v77"));
  EXPECT_FALSE(table.IsSlider("v77"));
  EXPECT_FALSE(table.Exists("v77"));
  EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(CQtDataTableStore, TableCellsAreParametersNamedByRowAndColumn) {
  table.SetTableParameter("p_HeatCalc_Table", 3, 2, 1.5);
  EXPECT_EQ(table.GetTableParameter("p_HeatCalc_Table", 3, 2), 1.5);
  EXPECT_TRUE(table.IsParameter("p_HeatCalc_Table_3_2"));
  table.SetTableParameterDescribed("p_HeatCalc_Table", 10, 0, 2.0, "Heat of cooler 1");
  EXPECT_EQ(table.GP("p_HeatCalc_Table_10_0", true), 2.0);
  EXPECT_EQ(table.m_mapDescriptions["p_HeatCalc_Table_10_0"], "Heat of cooler 1");
}

TEST_F(CQtDataTableStore, ExchangedValueIsQueuedEvenWhenUnchanged) {
  table.SP("p_pp1_dpres", 2.0, true, false, false);
  table.Tie("p_pp1_dpres", "G_PP1_DPRES_NEEDLE");
  table.SS("v11", 1, true, false, false, false);
  table.Tie("v11", "V_SW_11");
  table.ApplyExchangedValue("p_pp1_dpres", 2.0, true);
  table.ApplyExchangedValue("v11", 1.0, true);
  table.ApplyExchangedValue("s_new_from_master", 4.0, true);  // no row for a new name
  EXPECT_EQ(TakeParameters(table), std::vector<std::string>{"p_pp1_dpres"});
  EXPECT_EQ(TakeStates(table), std::vector<std::string>{"v11"});
  EXPECT_EQ(table.GS("s_new_from_master"), 4);
  EXPECT_EQ(seams.rows.size(), 2u);
}

}  // namespace
