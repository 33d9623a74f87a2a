// Exported entry points of the 2D engine library Halcora_2D.
#include <QApplication>
#include <QCommonStyle>

#include <memory>

#include "platform/PlatformApplication.h"
#include "qtengine/FormResources.h"
#include "qtengine/Halcora_2D_Export.h"
#include "qtengine/MainWindow.h"
#include "shared/ExportGuard.h"

// The form's pictures (":/IAS/pic/...") are registered with Qt for as long as the library is
// loaded, before and after any engine exists.
static void CleanupFormResources() { Q_CLEANUP_RESOURCE(mainwindow); }

namespace {

// Arguments of an application object created here: the object keeps a reference to the count,
// which therefore lives as long as the library.
int g_iArgc = 0;
char** g_ppArgv = nullptr;
// True while the library owns the process's Qt application object. Inside the host the object
// is the host's, and the library neither creates nor deletes it.
bool g_bOwnApplication = false;
MainWindow* g_pMainWindow = nullptr;

struct CFormResourceRegistration {
  CFormResourceRegistration() { InitFormResources(); }
  ~CFormResourceRegistration() { CleanupFormResources(); }
} g_FormResourceRegistration;

}  // namespace

extern "C" {

// Creates the engine: its main window (hidden, its 200 ms tick running on the caller's event
// loop) for the description file, and the Qt application object when the process has none.
// Returns the main window's state table, or null when it could not be created. While an engine
// exists, a further call returns the same table.
HALCORA_2D_EXPORT CQtDataTable_Interface* CreateTolvek2QtDDL(const char* szDescriptionFile) {
  if (g_pMainWindow) return g_pMainWindow;
  return GuardExport<CQtDataTable_Interface*>("CreateTolvek2QtDDL", nullptr, [szDescriptionFile]() {
    if (!QCoreApplication::instance()) g_bOwnApplication = PlatformInitialize(g_iArgc, g_ppArgv);
    // Widgets need a widget application object; another kind cannot host the window.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return static_cast<MainWindow*>(nullptr);
    // The style is set before the window is made, so that the form's widgets are polished by it
    // once; set afterwards, it unpolishes and polishes every widget again. Qt's widget library is
    // built without exception handling, so an allocation that fails inside its style factory leaks
    // the factory's copy of the name: a style object of the same kind's size is made and dropped
    // first, so that out of memory an allocation fails here, before Qt's factory.
    delete new QCommonStyle;
    QApplication::setStyle("windows");
    std::unique_ptr<MainWindow> pMainWindow(
        new MainWindow(nullptr, szDescriptionFile ? szDescriptionFile : ""));
    g_pMainWindow = pMainWindow.release();
    return g_pMainWindow;
  });
}

// Deletes the main window, then the application object if the library created it. Both pointers
// are cleared whatever the deletions throw.
HALCORA_2D_EXPORT void DestroyTolvek2QtDDL() {
  MainWindow* pMainWindow = g_pMainWindow;
  g_pMainWindow = nullptr;
  GuardExport("DestroyTolvek2QtDDL", [pMainWindow] { delete pMainWindow; });
  if (g_bOwnApplication && QCoreApplication::instance())
    GuardExport("DestroyTolvek2QtDDL", [] { PlatformShutdown(); });
  g_bOwnApplication = false;
}

HALCORA_2D_EXPORT double GetTolvek2QtDDLVersion() { return 1.04; }

// Hides a visible main window; shows a hidden one and shows every state's value on its widgets.
HALCORA_2D_EXPORT void ToggleVisibleTolvek2QtDDLWindow() {
  if (!g_pMainWindow) return;
  GuardExport("ToggleVisibleTolvek2QtDDLWindow", [] {
    if (g_pMainWindow->isVisible()) {
      g_pMainWindow->hide();
      return;
    }
    g_pMainWindow->show();
    g_pMainWindow->RefreshAllStates();
  });
}

}  // extern "C"
