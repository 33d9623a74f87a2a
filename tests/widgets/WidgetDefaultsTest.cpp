// Every widget's settings after construction, read by property name as the form and Designer do.
#include <gtest/gtest.h>

#include <QFont>
#include <QMetaProperty>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "widgets/QZirEdit.h"
#include "widgets/QZirGauge.h"
#include "widgets/QZirImage.h"
#include "widgets/QZirLED.h"
#include "widgets/QZirLevel.h"
#include "widgets/QZirPushButton.h"
#include "widgets/QZirTextLamp.h"

namespace {

// One check: a property name and the value it must hold; the type of the expected value decides
// how the two are compared.
struct SDefault {
  const char* property;
  QVariant expected;
};

// Reads every property by name through the meta-object; an invalid QVariant means the widget has
// no such property, and ASSERT ends the test there.
void ExpectDefaults(QWidget& widget, const std::vector<SDefault>& defaults) {
  for (const SDefault& d : defaults) {
    SCOPED_TRACE(d.property);
    const QVariant value = widget.property(d.property);
    ASSERT_TRUE(value.isValid()) << "no property " << d.property;
    // A plain literal such as 0 makes an int QVariant, so only literals like 30.0 reach the double
    // comparison; anything that is not a string, double or bool, including enum values, is
    // compared as int.
    if (d.expected.userType() == QMetaType::QString)
      EXPECT_EQ(value.toString(), d.expected.toString());
    else if (d.expected.userType() == QMetaType::Double)
      EXPECT_DOUBLE_EQ(value.toDouble(), d.expected.toDouble());
    else if (d.expected.userType() == QMetaType::Bool)
      EXPECT_EQ(value.toBool(), d.expected.toBool());
    else
      EXPECT_EQ(value.toInt(), d.expected.toInt());
  }
}

}  // namespace

TEST(WidgetDefaults, QZirImageStartsStillWithEmptyNamesAndNoAction) {
  QZirImage image;
  ExpectDefaults(image, {{"parName", ""},
                         {"parNameBt", ""},
                         {"parNameAuto", ""},
                         {"parNameStandBy", ""},
                         {"hint", ""},
                         {"hintDetails", ""},
                         {"hoverBorder", true},
                         {"hoverMarginX", 0},
                         {"hoverMarginY", 0},
                         {"state", 0},
                         {"lightState1", -1},
                         {"lightState2", -1},
                         {"flashingState1", -1},
                         {"flashingState1_2xORColor", 0},
                         {"flashingState1_2xORColor_0", 0},
                         {"flashingState2", -1},
                         {"flashingState2_2xORColor", 0},
                         {"flashingState2_2xORColor_0", 0},
                         {"flashingID", 0},
                         {"flashRate", 500},
                         {"flashOnChange", 0},
                         {"flashOnChangeTime", 4000},
                         {"alignment", int(Qt::AlignHCenter | Qt::AlignVCenter)},
                         {"popupWindowType", int(QZirImage::None)},
                         {"customWidgetName", ""},
                         {"customDetailsWidgetName", ""},
                         {"popupCustomWindowPosX", -1},
                         {"popupCustomWindowPosY", -1},
                         {"popupCustomDetailsPosX", -1},
                         {"popupCustomDetailsPosY", -1},
                         {"popupWindow_StateFrom", -1},
                         {"popupWindow_StateTo", -1}});
  // No picture is set for states 0 and 7 at construction, and hover events are switched on.
  EXPECT_TRUE(image.bitmap0().isNull());
  EXPECT_TRUE(image.bitmap7().isNull());
  EXPECT_TRUE(image.testAttribute(Qt::WA_Hover));
}

