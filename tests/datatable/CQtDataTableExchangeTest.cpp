// Tests of the data-table files between stations: master and slave exchange, recording, size refusals,
// tables that grow while they exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datatable/DataTableFiles.h"
#include "tests/datatable/DataTableTestSeams.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace DataTableFiles;

namespace {

const char DATA[] = "Data\\Sim";
const char MODULE[] = "Halcora\\Tolvek2D_Module";
const char FILES[] = "Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.";

// A station's table over a folder shared by every station of the test, with its event log recorded.
struct SStation {
  SStation(int iRole, int iSlaves) {
    seams.InstallOn(table);
    table.SetWidgets(nullptr);
    table.SetTableView(nullptr);
    table.SetStationNumbers(iRole, iSlaves);
    table.SetDataPath(DATA);
    table.SetWallClock([this] { return tNow; });
    // Every station holds the same names.
    table.SS("s_pump1", 0, false, false, true, false);
    table.SS("v11", 1, false, false, true, false);
    table.SP("p_temp", 20.5, false, false, true);
  }
  CTestDataTable table;
  CRecordingSeams seams;
  int64_t tNow = 1700000000;
};

std::vector<double> Values(const std::string& sPath) {
  SDataTableFile file;
  EXPECT_TRUE(ParseDataTableFile(ReadFileBytes(sPath), file)) << sPath;
  return file.values;
}

std::string ChangeFile(const std::vector<double>& values) {
  return ComposeDataTableFile(SViewBlock{}, values);
}

class StationExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pDir = std::make_unique<CScopedCurrentDir>(MakeTempDir());
    CQtDataTable::ResetExchangeFirstCalls();
  }
  void TearDown() override {
    CQtDataTable::ResetExchangeFirstCalls();
    m_pDir.reset();
  }
  std::unique_ptr<CScopedCurrentDir> m_pDir;
};

}  // namespace

TEST(DataTableFile, NoChangeMarkAndTimeStampsHaveTheirExactForm) {
  const double d = NoChange();
  unsigned char bytes[8];
  std::memcpy(bytes, &d, 8);
  const unsigned char expected[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0xFF};
  EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
  // 2026-03-05 00:07:09 and 2009-01-01 00:00:00 read as UTC.
  EXPECT_EQ(TimeStamp(1772669229), "2026-03-05_00.07.09");
  EXPECT_EQ(TimeStamp(1230768000), "2009-01-01_00.00.00");
  int64_t t = 0;
  ASSERT_TRUE(TimeStampOfFileName("A_Tolvek2D_Module.DataTable.2026-03-05_00.07.09.dat", t));
  EXPECT_EQ(t, 1772669229);
  EXPECT_FALSE(TimeStampOfFileName("A_Tolvek2D_Module.DataTable.2026-13-05_00.07.09.dat", t));
  EXPECT_FALSE(TimeStampOfFileName("A_Tolvek2D_Module.DataTable.2026-03-05_00.07.09.bak", t));
  EXPECT_EQ(ModuleFilePrefix("Halcora\\Tolvek2D_Module"), "Halcora_Tolvek2D_Module");
  EXPECT_EQ(ModuleFilePrefix("Tolvek2D_Module"), "_Tolvek2D_Module");
  EXPECT_EQ(TwoDigits(5), "05");
  EXPECT_EQ(TwoDigits(399), "399");
}

