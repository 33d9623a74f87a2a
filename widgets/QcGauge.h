// QcGauge: a dial widget that owns its drawing items in drawing order.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include "widgets/QtZirComponentsExport.h"

class QcArcItem;
class QcBackgroundItem;
class QcColorBand;
class QcDegreesItem;
class QcItem;
class QcLabelItem;
class QcNeedleItem;
class QcValuesItem;

// The items are child objects of the gauge, created by its factories; a subclass paints them
// in list order.
class QTZIRCOMPONENTS_EXPORT QcGauge : public QWidget {
  Q_OBJECT

 public:
  explicit QcGauge(QWidget* parent = nullptr);

  QcBackgroundItem* createBackgroundItem(float radiusPercent);
  QcDegreesItem* createTickRing(float radiusPercent);
  QcValuesItem* createValueScale(float radiusPercent);
  QcArcItem* createArcItem(float radiusPercent);
  QcColorBand* createColorBand(float radiusPercent, const QColor& color0, const QColor& color1,
                               const QColor& color2, int end0, int end1, int end2);
  QcNeedleItem* createNeedleItem(float radiusPercent);
  QcLabelItem* createLabelItem(float radiusPercent);

  const QList<QcItem*>& items() const { return m_items; }

 private:
  template <class TItem>
  TItem* addItem(TItem* item, float radiusPercent);

  QList<QcItem*> m_items;
};