// A fresh LED is 15 by 15 pixels, shows state 1, whose colour1 is #ff2020, and does not flash.
TEST(WidgetDefaults, QZirLEDIsASteadyRedDotOfFifteenPixels) {
  QZirLED led;
  ExpectDefaults(led, {{"parName", ""},
                       {"state", 1},
                       {"flashingState1", -1},
                       {"flashingState2", -1},
                       {"flashingID", 0},
                       {"flashRate", 500},
                       {"shape", int(QZirLED::Dot)},
                       {"border", false},
                       {"shiny", false},
                       {"width", 15},
                       {"height", 15},
                       {"color0", "#404040"},
                       {"color1", "#ff2020"},
                       {"color2", "#20ff20"},
                       {"color3", "#2020ff"},
                       {"color4", "#ffff00"}});
}

TEST(WidgetDefaults, QZirPushButtonIsInactiveUnlockedWithADot) {
  QZirPushButton button;
  // Unlike setParName(""), which yields "bt_", "_exe" and "_lock", an untouched button reports all
  // derived names as empty.
  ExpectDefaults(button, {{"parName", ""},
                          {"bt_parName", ""},
                          {"parName_exe", ""},
                          {"parName_lock", ""},
                          {"activeType", int(QZirPushButton::Dot)},
                          {"active", false},
                          {"enabled", true},
                          {"executing", false},
                          {"interlock", false},
                          {"interlockText", false},
                          {"flashingState1", -1},
                          {"flashingState2", -1},
                          {"flashingID", 0},
                          {"flashRate", 500}});
  // Arial at 9 points; the style sheet opens with the interlock rule whose #f6f7fa is the flat
  // colour checked by the lock test, and the icon is not null before any state is set.
  EXPECT_EQ(button.font().family(), "Arial");
  EXPECT_EQ(button.font().pointSize(), 9);
  EXPECT_TRUE(
      button.styleSheet().startsWith("QZirPushButton[interlock=\"true\"]{background-color: #f6f7fa;"));
  EXPECT_FALSE(button.icon().isNull());
}

TEST(WidgetDefaults, QZirTextLampShowsStateZeroOnMagenta) {
  QZirTextLamp lamp;
  // State 0 is shown at once, so the lamp starts with styleSheet_0's magenta background; index 11
  // also exists and has an empty text and a white style.
  ExpectDefaults(lamp, {{"parName", ""},
                        {"margins", 0},
                        {"state", 0},
                        {"frame", false},
                        {"alignment", int(Qt::AlignHCenter | Qt::AlignVCenter)},
                        {"flashingState1", -1},
                        {"flashingState2", -1},
                        {"flashToState", 1},
                        {"flashingID", 0},
                        {"flashRate", 500},
                        {"lightState", -1},
                        {"text_0", ""},
                        {"text_11", ""},
                        {"styleSheet_0", "background-color: rgb(255, 55, 255); color: rgb(0, 0, 0); "},
                        {"styleSheet_1", "background-color: rgb(255, 0, 0); color: rgb(0, 0, 0); "},
                        {"styleSheet_2", "background-color: rgb(255, 255, 255); color: rgb(0, 0, 0); "},
                        {"styleSheet_11", "background-color: rgb(255, 255, 255); color: rgb(0, 0, 0); "}});
  // The lamp is read-only and disabled, so it only displays.
  EXPECT_TRUE(lamp.isReadOnly());
  EXPECT_FALSE(lamp.isEnabled());
  // The shown sheet is index 0's because the state is 0.
  EXPECT_EQ(lamp.styleSheet(), lamp.styleSheet_0());
  EXPECT_EQ(lamp.font().family(), "Arial");
}

TEST(WidgetDefaults, QZirEditIsAnEmptyRightAlignedReadOut) {
  QZirEdit edit;
  // Precision 1, right aligned, frameless, with the "MPa" unit text present but not shown; its
  // style sheet separates the two rules with a newline.
  ExpectDefaults(edit, {{"parName", ""},
                        {"precision", 1},
                        {"frame", false},
                        {"alignment", int(Qt::AlignRight)},
                        {"unitsShow", false},
                        {"unitsWidth", 40},
                        {"unitsText", "MPa"},
                        {"styleSheet", "background-color: rgb(255, 255, 255);\ncolor: rgb(0, 0, 0);"}});
  EXPECT_EQ(edit.text(), "");
  EXPECT_TRUE(edit.isReadOnly());
  EXPECT_FALSE(edit.isEnabled());
  EXPECT_EQ(edit.font().pointSize(), 9);
}

