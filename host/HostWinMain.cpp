// HostWinMain: the host program's start, message loop and end.
#include "host/HostWinMain.h"

#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"
#include "host/SharedValueTable.h"

namespace {

// Every module's workers stop before any holder is deleted.
void StopAndDeleteSimModuleHolders() {
  for (auto& pHolder : g_SimModuleHolders) pHolder->StopWorkers();
  DeleteSimModuleHolders();
}

}  // namespace

int HostWinMain(HINSTANCE hInstance) {
  int iExitCode = 0;
  {
    CMyD3DApplication app;
    g_pApp = &app;
    // A configuration that could not be read was reported by its box: the program ends.
    if (app.m_bClosingOnFailure) return FAILURE_EXIT_CODE;
    // Once this instance is going to run, it takes part in the shared value table (which
    // resets it for every host process).
    MapSharedValueTable();

    if (!g_bNo3D) {
      app.ReadStartSceneXFilesAhead();
      if (FAILED(app.CreateApplication(hInstance))) {
        StopAndDeleteSimModuleHolders();
        return -1;
      }
      iExitCode = app.RunMessageLoop();
    } else {
      if (FAILED(app.CreateApplicationWithout3D(hInstance))) {
        StopAndDeleteSimModuleHolders();
        return -1;
      }
      iExitCode = app.RunMessageLoop();
    }
    StopAndDeleteSimModuleHolders();
  }
  return iExitCode;
}
