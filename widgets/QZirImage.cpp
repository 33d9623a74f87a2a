// QZirImage: state picture of the mimic panels, with flashing, hover frame and click actions.
#include "widgets/QZirImage.h"

#include <QCloseEvent>
#include <QHoverEvent>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

#include "platform/Windows.h"

namespace {

// Frame of every pop-up: a tool window with a title bar and no system buttons, kept on top.
constexpr Qt::WindowFlags kPopupFlags =
    Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint;

const char* const kPopupStyleSheet = "background-color: rgb(192, 192, 192); color: rgb(0,0,0)";
const char* const kPopupButtonStyleSheet =
    "QPushButton {\n"
    "border-width: 1px;    \n"
    "border-style: outset;\n"
    "border-radius: 5px;\n"
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f6f7fa, stop: 1 #dadbde);\n"
    "}\n"
    "\n"
    "QPushButton:pressed {\n"
    "border-width: 2px;    \n"
    "}";

// Names of the buttons that give a lent widget back and of the one that opens its details.
const QRegularExpression& ExitButtonPattern() {
  // Used with findChildren, which keeps the children whose object name contains a match; each
  // pattern is built once, on first use.
  static const QRegularExpression pattern("exitBtn*");
  return pattern;
}
const QRegularExpression& DetailsButtonPattern() {
  static const QRegularExpression pattern("detailsBtn*");
  return pattern;
}

void ShowNotFoundBox(const QString& caption, const QString& text) {
  MessageBoxA(nullptr, text.toUtf8().constData(), caption.toUtf8().constData(), MB_OK | MB_ICONQUESTION);
}

}  // namespace

QZirImage::QZirImage(QWidget* parent) : QWidget(parent) {
  // Both timers are children of the image; one toggles the flash phase, the other ends a
  // flash-on-change period.
  m_pFlashTimer = new QTimer(this);
  m_pFlashTimer->setObjectName("flashTimer");
  connect(m_pFlashTimer, &QTimer::timeout, this, &QZirImage::toggleFlashLight);
  m_pFlashOnChangeTimer = new QTimer(this);
  m_pFlashOnChangeTimer->setObjectName("flashOnChangeTimer");
  connect(m_pFlashOnChangeTimer, &QTimer::timeout, this, &QZirImage::turnOffFlashOnChange);
  // Without WA_Hover the widget gets no HoverEnter or HoverLeave events, and the hover frame never
  // shows.
  setAttribute(Qt::WA_Hover);
}

QZirImage::~QZirImage() = default;

void QZirImage::setParName(const QString& name) {
  // The companion names carry the suffixes used as keys in Signal_StateChanged and
  // Signal_bt_Click.
  m_sParName = name;
  m_sParNameBt = name + "_bt";
  m_sParNameAuto = name + "_auto";
  m_sParNameStandBy = name + "_standBy";
}

// State 1 with auto 1 and standby 0 gives 1 + 2 + 0 = 3; paintEvent shows pictures 1 to 7 by this
// index.
void QZirImage::recomputePictureIndex() { m_iPictureIndex = m_iStateValue + 2 * m_iAuto + 4 * m_iStandBy; }

int QZirImage::flashInterval() const {
  // Mode 2 with a second colour picture flashes at the full rate, otherwise the rate is split by
  // the mode: rate 1000 gives 1000 ms for mode 1, 500 for mode 2 without colour and 1000 for mode
  // 2 with one.
  int divisor = (m_iFlashing >= 2 && m_iFlashingState2_2xORColor != 0) ? m_iFlashing - 1 : m_iFlashing;
  return m_iFlashRate / divisor;
}

