// CVostrel_Module::HandleWindowMessage and ExecuteHostCommand: the host commands, dialogs and timed box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PlatformDialogTestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Win32TestObservers.h"
#include "platform/Windows.h"
#include "config/CMyD3DApplication.h"
#include "shared/CSimModuleHostData.h"
#include "simmodule/CVostrel_Module.h"
#include "tests/support/TestSupport.h"
#include "ModuleTestSupport.h"

namespace {

std::vector<std::string>* g_pCalls = nullptr;

void Record(const std::string& sCall) {
  if (g_pCalls) g_pCalls->push_back(sCall);
}

// The application with its set-up operations recorded; a load may be made to throw.
class CCommandTestApp : public CMyD3DApplication {
 public:
  void LoadSetup(const char* szFile) override {
    Record(std::string("LoadSetup ") + szFile);
    if (m_bThrowOnLoad) throw std::runtime_error("load failed");
  }
  void SaveSetup(const char* szFile) override { Record(std::string("SaveSetup ") + szFile); }
  bool m_bThrowOnLoad = false;
};

// The 2D engine's window, fault and scenario operations, recorded.
class CCommandTable : public CModuleTable {
 public:
  void ShowEventLog() override { Record("ShowEventLog"); }
  void ShowResources() override { Record("ShowResources"); }
  void ShowFaultsSimulation() override { Record("ShowFaultsSimulation"); }
  void ShowScenarioEditor() override { Record("ShowScenarioEditor"); }
  void ShowIAS() override { Record("ShowIAS"); }
  void CloseIAS() override { Record("CloseIAS"); }
  void ShowTrends() override { Record("ShowTrends"); }
  void StartScenarioFile(const char* file) override { Record(std::string("StartScenarioFile ") + file); }
  void StopScenario() override { Record("StopScenario"); }
  void ClearAllFaults() override { Record("ClearAllFaults"); }
  void ClearScenario() override { Record("ClearScenario"); }
  void StartScenario() override { Record("StartScenario"); }
};

CVostrel_Module* g_pWindowModule = nullptr;

// The host's first window: a repaint posts the command message, as the host's frame does while a
// command waits, and the command message goes to the module.
LRESULT CALLBACK HostWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_PAINT) {
    Record("WM_PAINT");
    PostMessageA(hWnd, WM_USER, HOST_COMMAND_MESSAGE, 0);
    return 0;
  }
  if (uMsg == WM_USER && g_pWindowModule)
    return g_pWindowModule->HandleWindowMessage(hWnd, uMsg, wParam, lParam);
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

std::string ExecutableFolder() {
  char szPath[260] = "";
  GetModuleFileNameA(nullptr, szPath, sizeof szPath);
  return std::string(szPath, std::strrchr(szPath, '/'));
}

class HostCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pCwd = std::make_unique<CScopedCurrentDir>(MakeTempDir());
    std::ofstream("Config.sci") << "";
    m_pApp = std::make_unique<CCommandTestApp>();
    m_pApp->PauseRendering(false);  // frames run, as once the devices exist
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HostWindowProc;
    wc.lpszClassName = "Host commands test";
    RegisterClassExA(&wc);
    m_hWindow = CreateWindowExA(0, "Host commands test", "Host", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
    m_pApp->m_ahMonitorWindow[0] = m_hWindow;
    m_pApp->m_hMainWindow = m_hWindow;
    m_Data.pApp = m_pApp.get();
    m_Data.bStandAloneCBTModule = true;
    m_pModule = std::make_unique<CVostrel_Module>(0, "Halcora_KRV", "Plug.smd", "", "", "", "", 0, &m_Data);
    m_pModule->m_pQDT = &m_Engine;
    g_pWindowModule = m_pModule.get();
    g_pCalls = &m_Calls;
    PlatformClearRecordedMessageBoxes();
    PlatformClearRecordedFileDialogs();
  }
  void TearDown() override {
    PlatformSetFileDialogAnswer("");
    g_pCalls = nullptr;
    g_pWindowModule = nullptr;
    m_pModule.reset();
    DestroyWindow(m_hWindow);
  }
  // The command message as the host's window procedure hands it on.
  void Deliver(WPARAM wParam = HOST_COMMAND_MESSAGE) {
    m_pModule->HandleWindowMessage(m_hWindow, WM_USER, wParam, 0);
  }

  std::unique_ptr<CScopedCurrentDir> m_pCwd;
  std::unique_ptr<CCommandTestApp> m_pApp;
  HWND m_hWindow = nullptr;
  CSimModuleHostData m_Data;
  CCommandTable m_Engine;
  std::unique_ptr<CVostrel_Module> m_pModule;
  std::vector<std::string> m_Calls;
};

