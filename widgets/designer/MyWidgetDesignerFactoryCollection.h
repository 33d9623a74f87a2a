// MyWidgetDesignerFactoryCollection: the Qt Designer plug-in offering the library's seven widgets.
#pragma once

#include <QList>
#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

// QObject must come first in the base list for moc. Q_PLUGIN_METADATA marks this class as the one
// Qt's plugin loader creates for the library.
class MyWidgetDesignerFactoryCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
  Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

 public:
  explicit MyWidgetDesignerFactoryCollection(QObject* parent = nullptr);
  ~MyWidgetDesignerFactoryCollection() override;

  QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

 private:
  // Filled once in the constructor with the seven plugin objects, each a child of this collection.
  QList<QDesignerCustomWidgetInterface*> m_widgets;
};
