// QZirGauge: round gauge showing one analogue plant value on a scale with bands and a needle.
#pragma once

#include <QColor>
#include <QString>

#include "widgets/QcGauge.h"
#include "widgets/QtZirComponentsExport.h"

// The look is set through properties, which forward to the drawing items; the 2D engine
// pushes the value of parName through setState.
class QTZIRCOMPONENTS_EXPORT QZirGauge : public QcGauge {
  Q_OBJECT

  Q_PROPERTY(QString parName READ parName WRITE setParName)
  Q_PROPERTY(QString hint READ toolTip WRITE setToolTip)
  Q_PROPERTY(int x READ PosX WRITE setPosX)
  Q_PROPERTY(int y READ PosY WRITE setPosY)
  Q_PROPERTY(int width READ width WRITE setWidth)
  Q_PROPERTY(int height READ height WRITE setHeight)
  Q_PROPERTY(QString color0 READ color0 WRITE setColor0)
  Q_PROPERTY(QString color1 READ color1 WRITE setColor1)
  Q_PROPERTY(QString color2 READ color2 WRITE setColor2)
  Q_PROPERTY(QString colorValueLabel READ colorValueLabel WRITE setColorValueLabel)
  Q_PROPERTY(QString ArrowColor READ colorArrow WRITE setColorArrow)
  Q_PROPERTY(int ArrowType READ NeedleType WRITE setNeedleType)
  Q_PROPERTY(int ArrowSize READ NeedleSize WRITE setNeedleSize)
  Q_PROPERTY(int state READ state WRITE setState)
  Q_PROPERTY(int EndAt_color0 READ EndAt_color0 WRITE setEndAt_color0)
  Q_PROPERTY(int EndAt_color1 READ EndAt_color1 WRITE setEndAt_color1)
  Q_PROPERTY(int EndAt_color2 READ EndAt_color2 WRITE setEndAt_color2)
  Q_PROPERTY(int RangeFrom READ RangeFrom WRITE setRangeFrom)
  Q_PROPERTY(int RangeTo READ RangeTo WRITE setRangeTo)
  Q_PROPERTY(int DegRangeFrom READ DegRangeFrom WRITE setDegRangeFrom)
  Q_PROPERTY(int DegRangeTo READ DegRangeTo WRITE setDegRangeTo)
  Q_PROPERTY(int Steps_Degrees READ DegreesStep1 WRITE setDegreesStep1)
  Q_PROPERTY(int Steps_Sub READ DegreesStep2 WRITE setDegreesStep2)
  Q_PROPERTY(int Steps_Values READ DegreesStep3 WRITE setDegreesStep3)
  Q_PROPERTY(int Precise READ Precise WRITE setPrecise)
  Q_PROPERTY(int DecBy READ DecBy WRITE setDecBy)
  Q_PROPERTY(bool UnitsToBottom READ UnitsToBottom WRITE setUnitsToBottom)
  Q_PROPERTY(QString UnitsString READ UnitsString WRITE setUnitsString)

 public:
  // The parameterless constructor builds a gauge without a parent.
  QZirGauge();
  explicit QZirGauge(QWidget* parent);
  ~QZirGauge() override;

  QString parName() const { return m_sParName; }
  void setParName(const QString& name) { m_sParName = name; }

  // Position properties read the widget's own x and y; each setter moves the widget and keeps the
  // other coordinate.
  int PosX() const { return QWidget::x(); }
  int PosY() const { return QWidget::y(); }
  void setPosX(int x) { move(x, QWidget::y()); }
  void setPosY(int y) { move(QWidget::x(), y); }

  // The drawing size, which follows the widget's geometry and is applied at every paint.
  int width() const { return m_iWidth; }
  void setWidth(int width);
  int height() const { return m_iHeight; }
  void setHeight(int height);

  // The colour properties hold the names as written; the matching QColor fields are derived from
  // them in the constructor and in each setter.
  QString color0() const { return m_sColor0; }
  void setColor0(const QString& name);
  QString color1() const { return m_sColor1; }
  void setColor1(const QString& name);
  QString color2() const { return m_sColor2; }
  void setColor2(const QString& name);
  QString colorValueLabel() const { return m_sColorValueLabel; }
  void setColorValueLabel(const QString& name);
  QString colorArrow() const { return m_sColorArrow; }
  void setColorArrow(const QString& name);

  // setNeedleType and setNeedleSize pass the value to the needle; the hub is made transparent only
  // in the constructor, for type 0.
  int NeedleType() const { return m_iNeedleType; }
  void setNeedleType(int type);
  int NeedleSize() const { return m_iNeedleSize; }
  void setNeedleSize(int percent);

  // The stored value, unclamped.
  float state() const { return m_fState; }

  // Each EndAt pair reads one of the three band ends and writes it through setBandEnd with index
  // 0, 1 or 2.
  int EndAt_color0() const { return m_iEndAt[0]; }
  void setEndAt_color0(int value) { setBandEnd(0, value); }
  int EndAt_color1() const { return m_iEndAt[1]; }
  void setEndAt_color1(int value) { setBandEnd(1, value); }
  int EndAt_color2() const { return m_iEndAt[2]; }
  void setEndAt_color2(int value) { setBandEnd(2, value); }

