// Tests of the recorder: opening records, playback speeds on a fake clock, status, record-folder deletion.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "datatable/DataTableFiles.h"
#include "tests/datatable/DataTableTestSeams.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace DataTableFiles;

namespace {

// A data path as a host passes it, with backslashes. The files themselves appear under
// "Data/Sim/", as RecordFile and the checks show.
const char DATA[] = "Data\\Sim";
// Inside file names the backslash of the module path becomes an underscore, as in the name built
// by RecordFile.
const char MODULE[] = "Halcora\\Tolvek2D_Module";
// 2026-03-05 10:00:00 read as UTC.
const int64_t T10 = 1772704800;

// Path of the snapshot for second t of a record. TimeStamp supplies the time part of the name.
std::string RecordFile(const char* szRecord, int64_t t) {
  return std::string("Data/Sim/Records/") + szRecord + "/Halcora_Tolvek2D_Module.DataTable." + TimeStamp(t) +
         ".dat";
}

// Writes a snapshot holding one value (the table's one name "v11") and a view with that room.
void WriteSnapshot(const char* szRecord, int64_t t, double dValue, size_t iCount = 1) {
  // iRoom is set to the seconds since T10, so each snapshot's view tells which second it came
  // from. The tests read it back to check the playback position.
  SViewBlock view = {};
  view.iRoom = static_cast<int32_t>(t - T10);
  // All iCount values equal dValue. The default of 1 matches the table's one name, while a larger
  // count gives a record that does not fit the table.
  WriteBytes(RecordFile(szRecord, t), ComposeDataTableFile(view, std::vector<double>(iCount, dValue)));
}

class Recorder : public ::testing::Test {
 protected:
  // Each test runs in a fresh temporary folder, and the static exchange state is reset, so the
  // result does not depend on test order.
  void SetUp() override {
    m_pDir = std::make_unique<CScopedCurrentDir>(MakeTempDir());
    CQtDataTable::ResetExchangeFirstCalls();
    table.SetStationNumbers(300, 0);
    table.SetDataPath(DATA);
    // The clock lambda reads tNow through this, so a test moves wall time simply by changing tNow.
    table.SetWallClock([this] { return tNow; });
    // v11 must exist before any snapshot is applied. It makes the table one value long, which is
    // the size the snapshots hold.
    table.SS("v11", 0, false, false, true, false);
  }
  // The static state is reset again, so it does not leak into the next test.
  void TearDown() override { CQtDataTable::ResetExchangeFirstCalls(); }
  // Opens the record "R" from 10:00:00 to 10:05:00 (a snapshot every second of the first 40 and the last).
  void OpenFiveMinuteRecord() {
    fs::create_directories("Data/Sim/Records/R");
    // A snapshot's value equals its second, so GS on v11 shows which second was applied, for
    // positions below 40.
    for (int i = 0; i < 40; ++i) WriteSnapshot("R", T10 + i, i);
    WriteSnapshot("R", T10 + 300, 300);
    table.SetRecordName("R");
    table.OpenRecord(MODULE);
  }
  int64_t Position() { return table.GetRecordCurrentTime() - T10; }

  std::unique_ptr<CScopedCurrentDir> m_pDir;
  CTestDataTable table;
  // A wall time far after the record. The playback offset is this time minus the record start.
  int64_t tNow = 1800000000;
};

struct SSpeedCase {
  const char* szName;
  int iMode;
  int iOffset;
  // Position after each of four exchanges one wall-clock second apart (the first starts the clock).
  int64_t aiPositions[4];
};

class PlaybackSpeed : public Recorder, public ::testing::WithParamInterface<SSpeedCase> {};

}  // namespace