void QZirImage::setState(int value) {
  const int iOldIndex = m_iPictureIndex;
  m_iStateValue = value;
  recomputePictureIndex();

  // With flash-on-change on, a change makes the new index flashing state 1 and starts the timer
  // that clears it after m_iFlashOnChangeTime ms.
  if (m_iFlashOnChange > 0) {
    // With auto set only the on/off part of the index counts as a change.
    bool bChanged = m_iAuto == 0 ? m_iPictureIndex != iOldIndex : (m_iPictureIndex % 2) != (iOldIndex % 2);
    if (bChanged) {
      m_iFlashingState1 = m_iPictureIndex;
      m_pFlashOnChangeTimer->start(m_iFlashOnChangeTime);
    }
  }

  // When neither flashing state is set, the mode set by setFlashing is left alone; otherwise the
  // current index picks mode 1, mode 2 or none.
  if (m_iFlashingState1 >= 0 || m_iFlashingState2 >= 0) {
    if (m_iPictureIndex == m_iFlashingState1)
      m_iFlashing = 1;
    else if (m_iFlashingState2 >= 0 && m_iPictureIndex == m_iFlashingState2)
      m_iFlashing = 2;
    else
      m_iFlashing = 0;
  }

  if (m_iFlashRate > 0 && m_iFlashing > 0) {
    m_pFlashTimer->start(flashInterval());
  } else {
    m_pFlashTimer->stop();
    // Stopping recomputes the index, which drops any change made by toggleState, and resets the
    // flash phase.
    recomputePictureIndex();
    m_iFlashPhase = 0;
  }
  update();
}

void QZirImage::setStateBy2D(int value) {
  // The signal goes out only for a real change and before the state is applied; setState still
  // runs, so the flashing rules are re-evaluated either way.
  if (value != m_iStateValue) emit Signal_StateChanged(m_sParName, value);
  setState(value);
}

void QZirImage::setState_StandBy_By2D(int value) {
  // The standby flag is stored but the picture index is not recomputed here; callers that need it
  // recompute it themselves.
  if (value != m_iStandBy) emit Signal_StateChanged(m_sParNameStandBy, value);
  m_iStandBy = value;
  update();
}

void QZirImage::setFlashingState1(int index) {
  // Each flashing setter re-runs setState with the current value, so the mode and timer follow the
  // new setting at once.
  m_iFlashingState1 = index;
  setState(m_iStateValue);
}

void QZirImage::setFlashingState1_2xORColor(int picture) {
  m_iFlashingState1_2xORColor = picture;
  setState(m_iStateValue);
}

void QZirImage::setFlashingState1_2xORColor_0(int picture) {
  m_iFlashingState1_2xORColor_0 = picture;
  setState(m_iStateValue);
}

void QZirImage::setFlashingState2(int index) {
  m_iFlashingState2 = index;
  setState(m_iStateValue);
}

void QZirImage::setFlashingState2_2xORColor(int picture) {
  m_iFlashingState2_2xORColor = picture;
  setState(m_iStateValue);
}

void QZirImage::setFlashingState2_2xORColor_0(int picture) {
  m_iFlashingState2_2xORColor_0 = picture;
  setState(m_iStateValue);
}

void QZirImage::setFlashing(int mode) {
  m_iFlashing = mode;
  // A rate of 0 or less, or a mode of 0 or less, stops flashing as setState does; a timer already
  // running keeps its interval.
  if (m_iFlashRate <= 0 || mode <= 0) {
    m_pFlashTimer->stop();
    recomputePictureIndex();
    m_iFlashPhase = 0;
  } else if (!m_pFlashTimer->isActive()) {
    m_pFlashTimer->start(flashInterval());
  }
  update();
}

void QZirImage::setFlashRate(int milliseconds) {
  m_iFlashRate = milliseconds;
  update();
}

void QZirImage::startFlashing() { setFlashing(1); }

void QZirImage::stopFlashing() { setFlashing(0); }

void QZirImage::toggleFlashLight() {
  // Mode 2 with a second colour picture alternates the phase between that picture and its _0
  // picture; without a first colour picture the phase flips between 0 and 1; otherwise it
  // alternates the first pair. Example: picture 3 with _0 picture 0 gives 0, 3, 0, 3.
  if (m_iFlashingState2_2xORColor > 0 && m_iFlashing > 1) {
    m_iFlashPhase = (m_iFlashPhase == 0 || m_iFlashPhase == m_iFlashingState2_2xORColor_0)
                        ? m_iFlashingState2_2xORColor
                        : m_iFlashingState2_2xORColor_0;
  } else if (m_iFlashingState1_2xORColor <= 0) {
    m_iFlashPhase = std::abs(m_iFlashPhase - 1);
  } else {
    m_iFlashPhase = (m_iFlashPhase == 0 || m_iFlashPhase == m_iFlashingState1_2xORColor_0)
                        ? m_iFlashingState1_2xORColor
                        : m_iFlashingState1_2xORColor_0;
  }
  update();
}

