// QZirGauge: round gauge showing one analogue plant value on a scale with bands and a needle.
#include "widgets/QZirGauge.h"

#include <QPainter>
#include <QResizeEvent>

#include "widgets/QcGaugeItems.h"

namespace {
QColor NamedColor(const QString& name) {
  QColor color;
  color.setNamedColor(name);
  return color;
}
}  // namespace

QZirGauge::QZirGauge() : QZirGauge(nullptr) {}

QZirGauge::QZirGauge(QWidget* parent) : QcGauge(parent) {
  // The colour strings must become QColor values before buildItems, which hands them to the band,
  // the value label and the needle.
  m_color0 = NamedColor(m_sColor0);
  m_color1 = NamedColor(m_sColor1);
  m_color2 = NamedColor(m_sColor2);
  m_colorValueLabel = NamedColor(m_sColorValueLabel);
  m_colorArrow = NamedColor(m_sColorArrow);
  buildItems();
  // The drawing size is the widget's size from the start, so a pending resize does not undo it.
  resize(m_iWidth, m_iHeight);
}

QZirGauge::~QZirGauge() = default;

void QZirGauge::buildItems() {
  m_pArc = createArcItem(55);
  m_pArc->setAngleSpan(m_iDegRangeFrom, m_iDegRangeTo);

  m_pMajorTicks = createTickRing(65);
  m_pMajorTicks->setValueSpan(m_iRangeFrom, m_iRangeTo);
  m_pMajorTicks->setAngleSpan(m_iDegRangeFrom, m_iDegRangeTo);
  m_pMajorTicks->setTickStep(m_fStep1);

  m_pMinorTicks = createTickRing(63);
  m_pMinorTicks->setValueSpan(m_iRangeFrom, m_iRangeTo);
  m_pMinorTicks->setAngleSpan(m_iDegRangeFrom, m_iDegRangeTo);
  m_pMinorTicks->setTickStep(m_fStep2);
  m_pMinorTicks->setMinorTicks(true);

  // Three bands coloured color0 to color2 end at the values in m_iEndAt and start at RangeFrom;
  // with the defaults they end at 30, 70 and 100.
  m_pColorBand = createColorBand(52, m_color0, m_color1, m_color2, m_iEndAt[0], m_iEndAt[1], m_iEndAt[2]);
  m_pColorBand->setValueSpan(m_iRangeFrom, m_iRangeTo);
  m_pColorBand->setAngleSpan(m_iDegRangeFrom, m_iDegRangeTo);
  m_pColorBand->setBandStart(m_iRangeFrom);

  m_pScaleNumbers = createValueScale(75);
  m_pScaleNumbers->setValueSpan(m_iRangeFrom, m_iRangeTo);
  m_pScaleNumbers->setAngleSpan(m_iDegRangeFrom, m_iDegRangeTo);

  // The units and multiplier labels are created with 27 and 17, the same numbers setUnitsToBottom
  // later passes as their radius percents.
  m_pUnitsLabel = createLabelItem(27);
  m_pUnitsLabel->setAngle(90);
  m_pUnitsLabel->setText(m_sUnitsString);

  m_pMultiplierLabel = createLabelItem(17);
  m_pMultiplierLabel->setFontShrink(5);
  m_pMultiplierLabel->setAngle(90);
  m_pMultiplierLabel->setText(multiplierText());

  m_pValueLabel = createLabelItem(40);
  m_pValueLabel->setText("0");
  m_pValueLabel->setColor(m_colorValueLabel);
  m_pValueLabel->setPrecision(m_iPrecise);

  m_pNeedle = createNeedleItem(60);
  m_pNeedle->setRadiusPercent(m_iNeedleSize);
  m_pNeedle->setNeedleShape(m_iNeedleType);
  m_pNeedle->setWidthDivisor(10.5f);
  // The needle holds the value label; setPrecise and setDecBy change the label and then hand the
  // stored value to the needle again.
  m_pNeedle->setValueLabel(m_pValueLabel);
  m_pNeedle->setNeedleColor(m_colorArrow);
  m_pNeedle->setValueSpan(m_iRangeFrom, m_iRangeTo);
  m_pNeedle->setAngleSpan(m_iDegRangeFrom, m_iDegRangeTo);

  m_pHub = createBackgroundItem(7);
  // For needle type 0 the hub's gradient is replaced by a single transparent stop.
  if (m_iNeedleType == 0) {
    m_pHub->clearGradientStops();
    m_pHub->addGradientStop(1.0f, Qt::transparent);
  }
  m_pNeedle->setHub(m_pHub);

  // The needle starts at m_fState, which is still 0 while the constructor runs.
  m_pNeedle->setCurrentValue(m_fState);
}

