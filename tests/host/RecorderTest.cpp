// The recorder operations by station role, the record names, and the view exchange with the 2D engines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/CFreeCamera.h"
#include "HostFrameSupport.h"

namespace {

// A 2D engine that logs the recorder calls and gives back the view it is told to.
class CRecorderTable : public CQtDataTable_Interface {
 public:
  // Each override appends one entry to m_asCalls, with its arguments in decimal, so a test can
  // compare the exact order and count of calls. Repeated calls give repeated entries.
  void SetRecording(int on) override { Log("SetRecording " + std::to_string(on)); }
  void SetPlayback(int p, int o, int m) override {
    Log("SetPlayback " + std::to_string(p) + " " + std::to_string(o) + " " + std::to_string(m));
  }
  void OpenRecord(const char* szModule) override { Log(std::string("OpenRecord ") + szModule); }
  void DeleteSelectedRecord() override { Log("DeleteSelectedRecord"); }
  // The engine always reports that it is playing, so the host's IsPlaying can return 1 only when
  // this engine is attached; with a null engine the test expects 0.
  int IsPlaying() override { return 1; }
  void SetStationNumbers(int iRole, int iSlaves) override {
    Log("SetStationNumbers " + std::to_string(iRole) + " " + std::to_string(iSlaves));
  }
  void SetRecordName(const char* sz) override { Log(std::string("SetRecordName ") + sz); }
  void SetNewRecordName(const char* sz) override { Log(std::string("SetNewRecordName ") + sz); }
  void CloseRecord() override { Log("CloseRecord"); }
  void SetDataPath(const char* sz) override { Log(std::string("SetDataPath ") + sz); }
  void SetSelectedRecord(const char* sz) override { Log(std::string("SetSelectedRecord ") + sz); }
  // Each block sent is copied into m_Sent in order, so a test can inspect both the first exchange
  // (the click) and the second (the cursor).
  void SetViewBlock(const SViewBlock* p) override { m_Sent.push_back(*p); }
  // Both getters hand back m_Follow, which a test fills before calling SlaveDataExchange to choose
  // what the host follows.
  void GetViewBlock(SViewBlock* p) override { *p = m_Follow; }
  void GetMasterViewBlock(SViewBlock* p) override { *p = m_Follow; }
  // m_iSnapshotRead starts at 0, and while it is 0 the host keeps its own camera; the
  // following-view test sets it to 1 before the view is taken over.
  int IsSnapshotRead() override { return m_iSnapshotRead; }

  void Log(const std::string& s) { m_asCalls.push_back(s); }
  std::vector<std::string> m_asCalls;
  std::vector<SViewBlock> m_Sent;
  // Value-initialised, so any field a test does not set reads as zero.
  SViewBlock m_Follow = {};
  int m_iSnapshotRead = 0;
};

// Each row is one station role: the configured iMasterSlaveInstr value, the expected
// SetStationNumbers arguments, whether turning recording off still starts a new record, and
// whether a second of frames calls the slavefiles and masterfiles hooks.
struct SRoleCase {
  const char* szName;
  int iConfigured;
  // What the engines learn, and which module hooks a second of frames calls.
  const char* szStationNumbers;
  bool bNewRecordWithoutRecording;
  bool bSlaveFiles, bMasterFiles;
};

// This lets gtest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const SRoleCase& c) { return os << c.szName; }

class StationRole : public CHostFrameTest, public ::testing::WithParamInterface<SRoleCase> {
 protected:
  // Every role is configured with 4 slaves. For the value 400, the case table expects the engines
  // to be told "399 0".
  std::string ConfigKeys() const override {
    return " iMasterSlaveInstr " + std::to_string(GetParam().iConfigured) + "\n iSlavesCount 4\n";
  }
};

class RecorderFrameTest : public CHostFrameTest {
 protected:
  // The clock hook may capture a test's local variable, such as iSecond, so it is cleared together
  // with the recording flag before the base teardown runs; this keeps it from reaching later
  // tests.
  void TearDown() override {
    g_fnRecorderLocalTime = nullptr;
    g_bRecording = false;
    CHostFrameTest::TearDown();
  }
};

class MasterViewTest : public RecorderFrameTest {
 protected:
  std::string ConfigKeys() const override { return " iMasterSlaveInstr 150\n"; }
};

class FollowingViewTest : public RecorderFrameTest {
 protected:
  std::string ConfigKeys() const override { return " iMasterSlaveInstr 399\n"; }
};

class LongDataFolderTest : public RecorderFrameTest {
 protected:
  // A 250-character version value. The test expects the data folder built from this key to be
  // refused as longer than 254 characters rather than cut short.
  std::string ConfigKeys() const override { return " sSimulatorVersion " + std::string(250, 'S') + "\n"; }
};

// Fields follow std::tm's offsets, and unlisted fields stay zero. For example, (2026, 3, 5) gives
// tm_year 126 and tm_mon 2.
std::tm LocalTime(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond) {
  std::tm t = {};
  t.tm_year = iYear - 1900;
  t.tm_mon = iMonth - 1;
  t.tm_mday = iDay;
  t.tm_hour = iHour;
  t.tm_min = iMinute;
  t.tm_sec = iSecond;
  return t;
}

}  // namespace