void QZirImage::turnOffFlashOnChange() {
  // The period ends by clearing the flashing state it borrowed; the flash itself ends too,
  // so no timer keeps repainting a still picture.
  m_iFlashingState1 = -1;
  m_pFlashOnChangeTimer->stop();
  setFlashing(0);
}

void QZirImage::setBitmap(int number, const QPixmap& picture) {
  m_aBitmaps[number] = picture;
  update();
}

void QZirImage::setAlignment(Qt::Alignment alignment) {
  m_alignment = alignment;
  update();
}

void QZirImage::setAuto(int i_auto) {
  m_iAuto = i_auto;
  recomputePictureIndex();
  update();
}

void QZirImage::toggleState() {
  // Flips only the on/off part: 4 becomes 5 and 5 becomes 4; recomputePictureIndex undoes it.
  if (m_iPictureIndex % 2 == 1)
    --m_iPictureIndex;
  else
    ++m_iPictureIndex;
  update();
}

// --- Painting and hover ---------------------------------------------------------------------

void QZirImage::paintEvent(QPaintEvent*) {
  // The widget always takes the size of picture 0, or 10 pixels for a side that is zero, as with
  // no picture set.
  const QSize size = m_aBitmaps[0].size();
  m_iPictureWidth = size.width() != 0 ? size.width() : 10;
  m_iPictureHeight = size.height() != 0 ? size.height() : 10;
  resize(m_iPictureWidth, m_iPictureHeight);

  int iPicture = 0;
  // Light states win over flashing: the index equal to light state 1 shows picture 1, equal to
  // light state 2 picture 2, any other picture 0.
  if (m_iLightState1 >= 0) {
    if (m_iPictureIndex == m_iLightState1)
      iPicture = 1;
    else if (m_iLightState2 >= 0 && m_iPictureIndex == m_iLightState2)
      iPicture = 2;
  } else if (m_iFlashing > 0) {
    // While flashing, the phase plus 2 for auto picks the picture; sums outside 1..3 show picture
    // 0, so phase 3 with auto 1 gives 5 and picture 0.
    const int n = m_iFlashPhase + 2 * m_iAuto;
    iPicture = (n >= 1 && n <= 3) ? n : 0;
  } else {
    // Indexes 1 to 7 map to their own picture; anything else shows picture 0.
    iPicture = (m_iPictureIndex >= 1 && m_iPictureIndex <= 7) ? m_iPictureIndex : 0;
  }

  QPainter painter(this);
  const QRect target(0, 0, m_iPictureWidth, m_iPictureHeight);
  if (!m_aBitmaps[iPicture].isNull()) painter.drawPixmap(target, m_aBitmaps[iPicture]);

  if (m_bHoverBorder && m_bHovered) {
    painter.setPen(QColor(255, 255, 255));
    painter.setBrush(Qt::NoBrush);
    // The frame is inset by the hover margins on each side; the extra -1 keeps its right and
    // bottom edges inside the widget.
    painter.drawRect(m_iHoverMarginX, m_iHoverMarginY, m_iPictureWidth - 2 * m_iHoverMarginX - 1,
                     m_iPictureHeight - 2 * m_iHoverMarginY - 1);
  }
}

bool QZirImage::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::HoverEnter:
      hoverEnter(static_cast<QHoverEvent*>(e));
      // Returning true keeps the hover events from QWidget's own handling.
      return true;
    case QEvent::HoverLeave:
      hoverLeave(static_cast<QHoverEvent*>(e));
      return true;
    default:
      return QWidget::event(e);
  }
}

void QZirImage::hoverEnter(QHoverEvent*) {
  m_bHovered = true;
  update();
}

void QZirImage::hoverLeave(QHoverEvent*) {
  m_bHovered = false;
  update();
}

// --- Clicks ---------------------------------------------------------------------------------

void QZirImage::mousePressEvent(QMouseEvent*) { handleClick(); }

void QZirImage::handleClick() {
  // A negative bound at either end disables the range check; with both set, e.g. 0..1, a click at
  // index 3 runs no action but still emits pressed.
  const bool bInRange =
      m_iPopupWindow_StateFrom < 0 || m_iPopupWindow_StateTo < 0 ||
      (m_iPopupWindow_StateFrom <= m_iPictureIndex && m_iPictureIndex <= m_iPopupWindow_StateTo);
  if (bInRange) runClickAction();
  emit pressed();
}

