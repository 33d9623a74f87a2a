// QZirEdit: read-only value field into which the 2D engine writes a state's value, with a units box.
#include "widgets/QZirEdit.h"

QZirEdit::QZirEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight);
  // The field is disabled and read-only, so only code can write into it.
  setEnabled(false);
  setReadOnly(true);
  setFont(QFont("Arial", 9));
  setFrame(false);
  setStyleSheet("background-color: rgb(255, 255, 255);\ncolor: rgb(0, 0, 0);");

  // The units box is a child line edit laid over the field's right edge; its text keeps a leading
  // space, which getUnitsText strips again.
  m_pUnitsBox = new QLineEdit(this);
  m_pUnitsBox->setObjectName("unitsBox");
  m_pUnitsBox->setFrame(false);
  m_pUnitsBox->setText(" MPa");
  // m_bUnitsShow starts false, so this call hides the box until setUnitsTextBox(true).
  myUpdateGeometry();
}

QZirEdit::~QZirEdit() { delete m_pUnitsBox; }

void QZirEdit::setParName(const QString& name) {
  m_sParName = name;
  setText("_" + name);
}

void QZirEdit::setUnitsTextBox(bool show) {
  m_bUnitsShow = show;
  myUpdateGeometry();
}

void QZirEdit::setUnitsTextBoxWidth(int width) {
  // Widths under 20 become 20: 10 gives 20, and 50 stays 50.
  m_iUnitsWidth = width < 20 ? 20 : width;
  myUpdateGeometry();
}

QString QZirEdit::getUnitsText() const { return m_pUnitsBox->text().mid(1); }

void QZirEdit::setUnitsText(const QString& text) { m_pUnitsBox->setText(" " + text); }

void QZirEdit::myUpdateGeometry() {
  if (!m_bUnitsShow) {
    m_pUnitsBox->hide();
    return;
  }
  m_pUnitsBox->setVisible(isVisible());
  // The value's text ends before the box.
  QMargins margins = contentsMargins();
  margins.setRight(m_iUnitsWidth);
  setContentsMargins(margins);
  const QRect field = geometry();
  // The box fills the strip kept free by the right margin: a 100-pixel-wide field with unitsWidth
  // 40 places it at x 60, 40 wide.
  m_pUnitsBox->setGeometry(field.width() - m_iUnitsWidth, 0, m_iUnitsWidth, field.height());
}

void QZirEdit::paintEvent(QPaintEvent* e) {
  myUpdateGeometry();
  QLineEdit::paintEvent(e);
}

void QZirEdit::moveEvent(QMoveEvent*) { myUpdateGeometry(); }

void QZirEdit::hideEvent(QHideEvent* e) {
  myUpdateGeometry();
  QLineEdit::hideEvent(e);
}
