// The real program, plug-in and 2D engine of the run folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "platform/D3D9TestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "scene/CERCScreen.h"
#include "scene/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "host/CSimModuleHolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RealHostSession.h"
#include "HostTestSupport.h"

namespace {

// A copy of the run folder, whole or broken: every entry is linked to the run folder's, except the
// one the case leaves out or writes cut in half, and the program, which is copied: libraries are
// also looked for in the program's own folder.
struct SBrokenInstallation {
  const char* szName;
  const char* szMissing;    // file of the run folder left out, or null
  const char* szTruncated;  // file of the run folder written with its first half only, or null
  const char* szBox;        // what the one box says
  int iLoadingAtMost;       // the loading progress shown at most: the loading stops at the fault
};

void LinkRunFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                   const SBrokenInstallation& c) {
  std::filesystem::create_directories(to);
  const std::filesystem::path run = TestRunDir();
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const std::string sRelative = std::filesystem::relative(entry.path(), run).generic_string();
    const std::filesystem::path target = to / entry.path().filename();
    if (c.szMissing && sRelative == c.szMissing) continue;
    if (c.szTruncated && sRelative == c.szTruncated) {
      const std::string sText = ReadFileBytes(entry.path().string());
      std::ofstream(target, std::ios::binary) << sText.substr(0, sText.size() / 2);
    } else if (sRelative == "Tolvek3D_KRV") {
      std::filesystem::copy_file(entry.path(), target);
    } else if (entry.is_directory() && c.szTruncated &&
               std::string(c.szTruncated).rfind(sRelative + "/", 0) == 0) {
      LinkRunFolder(entry.path(), target, c);
    } else {
      std::filesystem::create_symlink(entry.path(), target);
    }
  }
}

void PrintTo(const SBrokenInstallation& c, std::ostream* pStream) { *pStream << c.szName; }

class BrokenInstallationTest : public CHostTest, public ::testing::WithParamInterface<SBrokenInstallation> {};

}  // namespace

// The highest "Loading progress" the debug output shows; 0 for none.
int HighestLoadingProgress(const std::string& sDebugOutput) {
  const std::string sKey = "Loading progress: ";
  int iHighest = 0;
  for (size_t i = sDebugOutput.find(sKey); i != std::string::npos; i = sDebugOutput.find(sKey, i + 1))
    iHighest = std::max(iHighest, std::atoi(sDebugOutput.c_str() + i + sKey.size()));
  return iHighest;
}

// The program on an installation it cannot run: one box says what is wrong, the loading stops
// there, and the program ends by itself with an exit code that tells whoever started it that it
// failed.
TEST_P(BrokenInstallationTest, ProgramReportsTheFaultOnceAndEndsWithAFailure) {
  const SBrokenInstallation& c = GetParam();
  const std::string sInstallation = m_sDir + "/installation";
  LinkRunFolder(TestRunDir(), sInstallation, c);
  // The program's boxes and debug output go to logs of this test.
  const char* aszLogs[] = {"TOLVEK_MESSAGEBOX_LOG", "TOLVEK_DEBUG_LOG"};
  std::string asSaved[2];
  for (int i = 0; i < 2; ++i) {
    const char* szLog = std::getenv(aszLogs[i]);
    asSaved[i] = szLog ? szLog : "";
  }
  setenv("TOLVEK_MESSAGEBOX_LOG", (m_sDir + "/boxes.log").c_str(), 1);
  setenv("TOLVEK_DEBUG_LOG", (m_sDir + "/debug.log").c_str(), 1);
  CChildProcess program(sInstallation + "/Tolvek3D_KRV", {}, sInstallation);
  for (int i = 0; i < 2; ++i) {
    if (asSaved[i].empty())
      unsetenv(aszLogs[i]);
    else
      setenv(aszLogs[i], asSaved[i].c_str(), 1);
  }
  ASSERT_TRUE(program.Started());
  // The bound only catches a program that hangs: under a sanitizer on a busy machine the program
  // takes many times its usual time to reach its end.
  const int iExitCode = program.Wait(240);
  EXPECT_NE(iExitCode, 0);
  EXPECT_NE(iExitCode, -1) << "the program did not end by itself";
  const std::string sBoxes = ReadFile("boxes.log");
  EXPECT_EQ(std::count(sBoxes.begin(), sBoxes.end(), '\n'), 1) << sBoxes;
  EXPECT_NE(sBoxes.find(c.szBox), std::string::npos) << sBoxes;
  EXPECT_LE(HighestLoadingProgress(FileExists("debug.log") ? ReadFile("debug.log") : ""), c.iLoadingAtMost);
}

