// QtZirComponentsPlugin2: Qt Designer's description of the LED widget QZirLED.
#include "widgets/designer/QtZirComponentsPlugin2.h"

#include <QIcon>

#include "widgets/QZirLED.h"

QtZirComponentsPlugin2::QtZirComponentsPlugin2(QObject* parent) : QObject(parent) {}

// Must equal the LED's C++ class name, since uic writes it into generated code as the type to
// build.
QString QtZirComponentsPlugin2::name() const { return "QZirLED"; }

// All seven plugins return this same text, so the widgets share one section of the widget box.
QString QtZirComponentsPlugin2::group() const { return tr("Marbeck Widgets"); }

QString QtZirComponentsPlugin2::toolTip() const { return tr("An QZirLED"); }

QString QtZirComponentsPlugin2::whatsThis() const { return tr("An QZirLED"); }

// The header is named without a folder, so generated code needs an include path that reaches it.
QString QtZirComponentsPlugin2::includeFile() const { return "QZirLED.h"; }

QIcon QtZirComponentsPlugin2::icon() const { return QIcon(); }

bool QtZirComponentsPlugin2::isContainer() const { return false; }

// The parent Designer passes in owns the new LED.
QWidget* QtZirComponentsPlugin2::createWidget(QWidget* parent) { return new QZirLED(parent); }
