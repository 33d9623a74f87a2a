// CSimModuleHolder: binding of plug-ins and 2D engines, their error boxes, the forwarders and the teardown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"
#include "HostTestSupport.h"

namespace {

// Each holder is built with the folders "Modules" and "Engines", the description file "Unit.xls",
// 3 as its table ID and the fixture's factory and host data. Binding happens in the constructor,
// which is why boxes are taken right after MakeHolder.
class HolderTest : public CHostTest {
 protected:
  std::unique_ptr<CSimModuleHolder> MakeHolder(const std::string& sSmd, const std::string& sEngine = "",
                                               const std::string& sSerializableName = "Unit",
                                               int iModuleNo = 0, const std::string& sUseFrom = "") {
    return std::make_unique<CSimModuleHolder>(iModuleNo, "Modules", sSmd, sSerializableName, sEngine,
                                              "Unit.xls", sUseFrom, "Engines", &m_Factory, 3, &m_HostData);
  }
  // The factory is shared by every holder a test makes. It is counted by module name, which shows
  // which plug-ins registered.
  CSimModuleFactory m_Factory;
  CSimModuleHostData m_HostData;
};

// Where the state table of a bound module comes from.
enum ETable { TABLE_NONE, TABLE_HOLDER, TABLE_ENGINE };

// An empty stub name in files means a text file is written under the second name instead of a
// copied stub. szArguments is appended to a fixed program path to form the command line.
struct SBindingCase {
  const char* szName;
  std::vector<std::pair<std::string, std::string>> files;  // stub file, name in the folder
  const char* szEngine;
  const char* szArguments;  // after the program's path
  const char* szBox;        // the error box, or null
  bool bModule;
  ETable eTable;
};

// Lets gtest print a case by its name alone.
std::ostream& operator<<(std::ostream& os, const SBindingCase& c) { return os << c.szName; }

class HolderBindingTest : public HolderTest, public ::testing::WithParamInterface<SBindingCase> {};

const char kPlugin[] = "StubPlugin.smd";
const char kOlder[] = "StubPlugin126.smd";
const char kNoVersion[] = "StubNoVersion.smd";
const char kEngine[] = "StubEngine.so";

}  // namespace

TEST_P(HolderBindingTest, BindsOrRefusesWithTheBoxAUserSees) {
  const SBindingCase& c = GetParam();
  // Each pair is either a copied stub or, when the stub name is empty, a text file that is not a
  // library.
  for (const auto& file : c.files) {
    if (file.first.empty())
      WriteFile(file.second, "not a library");
    else
      CopyStub(file.first, file.second);
  }
  // The switch is accepted with either "-" or "/" and after other arguments, as the
  // OlderPluginAccepted rows show.
  PlatformSetCommandLine(std::string("/opt/tolvek/Tolvek3D_KRV") + c.szArguments);

  std::unique_ptr<CSimModuleHolder> pHolder = MakeHolder("Plug.smd", c.szEngine);

  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  if (c.szBox) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sCaption, "Application error");
    EXPECT_EQ(boxes[0].sText, c.szBox);
    EXPECT_EQ(boxes[0].uType, static_cast<UINT>(MB_OK | MB_ICONERROR));
  } else {
    // The message is built only when the expectation fails, which needs boxes to be non-empty, so
    // boxes[0] exists whenever it is read.
    EXPECT_TRUE(boxes.empty()) << boxes[0].sText;
  }
  // BindingFailed must match the box exactly. MissingEngine is the one case where the module is
  // bound and a box still appears.
  EXPECT_EQ(pHolder->BindingFailed(), c.szBox != nullptr);
  ASSERT_EQ(pHolder->m_pSimModule != nullptr, c.bModule);
  // A plug-in that is refused registers nothing.
  EXPECT_EQ(m_Factory.count("Stub_Module"), c.bModule ? 1u : 0u);
  // Refused plug-ins leave no module, so only the counts above apply to them.
  if (!c.bModule) return;
  EXPECT_FALSE(pHolder->m_pSimModule->m_bNotRegistered);
  EXPECT_EQ(pHolder->m_pSimModule->m_iModuleNo, 0);
  EXPECT_EQ(pHolder->m_pSimModule->m_i_gDT_ID, 3);
  CQtDataTable_Interface* pTable = pHolder->m_pSimModule->m_pQDT;
  // Without an engine the holder itself serves as the module's table. A bound engine supplies its
  // own table, which the stub makes answer 42 to any state name. A missing engine leaves no table
  // at all.
  switch (c.eTable) {
    case TABLE_NONE:
      EXPECT_EQ(pTable, nullptr);
      break;
    case TABLE_HOLDER:
      EXPECT_EQ(pTable, pHolder.get());
      break;
    case TABLE_ENGINE:
      ASSERT_NE(pTable, nullptr);
      EXPECT_NE(pTable, pHolder.get());
      EXPECT_EQ(pTable->GS("anything"), 42);
      break;
  }
}

