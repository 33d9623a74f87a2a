// QZirImage: picture index, flashing, picture choice, hover frame and click actions without pop-ups.
#include <gtest/gtest.h>

#include <QHoverEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/QZirImage.h"

namespace {

// Picture n is filled with kColours[n], so a rendered pixel tells which picture is shown.
const QColor kColours[8] = {QColor(10, 10, 10),  QColor(200, 0, 0),    QColor(0, 200, 0),
                            QColor(0, 0, 200),   QColor(200, 200, 0),  QColor(0, 200, 200),
                            QColor(200, 0, 200), QColor(120, 120, 120)};

// Sets bitmap0 to bitmap7 by name through the property system.
void SetPictures(QZirImage& image) {
  for (int i = 0; i < 8; ++i)
    image.setProperty(QString("bitmap%1").arg(i).toLatin1(), QVariant::fromValue(SolidPixmap(kColours[i])));
}

// Renders the picture and matches the pixel at (10, 10) against the fill colours, returning -1
// when none matches.
int ShownPicture(QZirImage& image) {
  const QColor pixel = PixelAt(Render(image), 10, 10);
  for (int i = 0; i < 8; ++i)
    if (pixel == kColours[i]) return i;
  return -1;
}

// Finds the timer by its object name, so the tests rely on the widget naming it.
QTimer* FlashTimer(QZirImage& image) { return image.findChild<QTimer*>("flashTimer"); }
QTimer* FlashOnChangeTimer(QZirImage& image) { return image.findChild<QTimer*>("flashOnChangeTimer"); }

}  // namespace

// --- Pushed values and flashing -----------------------------------------------------------------

struct SPushCase {
  // Holds the case name for printing, the auto and standby flags, the three flashing settings, the
  // pushed value, and the expected index, mode and interval.
  const char* name;
  int iAuto, iStandBy;
  int flashingState1, flashingState2, flashingState2_2xORColor;
  int value;
  int expectedIndex, expectedMode, expectedInterval;  // interval 0: the flash timer is stopped
};
void PrintTo(const SPushCase& c, std::ostream* os) { *os << c.name; }

class QZirImagePush : public ::testing::TestWithParam<SPushCase> {};

TEST_P(QZirImagePush, GivesIndexFlashingModeAndInterval) {
  const SPushCase& c = GetParam();
  QZirImage image;
  image.setAuto(c.iAuto);
  image.setStandBy(c.iStandBy);
  image.setFlashingState2_2xORColor(c.flashingState2_2xORColor);
  image.setFlashingState1(c.flashingState1);
  image.setFlashingState2(c.flashingState2);
  // The value is written last, after the flashing settings it is checked against.
  image.setState(c.value);

  // The index is value + 2 * auto + 4 * standby: Auto gives 1 + 2 = 3, StandBy gives 1 + 4 = 5,
  // and AutoStandByNegative gives -1 + 2 + 4 = 5.
  EXPECT_EQ(image.state(), c.expectedIndex);
  EXPECT_EQ(image.flashing(), c.expectedMode);
  EXPECT_EQ(FlashTimer(image)->isActive(), c.expectedInterval > 0);
  if (c.expectedInterval > 0) {
    EXPECT_EQ(FlashTimer(image)->interval(), c.expectedInterval);
  }
}