QString QZirGauge::multiplierText() const {
  // Divisors below 2 give no text; 1000 gives "x1000".
  return m_iDecBy < 2 ? QString() : "x" + QString::number(m_iDecBy);
}

// The value is stored as given, even outside RangeFrom..RangeTo.
void QZirGauge::setState(float value) {
  m_fState = value;
  m_pNeedle->setCurrentValue(value);
  update();
}

void QZirGauge::setWidth(int width) {
  m_iWidth = width;
  // The new size goes through resize; resizeEvent, when it arrives, copies the size the widget
  // takes back into m_iWidth and m_iHeight.
  resize(m_iWidth, m_iHeight);
  update();
}

void QZirGauge::setHeight(int height) {
  m_iHeight = height;
  resize(m_iWidth, m_iHeight);
  update();
}

void QZirGauge::setColor0(const QString& name) {
  m_sColor0 = name;
  // The string is kept for the property and its QColor form goes to band 0; setColor1 and
  // setColor2 do the same for bands 1 and 2.
  m_color0.setNamedColor(name);
  m_pColorBand->setBandColor(0, m_color0);
  update();
}

void QZirGauge::setColor1(const QString& name) {
  m_sColor1 = name;
  m_color1.setNamedColor(name);
  m_pColorBand->setBandColor(1, m_color1);
  update();
}

void QZirGauge::setColor2(const QString& name) {
  m_sColor2 = name;
  m_color2.setNamedColor(name);
  m_pColorBand->setBandColor(2, m_color2);
  update();
}

void QZirGauge::setColorValueLabel(const QString& name) {
  m_sColorValueLabel = name;
  m_colorValueLabel.setNamedColor(name);
  m_pValueLabel->setColor(m_colorValueLabel);
  update();
}

void QZirGauge::setColorArrow(const QString& name) {
  m_sColorArrow = name;
  m_colorArrow.setNamedColor(name);
  m_pNeedle->setNeedleColor(m_colorArrow);
  update();
}

void QZirGauge::setNeedleType(int type) {
  m_iNeedleType = type;
  m_pNeedle->setNeedleShape(type);
}

void QZirGauge::setNeedleSize(int percent) {
  m_iNeedleSize = percent;
  m_pNeedle->setRadiusPercent(percent);
}

void QZirGauge::setBandEnd(int index, int value) {
  // index is 0, 1 or 2, coming from the three EndAt setters; the value is kept here and passed to
  // the band of that index.
  m_iEndAt[index] = value;
  m_pColorBand->setBandEnd(index, value);
  update();
}

// An item refuses a span whose ends are not in order and keeps its last one; the properties
// keep what was written, so once both ends are in order again the items take the new span.
void QZirGauge::applyValueSpan() {
  // Both ends are read from the stored properties, so setting one end re-sends the pair: with
  // 0..100, setRangeTo(50) sends 0..50.
  const float from = m_iRangeFrom;
  const float to = m_iRangeTo;
  m_pMajorTicks->setValueSpan(from, to);
  m_pMinorTicks->setValueSpan(from, to);
  m_pScaleNumbers->setValueSpan(from, to);
  m_pNeedle->setValueSpan(from, to);
  m_pColorBand->setValueSpan(from, to);
}

