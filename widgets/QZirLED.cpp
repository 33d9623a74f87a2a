// QZirLED: lamp of the mimic panels, a dot or square coloured by its state, with flashing.
#include "widgets/QZirLED.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

QZirLED::QZirLED(QWidget* parent) : QWidget(parent) {
  m_pFlashTimer = new QTimer(this);
  m_pFlashTimer->setObjectName("flashTimer");
  connect(m_pFlashTimer, &QTimer::timeout, this, &QZirLED::toggleState);
}

void QZirLED::setState(int state) {
  // Without a first flashing state the second alone has no effect.
  int iMode = 0;
  if (m_iFlashingState1 >= 0) {
    if (state == m_iFlashingState1)
      iMode = 1;
    else if (m_iFlashingState2 >= 0 && state == m_iFlashingState2)
      iMode = 2;
  }
  // The same steady state again changes nothing that is shown.
  if (state == m_iState && m_iShownState == state && m_iFlashing == 0 && iMode == 0) return;
  m_iState = state;
  m_iShownState = state;
  if (m_iFlashingState1 >= 0) setFlashing(iMode);
  update();
}

void QZirLED::setFlashing(int flashing) {
  m_iFlashing = flashing;
  // A negative mode has no interval to flash at: it stops like 0.
  if (m_iFlashRate > 0 && flashing > 0) {
    m_pFlashTimer->start(m_iFlashRate / flashing);
  } else {
    m_pFlashTimer->stop();
    m_iShownState = m_iState;
  }
  update();
}

void QZirLED::setFlashRate(int rate) {
  m_iFlashRate = rate;
  update();
}

void QZirLED::startFlashing() { setFlashing(1); }

void QZirLED::stopFlashing() { setFlashing(0); }

void QZirLED::toggleState() {
  m_iShownState = m_iShownState != 0 ? 0 : m_iState;
  update();
}

void QZirLED::setShape(EShape shape) {
  m_eShape = shape;
  update();
}

void QZirLED::setBorder(bool on) {
  m_bBorder = on;
  update();
}

void QZirLED::setShiny(bool on) {
  m_bShiny = on;
  update();
}

void QZirLED::setDiameter(int width) {
  m_iDiameter = width;
  update();
}

void QZirLED::setHeight(int height) {
  m_iHeight = height;
  update();
}

void QZirLED::setColor(int index, const QString& name) {
  QColor color(name);
  if (!color.isValid()) return;  // an unknown colour name keeps the colour
  m_aColors[index] = color;
  update();
}

QColor QZirLED::colorOfState(int state) const {
  return (state >= 0 && state <= 4) ? m_aColors[state] : m_aColors[0];
}

void QZirLED::paintEvent(QPaintEvent*) {
  const int w = m_iDiameter;
  const int h = m_iHeight;
  resize(w, h);

  QPainter painter(this);
  if (m_bShiny) {
    QRadialGradient gradient(QPointF(w / 2, h / 2), 0.4 * w, QPointF(0.4 * w, 0.4 * h));
    gradient.setColorAt(0, Qt::white);
    if (m_iShownState == 0)
      gradient.setColorAt(1, Qt::black);
    else if (m_iShownState >= 1 && m_iShownState <= 4)
      gradient.setColorAt(1, m_aColors[m_iShownState]);
    painter.setBrush(gradient);
  } else {
    painter.setBrush(colorOfState(m_iShownState));
  }
  painter.setPen(m_bBorder ? QColor(0, 0, 0) : colorOfState(m_iShownState));

  if (m_eShape == Dot)
    painter.drawEllipse(1, 1, w - 2, h - 2);
  else if (m_eShape == Rectangle)
    painter.drawRect(0, 0, w - 1, h - 1);
}
