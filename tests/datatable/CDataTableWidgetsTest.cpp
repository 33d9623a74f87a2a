// Tests of named widgets: binding, user actions, refresh of every kind, parking, LED blinking.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QCheckBox>
#include <QDial>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "qtengine/QLED.h"
#include "tests/datatable/DataTableTestWindow.h"
#include "tests/support/TestSupport.h"
#include "widgets/QZirEdit.h"
#include "widgets/QZirGauge.h"
#include "widgets/QZirImage.h"
#include "widgets/QZirLED.h"
#include "widgets/QZirLevel.h"
#include "widgets/QZirPushButton.h"
#include "widgets/QZirTextLamp.h"

// An LED of another class: binding and blinking take only the LED class itself.
class CTestLedSubclass : public QLED {
  Q_OBJECT

 public:
  using QLED::QLED;
};

namespace {

template <class T>
T* Make(QWidget* pParent, const char* szObjectName) {
  T* pWidget = new T(pParent);
  pWidget->setObjectName(szObjectName);
  return pWidget;
}

QLineEdit* MakeEdit(QWidget* pParent, const char* szText,
                    std::initializer_list<std::pair<const char*, QVariant>> props = {}) {
  auto* pEdit = new QLineEdit(szText, pParent);
  for (const auto& prop : props) pEdit->setProperty(prop.first, prop.second);
  return pEdit;
}

// One widget of every kind, named as the form names them.
class CDataTableWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QWidget* page = window.pPage;
    pButton = Make<QPushButton>(page, "_bt_pp1_auto_on");
    pHold = Make<QPushButton>(page, "_bt_hold");
    pHold->setCheckable(true);
    pHold->setChecked(true);
    pCheck = Make<QCheckBox>(page, "_sdll_power");
    pCheck->setText("Power");
    pDial = Make<QDial>(page, "_sw_mode");
    pDial->setRange(-10, 10);
    pDial->setValue(5);
    pSlider = Make<QSlider>(page, "_p_slider");
    pSlider->setRange(0, 100);
    pSlider->setValue(40);
    pPlain = Make<QPushButton>(page, "no_state");
    pEdit0 = MakeEdit(page, "_p_SW_Temp");
    pEdit1 = MakeEdit(page, "_p_SW_Temp", {{"precision", 2}});
    pEdit1->setObjectName("edit_with_precision");
    pEditBox = MakeEdit(page, "_p_SW_Temp", {{"editBox", 1}, {"precision", 2}});
    pFinal = MakeEdit(page, "_p_SW_Temp", {{"final", true}, {"hint", "Sea water temperature"}});
    pNoEdit = MakeEdit(page, "not a name", {{"editBox", 1}});
    pNoEdit->setObjectName("_p_not_bound");
    pSetpoint = MakeEdit(page, "_p_setpoint", {{"editBox", 1}, {"precision", 1}});
    pNotConnected = MakeEdit(page, "_p_display", {{"editBox", 2}});
    pLed = new QLED(page);
    pLed->setText("_led_AG_ME");
    pLedSubclass = new CTestLedSubclass(page);
    pLedSubclass->setText("_led_AG_ME");
    pZirLed = new QZirLED(page);
    pZirLed->setParName("s_lamp");
    pLamp = new QZirTextLamp(page);
    pLamp->setParName("s_lamp");
    pGauge = new QZirGauge(page);
    pGauge->setParName("p_SW_Temp");
    pLevel = new QZirLevel(page);
    pLevel->setParName("p_level");
    pLevel->setLevel_100Proc(300);
    pImage = new QZirImage(page);
    pImage->setParName("s_backflush");
    pPopup = new QZirPushButton(page);
    pPopup->setParName_bt("bt_PopUp_HH_Active");
    pPush = new QZirPushButton(page);
    pPush->setParName("s_pb");
    pPush->setParName_exe("bt_x_exe");
    pNamelessEdit = new QZirEdit(page);
    pNamelessEdit->setPrecision(0);
    pZirEdit = new QZirEdit(page);
    pZirEdit->setParName("p_SW_Temp");
    pZirEdit->setPrecision(2);
    window.Start();
  }

  std::set<std::string> Keys() {
    std::set<std::string> keys;
    for (const auto& entry : window.Widgets().Widgets()) keys.insert(entry.first);
    return keys;
  }
  std::string Text(QLineEdit* pEdit) { return pEdit->text().toStdString(); }
  void Refresh(const char* szName, double value, bool bAlsoPlain = true) {
    window.RefreshState(szName, value, bAlsoPlain, false, false);
  }

  CTestMainWindow window;
  QPushButton *pButton, *pHold, *pPlain;
  QCheckBox* pCheck;
  QDial* pDial;
  QSlider* pSlider;
  QLineEdit *pEdit0, *pEdit1, *pEditBox, *pFinal, *pNoEdit, *pSetpoint, *pNotConnected;
  QLED* pLed;
  CTestLedSubclass* pLedSubclass;
  QZirLED* pZirLed;
  QZirTextLamp* pLamp;
  QZirGauge* pGauge;
  QZirLevel* pLevel;
  QZirImage* pImage;
  QZirPushButton *pPopup, *pPush;
  QZirEdit *pNamelessEdit, *pZirEdit;
};

