// QZirLED: lamp of the mimic panels, a dot or square coloured by its state, with flashing.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "widgets/QtZirComponentsExport.h"

class QTimer;

// States 0 to 4 draw color0 to color4 (dark grey, red, green, blue, yellow by default).
class QTZIRCOMPONENTS_EXPORT QZirLED : public QWidget {
  Q_OBJECT

 public:
  // paintEvent draws an ellipse for Dot and a rectangle for Rectangle; any other stored value
  // paints nothing.
  enum EShape { Dot = 0, Rectangle = 1 };
  Q_ENUM(EShape)

  Q_PROPERTY(QString parName READ parName WRITE setParName)
  Q_PROPERTY(QString hint READ toolTip WRITE setToolTip)
  Q_PROPERTY(int x READ PosX WRITE setPosX)
  Q_PROPERTY(int y READ PosY WRITE setPosY)
  Q_PROPERTY(int state READ state WRITE setState)
  Q_PROPERTY(int flashingState1 READ flashingState1 WRITE setFlashingState1)
  Q_PROPERTY(int flashingState2 READ flashingState2 WRITE setFlashingState2)
  Q_PROPERTY(int flashingID READ flashing WRITE setFlashing)
  Q_PROPERTY(int flashRate READ flashRate WRITE setFlashRate)
  Q_PROPERTY(EShape shape READ shape WRITE setShape)
  Q_PROPERTY(bool border READ border WRITE setBorder)
  Q_PROPERTY(bool shiny READ shiny WRITE setShiny)
  Q_PROPERTY(int width READ diameter WRITE setDiameter)
  Q_PROPERTY(int height READ height WRITE setHeight)
  Q_PROPERTY(QString color0 READ color0 WRITE setColor0)
  Q_PROPERTY(QString color1 READ color1 WRITE setColor1)
  Q_PROPERTY(QString color2 READ color2 WRITE setColor2)
  Q_PROPERTY(QString color3 READ color3 WRITE setColor3)
  Q_PROPERTY(QString color4 READ color4 WRITE setColor4)
  Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

 public:
  // The constructor creates the flash timer as a child, so it is deleted with the lamp, and wires
  // its timeout to toggleState. The timer stays stopped until setFlashing receives a positive mode
  // while the rate is positive.
  explicit QZirLED(QWidget* parent = nullptr);

  QString parName() const { return m_sParName; }
  void setParName(const QString& name) { m_sParName = name; }

  int PosX() const { return QWidget::x(); }
  int PosY() const { return QWidget::y(); }
  void setPosX(int x) { move(x, QWidget::y()); }
  void setPosY(int y) { move(QWidget::x(), y); }

  // Returns the commanded state; the lamp draws m_iShownState, which toggleState swaps with 0.
  int state() const { return m_iState; }
  int flashingState1() const { return m_iFlashingState1; }
  // Only stores the state; it is matched at the next setState.
  void setFlashingState1(int state) { m_iFlashingState1 = state; }
  int flashingState2() const { return m_iFlashingState2; }
  void setFlashingState2(int state) { m_iFlashingState2 = state; }
  // The mode divides the rate: a rate of 500 with mode 2 runs the timer every 250 ms, and with
  // mode 1 every 500 ms.
  int flashing() const { return m_iFlashing; }
  int flashRate() const { return m_iFlashRate; }

  EShape shape() const { return m_eShape; }
  void setShape(EShape shape);
  bool border() const { return m_bBorder; }
  void setBorder(bool on);
  bool shiny() const { return m_bShiny; }
  void setShiny(bool on);

  // The drawing size; this height() is the lamp's, not the widget's.
  int diameter() const { return m_iDiameter; }
  void setDiameter(int width);
  // paintEvent resizes the widget to diameter x height on every paint, so after a paint the two
  // heights agree.
  int height() const { return m_iHeight; }
  void setHeight(int height);

  QString color0() const { return m_aColors[0].name(); }
  QString color1() const { return m_aColors[1].name(); }
  QString color2() const { return m_aColors[2].name(); }
  QString color3() const { return m_aColors[3].name(); }
  QString color4() const { return m_aColors[4].name(); }
  void setColor0(const QString& name) { setColor(0, name); }
  void setColor1(const QString& name) { setColor(1, name); }
  void setColor2(const QString& name) { setColor(2, name); }
  void setColor3(const QString& name) { setColor(3, name); }
  void setColor4(const QString& name) { setColor(4, name); }

 public slots:
  // Example: with flashingState1 2 and flashingState2 4, setState(4) starts mode 2. A following
  // setState(3) stops the flashing and shows 3 steadily.
  void setState(int state);
  // A lamp in state 0 has no visible off phase, since toggling 0 gives 0 again.
  void toggleState();
  void setFlashing(int flashing);
  // Only stores the rate; a running timer keeps its interval until the next setFlashing.
  void setFlashRate(int rate);
  void startFlashing();
  void stopFlashing();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void setColor(int index, const QString& name);
  // Any state outside 0..4 falls back to color0.
  QColor colorOfState(int state) const;

  QString m_sParName;
  int m_iDiameter = 15;
  int m_iHeight = 15;
  QColor m_aColors[5] = {QColor(64, 64, 64), QColor(255, 32, 32), QColor(32, 255, 32), QColor(32, 32, 255),
                         QColor(255, 255, 0)};
  int m_iState = 1;
  int m_iShownState = 1;  // 0 during the off phase of a flash
  int m_iFlashRate = 500;
  int m_iFlashing = 0;
  EShape m_eShape = Dot;
  bool m_bShiny = false;
  int m_iFlashingState1 = -1;
  int m_iFlashingState2 = -1;
  bool m_bBorder = false;
  QTimer* m_pFlashTimer = nullptr;
};