  // The range setters write one end and re-send both ends to the items; angles are in degrees, -45
  // to 225 by default.
  int RangeFrom() const { return m_iRangeFrom; }
  void setRangeFrom(int value);
  int RangeTo() const { return m_iRangeTo; }
  void setRangeTo(int value);
  int DegRangeFrom() const { return m_iDegRangeFrom; }
  void setDegRangeFrom(int degrees);
  int DegRangeTo() const { return m_iDegRangeTo; }
  void setDegRangeTo(int degrees);

  // Steps are written as positive ints and stored as float; the getters cast them back.
  int DegreesStep1() const { return int(m_fStep1); }
  void setDegreesStep1(int step);
  int DegreesStep2() const { return int(m_fStep2); }
  void setDegreesStep2(int step);
  int DegreesStep3() const { return int(m_fStep3); }
  void setDegreesStep3(int step);

  // Precise is never negative and DecBy never below 1: their setters ignore or replace such
  // values.
  int Precise() const { return m_iPrecise; }
  void setPrecise(int decimals);
  int DecBy() const { return m_iDecBy; }
  void setDecBy(int divisor);
  bool UnitsToBottom() const { return m_bUnitsToBottom; }
  void setUnitsToBottom(bool bottom);
  QString UnitsString() const { return m_sUnitsString; }
  void setUnitsString(const QString& text);

  // The items, for those who draw or inspect the dial.
  QcArcItem* arcItem() const { return m_pArc; }
  QcDegreesItem* majorTicks() const { return m_pMajorTicks; }
  QcDegreesItem* minorTicks() const { return m_pMinorTicks; }
  QcColorBand* colorBand() const { return m_pColorBand; }
  QcValuesItem* scaleNumbers() const { return m_pScaleNumbers; }
  QcLabelItem* unitsLabel() const { return m_pUnitsLabel; }
  QcLabelItem* multiplierLabel() const { return m_pMultiplierLabel; }
  QcLabelItem* valueLabel() const { return m_pValueLabel; }
  QcNeedleItem* needle() const { return m_pNeedle; }
  QcBackgroundItem* hub() const { return m_pHub; }

 public slots:
  // Slot into which the 2D engine pushes the value; it moves the needle and schedules a repaint.
  void setState(float value);

 protected:
  // paintEvent reapplies the stored size before drawing, and resizeEvent stores the widget's new
  // size.
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Runs once in the constructor; every setter that forwards to an item relies on it having run.
  void buildItems();
  void setBandEnd(int index, int value);
  void applyValueSpan();
  void applyAngleSpan();
  // Returns "x" and the divisor, or nothing for divisors under 2.
  QString multiplierText() const;

  QString m_sParName;
  // Drawing size, 250 by 250 until a setter or a resize changes it.
  int m_iWidth = 250;
  int m_iHeight = 250;
  // Colour names as set through the properties; colours 0 to 2 fill the three bands.
  QString m_sColor0 = "transparent";
  QString m_sColor1 = "#009900";
  QString m_sColor2 = "red";
  QString m_sColorValueLabel = "black";
  QString m_sColorArrow = "darkBlue";
  // QColor forms of the names above, handed to the items.
  QColor m_color0;
  QColor m_color1;
  QColor m_color2;
  QColor m_colorValueLabel;
  QColor m_colorArrow;
  // Needle shape and length percent handed to the needle item.
  int m_iNeedleType = 0;
  int m_iNeedleSize = 55;
  // Latest value from setState; setPrecise and setDecBy hand it to the needle again.
  float m_fState = 0.0f;
  // Band ends in scale values, inside the default range 0..100.
  int m_iEndAt[3] = {30, 70, 100};
  // Scale values at the two ends of the dial.
  int m_iRangeFrom = 0;
  int m_iRangeTo = 100;
  // Angles of the two ends of the scale, in degrees; the defaults span 270 degrees.
  int m_iDegRangeFrom = -45;
  int m_iDegRangeTo = 225;
  // Value steps between major ticks, minor ticks and scale numbers.
  float m_fStep1 = 10.0f;
  float m_fStep2 = 5.0f;
  float m_fStep3 = 10.0f;
  // Decimals of the value label.
  int m_iPrecise = 0;
  // Divisor applied to the value label and the scale numbers, shown in the multiplier label.
  int m_iDecBy = 1;
  // Whether the units and multiplier labels sit at 270 degrees instead of 90.
  bool m_bUnitsToBottom = false;
  QString m_sUnitsString = "RPM";

  // Drawing items, all set by buildItems during construction.
  QcArcItem* m_pArc = nullptr;
  QcDegreesItem* m_pMajorTicks = nullptr;
  QcDegreesItem* m_pMinorTicks = nullptr;
  QcColorBand* m_pColorBand = nullptr;
  QcValuesItem* m_pScaleNumbers = nullptr;
  QcLabelItem* m_pUnitsLabel = nullptr;
  QcLabelItem* m_pMultiplierLabel = nullptr;
  QcLabelItem* m_pValueLabel = nullptr;
  QcNeedleItem* m_pNeedle = nullptr;
  QcBackgroundItem* m_pHub = nullptr;
};
