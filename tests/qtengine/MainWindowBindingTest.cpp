// Tests of the main window built on its form: every bound widget found under its state names, the load
// simulation sliders driving the plant, and the simulation module's signals starting with their check boxes.
#include "tests/qtengine/PlantFixture.h"

#include <regex>

#include <QAbstractSlider>
#include <QLineEdit>
#include <QVariant>
#include <QtTest/QTest>

#include "tests/qtengine/FormDump.h"
#include "tests/qtengine/FormWindow.h"
#include "widgets/QZirEdit.h"

namespace {

using MainWindowFormBinding = PlantTest;

// The state names a widget of the form carries, as designed: the one that FormBinding reads for
// the plain widgets, every non-empty name property for the library widgets.
QStringList DesignedNames(const QWidget* widget) {
  QStringList names;
  if (!QString(widget->metaObject()->className()).startsWith("QZir")) {
    const QString name = FormBinding(widget);
    if (!name.isEmpty()) names.append(name);
  } else {
    for (const char* property :
         {"parName", "parNameAuto", "parNameStandBy", "bt_parName", "parName_exe", "parName_lock"}) {
      const QString name = widget->property(property).toString();
      if (!name.isEmpty()) names.append(name);
    }
    // The table registers a value field without a name under the empty name (no state has it).
    if (qobject_cast<const QZirEdit*>(widget) && widget->property("parName").toString().isEmpty())
      names.append(QString());
  }
  names.sort();
  return names;
}

// "objectName: name name ..." per widget, in name order, so that a difference shows by name.
std::string Listing(const std::map<const QWidget*, QStringList>& names) {
  QStringList lines;
  for (const auto& entry : names) lines.append(entry.first->objectName() + ": " + entry.second.join(' '));
  lines.sort();
  return JoinDump(lines);
}

}  // namespace

TEST_F(MainWindowFormBinding, EveryBoundWidgetIsFoundUnderEachOfItsStateNames) {
  // The form as designed, before any binding: its object names are unique, and a bound line
  // edit takes its design text as its object name when it is bound.
  FormWindow designed;
  std::map<QString, const QWidget*> designedByName;
  for (const QWidget* widget : designed.window.findChildren<QWidget*>()) {
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    const bool bBoundEdit = edit && !qobject_cast<const QZirEdit*>(widget) && edit->text().startsWith('_');
    designedByName[bBoundEdit ? edit->text() : widget->objectName()] = widget;
  }

  // Expected: the designed names of every widget of the main window.
  std::map<const QWidget*, QStringList> expected;
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty()) continue;
    const auto it = designedByName.find(widget->objectName());
    const QStringList names = DesignedNames(it != designedByName.end() ? it->second : widget);
    if (!names.isEmpty()) expected[widget] = names;
  }
  ASSERT_FALSE(expected.empty());

  // Found: the state name of every registry key (kind prefix, name, and "__" and a number for
  // all but the four plain kinds), gathered per widget.
  const std::regex plainPrefix("^(BUTT|CBOX|DIAL|SLID)_");
  const std::regex number("__[0-9]+$");
  std::map<const QWidget*, QStringList> found;
  for (const auto& entry : window->BoundWidgets()) {
    std::string sName = entry.first.substr(entry.first.find('_') + 1);
    if (!std::regex_search(entry.first, plainPrefix)) sName = std::regex_replace(sName, number, "");
    found[entry.second].append(QString::fromStdString(sName));
  }
  for (auto& entry : found) entry.second.sort();

  EXPECT_EQ(Listing(found), Listing(expected));
}

TEST_F(MainWindowFormBinding, LoadSimulationSlidersDriveSeaTemperatureAndEngineLoadThroughAPlantStep) {
  TickAfter(0);
  QAbstractSlider* pTemp = window->ui->Temp_Slider;
  QAbstractSlider* pLoad = window->ui->Load_Slider;
  ASSERT_EQ(P("p_SW_Temp"), 5);
  ASSERT_EQ(P("p_Engine_Load"), 5);

  // The trainee pages the sliders up: 5 + 3 x 5 degrees, 5 + 7 x 10 percent.
  for (int i = 0; i < 3; ++i) QTest::keyClick(pTemp, Qt::Key_PageUp);
  for (int i = 0; i < 7; ++i) QTest::keyClick(pLoad, Qt::Key_PageUp);
  ASSERT_EQ(pTemp->value(), 20);
  ASSERT_EQ(pLoad->value(), 75);
  // The sliders are read by the plant step, not bound: nothing moves before the next tick.
  EXPECT_EQ(P("p_SW_Temp"), 5);
  EXPECT_EQ(P("p_Engine_Load"), 5);

  TickAfter(200);
  EXPECT_EQ(P("p_SW_Temp"), 20);
  EXPECT_EQ(P("p_Engine_Load"), 75);
  EXPECT_NEAR(P("p_actual_cool_capacity"), P("p_sw_capacity_full_load") * 0.75, 1e-9);

  // The bound read-outs of the panel, the main page and the map show the new values.
  const struct {
    const QZirEdit* edit;
    const char* state;
  } readOuts[] = {{window->ui->qziredit_2543, "p_SW_Temp"},
                  {window->ui->qziredit_2580, "p_SW_Temp"},
                  {window->ui->qziredit_2549, "p_SW_Temp"},
                  {window->ui->qziredit_2542, "p_Engine_Load"},
                  {window->ui->qziredit_2652, "p_actual_cool_capacity"}};
  for (const auto& readOut : readOuts)
    EXPECT_EQ(readOut.edit->text(), QString::number(P(readOut.state), 'f', readOut.edit->precision()))
        << readOut.edit->objectName().toStdString();
  EXPECT_EQ(window->ui->qziredit_2543->text(), "20");
  EXPECT_EQ(window->ui->qziredit_2542->text(), "75");
}

// The signals the simulation module exchanges with the 2D engine exist from the start with their
// check boxes' values, so the module's first frame reads "sdll_clarimar" without a warning.
TEST_F(MainWindowFormBinding, ModuleSignalStatesStartWithTheirCheckBoxes) {
  const std::pair<const char*, int> moduleSignals[] = {
      {"sdll_water_in", 1},        {"sdll_bypass", 0}, {"sdll_clarimar", 0}, {"sdll_mode", 0},
      {"sdll_ballast_pump_on", 1}, {"sdll_power", 1},  {"sdll_overboard", 1}};
  for (const auto& signal : moduleSignals) EXPECT_EQ(S(signal.first), signal.second) << signal.first;
}
