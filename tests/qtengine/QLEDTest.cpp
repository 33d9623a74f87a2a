// QLED: the indicator's colour per state and colour index, and a lamp that cannot be checked.
#include <gtest/gtest.h>

#include <QStyleOptionButton>
#include <QTest>

#include "qtengine/QLED.h"

namespace {

// The colour at the centre of the radio indicator, as the style draws it.
QColor IndicatorColour(QLED& led) {
  QStyleOptionButton option;
  option.initFrom(&led);
  const QRect indicator = led.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &led);
  const QImage shot = led.grab().toImage();
  return shot.pixelColor(indicator.center());
}

}  // namespace

TEST(QLED, NewLampIsBlackAndCannotBeCheckedByClicking) {
  QLED led;
  led.resize(20, 20);
  EXPECT_EQ(IndicatorColour(led), QColor(Qt::black));
  EXPECT_EQ(led.state(), 0);
  QTest::mouseClick(&led, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_FALSE(led.isChecked());
}

TEST(QLED, StatesZeroToTwoPaintTheirColourAndOtherStatesAreOnlyStored) {
  QLED led;
  led.resize(20, 20);
  const struct {
    int state;
    QColor colour;
  } cases[] = {{2, Qt::yellow}, {3, Qt::yellow}, {1, Qt::green},
               {7, Qt::green},  {-1, Qt::green}, {0, Qt::black}};
  for (const auto& c : cases) {
    led.setState(c.state);
    EXPECT_EQ(led.state(), c.state);
    EXPECT_EQ(IndicatorColour(led), c.colour) << c.state;
  }
}

TEST(QLED, ColourIndexRepaintsWithoutChangingTheState) {
  QLED led;
  led.resize(20, 20);
  led.setState(4);
  led.setColorIndex(1);
  EXPECT_EQ(IndicatorColour(led), QColor(Qt::green));
  EXPECT_EQ(led.state(), 4);
  EXPECT_EQ(led.palette().color(QPalette::Base), QColor(Qt::green));
}
