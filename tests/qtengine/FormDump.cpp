// FormDump: one line per form widget (parent, name, class, geometry, state binding) for tests.
#include "tests/qtengine/FormDump.h"

#include <QAbstractButton>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVariant>

namespace {
// Removes one leading underscore, so "_p_me_power" gives "p_me_power", and gives an empty string
// for any text without one, which FormBinding reports as "not bound".
QString Underscored(const QString& text) { return text.startsWith('_') ? text.mid(1) : QString(); }

// The tab widget a page belongs to, or the plain parent.
const QWidget* LogicalParent(const QWidget* w) {
  // A tab page's real parent is the tab widget's internal QStackedWidget, so the dump names the
  // QTabWidget above it instead.
  const QWidget* parent = w->parentWidget();
  if (qobject_cast<const QStackedWidget*>(parent) && qobject_cast<QTabWidget*>(parent->parentWidget()))
    return parent->parentWidget();
  return parent;
}

// True when the widget's geometry is set by something else: it has no parent, it is a window, its
// parent is a main window or a page stack, or it sits in the parent's layout.
bool PlacedByOthers(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  if (!parent || w->isWindow()) return true;
  if (qobject_cast<const QMainWindow*>(parent) || qobject_cast<const QStackedWidget*>(parent)) return true;
  return parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

QString Geometry(const QWidget* w) {
  if (PlacedByOthers(w)) return "-";
  const QRect g = w->geometry();
  return QString("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// Unnamed widgets and Qt's own "qt_" internals are left out.
QList<const QWidget*> FormChildren(const QWidget* w) {
  QList<const QWidget*> children;
  for (const QObject* o : w->children()) {
    const QWidget* child = qobject_cast<const QWidget*>(o);
    if (!child) continue;
    // A tab widget's pages in page order (the page stack raises the current page, which
    // moves it among the stack's children).
    if (const QTabWidget* tabs = qobject_cast<const QTabWidget*>(w);
        tabs && child->objectName().startsWith("qt_tabwidget_stackedwidget")) {
      for (int i = 0; i < tabs->count(); ++i) children.append(tabs->widget(i));
      continue;
    }
    if (child->objectName().isEmpty() || child->objectName().startsWith("qt_")) continue;
    children.append(child);
  }
  return children;
}

// The level starts at 1, so depth 1 lists only root's direct children and depth 0 never stops the
// recursion.
void Dump(const QWidget* w, int depth, int level, QStringList& out) {
  for (const QWidget* child : FormChildren(w)) {
    // With an empty binding the line ends in a space, which trimmed() removes.
    out.append(QString("%1/%2 %3 %4 %5")
                   .arg(LogicalParent(child)->objectName(), child->objectName(),
                        child->metaObject()->className(), Geometry(child), FormBinding(child))
                   .trimmed());
    // The library widgets' own children (a value field's units box) are no form objects.
    const bool library = QString(child->metaObject()->className()).startsWith("QZir");
    // A "QZir" library widget is listed, but its children are not.
    if (!library && (depth == 0 || level < depth)) Dump(child, depth, level + 1, out);
  }
}
}  // namespace

QString FormBinding(const QWidget* widget) {
  // The class name is compared exactly, so a subclass of QPushButton or QLineEdit does not match
  // these branches.
  const QString cls = widget->metaObject()->className();
  if (cls == "QPushButton" || cls == "QCheckBox" || cls == "QDial" || cls == "QSlider")
    return Underscored(widget->objectName());
  if (cls == "QLineEdit") return Underscored(static_cast<const QLineEdit*>(widget)->text());
  if (cls == "QLED") return Underscored(static_cast<const QAbstractButton*>(widget)->text());
  QStringList names;
  // A QZir widget with both properties set gives "parName;bt_parName" values joined in that order.
  for (const char* property : {"parName", "bt_parName"}) {
    const QString name = widget->property(property).toString();
    if (cls.startsWith("QZir") && !name.isEmpty()) names.append(name);
  }
  return names.join(';');
}

QStringList DumpForm(const QWidget* root, int depth) {
  QStringList out;
  Dump(root, depth, 1, out);
  return out;
}

// The trailing newline makes the last line end like the others, so a comparison that differs only
// there still shows it.
std::string JoinDump(const QStringList& lines) { return (lines.join('\n') + '\n').toStdString(); }

void PrintTo(const SFormSection& section, std::ostream* os) { *os << section.name; }

std::string SectionName(const ::testing::TestParamInfo<SFormSection>& info) { return info.param.name; }

void ExpectValues(const QWidget& window, std::initializer_list<SValue> rows) {
  for (const SValue& row : rows) {
    const QObject* object = window.findChild<QObject*>(row.object);
    // ASSERT_NE returns only from ExpectValues, so once an object is missing, the remaining rows
    // go unchecked.
    ASSERT_NE(object, nullptr) << row.object;
    EXPECT_EQ(object->property(row.property).toString().toStdString(), row.value)
        << row.object << "." << row.property;
  }
}