struct SCommandCase {
  const char* szCommand;
  const char* szDialogAnswer;         // the file dialog's answer ("cancel"), or null
  std::vector<std::string> expected;  // "<exe>" stands for the executable's folder
};

void PrintTo(const SCommandCase& c, std::ostream* os) {
  *os << '"' << c.szCommand << '"';
  if (c.szDialogAnswer) *os << " answered " << c.szDialogAnswer;
}

class HostCommandTableTest : public HostCommandsTest, public ::testing::WithParamInterface<SCommandCase> {};

const char kDefaultLoadPrefix[] = "LoadSetup <exe>\\Setups-default\\";

}  // namespace

// Every command text with the calls it makes, in order; whatever it did, the command is empty
// afterwards and frames run again.
TEST_P(HostCommandTableTest, CommandMakesItsCallsAndIsEmptiedAfterwards) {
  const SCommandCase& c = GetParam();
  if (c.szDialogAnswer) PlatformSetFileDialogAnswer(c.szDialogAnswer);
  m_pApp->m_sCommand = c.szCommand;
  Deliver();

  std::vector<std::string> expected;
  for (std::string sCall : c.expected) {
    const size_t iAt = sCall.find("<exe>");
    if (iAt != std::string::npos) sCall.replace(iAt, 5, ExecutableFolder());
    expected.push_back(sCall);
  }
  // The repaints before a load or save come from the module; those of the dialog's hook too.
  std::vector<std::string> calls;
  for (const std::string& sCall : m_Calls)
    if (sCall != "WM_PAINT") calls.push_back(sCall);
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(m_pApp->m_sCommand.empty());
  EXPECT_TRUE(m_pApp->m_bFramesActive);
  EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HostCommandTableTest,
    ::testing::Values(
        SCommandCase{"LoadSetup",
                     "Setups\\Mine.ssi",
                     {"ClearScenario", "ClearAllFaults", "LoadSetup Setups\\Mine.ssi"}},
        SCommandCase{"LoadSetup", "cancel", {}},
        SCommandCase{"SaveSetup", "Setups\\Mine", {"SaveSetup Setups\\Mine.ssi"}},
        SCommandCase{"SaveSetup", "cancel", {}},
        SCommandCase{"OpenScenario", "Scenarios\\Leak.sc3", {"StartScenarioFile Scenarios\\Leak.sc3"}},
        SCommandCase{"OpenScenario", "cancel", {}}, SCommandCase{"CloseScenario", nullptr, {"StopScenario"}},
        SCommandCase{"EventLog", nullptr, {"ShowEventLog"}},
        SCommandCase{"TrendDisplay", nullptr, {"ShowTrends"}},
        SCommandCase{"Resources", nullptr, {"ShowResources"}},
        SCommandCase{"FaultSimulations", nullptr, {"ShowFaultsSimulation"}},
        SCommandCase{"ScenarioEditor", nullptr, {"ShowScenarioEditor"}},
        SCommandCase{"IAS_Show", nullptr, {"ShowIAS"}}, SCommandCase{"IAS_Close", nullptr, {"CloseIAS"}},
        SCommandCase{"3DApp_OnRButtonDown", nullptr, {"CloseIAS"}},
        SCommandCase{"StartReceivedScenario", nullptr, {"StartScenario"}}, SCommandCase{"About", nullptr, {}},
        SCommandCase{"Setup_Dead",
                     nullptr,
                     {"ClearScenario", "ClearAllFaults", std::string(kDefaultLoadPrefix) + "Dead.ssi"}},
        SCommandCase{
            "Setup_PowerPlantReady",
            nullptr,
            {"ClearScenario", "ClearAllFaults", std::string(kDefaultLoadPrefix) + "PowerPlantReady.ssi"}},
        SCommandCase{
            "Setup_AllSystemsReady",
            nullptr,
            {"ClearScenario", "ClearAllFaults", std::string(kDefaultLoadPrefix) + "AllSystemsReady.ssi"}},
        SCommandCase{
            "Setup_LNGSystemReady",
            nullptr,
            {"ClearScenario", "ClearAllFaults", std::string(kDefaultLoadPrefix) + "LNGSystemReady.ssi"}},
        SCommandCase{
            "Setup_ThrustersReady",
            nullptr,
            {"ClearScenario", "ClearAllFaults", std::string(kDefaultLoadPrefix) + "ThrustersReady.ssi"}},
        SCommandCase{
            "Setup_Maneuvering",
            nullptr,
            {"ClearScenario", "ClearAllFaults", std::string(kDefaultLoadPrefix) + "Maneuvering.ssi"}},
        SCommandCase{"LoadSetup ", nullptr, {}}, SCommandCase{"setup_dead", nullptr, {}}));

