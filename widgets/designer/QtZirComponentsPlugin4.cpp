// QtZirComponentsPlugin4: Qt Designer's description of the command push-button widget QZirPushButton.
#include "widgets/designer/QtZirComponentsPlugin4.h"

#include <QIcon>

#include "widgets/QZirPushButton.h"

QtZirComponentsPlugin4::QtZirComponentsPlugin4(QObject* parent) : QObject(parent) {}

// The name Designer stores in .ui files; uic turns it into the C++ type of the button, so it must
// match that class.
QString QtZirComponentsPlugin4::name() const { return "QZirPushButton"; }

// The same group string as the other six plugins keeps the button in the shared widget box
// section.
QString QtZirComponentsPlugin4::group() const { return tr("Marbeck Widgets"); }

QString QtZirComponentsPlugin4::toolTip() const { return tr("An QZirPushButton"); }

QString QtZirComponentsPlugin4::whatsThis() const { return tr("An QZirPushButton"); }

// The header is included by name only, so the build must put its folder on the include path.
QString QtZirComponentsPlugin4::includeFile() const { return "QZirPushButton.h"; }

QIcon QtZirComponentsPlugin4::icon() const { return QIcon(); }

bool QtZirComponentsPlugin4::isContainer() const { return false; }

// Each call makes a new button owned by the parent Designer supplies.
QWidget* QtZirComponentsPlugin4::createWidget(QWidget* parent) { return new QZirPushButton(parent); }
