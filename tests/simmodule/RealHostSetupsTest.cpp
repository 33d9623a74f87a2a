// Set-ups in the real program on the sample installation: saved and loaded through the module's commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/PlatformDialogTestHooks.h"
#include "host/HostApplication.h"
#include "scene/CXfileEntity.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CStringGajger.h"
#include "simmodule/CVostrel_Module.h"
#include "host/CSimModuleHolder.h"
#include "tests/support/RealHostSession.h"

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
  CRealHostSession session;
  const std::string sFile = MakeTempDir() + "/Instructor.ssi";
  SSnapshot saved, changed, loaded;
  int iDefaultPump1Full = -9, iDefaultPump2Full = -9;
  auto module = [] { return static_cast<CVostrel_Module*>(g_SimModuleHolders.front()->m_pSimModule); };
  auto take = [&](CMyD3DApplication& app) {
    return Take(app.m_pMainEntity->m_pTransformObjects, &CRealHostSession::Plant(), module());
  };
  // The trainee turns pump 1's suction valve; the instructor puts pump 2 in auto (or back), sets
  // an alarm limit and hides a read-out (or shows it again).
  int iValveBefore = -9;
  auto change = [&](CMyD3DApplication& app, bool bAuto, double dAlarmLimit, bool bReadout, float fSpeed) {
    CQtDataTable_Interface& plant = CRealHostSession::Plant();
    iValveBefore = take(app).iValve;
    app.m_pMainEntity->m_pTransformObjects->OnObjectClicked("V_SW_08_Wheel", 0.5f, 0.5f, 0, 0, false);
    plant.SS("s_pp2_auto_on", bAuto ? 1 : 0, true, false, false, false);
    plant.SS("s_pp2_auto_off", bAuto ? 0 : 1, true, false, false, false);
    plant.SP("p_Par1_HH_Alarm", dAlarmLimit, true, false, false);
    module()->m_pStringGajger[5]->m_bGajgerEnabled = bReadout;
    module()->m_pStringGajger[5]->m_fIncSpeed = fSpeed;
  };
  // A command carried out and a loaded set-up settled, with the 3D valve showing the plant's state.
  auto settled = [&](CMyD3DApplication& app) {
    const SSnapshot now = take(app);
    return app.m_sCommand.empty() && !app.m_bSetupLoading && !app.m_bSetupLoaded && !app.m_bSetupSettling &&
           now.iValve == now.iPlantValve;
  };
  session.Then([&](CMyD3DApplication& app) { change(app, true, 42.5, false, 12.375); });
  session.Step(
      "the valve turns, the plant follows it and runs pump 2 in auto",
      [&](CMyD3DApplication& app) {
        saved = take(app);
        return saved.iValve != iValveBefore && saved.iPlantValve == saved.iValve && saved.iPump2Running == 1;
      },
      [&](CMyD3DApplication& app) {
        PlatformSetFileDialogAnswer(sFile);
        app.m_sCommand = "SaveSetup";
      });
  session.Step(
      "the set-up is saved",
      [&](CMyD3DApplication& app) { return app.m_sCommand.empty() && std::filesystem::exists(sFile); },
      [&](CMyD3DApplication& app) { change(app, false, 30, true, 1000); });
  session.Step(
      "the valve turns back, the plant follows it and stops pump 2",
      [&](CMyD3DApplication& app) {
        changed = take(app);
        return changed.iValve != iValveBefore && changed.iPlantValve == changed.iValve &&
               changed.iPump2Running == 0;
      },
      [&](CMyD3DApplication& app) { app.m_sCommand = "LoadSetup"; });
  session.Step("the set-up is loaded", settled, [&](CMyD3DApplication& app) {
    loaded = take(app);
    // A default set-up of the installation, named the Windows way.
    app.LoadSetup((TestRunDir() + "\\Setups-default\\ThrustersReady.ssi").c_str());
  });
  session.Step("the default set-up is loaded", settled, [&](CMyD3DApplication&) {
    iDefaultPump1Full = CRealHostSession::Plant().GS("s_pp1_100_on");
    iDefaultPump2Full = CRealHostSession::Plant().GS("s_pp2_100_on");
  });
  const int iExitCode = session.Run();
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
  FailOnRecordedBoxes();
}
