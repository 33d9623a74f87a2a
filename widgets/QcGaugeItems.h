// Drawing items of a dial: arc, tick rings, colour band, scale numbers, labels, needle and hub.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include "widgets/QtZirComponentsExport.h"

class QPainter;
class QWidget;

// Angles are degrees counted clockwise from the left (9 o'clock): 0 left, 90 straight up,
// 180 right, 270 straight down. Every item sizes itself as a percentage of the dial radius,
// half the shorter side of its widget, recomputed at every paint.
class QTZIRCOMPONENTS_EXPORT QcItem : public QObject {
  Q_OBJECT

 public:
  // Why a span was rejected.
  enum Error { InvalidValueSpan = 0, InvalidAngleSpan = 1, NoError = 2 };

  explicit QcItem(QObject* parent);

  virtual void drawItem(QPainter* painter) = 0;
  virtual int itemKind() const { return 50; }

  // Clamped to 0..100.
  void setRadiusPercent(float percent);
  float radiusPercent() const { return m_fRadiusPercent; }
  void requestRepaint();
  // The dial square: the widget's shorter side, centred on the widget.
  QRectF fitToWidget();
  QRectF square() const { return m_square; }
  // Half the shorter side.
  static float radiusOf(const QRectF& rect);
  // The item square shrunk about its centre to percent of its radius.
  QRectF scaledSquare(float percent) const;
  static QPointF pointAtAngle(float degrees, const QRectF& rect);

 protected:
  QWidget* parentWidget() const { return m_pParentWidget; }

 private:
  QRectF m_square;
  QWidget* m_pParentWidget = nullptr;
  float m_fRadiusPercent = 50.0f;
};

// An item tied to the scale: a value span mapped linearly onto an angle span.
class QTZIRCOMPONENTS_EXPORT QcScaleItem : public QcItem {
  Q_OBJECT

 public:
  explicit QcScaleItem(QObject* parent);

  // Accepted only when maximum > minimum; otherwise the span stays.
  Error setValueSpan(float minimum, float maximum);
  // Accepted only when end > start; otherwise the span stays.
  Error setAngleSpan(float start, float end);
  float minimumValue() const { return m_fMinimum; }
  float maximumValue() const { return m_fMaximum; }
  float startAngle() const { return m_fStartAngle; }
  float endAngle() const { return m_fEndAngle; }
  float angleOfValue(float value) const;

 private:
  float m_fMinimum = 0.0f;
  float m_fMaximum = 100.0f;
  float m_fStartAngle = -45.0f;
  float m_fEndAngle = 225.0f;
};

// A disc filled with a diagonal gradient; the gauge uses one as the needle's hub.
class QTZIRCOMPONENTS_EXPORT QcBackgroundItem : public QcItem {
  Q_OBJECT

 public:
  explicit QcBackgroundItem(QObject* parent);
  void drawItem(QPainter* painter) override;
  int itemKind() const override { return 50; }

  // A position outside 0..1 is ignored.
  void addGradientStop(float position, const QColor& color);
  void clearGradientStops() { m_stops.clear(); }
  const QList<QPair<float, QColor>>& gradientStops() const { return m_stops; }

 private:
  QList<QPair<float, QColor>> m_stops;
};

// A bold text centred on a point at an angle and a radius.
class QTZIRCOMPONENTS_EXPORT QcLabelItem : public QcItem {
  Q_OBJECT

 public:
  explicit QcLabelItem(QObject* parent);
  void drawItem(QPainter* painter) override;
  int itemKind() const override { return 50; }

  void setAngle(float degrees);
  float angle() const { return m_fAngle; }
  void setText(const QString& text, bool repaint = true);
  QString text() const { return m_sText; }
  void setColor(const QColor& color);
  QColor color() const { return m_color; }
  void setFontShrink(int shrink);
  int fontShrink() const { return m_iFontShrink; }
  // Used by the needle when it writes its value into the label.
  void setPrecision(int decimals) { m_iPrecision = decimals; }
  int precision() const { return m_iPrecision; }
  // 0 or below is ignored.
  void setDivisor(int divisor);
  int divisor() const { return m_iDivisor; }

 private:
  float m_fAngle = 270.0f;
  QString m_sText = "%";
  QColor m_color = Qt::black;
  int m_iPrecision = 0;
  int m_iDivisor = 1;
  int m_iFontShrink = 0;
};

