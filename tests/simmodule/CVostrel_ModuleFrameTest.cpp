// CVostrel_Module::UpdateFrame: the module's block of the value table, window requests, commands, alarm
// light, read-outs.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Windows.h"
#include "config/CMyD3DApplication.h"
#include "shared/CSimModuleHostData.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CStringGajger.h"
#include "simmodule/CVostrel_Module.h"
#include "tests/support/TestSupport.h"
#include "ModuleTestSupport.h"
#include "tests/support/SceneTestSupport.h"

namespace {

// Gives the host window default handling only; the window serves as the target whose queue
// collects the command messages that TakeCommandMessages counts.
LRESULT CALLBACK PlainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// A stand-alone module on block 1 of a value table, with its engine and an application object
// whose first window receives the command messages.
class ModuleFrameTest : public ::testing::Test {
 protected:
  // The order matters: the application and its first window must exist before m_Data points at
  // them, and m_Data must be filled before MakeModule hands it to the constructor. Each test runs
  // in its own temporary directory with an empty Config.sci written before the application object
  // is made.
  void SetUp() override {
    m_pCwd = std::make_unique<CScopedCurrentDir>(MakeTempDir());
    std::ofstream("Config.sci") << "";
    m_pApp = std::make_unique<CMyD3DApplication>();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "Module frame test";
    RegisterClassExA(&wc);
    // The window goes into slot 0 of m_ahMonitorWindow, the slot whose queue TakeCommandMessages
    // reads; the ASSERT ends SetUp if creation failed.
    m_pApp->m_ahMonitorWindow[0] = CreateWindowExA(0, "Module frame test", "Host", 0, 0, 0, 100, 100, nullptr,
                                                   nullptr, wc.hInstance, nullptr);
    ASSERT_NE(m_pApp->m_ahMonitorWindow[0], nullptr);

    m_Data.pApp = m_pApp.get();
    // Every module made here sees the same table; the gDT ID given to MakeModule picks its block
    // inside it.
    m_Data.pSharedValues = m_pTable->aSlots;
    // Stand-alone is needed for the alarm light: the alarm test shows that a module without this
    // flag leaves the signal word untouched.
    m_Data.bStandAloneCBTModule = true;
    m_pModule = MakeModule(1);
  }
  // Modules are destroyed first, while the window and application they were given still exist.
  void TearDown() override {
    m_Modules.clear();
    DestroyWindow(m_pApp->m_ahMonitorWindow[0]);
  }

  // Every module shares m_Data and the one recording engine m_Engine, which is attached after
  // construction through m_pQDT; m_Modules owns them, and the raw pointer stays valid until
  // TearDown.
  CVostrel_Module* MakeModule(int i_gDT_ID) {
    m_Modules.emplace_back(
        new CVostrel_Module(0, "Halcora_KRV", "Plug.smd", "", "", "", "", i_gDT_ID, &m_Data));
    m_Modules.back()->m_pQDT = &m_Engine;
    return m_Modules.back().get();
  }
  // Slot of block 1, the block of m_pModule, which was made with gDT ID 1.
  CSharedValue& Slot(int iSlot) { return m_pTable->Slot(1, iSlot); }
  // Command messages waiting for the host window (taken out of the queue).
  int TakeCommandMessages() {
    // PeekMessage with PM_REMOVE never blocks, so an empty queue gives 0. Every WM_USER message
    // for the window is removed, but only those with wParam 1001 and lParam 0 are counted.
    int iCount = 0;
    MSG msg;
    while (PeekMessageA(&msg, m_pApp->m_ahMonitorWindow[0], WM_USER, WM_USER, PM_REMOVE))
      if (msg.wParam == 1001 && msg.lParam == 0) ++iCount;
    return iCount;
  }

  std::unique_ptr<CScopedCurrentDir> m_pCwd;
  std::unique_ptr<CMyD3DApplication> m_pApp;
  std::unique_ptr<SValueTable> m_pTable = std::make_unique<SValueTable>();
  CModuleTable m_Engine;
  CSimModuleHostData m_Data;
  std::vector<std::unique_ptr<CVostrel_Module>> m_Modules;
  CVostrel_Module* m_pModule = nullptr;
};

}  // namespace