TEST_P(StationRole, RecordingCallsAndExchangesFollowTheRole) {
  const SRoleCase& c = GetParam();
  // A fixed clock makes the new record name predictable: 2026-03-05 09:04:07 becomes
  // Record_2026-03-05_09.04.07.
  g_fnRecorderLocalTime = [] { return LocalTime(2026, 3, 5, 9, 4, 7); };
  CRecorderTable table;
  AddModule("ModA", &table);
  m_pApp->SetRecording(false);
  std::vector<std::string> expected = {
      "SetRecording 0", std::string("SetStationNumbers ") + c.szStationNumbers, "SetDataPath Data\\"};
  // Only the Master row starts a new record here: it clears the record name, sets the timestamped
  // new name, and turns engine recording on. The host's IsRecording still stays 0.
  if (c.bNewRecordWithoutRecording) {
    for (const char* sz : {"SetRecordName ", "SetNewRecordName Record_2026-03-05_09.04.07", "SetRecording 1"})
      expected.push_back(sz);
  }
  EXPECT_EQ(table.m_asCalls, expected);
  EXPECT_EQ(m_pApp->IsRecording(), 0);

  // Eleven frames of 0.1 s pass one second, so each once-a-second hook counted below is expected
  // to run at most once.
  for (int i = 0; i < 11; ++i) {
    Frame(0.1f);
    g_PickRequestCount = 0;
  }
  const std::vector<std::string> log = StubLog();
  EXPECT_EQ(CountOf(log, "plugin slavefiles Data\\ ModA"), c.bSlaveFiles ? 1 : 0);
  EXPECT_EQ(CountOf(log, "plugin masterfiles Data\\ ModA"), c.bMasterFiles ? 1 : 0);
  // Recording is off in every role, so no snapshot is recorded.
  EXPECT_EQ(CountOf(log, "plugin record Data\\ ModA"), 0);
  g_fnRecorderLocalTime = nullptr;
}

// The name generator uses szName, so the instances read Roles/StationRole…/Master and so on.
INSTANTIATE_TEST_SUITE_P(
    Roles, StationRole,
    ::testing::Values(SRoleCase{"StandAlone", 0, "0 4", false, false, false},
                      SRoleCase{"Slave", 50, "50 4", false, true, false},
                      SRoleCase{"Master", 150, "150 4", true, false, true},
                      SRoleCase{"WithoutThreeD", 250, "250 4", false, true, false},
                      SRoleCase{"Recorder", 350, "350 4", false, true, false},
                      SRoleCase{"FollowsTheMaster", 399, "399 4", false, true, true},
                      SRoleCase{"FollowsWithoutRecording", 400, "399 0", false, true, true}),
    [](const ::testing::TestParamInfo<SRoleCase>& info) { return std::string(info.param.szName); });