TEST_F(Recorder, OpenRecordFindsFirstAndLastSnapshotOnce) {
  OpenFiveMinuteRecord();
  EXPECT_EQ(table.GetRecordStart(), T10);
  EXPECT_EQ(table.GetRecordEnd(), T10 + 300);
  EXPECT_EQ(table.GetRecordCurrentTime(), T10);
  EXPECT_EQ(table.GetPlaybackOffset(), tNow - T10);
  // Open already: a new last file changes nothing until the record is named again.
  WriteSnapshot("R", T10 + 400, 1);
  table.OpenRecord(MODULE);
  EXPECT_EQ(table.GetRecordEnd(), T10 + 300);
  table.SetRecordName("R");
  table.OpenRecord(MODULE);
  EXPECT_EQ(table.GetRecordEnd(), T10 + 400);

  // Files beginning with "_" are no snapshots.
  fs::create_directories("Data/Sim/Records/Other");
  // A file named with a leading "_" is not counted as a snapshot, so "Other" has no snapshots and
  // its start reads 0.
  WriteBytes("Data/Sim/Records/Other/_Tolvek2D_Module.DataTable.2026-03-05_10.00.00.dat", "x");
  table.SetRecordName("Other");
  table.OpenRecord(MODULE);
  EXPECT_EQ(table.GetRecordStart(), 0);
}

TEST_P(PlaybackSpeed, PositionFollowsTheWallClockAtTheChosenSpeed) {
  const SSpeedCase& c = GetParam();
  OpenFiveMinuteRecord();
  // The case gives the start position and the speed mode. The position jumps there at once, and
  // that snapshot is read before any exchange.
  table.SetPlayback(1, c.iOffset, c.iMode);
  EXPECT_EQ(Position(), c.iOffset);
  EXPECT_EQ(table.IsSnapshotRead(), 1);
  for (int i = 0; i < 4; ++i) {
    // The first exchange only starts the playback clock, so position 0 still equals the offset,
    // and each later second advances it by the mode's factor.
    table.ExchangeAsSlave(DATA, MODULE);
    EXPECT_EQ(Position(), c.aiPositions[i]) << "exchange " << i;
    // The snapshot of the position is published and applied.
    EXPECT_EQ(table.GS("v11"), c.aiPositions[i]) << "exchange " << i;
    ++tNow;
  }
  SViewBlock view;
  table.GetViewBlock(&view);
  // After the last exchange the view block carries the iRoom of the snapshot that was applied.
  EXPECT_EQ(view.iRoom, c.aiPositions[3]);
}

// In the half-speed case, 1 s of wall time gives 0.5, shown as 0; 2 s gives 1; 3 s gives 1.5,
// shown as 1. Every case stays below second 40, so its snapshot exists.
INSTANTIATE_TEST_SUITE_P(Modes, PlaybackSpeed,
                         ::testing::Values(SSpeedCase{"RealTimeFromOffset", 0, 30, {30, 31, 32, 33}},
                                           SSpeedCase{"TwiceAsFast", 1, 0, {0, 2, 4, 6}},
                                           SSpeedCase{"FiveTimes", 2, 0, {0, 5, 10, 15}},
                                           SSpeedCase{"TenTimes", 3, 0, {0, 10, 20, 30}},
                                           SSpeedCase{"HalfSpeed", -1, 0, {0, 0, 1, 1}},
                                           SSpeedCase{"OtherModeHoldsStill", 7, 4, {4, 4, 4, 4}}),
                         [](const ::testing::TestParamInfo<SSpeedCase>& info) {
                           // Each case's szName becomes its test name, so the names must be
                           // distinct and valid identifiers.
                           return std::string(info.param.szName);
                         });