// Plug-ins are found in the current or the module folder. Engines are found in the current, module
// or engine folder. An older plug-in, or one without a version, is refused unless the
// ignoreversion switch is given. Each error text must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Files, HolderBindingTest,
    ::testing::Values(
        SBindingCase{"PluginInCurrentFolder", {{kPlugin, "Plug.smd"}}, "", "", nullptr, true, TABLE_HOLDER},
        SBindingCase{
            "PluginInModuleFolder", {{kPlugin, "Modules/Plug.smd"}}, "", "", nullptr, true, TABLE_HOLDER},
        SBindingCase{"MissingPlugin",
                     {},
                     "",
                     "",
                     "File Plug.smd not found!\nThe application will be closed.",
                     false,
                     TABLE_NONE},
        SBindingCase{"PluginNotALibrary",
                     {{"", "Plug.smd"}},
                     "",
                     "",
                     "Error #193 loadng file Plug.smd!\nThe application will be closed.",
                     false,
                     TABLE_NONE},
        SBindingCase{"OlderPlugin",
                     {{kOlder, "Plug.smd"}},
                     "",
                     "",
                     "SMD file Stub_Module has been designed for Tolvek3D v1.26 and should be recompiled for "
                     "Tolvek3D v1.27.\nThe application will be closed.",
                     false,
                     TABLE_NONE},
        SBindingCase{"OlderPluginAccepted",
                     {{kOlder, "Plug.smd"}},
                     "",
                     " -ignoreversion",
                     nullptr,
                     true,
                     TABLE_HOLDER},
        SBindingCase{"OlderPluginAcceptedSlash",
                     {{kOlder, "Plug.smd"}},
                     "",
                     " -sci a.sci /ignoreversion",
                     nullptr,
                     true,
                     TABLE_HOLDER},
        SBindingCase{"PluginWithoutVersion",
                     {{kNoVersion, "Plug.smd"}},
                     "",
                     "",
                     "Error #127 loadng file Plug.smd!\nThe application will be closed.",
                     false,
                     TABLE_NONE},
        SBindingCase{"PluginWithoutVersionAccepted",
                     {{kNoVersion, "Plug.smd"}},
                     "",
                     " -ignoreversion",
                     nullptr,
                     true,
                     TABLE_HOLDER},
        SBindingCase{"EngineInCurrentFolder",
                     {{kPlugin, "Plug.smd"}, {kEngine, "Eng.so"}},
                     "Eng.so",
                     "",
                     nullptr,
                     true,
                     TABLE_ENGINE},
        SBindingCase{"EngineInModuleFolder",
                     {{kPlugin, "Plug.smd"}, {kEngine, "Modules/Eng.so"}},
                     "Eng.so",
                     "",
                     nullptr,
                     true,
                     TABLE_ENGINE},
        SBindingCase{"EngineInEngineFolder",
                     {{kPlugin, "Plug.smd"}, {kEngine, "Engines/Eng.so"}},
                     "Eng.so",
                     "",
                     nullptr,
                     true,
                     TABLE_ENGINE},
        SBindingCase{"MissingEngine",
                     {{kPlugin, "Plug.smd"}},
                     "Eng.so",
                     "",
                     "File Eng.so not found!\nThe application will be closed.",
                     true,
                     TABLE_NONE}),
    [](const ::testing::TestParamInfo<SBindingCase>& info) { return std::string(info.param.szName); });

