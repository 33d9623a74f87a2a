// The widget library as a Qt Designer plug-in, loaded from the run folder's designer/ folder as
// Designer loads it.
#include <gtest/gtest.h>

#include <QPluginLoader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

#include "tests/support/TestSupport.h"
#include "widgets/QZirGauge.h"

TEST(DesignerPlugin, OffersTheSevenWidgetsInOrderInOneGroup) {
  // The plug-in is loaded from designer/, as Designer loads it, and a null instance reports the
  // loader's error.
  QPluginLoader loader(QString::fromStdString(TestRunDir() + "/designer/QtZirComponents.so"));
  QObject* instance = loader.instance();
  ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
  // The plug-in is the widget library this program links, not a copy of it.
  QPluginLoader library(QString::fromStdString(TestRunDir() + "/QtZirComponents.so"));
  // Equal root instances mean both paths reached one loaded library.
  EXPECT_EQ(library.instance(), instance);
  EXPECT_EQ(loader.metaData().value("IID").toString(),
            "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface");
  auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
  ASSERT_NE(collection, nullptr);

  const QList<QDesignerCustomWidgetInterface*> widgets = collection->customWidgets();
  const QStringList expected = {"QZirImage",    "QZirLED",   "QZirEdit", "QZirPushButton",
                                "QZirTextLamp", "QZirLevel", "QZirGauge"};
  // This is an assert, so the loop below never indexes past either list.
  ASSERT_EQ(widgets.size(), expected.size());
  for (int i = 0; i < widgets.size(); ++i) {
    QDesignerCustomWidgetInterface* w = widgets[i];
    SCOPED_TRACE(expected[i].toStdString());
    EXPECT_EQ(w->name(), expected[i]);
    EXPECT_EQ(w->group(), "Marbeck Widgets");
    // The tool tip is "An " plus the name, for example "An QZirLED", and What's This repeats it.
    EXPECT_EQ(w->toolTip(), "An " + expected[i]);
    EXPECT_EQ(w->whatsThis(), w->toolTip());
    EXPECT_EQ(w->includeFile(), expected[i] + ".h");
    EXPECT_FALSE(w->isContainer());
    EXPECT_FALSE(w->isInitialized());
    // A parentless widget is owned by unique_ptr and deleted at the end of each pass.
    std::unique_ptr<QWidget> created(w->createWidget(nullptr));
    ASSERT_NE(created, nullptr);
    EXPECT_STREQ(created->metaObject()->className(), expected[i].toLatin1().constData());
  }

  // The gauge comes with its defaults and Designer's default description.
  QDesignerCustomWidgetInterface* gaugeInterface = widgets[6];
  EXPECT_EQ(gaugeInterface->domXml(), "<widget class=\"QZirGauge\" name=\"qzirgauge\"/>");
  QWidget parent;
  // This gauge is owned by the stack parent and deleted with it, so it needs no unique_ptr.
  QZirGauge* gauge = qobject_cast<QZirGauge*>(gaugeInterface->createWidget(&parent));
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->parentWidget(), &parent);
  // The freshly created widget must carry its defaults: range up to 100, units "RPM".
  EXPECT_EQ(gauge->RangeTo(), 100);
  EXPECT_EQ(gauge->UnitsString(), "RPM");
}
