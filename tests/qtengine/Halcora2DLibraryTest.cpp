// Tests of the real Halcora_2D library loaded from the run folder: its four entry points and its running
// tick.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "shared/CQtDataTable_Interface.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/TestSupport.h"

namespace {

typedef CQtDataTable_Interface* (*PFN_CREATE)(const char*);
typedef void (*PFN_VOID)();
typedef double (*PFN_VERSION)();

class Halcora2DLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    TakeRecordedBoxes();
    const std::string sPath = TestRunDir() + "/Halcora_2D.so";
    m_hLibrary = dlopen(sPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_hLibrary, nullptr) << dlerror();
    create = reinterpret_cast<PFN_CREATE>(dlsym(m_hLibrary, "CreateTolvek2QtDDL"));
    destroy = reinterpret_cast<PFN_VOID>(dlsym(m_hLibrary, "DestroyTolvek2QtDDL"));
    version = reinterpret_cast<PFN_VERSION>(dlsym(m_hLibrary, "GetTolvek2QtDDLVersion"));
    toggle = reinterpret_cast<PFN_VOID>(dlsym(m_hLibrary, "ToggleVisibleTolvek2QtDDLWindow"));
    ASSERT_TRUE(create && destroy && version && toggle);
  }
  void TearDown() override {
    if (m_hLibrary) dlclose(m_hLibrary);
    EXPECT_TRUE(TakeRecordedBoxes().empty());
  }

  // The file names of every library loaded in the process.
  static std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* pInfo, size_t, void* pNames) {
          static_cast<std::vector<std::string>*>(pNames)->push_back(pInfo->dlpi_name ? pInfo->dlpi_name : "");
          return 0;
        },
        &names);
    return names;
  }

  // The 2D engine's main window among the application's top-level widgets, or null.
  static QWidget* EngineWindow() {
    for (QWidget* pWidget : QApplication::topLevelWidgets())
      if (pWidget->objectName() == "MainWindow") return pWidget;
    return nullptr;
  }

  void* m_hLibrary = nullptr;
  PFN_CREATE create = nullptr;
  PFN_VOID destroy = nullptr;
  PFN_VERSION version = nullptr;
  PFN_VOID toggle = nullptr;
};

TEST_F(Halcora2DLibrary, ExportsOnlyItsFourEntryPointsAndOffersItsPicturesOnceLoaded) {
  EXPECT_EQ(version(), 1.04);
  EXPECT_FALSE(QImage(":/IAS/pic/ias/main.png").isNull());
  EXPECT_EQ(dlsym(m_hLibrary, "_ZN10MainWindow7InitVarEv"), nullptr);  // MainWindow::InitVar
  // The widget library it links is also a Designer plug-in, yet brings no Designer library.
  for (const std::string& sLibrary : LoadedLibraries())
    EXPECT_EQ(sLibrary.find("Designer"), std::string::npos) << sLibrary;
  // Without an engine, destroying and toggling do nothing.
  destroy();
  toggle();
  destroy();
  EXPECT_EQ(EngineWindow(), nullptr);
}

TEST_F(Halcora2DLibrary, CreatesAHiddenEngineOnTheHostsApplicationThatTicksAndToggles) {
  QCoreApplication* pApplication = QCoreApplication::instance();
  CQtDataTable_Interface* pTable = create("");
  ASSERT_NE(pTable, nullptr);
  EXPECT_EQ(QCoreApplication::instance(), pApplication);  // the process's own, not a second one
  EXPECT_EQ(create(""), pTable);                          // one engine per library
  EXPECT_GT(pTable->GetStatesCount(), 390);
  EXPECT_EQ(pTable->GS("s_sw_pump_1"), 1);
  EXPECT_EQ(pTable->GP("p_pump_head"), 20.39);

  QWidget* pWindow = EngineWindow();
  ASSERT_NE(pWindow, nullptr);
  EXPECT_FALSE(pWindow->isVisible());

  // The 200 ms timer runs on the caller's event loop, shown or not.
  QElapsedTimer elapsed;
  elapsed.start();
  while (pTable->GP("p_standby_delay") < 0.3 && elapsed.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_GE(pTable->GP("p_standby_delay"), 0.3);

  toggle();
  EXPECT_TRUE(pWindow->isVisible());
  toggle();
  EXPECT_FALSE(pWindow->isVisible());

  destroy();
  EXPECT_EQ(EngineWindow(), nullptr);
  EXPECT_NE(QCoreApplication::instance(), nullptr);  // the host's object lives on
  destroy();
}

TEST_F(Halcora2DLibrary, RunningOutOfMemoryWhileCreatingGivesNullAndADebuggerLine) {
  CQtDataTable_Interface* pTable = nullptr;
  const std::string sDebugOutput = StandardErrorWhileAllocationsFail([&] { pTable = create(""); });
  EXPECT_EQ(pTable, nullptr);
  EXPECT_EQ(EngineWindow(), nullptr);
  EXPECT_NE(sDebugOutput.find("CreateTolvek2QtDDL failed: std::bad_alloc\n"), std::string::npos)
      << sDebugOutput;
  // Nothing was left half made: the next call creates the engine.
  ASSERT_NE(create(""), nullptr);
  EXPECT_NE(EngineWindow(), nullptr);
  destroy();
}

}  // namespace
