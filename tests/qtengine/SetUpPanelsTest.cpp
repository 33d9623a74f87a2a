// Tests of the automation system's set-up panels on the main window: the control loop panel's unit
// lamps, title fields and alarm enable buttons, and the pump drive panel's fields bound to the drives.
#include "tests/qtengine/PlantFixture.h"

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QtTest/QTest>
#include <qcustomplot.h>

#include "widgets/QZirEdit.h"
#include "widgets/QZirPushButton.h"
#include "widgets/QZirTextLamp.h"

namespace {

using SetUpPanels = PlantTest;

// The bound line edits take their state's name as object name: the fields of one panel page.
QLineEdit* Field(MainWindow& window, const char* szState) {
  return window.findChild<QLineEdit*>(QString("_") + szState);
}

TEST_F(SetUpPanels, AllEightUnitLampsFollowTheUnitState) {
  const QList<QZirTextLamp*> lamps = window->ui->Setup_Window->findChildren<QZirTextLamp*>();
  ASSERT_EQ(lamps.size(), 8);
  for (const int unit : {1, 0}) {
    SetS("s_unit", unit);
    for (const QZirTextLamp* lamp : lamps)
      EXPECT_EQ(lamp->text(), unit ? QString("bar") : QString::fromUtf8("°C"))
          << lamp->objectName().toStdString();
  }
}

// The title bar's value is bound; its caption and unit fields are not, so no state write reaches
// them (the loop's opening slot writes them directly).
TEST_F(SetUpPanels, TitleBarShowsTheValueButNoStateReachesCaptionOrUnit) {
  SetP("p_PopUp_Value", 45.04);
  SetS("s_PopUp_LED", 3);
  SetS("s_unit", 1);
  EXPECT_EQ(window->ui->qziredit_2541->text(), "45.0");
  EXPECT_EQ(window->ui->qzirled_6->state(), 3);
  EXPECT_EQ(window->ui->t_PopUp_Name->text(), "_");
  EXPECT_EQ(window->ui->t_PopUp_Unit->text(), "_");
}

// The lamps lie over the samples that the background pictures draw for them, and nothing of a
// sample shows around them: the title bar's lamp in state 0 takes the strip's colour, with no green
// of the sample lamp beside it on any page, and left of each unit lamp of the "Alarm" page (between
// the limit field and the lamp) no ink of a sample unit shows.
TEST_F(SetUpPanels, LampsLeaveNothingOfThePicturesSamplesAroundThem) {
  SetS("s_PopUp_LED", 0);
  auto count = [](const QImage& image, auto&& bFound) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += bFound(image.pixelColor(x, y));
    return n;
  };
  const QRect aroundLamp = window->ui->qzirled_6->geometry().adjusted(-3, -3, 3, 3);
  for (int iPage = 0; iPage < window->ui->tabWidget_3->count(); ++iPage) {
    window->ui->tabWidget_3->setCurrentIndex(iPage);
    const QImage image = window->ui->Setup_Window->grab(aroundLamp).toImage();
    EXPECT_EQ(count(image, [](const QColor& c) { return c.green() > c.blue(); }), 0) << "page " << iPage;
  }

  window->ui->tabWidget_3->setCurrentIndex(3);
  for (QZirTextLamp* pLamp : window->ui->tab_12->findChildren<QZirTextLamp*>()) {
    const QRect beside(pLamp->x() - 5, pLamp->y(), 5, pLamp->height());
    const QImage image = window->ui->tab_12->grab(beside).toImage();
    EXPECT_EQ(count(image, [](const QColor& c) { return c.lightness() < 200; }), 0)
        << pLamp->objectName().toStdString();
  }
}

// A click on an enable button toggles its alarm once, whether its press and its release fall in
// one tick or in two.
TEST_F(SetUpPanels, EnableButtonClickTogglesOnceEvenAcrossTwoTicks) {
  QZirPushButton* button = window->ui->bt_Activate1;
  ASSERT_EQ(S("s_PopUp_HH_Active"), 0);

  QTest::mousePress(button, Qt::LeftButton);
  TickAfter(200);
  EXPECT_EQ(S("s_PopUp_HH_Active"), 1);
  EXPECT_TRUE(button->active());
  QTest::mouseRelease(button, Qt::LeftButton);
  TickAfter(200);
  EXPECT_EQ(S("s_PopUp_HH_Active"), 1) << "the release of a press already counted toggled again";
  TickAfter(200);
  EXPECT_EQ(S("s_PopUp_HH_Active"), 1);

  QTest::mouseClick(button, Qt::LeftButton);
  TickAfter(200);
  EXPECT_EQ(S("s_PopUp_HH_Active"), 0);
  EXPECT_FALSE(button->active());

  // The four buttons each toggle their own alarm.
  QTest::mouseClick(window->ui->bt_Activate4, Qt::LeftButton);
  TickAfter(200);
  EXPECT_EQ(S("s_PopUp_L_Active"), 1);
  EXPECT_EQ(S("s_PopUp_HH_Active"), 0);
  EXPECT_EQ(S("s_PopUp_LL_Active"), 0);
  EXPECT_EQ(S("s_PopUp_H_Active"), 0);
}

TEST_F(SetUpPanels, PumpDriveFieldsShowTheDrivesParameters) {
  SetP("p_VFD1_Duty", 45.6);
  SetP("p_VFD2_Duty", 30.2);
  SetP("p_VFD1_Power", 12.4);
  SetP("p_VFD2_Power", 0);
  SetP("p_VFD_minSpeed", 33.33);
  const std::pair<const char*, const char*> shown[] = {{"p_VFD1_Duty", "46"},
                                                       {"p_VFD2_Duty", "30"},
                                                       {"p_VFD1_Power", "12"},
                                                       {"p_VFD2_Power", "0"},
                                                       {"p_VFD_minSpeed", "33.3"}};
  for (const auto& field : shown) {
    const QLineEdit* edit = Field(*window, field.first);
    ASSERT_NE(edit, nullptr) << field.first;
    EXPECT_EQ(edit->parentWidget(), window->ui->tab_20) << field.first;
    EXPECT_EQ(edit->text().toStdString(), field.second) << field.first;
  }
  // The actual powers are display fields: no focus, no typing.
  for (const char* state : {"p_VFD1_Power", "p_VFD2_Power"}) {
    QLineEdit* edit = Field(*window, state);
    EXPECT_TRUE(edit->isReadOnly() && !edit->isEnabled()) << state;
    QTest::keyClicks(edit, "99");
    EXPECT_EQ(edit->text(), state == std::string("p_VFD1_Power") ? "12" : "0");
  }
  // The entry fields take at most 175 characters.
  QLineEdit* duty = Field(*window, "p_VFD1_Duty");
  duty->clear();
  QTest::keyClicks(duty, QString(200, '7'));
  EXPECT_EQ(duty->text().size(), 175);
}

// The trend page's three plots are plot widgets the trend routine sets up, one above the other.
TEST_F(SetUpPanels, TrendPageHoldsThreePlotsOverTheChartArea) {
  for (QWidget* plot :
       {window->ui->wykres_TrendFlow1, window->ui->wykres_TrendFlow2, window->ui->wykres_TrendFlow3}) {
    EXPECT_NE(qobject_cast<QCustomPlot*>(plot), nullptr) << plot->objectName().toStdString();
    EXPECT_EQ(plot->parentWidget(), window->ui->tab_10);
  }
}

}  // namespace