void QZirImage::openDialogWindow() {
  // Types without a window do nothing; the others go through the same range check and pressed
  // signal as a click.
  switch (m_ePopupWindowType) {
    case None:
    case _TwoStateButton:
    case _ButtonPressed:
      return;
    default:
      handleClick();
  }
}

void QZirImage::runClickAction() {
  switch (m_ePopupWindowType) {
    case None:
      break;
    case _TwoStateButton:
      // Off indexes 0 and 2 switch on, on indexes 1 and 3 switch off; standby indexes 4 to 7 are
      // left as they are.
      if (m_iPictureIndex == 0 || m_iPictureIndex == 2)
        setStateBy2D(1);
      else if (m_iPictureIndex == 1 || m_iPictureIndex == 3)
        setStateBy2D(0);
      break;
    case _ButtonPressed:
      emit Signal_bt_Click(m_sParNameBt, 1);
      break;
    case OpenClose:
    case OpenClose_Breakers:
    case StartStop:
    case StartStopStandBy:
      openButtonPopup();
      break;
    case _CustomWidget:
      showCustomWidget();
      break;
  }
}

QRect QZirImage::topWindowFrame() const {
  // A widget without a parent uses its own window.
  const QWidget* owner = parentWidget() ? parentWidget() : this;
  return owner->window()->frameGeometry();
}

QPoint QZirImage::defaultPopupPlace() const {
  const QRect frame = topWindowFrame();
  // Below right of the image, offset by the window frame: frame at (100, 50) and a 40 by 40 image
  // at (20, 30) give (160, 120).
  return QPoint(frame.x() + QWidget::x() + QWidget::width(), frame.y() + QWidget::y() + QWidget::height());
}

QPoint QZirImage::popupPlace(int x, int y) const {
  // Both coordinates must be zero or more; one negative value falls back to the default place.
  if (x >= 0 && y >= 0) {
    const QRect frame = topWindowFrame();
    return QPoint(frame.x() + x, frame.y() + y);
  }
  return defaultPopupPlace();
}

void QZirImage::openButtonPopup() {
  closePopupWindow();

  QWidget* popup = new QWidget(window(), kPopupFlags);
  popup->setWindowModality(Qt::WindowModal);
  // The pop-up belongs to the top window and deletes itself on close, which closePopupWindow
  // relies on.
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setWindowTitle(toolTip());
  popup->resize(120, m_ePopupWindowType == StartStopStandBy ? 160 : 120);
  popup->setStyleSheet(kPopupStyleSheet);
  popup->move(defaultPopupPlace());
  QVBoxLayout* layout = new QVBoxLayout(popup);

  auto addButton = [&](const QString& text, void (QZirImage::*slot)()) {
    QPushButton* button = new QPushButton(text, popup);
    button->setMinimumHeight(28);
    button->setStyleSheet(kPopupButtonStyleSheet);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
  };
  switch (m_ePopupWindowType) {
    case OpenClose:
      addButton("Open", &QZirImage::setOpen);
      addButton("Close", &QZirImage::setClose);
      break;
    case OpenClose_Breakers:
      // The breaker type swaps the actions: its Open button switches the state off and Close
      // switches it on.
      addButton("Open", &QZirImage::setClose);
      addButton("Close", &QZirImage::setOpen);
      break;
    case StartStop:
      addButton("Start", &QZirImage::setOpen);
      addButton("Stop", &QZirImage::setClose);
      break;
    // Of the types runClickAction sends here, only StartStopStandBy reaches this branch; qOverload
    // picks the setStandBy that takes no argument.
    default:
      addButton("Start", &QZirImage::setOpen_forStandBy);
      addButton("Stop", &QZirImage::setClose_forStandBy);
      addButton("Standby", qOverload<>(&QZirImage::setStandBy));
      break;
  }
  QPushButton* exitButton = addButton(QString(), &QZirImage::closePopupWindow);
  exitButton->setIcon(QIcon(":/Bitmaps/Exit-icon2_16x16.png"));

  m_pPopupWindow = popup;
  popup->show();
  popup->activateWindow();
}

