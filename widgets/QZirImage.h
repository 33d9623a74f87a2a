// QZirImage: state picture of the mimic panels, with flashing, hover frame and click actions.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "widgets/QtZirComponentsExport.h"

// QHoverEvent appears only as a pointer parameter and QTimer only as member pointers, so forward
// declarations are enough for them here.
class QHoverEvent;
class QPushButton;
class QTimer;

// Shows one of eight pictures chosen by the picture index = state + 2 x auto + 4 x standby.
// The trainee's changes go out through Signal_StateChanged and Signal_bt_Click with the
// variable's name; the 2D engine pushes values back through setState, setAuto and setStandBy.
class QTZIRCOMPONENTS_EXPORT QZirImage : public QWidget {
  Q_OBJECT

 public:
  // What a click does.
  enum PopupWindowType {
    // The enumerators carry explicit numbers, so a stored integer such as 4 keeps meaning
    // StartStop even if entries are reordered.
    None = 0,
    _CustomWidget = 1,
    OpenClose = 2,
    OpenClose_Breakers = 3,
    StartStop = 4,
    _TwoStateButton = 5,
    StartStopStandBy = 6,
    _ButtonPressed = 7
  };
  // Registering the enum with the meta-object system lets popupWindowType be read and written by
  // enumerator name through QMetaEnum, so a form can store "OpenClose" instead of 2.
  Q_ENUM(PopupWindowType)

  Q_PROPERTY(QString parName READ parName WRITE setParName)
  Q_PROPERTY(QString parNameBt READ parNameBt WRITE setParNameBt)
  Q_PROPERTY(QString parNameAuto READ parNameAuto WRITE setParNameAuto)
  Q_PROPERTY(QString parNameStandBy READ parNameStandBy WRITE setParNameStandBy)
  Q_PROPERTY(QString hint READ toolTip WRITE setToolTip)
  Q_PROPERTY(QString hintDetails READ hintDetails WRITE setHintDetails)
  Q_PROPERTY(int x READ PosX WRITE setPosX)
  Q_PROPERTY(int y READ PosY WRITE setPosY)
  Q_PROPERTY(bool hoverBorder READ hoverBorder WRITE setHoverBorder)
  Q_PROPERTY(int hoverMarginX READ hoverMarginX WRITE setHoverMarginX)
  Q_PROPERTY(int hoverMarginY READ hoverMarginY WRITE setHoverMarginY)
  Q_PROPERTY(int state READ state WRITE setState)
  Q_PROPERTY(int lightState1 READ lightState1 WRITE setLightState1)
  Q_PROPERTY(int lightState2 READ lightState2 WRITE setLightState2)
  Q_PROPERTY(int flashingState1 READ flashingState1 WRITE setFlashingState1)
  Q_PROPERTY(int flashingState1_2xORColor READ flashingState1_2xORColor WRITE setFlashingState1_2xORColor)
  Q_PROPERTY(
      int flashingState1_2xORColor_0 READ flashingState1_2xORColor_0 WRITE setFlashingState1_2xORColor_0)
  Q_PROPERTY(int flashingState2 READ flashingState2 WRITE setFlashingState2)
  Q_PROPERTY(int flashingState2_2xORColor READ flashingState2_2xORColor WRITE setFlashingState2_2xORColor)
  Q_PROPERTY(
      int flashingState2_2xORColor_0 READ flashingState2_2xORColor_0 WRITE setFlashingState2_2xORColor_0)
  Q_PROPERTY(int flashingID READ flashing WRITE setFlashing)
  Q_PROPERTY(int flashRate READ flashRate WRITE setFlashRate)
  Q_PROPERTY(int flashOnChange READ flashOnChange WRITE setFlashOnChange)
  Q_PROPERTY(int flashOnChangeTime READ flashOnChangeTime WRITE setFlashOnChangeTime)
  Q_PROPERTY(QPixmap bitmap0 READ bitmap0 WRITE setBitmap0 RESET resetBitmap0)
  Q_PROPERTY(QPixmap bitmap1 READ bitmap1 WRITE setBitmap1 RESET resetBitmap1)
  Q_PROPERTY(QPixmap bitmap2 READ bitmap2 WRITE setBitmap2 RESET resetBitmap2)
  Q_PROPERTY(QPixmap bitmap3 READ bitmap3 WRITE setBitmap3 RESET resetBitmap3)
  Q_PROPERTY(QPixmap bitmap4 READ bitmap4 WRITE setBitmap4 RESET resetBitmap4)
  Q_PROPERTY(QPixmap bitmap5 READ bitmap5 WRITE setBitmap5 RESET resetBitmap5)
  Q_PROPERTY(QPixmap bitmap6 READ bitmap6 WRITE setBitmap6 RESET resetBitmap6)
  Q_PROPERTY(QPixmap bitmap7 READ bitmap7 WRITE setBitmap7 RESET resetBitmap7)
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
  Q_PROPERTY(PopupWindowType popupWindowType READ popupWindowType WRITE setPopupWindowType)
  Q_PROPERTY(QString customWidgetName READ customWidgetName WRITE setCustomWidgetName)
  Q_PROPERTY(QString customDetailsWidgetName READ customDetailsWidgetName WRITE setCustomDetailsWidgetName)
  Q_PROPERTY(int popupCustomWindowPosX READ popupCustomWindowPosX WRITE setPopupCustomWindowPosX)
  Q_PROPERTY(int popupCustomWindowPosY READ popupCustomWindowPosY WRITE setPopupCustomWindowPosY)
  Q_PROPERTY(int popupCustomDetailsPosX READ popupCustomDetailsPosX WRITE setPopupCustomDetailsPosX)
  Q_PROPERTY(int popupCustomDetailsPosY READ popupCustomDetailsPosY WRITE setPopupCustomDetailsPosY)
  Q_PROPERTY(int popupWindow_StateFrom READ popupWindow_StateFrom WRITE setPopupWindow_StateFrom)
  Q_PROPERTY(int popupWindow_StateTo READ popupWindow_StateTo WRITE setPopupWindow_StateTo)

