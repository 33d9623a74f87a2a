// QZirLevel: clamping, the filled and empty parts in both directions, and the alarm colour.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/QZirLevel.h"

namespace {
// Expected pixel colours: blue is the default filled part, red the alarm colour and white the
// default empty part, matching colorFG, colorAl and colorBG in the defaults test.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
}  // namespace

TEST(QZirLevel, SettersClampTheLevelAndNeverStoreAZeroFullScale) {
  QZirLevel level;
  // Each pair is {value passed to setLevel, value read back}: 130 is clamped to the default full
  // scale of 100, -5 to 0, and 55.5 is kept.
  const double cases[][2] = {{130, 100}, {-5, 0}, {55.5, 55.5}};
  for (const auto& c : cases) {
    level.setLevel(c[0]);
    EXPECT_DOUBLE_EQ(level.level(), c[1]);
  }
  // A NaN level is not stored, so the previous 55.5 still reads back.
  level.setLevel(std::nan(""));
  EXPECT_DOUBLE_EQ(level.level(), 55.5);
  // A zero full scale reads back as 100 rather than 0, while a small positive one such as 2.5 is
  // kept as given.
  level.setLevel_100Proc(0);
  EXPECT_DOUBLE_EQ(level.level_100Proc(), 100);
  level.setLevel_100Proc(2.5);
  EXPECT_DOUBLE_EQ(level.level_100Proc(), 2.5);
}

TEST(QZirLevel, NewBarIsThirtyPercentBlueOnWhiteFromTheBottom) {
  QZirLevel level;
  // With the default level of 30 on a 100-pixel-high bar, rows 70 to 99 are filled and rows 0 to
  // 69 are empty, so rows 69 and 70 sit on either side of the edge.
  level.resize(20, 100);
  QImage shot = Render(level);
  EXPECT_EQ(PixelAt(shot, 10, 69), kWhite);
  EXPECT_EQ(PixelAt(shot, 10, 70), kBlue);
  EXPECT_EQ(PixelAt(shot, 0, 99), kBlue);
  EXPECT_EQ(PixelAt(shot, 19, 0), kWhite);
}

TEST(QZirLevel, HorizontalBarFillsFromTheLeft) {
  QZirLevel level;
  level.resize(100, 20);
  level.setVertical(false);
  level.setLevel(40);
  QImage shot = Render(level);
  // Forty percent of 100 columns fills columns 0 to 39; columns 38 and 41 stay clear of the edge
  // pixel itself.
  EXPECT_EQ(PixelAt(shot, 38, 10), kBlue);
  EXPECT_EQ(PixelAt(shot, 41, 10), kWhite);
  EXPECT_EQ(PixelAt(shot, 99, 19), kWhite);
}

struct SAlarmCase {
  double low, high, level;
  bool red;
};

TEST(QZirLevel, FilledPartTurnsRedAtOrBeyondALimit) {
  // Each case is {low limit, high limit, level, expect red}; -1 disables a limit. The high limit
  // 80 turns red at exactly 80 but not at 79.9, the low limit 20 at exactly 20 but not at 20.1,
  // and with both limits off even a full bar stays blue.
  const SAlarmCase cases[] = {{-1, 80, 80, true},    {-1, 80, 79.9, false}, {20, -1, 20, true},
                              {20, -1, 20.1, false}, {-1, -1, 50, false},   {-1, -1, 100, false}};
  for (const SAlarmCase& c : cases) {
    QZirLevel level;
    level.resize(20, 100);
    level.setAlarmLowLevel(c.low);
    level.setAlarmHighLevel(c.high);
    level.setLevel(c.level);
    // The bottom row, 99, lies inside the filled part for every level used here, so it shows the
    // fill colour.
    EXPECT_EQ(PixelAt(Render(level), 10, 99), c.red ? kRed : kBlue)
        << c.low << " " << c.high << " " << c.level;
  }
}

// Turning on setAlpha0 alone still draws white; only the following setColor0 lets the parent's
// green window colour show through the empty part, while the filled part stays blue.
TEST(QZirLevel, TransparentBackgroundTakesEffectAtTheNextColourWrite) {
  QWidget form;
  form.resize(20, 100);
  form.setAutoFillBackground(true);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0, 128, 0));
  form.setPalette(palette);
  // The form is the parent, so it deletes the level when the test ends.
  QZirLevel* level = new QZirLevel(&form);
  level->setGeometry(0, 0, 20, 100);
  level->setAlpha0(true);
  EXPECT_EQ(PixelAt(form.grab().toImage(), 10, 10), kWhite);
  level->setColor0("#ffffff");
  EXPECT_EQ(PixelAt(form.grab().toImage(), 10, 10), QColor(0, 128, 0));
  EXPECT_EQ(PixelAt(form.grab().toImage(), 10, 90), kBlue);
}

TEST(QZirLevel, BorderOutlinesTheFillInBlackAndAFullBarDrawsNoEmptyPart) {
  QZirLevel level;
  level.resize(20, 100);
  level.setBorder(true);
  level.setColor0("#00ff00");
  level.setLevel(50);
  QImage shot = Render(level);
  // At level 50 rows 50 to 99 are filled: column 0 of row 75 is the black border, its centre is
  // blue, and row 20 in the empty part has the colour0 green.
  EXPECT_EQ(PixelAt(shot, 0, 75), QColor(0, 0, 0));
  EXPECT_EQ(PixelAt(shot, 10, 75), kBlue);
  EXPECT_EQ(PixelAt(shot, 10, 20), QColor(0, 255, 0));
  // At a full level row 20 is filled blue rather than green, while column 0 still shows the black
  // border.
  level.setLevel(100);
  shot = Render(level);
  EXPECT_EQ(PixelAt(shot, 10, 20), kBlue);
  EXPECT_EQ(PixelAt(shot, 0, 20), QColor(0, 0, 0));
}
