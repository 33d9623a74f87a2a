// Drawing items of a dial: arc, tick rings, colour band, scale numbers, labels, needle and hub.
#include "widgets/QcGaugeItems.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A single-line text centred on a point.
void DrawCentredText(QPainter* painter, const QPointF& centre, const QString& text) {
  // Measures with the painter's current font, so callers must set the font first.
  QRectF box = painter->fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, text);
  box.moveCenter(centre);
  painter->drawText(box, Qt::TextSingleLine, text);
}

// Scale values from minimum to maximum in steps; stops when a step no longer advances.
template <class TVisit>
void ForEachScaleValue(float minimum, float maximum, float step, TVisit visit) {
  // The maximum is included when the steps reach it exactly, so 0 to 100 in steps of 10 visits 11
  // values.
  for (float v = minimum; v <= maximum;) {
    visit(v);
    const float next = v + step;
    // Keeps a zero, negative or NaN step, or one too small to change a large float, from looping
    // forever.
    if (!(next > v)) break;
    v = next;
  }
}

}  // namespace

// --- QcItem -------------------------------------------------------------------------------------

QcItem::QcItem(QObject* parent) : QObject(parent), m_pParentWidget(qobject_cast<QWidget*>(parent)) {}

void QcItem::setRadiusPercent(float percent) {
  m_fRadiusPercent = percent > 100.0f ? 100.0f : (percent < 0.0f ? 0.0f : percent);
  requestRepaint();
}

void QcItem::requestRepaint() {
  // Only a parent widget can be repainted; under any other kind of parent this does nothing.
  if (m_pParentWidget) m_pParentWidget->update();
}

// Caches the largest square centred in the parent, which scaledSquare and square() read later, so
// each drawItem calls this first. A 200 by 100 widget gives a 100 by 100 square. Without a parent
// widget the cached square comes back unchanged.
QRectF QcItem::fitToWidget() {
  if (!m_pParentWidget) return m_square;
  QRectF rect(m_pParentWidget->rect());
  const float r = radiusOf(rect);
  rect.setWidth(2 * r);
  rect.setHeight(2 * r);
  rect.moveCenter(QPointF(m_pParentWidget->rect().center()));
  m_square = rect;
  return m_square;
}

float QcItem::radiusOf(const QRectF& rect) {
  return rect.height() > rect.width() ? float(rect.width() / 2) : float(rect.height() / 2);
}

// Shrinks the cached square evenly on all sides. At radius 50 and 80 percent, each side moves in
// by 10, leaving an 80 by 80 square.
QRectF QcItem::scaledSquare(float percent) const {
  const float r = radiusOf(m_square);
  const float d = r - r * percent / 100;
  return m_square.adjusted(d, d, -d, -d);
}

// Angle 0 is the left end of the circle and angles grow clockwise on screen: 90 is the top and 180
// the right end. This holds because both offsets are subtracted and screen y grows downward.
QPointF QcItem::pointAtAngle(float degrees, const QRectF& rect) {
  const float r = radiusOf(rect);
  const double a = degrees * kPi / 180;
  return QPointF(rect.center().x() - r * std::cos(a), rect.center().y() - r * std::sin(a));
}

// --- QcScaleItem --------------------------------------------------------------------------------

QcScaleItem::QcScaleItem(QObject* parent) : QcItem(parent) {}

QcItem::Error QcScaleItem::setValueSpan(float minimum, float maximum) {
  // The negated test also rejects NaN. On error the old span stays, so angleOfValue never divides
  // by zero.
  if (!(maximum > minimum)) return InvalidValueSpan;
  m_fMinimum = minimum;
  m_fMaximum = maximum;
  return NoError;
}

QcItem::Error QcScaleItem::setAngleSpan(float start, float end) {
  if (!(end > start)) return InvalidAngleSpan;
  m_fStartAngle = start;
  m_fEndAngle = end;
  return NoError;
}

// A linear map from value to angle: values 0 to 100 on angles 0 to 180 give k = 1.8, so 50 lands
// on 90, the top.
float QcScaleItem::angleOfValue(float value) const {
  const float k = (m_fEndAngle - m_fStartAngle) / (m_fMaximum - m_fMinimum);
  const float b = m_fStartAngle - m_fMinimum * k;
  return k * value + b;
}

