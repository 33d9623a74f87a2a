// CSimModuleHolder::UpdateFrame: 2D engine changes applied to the scene, the step gate, the write-back, the
// information file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlatformTestHooks.h"
#include "host/HostApplication.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "host/CSimModuleHolder.h"
#include "HostTestSupport.h"
#include "tests/support/SceneTestSupport.h"

namespace {

// Each entry is the objects string the frame passed to MarkMissingObject and whether the object
// was found, kept in call order so that duplicates and their order count.
typedef std::vector<std::pair<std::string, bool>> Marks;

// A 2D engine whose queues the test fills; it records the missing-object reports and the
// objects written back.
class CScriptedTable : public CQtDataTable_Interface {
 public:
  int GetStatesCount() override { return 5; }
  // Every report is kept, including repeats: "A;B" gives two entries with the same whole string,
  // one true for A and one false for B.
  void MarkMissingObject(const char* objects, bool found) override { m_Marks.emplace_back(objects, found); }
  // Records come back in queue order, and an empty queue returns a value-initialized record
  // instead of failing, so repeated pops by the frame always get an answer; the tests then check
  // that both deques end up empty.
  SChangedStateRecord PopChangedState() override {
    SChangedStateRecord record{};
    if (!m_States.empty()) {
      record = m_States.front();
      m_States.pop_front();
    }
    return record;
  }
  SChangedParameterRecord PopChangedParameter() override {
    SChangedParameterRecord record{};
    if (!m_Parameters.empty()) {
      record = m_Parameters.front();
      m_Parameters.pop_front();
    }
    return record;
  }
  // A write-back is recorded as the text "state <name> <value>", and the two bool arguments are
  // ignored, so the tests can search m_Writes for exact strings.
  void SetStateByObject(const char* objectName, bool, int value, bool) override {
    m_Writes.push_back("state " + std::string(objectName) + " " + std::to_string(value));
  }
  // The value is cast to int before it is formatted, so 12.0f is recorded as "parameter G1 12" and
  // not with the decimals that std::to_string would add.
  void SetParameterByObject(const char* objectName, bool, float value, bool) override {
    m_Writes.push_back("parameter " + std::string(objectName) + " " +
                       std::to_string(static_cast<int>(value)));
  }

  // Every queued state has the same record name, "s_State", so only the objects list, the value
  // and the button flag change what the frame does.
  void QueueState(const char* szObjects, int iValue, bool bButton = false) {
    SChangedStateRecord record{};
    std::strcpy(record.szName, "s_State");
    std::strcpy(record.szObjects, szObjects);
    record.iValue = iValue;
    record.bButton = bButton;
    m_States.push_back(record);
  }
  // szSecond is the gating list; the cases show that it is matched to szObjects entry by entry,
  // aligned from the end.
  void QueueParameter(const char* szObjects, const char* szSecond, float fValue) {
    SChangedParameterRecord record{};
    std::strcpy(record.szName, "p_Parameter");
    std::strcpy(record.szObjects, szObjects);
    std::strcpy(record.sz2ndObjects, szSecond);
    record.fValue = fValue;
    m_Parameters.push_back(record);
  }

  std::deque<SChangedStateRecord> m_States;
  std::deque<SChangedParameterRecord> m_Parameters;
  Marks m_Marks;
  std::vector<std::string> m_Writes;
};

// A module of a stub plug-in (module number 0 unless asked) on a small scene: transform objects
// A (valve), G1, G2 (gauges), S2 (state 0), S3 (state 1) of this module and Other (a gauge of
// module 1); UV objects Lamp, Dip (dipstick) and Button.
class FrameExchangeTest : public CHostTest {
 protected:
  // Other is the one object of module 1, so it separates the state path, which stays within this
  // module, from the parameter path, which finds objects of any module.
  void SetUp() override {
    CHostTest::SetUp();
    CopyStub("StubPlugin.smd", "Plug.smd");
    AddTransform("A", MTO_TYPE_VALVE_CUSTOM, 0, MTO_STATE_0);
    AddTransform("G1", MTO_TYPE_GAJGER, 0, MTO_STATE_UNUSED);
    AddTransform("G2", MTO_TYPE_GAJGER, 0, MTO_STATE_UNUSED);
    AddTransform("S2", MTO_TYPE_SWITCH_CUSTOM, 0, MTO_STATE_0);
    AddTransform("S3", MTO_TYPE_SWITCH_CUSTOM, 0, MTO_STATE_1);
    AddTransform("Other", MTO_TYPE_GAJGER, 1, MTO_STATE_UNUSED);
    m_UVs.SetMonitorLayout(true, 1);
    AddUV("Lamp", MUVO_TYPE_LAMP);
    AddUV("Dip", MUVO_TYPE_UV_DIPSTICK);
    AddUV("Button", MUVO_TYPE_BUTTON);
    // The host data must point at these containers before Bind, because the holder reaches the
    // scene only through it and the tests inspect the same containers.
    m_HostData.pTransformObjects = &m_Transforms;
    m_HostData.pUVObjects = &m_UVs;
  }
  void TearDown() override {
    // The holder is destroyed first, while the factory, host data and base fixture it refers to
    // still exist.
    m_pHolder.reset();
    CHostTest::TearDown();
  }