 public:
  explicit QZirImage(QWidget* parent = nullptr);
  ~QZirImage() override;

  QString parName() const { return m_sParName; }
  void setParName(const QString& name);
  QString parNameBt() const { return m_sParNameBt; }
  void setParNameBt(const QString& name) { m_sParNameBt = name; }
  QString parNameAuto() const { return m_sParNameAuto; }
  void setParNameAuto(const QString& name) { m_sParNameAuto = name; }
  QString parNameStandBy() const { return m_sParNameStandBy; }
  void setParNameStandBy(const QString& name) { m_sParNameStandBy = name; }
  QString hintDetails() const { return m_sHintDetails; }
  void setHintDetails(const QString& text) { m_sHintDetails = text; }

  // PosX/PosY back the x and y properties, which redeclare QWidget's read-only x and y as
  // writable. Each setter moves along one axis and keeps the other coordinate: setPosX(40) on a
  // widget at (10, 20) moves it to (40, 20).
  int PosX() const { return QWidget::x(); }
  int PosY() const { return QWidget::y(); }
  void setPosX(int x) { move(x, QWidget::y()); }
  void setPosY(int y) { move(QWidget::x(), y); }

  bool hoverBorder() const { return m_bHoverBorder; }
  void setHoverBorder(bool on) { m_bHoverBorder = on; }
  int hoverMarginX() const { return m_iHoverMarginX; }
  void setHoverMarginX(int margin) { m_iHoverMarginX = margin; }
  int hoverMarginY() const { return m_iHoverMarginY; }
  void setHoverMarginY(int margin) { m_iHoverMarginY = margin; }