// The file dialogs the commands open: owner, title, filter, folder, extension and flags.
TEST_F(HostCommandsTest, DialogsAskAsTheCommandsNeed) {
  PlatformSetFileDialogAnswer("cancel");
  for (const char* szCommand : {"LoadSetup", "SaveSetup", "OpenScenario"}) {
    m_pApp->m_sCommand = szCommand;
    Deliver();
  }
  const std::vector<SRecordedFileDialog> dialogs = PlatformRecordedFileDialogs();
  ASSERT_EQ(dialogs.size(), 3u);
  const DWORD dwCommon =
      OFN_EXPLORER | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  EXPECT_FALSE(dialogs[0].bSave);
  EXPECT_EQ(dialogs[0].hOwner, m_hWindow);
  EXPECT_EQ(dialogs[0].sTitle, "Open Setup");
  EXPECT_EQ(dialogs[0].sFilter, "Clarimar_3D Setup File (*.ssi)|*.ssi");
  EXPECT_EQ(dialogs[0].sInitialDir, ".\\Setups");
  EXPECT_EQ(dialogs[0].sDefExt, "ssi");
  EXPECT_EQ(dialogs[0].dwFlags, dwCommon | OFN_FILEMUSTEXIST);
  EXPECT_TRUE(dialogs[1].bSave);
  EXPECT_EQ(dialogs[1].sTitle, "Save Setup");
  EXPECT_EQ(dialogs[1].dwFlags, dwCommon);
  EXPECT_EQ(dialogs[2].sTitle, "Open Scenario");
  EXPECT_EQ(dialogs[2].sFilter, "Clarimar_3D Scenario File (*.sc3)|*.sc3");
  EXPECT_EQ(dialogs[2].sInitialDir, ".\\Scenarios");
  EXPECT_EQ(dialogs[2].sDefExt, "sc3");
  // The dialogs' hook repaints the host behind them.
  EXPECT_GE(std::count(m_Calls.begin(), m_Calls.end(), "WM_PAINT"), 3);
}

// The host's repaints during a dialog post the command message again, and the dialog's loop
// hands it to the module: the command runs once, and no second dialog opens over the first.
TEST_F(HostCommandsTest, CommandMessageDuringADialogDoesNotOpenASecondOne) {
  PlatformSetFileDialogAnswer("Setups\\Mine.ssi");
  m_pApp->m_sCommand = "LoadSetup";
  Deliver();
  EXPECT_EQ(PlatformRecordedFileDialogs().size(), 1u);
  EXPECT_EQ(std::count(m_Calls.begin(), m_Calls.end(), "LoadSetup Setups\\Mine.ssi"), 1);
  EXPECT_TRUE(m_pApp->m_sCommand.empty());
}

