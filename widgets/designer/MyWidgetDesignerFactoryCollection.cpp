// MyWidgetDesignerFactoryCollection: the Qt Designer plug-in offering the library's seven widgets.
#include "widgets/designer/MyWidgetDesignerFactoryCollection.h"

#include "widgets/designer/QtZirComponentsPlugin.h"
#include "widgets/designer/QtZirComponentsPlugin2.h"
#include "widgets/designer/QtZirComponentsPlugin3.h"
#include "widgets/designer/QtZirComponentsPlugin4.h"
#include "widgets/designer/QtZirComponentsPlugin5.h"
#include "widgets/designer/QtZirComponentsPlugin6.h"
#include "widgets/designer/QtZirComponentsPlugin7.h"

// One interface object is made per widget, in this order, and customWidgets returns them in the
// same order.
MyWidgetDesignerFactoryCollection::MyWidgetDesignerFactoryCollection(QObject* parent) : QObject(parent) {
  // The interfaces are child objects and go with the collection.
  m_widgets.append(new QtZirComponentsPlugin(this));
  // Each plugin gets this collection as its QObject parent, so none of them needs a delete of its
  // own.
  m_widgets.append(new QtZirComponentsPlugin2(this));
  m_widgets.append(new QtZirComponentsPlugin3(this));
  m_widgets.append(new QtZirComponentsPlugin4(this));
  m_widgets.append(new QtZirComponentsPlugin5(this));
  m_widgets.append(new QtZirComponentsPlugin6(this));
  m_widgets.append(new QtZirComponentsPlugin7(this));
}

// Nothing is freed by hand here: the seven interfaces are QObject children and are deleted with
// the collection.
MyWidgetDesignerFactoryCollection::~MyWidgetDesignerFactoryCollection() = default;

// Returns the list by value; the objects it points to stay owned by the collection.
QList<QDesignerCustomWidgetInterface*> MyWidgetDesignerFactoryCollection::customWidgets() const {
  return m_widgets;
}
