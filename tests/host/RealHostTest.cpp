// The real program, plug-in and 2D engine of the run folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QTimer>

#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "shared/CMyD3DApplication.h"
#include "host/HostWinMain.h"
#include "ChildProcess.h"
#include "HostTestSupport.h"

namespace {

std::string ReadText(const std::string& sPath) {
  std::ifstream file(sPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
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
  for (const SRecordedMessageBox& box : TakeRecordedBoxes())
    ADD_FAILURE() << box.sCaption << ": " << box.sText;
}

// The program itself: a plug-in that is not there is reported, and the program closes by itself.
TEST_F(CHostTest, ProgramWithAMissingPluginReportsItAndEnds) {
  WriteFile("Config.sci",
            "SimulatorConfig_Section\n{\n sWindowTitle \"Missing plug-in\"\n iMultiMonitorsMaxCount 1\n"
            " iWindowsWithBorder 1\n bPlaySounds 0\n}\n"
            "SimModules_DLL\n{\n M\n {\n  bEnabled 1\n  sSimModulesDllFileName Nowhere.smd\n"
            "  sSerializableName Nowhere\n }\n}\n");
  // The program's boxes go to a log of this test.
  const char* szLog = std::getenv("TOLVEK_MESSAGEBOX_LOG");
  const std::string sSavedLog = szLog ? szLog : "";
  setenv("TOLVEK_MESSAGEBOX_LOG", (m_sDir + "/boxes.log").c_str(), 1);
  CChildProcess program(TestRunDir() + "/Tolvek3D_KRV", {}, m_sDir);
  if (sSavedLog.empty())
    unsetenv("TOLVEK_MESSAGEBOX_LOG");
  else
    setenv("TOLVEK_MESSAGEBOX_LOG", sSavedLog.c_str(), 1);
  ASSERT_TRUE(program.Started());
  EXPECT_EQ(program.Wait(60), 0);
  const std::string sBoxes = ReadFile("boxes.log");
  EXPECT_NE(sBoxes.find("Application error"), std::string::npos) << sBoxes;
  EXPECT_NE(sBoxes.find("File Nowhere.smd not found!"), std::string::npos) << sBoxes;
}
