// QZirTextLamp: text and style per shown index, lamp mode and flashing between two indexes.
#include <gtest/gtest.h>

#include <QTimer>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/QZirTextLamp.h"

namespace {

QTimer* FlashTimer(QZirTextLamp& lamp) { return lamp.findChild<QTimer*>("flashTimer"); }

// A lamp whose index N shows the text "tN" on the style "sN".
void Label(QZirTextLamp& lamp) {
  for (int i = 0; i < QZirTextLamp::kIndexCount; ++i) {
    lamp.setProperty(QString("text_%1").arg(i).toLatin1(), QString("t%1").arg(i));
    lamp.setProperty(QString("styleSheet_%1").arg(i).toLatin1(), QString("s%1").arg(i));
  }
}

}  // namespace

TEST(QZirTextLamp, ShowsTheTextAndStyleOfItsStateAndKeepsThemOutsideTheTable) {
  QZirTextLamp lamp;
  EXPECT_EQ(lamp.text(), "");
  lamp.setText_1("RUN");
  lamp.setState(1);
  EXPECT_EQ(lamp.text(), "RUN");
  EXPECT_EQ(lamp.styleSheet(), "background-color: rgb(255, 0, 0); color: rgb(0, 0, 0); ");
  lamp.setState(12);
  EXPECT_EQ(lamp.text(), "RUN");
  lamp.setState(-1);
  EXPECT_EQ(lamp.text(), "RUN");
  // Writing a text or style of the shown index shows it at once.
  lamp.setState(1);
  lamp.setStyleSheet_1("s1");
  EXPECT_EQ(lamp.styleSheet(), "s1");
}

TEST(QZirTextLamp, LampModeShowsIndexOneForItsStateAndZeroOtherwise) {
  QZirTextLamp lamp;
  Label(lamp);
  lamp.setLightState(5);
  const int cases[][2] = {{5, 1}, {4, 0}, {1, 0}, {0, 0}};
  for (const auto& c : cases) {
    lamp.setState(c[0]);
    EXPECT_EQ(lamp.text(), QString("t%1").arg(c[1])) << c[0];
    EXPECT_EQ(lamp.styleSheet(), QString("s%1").arg(c[1]));
  }
}

TEST(QZirTextLamp, FlashAlternatesFlashToStateAndTheStateUntilAnotherStateStopsIt) {
  QZirTextLamp lamp;
  Label(lamp);
  lamp.setFlashingState1(2);
  lamp.setState(2);
  EXPECT_TRUE(FlashTimer(lamp)->isActive());
  EXPECT_EQ(FlashTimer(lamp)->interval(), 500);
  std::vector<QString> shown;
  for (int i = 0; i < 3; ++i) {
    lamp.toggleFlashing();
    shown.push_back(lamp.text());
  }
  EXPECT_EQ(shown, (std::vector<QString>{"t1", "t2", "t1"}));
  lamp.setState(3);
  EXPECT_FALSE(FlashTimer(lamp)->isActive());
  EXPECT_EQ(lamp.text(), "t3");
}

TEST(QZirTextLamp, FlashingTheFlashToStateItselfShowsNoChange) {
  QZirTextLamp lamp;
  Label(lamp);
  lamp.setFlashingState2(1);
  lamp.setState(1);
  EXPECT_TRUE(FlashTimer(lamp)->isActive());
  lamp.toggleFlashing();
  EXPECT_EQ(lamp.text(), "t1");
  lamp.toggleFlashing();
  EXPECT_EQ(lamp.text(), "t1");
}

TEST(QZirTextLamp, LampWhoseFlashEndsShowsItsSteadyLampIndex) {
  QZirTextLamp lamp;
  Label(lamp);
  lamp.setLightState(5);
  lamp.setState(5);
  EXPECT_EQ(lamp.text(), "t1");
  lamp.startFlashing();
  lamp.toggleFlashing();  // the flash alternates flashToState 1 with the state value's own index
  EXPECT_EQ(lamp.text(), "t5");
  lamp.stopFlashing();
  EXPECT_EQ(lamp.text(), "t1");
}

TEST(QZirTextLamp, MarginsSetTheLeftAndRightTextMargins) {
  QZirTextLamp lamp;
  lamp.setMargins(4);
  EXPECT_EQ(lamp.textMargins(), QMargins(4, 0, 4, 0));
  // The textMargins property reads and writes through the meta-object, as Designer uses it.
  const QVariant value = lamp.property("textMargins");
  ASSERT_TRUE(value.isValid());
  EXPECT_STREQ(value.typeName(), "QMargins");
  QZirTextLamp other;
  EXPECT_TRUE(other.setProperty("textMargins", value));
  EXPECT_EQ(other.textMargins(), QMargins(4, 0, 4, 0));
}

// A state whose style and text are shown already is not polished again; another state is.
TEST(QZirTextLamp, TheStateShownSetAgainLeavesTheLampUntouched) {
  QZirTextLamp lamp;
  Label(lamp);
  lamp.setState(2);
  lamp.ensurePolished();  // a sheet set on a widget never polished is only kept for later
  CStyleChangeCounter styleChanges(lamp);
  lamp.setState(2);
  EXPECT_EQ(styleChanges.Count(), 0);
  lamp.setState(3);
  EXPECT_GT(styleChanges.Count(), 0);
  EXPECT_EQ(lamp.styleSheet(), "s3");
}
