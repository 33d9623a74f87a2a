// MainWindow: pop-up panels floated over the window, the mimic's page and menu buttons, and the loop and
// general set-up pop-ups.
#include "qtengine/MainWindow.h"

#include <string>

#include <QCloseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include "widgets/QZirPushButton.h"
#include "qtengine/CIASWindow.h"
#include "qtengine/CMainWindowForm.h"
#include "qtengine/CMainWindowMessages.h"

namespace {

// The status tip every floated panel gets.
const char* const POPUP_STATUS_TIP = "_ParName_";

// The buttons of a panel that put it back: their object names contain "exitBt".
QList<QPushButton*> ExitButtons(QWidget* pPanel) {
  static const QRegularExpression exitName("exitBtn*");
  return pPanel->findChildren<QPushButton*>(exitName);
}

// A control loop as its set-up pop-up shows it.
struct SLoopPopup {
  int iUnit;              // s_unit: 0 °C, 1 bar
  const char* szCaption;  // t_PopUp_Name
  const char* szUnit;     // t_PopUp_Unit (UTF-8)
  const char* szValue;    // the measured value
  const char* szOutput;   // the controller output shown
  const char* szLed;      // the loop's lamp
};

const SLoopPopup LOOP_POPUPS[3] = {
    {0, "FW 3 Way Valve TT", "°C", "p_FW_3way_TT", "p_FW_3way_pos", "s_FW_3way_LED"},
    {1, "SW Pump Out PT", "bar", "p_SW_Pump_PT", "p_Par2_PID", "s_SW_Pump_LED"},
    {0, "SW Cooler Out TT", "°C", "p_SW_Cooler_TT", "p_Par3_PID", "s_SW_Cooler_LED"},
};

}  // namespace

// ---- Floating panels ----