// An index equal to the first flashing state flashes in mode 1 at 500 ms. An index equal to the
// second flashes in mode 2 at 250 ms, or at 500 ms when the second state has its own picture
// number. An index matching neither stops the timer.
INSTANTIATE_TEST_SUITE_P(Table, QZirImagePush,
                         ::testing::Values(SPushCase{"Plain", 0, 0, -1, -1, 0, 1, 1, 0, 0},
                                           SPushCase{"Auto", 1, 0, -1, -1, 0, 1, 3, 0, 0},
                                           SPushCase{"StandBy", 0, 1, -1, -1, 0, 1, 5, 0, 0},
                                           SPushCase{"AutoStandByNegative", 1, 1, -1, -1, 0, -1, 5, 0, 0},
                                           SPushCase{"FirstFlashingState", 1, 0, 3, -1, 0, 1, 3, 1, 500},
                                           SPushCase{"SecondFlashesTwiceAsFast", 0, 0, 2, 1, 0, 1, 1, 2, 250},
                                           SPushCase{"SecondWithOwnPicturesAtRate", 0, 0, 2, 1, 5, 1, 1, 2,
                                                     500},
                                           SPushCase{"NoMatchStops", 0, 0, 2, 3, 0, 1, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QZirImage, WritingAFlashingStateReappliesTheStoredValue) {
  QZirImage image;
  image.setAuto(1);
  // Value 1 with auto gives index 3 before any flashing state is set.
  image.setState(1);
  image.setFlashingState1(3);  // the index 3 now flashes, and stays 3
  EXPECT_EQ(image.state(), 3);
  EXPECT_EQ(image.flashing(), 1);
  image.setFlashingState1(-1);  // both negative: the mode keeps its value
  EXPECT_EQ(image.flashing(), 1);
}

TEST(QZirImage, FlashingIdStartsAndStopsTheTimerAndRestoresTheIndex) {
  QZirImage image;
  image.setState(1);
  image.toggleState();  // 1 -> 0 without touching the state value
  EXPECT_EQ(image.state(), 0);
  // Writing flashingID 2 directly starts the timer at mode 2's 250 ms.
  image.setProperty("flashingID", 2);
  EXPECT_TRUE(FlashTimer(image)->isActive());
  EXPECT_EQ(FlashTimer(image)->interval(), 250);
  image.setFlashRate(100);  // a running flash keeps its interval
  EXPECT_EQ(FlashTimer(image)->interval(), 250);
  image.stopFlashing();
  EXPECT_FALSE(FlashTimer(image)->isActive());
  // Stopping restores the index from the stored value, so it is 1 again.
  EXPECT_EQ(image.state(), 1);
}

TEST(QZirImage, FlashOnChangeWithAutoCountsOnlyTheOnOffPart) {
  QZirImage image;
  image.setAuto(1);
  image.setState(0);
  image.setFlashOnChange(1);
  image.setFlashOnChangeTime(1500);
  // Auto 1 with value 0 gives index 2. With flash-on-change set, the switch to index 3 starts the
  // change timer at 1500 ms and makes 3 the first flashing state, in mode 1.
  image.setState(1);  // index 2 -> 3
  EXPECT_TRUE(FlashOnChangeTimer(image)->isActive());
  EXPECT_EQ(FlashOnChangeTimer(image)->interval(), 1500);
  EXPECT_EQ(image.flashingState1(), 3);
  EXPECT_EQ(image.flashing(), 1);

  // Turning it off clears the flashing state to -1, sets mode 0 and stops both timers.
  image.turnOffFlashOnChange();
  EXPECT_EQ(image.flashingState1(), -1);
  EXPECT_EQ(image.flashing(), 0);
  EXPECT_FALSE(FlashOnChangeTimer(image)->isActive());
  EXPECT_FALSE(FlashTimer(image)->isActive());

  image.setState(3);  // index 3 -> 5: still on
  // The on state did not change, so no change flash starts.
  EXPECT_FALSE(FlashOnChangeTimer(image)->isActive());
  EXPECT_EQ(image.flashingState1(), -1);
}

// --- Pictures -------------------------------------------------------------------------------------

TEST(QZirImage, ShowsThePictureOfItsIndexAndPictureZeroOutsideOneToSeven) {
  QZirImage image;
  SetPictures(image);
  // Values 0..7 pick their own picture, while 8 and -2 fall back to picture 0.
  for (int value : {0, 1, 3, 7}) {
    image.setState(value);
    EXPECT_EQ(ShownPicture(image), value) << value;
  }
  image.setState(8);
  EXPECT_EQ(ShownPicture(image), 0);
  image.setState(-2);
  EXPECT_EQ(ShownPicture(image), 0);
}

TEST(QZirImage, FlashAlternatesPicturesByPhaseAndAutoWhateverTheStandBy) {
  QZirImage image;
  SetPictures(image);
  image.setStandBy(1);
  image.setAuto(1);
  // With both auto and standby set, flashing alternates pictures 2 and 3, starting with 2, so
  // standby plays no part in the choice.
  image.startFlashing();
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    shown.push_back(ShownPicture(image));
    image.toggleFlashLight();
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 2, 3}));
}