  void AddTransform(const char* szName, int eType, int iModule, int eState) {
    STransformEntry entry;
    entry.sJointName = szName;
    // Each joint gets a clickable mesh named "<name>_Mesh".
    entry.sClickable1 = std::string(szName) + "_Mesh";
    entry.eType = eType;
    entry.eState = eState;
    entry.iModuleIndex = iModule;
    AddEntry(m_Transforms, entry);
  }
  void AddUV(const char* szName, int eType) {
    // Every UV object starts in MUVO_STATE_OFF, which the ButtonStateLeavesTheButtonAlone and
    // ParameterLeavesOtherUVObjectsAlone cases compare against.
    m_UVs.Add(szName, eType, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f, 1024, true, "Module", false, false, 0);
  }
  // The module and its scripted engine; the plug-in serializes the module as "Module".
  void Bind(int iModuleNo = 0) {
    m_pHolder = std::make_unique<CSimModuleHolder>(iModuleNo, "", "Plug.smd", "Module", "", "", "", "",
                                                   &m_Factory, 0, &m_HostData);
    ASSERT_NE(m_pHolder->m_pSimModule, nullptr);
    // The module's engine is replaced after construction, so UpdateFrame reads the queues this
    // test fills and writes back into m_Writes.
    m_pHolder->m_pSimModule->m_pQDT = &m_Table;
  }
  // This binds a one-frame tree to device 0; the step test shows that the module steps only once a
  // scene is bound, or when module 0 is forced to the diagram.
  void BindSceneToFirstDevice() {
    m_Frames.Add("A");
    m_Transforms.BindFrames(m_Frames.Root(), 0);
  }
  // The stub log accumulates, so this is a running total; "0.020" matches the 0.02f that every
  // test passes to UpdateFrame.
  int Steps() { return CountOf(StubLog(), "plugin update Module 0.020"); }

  CFrameTree m_Frames;
  CMyTransformObjectContainter m_Transforms{true};
  CMyUVObjectContainter m_UVs{true};
  CScriptedTable m_Table;
  CSimModuleFactory m_Factory;
  CSimModuleHostData m_HostData;
  std::unique_ptr<CSimModuleHolder> m_pHolder;
};

// One queued record and what the frame does with it.
struct SExchangeCase {
  const char* szName;
  bool bParameter;
  const char* szObjects;
  const char* szSecond;  // parameters only
  float fValue;
  bool bButton;  // states only
  // These are the reports expected from the frame, in order; an empty list means the record
  // produced no report at all.
  Marks marks;
  // Expected afterwards: transform object -> state value (parameters) or state (states), UV
  // object -> state.
  std::vector<std::pair<std::string, float>> transforms;
  std::vector<std::pair<std::string, int>> uvs;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const SExchangeCase& c) { return os << c.szName; }

class FrameExchangeTableTest : public FrameExchangeTest,
                               public ::testing::WithParamInterface<SExchangeCase> {};

}  // namespace

TEST_P(FrameExchangeTableTest, QueuedRecordsReachTheNamedObjectsAndAreReported) {
  const SExchangeCase& c = GetParam();
  Bind();
  // A state takes fValue truncated to int; a parameter keeps the float.
  if (c.bParameter)
    m_Table.QueueParameter(c.szObjects, c.szSecond, c.fValue);
  else
    m_Table.QueueState(c.szObjects, static_cast<int>(c.fValue), c.bButton);
  m_pHolder->UpdateFrame(0.02f);

  EXPECT_EQ(m_Table.m_Marks, c.marks);
  // One frame must drain every queued record, whichever path it took.
  EXPECT_TRUE(m_Table.m_States.empty() && m_Table.m_Parameters.empty());
  for (const auto& t : c.transforms) {
    // Parameters are checked by the object's state value and states by its state number, both read
    // from the same pair field.
    if (c.bParameter)
      EXPECT_FLOAT_EQ(m_Transforms.GetStateValue(t.first.c_str(), -1), t.second) << t.first;
    else
      EXPECT_EQ(m_Transforms.GetStateNo(t.first.c_str(), -1), static_cast<int>(t.second)) << t.first;
  }
  // A UV object missing from an expectation list is not checked.
  for (const auto& u : c.uvs) EXPECT_EQ(m_UVs.GetState(u.first.c_str()), u.second) << u.first;
}

