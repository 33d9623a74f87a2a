// Tests of the dialog font the engine's windows get, the face that draws it, and how far it reaches.
#include "tests/qtengine/PlantFixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "qtengine/CEventLogWindow.h"
#include "qtengine/CFaultsSimulationWindow.h"
#include "qtengine/CIASWindow.h"
#include "qtengine/CResourcesWindow.h"
#include "qtengine/CScenarioEditorWindow.h"
#include "qtengine/CTrendsWindow.h"
#include "qtengine/DialogFont.h"

namespace {

// The face a widget's font is drawn in.
QString Face(const QWidget* pWidget) { return QFontInfo(pWidget->font()).family(); }

class DialogFontTest : public PlantTest {};

}  // namespace

TEST_F(DialogFontTest, EngineWindowsGetTheDialogFontDrawnInItsStandInFace) {
  for (const char* szFamily : {"MS Shell Dlg 2", "MS Shell Dlg", "Small Fonts"})
    EXPECT_EQ(QFontInfo(QFont(szFamily)).family(), DIALOG_FONT_FACE) << szFamily;

  const QWidget* windows[] = {window.get(),
                              window->m_pEventLogWindow,
                              window->m_pResourcesWindow,
                              window->m_pFaultsWindow,
                              window->m_pScenarioEditor,
                              window->m_pTrendsWindow,
                              window->m_pIASWindow};
  for (const QWidget* pWindow : windows) {
    EXPECT_EQ(pWindow->font().family(), "MS Shell Dlg 2") << pWindow->objectName().toStdString();
    EXPECT_EQ(pWindow->font().pointSizeF(), 8.25) << pWindow->objectName().toStdString();
    EXPECT_EQ(Face(pWindow), DIALOG_FONT_FACE) << pWindow->objectName().toStdString();
  }

  // The forms' widgets inherit it, at their own sizes where the forms give one.
  EXPECT_EQ(Face(window->ui->label_6), DIALOG_FONT_FACE);  // "Set variable using editBox:"
  auto* pLog = window->m_pEventLogWindow->findChild<QTableWidget*>("QDTableWidget_Log");
  ASSERT_NE(pLog, nullptr);
  EXPECT_EQ(Face(pLog), DIALOG_FONT_FACE);
  EXPECT_EQ(pLog->font().pointSizeF(), 8.25);
  auto* pPosition = window->m_pScenarioEditor->findChild<QLabel*>("label_2");  // "Position >>"
  ASSERT_NE(pPosition, nullptr);
  EXPECT_EQ(Face(pPosition), DIALOG_FONT_FACE);
  EXPECT_EQ(pPosition->font().pointSize(), 12);
  EXPECT_TRUE(pPosition->font().bold());
  // A family a form names keeps its own face: the dialog font at 9 points, Arial, Small Fonts.
  auto* pSettling = window->m_pResourcesWindow->findChild<QLabel*>("label_9");
  ASSERT_NE(pSettling, nullptr);
  EXPECT_EQ(Face(pSettling), DIALOG_FONT_FACE);
  EXPECT_EQ(pSettling->font().pointSize(), 9);
  EXPECT_EQ(Face(window->ui->label_49), QFontInfo(QFont("Arial")).family());
  EXPECT_EQ(window->ui->_bPump1_ON->font().family(), "Small Fonts");
  EXPECT_EQ(Face(window->ui->_bPump1_ON), DIALOG_FONT_FACE);

  // The process's default font, which the host's own boxes use, is not the engine's to change.
  EXPECT_NE(QApplication::font().family(), "MS Shell Dlg 2");
}

TEST_F(DialogFontTest, WidgetsUnderStyleSheetsFloatedPanelsAndMenusKeepTheDialogFont) {
  // The panel has a style sheet; its "CLOSE" button a size of its own (12 points, less any DPI
  // adaptation) and the family of the window around it.
  QWidget* pPanel = window->ui->PpUp_LoadSimulate;
  QPushButton* pClose = window->ui->exitBtn_3;
  const QFont panelFont = pPanel->font();
  const QFont closeFont = pClose->font();
  EXPECT_EQ(Face(pPanel), DIALOG_FONT_FACE);
  EXPECT_EQ(Face(pClose), DIALOG_FONT_FACE);
  window->on_bt_Simulation_clicked();
  ASSERT_TRUE(pPanel->isWindow());
  EXPECT_EQ(pPanel->font(), panelFont);
  EXPECT_EQ(pClose->font(), closeFont);
  pClose->click();
  ASSERT_FALSE(pPanel->isWindow());
  EXPECT_EQ(pClose->font(), closeFont);
  // A style sheet panel's box sized by the form, in the heat balance.
  EXPECT_EQ(Face(window->ui->lineEdit_961), DIALOG_FONT_FACE);

  EXPECT_EQ(Face(window->ui->menuQDT), DIALOG_FONT_FACE);  // "&File"
}
