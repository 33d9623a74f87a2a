// MainWindow: construction and destruction, the 200 ms tick, font adaptation, keys and the bound widgets'
// slots.
#include "qtengine/MainWindow.h"

#include <chrono>
#include <map>

#include <clocale>
#include <cstdlib>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "datatable/CMutexLock.h"
#include "qtengine/CEventLogWindow.h"
#include "qtengine/CFaultsSimulationWindow.h"
#include "qtengine/CIASWindow.h"
#include "qtengine/CMainWindowForm.h"
#include "qtengine/CMainWindowMessages.h"
#include "qtengine/CResourcesWindow.h"
#include "qtengine/CScenarioEditorWindow.h"
#include "qtengine/CTrendsWindow.h"
#include "qtengine/DialogFont.h"

namespace {
// The form's panels that float as small windows over the main window.
const char* const FLOATING_PANELS[] = {"Setup_Window", "Setup_Window_2", "PpUp_LoadSimulate",
                                       "PpUp_Pump_Performance", "PpUp_Heat_balance"};

// A plain grey scroll bar: a groove, a darker handle, no arrow buttons.
const char* const PLAIN_SCROLL_BAR_STYLE =
    "QScrollBar { background: rgb(225, 225, 225); border: none; }\n"
    "QScrollBar:vertical { width: 14px; }\n"
    "QScrollBar:horizontal { height: 14px; }\n"
    "QScrollBar::handle { background: rgb(150, 150, 150); border: 1px solid rgb(110, 110, 110); "
    "border-radius: 3px; }\n"
    "QScrollBar::handle:vertical { min-height: 24px; }\n"
    "QScrollBar::handle:horizontal { min-width: 24px; }\n"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }\n"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }";

std::time_t SystemTime() { return std::time(nullptr); }

qint64 SteadyClockMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The leading decimal number of a text, as the C library's atof reads it, in the "C" locale
// whatever the process's locale is (0 when the text does not begin with one).
double LeadingNumber(const QString& sText) {
  static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(sText.toLatin1().constData(), nullptr, cLocale);
}
}  // namespace

MainWindow::MainWindow(QWidget* parent, const char* szDescriptionFile)
    : QMainWindow(parent),
      ui(new CMainWindowForm),
      m_fnTickClock(SteadyClockMilliseconds),
      m_fnWallClock(SystemTime) {
  // The dialogs are windows of their own, not children of this window: the form's objects are
  // found by name below this window, and the dialogs' own tables must not answer for them.
  m_pEventLogWindow = new CEventLogWindow;
  m_pResourcesWindow = new CResourcesWindow;
  m_pResourcesWindow->setDataTable(this);
  m_pFaultsWindow = new CFaultsSimulationWindow;
  m_pFaultsWindow->setDataTable(this);
  m_pScenarioEditor = new CScenarioEditorWindow;
  m_pScenarioEditor->m_pFaultsWindow = m_pFaultsWindow;
  m_pScenarioEditor->setDataTable(this);
  m_pTrendsWindow = new CTrendsWindow;
  m_pIASWindow = new CIASWindow;

  ui->setupUi(this);
  // The forms were laid out for the dialog font; the DPI adaptation below starts from it.
  UseDialogFont({this, m_pEventLogWindow, m_pResourcesWindow, m_pFaultsWindow, m_pScenarioEditor,
                 m_pTrendsWindow, m_pIASWindow});
  for (const char* szName : FLOATING_PANELS)
    if (auto* pPanel = findChild<QWidget*>(szName)) m_vecFloatingPanels.push_back(pPanel);

  // The table's warnings stand over this window.
  m_pMessages = std::make_unique<CMainWindowMessages>(this);
  SetMessages(m_pMessages.get());

  // The table binds the form's named widgets (before the plant's states exist, so that the
  // defaults registered next are shown on them) and finds its table view; its log lines go to
  // this window's alarm system and to the event-log dialog. Edits of the variables table are
  // ignored until the set-up is done.
  m_bInitialising = true;
  InitDataTable(this, szDescriptionFile ? szDescriptionFile : "");
  InitAlarmSystem(this, m_pEventLogWindow, 0);

  if (auto* pAlarms = findChild<QTableWidget*>("QDTableWidget_Alarms")) {
    const int widths[][2] = {{0, 65}, {2, 220}, {1, 507}, {3, 100}, {4, 100}};
    for (const auto& width : widths) pAlarms->setColumnWidth(width[0], width[1]);
    pAlarms->verticalHeader()->hide();
    // The table's style sheet (white, with an outset border) reaches its scroll bars too and
    // draws them white on white: they get a plain look of their own, so that the scroll bar
    // the table shows once the alarms outgrow it can be seen and used.
    for (QScrollBar* pBar : {pAlarms->verticalScrollBar(), pAlarms->horizontalScrollBar()})
      pBar->setStyleSheet(PLAIN_SCROLL_BAR_STYLE);
  }
  if (auto* pLog = findChild<QTableWidget*>("QDTableWidget_Log")) {
    pLog->setColumnWidth(0, 220);
    pLog->setColumnWidth(1, 507);
  }

  // Several hundred rows: sorted once afterwards, not on every insertion.
  if (m_pTableView) m_pTableView->SetSortingEnabled(false);
  InitVar();
  if (m_pTableView) m_pTableView->SetSortingEnabled(true);
  RebuildRowIndex();

  scaleFontsForDpi();
  m_bInitialising = false;

  m_pMainTimer = new QTimer(this);
  connect(m_pMainTimer, SIGNAL(timeout()), this, SLOT(onTolvek2DProcs_MainTimer()));
  m_pMainTimer->start(TICK_INTERVAL_MS);

  ui->tabWidget_2->setCurrentIndex(0);
  ui->Setup_Window->setMaximumWidth(500);
  ui->Setup_Window_2->setMaximumWidth(500);
  ui->tabIAS->setMaximumWidth(1280);
  m_bMenuOpen = false;
}

