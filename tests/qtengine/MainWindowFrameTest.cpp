// Tests of the main window form's frame: window, actions, menus, bars, pages and texts.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTranslator>
#include <gtest/gtest.h>

#include "tests/qtengine/FormDump.h"
#include "tests/qtengine/FormWindow.h"

namespace {
// Renders each action as its object name and text, and a separator as "-", so a whole menu
// compares in order as one list.
QStringList ActionEntries(const QList<QAction*>& actions) {
  QStringList entries;
  for (const QAction* a : actions)
    entries.append(a->isSeparator() ? QString("-") : a->objectName() + " " + a->text());
  return entries;
}

// Pairs each page's object name with the title at that page's index, so a page moved to another
// index shows up in the comparison.
QStringList TabTitles(const QTabWidget* tabs) {
  QStringList titles;
  for (int i = 0; i < tabs->count(); ++i)
    titles.append(tabs->widget(i)->objectName() + " " + tabs->tabText(i));
  return titles;
}

// A translator that marks every text of the form's context, as a language change would.
class MarkingTranslator : public QTranslator {
 public:
  // Records every context it is asked for and wraps the source text in angle brackets. An empty
  // source gives a null string, so an empty design text stays empty instead of becoming "<>".
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    contexts.insert(QString::fromUtf8(context));
    if (QString::fromUtf8(sourceText).isEmpty()) return QString();
    return "<" + QString::fromUtf8(sourceText) + ">";
  }
  // Reports itself as holding translations, which a translator with nothing loaded would not.
  bool isEmpty() const override { return false; }

  // Mutable because translate is const; the test reads and clears it between passes.
  mutable QSet<QString> contexts;
};
}  // namespace

