// QtZirComponentsPlugin7: Qt Designer's description of the round gauge widget QZirGauge.
#include "widgets/designer/QtZirComponentsPlugin7.h"

#include <QIcon>

#include "widgets/QZirGauge.h"

QtZirComponentsPlugin7::QtZirComponentsPlugin7(QObject* parent) : QObject(parent) {}

// The name saved in forms and used by uic as the gauge's C++ type, so it has to match the class
// exactly.
QString QtZirComponentsPlugin7::name() const { return "QZirGauge"; }

// Every plugin returns the same group string, which keeps the gauge in the shared widget box
// section.
QString QtZirComponentsPlugin7::group() const { return tr("Marbeck Widgets"); }

QString QtZirComponentsPlugin7::toolTip() const { return tr("An QZirGauge"); }

QString QtZirComponentsPlugin7::whatsThis() const { return tr("An QZirGauge"); }

// The folderless include means code built from forms must find this header through the include
// path.
QString QtZirComponentsPlugin7::includeFile() const { return "QZirGauge.h"; }

QIcon QtZirComponentsPlugin7::icon() const { return QIcon(); }

bool QtZirComponentsPlugin7::isContainer() const { return false; }

// Each gauge created here is owned by the parent Designer supplies.
QWidget* QtZirComponentsPlugin7::createWidget(QWidget* parent) { return new QZirGauge(parent); }
