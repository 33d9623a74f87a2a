// QZirTextLamp: labelled lamp, a read-only text field with a text and a style sheet per state.
#include "widgets/QZirTextLamp.h"

#include <QTimer>

QZirTextLamp::QZirTextLamp(QWidget* parent) : QLineEdit(parent) {
  m_asStyleSheet[0] = "background-color: rgb(255, 55, 255); color: rgb(0, 0, 0); ";
  m_asStyleSheet[1] = "background-color: rgb(255, 0, 0); color: rgb(0, 0, 0); ";
  for (int i = 2; i < kIndexCount; ++i)
    m_asStyleSheet[i] = "background-color: rgb(255, 255, 255); color: rgb(0, 0, 0); ";

  m_pFlashTimer = new QTimer(this);
  m_pFlashTimer->setObjectName("flashTimer");
  connect(m_pFlashTimer, &QTimer::timeout, this, &QZirTextLamp::toggleFlashing);

  setReadOnly(true);
  setEnabled(false);
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  setFont(QFont("Arial", 9));
  setFrame(false);
  setState(0);
}

void QZirTextLamp::setMargins(int margin) {
  m_iMargins = margin;
  setTextMargins(margin, 0, margin, 0);
}

int QZirTextLamp::steadyIndex() const {
  if (m_iLightState >= 0) return m_iState == m_iLightState ? 1 : 0;
  return m_iState;
}

void QZirTextLamp::setState(int state) {
  m_iState = state;
  m_iShownState = steadyIndex();
  if (m_iFlashingState1 >= 0 || m_iFlashingState2 >= 0) {
    const bool bFlashes = (m_iFlashingState1 >= 0 && state == m_iFlashingState1) ||
                          (m_iFlashingState2 >= 0 && state == m_iFlashingState2);
    setFlashing(bFlashes ? 1 : 0);
  }
  UpdateStyleSheet();
}

void QZirTextLamp::setFlashing(int mode) {
  m_iFlashing = mode;
  if (m_iFlashRate > 0 && mode > 0) {
    m_pFlashTimer->start(m_iFlashRate / mode);
  } else if (m_pFlashTimer->isActive()) {
    m_pFlashTimer->stop();
    // A lamp whose flash ended looks like one that never flashed (1 or 0 in lamp mode).
    m_iShownState = steadyIndex();
    UpdateStyleSheet();
  }
}

void QZirTextLamp::startFlashing() { setFlashing(1); }

void QZirTextLamp::stopFlashing() { setFlashing(0); }

void QZirTextLamp::toggleFlashing() {
  m_iShownState = m_iShownState == m_iFlashToState ? m_iState : m_iFlashToState;
  UpdateStyleSheet();
}

void QZirTextLamp::UpdateStyleSheet() {
  if (m_iShownState < 0 || m_iShownState >= kIndexCount) return;
  // Setting a sheet polishes the widget anew even when it is the same: a lamp whose shown
  // state does not change does no work.
  if (styleSheet() != m_asStyleSheet[m_iShownState]) setStyleSheet(m_asStyleSheet[m_iShownState]);
  if (text() != m_asText[m_iShownState]) setText(m_asText[m_iShownState]);
}

void QZirTextLamp::setTextOf(int index, const QString& text) {
  m_asText[index] = text;
  UpdateStyleSheet();
}

void QZirTextLamp::setStyleSheetOf(int index, const QString& style) {
  m_asStyleSheet[index] = style;
  UpdateStyleSheet();
}