TEST(DataTableFile, NamesAfterTheValuesAreReadOnlyWhenThereIsOneDistinctNamePerValue) {
  SViewBlock view = {};
  view.iRoom = 3;
  const std::vector<std::string> names = {"v11", "", "s_pump1"};
  const std::string sNamed = ComposeDataTableFile(view, {1, 2, 3}, &names);
  // The head and the values stand where they stand in a file without names.
  EXPECT_EQ(sNamed.compare(0, HEAD_SIZE + 24, ComposeDataTableFile(view, {1, 2, 3})), 0);
  SDataTableFile file;
  ASSERT_TRUE(ParseDataTableFile(sNamed, file));
  EXPECT_EQ(file.view.iRoom, 3);
  EXPECT_EQ(file.values, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(file.names, names);

  const auto Named = [](const std::vector<double>& values, const std::string& sNames, uint64_t iLength) {
    std::string s = ComposeDataTableFile(SViewBlock{}, values) + sNames;
    s.append(reinterpret_cast<const char*>(&iLength), 8);
    return s.append(reinterpret_cast<const char*>(NAMES_MARK), 8);
  };
  struct SCase {
    const char* szWhat;
    std::string sBytes;
  } cases[] = {
      {"a name fewer than values", Named({1, 2}, std::string("a\0", 2), 2)},
      {"a name more than values", Named({1}, std::string("a\0b\0", 4), 4)},
      {"a name twice", Named({1, 2}, std::string("a\0a\0", 4), 4)},
      {"the last name without its zero", Named({1, 2}, std::string("a\0b", 3), 3)},
      {"a length beyond the file", Named({1}, std::string("a\0", 2), 200)},
      {"a length that leaves no whole values", Named({1}, std::string("a\0", 2), 5)},
  };
  for (const SCase& c : cases) EXPECT_FALSE(ParseDataTableFile(c.sBytes, file)) << c.szWhat;
}

TEST_F(StationExchange, MasterPublishesItsViewAndValuesInNameOrderAndReadsEverySlavesChanges) {
  SStation master(150, 3);
  SViewBlock view = {};
  view.iRoom = 7;
  view.iCursorX = 640;
  master.table.SetViewBlock(&view);
  // The first call of the process creates the folder (a later first call would empty it).
  master.table.ExchangeAsMaster(DATA, MODULE);
  // Slaves 00, 02 and 03 each changed one state (order: p_temp, s_pump1, v11).
  const double N = NoChange();
  WriteBytes("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.CHNG_for_MSTR_from_SLV00.dat",
             ChangeFile({N, 1, N}));
  WriteBytes("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.CHNG_for_MSTR_from_SLV02.dat",
             ChangeFile({N, N, 0}));
  WriteBytes("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.CHNG_for_MSTR_from_SLV03.dat",
             ChangeFile({21.5, N, N}));

  EXPECT_EQ(master.table.ExchangeAsMaster(DATA, MODULE), 0);
  EXPECT_EQ(master.table.GS("s_pump1"), 1);
  EXPECT_EQ(master.table.GS("v11"), 0);
  EXPECT_EQ(master.table.GP("p_temp"), 21.5);

  // The snapshot was written before each slave's changes were read, so it lacks the last one.
  SDataTableFile snapshot;
  ASSERT_TRUE(ParseDataTableFile(ReadFileBytes(std::string(FILES) + "MSTRonMSTR.dat"), snapshot));
  EXPECT_EQ(std::memcmp(&snapshot.view, &view, sizeof view), 0);
  EXPECT_EQ(snapshot.values, (std::vector<double>{20.5, 1, 0}));
  EXPECT_TRUE(snapshot.names.empty());
  EXPECT_EQ(fs::file_size(std::string(FILES) + "MSTRonMSTR.dat"), HEAD_SIZE + 3 * sizeof(double));
  EXPECT_TRUE(fs::exists(std::string(FILES) + "CHNG_for_MSTR_from_SLV03_OLD.dat"));

  // Taken once: the same change files again change nothing the master set meanwhile.
  master.table.SS("s_pump1", 0, false, false, true, false);
  master.table.ExchangeAsMaster(DATA, MODULE);
  EXPECT_EQ(master.table.GS("s_pump1"), 0);
}

TEST_F(StationExchange, SlaveTakesTheMastersChangesAndSendsOnlyItsOwnStatesOnce) {
  SStation master(150, 5);
  SStation slave(5, 0);
  master.table.SS("v11", 0, false, false, true, false);
  master.table.SP("p_temp", 30.0, false, false, true);
  master.table.ExchangeAsMaster(DATA, MODULE);

  // First call: every master value that differs is taken, even without a previous copy.
  EXPECT_EQ(slave.table.ExchangeAsSlave(DATA, MODULE), 0);
  EXPECT_EQ(slave.table.GS("v11"), 0);
  EXPECT_EQ(slave.table.GP("p_temp"), 30.0);
  EXPECT_EQ(slave.table.IsSnapshotRead(), 1);
  EXPECT_FALSE(slave.table.IsMasterFileMissing());
  char szFolder[260];
  slave.table.GetSlaveFolder(szFolder);
  EXPECT_STREQ(szFolder, "Data\\Sim\\SLAVE_05\\");
  EXPECT_TRUE(fs::exists("Data/Sim/SLAVE_05/Halcora_Tolvek2D_Module.DataTable.OLD_MSTR_on_SLV05.dat"));

  // The trainee turns a valve and a parameter changes: only the state goes to the master.
  slave.table.SS("v11", 1, false, false, true, false);
  slave.table.SP("p_temp", 99.0, false, false, true);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  const std::vector<double> changes =
      Values("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.CHNG_for_MSTR_from_SLV05.dat");
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_TRUE(std::isnan(changes[0]));
  EXPECT_TRUE(std::isnan(changes[1]));
  EXPECT_EQ(changes[2], 1.0);

  master.table.ExchangeAsMaster(DATA, MODULE);
  EXPECT_EQ(master.table.GS("v11"), 1);
  EXPECT_EQ(master.table.GP("p_temp"), 30.0);
  // The master publishes the taken value; the slave's next change file has nothing new.
  master.table.ExchangeAsMaster(DATA, MODULE);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_TRUE(std::isnan(
      Values("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.CHNG_for_MSTR_from_SLV05.dat")[2]));
  // The master closes the valve again: the slave's old change is not taken again, and the slave
  // follows the master.
  master.table.SS("v11", 0, false, false, true, false);
  master.table.ExchangeAsMaster(DATA, MODULE);
  EXPECT_EQ(master.table.GS("v11"), 0);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_EQ(slave.table.GS("v11"), 0);
  // A master change that the slave's previous copy already held is not taken after the first call.
  slave.table.SS("s_pump1", 1, false, false, true, false);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_EQ(slave.table.GS("s_pump1"), 1);
}

TEST_F(StationExchange, ASlaveWithoutAMasterTakesNothingAndSaysSo) {
  SStation slave(12, 0);
  slave.table.SS("v11", 5, false, false, true, false);
  EXPECT_NE(slave.table.ExchangeAsSlave(DATA, MODULE), 0);
  EXPECT_TRUE(slave.table.IsMasterFileMissing());
  EXPECT_EQ(slave.table.GS("v11"), 5);
  EXPECT_TRUE(fs::is_directory("Data/Sim/SLAVE_12"));
  // No data folder: nothing is created anywhere.
  EXPECT_NE(slave.table.ExchangeAsSlave("", MODULE), 0);
  EXPECT_EQ(slave.table.ExchangeAsMaster("", MODULE), 0);
  EXPECT_FALSE(fs::exists("MASTER"));
}

TEST_F(StationExchange, FilesWithoutNamesOfAnotherTableSizeAreNotAppliedAndReportedOnce) {
  SStation master(150, 1);
  SStation slave(1, 0);
  master.table.SS("s_extra", 1, false, false, true, false);  // one name more than the slave
  master.table.SS("v11", 0, false, false, true, false);
  master.table.ExchangeAsMaster(DATA, MODULE);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_EQ(slave.table.GS("v11"), 1);
  EXPECT_FALSE(slave.table.Exists("s_extra"));
  ASSERT_EQ(slave.seams.log.size(), 1u);
  EXPECT_NE(slave.seams.log[0].sText.find("Halcora_Tolvek2D_Module.DataTable.MSTRonMSTR.dat"),
            std::string::npos);

  // The master meets the slave's change file of the other size (a cut one too).
  WriteBytes("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.CHNG_for_MSTR_from_SLV01.dat",
             ChangeFile({1, 1, 1}));
  master.table.ExchangeAsMaster(DATA, MODULE);
  EXPECT_EQ(master.table.GS("v11"), 0);
  WriteBytes("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.CHNG_for_MSTR_from_SLV00.dat",
             ChangeFile({1, 1, 1, 1}).substr(0, 120));
  master.table.ExchangeAsMaster(DATA, MODULE);
  EXPECT_EQ(master.table.GS("v11"), 0);
  EXPECT_EQ(master.seams.log.size(), 2u);
}

TEST_F(StationExchange, RecordingGivesOneSnapshotPerSecondInTheNewRecord) {
  SStation master(150, 0);
  master.table.ExchangeAsMaster(DATA, MODULE);
  master.table.SetNewRecordName("Record_A");
  master.table.RecordSnapshot(DATA, MODULE);  // not recording yet
  EXPECT_FALSE(fs::exists("Data/Sim/Records"));

  master.table.SetRecording(1);
  const int64_t t0 = master.tNow;
  for (int64_t dt : {0, 0, 1, 2}) {
    master.tNow = t0 + dt;
    EXPECT_EQ(master.table.RecordSnapshot(DATA, MODULE), 0);
  }
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator("Data/Sim/Records/Record_A"))
    files.push_back(e.path().filename());
  std::sort(files.begin(), files.end());
  const std::vector<std::string> expected = {
      "Halcora_Tolvek2D_Module.DataTable." + TimeStamp(LocalAsUtc(t0)) + ".dat",
      "Halcora_Tolvek2D_Module.DataTable." + TimeStamp(LocalAsUtc(t0 + 1)) + ".dat",
      "Halcora_Tolvek2D_Module.DataTable." + TimeStamp(LocalAsUtc(t0 + 2)) + ".dat"};
  EXPECT_EQ(files, expected);
  EXPECT_EQ(master.table.GetRecordStart(), LocalAsUtc(t0));
  EXPECT_EQ(master.table.GetRecordEnd(), LocalAsUtc(t0 + 2));
  EXPECT_EQ(master.table.GetRecordCurrentTime(), LocalAsUtc(t0));

  // A record name that would leave Records is not written.
  master.table.SetNewRecordName("..");
  master.tNow = t0 + 5;
  master.table.RecordSnapshot(DATA, MODULE);
  EXPECT_FALSE(
      fs::exists("Data/Sim/Halcora_Tolvek2D_Module.DataTable." + TimeStamp(LocalAsUtc(t0 + 5)) + ".dat"));
}