  // The picture index; setState pushes a state value.
  int state() const { return m_iPictureIndex; }
  // Under the index formula the state property does not round-trip: with auto 1 and standby 0,
  // setState(1) leaves state() returning 3 (1 + 2 x 1 + 4 x 0).
  void setState(int value);
  // A plain store, separate from the picture index; this setter neither repaints nor emits a
  // signal.
  int state_bt() const { return m_iState_bt; }
  void setState_bt(int value) { m_iState_bt = value; }
  // A change made by the trainee: reported when it differs, then applied.
  void setStateBy2D(int value);
  void setState_StandBy_By2D(int value);

  int lightState1() const { return m_iLightState1; }
  void setLightState1(int index) { m_iLightState1 = index; }
  int lightState2() const { return m_iLightState2; }
  void setLightState2(int index) { m_iLightState2 = index; }

  int flashingState1() const { return m_iFlashingState1; }
  void setFlashingState1(int index);
  int flashingState1_2xORColor() const { return m_iFlashingState1_2xORColor; }
  void setFlashingState1_2xORColor(int picture);
  int flashingState1_2xORColor_0() const { return m_iFlashingState1_2xORColor_0; }
  void setFlashingState1_2xORColor_0(int picture);
  int flashingState2() const { return m_iFlashingState2; }
  void setFlashingState2(int index);
  int flashingState2_2xORColor() const { return m_iFlashingState2_2xORColor; }
  void setFlashingState2_2xORColor(int picture);
  int flashingState2_2xORColor_0() const { return m_iFlashingState2_2xORColor_0; }
  void setFlashingState2_2xORColor_0(int picture);
  // Reached through the flashingID property, not through a property named flashing.
  int flashing() const { return m_iFlashing; }
  void setFlashing(int mode);
  int flashRate() const { return m_iFlashRate; }
  void setFlashRate(int milliseconds);
  int flashOnChange() const { return m_iFlashOnChange; }
  // Both on-change setters only store their value; neither touches m_pFlashOnChangeTimer.
  void setFlashOnChange(int on) { m_iFlashOnChange = on; }
  int flashOnChangeTime() const { return m_iFlashOnChangeTime; }
  void setFlashOnChangeTime(int milliseconds) { m_iFlashOnChangeTime = milliseconds; }

  // Each getter returns the QPixmap by value. QPixmap is implicitly shared, so this copies a
  // handle and not the pixel data.
  QPixmap bitmap0() const { return m_aBitmaps[0]; }
  QPixmap bitmap1() const { return m_aBitmaps[1]; }
  QPixmap bitmap2() const { return m_aBitmaps[2]; }
  QPixmap bitmap3() const { return m_aBitmaps[3]; }
  QPixmap bitmap4() const { return m_aBitmaps[4]; }
  QPixmap bitmap5() const { return m_aBitmaps[5]; }
  QPixmap bitmap6() const { return m_aBitmaps[6]; }
  QPixmap bitmap7() const { return m_aBitmaps[7]; }
  // All eight setters and the eight RESET functions funnel into setBitmap with a literal slot
  // 0..7. A reset stores a null QPixmap.
  void setBitmap0(const QPixmap& picture) { setBitmap(0, picture); }
  void setBitmap1(const QPixmap& picture) { setBitmap(1, picture); }
  void setBitmap2(const QPixmap& picture) { setBitmap(2, picture); }
  void setBitmap3(const QPixmap& picture) { setBitmap(3, picture); }
  void setBitmap4(const QPixmap& picture) { setBitmap(4, picture); }
  void setBitmap5(const QPixmap& picture) { setBitmap(5, picture); }
  void setBitmap6(const QPixmap& picture) { setBitmap(6, picture); }
  void setBitmap7(const QPixmap& picture) { setBitmap(7, picture); }
  void resetBitmap0() { setBitmap(0, QPixmap()); }
  void resetBitmap1() { setBitmap(1, QPixmap()); }
  void resetBitmap2() { setBitmap(2, QPixmap()); }
  void resetBitmap3() { setBitmap(3, QPixmap()); }
  void resetBitmap4() { setBitmap(4, QPixmap()); }
  void resetBitmap5() { setBitmap(5, QPixmap()); }
  void resetBitmap6() { setBitmap(6, QPixmap()); }
  void resetBitmap7() { setBitmap(7, QPixmap()); }

