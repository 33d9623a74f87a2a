// QtZirComponentsPlugin5: Qt Designer's description of the text lamp widget QZirTextLamp.
#include "widgets/designer/QtZirComponentsPlugin5.h"

#include <QIcon>

#include "widgets/QZirTextLamp.h"

QtZirComponentsPlugin5::QtZirComponentsPlugin5(QObject* parent) : QObject(parent) {}

// Stored in saved forms and used by uic as the class to construct, so it must stay equal to the
// lamp's class name.
QString QtZirComponentsPlugin5::name() const { return "QZirTextLamp"; }

// The same group text as the other plugins places the lamp beside them in the widget box.
QString QtZirComponentsPlugin5::group() const { return tr("Marbeck Widgets"); }

QString QtZirComponentsPlugin5::toolTip() const { return tr("An QZirTextLamp"); }

QString QtZirComponentsPlugin5::whatsThis() const { return tr("An QZirTextLamp"); }

// The folderless header name means generated code relies on the include path to find it.
QString QtZirComponentsPlugin5::includeFile() const { return "QZirTextLamp.h"; }

QIcon QtZirComponentsPlugin5::icon() const { return QIcon(); }

bool QtZirComponentsPlugin5::isContainer() const { return false; }

// Designer's parent takes ownership of each lamp created here.
QWidget* QtZirComponentsPlugin5::createWidget(QWidget* parent) { return new QZirTextLamp(parent); }