TEST_F(Recorder, PlaybackStopsAtTheEndAndTheStatusStaysWithinTheRecord) {
  OpenFiveMinuteRecord();
  // Ten times speed from 295: the first exchange starts the clock at 295, and one second later the
  // position would be 305.
  table.SetPlayback(1, 295, 3);
  table.ExchangeAsSlave(DATA, MODULE);
  tNow += 1;
  table.ExchangeAsSlave(DATA, MODULE);  // 305 is past the end: held at the end
  EXPECT_EQ(Position(), 300);
  // At the end the recorder still reports playing for one exchange, and it stops on the next one.
  EXPECT_EQ(table.IsPlaying(), 1);
  EXPECT_EQ(table.GS("v11"), 300);
  tNow += 1;
  table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_EQ(table.IsPlaying(), 0);
  EXPECT_EQ(Position(), 300);

  int iRecording, iPlaying, iLength, iPosition, iMode, iStatus;
  int64_t tStart, tEnd, tCurrent;
  SViewBlock view;
  table.GetRecorderStatus(&iRecording, &iPlaying, &iLength, &iPosition, &iMode, &tStart, &tEnd, &tCurrent,
                          &view, &iStatus);
  // Length is the record's end minus its start: 300 s here.
  EXPECT_EQ(iLength, 300);
  EXPECT_EQ(iPosition, 300);
  EXPECT_EQ(tCurrent, T10 + 300);
  EXPECT_EQ(iMode, 3);

  // A position before the start or past the int range is clamped into the record.
  table.SetPlayback(0, -50, 0);
  table.GetRecorderStatus(&iRecording, &iPlaying, &iLength, &iPosition, &iMode, &tStart, &tEnd, &tCurrent,
                          &view, &iStatus);
  EXPECT_EQ(iPosition, 0);
  // After naming a record with no folder, the length reads 0 and even INT_MAX is held at position
  // 0.
  table.SetRecordName("none");
  table.SetPlayback(0, INT_MAX, 0);
  table.SetPlayback(0, INT_MAX, 0);
  table.GetRecorderStatus(&iRecording, &iPlaying, &iLength, &iPosition, &iMode, &tStart, &tEnd, &tCurrent,
                          &view, &iStatus);
  EXPECT_EQ(iLength, 0);
  EXPECT_EQ(iPosition, 0);
}

TEST_F(Recorder, TheNextSecondsViewIsReadAcrossTheHour) {
  fs::create_directories("Data/Sim/Records/H");
  const int64_t t1259 = T10 + 3 * 3600 - 1;  // 12:59:59
  WriteSnapshot("H", t1259, 1);
  // Three seconds in a row crossing the hour, so the following second's file name has different
  // hour digits from the current one.
  WriteSnapshot("H", t1259 + 1, 2);
  WriteSnapshot("H", t1259 + 2, 3);
  table.SetRecordName("H");
  table.OpenRecord(MODULE);
  table.SetPlayback(1, 0, 0);
  table.ExchangeAsSlave(DATA, MODULE);
  // After one exchange at position 0, the view of the following second has been read as well.
  EXPECT_EQ(table.IsNextViewRead(), 1);
  SViewBlock next;
  table.GetMasterViewBlock(&next);
  EXPECT_EQ(next.iRoom, t1259 + 1 - T10);
  // The exchange also writes the table file under the MASTER folder with this name.
  EXPECT_TRUE(fs::exists("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.MSTRonMSTR2.dat"));
}

TEST_F(Recorder, ARecordOfAnotherTableSizeIsNeverApplied) {
  fs::create_directories("Data/Sim/Records/Big");
  // Two values per snapshot against a table of one name: the size differs, and v11 keeps its 0.
  WriteSnapshot("Big", T10, 5, 2);
  WriteSnapshot("Big", T10 + 1, 6, 2);
  table.SetRecordName("Big");
  table.OpenRecord(MODULE);
  table.SetPlayback(1, 0, 0);
  table.ExchangeAsSlave(DATA, MODULE);
  EXPECT_EQ(table.GS("v11"), 0);
}