  Qt::Alignment alignment() const { return m_alignment; }
  void setAlignment(Qt::Alignment alignment);

  PopupWindowType popupWindowType() const { return m_ePopupWindowType; }
  void setPopupWindowType(PopupWindowType type) { m_ePopupWindowType = type; }
  QString customWidgetName() const { return m_sCustomWidgetName; }
  void setCustomWidgetName(const QString& name) { m_sCustomWidgetName = name; }
  QString customDetailsWidgetName() const { return m_sCustomDetailsWidgetName; }
  void setCustomDetailsWidgetName(const QString& name) { m_sCustomDetailsWidgetName = name; }
  int popupCustomWindowPosX() const { return m_iPopupCustomWindowPosX; }
  void setPopupCustomWindowPosX(int x) { m_iPopupCustomWindowPosX = x; }
  int popupCustomWindowPosY() const { return m_iPopupCustomWindowPosY; }
  void setPopupCustomWindowPosY(int y) { m_iPopupCustomWindowPosY = y; }
  int popupCustomDetailsPosX() const { return m_iPopupCustomDetailsPosX; }
  void setPopupCustomDetailsPosX(int x) { m_iPopupCustomDetailsPosX = x; }
  int popupCustomDetailsPosY() const { return m_iPopupCustomDetailsPosY; }
  void setPopupCustomDetailsPosY(int y) { m_iPopupCustomDetailsPosY = y; }
  int popupWindow_StateFrom() const { return m_iPopupWindow_StateFrom; }
  void setPopupWindow_StateFrom(int index) { m_iPopupWindow_StateFrom = index; }
  int popupWindow_StateTo() const { return m_iPopupWindow_StateTo; }
  void setPopupWindow_StateTo(int index) { m_iPopupWindow_StateTo = index; }

  // Runs the click action of the pop-up types (not None, _TwoStateButton, _ButtonPressed).
  void openDialogWindow();

 signals:
  void pressed();
  // Parameter names are not part of a signal's signature, so receivers of either signal connect by
  // the types (QString, int) alone.
  void Signal_StateChanged(QString i_sParName, int i_iState);
  void Signal_bt_Click(QString m_sParName, int i_iState);

 public slots:
  void setOpen();
  void setClose();
  void setOpen_forStandBy();
  void setClose_forStandBy();
  // setStandBy is overloaded, so a pointer-to-member connect must choose one form with qOverload
  // or QOverload<int>::of. The string-based SLOT() syntax names the signature directly.
  void setStandBy();
  void setStandBy(int i_standBy);
  void closePopupWindow();
  void closeCustomPopupWindow();
  void closeCustomPopupDetails();
  void openDetailsPopupWindow();
  // Supplies the 2 x auto term of the picture index: state 0 with auto 1 and standby 1 selects
  // bitmap6 (0 + 2 + 4).
  void setAuto(int i_auto);
  void toggleState();
  void toggleFlashLight();
  void turnOffFlashOnChange();
  void startFlashing();
  void stopFlashing();

 protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  // Receives only events of objects on which installEventFilter(this) was called. Returning true
  // swallows the event before the watched object sees it.
  bool eventFilter(QObject* watched, QEvent* e) override;
  // These are not overrides, since QWidget has no hoverEnter or hoverLeave virtuals, so they run
  // only when called explicitly. Qt delivers hover events to a widget only when Qt::WA_Hover is
  // set on it.
  void hoverEnter(QHoverEvent* e);
  void hoverLeave(QHoverEvent* e);

