// The process's one Qt application object, the numeric locale and the Windows-style program entry.
#include <QApplication>

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/PlatformApplication.h"
#include "platform/Win32Core.h"
#include "platform/Win32Library.h"

namespace {
QApplication* g_pOwnedApplication = nullptr;
}

bool PlatformInitialize(int& argc, char** argv) {
  if (QCoreApplication::instance()) return false;
  g_pOwnedApplication = new QApplication(argc, argv);
  // Numbers in files, datagrams and read-outs use a decimal point, whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  return true;
}

void PlatformShutdown() {
  delete g_pOwnedApplication;
  g_pOwnedApplication = nullptr;
}

bool PlatformHasApplication() { return QCoreApplication::instance() != nullptr; }

int PlatformRunWinMain(int argc, char** argv, PFN_WINMAIN winMain) {
  PlatformInitialize(argc, argv);
  std::string sCommandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) sCommandLine += ' ';
    sCommandLine += argv[i];
  }
  int iResult = 1;
  try {
    iResult = winMain(GetModuleHandleA(nullptr), nullptr, sCommandLine.data(), 1);
  } catch (const std::exception& e) {
    std::string sText = std::string("Unexpected error: ") + e.what() + "\nThe application will be closed.";
    MessageBoxA(nullptr, sText.c_str(), "Application error", MB_OK | MB_ICONERROR);
    iResult = 1;
  } catch (...) {
    MessageBoxA(nullptr, "Unexpected error.\nThe application will be closed.", "Application error",
                MB_OK | MB_ICONERROR);
    iResult = 1;
  }
  PlatformShutdown();
  return iResult;
}
