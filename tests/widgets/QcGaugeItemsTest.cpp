// Gauge drawing items: dial geometry, spans, and what the tick rings and scale numbers draw.
#include <gtest/gtest.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include "widgets/QcGauge.h"
#include "widgets/QcGaugeItems.h"

namespace {

// A paint device that records the lines and texts drawn on it.
class CRecordingEngine : public QPaintEngine {
 public:
  // A paint engine that counts the lines it is given and collects the text of each text item,
  // ignoring every other kind of drawing. Claiming every feature keeps QPainter from emulating any
  // of them.
  CRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  // Adds the number of lines, not the number of calls, so one call with 11 lines counts 11.
  void drawLines(const QLineF* lines, int count) override { m_iLines += count; }
  void drawLines(const QLine* lines, int count) override { m_iLines += count; }
  void drawTextItem(const QPointF&, const QTextItem& item) override { m_texts.append(item.text()); }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  Type type() const override { return QPaintEngine::User; }

  int m_iLines = 0;
  QStringList m_texts;
};

// A 300 by 300 device at 96 dpi, 32-bit depth and pixel ratio 1, whose only engine is the
// recording one.
class CRecordingDevice : public QPaintDevice {
 public:
  // The engine is mutable because paintEngine is const but QPainter needs a modifiable engine.
  QPaintEngine* paintEngine() const override { return &m_engine; }
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return 300;
      case PdmHeight:
        return 300;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // The scaled ratio is expressed in units of devicePixelRatioFScale, so this stands for a
        // ratio of 1.
        return 1 * QPaintDevice::devicePixelRatioFScale();
      default:
        return 1;
    }
  }
  mutable CRecordingEngine m_engine;
};

// Opens a painter on the device, lets the item draw itself and returns the engine, whose counts
// last as long as the device; each case uses a fresh device so counts do not pile up.
template <class TItem>
CRecordingEngine& Draw(TItem* item, CRecordingDevice& device) {
  QPainter painter(&device);
  item->drawItem(&painter);
  return device.m_engine;
}

}  // namespace

// On a 300 by 200 widget the shorter side, 200, gives a 200 by 200 square of radius 100 centred at
// (149, 99); at 50 percent scaledSquare halves it to 100 by 100 around the same centre, hence (99,
// 49).
TEST(QcItem, DialSquareIsTheShorterSideCentredOnTheWidget) {
  QcGauge gauge;
  gauge.resize(300, 200);
  QcArcItem* arc = gauge.createArcItem(50);
  const QRectF square = arc->fitToWidget();
  EXPECT_FLOAT_EQ(QcItem::radiusOf(square), 100);
  EXPECT_EQ(square.size(), QSizeF(200, 200));
  EXPECT_EQ(square.center(), QPointF(149, 99));
  EXPECT_EQ(arc->scaledSquare(50), QRectF(99, 49, 100, 100));
}

// Angles start at the left edge and, with y growing downward, go through the top at 90, the right
// at 180 and the bottom at 270; the tolerance absorbs floating-point rounding in the trigonometry.
TEST(QcItem, PointAtAngleRunsClockwiseFromTheLeft) {
  const QRectF rect(0, 0, 200, 200);
  const struct {
    float angle;
    QPointF point;
  } cases[] = {{0, {0, 100}}, {90, {100, 0}}, {180, {200, 100}}, {270, {100, 200}}};
  for (const auto& c : cases) {
    const QPointF p = QcItem::pointAtAngle(c.angle, rect);
    EXPECT_NEAR(p.x(), c.point.x(), 1e-3) << c.angle;
    EXPECT_NEAR(p.y(), c.point.y(), 1e-3) << c.angle;
  }
}

// A radius of 150 percent is stored as 100, and -3 as 0.
TEST(QcItem, RadiusPercentIsClamped) {
  QcGauge gauge;
  QcLabelItem* label = gauge.createLabelItem(150);
  EXPECT_FLOAT_EQ(label->radiusPercent(), 100);
  label->setRadiusPercent(-3);
  EXPECT_FLOAT_EQ(label->radiusPercent(), 0);
}

// The default span maps values 0 to 100 onto -45 to 225 degrees, so each unit is 2.7 degrees: 50
// gives -45 + 135 = 90. An empty value span or a decreasing angle span is rejected and leaves both
// spans unchanged; after -50 to 50, value 0 is the midpoint and maps to 90.
TEST(QcScaleItem, MapsValuesLinearlyAndRejectsSpansOutOfOrder) {
  QcGauge gauge;
  QcDegreesItem* ticks = gauge.createTickRing(50);
  EXPECT_FLOAT_EQ(ticks->angleOfValue(0), -45);
  EXPECT_FLOAT_EQ(ticks->angleOfValue(50), 90);
  EXPECT_FLOAT_EQ(ticks->angleOfValue(100), 225);

  EXPECT_EQ(ticks->setValueSpan(10, 10), QcItem::InvalidValueSpan);
  EXPECT_EQ(ticks->setAngleSpan(90, 0), QcItem::InvalidAngleSpan);
  EXPECT_FLOAT_EQ(ticks->maximumValue(), 100);
  EXPECT_FLOAT_EQ(ticks->startAngle(), -45);
  EXPECT_EQ(ticks->setValueSpan(-50, 50), QcItem::NoError);
  EXPECT_FLOAT_EQ(ticks->angleOfValue(0), 90);
}

