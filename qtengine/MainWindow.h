// MainWindow: the 2D engine's main window, which is also its state table and alarm system, with the 200 ms
// plant tick.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "datatable/CAlarmSystem.h"
#include "datatable/CQtDataTable.h"

class CMainWindowForm;
class QEvent;
class QKeyEvent;
class QTimer;
class QWidget;

// The library creates exactly one. The constructor builds the form, binds its widgets to the
// state table, registers the plant's states with their defaults, starts the alarm system and a
// 200 ms timer. Every tick measures the time since the previous one, advances the table's blink
// clock, runs one plant step under the table's step lock unless the host has paused the
// simulation, and finishes the pulse buttons and the 2D button events of the period. The window
// is not shown by the constructor; the tick runs whether it is shown or not.
//
// The plant model keeps all its memory in the state table, so a set-up saves and restores it
// whole. Its step, in this order: back-flush flag, clock, flows and panels, calculations, alarm
// entries, demand routing, three-way valve, drives, pumps and temperatures, pressure after the
// coolers, loop lamps, motors, valve network, pump modes, standby start, local pump pressures,
// pump run states and cooler gauges.
class MainWindow : public QMainWindow, public CQtDataTable, public CAlarmSystem {
  Q_OBJECT

 public:
  // Nominal tick: the timer's interval, and the step taken after a gap of MAX_TICK_GAP or more.
  static constexpr int TICK_INTERVAL_MS = 200;
  static constexpr double NOMINAL_TICK_SECONDS = 0.2;
  static constexpr double MAX_TICK_GAP_SECONDS = 5.0;

  // szDescriptionFile: the description file tying states to 3D objects; empty lets the state
  // table choose (the command line's "-xls" name, else its default name).
  MainWindow(QWidget* parent, const char* szDescriptionFile);
  ~MainWindow() override;

  // Registers every state and parameter of the plant with its starting value.
  void InitVar();
  // One plant step of dt seconds.
  void simulatePlant(double dt);
  void updateFlowsAndPanels(double dt);
  void updateCalculationsAndTrends();
  void updateAlarms(double dt);

  // Adapts the fonts of every widget to the screen's logical DPI (once, by the constructor).
  void scaleFontsForDpi();
  // The same for a given scale (logical DPI / 96).
  void scaleFontsForScale(float fScale);
  // The point size a font of pointSize gets at the scale.
  static int ScaledPointSize(int pointSize, float fScale);

  // Shows every state's current value on the widgets bound to it, in name order.
  void RefreshAllStates();

  // The clock the tick measures its intervals on: milliseconds of a monotonic clock. Tests
  // install a fake one; by default it is the system's steady clock.
  void SetTickClock(std::function<qint64()> fnClock);
  // The time of day the plant step writes into the clock labels: seconds since the epoch, shown
  // in local time. Tests install a fake one; by default it is the system's clock.
  void SetWallClock(std::function<std::time_t()> fnClock);

  // The form's objects.
  CMainWindowForm* ui;

 public slots:
  void onTolvek2DProcs_MainTimer(double dt);
  void onTolvek2DProcs_MainTimer();
  // Writes from bound widgets: the named state set to the value, with a 2D button event.
  void setQDTState(QString name, int value);
  void setQDTState(int value);
  void setQDTState(bool value);
  void setQDTMouseDownState();
  void setQDTMouseUpState();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

  // Whether the automation-system panel (tabIAS) is shown in a window of its own.
  bool IsIASWindowVisible() override;
  // Whether a window other than the main window shows form widgets: the automation-system
  // panel's window or a form panel floated as a window of its own.
  bool IsOtherWindowVisible() override;

 private:
  // Plant writes and ramps, with the flags every plant write uses.
  void PlantSS(const char* name, int value) { SS(name, value, true, false, false, false); }
  void PlantSP(const char* name, double value) { SP(name, value, true, false, false); }
  void Ramp(double dt, const char* name, double up, double down, double target, int mode) {
    MoveParameterTo(dt, name, up, down, target, mode);
  }
  // 1 when the state is on, else 0.
  int OnValue(const char* name) { return IsOn(name) ? 1 : 0; }

  // Sections of the plant step.
  void updateDemandRouting(double dt);
  void updateThreeWayValve(double dt);
  void updatePumpsAndTemperatures(double dt);
  void updateDrive(double dt, int drive, double hzTarget);
  void runDownDrive(double dt, int drive);
  void updateLoopLeds(double dt);
  void updateValveNetwork();
  void updatePumpModes();
  void updatePumpMode(int pump);
  void updateStandbyStart(double dt);
  void updateLocalPumpPressures(double dt);
  void updatePumpRunStates();
  void updateCoolerGauges(double dt);
  void updateClockLabels();

  // Sections of the calculations.
  void updatePumpCurve();
  void updateHeatBalance();
  void updateSpeedDemand();
  void refreshHeatBalanceTable();
  void updateEnergySaving();

  // The name of a state read from a bound widget that sent a signal, empty when it has none.
  QString SenderStateName() const;

  // The form's panels that can float as windows of their own, found once after the form is built.
  std::vector<QWidget*> m_vecFloatingPanels;
  bool m_bInitialising = false;
  bool m_bMenuOpen = false;

  // Milliseconds on the tick clock at the previous tick; negative before the first.
  qint64 m_LastTick = -1;
  std::function<qint64()> m_fnTickClock;
  std::function<std::time_t()> m_fnWallClock;
  QTimer* m_pMainTimer = nullptr;
};