// --- QcBackgroundItem ---------------------------------------------------------------------------

QcBackgroundItem::QcBackgroundItem(QObject* parent) : QcItem(parent) {
  setRadiusPercent(88);
  m_stops.append({0.4f, Qt::darkGray});
  m_stops.append({0.8f, Qt::black});
}

void QcBackgroundItem::addGradientStop(float position, const QColor& color) {
  if (position < 0 || position > 1) return;
  m_stops.append({position, color});
  requestRepaint();
}

void QcBackgroundItem::drawItem(QPainter* painter) {
  const QRectF full = fitToWidget();
  // The gradient runs diagonally across the full square while the disc fills only the scaled one,
  // so a smaller radius shows only the middle of the gradient.
  QLinearGradient gradient(full.topLeft(), full.bottomRight());
  for (const auto& stop : m_stops) gradient.setColorAt(stop.first, stop.second);
  painter->setBrush(gradient);
  painter->setPen(Qt::NoPen);
  painter->drawEllipse(scaledSquare(radiusPercent()));
}

// --- QcLabelItem --------------------------------------------------------------------------------

QcLabelItem::QcLabelItem(QObject* parent) : QcItem(parent) { setRadiusPercent(50); }

void QcLabelItem::setAngle(float degrees) {
  m_fAngle = degrees;
  requestRepaint();
}

// Pass repaint as false when the caller requests its own repaint, as setCurrentValue does.
void QcLabelItem::setText(const QString& text, bool repaint) {
  m_sText = text;
  if (repaint) requestRepaint();
}

void QcLabelItem::setColor(const QColor& color) {
  m_color = color;
  requestRepaint();
}

void QcLabelItem::setFontShrink(int shrink) {
  m_iFontShrink = shrink;
  requestRepaint();
}

void QcLabelItem::setDivisor(int divisor) {
  if (divisor > 0) m_iDivisor = divisor;
}

void QcLabelItem::drawItem(QPainter* painter) {
  const QRectF full = fitToWidget();
  const float R = radiusOf(full);
  QFont font("Meiryo UI", 10, QFont::Bold, false);
  // The font scales with the gauge: radius 100 with shrink 0 gives 10 points, and a larger shrink
  // gives a smaller font. A shrink of -10 would divide by zero, and any result below 1 becomes 1.
  const int denominator = m_iFontShrink + 10;
  const int pointSize = denominator != 0 ? int(R / denominator) : 1;
  font.setPointSize(pointSize > 0 ? pointSize : 1);
  painter->setFont(font);
  painter->setPen(m_color);
  DrawCentredText(painter, pointAtAngle(m_fAngle, scaledSquare(radiusPercent())), m_sText);
}

// --- QcArcItem ----------------------------------------------------------------------------------

QcArcItem::QcArcItem(QObject* parent) : QcScaleItem(parent) { setRadiusPercent(80); }

void QcArcItem::drawItem(QPainter* painter) {
  fitToWidget();
  const QRectF rect = scaledSquare(radiusPercent());
  const float r = radiusOf(rect);
  QPen pen;
  pen.setColor(m_color);
  pen.setWidthF(r / 40);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // Qt angles are sixteenths of a degree, counter-clockwise from 3 o'clock. Adding 180 and
  // negating converts the item's clockwise-from-left angles, so start 0 begins at 9 o'clock and
  // the negative span sweeps clockwise.
  painter->drawArc(rect, int((startAngle() + 180) * -16), int((endAngle() - startAngle()) * -16));
}

// --- QcColorBand --------------------------------------------------------------------------------

QcColorBand::QcColorBand(QObject* parent) : QcScaleItem(parent) { setRadiusPercent(50); }

void QcColorBand::setBandColor(int index, const QColor& color) {
  if (index >= 0 && index < m_bands.size()) m_bands[index].first = color;
}

void QcColorBand::setBandEnd(int index, float value) {
  if (index >= 0 && index < m_bands.size()) m_bands[index].second = value;
}