void QZirImage::closePopupWindow() {
  if (!m_pPopupWindow) return;
  QWidget* popup = m_pPopupWindow;
  m_pPopupWindow = nullptr;
  // Closing hides the window and, through its delete-on-close attribute, deletes it as soon
  // as control returns to the event loop: this slot usually runs inside the click of one of
  // the window's own buttons, whose window object must outlive that click.
  popup->close();
}

void QZirImage::setOpen() {
  // Only an off index, 0 or 2, switches on; the window closes either way.
  if (m_iPictureIndex == 0 || m_iPictureIndex == 2) setStateBy2D(1);
  closePopupWindow();
}

void QZirImage::setClose() {
  if (m_iPictureIndex == 1 || m_iPictureIndex == 3) setStateBy2D(0);
  closePopupWindow();
}

void QZirImage::setOpen_forStandBy() {
  if (m_iPictureIndex == 0 || m_iPictureIndex == 2 || m_iPictureIndex == 4) setStateBy2D(1);
  recomputePictureIndex();
  update();
  closePopupWindow();
}

void QZirImage::setClose_forStandBy() {
  // Standby is cleared first, and its signal goes out before the one for the state.
  setState_StandBy_By2D(0);
  // The index still counts the standby flag it had before.
  if (m_iPictureIndex == 1 || m_iPictureIndex == 3 || m_iPictureIndex == 5) setStateBy2D(0);
  recomputePictureIndex();
  update();
  closePopupWindow();
}

void QZirImage::setStandBy() {
  // Standby forces the state off: index 4, or 6 with auto.
  setState_StandBy_By2D(1);
  setStateBy2D(0);
  recomputePictureIndex();
  update();
  closePopupWindow();
}

void QZirImage::setStandBy(int i_standBy) {
  setState_StandBy_By2D(i_standBy);
  // A zero only clears standby and leaves the state as it is.
  if (i_standBy != 0) setStateBy2D(0);
  recomputePictureIndex();
  update();
}

// --- Lent form widgets ------------------------------------------------------------------------

void QZirImage::lendWidget(QWidget* widget, QWidget* newParent, const QString& title, int posX, int posY) {
  // No delete-on-close: the form still owns the widget and points to it. Closing its window
  // gives it back instead (see eventFilter).
  widget->setParent(newParent, kPopupFlags);
  widget->setWindowModality(Qt::WindowModal);
  widget->setWindowTitle(title);
  // The status tip and whatsThis carry this image's parName and object name to the lent widget.
  widget->setStatusTip(m_sParName);
  widget->setWhatsThis(objectName());
  widget->move(popupPlace(posX, posY));
  widget->installEventFilter(this);
}

void QZirImage::giveBack(QWidget* widget, QWidget* parent, const QPoint& pos, Qt::WindowFlags flags) {
  // The filter goes first, so the close filter no longer sees the widget once it is home.
  widget->removeEventFilter(this);
  // The flags saved before lending make it a child again, shown at its old position.
  widget->setParent(parent, flags);
  widget->setWindowModality(Qt::NonModal);
  widget->move(pos);
  widget->show();
}

void QZirImage::showCustomWidget() {
  if (m_pCustomWidget) {
    // An open widget is given back first; its exit button named exactly "exitBtn" runs
    // closeCustomPopupWindow through the connection made below.
    if (QPushButton* exitButton = m_pCustomWidget->findChild<QPushButton*>("exitBtn")) exitButton->click();
    // A widget without such a button would otherwise lose its way home when another is lent.
    if (m_pCustomWidget) closeCustomPopupWindow();
  }

  QWidget* top = window();
  QWidget* widget = top->findChild<QWidget*>(m_sCustomWidgetName);
  if (!widget) {
    ShowNotFoundBox("Custom Widget Name", "Custom Widget '" + m_sCustomWidgetName + "' not found!");
    return;
  }

  // Parent, position and flags are saved before lendWidget reparents the widget, and giveBack
  // restores them.
  m_pCustomWidgetParent = widget->parentWidget();
  m_ptCustomWidgetPos = widget->pos();
  m_customWidgetFlags = widget->windowFlags();
  lendWidget(widget, top, toolTip(), m_iPopupCustomWindowPosX, m_iPopupCustomWindowPosY);

  // Every matching exit button gives the widget back; only the first details button is connected.
  for (QPushButton* button : widget->findChildren<QPushButton*>(ExitButtonPattern()))
    m_customConnections.append(
        connect(button, &QPushButton::clicked, this, &QZirImage::closeCustomPopupWindow));
  if (QPushButton* detailsButton = widget->findChildren<QPushButton*>(DetailsButtonPattern()).value(0))
    m_customConnections.append(
        connect(detailsButton, &QPushButton::clicked, this, &QZirImage::openDetailsPopupWindow));

  m_pCustomWidget = widget;
  widget->show();
  widget->activateWindow();
}

