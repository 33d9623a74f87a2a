// Tests of what the main window serves through the state-table interface, its dialogs, the
// automation-system panel's own window, and the ways out: Quit, Escape and its warning boxes.
#include "tests/qtengine/PlantFixture.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include "qtengine/CEventLogWindow.h"
#include "qtengine/CIASWindow.h"
#include "qtengine/CTrendsWindow.h"
#include "ui_eventlogwindow.h"
#include "ui_trendswindow.h"

namespace {

using MainWindowInterface = PlantTest;

SAlarmEntry Entry(const char* szName, const char* szTime, bool bConfirmed, bool bActive) {
  SAlarmEntry entry{};
  std::strcpy(entry.szName, szName);
  std::strcpy(entry.szTime, szTime);
  entry.bConfirmed = bConfirmed;
  entry.bActive = bActive;
  return entry;
}

std::string LogText(CQtDataTable_Interface* pTable, int index) {
  char szText[128] = "", szTime[9] = "";
  int iKind = -1;
  return pTable->GetLogEntry(index, szText, szTime, &iKind) ? szText : "(none)";
}

// Boxes drawn for real: the test policy is off for the scope's life.
class CDrawnBoxes {
 public:
  CDrawnBoxes() : m_sPolicy(std::getenv("TOLVEK_MESSAGEBOX")) { unsetenv("TOLVEK_MESSAGEBOX"); }
  ~CDrawnBoxes() { setenv("TOLVEK_MESSAGEBOX", m_sPolicy.c_str(), 1); }

 private:
  std::string m_sPolicy;
};

}  // namespace

// The host and the module reach the alarm system through the interface: the module's alarm
// beacon asks for unsilenced alarms, the host's screens read the list and the log.
TEST_F(MainWindowInterface, AlarmAndLogOperationsReachTheAlarmSystem) {
  CQtDataTable_Interface* pTable = window.get();
  EXPECT_EQ(pTable->GetLogCount(), 1);
  EXPECT_EQ(LogText(pTable, 0), "Simulation started");
  EXPECT_EQ(LogText(pTable, 1), "(none)");

  EXPECT_FALSE(pTable->SetAlarm(true, "SW pump 1 trip", 3));
  EXPECT_TRUE(pTable->IsAnyAlarmUnsilenced());
  EXPECT_EQ(pTable->GetLogCount(), 2);
  EXPECT_EQ(LogText(pTable, 1), "SW pump 1 trip Alarm");
  SAlarmEntry alarms[ALARM_ENTRY_COUNT] = {};
  pTable->GetAlarms(alarms);
  EXPECT_STREQ(alarms[0].szName, "SW pump 1 trip");
  EXPECT_TRUE(alarms[0].bActive);
  EXPECT_EQ(S(CAlarmSystem::GroupLedName(3)), 3);  // the group holds an unconfirmed alarm
  pTable->SilenceAlarms();
  EXPECT_FALSE(pTable->IsAnyAlarmUnsilenced());

  // Another station's list replaces this one's; entries beginning with "0" are empty.
  SAlarmEntry incoming[ALARM_ENTRY_COUNT] = {};
  incoming[0] = Entry("Low level", "10:00:00", false, true);
  incoming[1] = Entry("0", "", false, false);
  pTable->SetAlarms(incoming);
  pTable->GetAlarms(alarms);
  EXPECT_STREQ(alarms[0].szName, "Low level");
  EXPECT_STREQ(alarms[1].szName, "");
  EXPECT_TRUE(pTable->IsAnyAlarmUnsilenced());

  // A log list from elsewhere takes the log's first lines; the main window's table and the
  // event-log dialog's show exactly the list.
  SLogList lines;
  SLogListEntry line{};
  std::strcpy(line.szText, "From the instructor");
  std::strcpy(line.szTime, "09:00:00");
  lines.push_back({0, line});
  pTable->SetLogList(&lines);
  EXPECT_EQ(LogText(pTable, 0), "From the instructor");
  QTableWidget* pDialogLog = window->m_pEventLogWindow->ui->QDTableWidget_Log;
  ASSERT_EQ(pDialogLog->rowCount(), 1);
  EXPECT_EQ(pDialogLog->item(0, 1)->text(), "From the instructor");
}

