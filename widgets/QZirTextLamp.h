// QZirTextLamp: labelled lamp, a read-only text field with a text and a style sheet per state.
#pragma once

#include <QLineEdit>
#include <QMargins>
#include <QMetaType>
#include <QString>

#include "widgets/QtZirComponentsExport.h"

class QTimer;

// The textMargins property has a type Qt leaves unregistered: registered here, the property reads
// and writes through the meta-object like any other (Qt Designer's property editor uses that).
Q_DECLARE_METATYPE(QMargins)

// For a shown index 0 to 11 the field shows text_N on styleSheet_N. In lamp mode
// (lightState >= 0) the index is 1 for that state and 0 for any other.
class QTZIRCOMPONENTS_EXPORT QZirTextLamp : public QLineEdit {
  Q_OBJECT

  Q_PROPERTY(QString parName READ parName WRITE setParName)
  Q_PROPERTY(QString hint READ toolTip WRITE setToolTip)
  Q_PROPERTY(int margins READ margins WRITE setMargins)
  Q_PROPERTY(int state READ state WRITE setState)
  Q_PROPERTY(QFont font READ font WRITE setFont)
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
  Q_PROPERTY(bool frame READ hasFrame WRITE setFrame)
  Q_PROPERTY(QRect geometry READ geometry WRITE setGeometry)
  Q_PROPERTY(QMargins textMargins READ textMargins WRITE setTextMargins)
  Q_PROPERTY(int flashingState1 READ flashingState1 WRITE setFlashingState1)
  Q_PROPERTY(int flashingState2 READ flashingState2 WRITE setFlashingState2)
  Q_PROPERTY(int flashToState READ flashToState WRITE setFlashToState)
  Q_PROPERTY(int flashingID READ flashing WRITE setFlashing)
  Q_PROPERTY(int flashRate READ flashRate WRITE setFlashRate)
  Q_PROPERTY(int lightState READ lightState WRITE setLightState)
  Q_PROPERTY(QString text_0 READ text_0 WRITE setText_0)
  Q_PROPERTY(QString text_1 READ text_1 WRITE setText_1)
  Q_PROPERTY(QString text_2 READ text_2 WRITE setText_2)
  Q_PROPERTY(QString text_3 READ text_3 WRITE setText_3)
  Q_PROPERTY(QString text_4 READ text_4 WRITE setText_4)
  Q_PROPERTY(QString text_5 READ text_5 WRITE setText_5)
  Q_PROPERTY(QString text_6 READ text_6 WRITE setText_6)
  Q_PROPERTY(QString text_7 READ text_7 WRITE setText_7)
  Q_PROPERTY(QString text_8 READ text_8 WRITE setText_8)
  Q_PROPERTY(QString text_9 READ text_9 WRITE setText_9)
  Q_PROPERTY(QString text_10 READ text_10 WRITE setText_10)
  Q_PROPERTY(QString text_11 READ text_11 WRITE setText_11)
  Q_PROPERTY(QString styleSheet_0 READ styleSheet_0 WRITE setStyleSheet_0)
  Q_PROPERTY(QString styleSheet_1 READ styleSheet_1 WRITE setStyleSheet_1)
  Q_PROPERTY(QString styleSheet_2 READ styleSheet_2 WRITE setStyleSheet_2)
  Q_PROPERTY(QString styleSheet_3 READ styleSheet_3 WRITE setStyleSheet_3)
  Q_PROPERTY(QString styleSheet_4 READ styleSheet_4 WRITE setStyleSheet_4)
  Q_PROPERTY(QString styleSheet_5 READ styleSheet_5 WRITE setStyleSheet_5)
  Q_PROPERTY(QString styleSheet_6 READ styleSheet_6 WRITE setStyleSheet_6)
  Q_PROPERTY(QString styleSheet_7 READ styleSheet_7 WRITE setStyleSheet_7)
  Q_PROPERTY(QString styleSheet_8 READ styleSheet_8 WRITE setStyleSheet_8)
  Q_PROPERTY(QString styleSheet_9 READ styleSheet_9 WRITE setStyleSheet_9)
  Q_PROPERTY(QString styleSheet_10 READ styleSheet_10 WRITE setStyleSheet_10)
  Q_PROPERTY(QString styleSheet_11 READ styleSheet_11 WRITE setStyleSheet_11)

 public:
  // Size of the text and style-sheet tables. A shown index outside 0 to kIndexCount - 1 leaves the
  // look as it was, so state 15 without lamp mode keeps the previous text and sheet.
  static constexpr int kIndexCount = 12;

  // Starts read-only, disabled, centred and frameless, with its own sheets for indexes 0 and 1 and
  // one white sheet shared by 2 to 11, then shows state 0.
  explicit QZirTextLamp(QWidget* parent = nullptr);

  // Stored and returned only; nothing in the lamp itself reads it.
  QString parName() const { return m_sParName; }
  void setParName(const QString& name) { m_sParName = name; }
  int margins() const { return m_iMargins; }
  // Also applies the value as the left and right text margins, with top and bottom at 0.
  void setMargins(int margin);

  int state() const { return m_iState; }
  // Picks the shown index, switches flashing on or off when either flashing state is set, then
  // draws that index. Example: with lightState 3, state 3 shows index 1 and state 5 shows index 0.
  void setState(int state);