TEST_F(ModuleFrameTest, SignalsOfTheBlockBecomeStatesAndUnsetSlotsHaveTheirDefaults) {
  m_pModule->UpdateFrame(0.02f);
  EXPECT_EQ(m_Engine.m_States["sdll_mode"], 0);
  for (const char* szName : {"sdll_power", "sdll_overboard", "sdll_ballast_pump_on", "sdll_water_in"})
    EXPECT_EQ(m_Engine.m_States[szName], 1) << szName;
  // Set with the engine's usual flags.
  EXPECT_EQ(m_Engine.m_Sets[0], "SS sdll_mode 0 1000");

  // The three setters give the slots three different types (real, bool, int), so the frame has to
  // read a value whatever its type.
  Slot(3).Set(2.0);
  Slot(5).Set(0.0);
  Slot(6).SetBool(false);
  Slot(7).SetInt(3);
  m_pModule->UpdateFrame(0.02f);
  EXPECT_EQ(m_Engine.m_States["sdll_mode"], 1);
  EXPECT_EQ(m_Engine.m_States["sdll_power"], 0);
  EXPECT_EQ(m_Engine.m_States["sdll_overboard"], 0);
  EXPECT_EQ(m_Engine.m_States["sdll_ballast_pump_on"], 1);
  EXPECT_EQ(m_Engine.m_States["sdll_water_in"], 1);
}

// Slot 1 asks for the panel to be shown and slot 2 for it to be closed.
TEST_F(ModuleFrameTest, WindowRequestsAreServedOnceAndReset) {
  Slot(1).Set(1.0);
  Slot(2).Set(0.0);
  m_pModule->UpdateFrame(0.02f);
  EXPECT_EQ(m_Engine.m_iShowIAS, 1);
  EXPECT_EQ(Slot(1).Get(), 0.0);
  EXPECT_EQ(Slot(1).Type(), SHARED_VALUE_BOOL);
  // A request of 0.0 is none: the slot keeps its type.
  EXPECT_EQ(m_Engine.m_iCloseIAS, 0);
  EXPECT_EQ(Slot(2).Type(), SHARED_VALUE_REAL);
  // Slot 1 now holds false, so this frame shows nothing and the count stays at 1.
  m_pModule->UpdateFrame(0.02f);
  EXPECT_EQ(m_Engine.m_iShowIAS, 1);

  // A request counts whatever its type: an int 1 and a bool true each raise their count by one.
  Slot(1).SetInt(1);
  Slot(2).SetBool(true);
  m_pModule->UpdateFrame(0.02f);
  EXPECT_EQ(m_Engine.m_iShowIAS, 2);
  EXPECT_EQ(m_Engine.m_iCloseIAS, 1);
}

// States arrive as int slots and parameters as real slots. Slots 10, 11 and 12 carry
// sdll_clarimar, pdll_power and sCL_Alarm.
TEST_F(ModuleFrameTest, EngineValuesGoToTheBlockWithTheirTypes) {
  m_Engine.m_States["sdll_clarimar"] = 3;
  m_Engine.m_Parameters["pdll_power"] = 2.5;
  m_Engine.m_States["sCL_Alarm"] = 1;
  m_pModule->UpdateFrame(0.02f);
  EXPECT_EQ(Slot(10).Get(), 3.0);
  EXPECT_EQ(Slot(10).Type(), SHARED_VALUE_INT);
  EXPECT_EQ(Slot(11).Get(), 2.5);
  EXPECT_EQ(Slot(11).Type(), SHARED_VALUE_REAL);
  EXPECT_EQ(Slot(12).Get(), 1.0);
  EXPECT_EQ(Slot(12).Type(), SHARED_VALUE_INT);
}

