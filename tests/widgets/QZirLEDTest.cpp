// QZirLED: colours drawn per state and shape, and the flashing table.
#include <gtest/gtest.h>

#include <QTimer>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/QZirLED.h"

namespace {
// Finds the flash timer by its object name.
QTimer* FlashTimer(QZirLED& led) { return led.findChild<QTimer*>("flashTimer"); }
}  // namespace

TEST(QZirLED, NewLedIsARedDotDrawnInsideFifteenPixels) {
  QZirLED led;
  QImage shot = Render(led);
  EXPECT_EQ(led.QWidget::size(), QSize(15, 15));
  // A new LED is 15 x 15 and is red at the centre and one pixel in from the left. The corner lies
  // outside the ellipse, and column 0 is the one-pixel inset.
  EXPECT_EQ(PixelAt(shot, 7, 7), QColor(255, 32, 32));
  EXPECT_EQ(PixelAt(shot, 1, 7), QColor(255, 32, 32));
  EXPECT_NE(PixelAt(shot, 0, 0), QColor(255, 32, 32));  // outside the ellipse
  EXPECT_NE(PixelAt(shot, 0, 7), QColor(255, 32, 32));  // the one-pixel inset
}

TEST(QZirLED, ColoursFollowTheStateAndUnknownStatesDrawColourZero) {
  QZirLED led;
  led.setColor3("#102030");
  const struct {
    int state;
    QColor colour;
  } cases[] = {{0, QColor(64, 64, 64)}, {1, QColor(255, 32, 32)}, {2, QColor(32, 255, 32)},
               {3, QColor(16, 32, 48)}, {4, QColor(255, 255, 0)}, {9, QColor(64, 64, 64)},
               {-1, QColor(64, 64, 64)}};
  for (const auto& c : cases) {
    led.setState(c.state);
    QImage shot = Render(led);
    EXPECT_EQ(PixelAt(shot, 7, 7), c.colour) << c.state;
    EXPECT_EQ(PixelAt(shot, 7, 1), c.colour) << c.state;  // the outline has the fill's colour
  }
  EXPECT_EQ(led.color3(), "#102030");
  // An unknown colour name is ignored, and the previous one is kept.
  led.setColor3("no-such-colour");
  EXPECT_EQ(led.color3(), "#102030");
}

TEST(QZirLED, RectangleWithBorderIsOutlinedInBlack) {
  QZirLED led;
  led.setShape(QZirLED::Rectangle);
  led.setBorder(true);
  led.setDiameter(20);
  led.setHeight(10);
  QImage shot = Render(led);
  // For a rectangle the diameter gives the width and setHeight the height: 20 x 10.
  EXPECT_EQ(led.QWidget::size(), QSize(20, 10));
  // Comparing by rgb() leaves alpha out of the check.
  EXPECT_EQ(PixelAt(shot, 0, 0).rgb(), QColor(0, 0, 0).rgb());
  EXPECT_EQ(PixelAt(shot, 10, 5), QColor(255, 32, 32));
}

TEST(QZirLED, ShinyFadesFromWhiteToTheStateColourOrStaysWhite) {
  QZirLED led;
  led.setDiameter(40);
  led.setHeight(40);
  led.setShiny(true);
  led.setState(0);
  QImage shot = Render(led);
  // Shiny at state 0 fades from near white at the focal point to near black at the rim, while
  // state 7 draws white at both points.
  EXPECT_TRUE(Near(PixelAt(shot, 16, 16), Qt::white, 20));  // the focal point
  EXPECT_TRUE(Near(PixelAt(shot, 36, 20), Qt::black, 40));  // near the rim
  led.setState(7);
  shot = Render(led);
  EXPECT_EQ(PixelAt(shot, 16, 16), QColor(Qt::white));
  EXPECT_EQ(PixelAt(shot, 36, 20), QColor(Qt::white));
}

struct SLedFlashCase {
  int state;
  int expectedMode, expectedInterval;
};

TEST(QZirLED, FlashingStatesSelectModeAndInterval) {
  QZirLED led;
  led.setFlashingState1(1);
  led.setFlashingState2(3);
  // State 1 matches the first flashing state and gives mode 1 at 500 ms, state 3 matches the
  // second and gives mode 2 at 250 ms, and state 2 stops the timer.
  const SLedFlashCase cases[] = {{1, 1, 500}, {3, 2, 250}, {2, 0, 0}};
  for (const SLedFlashCase& c : cases) {
    led.setState(c.state);
    EXPECT_EQ(led.flashing(), c.expectedMode) << c.state;
    EXPECT_EQ(FlashTimer(led)->isActive(), c.expectedInterval > 0) << c.state;
    if (c.expectedInterval > 0) {
      EXPECT_EQ(FlashTimer(led)->interval(), c.expectedInterval);
    }
  }
  // Without a first flashing state the second alone does nothing.
  led.setFlashingState1(-1);
  led.setState(3);
  EXPECT_EQ(led.flashing(), 0);
  EXPECT_FALSE(FlashTimer(led)->isActive());
}

TEST(QZirLED, FlashAlternatesStateColourAndColourZero) {
  QZirLED led;
  led.setState(3);
  led.startFlashing();
  std::vector<QColor> shown;
  for (int i = 0; i < 3; ++i) {
    // Each toggle flips between colour 0's grey and state 3's default blue (32, 32, 255), starting
    // with grey.
    led.toggleState();
    shown.push_back(PixelAt(Render(led), 7, 7));
  }
  EXPECT_EQ(shown, (std::vector<QColor>{QColor(64, 64, 64), QColor(32, 32, 255), QColor(64, 64, 64)}));
  led.stopFlashing();
  // Stopping shows the state colour again and stops the timer.
  EXPECT_EQ(PixelAt(Render(led), 7, 7), QColor(32, 32, 255));
  EXPECT_FALSE(FlashTimer(led)->isActive());
}