TEST_F(CDataTableWidgetsTest, EveryKindIsRegisteredUnderItsKindAndStateName) {
  EXPECT_EQ(Keys(), (std::set<std::string>{"BUTT_bt_pp1_auto_on",
                                           "BUTT_bt_hold",
                                           "CBOX_sdll_power",
                                           "DIAL_sw_mode",
                                           "SLID_p_slider",
                                           "EDIT_p_SW_Temp__0",
                                           "EDIT_p_SW_Temp__1",
                                           "EDIT_p_SW_Temp__2",
                                           "EDIT_p_SW_Temp__3",
                                           "EDIT_p_setpoint__0",
                                           "EDIT_p_display__0",
                                           "QLED_led_AG_ME__0",
                                           "QZIRLED_s_lamp__0",
                                           "QZIRTEXTLAMP_s_lamp__0",
                                           "QZIRGAUGE_p_SW_Temp__0",
                                           "QZIRLEVEL_p_level__0",
                                           "QZIRIMAGE_s_backflush__0",
                                           "QZIRIMAGE_s_backflush_auto__0",
                                           "QZIRIMAGE_s_backflush_standBy__0",
                                           "QZIRPUSHBUTTON_bt_PopUp_HH_Active__0",
                                           "QZIRPUSHBUTTON_s_pb__0",
                                           "QZIRPUSHBUTTON_bt_pb__0",
                                           "QZIRPUSHBUTTON_bt_x_exe__0",
                                           "QZIRPUSHBUTTON_s_pb_lock__0",
                                           "QZIREDIT___0",
                                           "QZIREDIT_p_SW_Temp__0"}));
  // Widgets of one state and kind are numbered in tree order.
  EXPECT_EQ(window.Widgets().FindWidget("EDIT_p_SW_Temp__0"), pEdit0);
  EXPECT_EQ(window.Widgets().FindWidget("EDIT_p_SW_Temp__3"), pFinal);

  // The plain inputs take their designed values; a library push-button creates its own state.
  EXPECT_EQ(window.GS("bt_pp1_auto_on", true), 0);
  EXPECT_EQ(window.GS("bt_hold", true), 1);
  EXPECT_EQ(window.GS("sdll_power", true), 0);
  EXPECT_EQ(window.GS("sw_mode", true), 5);
  EXPECT_EQ(window.GS("p_slider", true), 40);
  EXPECT_EQ(window.GS("s_pb", true), 0);
  EXPECT_TRUE(window.Exists(""));  // the plain name of the pop-up button, which names none
  EXPECT_FALSE(window.Exists("p_SW_Temp"));
  EXPECT_EQ(window.m_setButtons,
            (std::unordered_set<std::string>{"bt_pp1_auto_on", "bt_hold", "bt_PopUp_HH_Active", "bt_pb"}));
  EXPECT_EQ(window.m_setSliders, (std::unordered_set<std::string>{"p_slider"}));

  // Names shown on the widgets.
  EXPECT_EQ(pButton->toolTip(), "bt_pp1_auto_on");
  EXPECT_EQ(pCheck->text(), "sdll_power");
  EXPECT_EQ(pLed->text(), "led_AG_ME");
  EXPECT_EQ(pLed->toolTip(), "led_AG_ME");
  EXPECT_EQ(pLedSubclass->text(), "_led_AG_ME");
  EXPECT_EQ(pEdit1->objectName(), "_p_SW_Temp");
  EXPECT_EQ(pEdit0->toolTip(), "p_SW_Temp");
  EXPECT_EQ(pFinal->toolTip(), "Sea water temperature");
  EXPECT_EQ(pNoEdit->objectName(), "_p_not_bound");

  // The rows of the plain inputs, with the class as kind.
  for (const auto& row : std::vector<std::pair<const char*, const char*>>{{"bt_pp1_auto_on", "QPushButton"},
                                                                          {"sdll_power", "QCheckBox"},
                                                                          {"sw_mode", "QDial"},
                                                                          {"p_slider", "QSlider"}}) {
    const int iRow = window.GetTableRow(row.first);
    ASSERT_GE(iRow, 0) << row.first;
    EXPECT_EQ(CellText(window.pStateTable, iRow, 2), row.second);
  }
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(CDataTableWidgetsTest, UserActionsSetTheStatesAndRecordButtonEvents) {
  emit pButton->pressed();
  EXPECT_EQ(window.GS("bt_pp1_auto_on", true), 1);
  EXPECT_TRUE(window.IsLastPressed2DButton("bt_pp1_auto_on"));
  emit pButton->released();
  EXPECT_EQ(window.GS("bt_pp1_auto_on", true), 0);

  // A checked checkable button is about to be unchecked; its release changes nothing.
  emit pHold->pressed();
  EXPECT_EQ(window.GS("bt_hold", true), 0);
  window.SS("bt_hold", 1, false, false, false, false);
  emit pHold->released();
  EXPECT_EQ(window.GS("bt_hold", true), 1);

  emit pCheck->clicked(true);
  EXPECT_EQ(window.GS("sdll_power", true), 1);
  pSlider->setValue(55);
  EXPECT_EQ(window.GS("p_slider", true), 55);
  emit pSlider->sliderMoved(60);
  EXPECT_EQ(window.GS("p_slider", true), 60);
  pDial->setValue(-3);
  EXPECT_EQ(window.GS("sw_mode", true), -3);
  EXPECT_TRUE(window.IsLastPressed2DButton("sw_mode"));

  // Input fields: a parameter takes the number at the start of the text.
  window.SP("p_setpoint", 10, true, false, false);
  EXPECT_EQ(Text(pSetpoint), "10.0");
  pSetpoint->setText("12.5 bar");
  emit pSetpoint->editingFinished();
  EXPECT_EQ(window.GP("p_setpoint", true), 12.5);
  pNotConnected->setText("99");
  emit pNotConnected->editingFinished();
  EXPECT_FALSE(window.Exists("p_display"));

  emit pImage->Signal_StateChanged("s_backflush", 1);
  EXPECT_EQ(window.GS("s_backflush", true), 1);
  emit pImage->Signal_bt_Click("bt_backflush", 1);
  EXPECT_TRUE(window.IsLastPressed2DButton("bt_backflush"));
  emit pPopup->Signal_bt_Click("bt_PopUp_HH_Active", 1);
  EXPECT_EQ(window.GS("bt_PopUp_HH_Active", true), 1);
  EXPECT_EQ(pPopup->state_bt(), 1);  // and the change came back to the button
}

TEST_F(CDataTableWidgetsTest, StateChangeShowsOnEveryWidgetOfTheState) {
  window.SP("p_SW_Temp", 31.5, true, false, false);
  EXPECT_EQ(Text(pEdit0), "p_SW_Temp = 31.5");
  EXPECT_EQ(Text(pEdit1), "p_SW_Temp = 31.50");
  EXPECT_EQ(Text(pEditBox), "31.50");
  EXPECT_EQ(Text(pFinal), "31.5");
  EXPECT_EQ(pZirEdit->text(), "31.50");
  EXPECT_FLOAT_EQ(pGauge->state(), 31.5f);

  window.SP("p_SW_Temp", 1234567, true, false, false);
  EXPECT_EQ(Text(pEdit0), "p_SW_Temp = 1.23457e+06");

  window.SS("s_lamp", 2, true, false, false, false);
  EXPECT_EQ(pZirLed->state(), 2);
  EXPECT_EQ(pLamp->state(), 2);

  window.SS("", 7, true, false, false, false);  // the nameless field shows the nameless state
  EXPECT_EQ(pNamelessEdit->text(), "7");
}

TEST_F(CDataTableWidgetsTest, EachKindIsSetTheWayItShowsValues) {
  const struct {
    double value;
    int iState;
    bool bAutoRepeat;
    int iDelay;
  } leds[] = {{3, 3, true, 250}, {4, 4, true, 125}, {3.5, 3, true, 0}, {1, 1, false, 0}};
  for (const auto& c : leds) {
    Refresh("led_AG_ME", c.value);
    EXPECT_EQ(pLed->state(), c.iState) << c.value;
    EXPECT_EQ(pLed->autoRepeat(), c.bAutoRepeat) << c.value;
    EXPECT_EQ(pLed->autoRepeatDelay(), c.iDelay) << c.value;
  }
  EXPECT_EQ(pLedSubclass->state(), 0);

  Refresh("sdll_power", 0.4);
  EXPECT_TRUE(pCheck->isChecked());
  Refresh("p_slider", 0.4);
  EXPECT_EQ(pSlider->value(), 0);
  Refresh("sw_mode", -2.7);
  EXPECT_EQ(pDial->value(), -2);
  // Without the plain widgets the user's settings stay; the others are still set.
  Refresh("sdll_power", 0, false);
  EXPECT_TRUE(pCheck->isChecked());
  Refresh("p_SW_Temp", 5, false);
  EXPECT_EQ(Text(pEdit0), "p_SW_Temp = 5");

  Refresh("p_level", 150);
  EXPECT_DOUBLE_EQ(pLevel->level(), 50);
  Refresh("p_level", 450);
  EXPECT_DOUBLE_EQ(pLevel->level(), 100);

  // The image: state, auto and standby by the name's ending (picture = state + 2 auto + 4 standby).
  Refresh("s_backflush", 1);
  EXPECT_EQ(pImage->state(), 1);
  Refresh("s_backflush_auto", 1);
  EXPECT_EQ(pImage->state(), 3);
  Refresh("s_backflush_standBy", 1);
  EXPECT_EQ(pImage->state(), 6);
  // Standby puts the state to 0 as the trainee would, and reports both changes.
  EXPECT_EQ(window.GS("s_backflush", true), 0);
  EXPECT_EQ(window.GS("s_backflush_standBy", true), 1);

  // The push-button: its four names.
  Refresh("bt_PopUp_HH_Active", 1);
  EXPECT_EQ(pPopup->state_bt(), 1);
  Refresh("s_pb", 1);
  EXPECT_EQ(pPush->state(), 1);
  Refresh("s_pb_lock", 1);
  EXPECT_EQ(pPush->state_lock(), 1);
  Refresh("bt_x_exe", 1);  // a "bt_" name with an "_exe" ending changes nothing
  EXPECT_EQ(pPush->state_exe(), 0);
  EXPECT_EQ(pPush->state_bt(), 0);

  Refresh("p_SW_Temp", 7);
  EXPECT_EQ(pZirEdit->text(), "7.00");
}

TEST_F(CDataTableWidgetsTest, RefreshesWhileHiddenAreParkedAndReplayedWhenShown) {
  // Before the window was ever shown, hidden widgets are set at once.
  Refresh("p_SW_Temp", 29);
  EXPECT_EQ(Text(pEdit0), "p_SW_Temp = 29");
  EXPECT_FALSE(g_bWidgetsShown);

  window.show();
  Refresh("p_SW_Temp", 30);
  EXPECT_TRUE(g_bWidgetsShown);
  window.hide();
  for (double value : {31.0, 32.0, 33.0}) Refresh("p_SW_Temp", value);
  Refresh("s_lamp", 1);
  EXPECT_EQ(Text(pEdit0), "p_SW_Temp = 30");
  EXPECT_EQ(window.Widgets().PendingRefreshes(),
            (std::unordered_map<std::string, double>{{"p_SW_Temp", 33.0}, {"s_lamp", 1.0}}));

  window.show();
  Refresh("sw_mode", 2);
  EXPECT_EQ(Text(pEdit0), "p_SW_Temp = 33");
  EXPECT_EQ(pZirLed->state(), 1);
  EXPECT_EQ(pDial->value(), 2);
  EXPECT_TRUE(window.Widgets().PendingRefreshes().empty());

  // A visible dialog counts as something to show values on.
  window.hide();
  window.otherWindow.show();
  Refresh("p_SW_Temp", 40);
  EXPECT_EQ(Text(pEdit0), "p_SW_Temp = 40");
  window.otherWindow.hide();

  // Force applies the parked values and its own while everything is hidden.
  Refresh("p_SW_Temp", 41);
  window.RefreshState("s_lamp", 2, true, false, true);
  EXPECT_EQ(Text(pEdit0), "p_SW_Temp = 41");
  EXPECT_EQ(pZirLed->state(), 2);
  EXPECT_TRUE(window.Widgets().PendingRefreshes().empty());

  // No deferral: neither parked nor flushing.
  Refresh("p_SW_Temp", 42);
  window.RefreshState("s_lamp", 3, true, true, false);
  EXPECT_EQ(pZirLed->state(), 3);
  EXPECT_EQ(window.Widgets().PendingRefreshes().size(), 1u);
}

TEST_F(CDataTableWidgetsTest, MarkedLedsBlinkInTheirPhase) {
  auto* pFast = new QLED(window.pPage);  // bound after start: not in the registry, never blinks
  Refresh("led_AG_ME", 3);
  window.BlinkLeds(4, true);
  EXPECT_EQ(pLed->state(), 3);
  window.BlinkLeds(3, true);
  EXPECT_EQ(pLed->state(), 1);
  EXPECT_EQ(pLed->colorIndex(), 1);
  window.BlinkLeds(3, false);
  EXPECT_EQ(pLed->colorIndex(), 0);

  // Through the blink clock: the fast phase changes at every 0.2 s tick.
  Refresh("led_AG_ME", 4);
  window.Tick(0.2);
  const int iFirst = pLed->colorIndex();
  window.Tick(0.2);
  EXPECT_NE(pLed->colorIndex(), iFirst);

  // Marked with another delay, or of another class: left alone.
  pLed->setAutoRepeatDelay(100);
  pLed->setState(2);
  window.BlinkLeds(3, true);
  window.BlinkLeds(4, true);
  EXPECT_EQ(pLed->state(), 2);
  pLedSubclass->setAutoRepeat(true);
  pLedSubclass->setAutoRepeatDelay(250);
  window.BlinkLeds(3, true);
  EXPECT_EQ(pLedSubclass->state(), 0);
  EXPECT_EQ(pFast->state(), 0);

  // A lamp that a later binding finds blinks from then on.
  pFast->setText("_led_fast");
  window.BindWidgets();
  Refresh("led_fast", 4);
  window.BlinkLeds(4, true);
  EXPECT_EQ(pFast->state(), 1);
}

}  // namespace