TEST_F(Recorder, OnlyARecordFolderInsideRecordsIsDeleted) {
  fs::create_directories("Data/Sim/Records/Keep");
  fs::create_directories("Data/Sim/Records/Gone/sub");
  fs::create_directories("Data/Other");
  WriteBytes("Data/Sim/Records/Gone/sub/a.dat", "a");
  // Empty names, dot entries and names that climb out with either separator: none of them may
  // delete Keep or anything outside Records.
  for (const char* szName : {"", ".", "..", "..\\..\\Other", "Keep/..", "Keep\\..\\.."}) {
    table.SetSelectedRecord(szName);
    table.DeleteSelectedRecord();
    EXPECT_TRUE(fs::exists("Data/Sim/Records/Keep")) << szName;
    EXPECT_TRUE(fs::exists("Data/Other")) << szName;
  }
  // A plain name inside Records deletes that folder along with its subfolders.
  table.SetSelectedRecord("Gone");
  table.DeleteSelectedRecord();
  EXPECT_FALSE(fs::exists("Data/Sim/Records/Gone"));
  EXPECT_TRUE(fs::exists("Data/Sim/Records/Keep"));

  // Negative results for a folder outside Records, for Records itself, and for an overlong path,
  // and nothing is removed.
  EXPECT_LT(table.DeleteRecordFolder("Data\\Other"), 0);
  EXPECT_LT(table.DeleteRecordFolder("Data\\Sim\\Records"), 0);
  EXPECT_LT(table.DeleteRecordFolder(("Data\\Sim\\" + std::string(250, 'x') + "\\Records\\Keep").c_str()), 0);
  EXPECT_TRUE(fs::exists("Data/Other"));
  // A path with forward slashes to a folder inside Records is accepted and answers 0.
  EXPECT_EQ(table.DeleteRecordFolder("Data/Sim/Records/Keep"), 0);
  EXPECT_FALSE(fs::exists("Data/Sim/Records/Keep"));
}

TEST_F(Recorder, DeletePathWithAWildcardTakesOnlyTheFiles) {
  fs::create_directories("Box/sub");
  WriteBytes("Box/a.dat", "a");
  WriteBytes("Box/B.txt", "b");
  // The pattern matches without regard to case, so "*.DAT" removes a.dat, and B.txt stays.
  EXPECT_TRUE(table.DeletePath("Box\\*.DAT", nullptr));
  EXPECT_FALSE(fs::exists("Box/a.dat"));
  EXPECT_TRUE(fs::exists("Box/B.txt"));
  // "*" removes the files that are left but not the subfolder.
  EXPECT_TRUE(table.DeletePath("Box\\*", nullptr));
  EXPECT_FALSE(fs::exists("Box/B.txt"));
  EXPECT_TRUE(fs::exists("Box/sub"));
  EXPECT_FALSE(table.DeletePath("Box\\none.txt", nullptr));
  // A path without a wildcard names a folder, which goes with all it holds.
  EXPECT_TRUE(table.DeletePath("Box", nullptr));
  EXPECT_FALSE(fs::exists("Box"));
}

TEST_F(Recorder, RecordNamesAndFlagsFollowTheRecordersStates) {
  table.SetRecording(1);
  EXPECT_EQ(table.IsRecording(), 1);
  table.SetNewRecordName("New");
  // CloseRecord makes the pending new name the current record name.
  table.CloseRecord();
  char sz[260];
  table.GetRecordName(sz);
  EXPECT_STREQ(sz, "New");
  table.CloseRecord();  // an empty new name keeps the open record
  table.GetRecordName(sz);
  EXPECT_STREQ(sz, "New");
  // Playback and recording exclude each other: starting one clears the other's flag.
  table.SetPlayback(1, 0, 0);
  EXPECT_EQ(table.IsRecording(), 0);
  EXPECT_EQ(table.IsPlaying(), 1);
  table.SetRecording(1);
  EXPECT_EQ(table.IsPlaying(), 0);
  EXPECT_EQ(table.IsSnapshotRead(), 0);

  // Texts longer than the buffers are cut to them.
  const std::string sLong(300, 'd');
  table.SetDataPath(sLong.c_str());
  char sz255[255];
  table.GetDataPath255(sz255);
  // The 255-byte buffer holds 254 characters and the terminator, and the 260-byte buffer holds
  // 259.
  EXPECT_EQ(std::strlen(sz255), 254u);
  table.GetDataPath(sz);
  EXPECT_EQ(std::strlen(sz), 259u);
}