// The first holder goes out of scope before the second is built, so the shared stub log holds the
// full engine's calls followed by the empty engine's.
TEST_F(HolderTest, EngineGetsTheDescriptionFileAndQueuesEveryObjectStateWhenItHasStates) {
  CopyStub(kPlugin, "Plug.smd");
  CopyStub(kEngine, "Eng.so");
  CopyStub("StubEngineEmpty.so", "Empty.so");
  {
    std::unique_ptr<CSimModuleHolder> pHolder = MakeHolder("Plug.smd", "Eng.so");
    CSimModule* pModule = pHolder->m_pSimModule;
    ASSERT_NE(pModule, nullptr);
    ASSERT_NE(pModule->m_pfnGetTolvek2QtDDLVersion, nullptr);
    // The stub engine reports 1.04. The toggle function is bound, RunApp is not, and the table
    // bypass stays off.
    EXPECT_DOUBLE_EQ(pModule->m_pfnGetTolvek2QtDDLVersion(), 1.04);
    EXPECT_NE(pModule->m_pfnToggleVisibleTolvek2QtDDLWindow, nullptr);
    EXPECT_EQ(pModule->m_pfnGetTolvek2Qt_RunApp, nullptr);
    EXPECT_FALSE(pModule->m_bQDTBypass);
  }
  // Both engines receive the description file. Only the full engine, which has states, queues
  // them, exactly once; the empty one queues nothing.
  std::unique_ptr<CSimModuleHolder> pEmpty = MakeHolder("Plug.smd", "Empty.so");
  std::vector<std::string> log = StubLog();
  EXPECT_NE(IndexOf(log, "engine create Unit.xls"), -1);
  EXPECT_EQ(CountOf(log, "engine queue"), 1);
  EXPECT_NE(IndexOf(log, "engine0 create Unit.xls"), -1);
  EXPECT_EQ(IndexOf(log, "engine0 queue"), -1);
}

// The holder's own table answers 0, 0.0 and false to every query. Popping a change gives a record
// with empty objects.
TEST_F(HolderTest, ModuleWithoutEngineWorksAgainstTheDoNothingTable) {
  CopyStub(kPlugin, "Plug.smd");
  std::unique_ptr<CSimModuleHolder> pHolder = MakeHolder("Plug.smd");
  CQtDataTable_Interface* pTable = pHolder->m_pSimModule->m_pQDT;
  ASSERT_EQ(pTable, pHolder.get());
  EXPECT_EQ(pTable->GetStatesCount(), 0);
  EXPECT_EQ(pTable->GS("sdll_clarimar"), 0);
  EXPECT_EQ(pTable->GP("pdll_power"), 0.0);
  EXPECT_FALSE(pTable->IsOn("sCL_Alarm"));
  SChangedStateRecord record = pTable->PopChangedState();
  EXPECT_STREQ(record.szObjects, "");
}

// Building the holder and resetting it at once runs the whole teardown. The log must show the
// module deleted, the engine destroyed and unloaded, the plug-in unregistered and then unloaded,
// in that order. The factory ends empty.
TEST_F(HolderTest, TeardownDeletesTheModuleThenTheEngineThenUnregistersAndUnloads) {
  CopyStub(kPlugin, "Plug.smd");
  CopyStub(kEngine, "Eng.so");
  MakeHolder("Plug.smd", "Eng.so").reset();
  std::vector<std::string> log = StubLog();
  const int iDelete = IndexOf(log, "plugin delete Unit");
  const int iDestroy = IndexOf(log, "engine destroy");
  const int iEngineUnload = IndexOf(log, "engine unload");
  const int iUnregister = IndexOf(log, "plugin unregister 1");
  const int iUnload = IndexOf(log, "plugin unload");
  ASSERT_NE(iDelete, -1);
  EXPECT_LT(iDelete, iDestroy);
  EXPECT_LT(iDestroy, iEngineUnload);
  EXPECT_LT(iEngineUnload, iUnregister);
  EXPECT_LT(iUnregister, iUnload);
  EXPECT_TRUE(m_Factory.empty());
}

