// QZirGauge: the needle drawn at the clamped value, labels, and settings forwarded to the items.
#include <gtest/gtest.h>

#include <QVariant>

#include <cmath>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/QZirGauge.h"
#include "widgets/QcGaugeItems.h"

namespace {

// The needle's default colour by its name, as the gauge reads it.
const QColor kDarkBlue("darkBlue");

// The pixel at distance d from the dial centre, at a scale angle (degrees clockwise from the left).
QColor PixelAtAngle(const QImage& shot, const QPointF& centre, float angle, float d) {
  // Degrees become radians and both offsets are subtracted, so angle 0 lies left of the centre and
  // 90 straight above it: angle 90 at d 30 reads the pixel (124, 94).
  const double a = angle * M_PI / 180;
  return PixelAt(shot, int(std::lround(centre.x() - d * std::cos(a))),
                 int(std::lround(centre.y() - d * std::sin(a))));
}

}  // namespace

TEST(QZirGauge, NeedlePointsAtTheValueAndIsPinnedAtTheScaleEnds) {
  QZirGauge gauge;
  const QPointF centre(124, 124);  // the 250 x 250 dial's centre
  const struct {
    float value;
    float angle;
  } cases[] = {{0, -45}, {50, 90}, {100, 225}, {150, 225}, {-20, -45}};
  for (const auto& c : cases) {
    gauge.setState(c.value);
    QImage shot = Render(gauge);
    // The needle colour must be found within 10 at 30 pixels out, and a quarter turn further on
    // the colour must differ from it by more than 40.
    EXPECT_TRUE(Near(PixelAtAngle(shot, centre, c.angle, 30), kDarkBlue, 10)) << c.value;
    EXPECT_FALSE(Near(PixelAtAngle(shot, centre, c.angle + 90, 30), kDarkBlue, 40)) << c.value;
  }
}

TEST(QZirGauge, ValueAboveTheScaleShowsTheEndWhileTheGetterKeepsIt) {
  QZirGauge gauge;
  gauge.setState(150);
  // The getter and the property keep the unclamped 150, while the label and the needle show the
  // scale end 100.
  EXPECT_FLOAT_EQ(gauge.state(), 150);
  EXPECT_EQ(gauge.property("state").toInt(), 150);
  EXPECT_EQ(gauge.valueLabel()->text(), "100");
  EXPECT_FLOAT_EQ(gauge.needle()->currentValue(), 100);
}

TEST(QZirGauge, DecByDividesTheNumbersAndNamesTheFactor) {
  QZirGauge gauge;
  gauge.setState(55);
  // Divisors of zero and below are ignored: DecBy stays 1 and no factor is named.
  for (int divisor : {0, -3}) {
    gauge.setDecBy(divisor);
    EXPECT_EQ(gauge.DecBy(), 1);
    EXPECT_EQ(gauge.multiplierLabel()->text(), "");
  }
  gauge.setPrecise(1);
  gauge.setDecBy(10);
  EXPECT_EQ(gauge.multiplierLabel()->text(), "x10");
  // With one decimal and divisor 10, the value 55 shows as 55 / 10 = 5.5, and the factor label
  // reads x10.
  EXPECT_EQ(gauge.valueLabel()->text(), "5.5");
  EXPECT_EQ(gauge.scaleNumbers()->divisor(), 10);
}

TEST(QZirGauge, SettersIgnoreStepsAndPrecisionTheyCannotUse) {
  QZirGauge gauge;
  gauge.setDegreesStep1(0);
  gauge.setDegreesStep2(-5);
  gauge.setPrecise(-1);
  // The rejected zero step, negative step and negative precision leave the defaults 10, 5 and 0 in
  // place.
  EXPECT_EQ(gauge.DegreesStep1(), 10);
  EXPECT_FLOAT_EQ(gauge.majorTicks()->tickStep(), 10);
  EXPECT_EQ(gauge.DegreesStep2(), 5);
  EXPECT_EQ(gauge.Precise(), 0);
  gauge.setDegreesStep3(25);
  EXPECT_FLOAT_EQ(gauge.scaleNumbers()->labelStep(), 25);
}

TEST(QZirGauge, NeedleSizeIsClampedByTheNeedleOnly) {
  QZirGauge gauge;
  gauge.setNeedleSize(150);
  EXPECT_EQ(gauge.NeedleSize(), 150);
  // The gauge reports the requested 150, while the needle caps its radius at 100 percent.
  EXPECT_FLOAT_EQ(gauge.needle()->radiusPercent(), 100);
}