// The default form takes its object name from the form; passing a name, as below, overrides only
// that.
TEST(MainWindowFrame, WindowTakesTheFormsSizeTitleAndProperties) {
  FormWindow form;
  EXPECT_EQ(form.window.objectName(), "MainWindow");
  EXPECT_EQ(form.window.size(), QSize(1360, 901));
  EXPECT_EQ(form.window.windowTitle(), "MainWindow");
  EXPECT_EQ(form.window.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(form.window.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(form.window.inputMethodHints(), Qt::ImhExclusiveInputMask);
  EXPECT_EQ(form.window.tabShape(), QTabWidget::Rounded);
  EXPECT_TRUE(form.window.styleSheet().isEmpty());

  FormWindow named("Trainer2D");
  EXPECT_EQ(named.window.objectName(), "Trainer2D");
}

// Only direct children, in creation order; this gives exactly the ten actions of the form, and
// each menu's own actions are checked separately.
TEST(MainWindowFrame, TenActionsInCreationOrderWithTheirTexts) {
  FormWindow form;
  QStringList actions;
  for (const QAction* a : form.window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    actions.append(a->objectName() + " " + a->text());
  EXPECT_EQ(actions,
            QStringList({"action_Quit &Quit", "actionStay_on_top Stay on top", "actionLoad Load",
                         "actionSave Save", "actionDead Dead", "actionResources Resources",
                         "actionFaults_Simulation Faults Simulation", "actionScenario_Editor Scenario Editor",
                         "actionTrends Trends", "actionIAS IAS"}));
  EXPECT_TRUE(form.ui.actionStay_on_top->isCheckable());
  EXPECT_FALSE(form.ui.actionStay_on_top->isChecked());
  // A sample of the plain actions: only Stay on top is checkable, and none has a shortcut.
  for (const QAction* a : {form.ui.action_Quit, form.ui.actionLoad, form.ui.actionIAS}) {
    EXPECT_FALSE(a->isCheckable()) << a->objectName().toStdString();
    EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
  }
}

TEST(MainWindowFrame, MenuBarHoldsThreeMenusWithTheirActions) {
  FormWindow form;
  ASSERT_EQ(form.window.menuBar(), form.ui.menuBar);
  QStringList titles;
  // Every menu-bar entry carries a menu, so a->menu() is dereferenced without a check. The titles
  // keep their "&" mnemonic as designed.
  for (const QAction* a : form.ui.menuBar->actions())
    titles.append(a->menu()->objectName() + " " + a->text());
  EXPECT_EQ(titles, QStringList({"menuQDT &File", "menuSetups Setups", "menuOptions Options"}));
  EXPECT_EQ(ActionEntries(form.ui.menuQDT->actions()),
            QStringList({"actionLoad Load", "actionSave Save", "-", "actionStay_on_top Stay on top", "-",
                         "action_Quit &Quit"}));
  EXPECT_EQ(ActionEntries(form.ui.menuSetups->actions()), QStringList({"actionDead Dead"}));
  EXPECT_EQ(
      ActionEntries(form.ui.menuOptions->actions()),
      QStringList({"actionResources Resources", "actionFaults_Simulation Faults Simulation",
                   "actionScenario_Editor Scenario Editor", "actionTrends Trends", "-", "actionIAS IAS"}));
}

// The tool bar exists at the top, but the form gives it no actions.
TEST(MainWindowFrame, EmptyToolBarAtTheTopAndEmptyStatusBar) {
  FormWindow form;
  EXPECT_EQ(form.window.toolBarArea(form.ui.mainToolBar), Qt::TopToolBarArea);
  EXPECT_TRUE(form.ui.mainToolBar->actions().isEmpty());
  EXPECT_EQ(form.window.statusBar(), form.ui.statusBar);
  EXPECT_TRUE(form.ui.statusBar->currentMessage().isEmpty());
}

// The order of the main tabs is also the index order that the language-change test below relies
// on: index 6 is tab_14, "Map".
TEST(MainWindowFrame, NinePagesAndTheNestedPageStacksWithTitles) {
  FormWindow form;
  EXPECT_EQ(form.window.centralWidget(), form.ui.centralWidget);
  EXPECT_EQ(TabTitles(form.ui.tabWidget),
            QStringList({"tab Variables", "tab_3 Alarms", "tab_2 Tab 2", "tab_4 IAS_PopupWindows",
                         "tab_15 IAS_Window", "tab_13 Panel", "tab_14 Map", "tab_16 Pump performance",
                         "tab_17 Heat"}));
  EXPECT_EQ(TabTitles(form.ui.tabWidget_2),
            QStringList({"tab_5 Main", "tab_6 Parameters", "tab_7 Manual", "tab_8 Alarm", "tab_21 Setup"}));
  EXPECT_EQ(TabTitles(form.ui.tabWidget_3),
            QStringList({"tab_10 Trend", "tab_11 PID", "tab_9 Scale", "tab_12 Alarm"}));
  EXPECT_EQ(TabTitles(form.ui.tabWidget_5),
            QStringList({"tab_18 Trend 1", "tab_19 Trend 2", "tab_20 Setup"}));
  // All three nested stacks put their tabs on the east side.
  for (QTabWidget* tabs : {form.ui.tabWidget_2, form.ui.tabWidget_3, form.ui.tabWidget_5})
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::East) << tabs->objectName().toStdString();
}

// The start pages differ from the first pages: the main stack opens on its seventh page, and the
// two setup stacks open on their second and last pages.
TEST(MainWindowFrame, MapPageIsShownFirstAndEachStackOnItsStartPage) {
  FormWindow form;
  EXPECT_EQ(form.ui.tabWidget->currentWidget(), form.ui.tab_14);
  EXPECT_EQ(form.ui.tabWidget_2->currentWidget(), form.ui.tab_5);
  EXPECT_EQ(form.ui.tabWidget_3->currentWidget(), form.ui.tab_11);
  EXPECT_EQ(form.ui.tabWidget_5->currentWidget(), form.ui.tab_20);
}

// DumpForm to depth 3 prints "parent/object Class" with either geometry or "-", then a state name
// where one is shown. The first dump is the frame; the second is the popup page tab_4 with its two
// setup windows and two read-outs.
TEST(MainWindowFrame, ObjectsOfTheFrame) {
  FormWindow form;
  EXPECT_EQ(JoinDump(DumpForm(&form.window, 3)),
            JoinDump({"MainWindow/centralWidget QWidget -", "centralWidget/tabWidget QTabWidget -",
                      "tabWidget/tab QWidget -", "tabWidget/tab_3 QWidget -", "tabWidget/tab_2 QWidget -",
                      "tabWidget/tab_4 QWidget -", "tabWidget/tab_15 QWidget -", "tabWidget/tab_13 QWidget -",
                      "tabWidget/tab_14 QWidget -", "tabWidget/tab_16 QWidget -",
                      "tabWidget/tab_17 QWidget -", "MainWindow/menuBar QMenuBar -",
                      "menuBar/menuQDT QMenu -", "menuBar/menuSetups QMenu -", "menuBar/menuOptions QMenu -",
                      "MainWindow/mainToolBar QToolBar -", "MainWindow/statusBar QStatusBar -"}));
  EXPECT_EQ(JoinDump(DumpForm(form.ui.tab_4, 3)),
            JoinDump({"tab_4/Setup_Window QWidget 20,10,530,550",
                      "Setup_Window/tabWidget_3 QTabWidget 0,0,520,551",
                      "tabWidget_3/tab_10 QWidget -",
                      "tabWidget_3/tab_11 QWidget -",
                      "tabWidget_3/tab_9 QWidget -",
                      "tabWidget_3/tab_12 QWidget -",
                      "Setup_Window/qzirled_6 QZirLED 346,10,22,22 s_PopUp_LED",
                      "Setup_Window/exitBtn_1 QPushButton 98,500,288,40",
                      "Setup_Window/bt_Trend QPushButton 65,369,82,46",
                      "Setup_Window/bt_Scale QPushButton 160,369,82,46",
                      "Setup_Window/bt_PID QPushButton 255,369,82,46",
                      "Setup_Window/bt_Alarm QPushButton 351,369,82,46",
                      "Setup_Window/qziredit_2541 QZirEdit 220,12,70,21 p_PopUp_Value",
                      "Setup_Window/t_PopUp_Unit QZirEdit 290,12,40,21",
                      "Setup_Window/t_PopUp_Name QZirEdit 10,10,200,25",
                      "tab_4/Setup_Window_2 QWidget 590,10,531,550",
                      "Setup_Window_2/tabWidget_5 QTabWidget 0,0,521,551",
                      "tabWidget_5/tab_18 QWidget -",
                      "tabWidget_5/tab_19 QWidget -",
                      "tabWidget_5/tab_20 QWidget -",
                      "Setup_Window_2/exitBtn_2 QPushButton 98,498,288,40",
                      "Setup_Window_2/bt_Trend1 QPushButton 67,367,82,46",
                      "Setup_Window_2/bt_Trend2 QPushButton 162,367,82,46",
                      "Setup_Window_2/bt_Setup QPushButton 257,367,82,46",
                      "Setup_Window_2/widget_2 QWidget 1,3,500,40",
                      "widget_2/label_18 QLabel 12,5,140,30",
                      "tab_4/qziredit_2544 QZirEdit 831,680,121,21 p_Par1_PID",
                      "tab_4/qziredit_2545 QZirEdit 830,704,121,21 p_Par1_PID_ref"}));
  // The central widget's layout and the expanding tab widget let the pages fill the window.
  EXPECT_EQ(form.ui.horizontalLayout->spacing(), 6);
  EXPECT_EQ(form.ui.horizontalLayout->contentsMargins(), QMargins(2, 2, 2, 2));
  EXPECT_EQ(form.ui.tabWidget->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(form.ui.tabWidget->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

// The binding renames and retexts widgets and the user may move a page; a language change
// brings every design text back, each page's title at the page's own index.
TEST(MainWindowFrame, LanguageChangeReappliesEveryDesignText) {
  // Each change mimics what the binding or the user does: the line edit is renamed to its design
  // text and given a "name = value" text, and texts, tooltip, label and title are overwritten.
  FormWindow form;
  Ui::MainWindow& ui = form.ui;
  ui.lineEdit_24->setObjectName("_p_cool1_spres");
  ui.lineEdit_24->setText("p_cool1_spres = 1.25");
  ui.radioButton_25->setText("s_pp1_auto_on");
  ui._v07->setToolTip("v07");
  ui.qziredit_2543->setText("12");
  ui.label_17->clear();
  form.window.setWindowTitle("changed");
  // Moves Map from index 6 to 0, which pushes Variables to index 1. Both titles are then blanked,
  // so only retranslateUi can refill them, and it must do so by each page's current index.
  ui.tabWidget->tabBar()->moveTab(6, 0);
  ui.tabWidget->setTabText(0, QString());
  ui.tabWidget->setTabText(1, QString());

  ui.retranslateUi(&form.window);

  // The design text comes back even though the object name stays changed, and FormBinding still
  // reads the name without its leading "_".
  EXPECT_EQ(ui.lineEdit_24->text(), "_p_cool1_spres");
  EXPECT_EQ(ui.radioButton_25->text(), "_s_pp1_auto_on");
  // The design tooltip is empty, so the "v07" set above is cleared rather than kept.
  EXPECT_EQ(ui._v07->toolTip(), "");
  EXPECT_EQ(ui._v07->text(), "v");
  EXPECT_EQ(ui.qziredit_2543->text(), "_p_SW_Temp");
  EXPECT_EQ(ui.label_17->text(), "Load Simulate");
  EXPECT_EQ(form.window.windowTitle(), "MainWindow");
  EXPECT_EQ(ui.tabWidget->tabText(0), "Map");
  EXPECT_EQ(ui.tabWidget->tabText(1), "Variables");
  EXPECT_EQ(FormBinding(ui.lineEdit_24), "p_cool1_spres");

  // Second pass: every text retranslateUi sets goes through the translator, so each one comes back
  // marked.
  MarkingTranslator translator;
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  // Clearing here means only the calls made by the retranslateUi below are counted.
  translator.contexts.clear();
  ui.retranslateUi(&form.window);
  // Removed before the checks, so nothing later is marked, and so the stack object is no longer
  // installed when it goes out of scope.
  QCoreApplication::removeTranslator(&translator);

  // Every text of the form is looked up under the one context "MainWindow".
  EXPECT_EQ(translator.contexts, QSet<QString>({"MainWindow"}));
  EXPECT_EQ(form.window.windowTitle(), "<MainWindow>");
  EXPECT_EQ(ui.actionIAS->text(), "<IAS>");
  EXPECT_EQ(ui.menuQDT->title(), "<&File>");
  EXPECT_EQ(ui.tabWidget->tabText(0), "<Map>");
  EXPECT_EQ(ui.tabWidget_2->tabText(0), "<Main>");
  EXPECT_EQ(ui.exitBtn_3->text(), "<CLOSE>");
  // The line edit's design text passes through translation too, so the binding name it carries
  // comes back marked.
  EXPECT_EQ(ui.lineEdit_24->text(), "<_p_cool1_spres>");
  // An empty tooltip stays empty, because translate returns a null string for an empty source.
  EXPECT_EQ(ui._v07->toolTip(), "");
}