// Two plug-ins register the same module name. Only the first keeps its factory entry, and the
// second module is flagged as not registered.
TEST_F(HolderTest, SecondPluginOfTheSameNameKeepsTheFirstLibraryUntilItsModuleIsDeleted) {
  CopyStub(kPlugin, "First.smd");
  CopyStub("StubTwin.smd", "Second.smd");
  std::unique_ptr<CSimModuleHolder> pFirst = MakeHolder("First.smd", "", "A", 0);
  std::unique_ptr<CSimModuleHolder> pSecond = MakeHolder("Second.smd", "", "B", 1);
  ASSERT_NE(pSecond->m_pSimModule, nullptr);
  EXPECT_FALSE(pFirst->m_pSimModule->m_bNotRegistered);
  EXPECT_TRUE(pSecond->m_pSimModule->m_bNotRegistered);
  EXPECT_EQ(m_Factory.size(), 1u);

  // The second module was made by the first plug-in's creator: its code lives in First.smd.
  std::vector<std::string> log = StubLog();
  // The log shows the second library registering and module B, number 1, being created by the
  // first plug-in's creator.
  EXPECT_NE(IndexOf(log, "twin register 0"), -1);
  EXPECT_NE(IndexOf(log, "plugin create B 1"), -1);

  // Holders go in list order; the first library stays until the second module is deleted.
  pFirst.reset();
  EXPECT_EQ(IndexOf(StubLog(), "plugin unload"), -1);
  pSecond.reset();
  log = StubLog();
  // B is deleted before the library unloads, and the twin library also unregisters and unloads.
  EXPECT_LT(IndexOf(log, "plugin delete B"), IndexOf(log, "plugin unload"));
  EXPECT_NE(IndexOf(log, "twin unregister 0"), -1);
  EXPECT_NE(IndexOf(log, "twin unload"), -1);
}

TEST_F(HolderTest, ForwardersAnswerForTheModuleAndFailWithoutOne) {
  CopyStub(kPlugin, "Plug.smd");
  std::unique_ptr<CSimModuleHolder> pHolder = MakeHolder("Plug.smd");
  // With a module, each forwarder calls it: the stub logs the call, and its key handler returns 7.
  // 'A' appears in the log as 65.
  EXPECT_EQ(pHolder->CreateDeviceObjects(nullptr, false), S_OK);
  EXPECT_EQ(pHolder->StopWorkers(), S_OK);
  EXPECT_EQ(pHolder->HandleWindowMessage(nullptr, WM_KEYDOWN, 'A', 0), 7);
  std::vector<std::string> log = StubLog();
  EXPECT_NE(IndexOf(log, "plugin devices Unit"), -1);
  EXPECT_NE(IndexOf(log, "plugin stop Unit"), -1);
  EXPECT_NE(IndexOf(log, "plugin key Unit 65"), -1);

  // A holder whose plug-in is missing binds nothing; its error box is taken and discarded. Its
  // forwarders return E_FAIL, even HandleWindowMessage. UpdateFrame and RenderText return nothing
  // and must only not fail.
  std::unique_ptr<CSimModuleHolder> pEmpty = MakeHolder("Missing.smd");
  TakeRecordedBoxes();
  EXPECT_EQ(pEmpty->CreateDeviceObjects(nullptr, false), E_FAIL);
  EXPECT_EQ(pEmpty->StopWorkers(), E_FAIL);
  EXPECT_EQ(pEmpty->HandleWindowMessage(nullptr, WM_KEYDOWN, 'A', 0), E_FAIL);
  pEmpty->UpdateFrame(0.1f);
  pEmpty->RenderText(nullptr, 0, 0, true);
}

TEST_F(HolderTest, F5TogglesThe2DWindowOnlyInDeveloperModeWhileActive) {
  CopyStub(kPlugin, "Plug.smd");
  CopyStub(kEngine, "Eng.so");
  // An empty configuration file lets the application be built with its defaults.
  WriteFile("Config.sci", "");
  CMyD3DApplication app;
  // The holder reads the active and developer flags through g_pApp, so the holder is reset before
  // g_pApp is cleared.
  g_pApp = &app;
  std::unique_ptr<CSimModuleHolder> pHolder = MakeHolder("Plug.smd", "Eng.so");
  struct Row {
    bool bActive, bDeveloper;
    int iToggles;
  } rows[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
  for (const Row& row : rows) {
    app.m_bAppActive = row.bActive;
    app.m_bDeveloperMode = row.bDeveloper;
    const int iBefore = CountOf(StubLog(), "engine toggle");
    // F5 reaches the engine's toggle only when the application is both active and in developer
    // mode. Otherwise the stub module still answers 7 and no toggle is logged.
    EXPECT_EQ(pHolder->HandleWindowMessage(nullptr, WM_KEYDOWN, VK_F5, 0), 7);
    EXPECT_EQ(CountOf(StubLog(), "engine toggle") - iBefore, row.iToggles) << row.bActive << row.bDeveloper;
  }
  pHolder.reset();
  g_pApp = nullptr;
}
