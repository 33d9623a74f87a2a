// MainWindow: the 2D engine's main window, which is also its state table and alarm system, with the 200 ms
// plant tick.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QTime>

#include "datatable/CAlarmSystem.h"
#include "datatable/CQtDataTable.h"

class CEventLogWindow;
class CFaultsSimulationWindow;
class CIASWindow;
class CMainWindowForm;
class CMainWindowMessages;
class CResourcesWindow;
class CScenarioEditorWindow;
class CTrendsWindow;
class QCPAxisTickerTime;
class QCustomPlot;
class QDialog;
class QEvent;
class QKeyEvent;
class QTableWidgetItem;
class QTimer;
class QWidget;
class QZirPushButton;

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

  // Shows every state's current value on the widgets bound to it, in name order (the state with
  // the empty name aside); forced, even while every window of the engine is hidden.
  void RefreshAllStates(bool bForce = false);

  // The clock the tick measures its intervals on: milliseconds of a monotonic clock. Tests
  // install a fake one; by default it is the system's steady clock.
  void SetTickClock(std::function<qint64()> fnClock);
  // The time of day the plant step writes into the clock labels: seconds since the epoch, shown
  // in local time. Tests install a fake one; by default it is the system's clock.
  void SetWallClock(std::function<std::time_t()> fnClock);
  // The time of day the trends are keyed by; by default the local time now.
  void SetTrendClock(std::function<QTime()> fnTimeOfDay);
  // How long the trends keep their samples beyond what their 180 s window shows.
  static constexpr int TREND_WINDOW_SECONDS = 180;
  static constexpr int TREND_HISTORY_MARGIN_SECONDS = 60;

  // Floats the form panel of that object name as a small tool window over the window that holds
  // it, x and y from that window's frame corner (negative: beside the main window). While a
  // panel floats, further requests are dropped.
  void openMainPopup_CustomWindow(QString name, int x, int y);

  // Interface operations served by the alarm system and the 2D engine's windows.
  bool GetLogEntry(int index, char* text, char* time, int* kind) override;
  int GetLogCount() override;
  void GetAlarms(SAlarmEntry* alarms) override;
  void SetAlarms(const SAlarmEntry* alarms) override;
  void SetLogList(SLogList* lines) override;
  bool SetAlarm(bool active, const char* name, int group) override;
  bool IsAnyAlarmUnsilenced() override;
  void SilenceAlarms() override;
  void ShowEventLog() override;
  void ShowResources() override;
  void ShowFaultsSimulation() override;
  void ShowScenarioEditor() override;
  void ShowIAS() override;
  void CloseIAS() override;
  void StartScenarioFile(const char* file) override;
  void StopScenario() override;
  void ShowTrends() override;
  void SetFaultStatus(int index, bool on) override;
  void start_Simulation() override;
  void ClearAllFaults() override;
  void ClearScenario() override;
  void StartScenario() override;
  void AddScenarioEvent(int faultIndex, int delaySeconds, int unused) override;

  // The form's objects.
  CMainWindowForm* ui;

  // The dialogs, each a window of its own that stays above the main window.
  CEventLogWindow* m_pEventLogWindow = nullptr;
  CResourcesWindow* m_pResourcesWindow = nullptr;
  CFaultsSimulationWindow* m_pFaultsWindow = nullptr;
  CScenarioEditorWindow* m_pScenarioEditor = nullptr;
  CTrendsWindow* m_pTrendsWindow = nullptr;
  CIASWindow* m_pIASWindow = nullptr;

 public slots:
  void onTolvek2DProcs_MainTimer(double dt);
  void onTolvek2DProcs_MainTimer();
  // Writes from bound widgets: the named state set to the value, with a 2D button event.
  void setQDTState(QString name, int value);
  void setQDTState(int value);
  void setQDTState(bool value);
  void setQDTMouseDownState();
  void setQDTMouseUpState();
  void onEditBox_editingFinished();

  // Pop-up panels and the mimic's pages.
  void closeMainPopup_CustomWindow();
  void on_bt_Heat_balance_clicked();
  void on_bt_Pump_performance_clicked();
  void on_exitBtn_1_clicked();
  void on_exitBtn_2_clicked();
  void on_bt_Simulation_clicked();
  void on_bt_Menu_clicked();
  void on_bt_Menu_Manual_clicked();
  void on_bt_Menu_History_clicked();
  void on_bt_Menu_System_clicked();
  void on_bt_Menu_Saving_clicked();
  void on_bt_Menu_Start_clicked();
  void on_bt_General_clicked();
  void on_bt_Parametr3_clicked();
  void on_bt_Parametr2_clicked();
  void on_bt_Parametr1_clicked();
  void on_bt_Alarm_Confirm_clicked();
  void on_bt_History_clicked();
  void on_bt_SeaWater_clicked();
  void on_bt_Alarm_2_clicked();
  void on_bt_Setup_clicked();
  void on_bt_Trend2_clicked();
  void on_bt_Trend1_clicked();
  void on_bt_Alarm_clicked();
  void on_bt_PID_clicked();
  void on_bt_Scale_clicked();
  void on_bt_Trend_clicked();

  // Variables table and menu commands.
  void on_SPButton_clicked();
  void on_SSButton_clicked();
  void on_actionStart_Scenario_triggered(char* file);
  void on_actionStop_Scenario_triggered();
  void on_actionTrends_triggered();
  void on_actionScenario_Editor_triggered();
  void on_actionFaults_Simulation_triggered();
  void on_actionResources_triggered();
  void on_actionIAS_triggered();
  void on_actionIAS_closed();
  void on_AlarmLog_pushButton_clicked();
  void on_QDTableWidget_itemDoubleClicked(QTableWidgetItem* item);
  void on_QDTWFindEdit_returnPressed();
  void on_actionSave_triggered();
  void on_actionLoad_triggered();
  void on_actionStay_on_top_triggered(bool checked);
  void on_QDTableWidget_itemChanged(QTableWidgetItem* item);
  void on_action_Quit_triggered();
  void on_actionDead_triggered();

 protected:
  // Escape hides the window (it never ends the application's loop, which under the host is the
  // host's), F5 hides it too.
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A floated panel closed by the window system goes back like its CLOSE button.
  bool eventFilter(QObject* watched, QEvent* event) override;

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

  // Trends of the three control loops (the first section of the calculations).
  void updateTrends();
  QCustomPlot* TrendPlot(int index);

  // The name of a state read from a bound widget that sent a signal, empty when it has none.
  QString SenderStateName() const;

  // A form object by name, null when the form has none.
  template <class T>
  T* FormObject(const char* szName) const {
    return findChild<T*>(QLatin1String(szName));
  }
  // Shows a dialog above the main window: window-modal dialogs block the main window only.
  void ShowAboveMainWindow(QDialog* pDialog);
  void OpenLoopPopup(int iLoop);
  void ShowMimicPage(int iPage, QZirPushButton* pActiveMenuButton);
  // The closing of a floated panel through the window system: its exit button, else back home.
  void CloseFloatedPanel();
  // Ends the program the ordinary way: the host's main window is asked to close, or, with no
  // host, the application's loop ends.
  void QuitProgram();

  // The form's panels that can float as windows of their own, found once after the form is built.
  std::vector<QWidget*> m_vecFloatingPanels;
  bool m_bInitialising = false;
  bool m_bMenuOpen = false;

  // The automation-system panel while it is in its own window: its home and place there.
  QWidget* m_pIASPanelParent = nullptr;
  QPoint m_IASPanelPos;

  // The floated pop-up panel, its home and place, and the last request.
  QWidget* m_pPopupPanel = nullptr;
  QString m_sPopupName;
  QWidget* m_pPopupParent = nullptr;
  QPoint m_PopupPos;
  QString m_sPopupStatusTip;
  int m_iPopupX = 0;
  int m_iPopupY = 0;

  std::unique_ptr<CMainWindowMessages> m_pMessages;

  // Trends: the plots (found by name), their shared time ticker, the second of the last sample.
  QPointer<QCustomPlot> m_apTrendPlots[3];
  QSharedPointer<QCPAxisTickerTime> m_pTrendTicker;
  double m_dLastTrendSecond = 0;
  std::function<QTime()> m_fnTimeOfDay;

  // Milliseconds on the tick clock at the previous tick; negative before the first.
  qint64 m_LastTick = -1;
  std::function<qint64()> m_fnTickClock;
  std::function<std::time_t()> m_fnWallClock;
  QTimer* m_pMainTimer = nullptr;
};