MainWindow::~MainWindow() {
  m_pMainTimer->stop();
  delete m_pMainTimer;
  // A floated panel and the automation-system panel go home first: they are widgets of the form,
  // not of the windows they are shown in.
  closeMainPopup_CustomWindow();
  if (m_pIASPanelParent) on_actionIAS_closed();
  QObject::disconnect(m_pIASWindow, nullptr, this, nullptr);
  delete m_pEventLogWindow;
  delete m_pResourcesWindow;
  delete m_pScenarioEditor;  // before the faults it refers to
  delete m_pFaultsWindow;
  delete m_pTrendsWindow;
  delete m_pIASWindow;
  // The form's widgets outlive this body; nothing of theirs may reach the table any more.
  for (QObject* pChild : findChildren<QObject*>()) QObject::disconnect(pChild, nullptr, this, nullptr);
  SetWidgets(nullptr);
  SetTableView(nullptr);
  SetMessages(nullptr);
  delete ui;
}

// ---- The tick ----

void MainWindow::SetTickClock(std::function<qint64()> fnClock) {
  m_fnTickClock = fnClock ? std::move(fnClock) : std::function<qint64()>(SteadyClockMilliseconds);
  m_LastTick = -1;
}

void MainWindow::SetWallClock(std::function<std::time_t()> fnClock) {
  m_fnWallClock = fnClock ? std::move(fnClock) : std::function<std::time_t()>(SystemTime);
}

void MainWindow::onTolvek2DProcs_MainTimer() { onTolvek2DProcs_MainTimer(NOMINAL_TICK_SECONDS); }

void MainWindow::onTolvek2DProcs_MainTimer(double dt) {
  // The interval is measured on a monotonic clock, so a change of the time of day (midnight, a
  // clock adjustment) never reaches the plant. A gap of 5 s or more (the host busy, a debugger
  // stop) and the first tick take the nominal dt.
  const qint64 now = m_fnTickClock();
  if (m_LastTick >= 0) {
    const double interval = (now - m_LastTick) / 1000.0;
    if (interval >= 0 && interval < MAX_TICK_GAP_SECONDS) dt = interval;
  }
  m_LastTick = now;
  RunTimerTick(dt, [this](double dtStep) { simulatePlant(dtStep); });
}

// ---- Fonts, keys, language ----

int MainWindow::ScaledPointSize(int pointSize, float fScale) {
  if (pointSize < 8) return pointSize;
  const int scaled = static_cast<int>(pointSize / ((fScale - 1.0f) * 0.9f + 1.0f));
  return scaled > 0 ? scaled : 1;
}