TEST(QZirImage, FlashWithPictureNumbersAlternatesThem) {
  QZirImage image;
  SetPictures(image);
  image.setFlashingState1_2xORColor(3);
  image.setFlashingState1_2xORColor_0(1);
  // With picture numbers 3 and 1, the first toggle shows 3 and the next shows 1, alternately; here
  // each render follows a toggle.
  image.startFlashing();
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    image.toggleFlashLight();
    shown.push_back(ShownPicture(image));
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 1, 3, 1}));
}

TEST(QZirImage, LampModeShowsPictureOneOrTwoWhateverTheFlashing) {
  QZirImage image;
  SetPictures(image);
  image.setLightState1(3);
  image.setFlashingState1(3);
  image.setAuto(1);
  image.setState(1);  // index 3, flashing
  ASSERT_EQ(image.flashing(), 1);
  // Light state 1 equal to index 3 shows picture 1, whether flashing or not, and also after a
  // toggle.
  EXPECT_EQ(ShownPicture(image), 1);
  image.toggleFlashLight();
  EXPECT_EQ(ShownPicture(image), 1);
  image.setState(0);
  // Value 0 gives index 2, which shows picture 0 until light state 2 is set to 2, and then picture
  // 2.
  EXPECT_EQ(ShownPicture(image), 0);
  image.setLightState2(2);
  EXPECT_EQ(ShownPicture(image), 2);
}

TEST(QZirImage, SizesItselfToPictureZeroOrTenPixels) {
  QZirImage image;
  image.resize(50, 50);
  Render(image);
  // The size set before painting is replaced at paint: 10 x 10 with no picture 0, then picture 0's
  // 24 x 16.
  EXPECT_EQ(image.size(), QSize(10, 10));
  image.setBitmap0(SolidPixmap(Qt::red, 24, 16));
  Render(image);
  EXPECT_EQ(image.size(), QSize(24, 16));
}

TEST(QZirImage, DrawsTheWhiteHoverFrameInsideItsMargins) {
  QZirImage image;
  SetPictures(image);
  image.setHoverMarginX(2);
  image.setHoverMarginY(3);
  QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
  QCoreApplication::sendEvent(&image, &enter);
  QImage shot = Render(image);
  // A hover enter with margins 2 and 3 draws a white frame with its corner at (2, 3), while the
  // pixel at (1, 3), outside the margin, keeps picture 0.
  EXPECT_EQ(PixelAt(shot, 2, 3), QColor(255, 255, 255));
  EXPECT_EQ(PixelAt(shot, 17, 16), QColor(255, 255, 255));
  EXPECT_EQ(PixelAt(shot, 1, 3), kColours[0]);

  image.setHoverBorder(false);
  // Turning the border off hides the frame; turning it on again and then leaving also removes it.
  EXPECT_EQ(PixelAt(Render(image), 2, 3), kColours[0]);
  image.setHoverBorder(true);
  QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
  QCoreApplication::sendEvent(&image, &leave);
  EXPECT_EQ(PixelAt(Render(image), 2, 3), kColours[0]);
}

// --- Clicks without pop-ups ---------------------------------------------------------------------

struct SClickCase {
  // Each row holds the pop-up type, value, auto, standby, the click range bounds, and the expected
  // reported value.
  const char* name;
  QZirImage::PopupWindowType type;
  int value, iAuto, iStandBy;
  int rangeFrom, rangeTo;
  int expectedReport;  // value reported for parName, -1: none
};
void PrintTo(const SClickCase& c, std::ostream* os) { *os << c.name; }

class QZirImageClick : public ::testing::TestWithParam<SClickCase> {};

