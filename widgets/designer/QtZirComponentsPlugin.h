// QtZirComponentsPlugin: Qt Designer's description of the state picture widget QZirImage.
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

// Q_INTERFACES lets Designer reach this object through qobject_cast to the per-widget interface.
class QtZirComponentsPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit QtZirComponentsPlugin(QObject* parent = nullptr);

  // Every method except createWidget only returns a fixed answer to Designer.
  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override;
  // Designer calls this for every instance it needs and passes the parent that will own it.
  QWidget* createWidget(QWidget* parent) override;
};
