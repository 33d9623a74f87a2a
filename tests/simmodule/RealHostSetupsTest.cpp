// Set-ups in the real program on the sample installation: saved and loaded through the module's commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QTimer>

#include "platform/PlatformDialogTestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "scene/CXfileEntity.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CStringGajger.h"
#include "simmodule/CVostrel_Module.h"
#include "host/CSimModuleHolder.h"
#include "host/HostWinMain.h"
#include "tests/support/TestSupport.h"

namespace {

// What the test reads of the simulator at one moment.
struct SSnapshot {
  int iValve = -9;          // the 3D valve V_SW_08
  int iPlantValve = -9;     // its 2D state v08
  int iPump2Auto = -9;      // a 2D state the test sets
  int iPump2Running = -9;   // the plant's answer to it
  double dAlarmLimit = -9;  // a 2D parameter the test sets
  bool bReadoutEnabled = false;
  double dReadoutSpeed = -9;
};

SSnapshot Take(CMyTransformObjectContainter* pObjects, CQtDataTable_Interface* pPlant,
               CVostrel_Module* pModule) {
  SSnapshot s;
  s.iValve = pObjects->GetStateNo("V_SW_08", -1);
  s.iPlantValve = pPlant->GS("v08");
  s.iPump2Auto = pPlant->GS("s_pp2_auto_on");
  s.iPump2Running = pPlant->GS("s_sw_pump_2");
  s.dAlarmLimit = pPlant->GP("p_Par1_HH_Alarm");
  s.bReadoutEnabled = pModule->m_pStringGajger[5]->m_bGajgerEnabled;
  s.dReadoutSpeed = pModule->m_pStringGajger[5]->m_fIncSpeed;
  return s;
}

}  // namespace

// The trainee closes a valve and the instructor changes the plant; the set-up is saved through the
// "SaveSetup" command, everything is changed back, and the "LoadSetup" command brings the 3D
// valve, the 2D states, the read-outs and the plant's answer back. A default set-up of the
// installation then loads and sets its condition.
TEST(RealHostSetups, SaveAndLoadThroughTheCommands) {
  const std::string sRun = TestRunDir();
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV");
  TakeRecordedBoxes();
  const std::string sFile = MakeTempDir() + "/Instructor.ssi";

  SSnapshot saved, changed, loaded;
  int iDefaultPump1Full = -9, iDefaultPump2Full = -9;
  bool bClosed = false, bWaitingForCommand = false;
  int iTicks = 0, iPhaseTick = 0, iPhase = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || pApp->m_bLoading || bClosed) return;
    HWND hMain = pApp->m_ahMonitorWindow[0];
    if (iTicks > 1200) {  // a minute at most
      bClosed = true;
      PostMessageA(hMain, WM_CLOSE, 0, 0);
      return;
    }
    if (bWaitingForCommand && !pApp->m_sCommand.empty()) return;
    bWaitingForCommand = false;
    if (iPhaseTick == 0) iPhaseTick = iTicks;
    if (iTicks - iPhaseTick < 30) return;  // a second and a half between the steps
    iPhaseTick = iTicks;
    auto* pModule = static_cast<CVostrel_Module*>(g_SimModuleHolders.front()->m_pSimModule);
    CQtDataTable_Interface* pPlant = pModule->m_pQDT;
    CMyTransformObjectContainter* pObjects = pApp->m_pMainEntity->m_pTransformObjects;
    switch (iPhase++) {
      case 0:
        // The trainee closes pump 1's suction valve; the instructor puts pump 2 in auto, sets an
        // alarm limit and hides a read-out.
        pObjects->OnObjectClicked("V_SW_08_Wheel", 0.5f, 0.5f, 0, 0, false);
        pPlant->SS("s_pp2_auto_on", 1, true, false, false, false);
        pPlant->SS("s_pp2_auto_off", 0, true, false, false, false);
        pPlant->SP("p_Par1_HH_Alarm", 42.5, true, false, false);
        pModule->m_pStringGajger[5]->m_bGajgerEnabled = false;
        pModule->m_pStringGajger[5]->m_fIncSpeed = 12.375;
        break;
      case 1:
        saved = Take(pObjects, pPlant, pModule);
        PlatformSetFileDialogAnswer(sFile);
        pApp->m_sCommand = "SaveSetup";
        bWaitingForCommand = true;
        break;
      case 2:
        pObjects->OnObjectClicked("V_SW_08_Wheel", 0.5f, 0.5f, 0, 0, false);
        pPlant->SS("s_pp2_auto_on", 0, true, false, false, false);
        pPlant->SS("s_pp2_auto_off", 1, true, false, false, false);
        pPlant->SP("p_Par1_HH_Alarm", 30, true, false, false);
        pModule->m_pStringGajger[5]->m_bGajgerEnabled = true;
        pModule->m_pStringGajger[5]->m_fIncSpeed = 1000;
        break;
      case 3:
        changed = Take(pObjects, pPlant, pModule);
        pApp->m_sCommand = "LoadSetup";
        bWaitingForCommand = true;
        break;
      case 4:
        loaded = Take(pObjects, pPlant, pModule);
        // A default set-up of the installation, named the Windows way.
        pApp->LoadSetup((sRun + "\\Setups-default\\ThrustersReady.ssi").c_str());
        break;
      case 5:
        iDefaultPump1Full = pPlant->GS("s_pp1_100_on");
        iDefaultPump2Full = pPlant->GS("s_pp2_100_on");
        bClosed = true;
        PostMessageA(hMain, WM_CLOSE, 0, 0);
        break;
    }
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();
  PlatformSetFileDialogAnswer("");

  EXPECT_EQ(iExitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(sFile));
  EXPECT_EQ(saved.iValve, 0);
  EXPECT_EQ(saved.iPlantValve, 0);
  EXPECT_EQ(saved.iPump2Auto, 1);
  EXPECT_EQ(saved.iPump2Running, 1);
  // The changes took effect before the load ...
  EXPECT_EQ(changed.iValve, 1);
  EXPECT_EQ(changed.iPlantValve, 1);
  EXPECT_EQ(changed.iPump2Running, 0);
  EXPECT_EQ(changed.dAlarmLimit, 30.0);
  // ... and the load brought everything back.
  EXPECT_EQ(loaded.iValve, saved.iValve);
  EXPECT_EQ(loaded.iPlantValve, saved.iPlantValve);
  EXPECT_EQ(loaded.iPump2Auto, 1);
  EXPECT_EQ(loaded.iPump2Running, 1);
  EXPECT_EQ(loaded.dAlarmLimit, 42.5);
  EXPECT_FALSE(loaded.bReadoutEnabled);
  EXPECT_EQ(loaded.dReadoutSpeed, 12.375);
  // The default set-up of the installation runs both pumps at full speed.
  EXPECT_EQ(iDefaultPump1Full, 1);
  EXPECT_EQ(iDefaultPump2Full, 1);
  for (const SRecordedMessageBox& box : TakeRecordedBoxes())
    ADD_FAILURE() << box.sCaption << ": " << box.sText;
}
