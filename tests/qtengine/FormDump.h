// FormDump: one line per form widget (parent, name, class, geometry, binding); form sections against tables.
#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

class QMainWindow;
class QWidget;

// The state a widget is bound to by the widget binding's rules: an object name beginning with
// "_" (push-button, check box, dial, slider), a text beginning with "_" (line edit, LED), or
// the name properties of the library widgets; empty when the widget is not bound.
QString FormBinding(const QWidget* widget);

// "parent/name Class x,y,w,h binding" for each named widget below root, depth first in
// creation order, down to depth levels (0: all). The pages of a tab widget count as its
// children. Geometry is "-" for a widget that a layout, a tab widget or the window places.
QStringList DumpForm(const QWidget* root, int depth = 0);

// The lines joined into one text, so that a failed comparison shows the lines that differ.
std::string JoinDump(const QStringList& lines);

// One section of the form compared with a table of the Parts: the widgets below root (down to
// depth levels, 0: all) as DumpForm lists them. The test that compares them is defined once; each
// test file instantiates it with its own sections.
struct SFormSection {
  const char* name;
  const char* root;
  int depth;
  QStringList expected;
};

void PrintTo(const SFormSection& section, std::ostream* os);
std::string SectionName(const ::testing::TestParamInfo<SFormSection>& info);

class FormSection : public ::testing::TestWithParam<SFormSection> {};

// The rows of a table as lines.
template <size_t N>
QStringList Lines(const char* const (&rows)[N]) {
  QStringList lines;
  for (const char* row : rows) lines.append(QString::fromUtf8(row));
  return lines;
}

// A property value a widget of the form has after its set-up, as text.
struct SValue {
  const char* object;
  const char* property;
  const char* value;
};

// Each row's object is below window and its property reads as the row's value.
void ExpectValues(const QWidget& window, std::initializer_list<SValue> rows);
