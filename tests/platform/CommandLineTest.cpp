// The command line in the Windows form, and the program entry that hands it to WinMain.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "platform/PlatformApplication.h"
#include "platform/Windows.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace {
std::string g_sReceived;
HINSTANCE g_hReceived = nullptr;

int RecordingWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
  g_sReceived = lpCmdLine;
  g_hReceived = hInstance;
  return 42;
}

int ThrowingWinMain(HINSTANCE, HINSTANCE, LPSTR, int) { throw std::runtime_error("scene file is broken"); }
}  // namespace

TEST(CommandLine, StartsWithTheProgramByDefault) {
  const std::string line = GetCommandLineA();
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  EXPECT_NE(line.find("test_platform"), std::string::npos) << line;
}

TEST(CommandLine, ProgramEntryPassesTheArgumentsAfterTheProgramPath) {
  struct Row {
    std::vector<std::string> args;
    std::string sWinMainArguments, sCommandLine;
  } rows[] = {
      {{"/opt/science/Tolvek3D_KRV", "-sci", "Station2.sci"},
       "-sci Station2.sci",
       "/opt/science/Tolvek3D_KRV -sci Station2.sci"},
      {{"/opt/My Sim/Tolvek3D_KRV", "-sci", "My Config.sci", "-info"},
       "-sci \"My Config.sci\" -info",
       "\"/opt/My Sim/Tolvek3D_KRV\" -sci \"My Config.sci\" -info"},
      {{"./Tolvek3D_KRV"}, "", "./Tolvek3D_KRV"},
  };
  for (const Row& row : rows) {
    std::vector<char*> argv;
    for (const std::string& a : row.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    EXPECT_EQ(PlatformRunWinMain(static_cast<int>(row.args.size()), argv.data(), &RecordingWinMain), 42);
    EXPECT_EQ(g_sReceived, row.sWinMainArguments);
    EXPECT_EQ(std::string(GetCommandLineA()), row.sCommandLine);
    EXPECT_EQ(g_hReceived, GetModuleHandleA(nullptr));
  }
  PlatformSetCommandLine("prog -xls Descriptions.xls");
  EXPECT_EQ(std::string(GetCommandLineA()), "prog -xls Descriptions.xls");
}

TEST(CommandLine, ProgramEntryTurnsAnEscapingExceptionIntoABoxAndExitCode) {
  TakeRecordedBoxes();
  char program[] = "Tolvek3D_KRV";
  char* argv[] = {program, nullptr};
  EXPECT_EQ(PlatformRunWinMain(1, argv, &ThrowingWinMain), 1);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Application error");
  EXPECT_EQ(boxes[0].sText, "Unexpected error: scene file is broken\nThe application will be closed.");
}

// The program started where Qt finds no X server (no display set, or one no server holds) ends by
// itself with exit code 1 and one message naming the display, on standard error (the debug output)
// and in the box log, as a start that fails on its installation does; Qt's own start would abort.
TEST(CommandLine, ProgramEntryWithoutADisplayEndsWithAMessageAndExitCode1) {
  // A display number no server holds: neither its socket nor its lock file exists.
  std::string sFreeDisplay;
  for (int i = 90; sFreeDisplay.empty(); ++i)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(i)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(i) + "-lock"))
      sFreeDisplay = ":" + std::to_string(i);
  struct Row {
    const char* szDisplay;  // null: not set
    std::string sMessage;
  } rows[] = {
      {nullptr, "No X display is set (the environment variable DISPLAY is not set)."},
      {"", "No X display is set (the environment variable DISPLAY is empty)."},
      {sFreeDisplay.c_str(), "Could not connect to the X display \"" + sFreeDisplay + "\"."},
  };
  for (const Row& row : rows) {
    const std::string sDir = MakeTempDir();
    const std::string sText = row.sMessage + "\nThe application will be closed.";
    int iExitCode = 0, iSignal = 0;
    {
      // Qt left to choose its platform, as on a user's desktop.
      CScopedEnvironment display("DISPLAY", row.szDisplay), platform("QT_QPA_PLATFORM", nullptr),
          wayland("WAYLAND_DISPLAY", nullptr), debugLog("TOLVEK_DEBUG_LOG", (sDir + "/debug.log").c_str()),
          boxLog("TOLVEK_MESSAGEBOX_LOG", (sDir + "/boxes.log").c_str());
      CChildProcess program(TestRunDir() + "/Tolvek3D_KRV", {}, sDir);
      ASSERT_TRUE(program.Started());
      iExitCode = program.Wait(60);
      iSignal = program.EndSignal();
    }
    const char* szCase = row.szDisplay ? row.szDisplay : "(not set)";
    EXPECT_EQ(iExitCode, 1) << szCase;
    EXPECT_NE(iSignal, SIGABRT) << szCase;
    EXPECT_EQ(ReadFileBytes(sDir + "/debug.log"), "[MessageBox] Application error\n" + sText + "\n")
        << szCase;
    EXPECT_EQ(ReadFileBytes(sDir + "/boxes.log"),
              "Application error\t" + row.sMessage + "\\nThe application will be closed.\n")
        << szCase;
  }
}