TEST_F(ModuleFrameTest, EachModuleKeepsItsOwnBlockWhateverALaterInitSays) {
  CVostrel_Module* pSecond = MakeModule(2);
  // Block 25 lies outside the table. Blocks 0 and 3 must stay unset, which shows that no module
  // writes next to its own block.
  CVostrel_Module* pOutside = MakeModule(25);
  m_Engine.m_States["sdll_clarimar"] = 4;
  m_pModule->UpdateFrame(0.02f);
  pSecond->UpdateFrame(0.02f);
  pOutside->UpdateFrame(0.02f);  // a block number outside the table has no slots
  EXPECT_EQ(m_pTable->Slot(1, 10).Get(), 4.0);
  EXPECT_EQ(m_pTable->Slot(2, 10).Get(), 4.0);
  EXPECT_EQ(m_pTable->Slot(0, 10).Type(), SHARED_VALUE_UNSET);
  EXPECT_EQ(m_pTable->Slot(3, 10).Type(), SHARED_VALUE_UNSET);

  // The block found on the first frame stays.
  std::unique_ptr<SValueTable> pOther = std::make_unique<SValueTable>();
  // A copy of the host data that differs only in its table pointer.
  CSimModuleHostData moved = m_Data;
  moved.pSharedValues = pOther->aSlots;
  pSecond->Init(&moved);
  m_Engine.m_States["sdll_clarimar"] = 5;
  pSecond->UpdateFrame(0.02f);
  EXPECT_EQ(m_pTable->Slot(2, 10).Get(), 5.0);
  EXPECT_EQ(pOther->Slot(2, 10).Type(), SHARED_VALUE_UNSET);
}

// Ten frames of 0.1 s make one second, so when anything is pending, three posts are expected at
// most one per quarter second. The first row has no command and no pending flag, so it expects
// none.
TEST_F(ModuleFrameTest, PendingCommandsArePostedAtMostEveryQuarterSecond) {
  struct Row {
    const char* szCommand;
    bool bScenario, bInstructor;
    int iPosts;
  } rows[] = {{"", false, false, 0}, {"Pause", false, false, 3}, {"", true, false, 3}, {"", false, true, 3}};
  for (const Row& row : rows) {
    m_pApp->m_sCommand = row.szCommand;
    m_pApp->m_bStartReceivedScenarioPending = row.bScenario;
    m_pApp->m_bLoadInstructorSetupPending = row.bInstructor;
    // The timer and the queue are reset for each row, so every row starts from the same point and
    // no post from an earlier row is counted.
    m_pModule->m_fCommandTimer = 0.0f;
    TakeCommandMessages();
    for (int i = 0; i < 10; ++i) m_pModule->UpdateFrame(0.1f);
    EXPECT_EQ(TakeCommandMessages(), row.iPosts) << row.szCommand << row.bScenario << row.bInstructor;
  }
}

TEST_F(ModuleFrameTest, TouchReleaseOrTheWindowCommandAsksForTheAutomationPanel) {
  m_pApp->m_sCommand = "2D_Window_Show";
  m_pModule->UpdateFrame(0.02f);
  EXPECT_EQ(m_pApp->m_sCommand, "IAS_Show");

  CFrameTree frames;
  frames.Add("ECR_Touch", nullptr, "ECR_Touch");
  // uvs is local, so the module's pointer to it is cleared again before the test ends.
  CMyUVObjectContainter uvs(true);
  uvs.SetMonitorLayout(true, 1);
  D3DXFRAME* apRoots[16] = {frames.Root()};
  uvs.SetRootFrames(apRoots);
  uvs.Add("ECR_Touch", MUVO_TYPE_BUTTON, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f, 1024, true, "Halcora_KRV",
          false, false, 0);
  m_pModule->m_pUVObjects = &uvs;
  m_pApp->m_sCommand = "Pause";
  m_pModule->UpdateFrame(0.02f);
  // A command other than the window command stays as it is while ECR_Touch has not been released.
  EXPECT_EQ(m_pApp->m_sCommand, "Pause");
  uvs.PressButton("ECR_Touch", true);
  uvs.ReleaseAllButtons(true);
  m_pModule->UpdateFrame(0.02f);
  EXPECT_EQ(m_pApp->m_sCommand, "IAS_Show");
  m_pModule->m_pUVObjects = nullptr;
}

