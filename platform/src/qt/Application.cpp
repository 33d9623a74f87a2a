// The process's one Qt application object, the numeric locale and the Windows-style program entry.
#include <QApplication>
#include <SDL.h>
#include <xcb/xcb.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/PlatformApplication.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Win32Core.h"
#include "platform/Win32Library.h"
#include "platform/Win32Window.h"
#include "core/CommandLine.h"
#include "core/MessageQueue.h"
#include "ModalWindows.h"
#include "WindowRegistry.h"

namespace {
QApplication* g_pOwnedApplication = nullptr;

// Why Qt cannot start on the X display it would connect to (the one "-display" names, else
// DISPLAY's), or empty when it can, or when another platform (a Wayland session, one the
// environment or "-platform" names) is used: without a display Qt's own start aborts the process.
std::string UnreachableDisplay(int argc, char** argv) {
  const char* szDisplay = std::getenv("DISPLAY");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) return "";
    if (std::strcmp(argv[i], "-display") == 0 && i + 1 < argc) szDisplay = argv[i + 1];
  }
  const char* szPlatform = std::getenv("QT_QPA_PLATFORM");
  const bool bOnX =
      szPlatform && *szPlatform ? std::strncmp(szPlatform, "xcb", 3) == 0 : !std::getenv("WAYLAND_DISPLAY");
  if (!bOnX) return "";
  if (!szDisplay) return "No X display is set (the environment variable DISPLAY is not set).";
  if (!*szDisplay) return "No X display is set (the environment variable DISPLAY is empty).";
  xcb_connection_t* pConnection = xcb_connect(szDisplay, nullptr);
  const bool bConnected = !xcb_connection_has_error(pConnection);
  xcb_disconnect(pConnection);
  return bConnected ? "" : std::string("Could not connect to the X display \"") + szDisplay + "\".";
}
}  // namespace

bool PlatformInitialize(int& argc, char** argv) {
  if (QCoreApplication::instance()) return false;
  // The termination and interrupt signals keep ending the program: SDL, started by the sound
  // engine or the controllers, would otherwise turn them into events that nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  g_pOwnedApplication = new QApplication(argc, argv);
  TolvekPlatform::WatchModalWindows(g_pOwnedApplication);
  // Numbers in files, datagrams and read-outs use a decimal point, whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  return true;
}

void PlatformShutdown() {
  if (g_pOwnedApplication) {
    // Windows and timers are Qt objects: they go before the application object.
    TolvekPlatform::ReleaseAllTimers();
    TolvekPlatform::ReleaseAllWindows();
    TolvekPlatform::CMessageQueue::Instance().SetWakeUp(nullptr);
  }
  delete g_pOwnedApplication;
  g_pOwnedApplication = nullptr;
}

int PlatformRunWinMain(int argc, char** argv, PFN_WINMAIN winMain) {
  // A program that cannot open its windows ends as a failed start does; with no display no box can
  // be drawn, and the box's text goes to the debug output (standard error) alone.
  if (!QCoreApplication::instance()) {
    const std::string sProblem = UnreachableDisplay(argc, argv);
    if (!sProblem.empty()) {
      MessageBoxA(nullptr, (sProblem + "\nThe application will be closed.").c_str(), "Application error",
                  MB_OK | MB_ICONERROR);
      return 1;
    }
  }
  const bool bCreated = PlatformInitialize(argc, argv);
  // WinMain gets the arguments as Windows passes them: the text after the program's path.
  const std::string sCommandLine = TolvekPlatform::CommandLineFromArguments(argc, argv);
  PlatformSetCommandLine(sCommandLine);
  std::string sArguments = TolvekPlatform::ArgumentsAfterProgram(sCommandLine);
  int iResult = 1;
  try {
    iResult = winMain(GetModuleHandleA(nullptr), nullptr, &sArguments[0], SW_SHOWDEFAULT);
  } catch (const std::exception& e) {
    std::string sText = std::string("Unexpected error: ") + e.what() + "\nThe application will be closed.";
    MessageBoxA(nullptr, sText.c_str(), "Application error", MB_OK | MB_ICONERROR);
    iResult = 1;
  } catch (...) {
    MessageBoxA(nullptr, "Unexpected error.\nThe application will be closed.", "Application error",
                MB_OK | MB_ICONERROR);
    iResult = 1;
  }
  if (bCreated) PlatformShutdown();
  return iResult;
}