TEST(QZirGauge, ArrowTypeSwitchesTheHubBetweenTransparentAndDarkGrey) {
  QZirGauge gauge;
  ASSERT_EQ(gauge.hub()->gradientStops().size(), 1);
  EXPECT_EQ(gauge.hub()->gradientStops()[0].second, QColor(Qt::transparent));
  gauge.setNeedleType(3);
  EXPECT_EQ(gauge.hub()->gradientStops()[0].second, QColor(Qt::darkGray));
  // Needle type 3 also shows as a dark grey pixel at the dial centre.
  EXPECT_TRUE(Near(PixelAt(Render(gauge), 124, 124), QColor(Qt::darkGray), 40));
  gauge.setNeedleType(0);
  EXPECT_EQ(gauge.hub()->gradientStops()[0].second, QColor(Qt::transparent));
}

TEST(QZirGauge, UnitsToBottomSwapsTheLabelsBelowTheCentre) {
  QZirGauge gauge;
  EXPECT_EQ(gauge.unitsLabel()->text(), "RPM");
  EXPECT_FLOAT_EQ(gauge.unitsLabel()->angle(), 90);
  gauge.setUnitsToBottom(true);
  // Moving the units to the bottom turns both labels from angle 90 to 270, at radii of 17 and 27
  // percent.
  EXPECT_FLOAT_EQ(gauge.unitsLabel()->angle(), 270);
  EXPECT_FLOAT_EQ(gauge.multiplierLabel()->angle(), 270);
  EXPECT_FLOAT_EQ(gauge.unitsLabel()->radiusPercent(), 17);
  EXPECT_FLOAT_EQ(gauge.multiplierLabel()->radiusPercent(), 27);
  gauge.setUnitsString("bar");
  EXPECT_EQ(gauge.unitsLabel()->text(), "bar");
}

TEST(QZirGauge, RangeOutOfOrderKeepsTheItemsValidUntilBothEndsAreInOrder) {
  QZirGauge gauge;
  gauge.setRangeFrom(200);  // above the current end: the items keep 0..100
  EXPECT_EQ(gauge.RangeFrom(), 200);
  // The stored start is 200, but the items keep 0..100, so they are not given a start above their
  // end.
  EXPECT_FLOAT_EQ(gauge.needle()->minimumValue(), 0);
  EXPECT_FLOAT_EQ(gauge.needle()->maximumValue(), 100);
  gauge.setRangeTo(400);  // both ends in order again: every item takes 200..400
  for (QcScaleItem* item : std::initializer_list<QcScaleItem*>{
           gauge.majorTicks(), gauge.minorTicks(), gauge.scaleNumbers(), gauge.needle(), gauge.colorBand()}) {
    EXPECT_FLOAT_EQ(item->minimumValue(), 200);
    EXPECT_FLOAT_EQ(item->maximumValue(), 400);
  }
  // The colour band's start follows the range start.
  EXPECT_FLOAT_EQ(gauge.colorBand()->bandStart(), 200);

  gauge.setDegRangeTo(-90);
  // A request of -90 leaves the arc ending at 225, and a value of 300 inside the new range still
  // renders and labels normally.
  EXPECT_FLOAT_EQ(gauge.arcItem()->endAngle(), 225);
  gauge.setState(300);
  Render(gauge);  // still draws
  EXPECT_EQ(gauge.valueLabel()->text(), "300");
}

TEST(QZirGauge, StoredSizeFollowsTheGeometryAndIsAppliedAtPaint) {
  QZirGauge gauge;
  gauge.show();
  gauge.setGeometry(0, 0, 120, 80);
  EXPECT_EQ(gauge.width(), 120);
  EXPECT_EQ(gauge.height(), 80);
  gauge.setWidth(200);
  // setWidth changes only the widget's width and keeps the height of 80 from the geometry.
  EXPECT_EQ(gauge.QWidget::size(), QSize(200, 80));
}

TEST(QZirGauge, ColoursAreStoredByNameAndHandedToTheItems) {
  QZirGauge gauge;
  gauge.setColor1("#123456");
  gauge.setColorArrow("red");
  gauge.setEndAt_color2(120);
  EXPECT_EQ(gauge.color1(), "#123456");
  // The colour name is kept as written and parsed into band 1's colour; the end value for colour 2
  // becomes band 2's upper value, 120.
  EXPECT_EQ(gauge.colorBand()->bands()[1].first, QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(gauge.needle()->needleColor(), QColor(Qt::red));
  EXPECT_FLOAT_EQ(gauge.colorBand()->bands()[2].second, 120);
}