TEST(QcDegreesItem, DrawsOneTickPerStepIncludingBothEnds) {
  QcGauge gauge;
  gauge.resize(300, 300);
  QcDegreesItem* ticks = gauge.createTickRing(60);
  const struct {
    float minimum, maximum, step;
    int lines;
  } cases[] = {{0, 100, 10, 11}, {0, 100, 5, 21}, {-20, 20, 7, 6}};
  for (const auto& c : cases) {
    CRecordingDevice device;
    ticks->setValueSpan(c.minimum, c.maximum);
    ticks->setTickStep(c.step);
    EXPECT_EQ(Draw(ticks, device).m_iLines, c.lines) << c.step;
  }
  ticks->setTickStep(0);  // ignored: a zero step would never end
  // The step from the last case, 7, is still in force.
  EXPECT_FLOAT_EQ(ticks->tickStep(), 7);
}

TEST(QcValuesItem, ScaleNumbersAreDividedByTheDivisor) {
  QcGauge gauge;
  gauge.resize(300, 300);
  QcValuesItem* values = gauge.createValueScale(70);
  // Labels every 100 from 0 to 1000 give 11 numbers, each divided by 10 before it is drawn.
  values->setValueSpan(0, 1000);
  values->setLabelStep(100);
  values->setDivisor(10);
  CRecordingDevice device;
  EXPECT_EQ(Draw(values, device).m_texts,
            QStringList({"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
}

// The span 10 to 90 clamps 3 up to 10, shown as 10 / 4 = 2.5 with one decimal; 1000 clamps to 90,
// shown as 22.5.
TEST(QcNeedleItem, ClampsItsValueAndWritesTheDividedValueIntoItsLabel) {
  QcGauge gauge;
  QcNeedleItem* needle = gauge.createNeedleItem(50);
  QcLabelItem* label = gauge.createLabelItem(40);
  label->setPrecision(1);
  label->setDivisor(4);
  needle->setValueLabel(label);
  needle->setValueSpan(10, 90);
  needle->setCurrentValue(3);
  EXPECT_FLOAT_EQ(needle->currentValue(), 10);
  EXPECT_EQ(label->text(), "2.5");
  needle->setCurrentValue(1000);
  EXPECT_EQ(label->text(), "22.5");
}

// Shape 0 leaves the hub a single transparent gradient stop; shape 4 leaves a single dark grey
// one.
TEST(QcNeedleItem, ShapeZeroMakesTheHubTransparentAndOthersDarkGrey) {
  QcGauge gauge;
  QcNeedleItem* needle = gauge.createNeedleItem(50);
  QcBackgroundItem* hub = gauge.createBackgroundItem(7);
  needle->setHub(hub);
  needle->setNeedleShape(0);
  ASSERT_EQ(hub->gradientStops().size(), 1);
  EXPECT_EQ(hub->gradientStops()[0].second, QColor(Qt::transparent));
  needle->setNeedleShape(4);
  ASSERT_EQ(hub->gradientStops().size(), 1);
  EXPECT_EQ(hub->gradientStops()[0].second, QColor(Qt::darkGray));
}

TEST(QcColorBand, IgnoresBandsItDoesNotHoldAndGradientStopsOutsideZeroToOne) {
  QcGauge gauge;
  QcColorBand* band = gauge.createColorBand(50, Qt::red, Qt::green, Qt::blue, 10, 20, 30);
  // The band holds indexes 0 to 2, so index 3 and index -1 are ignored; index 1 has its end moved
  // from 20 to 25 and band 0 keeps red.
  band->setBandEnd(3, 99);
  band->setBandColor(-1, Qt::black);
  band->setBandEnd(1, 25);
  ASSERT_EQ(band->bands().size(), 3);
  EXPECT_FLOAT_EQ(band->bands()[1].second, 25);
  EXPECT_EQ(band->bands()[0].first, QColor(Qt::red));

  QcBackgroundItem* background = gauge.createBackgroundItem(50);
  // Both stops lie outside 0 to 1; the item is expected to hold two stops after these calls.
  background->addGradientStop(1.5f, Qt::red);
  background->addGradientStop(-0.1f, Qt::red);
  EXPECT_EQ(background->gradientStops().size(), 2);
}