// Frame n ends at n × 0.05 s. Frames 20 and 21 (1.00 s and 1.05 s) fall in the first tenth of the
// second second, and 40 and 41 in the third. The first second stays dark from this start.
// Lowercase eg_room never lights, so the room name must match exactly.
TEST_F(ModuleFrameTest, AlarmLightIsBit4ForTheFirstTenthOfEverySecondInItsRooms) {
  m_Engine.m_bUnsilencedAlarm = true;
  m_Engine.m_States["sCL_Alarm"] = 1;
  struct Row {
    const char* szRoom;
    bool bStandAlone;
    std::vector<int> litFrames;  // 1-based frames of 0.05 s with bit 4 set
  } rows[] = {
      {"EG_Room", true, {20, 21, 40, 41}}, {"ballast_sys", true, {20, 21, 40, 41}}, {"eg_room", true, {}}};
  for (const Row& row : rows) {
    std::strcpy(m_pApp->m_szCurrentRoomName, row.szRoom);
    // The phase and the window flag are reset, so each room starts from the same point.
    m_pModule->m_dAlarmLightPhase = 0.0;
    m_pModule->m_bAlarmLightWindow = false;
    std::vector<int> lit;
    for (int iFrame = 1; iFrame <= 45; ++iFrame) {
      m_pApp->m_iSignalWord = 0xFF00;  // other bits are cleared every frame
      m_pModule->UpdateFrame(0.05f);
      if (m_pApp->m_iSignalWord == 16)
        lit.push_back(iFrame);
      else
        EXPECT_EQ(m_pApp->m_iSignalWord, 0) << row.szRoom << " frame " << iFrame;
    }
    EXPECT_EQ(lit, row.litFrames) << row.szRoom;
  }

  // Without the alarm's state the light stays off; a module that is not stand-alone leaves the word alone.
  std::strcpy(m_pApp->m_szCurrentRoomName, "EG_Room");
  m_Engine.m_States["sCL_Alarm"] = 0;
  // The phase is near a wrap, and m_bUnsilencedAlarm is still true, so only the sCL_Alarm state of
  // 0 keeps the word at 0.
  m_pModule->m_dAlarmLightPhase = 0.99;
  m_pModule->UpdateFrame(0.05f);
  EXPECT_EQ(m_pApp->m_iSignalWord, 0);
  m_Engine.m_States["sCL_Alarm"] = 1;
  // With the alarm back on and the phase at the same point, only the stand-alone flag differs.
  m_pModule->m_bStandAloneCBTModule = false;
  m_pModule->m_dAlarmLightPhase = 0.99;
  m_pApp->m_iSignalWord = 0xFF00;
  m_pModule->UpdateFrame(0.05f);
  EXPECT_EQ(m_pApp->m_iSignalWord, 0xFF00);
}

TEST_F(ModuleFrameTest, ReadOutsFollowTheirParameters) {
  const char* aszNames[] = {"p_FW_3way_TT",      "p_FW_3way_pos", "p_SW_Cooler_TT",
                            "p_SW_Pump_over_PT", "p_SW_Pump_PT",  "p_SW_Temp"};
  for (int i = 0; i < 6; ++i) m_Engine.m_Parameters[aszNames[i]] = 50.0 + i;
  const double adExpected[] = {16.0, 32.0, 48.0, 50.0, 50.0};
  for (double dExpected : adExpected) {
    m_pModule->UpdateFrame(0.016f);
    EXPECT_NEAR(m_pModule->m_pStringGajger[0]->m_fCurrValue, dExpected, 1e-4);
  }
  EXPECT_NEAR(m_pModule->m_pStringGajger[5]->m_fCurrValue, 55.0, 1e-9);
}

// With m_pQDT null, none of the frame's effects happen: the window request, the command rewrite,
// the signal word and the posts all stay as they were.
TEST_F(ModuleFrameTest, WithoutAnEngineTheFrameDoesNothing) {
  m_pModule->m_pQDT = nullptr;
  Slot(1).Set(1.0);
  m_pApp->m_sCommand = "2D_Window_Show";
  m_pApp->m_iSignalWord = 5;
  for (int i = 0; i < 5; ++i) m_pModule->UpdateFrame(0.1f);
  EXPECT_EQ(Slot(1).Get(), 1.0);
  EXPECT_EQ(m_pApp->m_sCommand, "2D_Window_Show");
  EXPECT_EQ(m_pApp->m_iSignalWord, 5);
  EXPECT_EQ(TakeCommandMessages(), 0);
}