TEST_F(RecorderFrameTest, RecordNamesAreZeroPaddedAndEachRecordingCallStartsANewRecord) {
  // Every field is padded to two digits, so hour 3 becomes 03 and midnight becomes 00.00.00.
  EXPECT_EQ(FormatRecordName(LocalTime(2026, 1, 2, 3, 4, 5)), "Record_2026-01-02_03.04.05");
  EXPECT_EQ(FormatRecordName(LocalTime(2009, 12, 31, 0, 0, 0)), "Record_2009-12-31_00.00.00");

  int iSecond = 0;
  // The clock moves one second per call, so the two SetRecording(true) calls get names ending
  // 00.00.00 and 00.00.01. This shows each call starts a new record without a CloseRecord.
  g_fnRecorderLocalTime = [&] { return LocalTime(2026, 3, 5, 0, 0, iSecond++); };
  CRecorderTable table;
  AddModule("ModA", &table);
  m_pApp->SetRecording(true);
  m_pApp->SetRecording(true);
  EXPECT_EQ(CountOf(table.m_asCalls, "CloseRecord"), 0);
  // The first new name is the fifth logged call, at index 4.
  EXPECT_EQ(IndexOf(table.m_asCalls, "SetNewRecordName Record_2026-03-05_00.00.00"), 4);
  EXPECT_NE(IndexOf(table.m_asCalls, "SetNewRecordName Record_2026-03-05_00.00.01"), -1);
  EXPECT_EQ(m_pApp->IsRecording(), 1);

  // Recording off closes the record and opens it for playback; while recording a second of frames
  // records a snapshot and reads the status.
  for (int i = 0; i < 11; ++i) {
    Frame(0.1f);
    g_PickRequestCount = 0;
  }
  EXPECT_EQ(CountOf(StubLog(), "plugin record Data\\ ModA"), 1);
  table.m_asCalls.clear();
  m_pApp->SetRecording(false);
  // Only the first four calls are compared; whatever follows them is left unchecked.
  const std::vector<std::string> head(table.m_asCalls.begin(), table.m_asCalls.begin() + 4);
  EXPECT_EQ(head,
            (std::vector<std::string>{"CloseRecord", "SetRecording 0", "OpenRecord ModA", "SetRecording 0"}));

  table.m_asCalls.clear();
  m_pApp->LoadRecording("Record_X");
  m_pApp->StartPlayback(1, 30, 3);
  m_pApp->DeleteRecord("Record_Y");
  // LoadRecording names the record, clears the new name, stops recording and opens the record for
  // the module. StartPlayback passes its three numbers through unchanged. DeleteRecord clears both
  // names, selects the record, then deletes it.
  EXPECT_EQ(table.m_asCalls,
            (std::vector<std::string>{"SetRecordName Record_X", "SetNewRecordName ", "SetRecording 0",
                                      "OpenRecord ModA", "SetPlayback 1 30 3", "SetRecordName ",
                                      "SetNewRecordName ", "SetSelectedRecord Record_Y", "SetRecording 0",
                                      "DeleteSelectedRecord"}));
  EXPECT_EQ(m_pApp->IsPlaying(), 1);
}

TEST_F(RecorderFrameTest, WithoutAnEngineNothingIsPlaying) {
  // With a null engine, IsPlaying reports 0 and SetRecording must return without forwarding
  // anything.
  AddModule("ModA", nullptr);
  EXPECT_EQ(m_pApp->IsPlaying(), 0);
  m_pApp->SetRecording(true);  // nothing to forward to
}

TEST_F(LongDataFolderTest, ADataFolderTooLongIsRefusedNotCut) {
  CRecorderTable table;
  AddModule("ModA", &table);
  m_pApp->SetRecording(false);
  // Two calls produce only one box, yet the refused, empty data path still reaches the engine both
  // times.
  m_pApp->SetRecording(false);
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].sText.find("longer than 254 characters"), std::string::npos);
  EXPECT_STREQ(m_pApp->m_RecorderStatus.szDataFolder, "");
  EXPECT_EQ(CountOf(table.m_asCalls, "SetDataPath "), 2);
}