void QcColorBand::drawItem(QPainter* painter) {
  const QRectF full = fitToWidget();
  const float R = radiusOf(full);
  QPen pen;
  pen.setCapStyle(Qt::FlatCap);
  // Band width follows the full square, not radiusPercent. Flat caps keep neighbouring bands from
  // overlapping at their joints.
  pen.setWidthF(R / 20);
  painter->setBrush(Qt::NoBrush);

  const QRectF rect = scaledSquare(radiusPercent());
  float a = angleOfValue(m_fBandStart);
  for (int i = 0; i < m_bands.size(); ++i) {
    // Example: with values 0 to 100 on 0 to 180 degrees and band ends 30, 70 and 100, the spans
    // are 54, 72 and 54 degrees.
    const float from = i == 0 ? minimumValue() : m_bands[i - 1].second;
    const float span = angleOfValue(m_bands[i].second) - angleOfValue(from);
    QPainterPath path;
    // arcMoveTo and arcTo measure counter-clockwise from 3 o'clock, so 180 - a converts the angle,
    // and the negative span draws clockwise like the scale.
    path.arcMoveTo(rect, 180 - a);
    path.arcTo(rect, 180 - a, -span);
    a += span;
    pen.setColor(m_bands[i].first);
    painter->setPen(pen);
    painter->drawPath(path);
  }
}

// --- QcDegreesItem ------------------------------------------------------------------------------

QcDegreesItem::QcDegreesItem(QObject* parent) : QcScaleItem(parent) { setRadiusPercent(90); }

void QcDegreesItem::setTickStep(float step) {
  if (!(step > 0)) return;
  m_fTickStep = step;
  requestRepaint();
}

void QcDegreesItem::setMinorTicks(bool minor) {
  m_bMinor = minor;
  requestRepaint();
}

void QcDegreesItem::drawItem(QPainter* painter) {
  fitToWidget();
  const QRectF rect = scaledSquare(radiusPercent());
  const float r = radiusOf(rect);
  painter->setPen(m_color);
  ForEachScaleValue(minimumValue(), maximumValue(), m_fTickStep, [&](float v) {
    const QPointF p = pointAtAngle(angleOfValue(v), rect);
    QPainterPath path;
    path.moveTo(p);
    path.lineTo(rect.center());
    QPen pen(m_color);
    if (!m_bMinor) pen.setWidthF(r / 25);
    painter->setPen(pen);
    // Each tick covers the stretch from 3 to 13 percent of the way in from the circle towards the
    // centre; on radius 100 that is 97 to 87.
    painter->drawLine(path.pointAtPercent(0.03), path.pointAtPercent(0.13));
  });
}

// --- QcValuesItem -------------------------------------------------------------------------------

QcValuesItem::QcValuesItem(QObject* parent) : QcScaleItem(parent) { setRadiusPercent(70); }

void QcValuesItem::setLabelStep(float step) {
  if (step > 0) m_fLabelStep = step;
}

void QcValuesItem::setDivisor(int divisor) {
  if (divisor > 0) m_iDivisor = divisor;
}

void QcValuesItem::drawItem(QPainter* painter) {
  const QRectF full = fitToWidget();
  // The font is 8 percent of the radius of the 99 percent square, so a full radius of 100 gives 99
  // and 7.92 points.
  const float r = radiusOf(scaledSquare(99));
  QFont font("Meiryo UI", 10, QFont::Normal, false);
  font.setPointSizeF(r * 0.08 > 0 ? r * 0.08 : 1);
  painter->setFont(font);
  painter->setPen(m_color);
  ForEachScaleValue(minimumValue(), maximumValue(), m_fLabelStep, [&](float v) {
    const QPointF p = pointAtAngle(angleOfValue(v), full);
    // Divides before formatting with up to 6 significant digits, so 1500 with divisor 1000 shows
    // 1.5.
    const QString text = QString::number(v / m_iDivisor, 'g', 6);
    QPainterPath path;
    path.moveTo(p);
    path.lineTo(full.center());
    // The point lies 1 - radiusPercent/100 of the way in from the edge, so at 70 percent the
    // labels sit at 70 percent of the full radius.
    DrawCentredText(painter, path.pointAtPercent(1 - radiusPercent() / 100), text);
  });
}

// --- QcNeedleItem -------------------------------------------------------------------------------

QcNeedleItem::QcNeedleItem(QObject* parent) : QcScaleItem(parent) { setRadiusPercent(50); }

