// QLED: the 2D engine's simple lamp, a radio button whose round indicator shows one of three colours.
#include "qtengine/QLED.h"

#include <QPalette>

QLED::QLED(QWidget* parent) : QRadioButton(parent) {
  setCheckable(false);
  setState(0);
}

void QLED::setState(int state) {
  m_iState = state;
  if (state >= 0 && state <= 2) setColorIndex(state);
}

void QLED::setColorIndex(int index) {
  if (index < 0 || index > 2) return;  // no such colour
  m_iColorIndex = index;
  // The indicator's fill is the palette's base colour.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, m_aColors[index]);
  setPalette(palette);
}