void QZirGauge::applyAngleSpan() {
  const float from = m_iDegRangeFrom;
  const float to = m_iDegRangeTo;
  // The arc takes only the angle span; it gets no value span in buildItems or applyValueSpan.
  m_pArc->setAngleSpan(from, to);
  m_pMajorTicks->setAngleSpan(from, to);
  m_pMinorTicks->setAngleSpan(from, to);
  m_pScaleNumbers->setAngleSpan(from, to);
  m_pNeedle->setAngleSpan(from, to);
  m_pColorBand->setAngleSpan(from, to);
}

void QZirGauge::setRangeFrom(int value) {
  m_iRangeFrom = value;
  applyValueSpan();
  // The first band starts at the range's lower end, so it follows RangeFrom.
  m_pColorBand->setBandStart(value);
  update();
}

void QZirGauge::setRangeTo(int value) {
  m_iRangeTo = value;
  applyValueSpan();
  update();
}

void QZirGauge::setDegRangeFrom(int degrees) {
  m_iDegRangeFrom = degrees;
  applyAngleSpan();
  update();
}

void QZirGauge::setDegRangeTo(int degrees) {
  m_iDegRangeTo = degrees;
  applyAngleSpan();
  update();
}

void QZirGauge::setDegreesStep1(int step) {
  // Zero or negative steps are ignored and the last step stays; setDegreesStep2 and
  // setDegreesStep3 do the same.
  if (step <= 0) return;
  m_fStep1 = step;
  m_pMajorTicks->setTickStep(m_fStep1);
  update();
}

void QZirGauge::setDegreesStep2(int step) {
  if (step <= 0) return;
  m_fStep2 = step;
  m_pMinorTicks->setTickStep(m_fStep2);
  update();
}

void QZirGauge::setDegreesStep3(int step) {
  if (step <= 0) return;
  m_fStep3 = step;
  m_pScaleNumbers->setLabelStep(m_fStep3);
  update();
}

void QZirGauge::setPrecise(int decimals) {
  // Negative precisions are ignored.
  if (decimals < 0) return;
  m_iPrecise = decimals;
  m_pValueLabel->setPrecision(decimals);
  // The stored value is handed to the needle again after the label's precision changes.
  m_pNeedle->setCurrentValue(m_fState);
  update();
}

void QZirGauge::setDecBy(int divisor) {
  // Zero or negative divisors become 1, which also empties the multiplier text.
  m_iDecBy = divisor > 0 ? divisor : 1;
  m_pValueLabel->setDivisor(m_iDecBy);
  m_pScaleNumbers->setDivisor(m_iDecBy);
  m_pMultiplierLabel->setText(multiplierText(), true);
  m_pNeedle->setCurrentValue(m_fState);
  update();
}

void QZirGauge::setUnitsToBottom(bool bottom) {
  m_bUnitsToBottom = bottom;
  // Top: angle 90, units at radius 27 and multiplier at 17. Bottom: angle 270, units at 17 and
  // multiplier at 27.
  const float angle = bottom ? 270 : 90;
  m_pUnitsLabel->setAngle(angle);
  m_pMultiplierLabel->setAngle(angle);
  m_pUnitsLabel->setRadiusPercent(bottom ? 17 : 27);
  m_pMultiplierLabel->setRadiusPercent(bottom ? 27 : 17);
  update();
}

void QZirGauge::setUnitsString(const QString& text) {
  m_sUnitsString = text;
  m_pUnitsLabel->setText(text, true);
}

void QZirGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The stored size is applied on every paint before the items draw, in the order items() returns
  // them.
  resize(m_iWidth, m_iHeight);
  for (QcItem* item : items()) item->drawItem(&painter);
}

void QZirGauge::resizeEvent(QResizeEvent* e) {
  // The widget's new size becomes the drawing size, so later paints keep it.
  m_iWidth = e->size().width();
  m_iHeight = e->size().height();
  resize(m_iWidth, m_iHeight);
}