 private:
  // number indexes m_aBitmaps directly, so it must lie in 0..7; every caller shown passes a
  // literal in that range.
  void setBitmap(int number, const QPixmap& picture);
  void recomputePictureIndex();
  int flashInterval() const;
  // The click: the action when the index lies in the configured range, then pressed().
  void handleClick();
  void runClickAction();
  void openButtonPopup();
  void showCustomWidget();
  QRect topWindowFrame() const;
  QPoint defaultPopupPlace() const;
  QPoint popupPlace(int x, int y) const;
  void lendWidget(QWidget* widget, QWidget* newParent, const QString& title, int posX, int posY);
  // giveBack takes a parent, position and window flags of the same types as m_pCustomWidgetParent,
  // m_ptCustomWidgetPos and m_customWidgetFlags and their Details counterparts. These must be
  // saved before lending, because QWidget::setParent resets a widget's window flags and its
  // position then refers to the new parent.
  void giveBack(QWidget* widget, QWidget* parent, const QPoint& pos, Qt::WindowFlags flags);

  QString m_sParName;
  QString m_sParNameBt;
  QString m_sParNameAuto;
  QString m_sParNameStandBy;
  int m_iPictureWidth = 10;
  int m_iPictureHeight = 10;
  // One slot per picture index 0..7. A slot that was reset holds a null QPixmap.
  QPixmap m_aBitmaps[8];
  // Pop-up windows and lent form widgets can be destroyed behind the widget's back, so the
  // references are guarded.
  QPointer<QWidget> m_pPopupWindow;
  QPointer<QWidget> m_pCustomWidget;
  QPointer<QWidget> m_pCustomDetailsWidget;
  QPointer<QWidget> m_pCustomWidgetParent;
  QPointer<QWidget> m_pCustomDetailsParent;
  QPoint m_ptCustomWidgetPos;
  QPoint m_ptCustomDetailsPos;
  Qt::WindowFlags m_customWidgetFlags;
  Qt::WindowFlags m_customDetailsFlags;
  // Connections this widget made to the lent widgets' buttons; only these are undone.
  QList<QMetaObject::Connection> m_customConnections;
  QList<QMetaObject::Connection> m_detailsConnections;
  int m_iPopupCustomWindowPosX = -1;
  int m_iPopupCustomWindowPosY = -1;
  int m_iPopupCustomDetailsPosX = -1;
  int m_iPopupCustomDetailsPosY = -1;
  PopupWindowType m_ePopupWindowType = None;
  QString m_sCustomWidgetName;
  QString m_sCustomDetailsWidgetName;
  int m_iPopupWindow_StateFrom = -1;
  int m_iPopupWindow_StateTo = -1;
  Qt::Alignment m_alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  // m_iPictureIndex is derived from m_iStateValue, m_iAuto and m_iStandBy. The index stays within
  // the eight bitmaps only while each input is 0 or 1; the largest is 1 + 2 + 4 = 7.
  int m_iPictureIndex = 0;
  int m_iState_bt = 0;
  int m_iStateValue = 0;
  int m_iAuto = 0;
  int m_iStandBy = 0;
  int m_iLightState1 = -1;
  int m_iLightState2 = -1;
  // The flash rate is in milliseconds, as the setter's parameter name says.
  int m_iFlashRate = 500;
  int m_iFlashing = 0;
  int m_iFlashPhase = 0;
  // The flashing-state indexes default to -1, while the picture fields paired with them default to
  // 0.
  int m_iFlashingState1 = -1;
  int m_iFlashingState1_2xORColor = 0;
  int m_iFlashingState1_2xORColor_0 = 0;
  int m_iFlashingState2 = -1;
  int m_iFlashingState2_2xORColor = 0;
  int m_iFlashingState2_2xORColor_0 = 0;
  int m_iFlashOnChange = 0;
  // The on-change time is in milliseconds and has its own timer, m_pFlashOnChangeTimer, separate
  // from m_pFlashTimer.
  int m_iFlashOnChangeTime = 4000;
  bool m_bHovered = false;
  bool m_bHoverBorder = true;
  int m_iHoverMarginX = 0;
  int m_iHoverMarginY = 0;
  QString m_sHintDetails;
  // Raw pointers that stay null until a timer is created. A QTimer created with this widget as
  // parent is deleted along with it.
  QTimer* m_pFlashTimer = nullptr;
  QTimer* m_pFlashOnChangeTimer = nullptr;
};
