// QtZirComponentsPlugin6: Qt Designer's description of the level bar widget QZirLevel.
#include "widgets/designer/QtZirComponentsPlugin6.h"

#include <QIcon>

#include "widgets/QZirLevel.h"

QtZirComponentsPlugin6::QtZirComponentsPlugin6(QObject* parent) : QObject(parent) {}

// Must match the level bar's class name, because uic writes it into generated code as the type to
// create.
QString QtZirComponentsPlugin6::name() const { return "QZirLevel"; }

// The group is shared with the other six plugins, so all seven are listed together.
QString QtZirComponentsPlugin6::group() const { return tr("Marbeck Widgets"); }

QString QtZirComponentsPlugin6::toolTip() const { return tr("An QZirLevel"); }

QString QtZirComponentsPlugin6::whatsThis() const { return tr("An QZirLevel"); }

// The header is named without its folder, so its folder must be on the include path.
QString QtZirComponentsPlugin6::includeFile() const { return "QZirLevel.h"; }

QIcon QtZirComponentsPlugin6::icon() const { return QIcon(); }

bool QtZirComponentsPlugin6::isContainer() const { return false; }

// The new bar belongs to the parent Designer passes.
QWidget* QtZirComponentsPlugin6::createWidget(QWidget* parent) { return new QZirLevel(parent); }