#include "CDataTableWidgetsTest.moc"

TEST(CDataTableWidgetsRegistry, ARefreshSetsExactlyTheWidgetsTheRegistryHolds) {
  // Two plain buttons of one name share one key: the registry keeps the later one, and only it
  // follows the state; numbered kinds keep every widget of the name.
  CTestMainWindow window;
  auto* pFirst = Make<QCheckBox>(window.pPage, "_s_twin");
  auto* pSecond = Make<QCheckBox>(window.pPage, "_s_twin");
  auto* pLed1 = new QZirLED(window.pPage);
  pLed1->setParName("s_twin");
  auto* pLed2 = new QZirLED(window.pPage);
  pLed2->setParName("s_twin");
  window.Start();
  EXPECT_EQ(window.Widgets().FindWidget("CBOX_s_twin"), pSecond);
  window.SS("s_twin", 1, true, false, false, false);
  EXPECT_FALSE(pFirst->isChecked());
  EXPECT_TRUE(pSecond->isChecked());
  EXPECT_EQ(pLed1->state(), 1);
  EXPECT_EQ(pLed2->state(), 1);
  // Plain widgets are left alone when the refresh does not ask for them.
  window.RefreshState("s_twin", 0, false, false, false);
  EXPECT_TRUE(pSecond->isChecked());
  EXPECT_EQ(pLed2->state(), 0);
}
