// QcGauge: a dial widget that owns its drawing items in drawing order.
#include "widgets/QcGauge.h"

#include "widgets/QcGaugeItems.h"

QcGauge::QcGauge(QWidget* parent) : QWidget(parent) { setMinimumSize(50, 50); }

// Every factory goes through here. The radius set here, clamped to 0 to 100, replaces the one the
// item's constructor chose. The append position fixes the drawing order, so later items paint over
// earlier ones. Each item is created with the gauge as its parent, so Qt deletes it with the
// gauge.
template <class TItem>
TItem* QcGauge::addItem(TItem* item, float radiusPercent) {
  item->setRadiusPercent(radiusPercent);
  m_items.append(item);
  return item;
}

QcBackgroundItem* QcGauge::createBackgroundItem(float radiusPercent) {
  return addItem(new QcBackgroundItem(this), radiusPercent);
}

QcDegreesItem* QcGauge::createTickRing(float radiusPercent) {
  return addItem(new QcDegreesItem(this), radiusPercent);
}

QcValuesItem* QcGauge::createValueScale(float radiusPercent) {
  return addItem(new QcValuesItem(this), radiusPercent);
}

QcArcItem* QcGauge::createArcItem(float radiusPercent) { return addItem(new QcArcItem(this), radiusPercent); }

// Makes three bands, each drawn from the previous band's end (the scale minimum for the first) up
// to its own end value.
QcColorBand* QcGauge::createColorBand(float radiusPercent, const QColor& color0, const QColor& color1,
                                      const QColor& color2, int end0, int end1, int end2) {
  QcColorBand* band = new QcColorBand(this);
  band->setBands({{color0, float(end0)}, {color1, float(end1)}, {color2, float(end2)}});
  return addItem(band, radiusPercent);
}

QcNeedleItem* QcGauge::createNeedleItem(float radiusPercent) {
  return addItem(new QcNeedleItem(this), radiusPercent);
}

QcLabelItem* QcGauge::createLabelItem(float radiusPercent) {
  return addItem(new QcLabelItem(this), radiusPercent);
}
