// QZirPushButton: command button that reports press and release and shows active, executing and lock.
#include "widgets/QZirPushButton.h"

#include <QIcon>
#include <QPainter>
#include <QTimer>

namespace {

// Locked: grey on off-white; active in the border look: a darker gradient; every button a
// raised rounded border with the text shifted left; pressed: a wider border.
const char* const kButtonStyleSheet =
    "QZirPushButton[interlock=\"true\"]{background-color: #f6f7fa; color: #C0C0C0; }"
    "\n\n"
    "QZirPushButton[active=\"true\"][activeType=\"2\"] {color: rgb(0,0,0);\n"
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 1 #d6d7da, stop: 0 #babbbe); }"
    "\n\n"
    "QZirPushButton {\n"
    "padding-left: -15px;\n"
    "border-width: 1px;    \n"
    "border-style: outset;\n"
    "border-radius: 5px;\n"
    "color: rgb(0,0,0);\n"
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f6f7fa, stop: 1 #dadbde);\n"
    "}"
    "\n\n"
    "QZirPushButton:pressed {\n"
    "border-width: 2px;    \n"
    "}";

const char* const kDotGreen = ":/Bitmaps/Dot_green.png";
const char* const kDotEmpty = ":/Bitmaps/Dot_empty.png";

// The two dots, read once for every button while this library is loaded. They are objects of the
// library, not of the heap, so that a host that unloads the 2D engine frees them with it.
const QIcon& DotIcon(bool bGreen) {
  static const QIcon s_green(kDotGreen);
  static const QIcon s_empty(kDotEmpty);
  return bGreen ? s_green : s_empty;
}

// What the sheet's selectors read: the interlock, the active flag and the active type.
int SheetSelectorValues(bool bLocked, bool bActive, int iActiveType) {
  return (bLocked ? 1 : 0) | (bActive ? 2 : 0) | (iActiveType << 2);
}

}  // namespace

QZirPushButton::QZirPushButton(QWidget* parent) : QPushButton(parent) {
  m_pFlashTimer = new QTimer(this);
  m_pFlashTimer->setObjectName("flashTimer");
  connect(m_pFlashTimer, &QTimer::timeout, this, &QZirPushButton::toggleActive);
  setFont(QFont("Arial", 9));
  setStyleSheet(kButtonStyleSheet);
  m_iSheetSelectors = SheetSelectorValues(locked(), m_bActive, m_eActiveType);
  UpdateByActiveType();
}

void QZirPushButton::setParName(const QString& name) {
  m_sParName = name;
  m_sBt_parName = "bt_" + name.mid(2);
  m_sParName_exe = name + "_exe";
  m_sParName_lock = name + "_lock";
}

void QZirPushButton::setActiveType(EActiveType type) {
  m_eActiveType = type;
  UpdateByActiveType();
}

void QZirPushButton::setActive(bool active) {
  m_bActive = active;
  m_bShownActive = active;
  UpdateByActiveType();
}

void QZirPushButton::setInterlockText(bool on) {
  m_bInterlockText = on;
  update();
}

void QZirPushButton::ShowIcon(const QIcon& icon) {
  if (this->icon().cacheKey() != icon.cacheKey()) setIcon(icon);
}

void QZirPushButton::ReapplyStyleSheet() {
  // Setting the sheet again makes the property selectors count the new values; it polishes the
  // button anew, so it is done only when a value they read has changed since.
  const int iSelectors = SheetSelectorValues(locked(), m_bActive, m_eActiveType);
  if (iSelectors == m_iSheetSelectors) return;
  m_iSheetSelectors = iSelectors;
  setStyleSheet(styleSheet());
}

void QZirPushButton::UpdateByActiveType() {
  // A look already shown is left as it is: the same state set again does no work.
  switch (m_eActiveType) {
    case Dot:
      ShowIcon(DotIcon(m_bShownActive));
      break;
    case Border:
      ShowIcon(DotIcon(false));
      setCheckable(m_bShownActive);
      setChecked(m_bShownActive);
      ReapplyStyleSheet();
      break;
    default:
      break;
  }
}

void QZirPushButton::setState(int state) {
  m_iState = state;
  setActive(state != 0);
  if (m_iFlashingState1 >= 0) {
    int iMode = 0;
    if (state == m_iFlashingState1)
      iMode = 1;
    else if (m_iFlashingState2 >= 0 && state == m_iFlashingState2)
      iMode = 2;
    setFlashing(iMode);
  }
}

void QZirPushButton::setState_bt(int value) {
  m_iState_bt = value;
  UpdateByActiveType();
}

void QZirPushButton::setState_exe(int value) {
  m_iState_exe = value;
  setFlashing(value);
  UpdateByActiveType();
}

void QZirPushButton::setState_lock(int value) {
  m_iState_lock = value;
  setEnabled(value == 0);
  // The locked look selects on the interlock property, which Qt only evaluates when the sheet
  // is set: set it again so the look follows the lock whatever the active type.
  ReapplyStyleSheet();
  UpdateByActiveType();
}

void QZirPushButton::setFlashing(int mode) {
  const bool bSameFlash = mode == m_iFlashing && m_pFlashTimer->isActive();
  m_iFlashing = mode;
  if (m_iFlashRate > 0 && mode > 0) {
    // A flash already running at this rate keeps its rhythm.
    if (!bSameFlash || m_pFlashTimer->interval() != m_iFlashRate / mode)
      m_pFlashTimer->start(m_iFlashRate / mode);
  } else {
    m_pFlashTimer->stop();
    m_bShownActive = m_bActive;
    UpdateByActiveType();
  }
}

void QZirPushButton::startFlashing() { setFlashing(1); }

void QZirPushButton::stopFlashing() { setFlashing(0); }

void QZirPushButton::toggleActive() {
  m_bShownActive = !m_bShownActive;
  UpdateByActiveType();
}

void QZirPushButton::mousePressEvent(QMouseEvent* e) {
  UpdateByActiveType();
  emit Signal_bt_Click(m_sBt_parName, 1);
  QPushButton::mousePressEvent(e);
}

void QZirPushButton::mouseReleaseEvent(QMouseEvent* e) {
  UpdateByActiveType();
  emit Signal_bt_Click(m_sBt_parName, 0);
  QPushButton::mouseReleaseEvent(e);
}

void QZirPushButton::paintEvent(QPaintEvent* e) {
  QPushButton::paintEvent(e);
  if (!m_bInterlockText || m_iState_lock == 0) return;
  QPainter painter(this);
  painter.setFont(QFont("Arial", 9));
  painter.setPen(QPen(QColor(0, 0, 128), 2));
  painter.drawText(QRect(0, -6, width(), height()), Qt::AlignTop | Qt::AlignHCenter | Qt::AlignVCenter,
                   "interlock");
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(1, 1, width() - 2, height() - 2);
}