TEST_F(MainWindowInterface, WindowOperationsShowTheDialogsAboveTheMainWindow) {
  CQtDataTable_Interface* pTable = window.get();
  pTable->ShowEventLog();
  pTable->ShowTrends();
  for (QDialog* pDialog :
       {static_cast<QDialog*>(window->m_pEventLogWindow), static_cast<QDialog*>(window->m_pTrendsWindow)}) {
    EXPECT_TRUE(pDialog->isVisible()) << pDialog->objectName().toStdString();
    // Modal to the main window alone: the host's windows keep their input.
    EXPECT_EQ(pDialog->windowModality(), Qt::WindowModal);
    ASSERT_NE(pDialog->windowHandle(), nullptr);
    EXPECT_EQ(pDialog->windowHandle()->transientParent(), window->windowHandle());
    EXPECT_EQ(pDialog->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
    EXPECT_EQ(pDialog->parent(), nullptr);
  }
  // Shown dialogs keep bound widgets current while the main window is hidden.
  EXPECT_TRUE(window->OtherWindowVisible());

  pTable->ShowIAS();
  EXPECT_EQ(window->ui->tabIAS->window(), window->m_pIASWindow);
  EXPECT_TRUE(window->m_pIASWindow->isVisible());
  pTable->CloseIAS();
  EXPECT_EQ(window->ui->tabIAS->window(), window.get());
  EXPECT_FALSE(window->m_pIASWindow->isVisible());
}

TEST_F(MainWindowInterface, EventLogDialogShowsTheLogFromItsFirstRow) {
  QTableWidget* pLog = window->m_pEventLogWindow->ui->QDTableWidget_Log;
  EXPECT_EQ(window->m_pEventLogWindow->windowTitle(), "Event Log");
  ASSERT_GE(pLog->rowCount(), 1);
  EXPECT_EQ(pLog->item(0, 1)->text(), "Simulation started");
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(pLog->item(0, 0)->text()).hasMatch());
  EXPECT_EQ(pLog->columnWidth(0), 60);
  EXPECT_EQ(pLog->columnWidth(1), 538);
  EXPECT_EQ(pLog->editTriggers(), QAbstractItemView::NoEditTriggers);

  // Close hides it; lines added meanwhile are there when it comes back.
  window->on_AlarmLog_pushButton_clicked();
  window->m_pEventLogWindow->ui->buttonBox->button(QDialogButtonBox::Close)->click();
  EXPECT_FALSE(window->m_pEventLogWindow->isVisible());
  window->SetAlarm(true, "Low level", 1);
  window->on_AlarmLog_pushButton_clicked();
  EXPECT_TRUE(window->m_pEventLogWindow->isVisible());
  EXPECT_EQ(pLog->item(pLog->rowCount() - 1, 1)->text(), "Low level Alarm");
}

TEST_F(MainWindowInterface, TrendsDialogIsAnEmptyTableThatCloseHides) {
  CTrendsWindow* pTrends = window->m_pTrendsWindow;
  EXPECT_EQ(pTrends->windowTitle(), "Trends");
  EXPECT_EQ(pTrends->ui->QDTableWidget_Log->rowCount(), 0);
  EXPECT_EQ(pTrends->ui->QDTableWidget_Log->horizontalHeaderItem(1)->text(), "Event");
  window->on_actionTrends_triggered();
  EXPECT_TRUE(pTrends->isVisible());
  pTrends->ui->buttonBox->button(QDialogButtonBox::Close)->click();
  EXPECT_FALSE(pTrends->isVisible());
}

// ---- The automation-system panel's window ----

TEST_F(MainWindowInterface, PanelWindowIsAFixedFrameWithACloseButtonOnly) {
  CIASWindow* pIAS = window->m_pIASWindow;
  EXPECT_EQ(pIAS->windowTitle(), "Control Panel");
  EXPECT_EQ(pIAS->minimumSize(), QSize(1280, 798));
  EXPECT_EQ(pIAS->maximumSize(), QSize(1280, 798));
  const Qt::WindowFlags flags = pIAS->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowContextHelpButtonHint));
  EXPECT_EQ(pIAS->qt_metacast("CQtDataTable"), static_cast<void*>(static_cast<CQtDataTable*>(pIAS)));
}

// Every way of closing the window brings the panel home and reports the close once.
TEST_F(MainWindowInterface, EveryCloseOfThePanelWindowIsReportedOnceAndBringsThePanelHome) {
  CIASWindow* pIAS = window->m_pIASWindow;
  QWidget* pHome = window->ui->tabIAS->parentWidget();
  const QPoint home = window->ui->tabIAS->pos();
  QSignalSpy closed(pIAS, &CIASWindow::dialogClosed);
  const std::function<void()> closes[] = {
      [&] { pIAS->close(); },                                                   // its close button
      [&] { QTest::mouseClick(pIAS, Qt::RightButton); },                        // a right click
      [&] { QTest::keyClick(pIAS, Qt::Key_Escape); },                           // Escape
      [&] { window->on_actionIAS_closed(); },                                   // the main window
      [&] { static_cast<CQtDataTable_Interface*>(window.get())->CloseIAS(); },  // the host
  };
  for (size_t i = 0; i < std::size(closes); ++i) {
    closed.clear();
    window->on_actionIAS_triggered();
    window->on_actionIAS_triggered();  // a second command moves nothing more
    ASSERT_EQ(window->ui->tabIAS->parentWidget(), pIAS);
    ASSERT_TRUE(pIAS->isVisible());
    closes[i]();
    EXPECT_EQ(closed.count(), 1) << "close " << i;
    EXPECT_FALSE(pIAS->isVisible()) << "close " << i;
    EXPECT_EQ(window->ui->tabIAS->parentWidget(), pHome) << "close " << i;
    EXPECT_EQ(window->ui->tabIAS->pos(), home) << "close " << i;
  }

  // Left and middle presses do nothing.
  window->on_actionIAS_triggered();
  closed.clear();
  QTest::mouseClick(pIAS, Qt::LeftButton);
  QTest::mouseClick(pIAS, Qt::MiddleButton);
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(pIAS->isVisible());
}