TEST_F(StationExchange, DestroyedStationsLeaveNoExchangeFiles) {
  {
    SStation master(150, 0);
    SStation slave(3, 0);
    master.table.ExchangeAsMaster(DATA, MODULE);
    slave.table.ExchangeAsSlave(DATA, MODULE);
    EXPECT_TRUE(fs::exists("Data/Sim/SLAVE_03"));
  }
  EXPECT_FALSE(fs::exists("Data/Sim/SLAVE_03"));
  EXPECT_FALSE(fs::exists(std::string(FILES) + "MSTRonMSTR.dat"));
  EXPECT_FALSE(fs::exists("Data/Sim/MASTER/~Halcora_Tolvek2D_Module.DataTable.MSTRonMSTR.dat"));
  EXPECT_FALSE(fs::exists(std::string(FILES) + "CHNG_for_MSTR_from_SLV03.dat"));
}

TEST_F(StationExchange, StationsWhoseTablesGrowMidRunKeepFollowingEachOther) {
  SStation master(150, 1);
  SStation slave(1, 0);
  master.table.ExchangeAsMaster(DATA, MODULE);
  slave.table.ExchangeAsSlave(DATA, MODULE);

  // The master reaches a delayed set, which makes its countdown; the slave makes a parameter of
  // its own. Both names sort before every shared one, so that positions alone would shift.
  master.table.SS(0.2, 5.0, "a_alarm", 1);
  ASSERT_TRUE(master.table.Exists("a_alarm_DTTimer"));
  slave.table.SP("a_tank", 7.0, false, false, true);
  master.table.SS("v11", 0, false, false, true, false);
  master.table.SS("s_pump1", 1, false, false, true, false);
  master.table.ExchangeAsMaster(DATA, MODULE);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_EQ(slave.table.GS("v11"), 0);
  EXPECT_EQ(slave.table.GS("s_pump1"), 1);
  EXPECT_EQ(slave.table.GP("p_temp"), 20.5);
  EXPECT_EQ(slave.table.GP("a_tank"), 7.0);
  EXPECT_FALSE(slave.table.Exists("a_alarm_DTTimer"));
  EXPECT_FALSE(slave.table.Exists("a_alarm"));

  // The trainee opens the valve again: the master takes it, and nothing of the slave's own name.
  slave.table.SS("v11", 1, false, false, true, false);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  master.table.ExchangeAsMaster(DATA, MODULE);
  EXPECT_EQ(master.table.GS("v11"), 1);
  EXPECT_EQ(master.table.GS("s_pump1"), 1);
  EXPECT_FALSE(master.table.Exists("a_tank"));

  // A name both make later is exchanged both ways.
  master.table.SS("c_both", 4, false, false, true, false);
  slave.table.SS("c_both", 0, false, false, true, false);
  master.table.ExchangeAsMaster(DATA, MODULE);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_EQ(slave.table.GS("c_both"), 4);
  slave.table.SS("c_both", 5, false, false, true, false);
  slave.table.ExchangeAsSlave(DATA, MODULE);
  master.table.ExchangeAsMaster(DATA, MODULE);
  EXPECT_EQ(master.table.GS("c_both"), 5);
  EXPECT_TRUE(master.seams.log.empty());
  EXPECT_TRUE(slave.seams.log.empty());

  // The grown master's snapshot names its values after the values themselves.
  SDataTableFile snapshot;
  ASSERT_TRUE(ParseDataTableFile(ReadFileBytes(std::string(FILES) + "MSTRonMSTR.dat"), snapshot));
  EXPECT_EQ(snapshot.names,
            (std::vector<std::string>{"p_temp", "s_pump1", "v11", "a_alarm", "a_alarm_DTTimer", "c_both"}));
}