INSTANTIATE_TEST_SUITE_P(
    Installations, BrokenInstallationTest,
    // The loading shows 5 % before the scenes, 60 % after them and 80 % after the module.
    ::testing::Values(SBrokenInstallation{"NoConfiguration", "Config.sci", nullptr,
                                          "ERROR\tError loading PTree file", 0},
                      SBrokenInstallation{"NoPlugin", "Halcora_3D_SMD_KRV.smd", nullptr,
                                          "Application error\tFile Halcora_3D_SMD_KRV.smd not found!", 60},
                      SBrokenInstallation{"No2DEngine", "Halcora_2D.so", nullptr,
                                          "Application error\tFile Halcora_2D.so not found!", 60},
                      SBrokenInstallation{"TruncatedScene", nullptr, "Halcora/Halcora.sdi",
                                          "ERROR\tError loading PTree file \"Halcora.sdi\"", 5}),
    [](const ::testing::TestParamInfo<SBrokenInstallation>& info) { return std::string(info.param.szName); });

// The host started with "-info" on the sample installation (a linked copy of the run folder, so
// that the files it writes are this test's own) binds the real plug-in and the real 2D engine,
// writes both information files and closes in the ordinary way.
TEST(RealHost, InformationRunInTheRunFolderWritesBothFiles) {
  const std::string sInstallation = MakeTempDir();
  LinkRunFolder(TestRunDir(), sInstallation, SBrokenInstallation{"Whole", nullptr, nullptr, "", 100});
  const std::string sHostInfo = sInstallation + "/Tolvek3D - Info.txt";
  const std::string sModuleInfo = sInstallation + "/Halcora_3D_SMD_KRV.smd - Info.txt";
  // Files of an earlier run in the run folder are not this run's.
  std::filesystem::remove(sHostInfo);
  std::filesystem::remove(sModuleInfo);
  CRealHostSession session("-info", sInstallation);

  // Once the module has run a frame (its file exists), the trainee closes the main window.
  bool bModuleBound = false;
  session.Step("the module's information file is written", [&](CMyD3DApplication& app) {
    bModuleBound = !app.m_SimModuleFactory.empty();
    return std::filesystem::exists(sModuleInfo);
  });
  const int iExitCode = session.Run();

  EXPECT_EQ(iExitCode, 0);
  EXPECT_TRUE(bModuleBound);
  EXPECT_EQ(ReadFileBytes(sHostInfo), "Tolvek3D: v1.27\nRelease version\n\n");
  EXPECT_EQ(ReadFileBytes(sModuleInfo),
            "SIMMODULE_NAME: Vostrel_Module\nSerializable_Name: Halcora_KRV\nSMD_File_Name: "
            "Halcora_3D_SMD_KRV.smd\n"
            "Tolvek2D_Qt_File_Name: Halcora_2D.so\nXLS_File_Name: QDTDescriptions.xls\nTolvek2D_Qt_Path: \n"
            "For_Tolvek3D: v1.27\n\nIMPORTS: \n\nEXPORTS: \n");
  FailOnRecordedBoxes();
}