void MainWindow::openMainPopup_CustomWindow(QString name, int x, int y) {
  m_sPopupName = name;
  m_sPopupStatusTip = POPUP_STATUS_TIP;
  m_iPopupX = x;
  m_iPopupY = y;
  if (m_pPopupPanel) return;  // one panel at a time: the request is dropped

  // The panel is looked for in this window, then in the automation-system panel's window,
  // where the mimic may be shown; it floats over the window that holds it.
  QWidget* pHost = window();
  QWidget* pPanel = pHost->findChild<QWidget*>(name);
  if (!pPanel && m_pIASWindow) {
    pHost = m_pIASWindow;
    pPanel = pHost->findChild<QWidget*>(name);
  }
  if (!pPanel) {
    CMainWindowMessages::Show(this, QMessageBox::Question, "Custom Widget Name",
                              "Custom Widget '" + name + "' not found!", QMessageBox::Ok);
    return;
  }
  // While the "Control Panel" window shows the mimic, the panels are opened from there: they
  // float over that window, which stays above the others and would otherwise hide them.
  if (m_pIASWindow && m_pIASPanelParent && m_pIASWindow->isVisible()) pHost = m_pIASWindow;

  m_pPopupPanel = pPanel;
  m_pPopupParent = pPanel->parentWidget();
  m_PopupPos = pPanel->pos();

  // A tool window with a bare title bar, above the others; its host takes no input meanwhile.
  pPanel->setParent(pHost,
                    Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
  pPanel->setWindowModality(Qt::WindowModal);
  pPanel->setWindowTitle(toolTip());
  pPanel->setStatusTip(m_sPopupStatusTip);
  pPanel->setWhatsThis(objectName());

  const QRect frame = pHost->frameGeometry();
  if (x < 0 || y < 0)
    pPanel->move(frame.x() + width(), frame.y() + height());
  else
    pPanel->move(frame.x() + x, frame.y() + y);

  for (QPushButton* pExit : ExitButtons(pPanel))
    connect(pExit, &QPushButton::clicked, this, &MainWindow::closeMainPopup_CustomWindow);
  pPanel->installEventFilter(this);
  pPanel->show();
  pPanel->activateWindow();
}

void MainWindow::closeMainPopup_CustomWindow() {
  if (!m_pPopupPanel || !m_pPopupParent) return;
  QWidget* pPanel = m_pPopupPanel;
  pPanel->removeEventFilter(this);
  pPanel->setParent(m_pPopupParent);  // a child widget of its page again
  pPanel->setWindowModality(Qt::NonModal);
  for (QPushButton* pExit : ExitButtons(pPanel))
    disconnect(pExit, &QPushButton::clicked, this, &MainWindow::closeMainPopup_CustomWindow);
  pPanel->move(m_PopupPos);
  pPanel->show();  // on its hidden page: not visible
  m_PopupPos = QPoint(0, 0);
  m_pPopupParent = nullptr;
  m_pPopupPanel = nullptr;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The form still owns the panel: a close from the window system keeps it, and it goes back
  // as its CLOSE button puts it back, once the close has been handled.
  if (watched == m_pPopupPanel && event->type() == QEvent::Close) {
    event->ignore();
    QTimer::singleShot(0, this, [this] { CloseFloatedPanel(); });
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::CloseFloatedPanel() {
  if (!m_pPopupPanel) return;
  const QList<QPushButton*> exits = ExitButtons(m_pPopupPanel);
  if (!exits.isEmpty())
    exits.first()->click();
  else
    closeMainPopup_CustomWindow();
}

void MainWindow::on_bt_Simulation_clicked() { openMainPopup_CustomWindow("PpUp_LoadSimulate", 600, 400); }
void MainWindow::on_bt_Pump_performance_clicked() {
  openMainPopup_CustomWindow("PpUp_Pump_Performance", 400, 50);
}
void MainWindow::on_bt_Heat_balance_clicked() { openMainPopup_CustomWindow("PpUp_Heat_balance", 50, 50); }

// ---- Pages of the mimic and of the set-up pop-ups ----

void MainWindow::on_bt_Trend_clicked() { ui->tabWidget_3->setCurrentIndex(0); }
void MainWindow::on_bt_Scale_clicked() { ui->tabWidget_3->setCurrentIndex(1); }  // labelled "PID"
void MainWindow::on_bt_PID_clicked() { ui->tabWidget_3->setCurrentIndex(2); }    // labelled "Scale"
void MainWindow::on_bt_Alarm_clicked() { ui->tabWidget_3->setCurrentIndex(3); }
void MainWindow::on_bt_Trend1_clicked() { ui->tabWidget_5->setCurrentIndex(0); }
void MainWindow::on_bt_Trend2_clicked() { ui->tabWidget_5->setCurrentIndex(1); }
void MainWindow::on_bt_Setup_clicked() { ui->tabWidget_5->setCurrentIndex(2); }
void MainWindow::on_bt_SeaWater_clicked() { ui->tabWidget_2->setCurrentIndex(0); }
void MainWindow::on_bt_Alarm_2_clicked() { ui->tabWidget_2->setCurrentIndex(3); }

// The sliding menu: opened by its button, closed by any of its page buttons.
void MainWindow::on_bt_Menu_clicked() { m_bMenuOpen = true; }
void MainWindow::on_bt_Menu_Start_clicked() { ShowMimicPage(0, ui->bt_Menu_Start); }
void MainWindow::on_bt_Menu_Saving_clicked() { ShowMimicPage(1, ui->bt_Menu_Saving); }
void MainWindow::on_bt_Menu_Manual_clicked() { ShowMimicPage(2, ui->bt_Menu_Manual); }
void MainWindow::on_bt_Menu_History_clicked() { ShowMimicPage(3, ui->bt_Menu_History); }
void MainWindow::on_bt_Menu_System_clicked() { ShowMimicPage(4, ui->bt_Menu_System); }

void MainWindow::ShowMimicPage(int iPage, QZirPushButton* pActiveMenuButton) {
  m_bMenuOpen = false;
  // The form's own pointers: while the "Control Panel" window shows the mimic, its menu is no
  // child of this window.
  for (QZirPushButton* pButton :
       {ui->bt_Menu_Start, ui->bt_Menu_Saving, ui->bt_Menu_System, ui->bt_Menu_History, ui->bt_Menu_Manual})
    pButton->setActive(pButton == pActiveMenuButton);
  ui->tabWidget_2->setCurrentIndex(iPage);
}

// ---- Loop and general set-up pop-ups ----

void MainWindow::on_bt_Parametr1_clicked() { OpenLoopPopup(1); }
void MainWindow::on_bt_Parametr2_clicked() { OpenLoopPopup(2); }
void MainWindow::on_bt_Parametr3_clicked() { OpenLoopPopup(3); }
void MainWindow::on_bt_General_clicked() { openMainPopup_CustomWindow("Setup_Window_2", 600, 400); }

// CLOSE of either set-up pop-up: the plant step stops copying the working copy into a loop.
void MainWindow::on_exitBtn_1_clicked() { PlantSS("s_ClickedWindow", 0); }
void MainWindow::on_exitBtn_2_clicked() { PlantSS("s_ClickedWindow", 0); }

void MainWindow::OpenLoopPopup(int iLoop) {
  const SLoopPopup& loop = LOOP_POPUPS[iLoop - 1];
  PlantSS("s_unit", loop.iUnit);
  PlantSS("s_ClickedWindow", iLoop);
  // Filled whether or not it floats now: a floating panel shows the newly chosen loop.
  openMainPopup_CustomWindow("Setup_Window", 600, 400);
  PlantSS("s_PopUp_LED", GS(loop.szLed));
  // The form's own pointers: a panel floating over the "Control Panel" window is no child of this
  // window.
  ui->t_PopUp_Name->setText(loop.szCaption);
  ui->t_PopUp_Unit->setText(QString::fromUtf8(loop.szUnit));
  ui->tabWidget_3->setCurrentIndex(1);

  // The working copy the pop-up's fields are bound to.
  const std::string sPar = "p_Par" + std::to_string(iLoop) + "_";
  PlantSP("p_PopUp_Value", GP(loop.szValue));
  PlantSP("p_PopUp_Reference", GP((sPar + "Reference").c_str()));
  PlantSP("p_PopUp_PID", GP(loop.szOutput));
  for (const char* szItem : {"Gain", "ITime", "DTime"})
    PlantSP((std::string("p_PopUp_") + szItem).c_str(), GP((sPar + szItem).c_str()));
  PlantSP("p_PopUp_Scale", GP(loop.szValue));
  for (const char* szItem : {"High", "Low", "HH_Alarm", "HH_Delay", "LL_Alarm", "LL_Delay", "H_Warning",
                             "H_Delay", "L_Warning", "L_Delay"})
    PlantSP((std::string("p_PopUp_") + szItem).c_str(), GP((sPar + szItem).c_str()));
  const std::string sSwitch = "s_Par" + std::to_string(iLoop) + "_";
  for (const char* szItem : {"HH_Active", "LL_Active", "H_Active", "L_Active"})
    PlantSS((std::string("s_PopUp_") + szItem).c_str(), GS((sSwitch + szItem).c_str()));
}
