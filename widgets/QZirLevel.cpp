// QZirLevel: bar gauge filled to a percentage, in an alarm colour at or beyond its limits.
#include "widgets/QZirLevel.h"

#include <QPainter>

#include <cmath>

QZirLevel::QZirLevel(QWidget* parent) : QWidget(parent) {}

void QZirLevel::setLevel(double i_fLevel) {
  if (std::isnan(i_fLevel)) return;  // no level to show: keep the last one
  // The level is clamped: 120 is stored as 100, -5 as 0, and 42.5 is kept as it is.
  m_fLevel = i_fLevel < 0.0 ? 0.0 : (i_fLevel > 100.0 ? 100.0 : i_fLevel);
  update();
}

void QZirLevel::setLevel_100Proc(double value) {
  m_fLevel_100Proc = value == 0.0 ? 100.0 : value;
  update();
}

void QZirLevel::setAlarmLowLevel(double percent) {
  m_fAlarmLowLevel = percent;
  update();
}

void QZirLevel::setAlarmHighLevel(double percent) {
  m_fAlarmHighLevel = percent;
  update();
}

void QZirLevel::setBorder(bool on) {
  m_bBorder = on;
  update();
}

void QZirLevel::setVertical(bool on) {
  m_bVertical = on;
  update();
}

void QZirLevel::setColor0(const QString& name) {
  QColor color(name);
  if (!color.isValid()) return;
  color.setAlpha(m_bAlphaBG ? 0 : 255);
  m_colorBG = color;
  update();
}

void QZirLevel::setAlpha0(bool transparent) {
  m_bAlphaBG = transparent;
  update();
}

void QZirLevel::setColor1(const QString& name) {
  QColor color(name);
  if (!color.isValid()) return;
  m_colorFG = color;
  update();
}

void QZirLevel::setColor2(const QString& name) {
  QColor color(name);
  if (!color.isValid()) return;
  m_colorAl = color;
  update();
}

void QZirLevel::paintEvent(QPaintEvent*) {
  const int w = width();
  const int h = height();
  const double level = m_fLevel;
  // A negative limit switches that alarm off. Both limits are inclusive, so with alarmLowLevel 10
  // a level of exactly 10 draws in the alarm colour.
  const bool bAlarm = (m_fAlarmLowLevel >= 0 && m_fAlarmLowLevel >= level) ||
                      (m_fAlarmHighLevel >= 0 && level >= m_fAlarmHighLevel);

  QPainter painter(this);
  const QColor fill = bAlarm ? m_colorAl : m_colorFG;
  painter.setBrush(fill);
  painter.setPen(m_bBorder ? QColor(0, 0, 0) : fill);

  if (m_bVertical) {
    // This is the empty height above the fill. A level of 30 in a bar 100 px tall gives 70, so the
    // fill starts at y 70 and the background covers the top part.
    const double empty = (100.0 - level) * h / 100.0;
    const int T = static_cast<int>(empty);
    painter.drawRect(0, T, w, h - 1);
    painter.setBrush(m_colorBG);
    painter.setPen(m_colorBG);
    // With a border, the background sits 1 px inside the frame and is skipped when less than one
    // pixel is empty.
    if (!m_bBorder)
      painter.drawRect(0, -1, w, T);
    else if (empty >= 1.0)
      painter.drawRect(1, 1, w - 3, static_cast<int>(empty - 2.0));
  } else {
    // This is the fill length: a width of 200 at level 30 gives 60.
    const int L = static_cast<int>(w * level / 100.0);
    painter.drawRect(-1, 0, L, h - 1);
    painter.setBrush(m_colorBG);
    painter.setPen(m_colorBG);
    if (!m_bBorder) {
      painter.drawRect(L, 0, w, h - 1);
    } else if ((w - 1) - (w * level + 1) / 100.0 >= 1.0) {
      painter.drawRect(static_cast<int>((w * level + 1) / 100.0), 1, w - 1, h - 3);
    }
  }
}