// The scale arc.
class QTZIRCOMPONENTS_EXPORT QcArcItem : public QcScaleItem {
  Q_OBJECT

 public:
  explicit QcArcItem(QObject* parent);
  void drawItem(QPainter* painter) override;
  int itemKind() const override { return 50; }

  void setColor(const QColor& color) { m_color = color; }
  QColor color() const { return m_color; }

 private:
  QColor m_color = Qt::black;
};

// Consecutive coloured arcs, each ending at its own scale value.
class QTZIRCOMPONENTS_EXPORT QcColorBand : public QcScaleItem {
  Q_OBJECT

 public:
  explicit QcColorBand(QObject* parent);
  void drawItem(QPainter* painter) override;
  int itemKind() const override { return 50; }

  void setBands(const QList<QPair<QColor, float>>& bands) { m_bands = bands; }
  const QList<QPair<QColor, float>>& bands() const { return m_bands; }
  void setBandStart(float value) { m_fBandStart = value; }
  float bandStart() const { return m_fBandStart; }
  // An index the list does not hold is ignored.
  void setBandColor(int index, const QColor& color);
  void setBandEnd(int index, float value);

 private:
  QList<QPair<QColor, float>> m_bands;
  float m_fBandStart = 0.0f;
};

// A ring of ticks every tick step, major (wide) or minor (thin).
class QTZIRCOMPONENTS_EXPORT QcDegreesItem : public QcScaleItem {
  Q_OBJECT

 public:
  explicit QcDegreesItem(QObject* parent);
  void drawItem(QPainter* painter) override;
  int itemKind() const override { return 50; }

  // 0 or below is ignored.
  void setTickStep(float step);
  float tickStep() const { return m_fTickStep; }
  void setMinorTicks(bool minor);
  bool minorTicks() const { return m_bMinor; }
  void setColor(const QColor& color) { m_color = color; }

 private:
  float m_fTickStep = 10.0f;
  QColor m_color = Qt::black;
  bool m_bMinor = false;
};

// The needle: points at the current value, writes it into its value label, colours its hub.
class QTZIRCOMPONENTS_EXPORT QcNeedleItem : public QcScaleItem {
  Q_OBJECT

 public:
  // Shapes by their look (see buildPolygon).
  enum NeedleType {
    SlimNeedle = 0,
    KiteNeedle = 1,
    ThinNeedle = 2,
    TailNeedle = 3,
    ArrowHeadNeedle = 4,
    DoubleEndedNeedle = 5
  };

  explicit QcNeedleItem(QObject* parent);
  void drawItem(QPainter* painter) override;
  int itemKind() const override { return 50; }

  // Clamped to the value span; rewrites the value label.
  void setCurrentValue(float value);
  float currentValue() const { return m_fCurrentValue; }
  void setNeedleShape(int shape);
  int needleShape() const { return m_iShape; }
  void setNeedleColor(const QColor& color);
  QColor needleColor() const { return m_color; }
  void setValueLabel(QcLabelItem* label);
  QcLabelItem* valueLabel() const { return m_pValueLabel; }
  void setHub(QcBackgroundItem* hub) { m_pHub = hub; }
  QcBackgroundItem* hub() const { return m_pHub; }
  void setWidthDivisor(float divisor) { m_fWidthDivisor = divisor; }
  float widthDivisor() const { return m_fWidthDivisor; }

 private:
  void buildPolygon(float r);

  float m_fWidthDivisor = 9.5f;
  QcBackgroundItem* m_pHub = nullptr;
  QPolygonF m_polygon;
  float m_fCurrentValue = 0.0f;
  QColor m_color = Qt::black;
  int m_iShape = TailNeedle;
  QcLabelItem* m_pValueLabel = nullptr;
};

// The scale numbers every label step, each divided by the divisor.
class QTZIRCOMPONENTS_EXPORT QcValuesItem : public QcScaleItem {
  Q_OBJECT

 public:
  explicit QcValuesItem(QObject* parent);
  void drawItem(QPainter* painter) override;
  int itemKind() const override { return 50; }

  // 0 or below is ignored.
  void setLabelStep(float step);
  float labelStep() const { return m_fLabelStep; }
  // 0 or below is ignored.
  void setDivisor(int divisor);
  int divisor() const { return m_iDivisor; }
  void setColor(const QColor& color) { m_color = color; }

 private:
  float m_fLabelStep = 10.0f;
  QColor m_color = Qt::black;
  int m_iDivisor = 1;
};