INSTANTIATE_TEST_SUITE_P(
    Records, FrameExchangeTableTest,
    ::testing::Values(
        SExchangeCase{"StateFoundThenMissing",
                      false,
                      "A;B",
                      "",
                      1,
                      false,
                      {{"A;B", true}, {"A;B", false}},
                      {{"A", 1}},
                      {}},
        SExchangeCase{"StateOfSeparatorsOnly", false, ";;", "", 1, false, {}, {{"A", 0}}, {}},
        SExchangeCase{"StateOfAnotherModulesObject",
                      false,
                      "Other",
                      "",
                      1,
                      false,
                      {{"Other", false}},
                      {{"Other", MTO_STATE_UNUSED}},
                      {}},
        SExchangeCase{"StateBlinksALamp",
                      false,
                      "Lamp",
                      "",
                      3,
                      false,
                      {{"Lamp", true}},
                      {},
                      {{"Lamp", MUVO_STATE_BLINKING1}}},
        SExchangeCase{
            "StateSetsADipstickToTheValue", false, "Dip", "", 37, false, {{"Dip", true}}, {}, {{"Dip", 37}}},
        SExchangeCase{"ButtonStateLeavesTheButtonAlone",
                      false,
                      "Button",
                      "",
                      1,
                      true,
                      {},
                      {},
                      {{"Button", MUVO_STATE_OFF}}},
        SExchangeCase{"ParameterWithLeadingSeparatorGatesOnlyTheSecond",
                      true,
                      "G1;G2",
                      ";S2",
                      5,
                      false,
                      {{"G1;G2", true}, {"G1;G2", true}},
                      {{"G1", 5}, {"G2", 0}},
                      {}},
        SExchangeCase{"ParameterGatedBySecondObjectInState1",
                      true,
                      "G1;G2",
                      ";S3",
                      5,
                      false,
                      {{"G1;G2", true}, {"G1;G2", true}},
                      {{"G1", 5}, {"G2", 5}},
                      {}},
        SExchangeCase{"SecondListAlignsFromTheEnd",
                      true,
                      "G1;G2",
                      "S2",
                      5,
                      false,
                      {{"G1;G2", true}, {"G1;G2", true}},
                      {{"G1", 5}, {"G2", 0}},
                      {}},
        SExchangeCase{"MissingSecondObjectIsReportedButDoesNotGate",
                      true,
                      "G1",
                      "Nope",
                      5,
                      false,
                      {{"G1", false}},
                      {{"G1", 5}},
                      {}},
        SExchangeCase{"ParameterFindsObjectsOfAnyModule",
                      true,
                      "Other",
                      "",
                      5,
                      false,
                      {{"Other", true}},
                      {{"Other", 5}},
                      {}},
        SExchangeCase{"DipstickParameterIsTruncated",
                      true,
                      "Dip",
                      "",
                      37.9f,
                      false,
                      {{"Dip", true}},
                      {},
                      {{"Dip", 37}}},
        SExchangeCase{"ParameterLeavesOtherUVObjectsAlone",
                      true,
                      "Lamp",
                      "",
                      1,
                      false,
                      {},
                      {},
                      {{"Lamp", MUVO_STATE_OFF}}},
        SExchangeCase{"ParameterOfNoObject", true, "Ghost", "", 1, false, {{"Ghost", false}}, {}, {}}),
    [](const ::testing::TestParamInfo<SExchangeCase>& info) { return std::string(info.param.szName); });

// There are 100 records and each finds its object, giving 100 reports; G1 ends at 49, the last
// parameter queued, so the records are applied in queue order.
TEST_F(FrameExchangeTest, EveryQueuedRecordIsTakenInOneFrame) {
  Bind();
  for (int i = 0; i < 50; ++i) m_Table.QueueState("A", i % 2);
  for (int i = 0; i < 50; ++i) m_Table.QueueParameter("G1", "", static_cast<float>(i));
  m_pHolder->UpdateFrame(0.02f);
  EXPECT_EQ(m_Table.m_Marks.size(), 100u);
  EXPECT_FLOAT_EQ(m_Transforms.GetStateValue("G1", -1), 49.0f);
}

