// QZirEdit: the binding text and the units box laid out inside the field's right edge.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/QZirEdit.h"

namespace {
// Finds the units box by its object name, so these tests rely on the field naming it unitsBox.
QLineEdit* UnitsBox(QZirEdit& edit) { return edit.findChild<QLineEdit*>("unitsBox"); }
}  // namespace

TEST(QZirEdit, ParNameShowsUnderscoreAndTheNameUntilAValueIsWritten) {
  QZirEdit edit;
  edit.setParName("p_SWpress");
  // Until a value is written the field shows the name behind a leading underscore; after setText
  // the name is still returned by parName.
  EXPECT_EQ(edit.text(), "_p_SWpress");
  edit.setText("0.3");
  EXPECT_EQ(edit.parName(), "p_SWpress");
}

TEST(QZirEdit, UnitsBoxCoversTheRightEdgeAndNarrowsTheText) {
  QWidget form;
  QZirEdit* edit = new QZirEdit(&form);
  edit->setGeometry(5, 5, 100, 20);
  form.show();
  edit->setUnitsTextBox(true);
  QLineEdit* box = UnitsBox(*edit);
  ASSERT_NE(box, nullptr);
  // The field is 100 wide and the default box 40, so the box sits at x = 100 - 40 = 60 in the
  // field's own coordinates, at full height.
  EXPECT_EQ(box->geometry(), QRect(60, 0, 40, 20));
  // The right margin equals the box width, so typed text stops where the box begins.
  EXPECT_EQ(edit->contentsMargins().right(), 40);
  EXPECT_TRUE(box->isVisible());

  edit->setUnitsTextBoxWidth(10);
  // A request of 10 is raised to 20, and the box moves to x = 100 - 20 = 80.
  EXPECT_EQ(edit->getUnitsTextBoxWidth(), 20);
  EXPECT_EQ(box->geometry(), QRect(80, 0, 20, 20));

  edit->setUnitsText("kPa");
  // The box shows the units after a space, while the getter and the property keep them bare.
  EXPECT_EQ(box->text(), " kPa");
  EXPECT_EQ(edit->getUnitsText(), "kPa");
  EXPECT_EQ(edit->property("unitsText").toString(), "kPa");
}

TEST(QZirEdit, HidingTheFieldHidesTheBoxWhichReturnsAtTheNextPaint) {
  QWidget form;
  QZirEdit* edit = new QZirEdit(&form);
  edit->setGeometry(5, 5, 100, 20);
  edit->setUnitsTextBox(true);
  form.show();
  Render(*edit);
  QLineEdit* box = UnitsBox(*edit);
  EXPECT_TRUE(box->isVisible());
  edit->hide();
  // Hiding the field hides the box at once, but showing the field again brings the box back only
  // after a paint.
  EXPECT_TRUE(box->isHidden());
  edit->show();
  Render(*edit);
  EXPECT_TRUE(box->isVisible());
  edit->setUnitsTextBox(false);
  EXPECT_TRUE(box->isHidden());
}