void QZirImage::closeCustomPopupWindow() {
  if (!m_pCustomWidget || !m_pCustomWidgetParent) return;
  // Its details widget lives inside it: that one goes home first.
  if (m_pCustomDetailsWidget) closeCustomPopupDetails();

  for (const QMetaObject::Connection& connection : m_customConnections) disconnect(connection);
  m_customConnections.clear();

  QWidget* widget = m_pCustomWidget;
  QWidget* parent = m_pCustomWidgetParent;
  const QPoint pos = m_ptCustomWidgetPos;
  m_ptCustomWidgetPos = QPoint(0, 0);
  m_pCustomWidgetParent = nullptr;
  m_pCustomWidget = nullptr;
  giveBack(widget, parent, pos, m_customWidgetFlags);
}

void QZirImage::openDetailsPopupWindow() {
  if (m_sCustomDetailsWidgetName.isEmpty()) return;
  if (m_pCustomDetailsWidget) {
    if (QPushButton* exitButton = m_pCustomDetailsWidget->findChild<QPushButton*>("exitBtn"))
      exitButton->click();
    if (m_pCustomDetailsWidget) closeCustomPopupDetails();
  }

  QWidget* widget = window()->findChild<QWidget*>(m_sCustomDetailsWidgetName);
  // Details are lent only while the custom widget is out, since it becomes their parent; otherwise
  // the same not-found box appears.
  if (!widget || !m_pCustomWidget) {
    ShowNotFoundBox("Custom Details Widget Name",
                    "Custom Details Widget '" + m_sCustomDetailsWidgetName + "' not found!");
    return;
  }

  m_pCustomDetailsParent = widget->parentWidget();
  m_ptCustomDetailsPos = widget->pos();
  m_customDetailsFlags = widget->windowFlags();
  // Lent with the custom widget as parent and titled with m_sHintDetails, so
  // closeCustomPopupWindow returns it before its host.
  lendWidget(widget, m_pCustomWidget, m_sHintDetails, m_iPopupCustomDetailsPosX, m_iPopupCustomDetailsPosY);

  if (QPushButton* exitButton = widget->findChildren<QPushButton*>(ExitButtonPattern()).value(0))
    m_detailsConnections.append(
        connect(exitButton, &QPushButton::clicked, this, &QZirImage::closeCustomPopupDetails));

  m_pCustomDetailsWidget = widget;
  widget->show();
  widget->activateWindow();
}

void QZirImage::closeCustomPopupDetails() {
  if (!m_pCustomDetailsWidget || !m_pCustomDetailsParent) return;
  for (const QMetaObject::Connection& connection : m_detailsConnections) disconnect(connection);
  m_detailsConnections.clear();

  QWidget* widget = m_pCustomDetailsWidget;
  QWidget* parent = m_pCustomDetailsParent;
  const QPoint pos = m_ptCustomDetailsPos;
  m_ptCustomDetailsPos = QPoint(0, 0);
  m_pCustomDetailsParent = nullptr;
  m_pCustomDetailsWidget = nullptr;
  giveBack(widget, parent, pos, m_customDetailsFlags);
}

bool QZirImage::eventFilter(QObject* watched, QEvent* e) {
  // A lent widget closed through the window system goes back to its place on the form. The
  // return is queued: reparenting destroys the window that is still handling the close.
  if (e->type() == QEvent::Close && (watched == m_pCustomWidget || watched == m_pCustomDetailsWidget)) {
    e->ignore();
    // The slot is named by string, so it must stay invokable by that name through the meta-object
    // system; renaming it breaks the return.
    const char* slot = watched == m_pCustomWidget ? "closeCustomPopupWindow" : "closeCustomPopupDetails";
    QMetaObject::invokeMethod(this, slot, Qt::QueuedConnection);
    return true;
  }
  return QWidget::eventFilter(watched, e);
}