void QcNeedleItem::setCurrentValue(float value) {
  if (value < minimumValue())
    m_fCurrentValue = minimumValue();
  else if (value > maximumValue())
    m_fCurrentValue = maximumValue();
  else
    m_fCurrentValue = value;
  if (m_pValueLabel)
    m_pValueLabel->setText(
        QString::number(m_fCurrentValue / m_pValueLabel->divisor(), 'f', m_pValueLabel->precision()), false);
  requestRepaint();
}

void QcNeedleItem::setNeedleShape(int shape) {
  m_iShape = shape;
  if (m_pHub) {
    // Shape 0 draws its own disc, so its hub stays invisible.
    m_pHub->clearGradientStops();
    m_pHub->addGradientStop(1.0f, shape == SlimNeedle ? QColor(Qt::transparent) : QColor(Qt::darkGray));
  }
  requestRepaint();
}

void QcNeedleItem::setNeedleColor(const QColor& color) {
  m_color = color;
  requestRepaint();
}

void QcNeedleItem::setValueLabel(QcLabelItem* label) {
  m_pValueLabel = label;
  requestRepaint();
}

// Builds the needle in local coordinates with the tip at (0, r) and the pivot at the origin, and
// drawItem rotates it into place. For the slim needle with r 100 and width divisor 20, the base
// spans -5 to 5.
void QcNeedleItem::buildPolygon(float r) {
  const float w = m_fWidthDivisor;
  switch (m_iShape) {
    case SlimNeedle:
      m_polygon = QPolygonF({QPointF(0, r), QPointF(-r / w, 0), QPointF(r / w, 0)});
      break;
    case KiteNeedle:
      m_polygon =
          QPolygonF({QPointF(0, 0), QPointF(-r / 20, r / 20), QPointF(0, r), QPointF(r / 20, r / 20)});
      break;
    case ThinNeedle:
      m_polygon = QPolygonF({QPointF(0, r), QPointF(-r / 40, 0), QPointF(r / 40, 0)});
      break;
    case TailNeedle:
      m_polygon = QPolygonF({QPointF(0, r), QPointF(-r / 40, 0), QPointF(-r / 15, -r / 5),
                             QPointF(r / 15, -r / 5), QPointF(r / 40, 0)});
      break;
    case ArrowHeadNeedle:
      m_polygon = QPolygonF({QPointF(0, r), QPointF(-r / 20, 0.85 * r), QPointF(r / 20, 0.85 * r)});
      break;
    case DoubleEndedNeedle:
      m_polygon = QPolygonF({QPointF(0, r), QPointF(-r / 15, 0), QPointF(0, -r), QPointF(r / 15, 0)});
      break;
    default:
      break;  // an unknown shape draws the last polygon built
  }
}

void QcNeedleItem::drawItem(QPainter* painter) {
  fitToWidget();
  const QRectF rect = scaledSquare(radiusPercent());
  const float r = radiusOf(rect);

  painter->save();
  painter->translate(rect.center());
  // Adding 90 turns the local +y axis, where the tip lies, onto the direction pointAtAngle uses
  // for the same angle, so the tip points at the value on the scale.
  painter->rotate(angleOfValue(m_fCurrentValue) + 90);
  painter->setBrush(m_color);
  painter->setPen(Qt::NoPen);
  buildPolygon(r);
  // The double-ended needle gets a gradient along its first edge, from the tip to the left flank,
  // in place of the flat colour.
  if (m_iShape == DoubleEndedNeedle && m_polygon.size() >= 2) {
    QLinearGradient gradient(m_polygon[0], m_polygon[1]);
    gradient.setColorAt(0.9, Qt::red);
    gradient.setColorAt(1.0, Qt::blue);
    painter->setBrush(gradient);
  }
  painter->drawConvexPolygon(m_polygon);
  painter->restore();

  // Drawn after restore, in unrotated coordinates: a disc over the pivot, of radius r divided by
  // the width divisor, rounded down to whole pixels.
  if (m_iShape == SlimNeedle) {
    painter->save();
    painter->setBrush(m_color);
    painter->setPen(Qt::NoPen);
    const int h = int(r / m_fWidthDivisor);
    const QPointF c = square().center();
    painter->drawEllipse(QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h));
    painter->restore();
  }
}