  // Either value makes setState start flashing when it receives it, and -1 disables it. Changing
  // it does not recheck the current state; only the next setState does.
  int flashingState1() const { return m_iFlashingState1; }
  void setFlashingState1(int state) { m_iFlashingState1 = state; }
  int flashingState2() const { return m_iFlashingState2; }
  void setFlashingState2(int state) { m_iFlashingState2 = state; }
  // Each timer tick shows this index unless it is already shown, in which case it shows the state.
  // With flashToState 1 and state 4 the lamp shows 4, 1, 4, 1 and so on.
  int flashToState() const { return m_iFlashToState; }
  void setFlashToState(int index) { m_iFlashToState = index; }
  int flashing() const { return m_iFlashing; }
  // A mode above 0 with a positive rate restarts the timer at rate divided by mode, so 500 ms with
  // mode 2 ticks every 250 ms. Otherwise a running timer stops and the steady index returns.
  void setFlashing(int mode);
  int flashRate() const { return m_iFlashRate; }
  void setFlashRate(int milliseconds) { m_iFlashRate = milliseconds; }
  // A value of 0 or more turns lamp mode on. Like the flashing states, it takes effect at the next
  // setState.
  int lightState() const { return m_iLightState; }
  void setLightState(int state) { m_iLightState = state; }

  // Each setter stores its row through setTextOf. The field changes at once only when N is the
  // shown index, because UpdateStyleSheet reads just that row.
  QString text_0() const { return m_asText[0]; }
  void setText_0(const QString& text) { setTextOf(0, text); }
  QString text_1() const { return m_asText[1]; }
  void setText_1(const QString& text) { setTextOf(1, text); }
  QString text_2() const { return m_asText[2]; }
  void setText_2(const QString& text) { setTextOf(2, text); }
  QString text_3() const { return m_asText[3]; }
  void setText_3(const QString& text) { setTextOf(3, text); }
  QString text_4() const { return m_asText[4]; }
  void setText_4(const QString& text) { setTextOf(4, text); }
  QString text_5() const { return m_asText[5]; }
  void setText_5(const QString& text) { setTextOf(5, text); }
  QString text_6() const { return m_asText[6]; }
  void setText_6(const QString& text) { setTextOf(6, text); }
  QString text_7() const { return m_asText[7]; }
  void setText_7(const QString& text) { setTextOf(7, text); }
  QString text_8() const { return m_asText[8]; }
  void setText_8(const QString& text) { setTextOf(8, text); }
  QString text_9() const { return m_asText[9]; }
  void setText_9(const QString& text) { setTextOf(9, text); }
  QString text_10() const { return m_asText[10]; }
  void setText_10(const QString& text) { setTextOf(10, text); }
  QString text_11() const { return m_asText[11]; }
  void setText_11(const QString& text) { setTextOf(11, text); }
  // Sheet rows follow the same path through setStyleSheetOf.
  QString styleSheet_0() const { return m_asStyleSheet[0]; }
  void setStyleSheet_0(const QString& style) { setStyleSheetOf(0, style); }
  QString styleSheet_1() const { return m_asStyleSheet[1]; }
  void setStyleSheet_1(const QString& style) { setStyleSheetOf(1, style); }
  QString styleSheet_2() const { return m_asStyleSheet[2]; }
  void setStyleSheet_2(const QString& style) { setStyleSheetOf(2, style); }
  QString styleSheet_3() const { return m_asStyleSheet[3]; }
  void setStyleSheet_3(const QString& style) { setStyleSheetOf(3, style); }
  QString styleSheet_4() const { return m_asStyleSheet[4]; }
  void setStyleSheet_4(const QString& style) { setStyleSheetOf(4, style); }
  QString styleSheet_5() const { return m_asStyleSheet[5]; }
  void setStyleSheet_5(const QString& style) { setStyleSheetOf(5, style); }
  QString styleSheet_6() const { return m_asStyleSheet[6]; }
  void setStyleSheet_6(const QString& style) { setStyleSheetOf(6, style); }
  QString styleSheet_7() const { return m_asStyleSheet[7]; }
  void setStyleSheet_7(const QString& style) { setStyleSheetOf(7, style); }
  QString styleSheet_8() const { return m_asStyleSheet[8]; }
  void setStyleSheet_8(const QString& style) { setStyleSheetOf(8, style); }
  QString styleSheet_9() const { return m_asStyleSheet[9]; }
  void setStyleSheet_9(const QString& style) { setStyleSheetOf(9, style); }
  QString styleSheet_10() const { return m_asStyleSheet[10]; }
  void setStyleSheet_10(const QString& style) { setStyleSheetOf(10, style); }
  QString styleSheet_11() const { return m_asStyleSheet[11]; }
  void setStyleSheet_11(const QString& style) { setStyleSheetOf(11, style); }

  // Shows the text and style sheet of the shown index; an index outside 0 to 11 changes nothing.
  void UpdateStyleSheet();

 public slots:
  // startFlashing and stopFlashing are setFlashing(1) and setFlashing(0), so both obey flashRate
  // the same way.
  void startFlashing();
  void stopFlashing();
  void toggleFlashing();

 private:
  // The index must lie in 0 to kIndexCount - 1, which holds because each property setter passes a
  // fixed one. The row is stored, then the shown row is redrawn.
  void setTextOf(int index, const QString& text);
  void setStyleSheetOf(int index, const QString& style);
  // The index shown while not flashing: 1 or 0 in lamp mode, otherwise the state itself.
  int steadyIndex() const;

  QString m_sParName;
  int m_iState = 0;
  // The index currently drawn; it equals the steady index except while the timer alternates it.
  int m_iShownState = 0;
  int m_iFlashToState = 1;
  int m_iMargins = 0;
  int m_iFlashRate = 500;
  // The last mode given to setFlashing, read back by the flashingID property.
  int m_iFlashing = 0;
  int m_iFlashingState1 = -1;
  int m_iFlashingState2 = -1;
  int m_iLightState = -1;
  QString m_asText[kIndexCount];
  QString m_asStyleSheet[kIndexCount];
  QTimer* m_pFlashTimer = nullptr;
};