// A load that throws: the command is still emptied and frames run again; nothing leaves the
// window procedure.
TEST_F(HostCommandsTest, FailingStepStillEmptiesTheCommandAndResumesFrames) {
  m_pApp->m_bThrowOnLoad = true;
  m_pApp->m_sCommand = "Setup_Dead";
  Deliver();
  EXPECT_TRUE(m_pApp->m_sCommand.empty());
  EXPECT_TRUE(m_pApp->m_bFramesActive);
  m_pApp->m_bThrowOnLoad = false;
  m_pApp->m_sCommand = "EventLog";
  Deliver();
  EXPECT_EQ(m_Calls.back(), "ShowEventLog");
}

// The About command shows the host's About panel from its start.
TEST_F(HostCommandsTest, AboutShowsTheAboutPanelAgain) {
  m_pApp->m_bAboutShown = false;
  m_pApp->m_dAboutSeconds = 4.0;
  m_pApp->m_sCommand = "About";
  Deliver();
  EXPECT_TRUE(m_pApp->m_bAboutShown);
  EXPECT_EQ(m_pApp->m_dAboutSeconds, 0.0);
}

// An instructor's set-up waiting with no command: it loads from the executable's folder, and the
// timed box tells the trainee; its timer goes with the box.
TEST_F(HostCommandsTest, PendingInstructorSetupLoadsAndShowsTheTimedBox) {
  m_pApp->m_bLoadInstructorSetupPending = true;
  Deliver();
  const std::vector<std::string> expected = {
      "ClearScenario", "ClearAllFaults", "LoadSetup " + ExecutableFolder() + "\\Setups\\instr_ssi_compr.~sc"};
  std::vector<std::string> calls;
  for (const std::string& sCall : m_Calls)
    if (sCall != "WM_PAINT") calls.push_back(sCall);
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(m_pApp->m_bLoadInstructorSetupPending);
  const std::vector<SRecordedMessageBox> boxes = PlatformRecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Load Setup");
  EXPECT_EQ(boxes[0].sText, "A new Setup has been received from the instructor.");
  EXPECT_EQ(boxes[0].uType, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_FALSE(KillTimer(m_hWindow, 100));
  EXPECT_TRUE(m_pApp->m_bFramesActive);
}

// A received scenario named by the command and waiting as a flag starts once; the flag clears.
TEST_F(HostCommandsTest, ReceivedScenarioStartsOnce) {
  m_pApp->m_sCommand = "StartReceivedScenario";
  m_pApp->m_bStartReceivedScenarioPending = true;
  Deliver();
  EXPECT_EQ(m_Calls, std::vector<std::string>{"StartScenario"});
  EXPECT_FALSE(m_pApp->m_bStartReceivedScenarioPending);
  EXPECT_TRUE(m_pApp->m_sCommand.empty());
}

// Another message, or a module that is not stand-alone, leaves the command and the flags alone.
TEST_F(HostCommandsTest, OtherMessagesAndModulesLeaveTheCommandAlone) {
  m_pApp->m_sCommand = "EventLog";
  m_pApp->m_bLoadInstructorSetupPending = true;
  Deliver(1000);
  m_pModule->HandleWindowMessage(m_hWindow, WM_USER + 1, HOST_COMMAND_MESSAGE, 0);
  m_pModule->m_bStandAloneCBTModule = false;
  Deliver();
  EXPECT_TRUE(m_Calls.empty());
  EXPECT_EQ(m_pApp->m_sCommand, "EventLog");
  EXPECT_TRUE(m_pApp->m_bLoadInstructorSetupPending);
}

// The timed box drawn for real: its timer closes it, and a window of the program that only shares
// its caption stays.
TEST_F(HostCommandsTest, TimedBoxClosesItselfAndNoOtherWindow) {
  CScopedEnvironment policy("TOLVEK_MESSAGEBOX", nullptr);
  const HWND hOther = CreateWindowExA(0, "Host commands test", "Timed caption", 0, 0, 0, 50, 50, nullptr,
                                      nullptr, nullptr, nullptr);
  g_pWindowModule = nullptr;
  m_pModule->ShowTimedMessage("Closes by itself.", "Timed caption", 100);
  EXPECT_TRUE(IsWindow(hOther));
  EXPECT_EQ(FindWindowA("#32770", "Timed caption"), nullptr);
  EXPECT_FALSE(KillTimer(m_hWindow, 100));
  DestroyWindow(hOther);
}
