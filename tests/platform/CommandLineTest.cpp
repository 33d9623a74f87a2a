// The command line in the Windows form, and the program entry that hands it to WinMain.
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformApplication.h"
#include "platform/Windows.h"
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