TEST(WidgetDefaults, QZirLevelIsAVerticalBarThirtyPercentFull) {
  QZirLevel level;
  // The same defaults the level test relies on: 30 of a full scale of 100, both alarm limits at
  // -1, vertical, blue on white.
  ExpectDefaults(level, {{"parName", ""},
                         {"level", 30.0},
                         {"level_100Proc", 100.0},
                         {"alarmLowLevel", -1.0},
                         {"alarmHighLevel", -1.0},
                         {"border", false},
                         {"vertical", true},
                         {"colorBG", "#ffffff"},
                         {"alphaBG", false},
                         {"colorFG", "#0000ff"},
                         {"colorAl", "#ff0000"}});
}

TEST(WidgetDefaults, QZirGaugeHasAZeroToHundredScaleOverThreeQuarters) {
  QZirGauge gauge;
  // The scale runs from 0 to 100 over -45 to 225 degrees, the span the scale item test checks,
  // with colour bands ending at 30, 70 and 100.
  ExpectDefaults(gauge, {{"parName", ""},
                         {"width", 250},
                         {"height", 250},
                         {"color0", "transparent"},
                         {"color1", "#009900"},
                         {"color2", "red"},
                         {"colorValueLabel", "black"},
                         {"ArrowColor", "darkBlue"},
                         {"ArrowType", 0},
                         {"ArrowSize", 55},
                         {"state", 0},
                         {"EndAt_color0", 30},
                         {"EndAt_color1", 70},
                         {"EndAt_color2", 100},
                         {"RangeFrom", 0},
                         {"RangeTo", 100},
                         {"DegRangeFrom", -45},
                         {"DegRangeTo", 225},
                         {"Steps_Degrees", 10},
                         {"Steps_Sub", 5},
                         {"Steps_Values", 10},
                         {"Precise", 0},
                         {"DecBy", 1},
                         {"UnitsToBottom", false},
                         {"UnitsString", "RPM"}});
  // The call is qualified with QWidget so it reads the widget's own geometry size.
  EXPECT_EQ(gauge.QWidget::size(), QSize(250, 250));
}

// The widgets' meta-objects list the settings in the order Designer shows them.
TEST(WidgetDefaults, PropertiesOfTheGaugeComeInTheirOrder) {
  // propertyOffset is the index of the first property QZirGauge declares itself, so the check
  // below covers exactly the 28 properties it adds on top of QWidget's, among them its own x, y,
  // width and height.
  const QMetaObject& meta = QZirGauge::staticMetaObject;
  const char* const expected[] = {"parName",
                                  "hint",
                                  "x",
                                  "y",
                                  "width",
                                  "height",
                                  "color0",
                                  "color1",
                                  "color2",
                                  "colorValueLabel",
                                  "ArrowColor",
                                  "ArrowType",
                                  "ArrowSize",
                                  "state",
                                  "EndAt_color0",
                                  "EndAt_color1",
                                  "EndAt_color2",
                                  "RangeFrom",
                                  "RangeTo",
                                  "DegRangeFrom",
                                  "DegRangeTo",
                                  "Steps_Degrees",
                                  "Steps_Sub",
                                  "Steps_Values",
                                  "Precise",
                                  "DecBy",
                                  "UnitsToBottom",
                                  "UnitsString"};
  const int first = meta.propertyOffset();
  // ASSERT keeps the loop below from reading past the declared properties when the counts differ.
  ASSERT_EQ(meta.propertyCount() - first, int(std::size(expected)));
  for (int i = 0; i < int(std::size(expected)); ++i)
    EXPECT_STREQ(meta.property(first + i).name(), expected[i]);
}
