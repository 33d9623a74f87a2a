// QZirEdit: read-only value field into which the 2D engine writes a state's value, with a units box.
#pragma once

#include <QLineEdit>
#include <QString>

#include "widgets/QtZirComponentsExport.h"

// The field never formats numbers itself: the 2D engine writes the value of parName with
// precision decimals through setText. A units box may cover the right unitsWidth pixels.
class QTZIRCOMPONENTS_EXPORT QZirEdit : public QLineEdit {
  Q_OBJECT

  Q_PROPERTY(QString parName READ parName WRITE setParName)
  Q_PROPERTY(QString hint READ toolTip WRITE setToolTip)
  Q_PROPERTY(int precision READ precision WRITE setPrecision)
  Q_PROPERTY(QFont font READ font WRITE setFont)
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
  Q_PROPERTY(bool frame READ hasFrame WRITE setFrame)
  Q_PROPERTY(bool unitsShow READ hasUnitsTextBox WRITE setUnitsTextBox)
  Q_PROPERTY(int unitsWidth READ getUnitsTextBoxWidth WRITE setUnitsTextBoxWidth)
  Q_PROPERTY(QString unitsText READ getUnitsText WRITE setUnitsText)
  Q_PROPERTY(QRect geometry READ geometry WRITE setGeometry)
  Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

 public:
  explicit QZirEdit(QWidget* parent = nullptr);
  ~QZirEdit() override;

  QString parName() const { return m_sParName; }
  // Stores the name and shows "_" + name until the first value is written.
  void setParName(const QString& name);
  int precision() const { return m_iPrecision; }
  void setPrecision(int decimals) { m_iPrecision = decimals; }

  bool hasUnitsTextBox() const { return m_bUnitsShow; }
  void setUnitsTextBox(bool show);
  int getUnitsTextBoxWidth() const { return m_iUnitsWidth; }
  // At least 20 pixels.
  void setUnitsTextBoxWidth(int width);
  QString getUnitsText() const;
  void setUnitsText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void myUpdateGeometry();

  int m_iPrecision = 1;
  QString m_sParName;
  bool m_bUnitsShow = false;
  int m_iUnitsWidth = 40;
  QLineEdit* m_pUnitsBox = nullptr;
};
