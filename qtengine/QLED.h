// QLED: the 2D engine's simple lamp, a radio button whose round indicator shows one of three colours.
#pragma once

#include <QColor>
#include <QRadioButton>

// Colours 0 black, 1 green, 2 yellow. States 3 and 4 (slow and fast blink) are only stored:
// the state table's blink clock paints them through setColorIndex.
class QLED : public QRadioButton {
  Q_OBJECT

 public:
  explicit QLED(QWidget* parent = nullptr);

  // For 0, 1 or 2 paints that colour; any other state is only stored. Invokable by name: the
  // state table's widget binding paints the lamp without knowing this class.
  Q_INVOKABLE void setState(int state);
  int state() const { return m_iState; }
  // Paints the colour of index 0 to 2 without changing the state.
  void setColorIndex(int index);
  int colorIndex() const { return m_iColorIndex; }

 private:
  QColor m_aColors[3] = {Qt::black, Qt::green, Qt::yellow};
  int m_iColorIndex = 0;
  int m_iState = 0;
};
