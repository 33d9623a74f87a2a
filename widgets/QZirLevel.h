// QZirLevel: bar gauge filled to a percentage, in an alarm colour at or beyond its limits.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "widgets/QtZirComponentsExport.h"

// The 2D engine divides the value of parName by level_100Proc, times 100, and calls setLevel.
class QTZIRCOMPONENTS_EXPORT QZirLevel : public QWidget {
  Q_OBJECT

  Q_PROPERTY(QString parName READ parName WRITE setParName)
  Q_PROPERTY(QString hint READ toolTip WRITE setToolTip)
  Q_PROPERTY(QRect geometry READ geometry WRITE setGeometry)
  Q_PROPERTY(double level READ level WRITE setLevel)
  Q_PROPERTY(double level_100Proc READ level_100Proc WRITE setLevel_100Proc)
  Q_PROPERTY(double alarmLowLevel READ alarmLowLevel WRITE setAlarmLowLevel)
  Q_PROPERTY(double alarmHighLevel READ alarmHighLevel WRITE setAlarmHighLevel)
  Q_PROPERTY(bool border READ border WRITE setBorder)
  Q_PROPERTY(bool vertical READ vertical WRITE setVertical)
  Q_PROPERTY(QString colorBG READ color0 WRITE setColor0)
  Q_PROPERTY(bool alphaBG READ alpha0 WRITE setAlpha0)
  Q_PROPERTY(QString colorFG READ color1 WRITE setColor1)
  Q_PROPERTY(QString colorAl READ color2 WRITE setColor2)

 public:
  explicit QZirLevel(QWidget* parent = nullptr);

  QString parName() const { return m_sParName; }
  void setParName(const QString& name) { m_sParName = name; }

  double level() const { return m_fLevel; }
  double level_100Proc() const { return m_fLevel_100Proc; }
  // The value that means 100 percent; 0 stores 100.
  void setLevel_100Proc(double value);
  double alarmLowLevel() const { return m_fAlarmLowLevel; }
  void setAlarmLowLevel(double percent);
  double alarmHighLevel() const { return m_fAlarmHighLevel; }
  void setAlarmHighLevel(double percent);
  bool border() const { return m_bBorder; }
  void setBorder(bool on);
  bool vertical() const { return m_bVertical; }
  void setVertical(bool on);

  QString color0() const { return m_colorBG.name(); }
  // Takes alpha 0 when alphaBG is set, else 255.
  void setColor0(const QString& name);
  bool alpha0() const { return m_bAlphaBG; }
  // Takes effect at the next write of the background colour.
  void setAlpha0(bool transparent);
  QString color1() const { return m_colorFG.name(); }
  void setColor1(const QString& name);
  QString color2() const { return m_colorAl.name(); }
  void setColor2(const QString& name);

  int PosX() const { return QWidget::x(); }
  int PosY() const { return QWidget::y(); }
  void setPosX(int x) { move(x, QWidget::y()); }
  void setPosY(int y) { move(QWidget::x(), y); }

 public slots:
  // Stores the level clamped to 0..100.
  void setLevel(double i_fLevel);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString m_sParName;
  QColor m_colorBG = QColor(255, 255, 255);
  QColor m_colorFG = QColor(0, 0, 255);
  QColor m_colorAl = QColor(255, 0, 0);
  bool m_bAlphaBG = false;
  double m_fLevel = 30.0;
  double m_fLevel_100Proc = 100.0;
  double m_fAlarmLowLevel = -1.0;
  double m_fAlarmHighLevel = -1.0;
  bool m_bVertical = true;
  bool m_bBorder = false;
};
