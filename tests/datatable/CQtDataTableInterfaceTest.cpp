// Tests of the shared interface: the order of its 197 operations, the record layouts, the default bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "shared/CQtDataTable_Interface.h"
#include "tests/datatable/DataTableTestSeams.h"

namespace {

// Short alias for the interface class, so that the slot table and the default-body calls below
// stay readable.
typedef CQtDataTable_Interface I;

// Under the Itanium C++ ABI a pointer to a virtual member function holds 1 plus the byte offset
// of its entry in the virtual table, so it tells the slot another library will call.
template <typename F>
long SlotOf(F pmf) {
  // An Itanium pointer to member function is two words: a function pointer or slot offset, then a
  // this-adjustment. On an ABI with another layout the test fails to compile rather than reading
  // the wrong bytes.
  static_assert(sizeof(F) == 2 * sizeof(uintptr_t), "Itanium pointer to member function");
  uintptr_t words[2];
  // The bytes are copied out with memcpy rather than read through a cast, so no type punning is
  // needed to see the first word.
  std::memcpy(words, &pmf, sizeof(words));
  // An odd first word marks a virtual member. A non-virtual member gives an even function address,
  // so -1 is returned, which matches no expected slot, and its row fails with its name.
  if ((words[0] & 1) == 0) return -1;  // not virtual
  // Example on a 64-bit build: slot 3 lies 24 bytes into the virtual table, so the word holds 25,
  // and (25 - 1) / 8 gives 3.
  return static_cast<long>((words[0] - 1) / sizeof(void*));
}

// One row of the contract: the slot measured from the member pointer, the slot the contract fixes,
// and the name printed when the two differ. Overloads share a name, so the expected number tells
// them apart in the output.
struct SSlot {
  long iActual;
  long iExpected;
  const char* szName;
};

// A library built against this order calls operations by slot number. Inserting, removing or
// reordering a virtual in the header shifts every later slot, and this test then reports each
// shifted one.
TEST(CQtDataTable_Interface, EveryOperationSitsInItsContractSlot) {
  // Rows follow slot order. Each overload is picked by a static_cast to its exact signature,
  // because a bare &I::SS would be ambiguous and would not compile.
  const std::vector<SSlot> slots = {
      {SlotOf(&I::ExchangeAsSlave), 0, "ExchangeAsSlave"},
      {SlotOf(&I::ExchangeAsMaster), 1, "ExchangeAsMaster"},
      {SlotOf(&I::RecordSnapshot), 2, "RecordSnapshot"},
      {SlotOf(&I::DeletePath), 3, "DeletePath"},
      {SlotOf(&I::SaveSetup), 4, "SaveSetup"},
      {SlotOf(&I::LoadSetup), 5, "LoadSetup"},
      {SlotOf(&I::RemoveSetup), 6, "RemoveSetup"},
      {SlotOf(&I::Reserved007), 7, "Reserved007"},
      {SlotOf(&I::GetPressedButtons), 8, "GetPressedButtons"},
      {SlotOf(&I::FreeButtonsMap), 9, "FreeButtonsMap"},
      {SlotOf(&I::GetStatesCount), 10, "GetStatesCount"},
      {SlotOf(&I::MarkMissingObject), 11, "MarkMissingObject"},
      {SlotOf(&I::IsObjectNotMissing), 12, "IsObjectNotMissing"},
      {SlotOf(&I::IsState), 13, "IsState"},
      {SlotOf(&I::IsParameter), 14, "IsParameter"},
      {SlotOf(&I::IsButton), 15, "IsButton"},
      {SlotOf(&I::IsSlider), 16, "IsSlider"},
      {SlotOf(&I::AddButton), 17, "AddButton"},
      {SlotOf(&I::Exists), 18, "Exists"},
      {SlotOf(&I::Is2DButtonPressed), 19, "Is2DButtonPressed"},
      {SlotOf(&I::Set2DButtonPressed), 20, "Set2DButtonPressed"},
      {SlotOf(&I::QueueButtonValue), 21, "QueueButtonValue"},
      {SlotOf(&I::PressObjectButtons), 22, "PressObjectButtons"},
      {SlotOf(&I::OnObjectButtonsPressed), 23, "OnObjectButtonsPressed"},
      {SlotOf(&I::SetStateByObject), 24, "SetStateByObject"},
      {SlotOf(&I::SetParameterByObject), 25, "SetParameterByObject"},
      {SlotOf(&I::PopChangedState), 26, "PopChangedState"},
      {SlotOf(&I::PopChangedParameter), 27, "PopChangedParameter"},
      {SlotOf(&I::QueueAllObjectStates), 28, "QueueAllObjectStates"},
      {SlotOf(&I::SetStateDelayedCheck), 29, "SetStateDelayedCheck"},
      {SlotOf(static_cast<void (I::*)(const char*, int, const char*, const char*, bool)>(&I::SS)), 30, "SS"},
      {SlotOf(static_cast<void (I::*)(const char*, int, bool, bool, bool, bool)>(&I::SS)), 31, "SS"},
      {SlotOf(static_cast<void (I::*)(double, double, const char*, int)>(&I::SS)), 32, "SS"},
      {SlotOf(static_cast<int (I::*)(const char*, bool)>(&I::GS)), 33, "GS"},
      {SlotOf(static_cast<int (I::*)(const char*)>(&I::GS)), 34, "GS"},
      {SlotOf(static_cast<void (I::*)(const char*, double, const char*, bool)>(&I::SP)), 35, "SP"},
      {SlotOf(static_cast<void (I::*)(const char*, double, bool, bool, bool)>(&I::SP)), 36, "SP"},
      {SlotOf(static_cast<void (I::*)(double, double, const char*, double)>(&I::SP)), 37, "SP"},
      {SlotOf(static_cast<double (I::*)(const char*, bool)>(&I::GP)), 38, "GP"},
      {SlotOf(static_cast<double (I::*)(const char*)>(&I::GP)), 39, "GP"},
      {SlotOf(static_cast<void (I::*)(const char*, int, int)>(&I::IncState)), 40, "IncState"},
      {SlotOf(static_cast<void (I::*)(const char*, int)>(&I::IncState)), 41, "IncState"},
      {SlotOf(static_cast<void (I::*)(double, const char*, double, double, int)>(&I::IncParameter)), 42,
       "IncParameter"},
      {SlotOf(static_cast<void (I::*)(double, const char*, double, double)>(&I::IncParameter)), 43,
       "IncParameter"},
      {SlotOf(static_cast<void (I::*)(const char*, double, double)>(&I::IncParameter)), 44, "IncParameter"},
      {SlotOf(static_cast<void (I::*)(const char*, double)>(&I::IncParameter)), 45, "IncParameter"},
      {SlotOf(static_cast<void (I::*)(double, const char*, double, double, int)>(&I::DecParameter)), 46,
       "DecParameter"},
      {SlotOf(static_cast<void (I::*)(double, const char*, double, double)>(&I::DecParameter)), 47,
       "DecParameter"},
      {SlotOf(static_cast<void (I::*)(const char*, double, double)>(&I::DecParameter)), 48, "DecParameter"},
      {SlotOf(static_cast<void (I::*)(const char*, double)>(&I::DecParameter)), 49, "DecParameter"},
      {SlotOf(
           static_cast<void (I::*)(double, const char*, double, double, double, int)>(&I::MoveParameterTo)),
       50, "MoveParameterTo"},
      {SlotOf(static_cast<void (I::*)(double, const char*, double, double, double)>(&I::MoveParameterTo)), 51,
       "MoveParameterTo"},
      {SlotOf(static_cast<void (I::*)(const char*, double, double, double)>(&I::MoveParameterTo)), 52,
       "MoveParameterTo"},
      {SlotOf(&I::IsOn), 53, "IsOn"},
      {SlotOf(&I::IsOff), 54, "IsOff"},
      {SlotOf(&I::IsState2), 55, "IsState2"},
      {SlotOf(&I::IsState3), 56, "IsState3"},
      {SlotOf(&I::IsState4), 57, "IsState4"},
      {SlotOf(&I::SetOn), 58, "SetOn"},
      {SlotOf(&I::SetOff), 59, "SetOff"},
      {SlotOf(&I::SetState2), 60, "SetState2"},
      {SlotOf(&I::SetState3), 61, "SetState3"},
      {SlotOf(&I::SetState4), 62, "SetState4"},
      {SlotOf(&I::GetSlowBlink), 63, "GetSlowBlink"},
      {SlotOf(&I::GetFastBlink), 64, "GetFastBlink"},
      {SlotOf(&I::GetLogEntry), 65, "GetLogEntry"},
      {SlotOf(&I::ClearLog), 66, "ClearLog"},
      {SlotOf(&I::GetLogCount), 67, "GetLogCount"},
      {SlotOf(&I::Reserved068), 68, "Reserved068"},
      {SlotOf(&I::Reserved069), 69, "Reserved069"},
      {SlotOf(&I::Reserved070), 70, "Reserved070"},
      {SlotOf(&I::Reserved071), 71, "Reserved071"},
      {SlotOf(&I::Reserved072), 72, "Reserved072"},
      {SlotOf(&I::GetAlarms), 73, "GetAlarms"},
      {SlotOf(&I::SetAlarms), 74, "SetAlarms"},
      {SlotOf(&I::SetLogList), 75, "SetLogList"},
      {SlotOf(&I::SetAlarm), 76, "SetAlarm"},
      {SlotOf(&I::IsAnyAlarmUnsilenced), 77, "IsAnyAlarmUnsilenced"},
      {SlotOf(&I::SilenceAlarms), 78, "SilenceAlarms"},
      {SlotOf(&I::Reserved079), 79, "Reserved079"},
      {SlotOf(&I::Reserved080), 80, "Reserved080"},
      {SlotOf(&I::Reserved081), 81, "Reserved081"},
      {SlotOf(&I::Reserved082), 82, "Reserved082"},
      {SlotOf(&I::Reserved083), 83, "Reserved083"},
      {SlotOf(&I::Reserved084), 84, "Reserved084"},
      {SlotOf(&I::Reserved085), 85, "Reserved085"},
      {SlotOf(&I::Reserved086), 86, "Reserved086"},
      {SlotOf(&I::Reserved087), 87, "Reserved087"},
      {SlotOf(&I::Reserved088), 88, "Reserved088"},
      {SlotOf(&I::Reserved089), 89, "Reserved089"},
      {SlotOf(&I::Reserved090), 90, "Reserved090"},
      {SlotOf(&I::Reserved091), 91, "Reserved091"},
      {SlotOf(&I::Reserved092), 92, "Reserved092"},
      {SlotOf(&I::Reserved093), 93, "Reserved093"},
      {SlotOf(&I::Reserved094), 94, "Reserved094"},
      {SlotOf(&I::Reserved095), 95, "Reserved095"},
      {SlotOf(&I::Reserved096), 96, "Reserved096"},
      {SlotOf(&I::Reserved097), 97, "Reserved097"},
      {SlotOf(&I::Reserved098), 98, "Reserved098"},
      {SlotOf(&I::Reserved099), 99, "Reserved099"},
      {SlotOf(&I::Reserved100), 100, "Reserved100"},
      {SlotOf(&I::Reserved101), 101, "Reserved101"},
      {SlotOf(&I::Reserved102), 102, "Reserved102"},
      {SlotOf(&I::ShowEventLog), 103, "ShowEventLog"},
      {SlotOf(&I::ShowResources), 104, "ShowResources"},
      {SlotOf(&I::ShowFaultsSimulation), 105, "ShowFaultsSimulation"},
      {SlotOf(&I::ShowScenarioEditor), 106, "ShowScenarioEditor"},
      {SlotOf(&I::ShowIAS), 107, "ShowIAS"},
      {SlotOf(&I::CloseIAS), 108, "CloseIAS"},
      {SlotOf(&I::Reserved109), 109, "Reserved109"},
      {SlotOf(&I::Reserved110), 110, "Reserved110"},
      {SlotOf(&I::Reserved111), 111, "Reserved111"},
      {SlotOf(&I::Reserved112), 112, "Reserved112"},
      {SlotOf(&I::Reserved113), 113, "Reserved113"},
      {SlotOf(&I::Reserved114), 114, "Reserved114"},
      {SlotOf(&I::Reserved115), 115, "Reserved115"},
      {SlotOf(&I::Reserved116), 116, "Reserved116"},
      {SlotOf(&I::Reserved117), 117, "Reserved117"},
      {SlotOf(&I::Reserved118), 118, "Reserved118"},
      {SlotOf(&I::Reserved119), 119, "Reserved119"},
      {SlotOf(&I::Reserved120), 120, "Reserved120"},
      {SlotOf(&I::Reserved121), 121, "Reserved121"},
      {SlotOf(&I::Reserved122), 122, "Reserved122"},
      {SlotOf(&I::Reserved123), 123, "Reserved123"},
      {SlotOf(&I::Reserved124), 124, "Reserved124"},
      {SlotOf(&I::Reserved125), 125, "Reserved125"},
      {SlotOf(&I::Reserved126), 126, "Reserved126"},
      {SlotOf(&I::Reserved127), 127, "Reserved127"},
      {SlotOf(&I::Reserved128), 128, "Reserved128"},
      {SlotOf(&I::Reserved129), 129, "Reserved129"},
      {SlotOf(&I::Reserved130), 130, "Reserved130"},
      {SlotOf(&I::Reserved131), 131, "Reserved131"},
      {SlotOf(&I::Reserved132), 132, "Reserved132"},
      {SlotOf(&I::Reserved133), 133, "Reserved133"},
      {SlotOf(&I::Reserved134), 134, "Reserved134"},
      {SlotOf(&I::Reserved135), 135, "Reserved135"},
      {SlotOf(&I::Reserved136), 136, "Reserved136"},
      {SlotOf(&I::Reserved137), 137, "Reserved137"},
      {SlotOf(&I::Reserved138), 138, "Reserved138"},
      {SlotOf(&I::Reserved139), 139, "Reserved139"},
      {SlotOf(&I::Reserved140), 140, "Reserved140"},
      {SlotOf(&I::Reserved141), 141, "Reserved141"},
      {SlotOf(&I::Reserved142), 142, "Reserved142"},
      {SlotOf(&I::StartScenarioFile), 143, "StartScenarioFile"},
      {SlotOf(&I::StopScenario), 144, "StopScenario"},
      {SlotOf(&I::ShowTrends), 145, "ShowTrends"},
      {SlotOf(&I::Reserved146), 146, "Reserved146"},
      {SlotOf(&I::SetFaultStatus), 147, "SetFaultStatus"},
      {SlotOf(&I::start_Simulation), 148, "start_Simulation"},
      {SlotOf(&I::ClearAllFaults), 149, "ClearAllFaults"},
      {SlotOf(&I::ClearScenario), 150, "ClearScenario"},
      {SlotOf(&I::StartScenario), 151, "StartScenario"},
      {SlotOf(&I::AddScenarioEvent), 152, "AddScenarioEvent"},
      {SlotOf(&I::SetDoNotShowNotFoundMessages), 153, "SetDoNotShowNotFoundMessages"},
      {SlotOf(&I::WriteDuplicatedAssigmentsInXLS), 154, "WriteDuplicatedAssigmentsInXLS"},
      {SlotOf(&I::SetPause), 155, "SetPause"},
      {SlotOf(&I::SetSpareValue), 156, "SetSpareValue"},
      {SlotOf(&I::IsMasterFileMissing), 157, "IsMasterFileMissing"},
      {SlotOf(&I::AddLogEntry), 158, "AddLogEntry"},
      {SlotOf(&I::SetLogComment), 159, "SetLogComment"},
      {SlotOf(&I::RemoveLogComment), 160, "RemoveLogComment"},
      {SlotOf(&I::GetLogCommentOffset), 161, "GetLogCommentOffset"},
      {SlotOf(&I::GetLogComment), 162, "GetLogComment"},
      {SlotOf(&I::IsLastPressed2DButton), 163, "IsLastPressed2DButton"},
      {SlotOf(&I::ClearLastPressed2DButton), 164, "ClearLastPressed2DButton"},
      {SlotOf(&I::SetRecording), 165, "SetRecording"},
      {SlotOf(&I::SetPlayback), 166, "SetPlayback"},
      {SlotOf(&I::OpenRecord), 167, "OpenRecord"},
      {SlotOf(&I::DeleteSelectedRecord), 168, "DeleteSelectedRecord"},
      {SlotOf(&I::IsPlaying), 169, "IsPlaying"},
      {SlotOf(&I::SetStationNumbers), 170, "SetStationNumbers"},
      {SlotOf(&I::SetRecordName), 171, "SetRecordName"},
      {SlotOf(&I::SetNewRecordName), 172, "SetNewRecordName"},
      {SlotOf(&I::CloseRecord), 173, "CloseRecord"},
      {SlotOf(&I::SetDataPath), 174, "SetDataPath"},
      {SlotOf(&I::DeleteRecordFolder), 175, "DeleteRecordFolder"},
      {SlotOf(&I::SetSelectedRecord), 176, "SetSelectedRecord"},
      {SlotOf(&I::GetRecorderStatus), 177, "GetRecorderStatus"},
      {SlotOf(&I::GetDataPath255), 178, "GetDataPath255"},
      {SlotOf(&I::SetViewBlock), 179, "SetViewBlock"},
      {SlotOf(&I::GetViewBlock), 180, "GetViewBlock"},
      {SlotOf(&I::GetMasterViewBlock), 181, "GetMasterViewBlock"},
      {SlotOf(&I::IsSnapshotRead), 182, "IsSnapshotRead"},
      {SlotOf(&I::IsNextViewRead), 183, "IsNextViewRead"},
      {SlotOf(&I::IsRecording), 184, "IsRecording"},
      {SlotOf(&I::GetNewRecordName), 185, "GetNewRecordName"},
      {SlotOf(&I::GetRecordStart), 186, "GetRecordStart"},
      {SlotOf(&I::GetPlaying), 187, "GetPlaying"},
      {SlotOf(&I::GetPlaybackMode), 188, "GetPlaybackMode"},
      {SlotOf(&I::GetRecordName), 189, "GetRecordName"},
      {SlotOf(&I::GetDataPath), 190, "GetDataPath"},
      {SlotOf(&I::GetSlaveFolder), 191, "GetSlaveFolder"},
      {SlotOf(&I::GetRecordCurrentTime), 192, "GetRecordCurrentTime"},
      {SlotOf(&I::GetLastPlaybackTick), 193, "GetLastPlaybackTick"},
      {SlotOf(&I::GetPlaybackClock), 194, "GetPlaybackClock"},
      {SlotOf(&I::GetPlaybackOffset), 195, "GetPlaybackOffset"},
      {SlotOf(&I::GetRecordEnd), 196, "GetRecordEnd"},
  };
  // A row left out of the table would otherwise go unnoticed, so the count must be 197 before any
  // slot is compared.
  ASSERT_EQ(slots.size(), 197u);
  // EXPECT rather than ASSERT, so that one shift reports every moved slot at once, each under its
  // name.
  for (const SSlot& slot : slots) EXPECT_EQ(slot.iActual, slot.iExpected) << slot.szName;
}

TEST(CQtDataTable_Interface, RecordsHaveTheirCrossLibraryLayout) {
  // The static_asserts of the header hold these at compile time; the test shows a record written
  // by raw offset reads back through its fields, as another library would write it.
  unsigned char raw[sizeof(SChangedStateRecord)] = {};
  // The name field starts at byte 0. The read-back below shows that it takes the first 256 bytes,
  // because the object list begins at 256.
  std::strcpy(reinterpret_cast<char*>(raw), "v01");
  std::strcpy(reinterpret_cast<char*>(raw + 256), "V_SW_01;V_SW_01B");
  const int iValue = 1;
  // iValue takes 4 bytes from offset 512, in the machine's own byte order, which is how another
  // library on the same platform writes it.
  std::memcpy(raw + 512, &iValue, 4);
  // bButton is one byte at 516. Padding then brings the record to 520 bytes, the size checked
  // below.
  raw[516] = 1;
  SChangedStateRecord state;
  // The raw bytes are copied into the struct whole, as a record would arrive from another library,
  // and are then read only through the named fields.
  std::memcpy(&state, raw, sizeof(state));
  EXPECT_STREQ(state.szName, "v01");
  EXPECT_STREQ(state.szObjects, "V_SW_01;V_SW_01B");
  EXPECT_EQ(state.iValue, 1);
  EXPECT_TRUE(state.bButton);

  // Each size row carries its name, so a wrong size reports which record changed.
  const struct {
    size_t iSize, iExpected;
    const char* szName;
  } sizes[] = {{sizeof(SChangedStateRecord), 520, "SChangedStateRecord"},
               {sizeof(SChangedParameterRecord), 772, "SChangedParameterRecord"},
               {sizeof(SAlarmEntry), 72, "SAlarmEntry"},
               {sizeof(SLogListElement), 76, "event-log element"},
               {sizeof(SLogListEntry), 72, "SLogListEntry"},
               {sizeof(SViewBlock), 108, "SViewBlock"}};
  for (const auto& s : sizes) EXPECT_EQ(s.iSize, s.iExpected) << s.szName;
  // fValue starts at 768, and with 4 bytes it ends exactly at the record's size of 772, so no
  // trailing padding may appear.
  EXPECT_EQ(offsetof(SChangedParameterRecord, fValue), 768u);
  // bActive is the last byte of the 72-byte alarm entry.
  EXPECT_EQ(offsetof(SAlarmEntry, bActive), 71u);
  // The log element holds an SLogListEntry as its second member. Adding the two offsets gives
  // ucKind's place within the whole 76-byte element, byte 74.
  EXPECT_EQ(offsetof(SLogListElement, second) + offsetof(SLogListEntry, ucKind), 74u);
  // iClick takes the last 4 bytes of the 108-byte view block.
  EXPECT_EQ(offsetof(SViewBlock, iClick), 104u);
}

// A module without a 2D engine talks to an object of the interface class itself.
TEST(CQtDataTable_Interface, PlainObjectAnswersWithItsDefaults) {
  // The interface class can be constructed on its own, and each call below runs its default body
  // from the header.
  I table;
  // Every default query answers zero, false or an empty result. GetLogCommentOffset is the
  // exception and answers -1.
  EXPECT_EQ(table.GetStatesCount(), 0);
  EXPECT_EQ(table.GS("v01"), 0);
  EXPECT_EQ(table.GS("v01", true), 0);
  EXPECT_EQ(table.GP("p_SW_Pump_PT"), 0.0);
  EXPECT_FALSE(table.IsOn("v01"));
  EXPECT_FALSE(table.Is2DButtonPressed("bt_pp1_auto_on"));
  EXPECT_FALSE(table.Exists("v01"));
  EXPECT_FALSE(table.IsObjectNotMissing("V_SW_01"));
  EXPECT_EQ(table.GetLogCommentOffset(3), -1);
  EXPECT_FALSE(table.Reserved007());
  EXPECT_EQ(table.Reserved090(), 0);
  EXPECT_EQ(table.Reserved096(), 0.0);
  EXPECT_EQ(table.GetRecordEnd(), 0);

  // The delayed check answers whether GS, called through the virtual table, equals the value.
  EXPECT_TRUE(table.SetStateDelayedCheck(0.2, 1.0, "v01", 0));
  // GS answers 0 here, so a check for 1 must fail. That shows the delayed check compares against
  // GS rather than answering a constant true.
  EXPECT_FALSE(table.SetStateDelayedCheck(0.2, 1.0, "v01", 1));

  // Records taken from it are all zero bytes, so the host's loop ends at once.
  const SChangedStateRecord state = table.PopChangedState();
  const SChangedParameterRecord parameter = table.PopChangedParameter();
  // One zero buffer serves both comparisons, because it is sized to the larger record: 772 bytes
  // against 520.
  const std::vector<unsigned char> zeros(sizeof(SChangedParameterRecord), 0);
  EXPECT_EQ(std::memcmp(&state, zeros.data(), sizeof(state)), 0);
  EXPECT_EQ(std::memcmp(&parameter, zeros.data(), sizeof(parameter)), 0);

  // RemoveSetup still removes the first direct child of that key, and only that one.
  boost::property_tree::ptree tree;
  // An unrelated sibling comes first, so removal must find its key and not just drop the first
  // child.
  tree.add("Vostrel_Module.x", 1);
  // The two add calls share the path's existing nodes, so v01 and v02 end up under one module
  // node, and the tree has two direct children here.
  tree.add("Tolvek2D_Module.DataTable.v01", 1);
  tree.add("Tolvek2D_Module.DataTable.v02", 0);
  // push_back always appends, so this makes a second direct child with the same key, holding the
  // data "second".
  tree.push_back(std::make_pair("Tolvek2D_Module", boost::property_tree::ptree("second")));
  table.RemoveSetup(tree, "Tolvek2D_Module");
  // Three children become two. Only the first matching child went, and the later duplicate with
  // its data survives.
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree.count("Tolvek2D_Module"), 1u);
  EXPECT_EQ(tree.get<std::string>("Tolvek2D_Module"), "second");
  // A key that is absent leaves the tree as it was, with no exception.
  table.RemoveSetup(tree, "NoSuchKey");
  EXPECT_EQ(tree.size(), 2u);
}

