// QZirPushButton: command button that reports press and release and shows active, executing and lock.
#pragma once

#include <QPushButton>
#include <QString>

#include "widgets/QtZirComponentsExport.h"

class QTimer;

// Press reports (bt_parName, 1), release (bt_parName, 0). The 2D engine pushes the plain,
// button, executing and lock states, which shape the active look and the lock.
class QTZIRCOMPONENTS_EXPORT QZirPushButton : public QPushButton {
  Q_OBJECT

 public:
  // How the active flag is shown.
  enum EActiveType { None = 0, Dot = 1, Border = 2 };
  Q_ENUM(EActiveType)

  Q_PROPERTY(QString parName READ parName WRITE setParName)
  Q_PROPERTY(QString bt_parName READ parName_bt WRITE setParName_bt)
  Q_PROPERTY(QString parName_exe READ parName_exe WRITE setParName_exe)
  Q_PROPERTY(QString parName_lock READ parName_lock WRITE setParName_lock)
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QString hint READ toolTip WRITE setToolTip)
  Q_PROPERTY(QRect geometry READ geometry WRITE setGeometry)
  Q_PROPERTY(QFont font READ font WRITE setFont)
  Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
  Q_PROPERTY(EActiveType activeType READ activeType WRITE setActiveType)
  Q_PROPERTY(bool active READ active WRITE setActive)
  Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
  Q_PROPERTY(bool executing READ executing WRITE setExecuting)
  Q_PROPERTY(bool interlock READ locked WRITE setLocked)
  Q_PROPERTY(bool interlockText READ interlockText WRITE setInterlockText)
  Q_PROPERTY(int flashingState1 READ flashingState1 WRITE setFlashingState1)
  Q_PROPERTY(int flashingState2 READ flashingState2 WRITE setFlashingState2)
  Q_PROPERTY(int flashingID READ flashing WRITE setFlashing)
  Q_PROPERTY(int flashRate READ flashRate WRITE setFlashRate)
  Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

 public:
  explicit QZirPushButton(QWidget* parent = nullptr);

  QString parName() const { return m_sParName; }
  void setParName(const QString& name);
  QString parName_bt() const { return m_sBt_parName; }
  void setParName_bt(const QString& name) { m_sBt_parName = name; }
  QString parName_exe() const { return m_sParName_exe; }
  void setParName_exe(const QString& name) { m_sParName_exe = name; }
  QString parName_lock() const { return m_sParName_lock; }
  void setParName_lock(const QString& name) { m_sParName_lock = name; }

  EActiveType activeType() const { return m_eActiveType; }
  void setActiveType(EActiveType type);
  bool active() const { return m_bActive; }
  void setActive(bool active);
  bool executing() const { return m_bExecuting; }
  void setExecuting(bool executing) { m_bExecuting = executing; }
  bool locked() const { return m_iState_lock != 0; }
  void setLocked(bool locked) { setState_lock(locked ? 1 : 0); }
  bool interlockText() const { return m_bInterlockText; }
  void setInterlockText(bool on);

  int flashingState1() const { return m_iFlashingState1; }
  void setFlashingState1(int state) { m_iFlashingState1 = state; }
  int flashingState2() const { return m_iFlashingState2; }
  void setFlashingState2(int state) { m_iFlashingState2 = state; }
  int flashing() const { return m_iFlashing; }
  void setFlashing(int mode);
  int flashRate() const { return m_iFlashRate; }
  void setFlashRate(int milliseconds) { m_iFlashRate = milliseconds; }

  // States pushed by the 2D engine.
  int state() const { return m_iState; }
  void setState(int state);
  int state_bt() const { return m_iState_bt; }
  void setState_bt(int value);
  int state_exe() const { return m_iState_exe; }
  void setState_exe(int value);
  int state_lock() const { return m_iState_lock; }
  void setState_lock(int value);

  // Applies the look of the active type to the shown active flag.
  void UpdateByActiveType();

 signals:
  void Signal_bt_Click(QString m_sParName, int i_iState);

 public slots:
  void startFlashing();
  void stopFlashing();
  void toggleActive();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // Sets the icon unless it is the one shown.
  void ShowIcon(const QIcon& icon);
  // Sets the style sheet again when the interlock, active flag or active type changed since.
  void ReapplyStyleSheet();

  QString m_sParName;
  QString m_sBt_parName;
  QString m_sParName_exe;
  QString m_sParName_lock;
  bool m_bActive = false;
  bool m_bShownActive = false;  // alternates while flashing
  bool m_bExecuting = false;
  bool m_bInterlockText = false;
  int m_iState = 0;
  int m_iState_bt = 0;
  int m_iState_exe = 0;
  int m_iState_lock = 0;
  int m_iFlashRate = 500;
  int m_iFlashing = 0;
  int m_iFlashingState1 = -1;
  int m_iFlashingState2 = -1;
  EActiveType m_eActiveType = Dot;
  QTimer* m_pFlashTimer = nullptr;
  int m_iSheetSelectors = 0;  // the values the sheet's selectors read when it was last set
};
