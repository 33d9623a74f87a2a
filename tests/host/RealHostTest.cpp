// The real program, plug-in and 2D engine of the run folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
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
#include "host/HostWinMain.h"
#include "tests/support/ChildProcess.h"
#include "HostTestSupport.h"

namespace {

std::string ReadText(const std::string& sPath) {
  std::ifstream file(sPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every recorded box as a failure: a run on the sample installation shows none.
void FailOnRecordedBoxes() {
  for (const SRecordedMessageBox& box : TakeRecordedBoxes())
    ADD_FAILURE() << box.sCaption << ": " << box.sText;
}

}  // namespace

// The host started with "-info" in the run folder on the sample installation binds the real
// plug-in and the real 2D engine, writes both information files and closes in the ordinary way.
TEST(RealHost, InformationRunInTheRunFolderWritesBothFiles) {
  const std::string sRun = TestRunDir();
  const std::string sHostInfo = sRun + "/Tolvek3D - Info.txt";
  const std::string sModuleInfo = sRun + "/Halcora_3D_SMD_KRV.smd - Info.txt";
  std::remove(sHostInfo.c_str());
  std::remove(sModuleInfo.c_str());
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV -info");
  TakeRecordedBoxes();

  // Once the module has run a frame (its file exists), the trainee closes the main window.
  bool bModuleBound = false;
  int iTicks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    if (!g_pApp || !g_pApp->m_ahMonitorWindow[0]) return;
    if (!bModuleBound && !g_pApp->m_SimModuleFactory.empty()) bModuleBound = true;
    if (std::filesystem::exists(sModuleInfo) || iTicks > 1200)
      PostMessageA(g_pApp->m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();

  EXPECT_EQ(iExitCode, 0);
  EXPECT_TRUE(bModuleBound);
  EXPECT_EQ(ReadText(sHostInfo), "Tolvek3D: v1.27\nRelease version\n\n");
  EXPECT_EQ(ReadText(sModuleInfo),
            "SIMMODULE_NAME: Vostrel_Module\nSerializable_Name: Halcora_KRV\nSMD_File_Name: "
            "Halcora_3D_SMD_KRV.smd\n"
            "Tolvek2D_Qt_File_Name: Halcora_2D.so\nXLS_File_Name: QDTDescriptions.xls\nTolvek2D_Qt_Path: \n"
            "For_Tolvek3D: v1.27\n\nIMPORTS: \n\nEXPORTS: \n");
  std::remove(sHostInfo.c_str());
  std::remove(sModuleInfo.c_str());
  FailOnRecordedBoxes();
}

namespace {

// A broken copy of the run folder: every entry is linked to the run folder's, except the one the
// case leaves out or writes cut in half, and the program, which is copied: libraries are also
// looked for in the program's own folder.
struct SBrokenInstallation {
  const char* szName;
  const char* szMissing;    // file of the run folder left out, or null
  const char* szTruncated;  // file of the run folder written with its first half only, or null
  const char* szBox;        // what the one box says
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
      const std::string sText = ReadText(entry.path().string());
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

// The program on an installation it cannot run: one box says what is wrong, and the program ends
// by itself with an exit code that tells whoever started it that it failed.
TEST_P(BrokenInstallationTest, ProgramReportsTheFaultOnceAndEndsWithAFailure) {
  const SBrokenInstallation& c = GetParam();
  const std::string sInstallation = m_sDir + "/installation";
  LinkRunFolder(TestRunDir(), sInstallation, c);
  // The program's boxes go to a log of this test.
  const char* szLog = std::getenv("TOLVEK_MESSAGEBOX_LOG");
  const std::string sSavedLog = szLog ? szLog : "";
  setenv("TOLVEK_MESSAGEBOX_LOG", (m_sDir + "/boxes.log").c_str(), 1);
  CChildProcess program(sInstallation + "/Tolvek3D_KRV", {}, sInstallation);
  if (sSavedLog.empty())
    unsetenv("TOLVEK_MESSAGEBOX_LOG");
  else
    setenv("TOLVEK_MESSAGEBOX_LOG", sSavedLog.c_str(), 1);
  ASSERT_TRUE(program.Started());
  // The bound only catches a program that hangs: under a sanitizer on a busy machine the program
  // takes many times its usual time to reach its end.
  const int iExitCode = program.Wait(240);
  EXPECT_NE(iExitCode, 0);
  EXPECT_NE(iExitCode, -1) << "the program did not end by itself";
  const std::string sBoxes = ReadFile("boxes.log");
  EXPECT_EQ(std::count(sBoxes.begin(), sBoxes.end(), '\n'), 1) << sBoxes;
  EXPECT_NE(sBoxes.find(c.szBox), std::string::npos) << sBoxes;
}

INSTANTIATE_TEST_SUITE_P(
    Installations, BrokenInstallationTest,
    ::testing::Values(SBrokenInstallation{"NoConfiguration", "Config.sci", nullptr,
                                          "ERROR\tError loading PTree file"},
                      SBrokenInstallation{"NoPlugin", "Halcora_3D_SMD_KRV.smd", nullptr,
                                          "Application error\tFile Halcora_3D_SMD_KRV.smd not found!"},
                      SBrokenInstallation{"No2DEngine", "Halcora_2D.so", nullptr,
                                          "Application error\tFile Halcora_2D.so not found!"},
                      SBrokenInstallation{"TruncatedScene", nullptr, "Halcora/Halcora.sdi",
                                          "ERROR\tError loading PTree file \"Halcora.sdi\""}),
    [](const ::testing::TestParamInfo<SBrokenInstallation>& info) { return std::string(info.param.szName); });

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

void ClickAt(HWND hWindow, POINT pt) {
  const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
  PostMessageA(hWindow, WM_MOUSEMOVE, 0, lPoint);
  PostMessageA(hWindow, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
  PostMessageA(hWindow, WM_LBUTTONUP, 0, lPoint);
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

}  // namespace

// The pump room's console on the sample installation: its text boxes and gauges follow the
// plant, a click on the console flies to its screen, a click on its pump button there reaches the
// 2D engine as a button press, and an alarm raised in the plant is listed on its alarm page.
TEST(RealHost, ConsoleShowsThePlantAndSendsItsButtonToTheEngine) {
  const std::string sRun = TestRunDir();
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV");
  TakeRecordedBoxes();

  std::string sPressureText, sExpectedText, sAlarmRow;
  double dGaugeValue = -1.0, dPlantPressure = -1.0;
  int iEventState = -1;
  bool bPressReached = false, bAlarmPageChanged = false, bClosed = false;
  std::vector<uint8_t> alarmPageBefore;
  int iTicks = 0, iPhaseTick = 0, iPhase = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || pApp->m_bLoading || bClosed) return;
    HWND hMain = pApp->m_ahMonitorWindow[0];
    if (iTicks > 1200) {
      bClosed = true;
      PostMessageA(hMain, WM_CLOSE, 0, 0);
      return;
    }
    if (iPhaseTick == 0) {
      static_cast<QWindow*>(PlatformTestNativeWindow(hMain))->requestActivate();
      iPhaseTick = iTicks;
    }
    if (iTicks - iPhaseTick < 20) return;
    iPhaseTick = iTicks;
    if (ClickAboutPanelAway(*pApp)) return;
    CQtDataTable_Interface* pPlant = g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
    CERCScreen* pScreen = g_aRooms[0].pERCScreen;
    if (!pScreen) {
      bClosed = true;
      PostMessageA(hMain, WM_CLOSE, 0, 0);
      return;
    }
    switch (iPhase++) {
      case 0: {
        // The pressure as the console shows it, and as the plant has it.
        {
          std::lock_guard<std::recursive_mutex> lock(pScreen->m_hTextBoxMutex);
          sPressureText = pScreen->m_vTextBoxes[0].m_szText;
          FormatScreenText(pScreen->m_vTextBoxes[0].sSTB_Format, pScreen->m_vTextBoxes[0].m_dLastValue, 1.0,
                           sExpectedText);
          dGaugeValue = pScreen->m_vGauges[0].m_dValue;
        }
        dPlantPressure = pPlant->GP("p_SW_Pump_PT");
        alarmPageBefore = TopRowsOfPanel(*pScreen, 1, 300);
        pPlant->SetAlarm(true, "CONSOLE TEST ALARM", 0);
        // The trainee clicks the console: the camera flies to its screen.
        SendMessageA(hMain, WM_ACTIVATEAPP, TRUE, 0);
        ClickAt(hMain, ScreenPointOfMesh(*pApp, "Console_box01"));
        break;
      }
      case 1:
        if (pApp->m_bFlying) {
          --iPhase;
          break;
        }
        // A click on pump 1's button (panel pixels 100 to 340, 440 to 500 of the screen's 1280 x
        // 1024) where the screen shows it.
        SendMessageA(hMain, WM_ACTIVATEAPP, TRUE, 0);
        ClickAt(hMain,
                ScreenPointInMeshBox(*pApp, "SW_Console_Monitor1", 220.0f / 1280, 470.0f / 1024, 0.0f));
        break;
      case 2: {
        {
          std::lock_guard<std::recursive_mutex> lock(pScreen->m_hBitmapBoxMutex);
          iEventState = pScreen->m_vBitmapBoxes[0].m_iEventState;
        }
        bPressReached = pPlant->IsLastPressed2DButton("bt_pp1_100_on");
        for (const SAlarmEntry& e : pScreen->m_aLastAlarms)
          if (std::string(e.szName) == "CONSOLE TEST ALARM") sAlarmRow = e.szName;
        bAlarmPageChanged = TopRowsOfPanel(*pScreen, 1, 300) != alarmPageBefore;
        bClosed = true;
        PostMessageA(hMain, WM_CLOSE, 0, 0);
        break;
      }
    }
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();

  EXPECT_EQ(iExitCode, 0);
  // The console shows the plant's pressure as its format has it, near what the plant has now.
  EXPECT_NE("---", sPressureText);
  EXPECT_EQ(sExpectedText, sPressureText);
  EXPECT_NEAR(dPlantPressure, dGaugeValue, 0.5);
  EXPECT_GT(dPlantPressure, 0.0);
  // The button's event was sent on the release, and the 2D engine took it as a press of the
  // pump's start button.
  EXPECT_EQ(2, iEventState);
  EXPECT_TRUE(bPressReached);
  // The alarm page lists the raised alarm.
  EXPECT_EQ("CONSOLE TEST ALARM", sAlarmRow);
  EXPECT_TRUE(bAlarmPageChanged);
  FailOnRecordedBoxes();
}

// The trainee's session on the sample installation: the start room is drawn, a click on a
// valve operates it in the plant, a key takes the view to another room, and closing the main
// window shuts everything down.
TEST(RealHost, SessionOnTheSampleInstallation) {
  const std::string sRun = TestRunDir();
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV");
  TakeRecordedBoxes();

  double dStartRoomDrawn = 0.0, dOtherRoomDrawn = 0.0;
  std::vector<uint32_t> startImage, otherImage;
  std::string sStartRoom, sOtherRoom;
  int iValveBefore = -9, iPlantBefore = -9, iValveAfter = -9, iPlantAfter = -9;
  bool bClosed = false, bActiveAfterLoading = false;
  int iTicks = 0, iPhaseTick = 0, iPhase = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || pApp->m_bLoading || bClosed) return;
    if (iTicks > 1200) {  // a minute at most
      bClosed = true;
      PostMessageA(pApp->m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
      return;
    }
    HWND hMain = pApp->m_ahMonitorWindow[0];
    if (iPhaseTick == 0) {
      // The program's window, shown at its start, was activated while the scene loaded, and the
      // host has taken note of it.
      bActiveAfterLoading = pApp->m_bAppActive;
      // The trainee works in the simulator's window: it has the focus, as after a click on it.
      static_cast<QWindow*>(PlatformTestNativeWindow(hMain))->requestActivate();
      iPhaseTick = iTicks;
    }
    if (iTicks - iPhaseTick < 20) return;  // a second between the steps
    iPhaseTick = iTicks;
    if (ClickAboutPanelAway(*pApp)) return;
    CQtDataTable_Interface* pPlant = g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
    CMyTransformObjectContainter* pObjects = pApp->m_pMainEntity->m_pTransformObjects;
    UINT w = 0, h = 0;
    switch (iPhase++) {
      case 0: {
        // The start room as the device presented it; then a click on the wheel of pump 1's
        // suction valve.
        sStartRoom = g_aRooms[g_iCurrentRoom].sRoomName;
        PlatformD3DReadPresentedImage(pApp->m_pd3dDevice[0], startImage, w, h);
        dStartRoomDrawn = ShareNotOf(startImage, 0x808080);
        iValveBefore = pObjects->GetStateNo("V_SW_08", -1);
        iPlantBefore = pPlant->GS("v08");
        const POINT pt = ScreenPointOfMesh(*pApp, "V_SW_08_Wheel");
        const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
        PostMessageA(hMain, WM_MOUSEMOVE, 0, lPoint);
        PostMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
        PostMessageA(hMain, WM_LBUTTONUP, 0, lPoint);
        break;
      }
      case 1:
        iValveAfter = pObjects->GetStateNo("V_SW_08", -1);
        iPlantAfter = pPlant->GS("v08");
        // Developer keys on (Shift+Ctrl+Alt+F1); the bookmarked view is the pump room's door into
        // the cooler room, as Shift+X leaves it after the door was clicked; Shift+Ctrl+F4 goes
        // there.
        CopyString(g_szBookmarkedBoxView, "Door_box01");
        // Other test programs on the same display may have taken the focus meanwhile: the keys
        // go to an active application, as they would after a click on its window.
        SendMessageA(hMain, WM_ACTIVATEAPP, TRUE, 0);
        for (WPARAM wKey : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_F1}) PostMessageA(hMain, WM_KEYDOWN, wKey, 0);
        PostMessageA(hMain, WM_KEYUP, VK_F1, 0);
        PostMessageA(hMain, WM_KEYUP, VK_MENU, 0);
        PostMessageA(hMain, WM_KEYDOWN, VK_F4, 0);
        for (WPARAM wKey : {VK_F4, VK_CONTROL, VK_SHIFT}) PostMessageA(hMain, WM_KEYUP, wKey, 0);
        break;
      case 2:
        sOtherRoom = g_aRooms[g_iCurrentRoom].sRoomName;
        PlatformD3DReadPresentedImage(pApp->m_pd3dDevice[0], otherImage, w, h);
        dOtherRoomDrawn = ShareNotOf(otherImage, 0x808080);
        bClosed = true;
        PostMessageA(hMain, WM_CLOSE, 0, 0);
        break;
    }
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();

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
  const std::string sRun = TestRunDir();
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV");
  TakeRecordedBoxes();

  SSceneCounts before;
  std::vector<SSceneCounts> after;
  std::vector<double> swapAfter;
  std::vector<int> valveAfterReload, valveAfterClick, plantAfterClick;
  bool bClosed = false;
  int iTicks = 0, iPhaseTick = 0, iPhase = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || pApp->m_bLoading || bClosed) return;
    HWND hMain = pApp->m_ahMonitorWindow[0];
    if (iTicks > 1200 || iPhase > 4) {
      bClosed = true;
      PostMessageA(hMain, WM_CLOSE, 0, 0);
      return;
    }
    if (iPhaseTick == 0) iPhaseTick = iTicks;
    if (iTicks - iPhaseTick < 20) return;  // a second between the steps
    iPhaseTick = iTicks;
    if (ClickAboutPanelAway(*pApp)) return;
    CQtDataTable_Interface* pPlant = g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
    CMyTransformObjectContainter* pObjects = pApp->m_pMainEntity->m_pTransformObjects;
    auto click = [&] {
      const POINT pt = ScreenPointOfMesh(*pApp, "V_SW_08_Wheel");
      const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
      PostMessageA(hMain, WM_MOUSEMOVE, 0, lPoint);
      PostMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
      PostMessageA(hMain, WM_LBUTTONUP, 0, lPoint);
    };
    switch (iPhase++) {
      case 0:
        before = CountScene(*pApp);
        pApp->m_dMultiMonitorsSwap2Mons = 1.7;  // as the developer's numpad keys leave it
        pApp->ReloadConfigAndScene();
        break;
      case 1:
      case 3:
        after.push_back(CountScene(*pApp));
        swapAfter.push_back(pApp->m_HostConfig.fMultiMonitorsSwap2Mons);
        valveAfterReload.push_back(pObjects->GetStateNo("V_SW_08", -1));
        click();
        break;
      case 2:
      case 4:
        valveAfterClick.push_back(pObjects->GetStateNo("V_SW_08", -1));
        plantAfterClick.push_back(pPlant->GS("v08"));
        if (iPhase == 3) pApp->ReloadConfigAndScene();
        break;
    }
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();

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
  const std::string sRun = TestRunDir();
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV");
  TakeRecordedBoxes();

  bool bPanelWindowShown = false, bEscapeHid = false, bResourcesShown = false, bHostRanOn = false,
       bQuit = false, bClosedByTest = false;
  int iTicks = 0, iPhaseTick = 0, iPhase = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || pApp->m_bLoading || bClosedByTest) return;
    if (iTicks > 1200) {  // a minute at most: Quit did not close the host
      bClosedByTest = true;
      PostMessageA(pApp->m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
      return;
    }
    if (iTicks - iPhaseTick < 10 || bQuit) return;  // half a second between the steps
    iPhaseTick = iTicks;
    CQtDataTable_Interface* pPlant = g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
    QWidget* pEngine = EngineWidget("MainWindow");
    switch (iPhase++) {
      case 0:
        pPlant->ShowIAS();
        break;
      case 1: {
        const QWidget* pPanelWindow = EngineWidget("IASWindow");
        bPanelWindowShown = pPanelWindow && pPanelWindow->isVisible();
        pPlant->CloseIAS();
        if (!pEngine) break;
        pEngine->show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(pEngine, &escape);
        bEscapeHid = !pEngine->isVisible();
        break;
      }
      case 2:
        pPlant->ShowResources();
        break;
      case 3:
        if (QWidget* pResources = EngineWidget("ResourcesWindow")) {
          bResourcesShown = pResources->isVisible();
          pResources->close();
        }
        break;
      case 4:
        bHostRanOn = g_pApp->m_ahMonitorWindow[0] != nullptr;
        if (QAction* pQuit = pEngine ? pEngine->findChild<QAction*>("action_Quit") : nullptr) {
          bQuit = true;
          pQuit->trigger();
        }
        break;
    }
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();

  EXPECT_EQ(iExitCode, 0);
  EXPECT_TRUE(bPanelWindowShown);
  EXPECT_TRUE(bEscapeHid);
  EXPECT_TRUE(bResourcesShown);
  EXPECT_TRUE(bHostRanOn);
  EXPECT_TRUE(bQuit);
  EXPECT_FALSE(bClosedByTest);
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
  const std::string sRun = TestRunDir();
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV");
  TakeRecordedBoxes();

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
  bool bClosed = false;
  int iTicks = 0, iPhaseTick = 0, iPhase = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || pApp->m_bLoading || bClosed) return;
    QWidget* pEngine = EngineWidget("MainWindow");
    QTabWidget* pPages = pEngine ? pEngine->findChild<QTabWidget*>("tabWidget") : nullptr;
    if (iTicks > 1200) {  // a minute at most
      bClosed = true;
      PostMessageA(pApp->m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
      return;
    }
    if (!pPages || iTicks - iPhaseTick < 10) return;  // half a second between the steps: the plant runs
    iPhaseTick = iTicks;
    const int iPage = iPhase - 1;
    const int iPanelStep = iPhase - 1 - pPages->count();
    if (iPhase == 0) {
      pEngine->show();
    } else if (iPage < pPages->count()) {
      pPages->setCurrentIndex(iPage);
      if (pPages->currentWidget()->isVisible()) shownPages.append(pPages->tabText(iPage));
    } else if (iPanelStep < 2 * static_cast<int>(std::size(panels))) {
      const auto& panel = panels[iPanelStep / 2];
      QWidget* pPanel = pEngine->findChild<QWidget*>(panel.szPanel);
      const char* szButton = iPanelStep % 2 == 0 ? panel.szOpen : panel.szClose;
      auto* pButton = pEngine->findChild<QAbstractButton*>(szButton);
      if (pPanel && pButton) {
        pButton->click();
        if (iPanelStep % 2 == 0 && pPanel->isWindow() && pPanel->isVisible())
          floatedPanels.append(panel.szPanel);
        if (iPanelStep % 2 == 1 && !pPanel->isWindow()) returnedPanels.append(panel.szPanel);
      }
    } else {
      bClosed = true;
      PostMessageA(pApp->m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
    }
    ++iPhase;
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();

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
  const std::string sRun = TestRunDir();
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV");
  TakeRecordedBoxes();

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
  size_t iStep = 0;
  bool bClicked = false, bClosed = false;
  int iTicks = 0, iClickTick = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || pApp->m_bLoading || bClosed) return;
    HWND hMain = pApp->m_ahMonitorWindow[0];
    CQtDataTable_Interface* pPlant = g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
    CMyTransformObjectContainter* pObjects = pApp->m_pMainEntity->m_pTransformObjects;
    CMyUVObjectContainter* pUV = pApp->m_pMainEntity->m_pUVObjects;
    if (iStep == std::size(steps) || (bClicked && iTicks - iClickTick > 600)) {  // 30 s at most a step
      bClosed = true;
      PostMessageA(hMain, WM_CLOSE, 0, 0);
      return;
    }
    if (ClickAboutPanelAway(*pApp)) return;
    SStep& step = steps[iStep];
    // The needle turns clockwise (towards smaller angles) as the value rises.
    const float fNeedle = pObjects->GetCurrentAngle(step.szNeedle);
    if (!bClicked) {
      // Once the plant stands as it starts (pump 1 runs, pump 2 stands) and the pump to be stopped
      // delivers: its pressure rises from nothing as the plant starts, and the click waits until
      // its needle shows half a bar, twice the fall the step looks for.
      if (iStep == 0 && (pPlant->GS("s_sw_pump_1") != 1 || pPlant->GS("s_sw_pump_2") != 0)) return;
      if (step.iPumpAfter == 0 && fZeroBar - fNeedle < 2.0f * fQuarterBar) return;
      step.iLampBefore = pUV->GetState(step.szLamp);
      step.fNeedleBefore = fNeedle;
      // A click where the button shows in the window, as the pointer brings it.
      QWindow* pWindow = static_cast<QWindow*>(PlatformTestNativeWindow(hMain));
      const POINT pt = ScreenPointOfMesh(*pApp, step.szButton);
      const QPoint at(pt.x * pWindow->width() / int(pApp->m_aBackBufferDesc[0].Width),
                      pt.y * pWindow->height() / int(pApp->m_aBackBufferDesc[0].Height));
      QTest::mouseMove(pWindow, at);
      QTest::mouseClick(pWindow, Qt::LeftButton, Qt::NoModifier, at);
      bClicked = true;
      iClickTick = iTicks;
      return;
    }
    step.iPump = pPlant->GS(step.szPump);
    step.iLamp = pUV->GetState(step.szLamp);
    step.fNeedle = fNeedle;
    const float fRise = (step.fNeedleBefore - step.fNeedle) * (step.iPumpAfter ? 1.0f : -1.0f);
    if (step.iPump == step.iPumpAfter && step.iLamp == step.iLampAfter && fRise > fQuarterBar) {
      ++iStep;
      bClicked = false;
    }
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();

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
