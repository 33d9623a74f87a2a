// QtZirComponentsPlugin: Qt Designer's description of the state picture widget QZirImage.
#include "widgets/designer/QtZirComponentsPlugin.h"

#include <QIcon>

#include "widgets/QZirImage.h"

// The collection passes itself as parent, so this object lives as long as the collection.
QtZirComponentsPlugin::QtZirComponentsPlugin(QObject* parent) : QObject(parent) {}

// Designer writes this name into .ui files and uic emits it as the type to construct, so it must
// equal the widget's C++ class name.
QString QtZirComponentsPlugin::name() const { return "QZirImage"; }

QString QtZirComponentsPlugin::group() const { return tr("Marbeck Widgets"); }

QString QtZirComponentsPlugin::toolTip() const { return tr("An QZirImage"); }

QString QtZirComponentsPlugin::whatsThis() const { return tr("An QZirImage"); }

// Given without a folder, so code generated from a form needs an include path that reaches this
// header.
QString QtZirComponentsPlugin::includeFile() const { return "QZirImage.h"; }

QIcon QtZirComponentsPlugin::icon() const { return QIcon(); }

// Returning false stops Designer from accepting child widgets dropped onto this one.
bool QtZirComponentsPlugin::isContainer() const { return false; }

// Called for each instance Designer places; the form it is given as parent owns the widget.
QWidget* QtZirComponentsPlugin::createWidget(QWidget* parent) { return new QZirImage(parent); }