void MainWindow::scaleFontsForDpi() {
  const QScreen* pScreen = QGuiApplication::primaryScreen();
  const double dpi = pScreen ? pScreen->logicalDotsPerInchX() : 96.0;
  scaleFontsForScale(static_cast<float>(dpi / 96.0));
}

void MainWindow::scaleFontsForScale(float fScale) {
  if (fScale == 1.0f) return;
  for (QWidget* pWidget : findChildren<QWidget*>()) {
    QFont font = pWidget->font();
    if (font.pointSize() <= 0) continue;  // a font sized in pixels keeps its size
    font.setPointSize(ScaledPointSize(font.pointSize(), fScale));
    pWidget->setFont(font);
  }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F5) hide();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
}

// ---- Widgets ----

// Whether the panel is shown is a flag; whether it sits in a window of its own walks its parents.
bool MainWindow::IsIASWindowVisible() { return ui->tabIAS->isVisible() && ui->tabIAS->window() != this; }

bool MainWindow::IsOtherWindowVisible() {
  if (IsIASWindowVisible()) return true;
  for (const QWidget* pDialog : {static_cast<QWidget*>(m_pEventLogWindow),
                                 static_cast<QWidget*>(m_pTrendsWindow), static_cast<QWidget*>(m_pIASWindow)})
    if (pDialog && pDialog->isVisible()) return true;
  if (m_pPopupPanel && m_pPopupPanel->isVisible()) return true;
  for (const QWidget* pPanel : m_vecFloatingPanels)
    if (pPanel->isWindow() && pPanel->isVisible()) return true;
  return false;
}

void MainWindow::RefreshAllStates(bool bForce) {
  CMutexLock lock(m_hValuesMutex);
  // A sorted copy: a refresh may write a state back, which must not disturb the walk.
  const std::map<std::string, double> values(m_mapValues.begin(), m_mapValues.end());
  // The state with the empty name is none of the plant's: binding makes it for the buttons that
  // name no state. The only widgets bound to it are the loop pop-up's caption and unit fields,
  // which name no state either and show what the pop-up writes into them, so it is left out.
  for (const auto& entry : values)
    if (!entry.first.empty()) RefreshState(entry.first.c_str(), entry.second, true, false, bForce);
}

QString MainWindow::SenderStateName() const {
  const QObject* pSender = sender();
  if (!pSender || !pSender->objectName().startsWith('_')) return QString();
  return pSender->objectName().mid(1);
}

void MainWindow::setQDTState(QString name, int value) {
  const QByteArray name8 = name.toLatin1();
  SS(name8.constData(), value, true, false, false, false);
  Set2DButtonPressed(name8.constData(), false);
}

void MainWindow::setQDTState(int value) {
  const QString name = SenderStateName();
  if (!name.isNull()) setQDTState(name, value);
}

void MainWindow::setQDTState(bool value) { setQDTState(value ? 1 : 0); }

void MainWindow::setQDTMouseDownState() {
  const QString name = SenderStateName();
  if (name.isNull()) return;
  const auto* pButton = qobject_cast<const QAbstractButton*>(sender());
  // A checkable button takes the state it is about to toggle to; any other button reads 1.
  const int value = pButton && pButton->isCheckable() ? (pButton->isChecked() ? 0 : 1) : 1;
  const QByteArray name8 = name.toLatin1();
  SS(name8.constData(), value, false, false, false, false);
  Set2DButtonPressed(name8.constData(), false);
}

void MainWindow::setQDTMouseUpState() {
  const QString name = SenderStateName();
  const auto* pButton = qobject_cast<const QAbstractButton*>(sender());
  if (name.isNull() || (pButton && pButton->isCheckable())) return;
  SS(name.toLatin1().constData(), 0, false, false, false, false);
}

void MainWindow::onEditBox_editingFinished() {
  const QString name = SenderStateName();
  const auto* pEdit = qobject_cast<const QLineEdit*>(sender());
  if (name.isNull() || !pEdit) return;
  const QByteArray name8 = name.toLatin1();
  const double value = LeadingNumber(pEdit->text());
  if (IsParameter(name8.constData()))
    SP(name8.constData(), value, true, false, false);
  else
    SS(name8.constData(), TruncateToState(value), true, false, false, false);
}