TEST_P(QZirImageClick, ReportsWhatTheTraineeChangedAndAlwaysEmitsPressed) {
  const SClickCase& c = GetParam();
  QZirImage image;
  image.setParName("v_valve");
  image.setAuto(c.iAuto);
  image.setStandBy(c.iStandBy);
  image.setState(c.value);
  image.setPopupWindowType(c.type);
  image.setPopupWindow_StateFrom(c.rangeFrom);
  image.setPopupWindow_StateTo(c.rangeTo);
  QSignalSpy changed(&image, &QZirImage::Signal_StateChanged);
  QSignalSpy pressed(&image, &QZirImage::pressed);

  // A right click is used, and pressed is counted whatever the outcome.
  QTest::mouseClick(&image, Qt::RightButton);

  EXPECT_EQ(pressed.count(), 1);
  if (c.expectedReport < 0) {
    EXPECT_EQ(changed.count(), 0);
  } else {
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), "v_valve");
    EXPECT_EQ(changed[0][1].toInt(), c.expectedReport);
    // After a report the index is rebuilt from the reported value, for example report 0 with auto
    // 1 gives 0 + 2 = 2.
    EXPECT_EQ(image.state(), c.expectedReport + 2 * c.iAuto + 4 * c.iStandBy);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QZirImageClick,
    ::testing::Values(
        SClickCase{"TwoStateOffTurnsOn", QZirImage::_TwoStateButton, 0, 0, 0, -1, -1, 1},
        SClickCase{"TwoStateAutoOffTurnsOn", QZirImage::_TwoStateButton, 0, 1, 0, -1, -1, 1},
        SClickCase{"TwoStateAutoOnTurnsOff", QZirImage::_TwoStateButton, 1, 1, 0, -1, -1, 0},
        SClickCase{"TwoStateInStandByDoesNothing", QZirImage::_TwoStateButton, 0, 0, 1, -1, -1, -1},
        SClickCase{"OutsideRangeDoesNothing", QZirImage::_TwoStateButton, 0, 0, 0, 1, 1, -1},
        SClickCase{"InsideRangeActs", QZirImage::_TwoStateButton, 1, 0, 0, 1, 1, 0},
        SClickCase{"OneNegativeBoundActsEverywhere", QZirImage::_TwoStateButton, 0, 0, 0, 3, -1, 1},
        SClickCase{"NoneDoesNothing", QZirImage::None, 0, 0, 0, -1, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QZirImage, ButtonPressedReportsOneForTheButtonName) {
  QZirImage image;
  image.setParName("v_pump");
  image.setPopupWindowType(QZirImage::_ButtonPressed);
  QSignalSpy clicks(&image, &QZirImage::Signal_bt_Click);
  QTest::mousePress(&image, Qt::LeftButton);
  QTest::mouseRelease(&image, Qt::LeftButton);
  // Press and release report the button name, parName plus _bt, with the value 1.
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toString(), "v_pump_bt");
  EXPECT_EQ(clicks[0][1].toInt(), 1);

  // Only the pop-up types run through openDialogWindow.
  QSignalSpy pressed(&image, &QZirImage::pressed);
  image.openDialogWindow();
  // Calling openDialogWindow directly for this type emits neither the button click nor pressed.
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(pressed.count(), 0);
}

TEST(QZirImage, ParNameDerivesTheOtherNamesWhichCanBeOverwritten) {
  QZirImage image;
  image.setParName("v_SW1");
  // Each derived name is the par name plus a suffix, and writing one property overrides only that
  // name.
  EXPECT_EQ(image.parNameBt(), "v_SW1_bt");
  EXPECT_EQ(image.parNameAuto(), "v_SW1_auto");
  EXPECT_EQ(image.parNameStandBy(), "v_SW1_standBy");
  image.setProperty("parNameAuto", "other_auto");
  EXPECT_EQ(image.parNameAuto(), "other_auto");
}

TEST(QZirImage, PushedStandByReportsItAndStopsARunningObject) {
  QZirImage image;
  image.setParName("p1");
  image.setState(1);
  QSignalSpy changed(&image, &QZirImage::Signal_StateChanged);
  image.setStandBy(1);
  // Standby while running reports p1_standBy = 1 first and then p1 = 0, leaving index 0 + 4 = 4.
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed[0][0].toString(), "p1_standBy");
  EXPECT_EQ(changed[0][1].toInt(), 1);
  EXPECT_EQ(changed[1][0].toString(), "p1");
  EXPECT_EQ(changed[1][1].toInt(), 0);
  EXPECT_EQ(image.state(), 4);

  image.setStandBy(1);  // no change, no report
  EXPECT_EQ(changed.count(), 2);
}