TEST_F(FrameExchangeTest, ModuleStepsOnceTheSceneIsBoundOrModule0IsForcedToTheDiagram) {
  struct Row {
    int iModuleNo;
    bool bForceShowDiagram;
    bool bSceneBound;
    bool bSteps;
  } rows[] = {
      {0, false, false, false}, {0, true, false, true}, {1, true, false, false}, {1, false, true, true}};
  // Reading the rows: module 0 without a bound scene steps only when forced, module 1 does not
  // step even when forced, and module 1 steps once the scene is bound.
  for (const Row& row : rows) {
    // The scene stays bound once bound: the rows with a bound scene come last.
    if (row.bSceneBound) BindSceneToFirstDevice();
    // The configuration is rewritten before this row's app and holder are created, so each row
    // sees its own bForceShowDiagram.
    WriteFile("Config.sci", std::string("SimulatorConfig_Section\n{\n bForceShowDiagram ") +
                                (row.bForceShowDiagram ? "1" : "0") + "\n}\n");
    {
      CMyD3DApplication app;
      // g_pApp points at an app on the stack, so it is reset to null at the end of the block
      // before the app is destroyed.
      g_pApp = &app;
      Bind(row.iModuleNo);
      // The difference is measured because the log keeps the steps of earlier rows.
      const int iBefore = CountOf(StubLog(), "plugin update Module 0.020");
      m_pHolder->UpdateFrame(0.02f);
      EXPECT_EQ(CountOf(StubLog(), "plugin update Module 0.020") - iBefore, row.bSteps ? 1 : 0)
          << row.iModuleNo << row.bForceShowDiagram << row.bSceneBound;
      m_pHolder.reset();
      g_pApp = nullptr;
    }
  }
}

TEST_F(FrameExchangeTest, ObjectsTheTraineeChangedGoBackToTheEngineAfterTheStep) {
  BindSceneToFirstDevice();
  Bind();
  // This value and the lamp state below are set outside the engine, so the frame treats them as
  // trainee changes to be written back after the step.
  m_Transforms.SetState("G1", MTO_STATE_UNUSED, 12.0f, 0);
  m_UVs.SetState("Lamp", MUVO_STATE_ON);
  m_pHolder->UpdateFrame(0.02f);
  EXPECT_EQ(Steps(), 1);
  EXPECT_NE(std::find(m_Table.m_Writes.begin(), m_Table.m_Writes.end(), "parameter G1 12"),
            m_Table.m_Writes.end());
  EXPECT_NE(std::find(m_Table.m_Writes.begin(), m_Table.m_Writes.end(), "state Lamp 1"),
            m_Table.m_Writes.end());
  // Written once: the flags are cleared.
  m_Table.m_Writes.clear();
  // A second frame with nothing changed must write nothing back.
  m_pHolder->UpdateFrame(0.02f);
  EXPECT_TRUE(m_Table.m_Writes.empty());
}

TEST_F(FrameExchangeTest, StationWithout3DDropsTheRecordsAndStillSteps) {
  // Without 3D, queued records are dropped with no reports and the scene keeps A at state 0, yet
  // the module still steps. The global is set back at the end so later tests run with 3D.
  g_bNo3D = 1;
  Bind();
  m_Table.QueueState("A", 1);
  m_Table.QueueParameter("Ghost", "", 1.0f);
  m_pHolder->UpdateFrame(0.02f);
  EXPECT_TRUE(m_Table.m_Marks.empty());
  EXPECT_TRUE(m_Table.m_States.empty() && m_Table.m_Parameters.empty());
  EXPECT_EQ(m_Transforms.GetStateNo("A", -1), 0);
  EXPECT_EQ(Steps(), 1);
  g_bNo3D = 0;
}

// The file is named after, and reports, the plug-in file as configured, also when the name
// rule loaded its "_KRV.smd" twin.
TEST_F(FrameExchangeTest, InformationFileIsWrittenOnRequestByTheFirstModuleOnly) {
  // The "-info" switch requests the information file.
  PlatformSetCommandLine("/opt/tolvek/Tolvek3D_KRV -sci Config.sci -info");
  // Only the "_KRV" twin exists on disk, while the holder below is configured with "Second.smd";
  // the expectations show that the file's name and its SMD_File_Name use the configured name.
  CopyStub("StubPlugin.smd", "Second_KRV.smd");
  Bind();
  CSimModuleHolder second(1, "", "Second.smd", "Module2", "", "", "", "", &m_Factory, 0, &m_HostData);
  // The second holder updates first and is the one that writes its file; Plug.smd, updated
  // afterwards, writes none.
  second.UpdateFrame(0.02f);
  m_pHolder->UpdateFrame(0.02f);
  EXPECT_FALSE(FileExists("Plug.smd - Info.txt"));
  EXPECT_FALSE(FileExists("Second_KRV.smd - Info.txt"));
  EXPECT_EQ(ReadFile("Second.smd - Info.txt"),
            "SIMMODULE_NAME: Stub_Module\nSerializable_Name: Module2\nSMD_File_Name: Second.smd\n"
            "Tolvek2D_Qt_File_Name: \nXLS_File_Name: \nTolvek2D_Qt_Path: \nFor_Tolvek3D: v1.27\n\n"
            "IMPORTS: \nnone\nEXPORTS: \nStub");
}
