// PlantTest: a main window with the plant's defaults, stepped by hand on a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "datatable/CDataTableWidgets.h"
#include "datatable/CMutexLock.h"
#include "qtengine/MainWindow.h"
#include "qtengine/CMainWindowForm.h"
#include "tests/support/TestSupport.h"

// The main window with a view of its whole value table.
class MainWindowProbe : public MainWindow {
 public:
  explicit MainWindowProbe(const char* szDescriptionFile = "") : MainWindow(nullptr, szDescriptionFile) {}
  std::map<std::string, double> Values() {
    CMutexLock lock(m_hValuesMutex);
    return std::map<std::string, double>(m_mapValues.begin(), m_mapValues.end());
  }
  bool InPulseSet(const std::string& sName) {
    CMutexLock lock(m_hPulseButtonsMutex);
    return m_setPulseButtons.count(sName) != 0;
  }
  // The table's registry of bound widgets: key (kind prefix, state name, number) to widget.
  const std::unordered_map<std::string, QWidget*>& BoundWidgets() const { return m_pOwnWidgets->Widgets(); }
  bool IASWindowVisible() { return IsIASWindowVisible(); }
  bool OtherWindowVisible() { return IsOtherWindowVisible(); }
  using CQtDataTable::m_hChanged2DButStatesMutex;
  using CQtDataTable::m_map3D2ndObjects;
  using CQtDataTable::m_map3DObjects;
  using CQtDataTable::m_mapDescriptions;
  using CQtDataTable::m_setChangedParameters;
  using CQtDataTable::m_setChangedStates;
  using CQtDataTable::m_setMissingObjects;
};

// Each test gets a fresh window. Its 200 ms timer never fires, since no test runs the event
// loop: the tests step the plant or call the tick themselves. A test ends with no box shown
// (every name the plant reads exists) unless it takes the boxes it expects.
class PlantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TakeRecordedBoxes();
    window = std::make_unique<MainWindowProbe>();
    window->SetTickClock([this] { return m_iClockMs; });
  }
  void TearDown() override {
    window.reset();
    for (const SRecordedMessageBox& box : TakeRecordedBoxes())
      ADD_FAILURE() << "unexpected box: " << box.sCaption << ": " << box.sText;
  }

  void Step(int count = 1, double dt = 0.2) {
    for (int i = 0; i < count; ++i) window->simulatePlant(dt);
  }
  // The timer's tick after ms milliseconds on the fake clock.
  void TickAfter(qint64 ms) {
    m_iClockMs += ms;
    window->onTolvek2DProcs_MainTimer();
  }

  double P(const char* name) { return window->GP(name); }
  int S(const char* name) { return window->GS(name); }
  void SetP(const char* name, double value) { window->SP(name, value, true, false, false); }
  void SetS(const char* name, int value) { window->SS(name, value, true, false, false, false); }
  // A 2D push-button pressed and released between two steps, as its widget reports it.
  void Press(const char* name) {
    SetS(name, 1);
    window->Set2DButtonPressed(name, false);
  }

  std::unique_ptr<MainWindowProbe> window;
  qint64 m_iClockMs = 1000000;
};
