// QtZirComponentsPlugin3: Qt Designer's description of the value field widget QZirEdit.
#include "widgets/designer/QtZirComponentsPlugin3.h"

#include <QIcon>

#include "widgets/QZirEdit.h"

QtZirComponentsPlugin3::QtZirComponentsPlugin3(QObject* parent) : QObject(parent) {}

// Must match the class name exactly, or forms saved with this widget cannot be rebuilt by uic.
QString QtZirComponentsPlugin3::name() const { return "QZirEdit"; }

// tr marks the group name for translation. The shared section only holds while each plugin returns
// the same text.
QString QtZirComponentsPlugin3::group() const { return tr("Marbeck Widgets"); }

QString QtZirComponentsPlugin3::toolTip() const { return tr("An QZirEdit"); }

QString QtZirComponentsPlugin3::whatsThis() const { return tr("An QZirEdit"); }

// This name goes into generated code as a quoted include with no folder.
QString QtZirComponentsPlugin3::includeFile() const { return "QZirEdit.h"; }

QIcon QtZirComponentsPlugin3::icon() const { return QIcon(); }

bool QtZirComponentsPlugin3::isContainer() const { return false; }

// The field is created under Designer's parent, which takes ownership of it.
QWidget* QtZirComponentsPlugin3::createWidget(QWidget* parent) { return new QZirEdit(parent); }