TEST_F(MasterViewTest, TheViewCarriesAClickOnceAndOtherwiseTheCursor) {
  CRecorderTable table;
  AddModule("ModA", &table);
  m_pApp->m_apCameras[0]->SetPosition(D3DXVECTOR3(1, 2, 3));
  m_pApp->m_apCameras[0]->SetLook(D3DXVECTOR3(0, 0, 1));
  g_iCurrentRoom = 4;
  g_iCurrentRoomGroup = 2;
  // A stamped click on monitor 1 at (33, 44) goes into the first block with iClick 1. The second
  // exchange carries iClick 0 and the live cursor, so the click is sent exactly once.
  m_pApp->m_bClickStamped = true;
  m_pApp->m_iClickMonitor = 1;
  m_pApp->m_iClickX = 33;
  m_pApp->m_iClickY = 44;
  m_pApp->MasterDataExchange("Data\\Sim");
  m_pApp->MasterDataExchange("Data\\Sim");
  ASSERT_EQ(table.m_Sent.size(), 2u);
  const SViewBlock& click = table.m_Sent[0];
  EXPECT_EQ(click.vCameraPos[2], 3.0f);
  EXPECT_EQ(click.vCameraLook[2], 1.0f);
  EXPECT_EQ(click.iRoom, 4);
  EXPECT_EQ(click.iRoomGroup, 2);
  EXPECT_EQ(click.iCursorMonitor, 1);
  EXPECT_EQ(click.iCursorX, 33);
  EXPECT_EQ(click.iCursorY, 44);
  EXPECT_EQ(click.iClick, 1);
  POINT pt = {0, 0};
  GetCursorPos(&pt);
  const SViewBlock& cursor = table.m_Sent[1];
  EXPECT_EQ(cursor.iClick, 0);
  EXPECT_EQ(cursor.iCursorX, pt.x);
  EXPECT_EQ(cursor.iCursorY, pt.y);
  // The reserved arrays must stay zero in every block that is sent.
  for (const SViewBlock& v : table.m_Sent) {
    for (float f : v.avReserved) EXPECT_EQ(f, 0.0f);
    for (int i : v.aiReserved) EXPECT_EQ(i, 0);
  }
  // Each MasterDataExchange calls the masterfiles hook with the folder it was given, so two calls
  // make two log lines.
  EXPECT_EQ(CountOf(StubLog(), "plugin masterfiles Data\\Sim ModA"), 2);
  // The room globals are reset so that later tests start in room 0.
  g_iCurrentRoom = 0;
  g_iCurrentRoomGroup = 0;
}

TEST_F(FollowingViewTest, TheViewFollowsTheEngineAndTheRemoteCursorShowsOnlyAClick) {
  CRecorderTable table;
  AddModule("ModA", &table);
  CMySpriteButton* apCursor[3];
  for (int k = 0; k < 3; ++k) {
    // Every monitor gets an overlay holding a remote-cursor button. Only the button on monitor 2,
    // the value of iCursorMonitor, should show the click.
    m_pApp->m_apMonitorOverlayButtons[k] = MakeContainer();
    apCursor[k] = AddButton(*m_pApp->m_apMonitorOverlayButtons[k], MENUBUTTON_REMOTE_CURSOR);
  }
  m_pApp->m_apCameras[0]->SetPosition(D3DXVECTOR3(9, 9, 9));
  table.m_Follow.vCameraPos[0] = 5.0f;
  table.m_Follow.iRoom = 6;
  table.m_Follow.iRoomGroup = 3;
  table.m_Follow.iCursorMonitor = 2;
  table.m_Follow.iCursorX = 100;
  table.m_Follow.iCursorY = 200;
  table.m_Follow.iClick = 1;

  // Nothing to follow yet: the own camera stays.
  m_pApp->SlaveDataExchange("Data\\Sim");
  EXPECT_EQ(m_pApp->m_apCameras[0]->GetPosition().x, 9.0f);

  // Once a snapshot has been read, the camera position, room and room group are taken from
  // m_Follow.
  table.m_iSnapshotRead = 1;
  m_pApp->SlaveDataExchange("Data\\Sim");
  EXPECT_EQ(m_pApp->m_apCameras[0]->GetPosition().x, 5.0f);
  EXPECT_EQ(g_iCurrentRoom, 6);
  EXPECT_EQ(g_iCurrentRoomGroup, 3);
  EXPECT_EQ(apCursor[2]->m_eEnabled, 1);
  EXPECT_TRUE(apCursor[2]->m_bPushedDown);
  EXPECT_EQ(apCursor[2]->m_iX, 100);
  EXPECT_EQ(apCursor[2]->m_iY, 200);
  EXPECT_EQ(apCursor[0]->m_eEnabled, MYBUTTONENABLE_HIDDEN);
  EXPECT_EQ(apCursor[1]->m_eEnabled, MYBUTTONENABLE_HIDDEN);

  // A plain cursor position hides it everywhere; a room outside the table is not taken.
  table.m_Follow.iClick = 0;
  // Room 1000 lies outside the room table, so g_iCurrentRoom keeps its value of 6.
  table.m_Follow.iRoom = 1000;
  m_pApp->SlaveDataExchange("Data\\Sim");
  for (CMySpriteButton* p : apCursor) EXPECT_EQ(p->m_eEnabled, MYBUTTONENABLE_HIDDEN);
  EXPECT_EQ(g_iCurrentRoom, 6);
  // Three exchanges make three slavefiles calls, including the first one, which had nothing to
  // follow.
  EXPECT_EQ(CountOf(StubLog(), "plugin slavefiles Data\\Sim ModA"), 3);
  g_iCurrentRoom = 0;
  g_iCurrentRoomGroup = 0;
}