TEST_F(StationExchange, ARecordMadeBeforeTheTablesGrewPlaysAfterIt) {
  SStation master(150, 0);
  SStation player(300, 0);
  player.table.ExchangeAsSlave(DATA, MODULE);  // the player's first call, while it idles
  master.table.ExchangeAsMaster(DATA, MODULE);
  master.table.SetNewRecordName("R");
  master.table.SetRecording(1);
  master.table.SS("v11", 0, false, false, true, false);
  master.table.ExchangeAsMaster(DATA, MODULE);
  master.table.RecordSnapshot(DATA, MODULE);
  // The master grows during the record; its next second carries the names.
  master.table.SP("a_res", 3.0, false, false, true);
  master.table.SS("s_pump1", 1, false, false, true, false);
  ++master.tNow;
  master.table.ExchangeAsMaster(DATA, MODULE);
  master.table.RecordSnapshot(DATA, MODULE);
  master.table.CloseRecord();

  // The player grows before it plays the record.
  player.table.SP("a_tank", 7.0, false, false, true);
  player.table.SetRecordName("R");
  player.table.OpenRecord(MODULE);
  player.table.SetPlayback(1, 0, 0);
  player.table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_EQ(player.table.GS("v11"), 0);
  EXPECT_EQ(player.table.GS("s_pump1"), 0);
  ++player.tNow;
  player.table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_EQ(player.table.GetRecordCurrentTime(), LocalAsUtc(master.tNow));
  EXPECT_EQ(player.table.GS("s_pump1"), 1);
  EXPECT_EQ(player.table.GP("a_tank"), 7.0);
  EXPECT_FALSE(player.table.Exists("a_res"));
  EXPECT_TRUE(player.seams.log.empty());
}