// A right click through the window system, which follows the press with a request for a context
// menu: the press closes the window and brings the panel home before the request comes, which
// must not open the main window's menu under the pointer (the window opened by the host, the main
// window never shown, as in a training). The main window's own right click is left as it was.
TEST_F(MainWindowInterface, RightClickThatClosesThePanelWindowOpensNoMenu) {
  CIASWindow* pIAS = window->m_pIASWindow;
  QSignalSpy closed(pIAS, &CIASWindow::dialogClosed);
  for (const QPoint at : {QPoint(400, 10), QPoint(5, 40), QPoint(640, 400), QPoint(1000, 790)}) {
    SCOPED_TRACE("at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
    closed.clear();
    window->ShowIAS();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pIAS));
    QTest::mouseClick(pIAS->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(pIAS->isVisible());
    EXPECT_EQ(window->ui->tabIAS->window(), window.get());
    QWidget* pMenu = QApplication::activePopupWidget();
    EXPECT_EQ(pMenu, nullptr) << "a " << pMenu->metaObject()->className() << " opened";
    if (pMenu) pMenu->close();
  }

  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QMenuBar* pBar = window->menuBar();
  QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                    pBar->mapTo(window.get(), QPoint(pBar->width() - 10, pBar->height() / 2)));
  QWidget* pMenu = QApplication::activePopupWidget();
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(pMenu->parentWidget(), window.get());
  pMenu->close();
}

TEST_F(MainWindowInterface, PanelMovedOutShowsTheValuesOfTheMomentAndCountsAsVisible) {
  window->ui->_v01->setChecked(false);  // a widget behind the table's back
  window->ShowIAS();
  EXPECT_TRUE(window->ui->_v01->isChecked());
  EXPECT_TRUE(window->IASWindowVisible());
  window->CloseIAS();
  EXPECT_FALSE(window->IASWindowVisible());
}

// ---- Quit, Escape and boxes ----

// Alone (no host window in the process) Quit ends the application's loop with exit code 0.
TEST_F(MainWindowInterface, QuitWithoutAHostEndsTheLoopWithCodeZero) {
  QEventLoop loop;
  QTimer::singleShot(0, window.get(), [&] { window->on_action_Quit_triggered(); });
  QTimer::singleShot(10000, &loop, [&] { loop.exit(42); });
  EXPECT_EQ(loop.exec(), 0);
}

// Escape hides the window and leaves the loop running (under the host it is the host's loop).
TEST_F(MainWindowInterface, EscapeHidesTheWindowAndLeavesTheLoopRunning) {
  window->show();
  QEventLoop loop;
  QTimer::singleShot(0, window.get(), [&] {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &escape);
    QTimer::singleShot(0, &loop, [&] { loop.exit(7); });
  });
  EXPECT_EQ(loop.exec(), 7);
  EXPECT_FALSE(window->isVisible());
}

// The table's warnings stand over the main window with the button the table asks for.
TEST_F(MainWindowInterface, WarningBoxesAreOwnedByTheMainWindow) {
  // Under the test policy they are recorded like every box.
  window->GS("no_such_state");
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "GS(\"no_such_state\") error");

  // Drawn: a box over the main window whose one button is Ignore.
  CDrawnBoxes drawn;
  QWidget* pParent = nullptr;
  QMessageBox::StandardButtons buttons;
  QString sTitle;
  QTimer::singleShot(0, [&] {
    auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!pBox) return;
    pParent = pBox->parentWidget();
    buttons = pBox->standardButtons();
    sTitle = pBox->windowTitle();
    pBox->button(QMessageBox::Ignore)->click();
  });
  window->GP("no_such_parameter");
  EXPECT_EQ(pParent, window.get());
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ignore));
  EXPECT_EQ(sTitle, "GP(\"no_such_parameter\") error");
}

// A 2D button whose lock another thread holds too long: the time-out box over the main window.
TEST_F(MainWindowInterface, TwoDButtonLockTimeOutIsReportedOverTheMainWindow) {
  window->Set2DButtonWaitTimeout(20);
  std::atomic<bool> bHeld{false}, bRelease{false};
  std::thread holder([&] {
    WaitForSingleObject(window->m_hChanged2DButStatesMutex, INFINITE);
    bHeld = true;
    while (!bRelease) std::this_thread::yield();
    ReleaseMutex(window->m_hChanged2DButStatesMutex);
  });
  while (!bHeld) std::this_thread::yield();
  EXPECT_FALSE(window->Is2DButtonPressed("v16"));
  bRelease = true;
  holder.join();
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Wait Result error");
  EXPECT_EQ(boxes[0].sText,
            "Mutex 'm_hChanged2DButStatesMutex' timeout (l_dwWaitResult2) in the QDataTable!\n");
}