namespace {

// The share of pixels of an image that differ from a colour (alpha left out).
double ShareNotOf(const std::vector<uint32_t>& pixels, uint32_t colour) {
  if (pixels.empty()) return 0.0;
  size_t n = 0;
  for (uint32_t p : pixels)
    if ((p & 0xFFFFFF) != colour) ++n;
  return static_cast<double>(n) / static_cast<double>(pixels.size());
}

// Where a point of a mesh's box shows on monitor 0: fx from the box's left side to its right, fy
// from its top to its bottom, fz from its front (towards -Z) to its back, as fractions.
POINT ScreenPointInMeshBox(CMyD3DApplication& app, const char* szMesh, float fx, float fy, float fz) {
  SHighlightVertex aCorners[8];
  D3DXMATRIX mWorld;
  app.m_pMainEntity->GetMeshBoxCorners(nullptr, szMesh, aCorners, &mWorld, 0);
  D3DXVECTOR3 vMin = aCorners[0].position, vMax = aCorners[0].position;
  for (const SHighlightVertex& corner : aCorners) {
    D3DXVec3Minimize(&vMin, &vMin, &corner.position);
    D3DXVec3Maximize(&vMax, &vMax, &corner.position);
  }
  const D3DXVECTOR3 vLocal(vMin.x + (vMax.x - vMin.x) * fx, vMax.y - (vMax.y - vMin.y) * fy,
                           vMin.z + (vMax.z - vMin.z) * fz);
  D3DXVECTOR3 vWorld, vScreen;
  D3DXVec3TransformCoord(&vWorld, &vLocal, &mWorld);
  D3DVIEWPORT9 viewport = {0, 0, app.m_aBackBufferDesc[0].Width, app.m_aBackBufferDesc[0].Height, 0.0f, 1.0f};
  D3DXMATRIX mIdentity;
  D3DXMatrixIdentity(&mIdentity);
  D3DXVec3Project(&vScreen, &vWorld, &viewport, &app.m_amProjection[0], &app.m_amView[0], &mIdentity);
  return POINT{static_cast<LONG>(vScreen.x), static_cast<LONG>(vScreen.y)};
}

// Where the centre of a mesh of the scene shows on monitor 0.
POINT ScreenPointOfMesh(CMyD3DApplication& app, const char* szMesh) {
  return ScreenPointInMeshBox(app, szMesh, 0.5f, 0.5f, 0.5f);
}

// The texels of the first rows of level 0 of a panel's texture; empty without the panel.
std::vector<uint8_t> TopRowsOfPanel(CERCScreen& screen, int iPanel, int iRows) {
  CScreenPanel* pPanel = screen.FindPanel(iPanel);
  D3DLOCKED_RECT locked;
  if (!pPanel || !pPanel->m_apTexture[0] ||
      FAILED(pPanel->m_apTexture[0]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return {};
  const uint8_t* p = static_cast<const uint8_t*>(locked.pBits);
  std::vector<uint8_t> a(p, p + size_t(locked.Pitch) * size_t(iRows));
  pPanel->m_apTexture[0]->UnlockRect(0);
  return a;
}

// The colour (0xRRGGBB) of a texel of level 0 of a panel's texture; 0xDEADBEEF without it.
uint32_t PanelTexel(CERCScreen& screen, int iPanel, int x, int y) {
  CScreenPanel* pPanel = screen.FindPanel(iPanel);
  D3DLOCKED_RECT locked;
  if (!pPanel || !pPanel->m_apTexture[0] ||
      FAILED(pPanel->m_apTexture[0]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return 0xDEADBEEF;
  uint32_t u;
  std::memcpy(&u, static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + size_t(x) * 4, 4);
  pPanel->m_apTexture[0]->UnlockRect(0);
  return u & 0xFFFFFF;
}

// A left click on a point of the console's panel (pixels of its 1280 x 1024 screen) where the
// screen shows it.
void ClickConsole(CMyD3DApplication& app, int x, int y) {
  SendMessageA(app.m_ahMonitorWindow[0], WM_ACTIVATEAPP, TRUE, 0);
  PostLeftClick(app.m_ahMonitorWindow[0],
                ScreenPointInMeshBox(app, "SW_Console_Monitor1", x / 1280.0f, y / 1024.0f, 0.0f));
}

}  // namespace

// The pump room's console on the sample installation: its text boxes and gauges follow the
// plant (the temperature as a filled bar), a click on the console flies to its screen, pump 1's
// STOP and START buttons there reach the 2D engine as button presses that stop and start the pump
// (the lit button shows which), and an alarm raised in the plant is listed on its alarm page.
TEST(RealHost, ConsoleShowsThePlantAndSendsItsButtonToTheEngine) {
  CRealHostSession session;
  std::string sPressureText, sExpectedText, sAlarmRow;
  double dGaugeValue = -1.0, dPlantPressure = -1.0, dPlantTemperature = -1.0;
  uint32_t uTemperatureBar = 0, uStopFace = 0, uStartFace = 0;
  int iStopEventState = -1, iStartEventState = -1, iRunningAfterStop = -1, iRunningAfterStart = -1;
  bool bPressReached = false, bAlarmPageChanged = false;
  std::vector<uint8_t> alarmPageBefore;
  auto console = [] { return g_aRooms[0].pERCScreen; };
  // Pump 1's buttons on the pumps page: START at (100, 440), STOP at (360, 440), 240 x 60 each.
  auto eventState = [&](int iBox) {
    std::lock_guard<std::recursive_mutex> lock(console()->m_hBitmapBoxMutex);
    return console()->m_vBitmapBoxes[size_t(iBox)].m_iEventState;
  };
  const uint32_t kAmberBar = 0xF0AA28, kLitStop = 0xE63C32, kLitStart = 0x3CC85A;
  session.ActivateWindow().AboutPanelAway();
  session.Step(
      "the console shows the plant's pump pressure and cooler temperature",
      [&](CMyD3DApplication&) {
        CERCScreen* pScreen = console();
        if (!pScreen) return false;
        {
          // The pressure as the console shows it, and as the plant has it.
          std::lock_guard<std::recursive_mutex> lock(pScreen->m_hTextBoxMutex);
          sPressureText = pScreen->m_vTextBoxes[0].m_szText;
          FormatScreenText(pScreen->m_vTextBoxes[0].sSTB_Format, pScreen->m_vTextBoxes[0].m_dLastValue, 1.0,
                           sExpectedText);
          dGaugeValue = pScreen->m_vGauges[0].m_dValue;
        }
        dPlantPressure = CRealHostSession::Plant().GP("p_SW_Pump_PT");
        dPlantTemperature = CRealHostSession::Plant().GP("p_SW_Cooler_TT");
        // The temperature's bar (100, 320, 600 x 40) is filled from its left end.
        uTemperatureBar = PanelTexel(*pScreen, 0, 104, 340);
        return sPressureText != "---" && dPlantPressure > 0.0 &&
               std::fabs(dPlantPressure - dGaugeValue) < 0.5 && dPlantTemperature > 1.0 &&
               uTemperatureBar == kAmberBar;
      },
      [&](CMyD3DApplication& app) {
        alarmPageBefore = TopRowsOfPanel(*console(), 1, 300);
        CRealHostSession::Plant().SetAlarm(true, "CONSOLE TEST ALARM", 0);
        // The trainee clicks the console: the camera flies to its screen.
        SendMessageA(app.m_ahMonitorWindow[0], WM_ACTIVATEAPP, TRUE, 0);
        PostLeftClick(app.m_ahMonitorWindow[0], ScreenPointOfMesh(app, "Console_box01"));
      });
  session.Step("the camera is at the console's screen", session.AfterAFrame([](CMyD3DApplication& app) {
    return !app.m_bFlying && std::string(app.m_szCurrentBoxView) == "Console_box01";
  }),
               [](CMyD3DApplication& app) { ClickConsole(app, 480, 470); });
  session.Step(
      "pump 1's STOP stops the pump and lights",
      [&](CMyD3DApplication&) {
        iStopEventState = eventState(1);
        iRunningAfterStop = CRealHostSession::Plant().GS("s_sw_pump_1");
        uStopFace = PanelTexel(*console(), 0, 370, 450);
        return iStopEventState == 2 && iRunningAfterStop == 0 && uStopFace == kLitStop;
      },
      [](CMyD3DApplication& app) { ClickConsole(app, 220, 470); });
  session.Step(
      "pump 1's START starts the pump, lights and reaches the 2D engine; the alarm page lists the alarm",
      [&](CMyD3DApplication&) {
        CERCScreen* pScreen = console();
        iStartEventState = eventState(0);
        iRunningAfterStart = CRealHostSession::Plant().GS("s_sw_pump_1");
        uStartFace = PanelTexel(*pScreen, 0, 110, 450);
        bPressReached = bPressReached || CRealHostSession::Plant().IsLastPressed2DButton("bt_pp1_100_on");
        for (const SAlarmEntry& e : pScreen->m_aLastAlarms)
          if (std::string(e.szName) == "CONSOLE TEST ALARM") sAlarmRow = e.szName;
        bAlarmPageChanged = TopRowsOfPanel(*pScreen, 1, 300) != alarmPageBefore;
        return iStartEventState == 2 && bPressReached && iRunningAfterStart == 1 && uStartFace == kLitStart &&
               !sAlarmRow.empty() && bAlarmPageChanged;
      });
  const int iExitCode = session.Run();

  EXPECT_EQ(iExitCode, 0);
  // The console shows the plant's pressure as its format has it, near what the plant has now, and
  // the temperature as a bar filled up to its value.
  EXPECT_NE("---", sPressureText);
  EXPECT_EQ(sExpectedText, sPressureText);
  EXPECT_NEAR(dPlantPressure, dGaugeValue, 0.5);
  EXPECT_GT(dPlantPressure, 0.0);
  EXPECT_GT(dPlantTemperature, 1.0);
  EXPECT_EQ(kAmberBar, uTemperatureBar);
  // Each button's event was sent on the release; the 2D engine took STOP and START as presses of
  // the pump's buttons: the pump stopped and ran again, and the lit button followed.
  EXPECT_EQ(2, iStopEventState);
  EXPECT_EQ(0, iRunningAfterStop);
  EXPECT_EQ(kLitStop, uStopFace);
  EXPECT_EQ(2, iStartEventState);
  EXPECT_TRUE(bPressReached);
  EXPECT_EQ(1, iRunningAfterStart);
  EXPECT_EQ(kLitStart, uStartFace);
  // The alarm page lists the raised alarm.
  EXPECT_EQ("CONSOLE TEST ALARM", sAlarmRow);
  EXPECT_TRUE(bAlarmPageChanged);
  FailOnRecordedBoxes();
}

// The trainee's session on the sample installation: the start room is drawn, a click on a
// valve operates it in the plant, a click on the door takes the view to another room, and closing
// the main window shuts everything down.
TEST(RealHost, SessionOnTheSampleInstallation) {
  CRealHostSession session;
  double dStartRoomDrawn = 0.0, dOtherRoomDrawn = 0.0;
  std::vector<uint32_t> startImage, otherImage;
  std::string sStartRoom, sOtherRoom;
  int iValveBefore = -9, iPlantBefore = -9, iValveAfter = -9, iPlantAfter = -9;
  bool bActiveAfterLoading = false;
  UINT w = 0, h = 0;
  // The program's window, shown at its start, was activated while the scene loaded, and the
  // host has taken note of it.
  session.Then([&](CMyD3DApplication& app) { bActiveAfterLoading = app.m_bAppActive; });
  // The trainee works in the simulator's window: it has the focus, as after a click on it.
  session.ActivateWindow().AboutPanelAway();
  session.Step(
      "the start room is drawn without the About panel",
      [](CMyD3DApplication& app) { return !app.m_bFlying; },
      [&](CMyD3DApplication& app) {
        // The start room as the device presented it; then a click on the wheel of pump 1's
        // suction valve.
        sStartRoom = g_aRooms[g_iCurrentRoom].sRoomName;
        PlatformD3DReadPresentedImage(app.m_pd3dDevice[0], startImage, w, h);
        dStartRoomDrawn = ShareNotOf(startImage, 0x808080);
        iValveBefore = app.m_pMainEntity->m_pTransformObjects->GetStateNo("V_SW_08", -1);
        iPlantBefore = CRealHostSession::Plant().GS("v08");
        PostLeftClick(app.m_ahMonitorWindow[0], ScreenPointOfMesh(app, "V_SW_08_Wheel"));
      });
  session.Step(
      "the valve and the plant's state follow the click",
      [&](CMyD3DApplication& app) {
        iValveAfter = app.m_pMainEntity->m_pTransformObjects->GetStateNo("V_SW_08", -1);
        iPlantAfter = CRealHostSession::Plant().GS("v08");
        return iValveAfter != iValveBefore && iPlantAfter != iPlantBefore;
      },
      [](CMyD3DApplication& app) {
        // A click on the door's zoom box flies through the door into the cooler room.
        PostLeftClick(app.m_ahMonitorWindow[0], ScreenPointOfMesh(app, "Door_box01"));
      });
  session.Step("the view is in another room", session.AfterAFrame([&](CMyD3DApplication& app) {
    return !app.m_bFlying && sStartRoom != app.m_szCurrentRoomName;
  }),
               [&](CMyD3DApplication& app) {
                 sOtherRoom = app.m_szCurrentRoomName;
                 PlatformD3DReadPresentedImage(app.m_pd3dDevice[0], otherImage, w, h);
                 dOtherRoomDrawn = ShareNotOf(otherImage, 0x808080);
               });
  const int iExitCode = session.Run();

  EXPECT_EQ(iExitCode, 0);
  EXPECT_TRUE(bActiveAfterLoading);
  EXPECT_EQ(sStartRoom, "SW_PumpRoom");
  // Meshes cover most of the view, not the clear colour.
  EXPECT_GT(dStartRoomDrawn, 0.5);
  // The click closed the open valve, and the plant's state followed it.
  EXPECT_EQ(iValveBefore, 1);
  EXPECT_EQ(iPlantBefore, 1);
  EXPECT_EQ(iValveAfter, 0);
  EXPECT_EQ(iPlantAfter, 0);
  EXPECT_EQ(sOtherRoom, "SW_CoolerRoom");
  EXPECT_GT(dOtherRoomDrawn, 0.5);
  EXPECT_NE(startImage, otherImage);
  // Everything went with the main window: the modules, the devices and the picking thread.
  EXPECT_TRUE(g_SimModuleHolders.empty());
  EXPECT_EQ(PlatformD3DLiveDeviceCount(), 0);
  EXPECT_FALSE(g_bPickingThreadRun);
  FailOnRecordedBoxes();
}

namespace {

// What a reload must give back: the rooms' names, the scene objects and the emitters.
struct SSceneCounts {
  std::vector<std::string> asRooms;
  size_t nTransformObjects = 0, nUVObjects = 0, nEmitters = 0;
  bool operator==(const SSceneCounts& o) const {
    return asRooms == o.asRooms && nTransformObjects == o.nTransformObjects && nUVObjects == o.nUVObjects &&
           nEmitters == o.nEmitters;
  }
};

SSceneCounts CountScene(CMyD3DApplication& app) {
  SSceneCounts counts;
  for (int r = 0; r < ROOMS_COUNT && g_aRooms[r].sRoomName[0]; ++r)
    counts.asRooms.push_back(g_aRooms[r].sRoomName);
  std::map<std::string, std::pair<int, float>> transforms;
  app.m_pMainEntity->m_pTransformObjects->GetAllStates(transforms);
  std::map<std::string, int> uvs;
  app.m_pMainEntity->m_pUVObjects->GetAllStates(uvs);
  counts.nTransformObjects = transforms.size();
  counts.nUVObjects = uvs.size();
  counts.nEmitters = app.m_mapSoundEmitters.size();
  return counts;
}

}  // namespace

// Two reloads of configuration and scene on the sample installation (developer key Shift+I): the
// rooms, objects and emitters are read again, the run-time monitor arrangement stays, the valve
// read again shows the plant's state (closed before the second reload), and a click still
// operates it and the plant follows.
TEST(RealHost, ReloadTwiceKeepsSceneAndModulesWorking) {
  CRealHostSession session;
  SSceneCounts before;
  std::vector<SSceneCounts> after;
  std::vector<double> swapAfter;
  std::vector<int> valveAfterReload, valveAfterClick, plantAfterClick;
  auto valve = [](CMyD3DApplication& app) {
    return app.m_pMainEntity->m_pTransformObjects->GetStateNo("V_SW_08", -1);
  };
  session.AboutPanelAway();
  session.Step(
      "the view stands still", [](CMyD3DApplication& app) { return !app.m_bFlying; },
      [&](CMyD3DApplication& app) {
        before = CountScene(app);
        app.m_dMultiMonitorsSwap2Mons = 1.7;  // as the developer's numpad keys leave it
        app.ReloadConfigAndScene();
      });
  for (int iReload = 1; iReload <= 2; ++iReload) {
    session.Step(
        "the valve read again shows the plant's state after reload " + std::to_string(iReload),
        [&](CMyD3DApplication& app) {
          return !app.m_bFlying && valve(app) == CRealHostSession::Plant().GS("v08");
        },
        [&](CMyD3DApplication& app) {
          after.push_back(CountScene(app));
          swapAfter.push_back(app.m_HostConfig.fMultiMonitorsSwap2Mons);
          valveAfterReload.push_back(valve(app));
          PostLeftClick(app.m_ahMonitorWindow[0], ScreenPointOfMesh(app, "V_SW_08_Wheel"));
        });
    session.Step(
        "the valve and the plant follow the click after reload " + std::to_string(iReload),
        [&](CMyD3DApplication& app) {
          const int iValve = valve(app);
          return iValve != valveAfterReload.back() && CRealHostSession::Plant().GS("v08") == iValve;
        },
        [&, iReload](CMyD3DApplication& app) {
          valveAfterClick.push_back(valve(app));
          plantAfterClick.push_back(CRealHostSession::Plant().GS("v08"));
          if (iReload == 1) app.ReloadConfigAndScene();
        });
  }
  const int iExitCode = session.Run();

  EXPECT_EQ(iExitCode, 0);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_FALSE(before.asRooms.empty());
  EXPECT_GT(before.nTransformObjects, 0u);
  EXPECT_GT(before.nEmitters, 0u);
  EXPECT_TRUE(after[0] == before);
  EXPECT_TRUE(after[1] == before);
  EXPECT_EQ(swapAfter, (std::vector<double>{1.7, 1.7}));
  // Open at the start; closed by the first click, and shown closed again after the second reload.
  EXPECT_EQ(valveAfterReload, (std::vector<int>{1, 0}));
  EXPECT_EQ(valveAfterClick, (std::vector<int>{0, 1}));
  EXPECT_EQ(plantAfterClick, (std::vector<int>{0, 1}));
  FailOnRecordedBoxes();
}

namespace {

// The 2D engine's top-level widget of that object name, null when there is none.
QWidget* EngineWidget(const char* szName) {
  for (QWidget* pWidget : QApplication::topLevelWidgets())
    if (pWidget->objectName() == szName) return pWidget;
  return nullptr;
}

}  // namespace

// The 2D engine's windows inside the host on the sample installation: the automation-system
// panel's window opens on the host's request, Escape in the engine's window hides that window
// only, the resources window opens without a box (its tanks are no state of the sample plant),
// and the engine's "&Quit" closes the host the ordinary way, which shuts everything down.
TEST(RealHost, EngineWindowsAndQuitInsideTheHost) {
  CRealHostSession session;
  bool bPanelWindowShown = false, bEscapeHid = false, bResourcesShown = false, bHostRanOn = false,
       bQuit = false;
  auto shown = [](const char* szName, bool& bShown) {
    return [szName, &bShown](CMyD3DApplication&) {
      const QWidget* pWindow = EngineWidget(szName);
      bShown = pWindow && pWindow->isVisible();
      return bShown;
    };
  };
  session.Then([](CMyD3DApplication&) { CRealHostSession::Plant().ShowIAS(); });
  session.Step("the automation-system panel's window is shown", shown("IASWindow", bPanelWindowShown),
               [&](CMyD3DApplication&) {
                 CRealHostSession::Plant().CloseIAS();
                 QWidget* pEngine = EngineWidget("MainWindow");
                 if (!pEngine) return;
                 pEngine->show();
                 QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                 QCoreApplication::sendEvent(pEngine, &escape);
                 bEscapeHid = !pEngine->isVisible();
               });
  session.Then([](CMyD3DApplication&) { CRealHostSession::Plant().ShowResources(); });
  session.Step("the resources window is shown", shown("ResourcesWindow", bResourcesShown),
               [](CMyD3DApplication&) { EngineWidget("ResourcesWindow")->close(); });
  session.Then([&](CMyD3DApplication& app) {
    bHostRanOn = app.m_ahMonitorWindow[0] != nullptr;
    QWidget* pEngine = EngineWidget("MainWindow");
    if (QAction* pQuit = pEngine ? pEngine->findChild<QAction*>("action_Quit") : nullptr) {
      bQuit = true;
      pQuit->trigger();
    }
  });
  session.EndsByItself();
  const int iExitCode = session.Run();

  EXPECT_EQ(iExitCode, 0);
  EXPECT_TRUE(bPanelWindowShown);
  EXPECT_TRUE(bEscapeHid);
  EXPECT_TRUE(bResourcesShown);
  EXPECT_TRUE(bHostRanOn);
  EXPECT_TRUE(bQuit);
  // Quit closed the host; the session did not have to.
  EXPECT_FALSE(session.TimedOut());
  // The host's own shut-down ran: the modules, the devices and the picking thread are gone.
  EXPECT_TRUE(g_SimModuleHolders.empty());
  EXPECT_EQ(PlatformD3DLiveDeviceCount(), 0);
  EXPECT_FALSE(g_bPickingThreadRun);
  FailOnRecordedBoxes();
}

// The 2D engine's window inside the host on the sample installation shows each of its nine pages,
// and each pop-up panel of the form floats and goes back, without a box: every name the pages and
// the panels use is there.
TEST(RealHost, EngineWindowShowsEveryPageAndFloatsEveryPanel) {
  CRealHostSession session;
  // The panels with the buttons that float them and their CLOSE buttons.
  const struct {
    const char* szPanel;
    const char* szOpen;
    const char* szClose;
  } panels[] = {{"PpUp_LoadSimulate", "bt_Simulation", "exitBtn_3"},
                {"PpUp_Pump_Performance", "bt_Pump_performance", "exitBtn_4"},
                {"PpUp_Heat_balance", "bt_Heat_balance", "exitBtn_5"},
                {"Setup_Window", "bt_Parametr1", "exitBtn_1"},
                {"Setup_Window_2", "bt_General", "exitBtn_2"}};
  QStringList shownPages, floatedPanels, returnedPanels;
  auto pages = [] {
    QWidget* pEngine = EngineWidget("MainWindow");
    return pEngine ? pEngine->findChild<QTabWidget*>("tabWidget") : nullptr;
  };
  // A panel's button clicked; true when the panel and the button are there.
  auto click = [](const char* szPanel, const char* szButton) {
    QWidget* pEngine = EngineWidget("MainWindow");
    QWidget* pPanel = pEngine->findChild<QWidget*>(szPanel);
    auto* pButton = pEngine->findChild<QAbstractButton*>(szButton);
    if (pPanel && pButton) pButton->click();
    return pPanel && pButton ? pPanel : nullptr;
  };
  session.Step(
      "the 2D engine's pages are there", [&](CMyD3DApplication&) { return pages() != nullptr; },
      [&](CMyD3DApplication&) {
        EngineWidget("MainWindow")->show();
        // A step a page (the plant runs between them), then two a panel.
        for (int iPage = 0; iPage < pages()->count(); ++iPage)
          session.Then([&, iPage](CMyD3DApplication&) {
            pages()->setCurrentIndex(iPage);
            if (pages()->currentWidget()->isVisible()) shownPages.append(pages()->tabText(iPage));
          });
        for (const auto& panel : panels) {
          const char* szPanel = panel.szPanel;
          const char* szOpen = panel.szOpen;
          const char* szClose = panel.szClose;
          session.Then([&, szPanel, szOpen](CMyD3DApplication&) {
            const QWidget* pPanel = click(szPanel, szOpen);
            if (pPanel && pPanel->isWindow() && pPanel->isVisible()) floatedPanels.append(szPanel);
          });
          session.Then([&, szPanel, szClose](CMyD3DApplication&) {
            const QWidget* pPanel = click(szPanel, szClose);
            if (pPanel && !pPanel->isWindow()) returnedPanels.append(szPanel);
          });
        }
      });
  const int iExitCode = session.Run();

  EXPECT_EQ(iExitCode, 0);
  EXPECT_EQ(shownPages, QStringList({"Variables", "Alarms", "Tab 2", "IAS_PopupWindows", "IAS_Window",
                                     "Panel", "Map", "Pump performance", "Heat"}));
  const QStringList allPanels = {"PpUp_LoadSimulate", "PpUp_Pump_Performance", "PpUp_Heat_balance",
                                 "Setup_Window", "Setup_Window_2"};
  EXPECT_EQ(floatedPanels, allPanels);
  EXPECT_EQ(returnedPanels, allPanels);
  FailOnRecordedBoxes();
}

// The starter panel as the trainee uses it, clicked through the simulator's window: pump 1's STOP
// stops pump 1 (its running lamp goes dark, its discharge gauge's needle falls), then pump 2's
// START starts pump 2 (its lamp lights, its needle rises). Each click goes from the push-button
// through the state table to the plant, and the lamps and gauges follow the plant's states.
TEST(RealHost, StarterPanelPushButtonsStopAndStartThePumpsAndTheirLampsAndGaugesFollow) {
  CRealHostSession session;
  // A quarter bar on the gauges' scale (270 degrees for 6 bar).
  const float fQuarterBar = 0.25f / 6.0f * 1.5f * float(D3DX_PI);
  // Where the needles stand at no pressure (135 degrees: the scale runs from there to -135).
  const float fZeroBar = 0.75f * float(D3DX_PI);
  struct SStep {
    const char* szButton;
    const char* szPump;
    const char* szLamp;
    const char* szNeedle;
    int iPumpAfter;
    int iLampAfter;
    // What the test saw: before the click, and when the step ended.
    int iLampBefore = -9, iPump = -9, iLamp = -9;
    float fNeedleBefore = 0.0f, fNeedle = 0.0f;
  } steps[] = {{"PB_PP1_STOP", "s_sw_pump_1", "L_PP1_RUN", "G_PP1_DPRES_NEEDLE", 0, MUVO_STATE_OFF},
               {"PB_PP2_START", "s_sw_pump_2", "L_PP2_RUN", "G_PP2_DPRES_NEEDLE", 1, MUVO_STATE_ON}};
  // The needle turns clockwise (towards smaller angles) as the value rises.
  auto needle = [](CMyD3DApplication& app, const SStep& step) {
    return app.m_pMainEntity->m_pTransformObjects->GetCurrentAngle(step.szNeedle);
  };
  session.AboutPanelAway();
  for (SStep& step : steps) {
    SStep* pStep = &step;
    // Once the plant stands as it starts (pump 1 runs, pump 2 stands) and the pump to be stopped
    // delivers: its pressure rises from nothing as the plant starts, and the click waits until
    // its needle shows half a bar, twice the fall the step looks for.
    session.Step(
        std::string("the plant is ready for ") + step.szButton,
        [&, pStep](CMyD3DApplication& app) {
          CQtDataTable_Interface& plant = CRealHostSession::Plant();
          if (pStep == steps && (plant.GS("s_sw_pump_1") != 1 || plant.GS("s_sw_pump_2") != 0)) return false;
          return pStep->iPumpAfter != 0 || fZeroBar - needle(app, *pStep) >= 2.0f * fQuarterBar;
        },
        [&, pStep](CMyD3DApplication& app) {
          pStep->iLampBefore = app.m_pMainEntity->m_pUVObjects->GetState(pStep->szLamp);
          pStep->fNeedleBefore = needle(app, *pStep);
          // A click where the button shows in the window, as the pointer brings it.
          QWindow* pWindow = static_cast<QWindow*>(PlatformTestNativeWindow(app.m_ahMonitorWindow[0]));
          const POINT pt = ScreenPointOfMesh(app, pStep->szButton);
          const QPoint at(pt.x * pWindow->width() / int(app.m_aBackBufferDesc[0].Width),
                          pt.y * pWindow->height() / int(app.m_aBackBufferDesc[0].Height));
          QTest::mouseMove(pWindow, at);
          QTest::mouseClick(pWindow, Qt::LeftButton, Qt::NoModifier, at);
        });
    session.Step(std::string("the pump, its lamp and its needle follow ") + step.szButton,
                 [&, pStep](CMyD3DApplication& app) {
                   pStep->iPump = CRealHostSession::Plant().GS(pStep->szPump);
                   pStep->iLamp = app.m_pMainEntity->m_pUVObjects->GetState(pStep->szLamp);
                   pStep->fNeedle = needle(app, *pStep);
                   const float fRise =
                       (pStep->fNeedleBefore - pStep->fNeedle) * (pStep->iPumpAfter ? 1.0f : -1.0f);
                   return pStep->iPump == pStep->iPumpAfter && pStep->iLamp == pStep->iLampAfter &&
                          fRise > fQuarterBar;
                 });
  }
  const int iExitCode = session.Run();

  EXPECT_EQ(iExitCode, 0);
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.szButton);
    EXPECT_NE(step.iLampBefore, step.iLampAfter);
    EXPECT_EQ(step.iPump, step.iPumpAfter);
    EXPECT_EQ(step.iLamp, step.iLampAfter);
    // Pump 1's needle falls a quarter bar, pump 2's rises one.
    EXPECT_GT((step.fNeedleBefore - step.fNeedle) * (step.iPumpAfter ? 1.0f : -1.0f), fQuarterBar);
  }
  FailOnRecordedBoxes();
}