// The 2D engine's overloads are reached through the interface in the contract's order.
TEST(CQtDataTable_Interface, OverloadsReachTheTableThroughTheInterface) {
  // The test table from the seams header. Calls go through the base pointer below, so each one is
  // dispatched by its slot; the trailing numbers name those slots.
  CTestDataTable table;
  I* p = &table;
  p->SS("s_unit", 1, true, false, false, false);                  // 31
  p->SS("s_backflush", 1, "Back-flushing", "L_BACKFLUSH", true);  // 30
  p->SP("p_SW_Temp", 12.5, true, false, false);                   // 36
  p->SP("p_Engine_Load", 50.0, "Engine load", true);              // 35
  EXPECT_EQ(p->GS("s_unit", true), 1);                            // 33
  EXPECT_EQ(p->GS("s_backflush"), 1);                             // 34
  EXPECT_EQ(p->GP("p_SW_Temp", true), 12.5);                      // 38
  EXPECT_EQ(p->GP("p_Engine_Load"), 50.0);                        // 39
  // The slot-32 overload needs two calls here: the first only arms the countdown, so the value is
  // checked after the second.
  p->SS(0.2, 0.0, "s_unit", 0);                                   // 32: arms the countdown
  p->SS(0.2, 0.0, "s_unit", 0);                                   // 32: sets
  EXPECT_EQ(p->GS("s_unit"), 0);
  // The parameter overload in slot 37 takes the same two-call sequence before the new value shows.
  p->SP(0.2, 0.0, "p_SW_Temp", 20.0);  // 37
  p->SP(0.2, 0.0, "p_SW_Temp", 20.0);
  EXPECT_EQ(p->GP("p_SW_Temp"), 20.0);
  // A name set through SP counts as a parameter, and a name set only through SS does not.
  EXPECT_TRUE(p->IsParameter("p_SW_Temp"));
  EXPECT_FALSE(p->IsParameter("s_unit"));
  // The object list passed to the slot-30 overload and the description passed to slot 35 are
  // stored in the table's maps under the value's name.
  EXPECT_EQ(table.m_map3DObjects["s_backflush"], "L_BACKFLUSH");
  EXPECT_EQ(table.m_mapDescriptions["p_Engine_Load"], "Engine load");
}

// Slot 66 and the reserved slots keep their defaults in the 2D engine too.
TEST(CQtDataTable_Interface, TableKeepsDefaultsOfSlotsItDoesNotServe) {
  CTestDataTable table;
  I* p = &table;
  // ClearLog is called on a table with nothing to clear and must simply return.
  p->ClearLog();
  // Reserved slots answer with the interface defaults even through a table that overrides many
  // other slots.
  EXPECT_FALSE(p->Reserved068(1, 2));
  EXPECT_EQ(p->Reserved082(), 0);
  EXPECT_EQ(p->GetLogCount(), 0);
  EXPECT_EQ(p->GetLogCommentOffset(0), -1);  // no alarm system installed
  // A null buffer is passed, and the call answers false.
  EXPECT_FALSE(p->GetLogComment(0, nullptr));
}

}  // namespace
