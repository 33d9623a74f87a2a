// QZirPushButton: derived names, press and release reports, active look, executing flash and lock.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/QZirPushButton.h"

namespace {
// Looks the timer up among the button's children by object name; it returns null if there is none,
// and the tests dereference it unchecked.
QTimer* FlashTimer(QZirPushButton& button) { return button.findChild<QTimer*>("flashTimer"); }

// The dot icon as drawn: green while shown active, transparent otherwise.
bool ShowsGreenDot(const QZirPushButton& button) {
  // Renders the icon at 15 by 15 and samples the centre pixel, where the green dot picture holds
  // (0, 213, 0) as the bitmaps test checks.
  const QImage dot = button.icon().pixmap(15, 15).toImage();
  return QColor::fromRgba(dot.pixel(7, 7)) == QColor(0, 213, 0);
}
}  // namespace

// The button name is "bt_" plus the parameter name after its first two characters, so
// "s_PumpStart" gives "bt_PumpStart" and names of two or fewer characters give just "bt_". The
// executing and lock names always append "_exe" and "_lock" to the whole name.
TEST(QZirPushButton, ParNameDerivesTheButtonExecutingAndLockNames) {
  const struct {
    const char* name;
    const char* bt;
  } cases[] = {{"s_PumpStart", "bt_PumpStart"}, {"ab", "bt_"}, {"x", "bt_"}, {"", "bt_"}};
  for (const auto& c : cases) {
    QZirPushButton button;
    button.setParName(c.name);
    EXPECT_EQ(button.parName_bt(), c.bt) << c.name;
    EXPECT_EQ(button.parName_exe(), QString(c.name) + "_exe");
    EXPECT_EQ(button.parName_lock(), QString(c.name) + "_lock");
  }
  QZirPushButton button;
  button.setParName("s_Stop");
  // A bt_parName written through the property system takes precedence over the name derived from
  // parName.
  button.setProperty("bt_parName", "bt_Other");
  EXPECT_EQ(button.parName_bt(), "bt_Other");
}

TEST(QZirPushButton, PressThenReleaseReportOneThenZeroForAnyButton) {
  QZirPushButton button;
  button.resize(80, 30);
  button.setParName("s_Start");
  QSignalSpy spy(&button, &QZirPushButton::Signal_bt_Click);
  // Left and right buttons both report a press as (button name, 1) and a release as (button name,
  // 0); clearing the spy on each pass keeps the counts per button.
  for (Qt::MouseButton mouseButton : {Qt::LeftButton, Qt::RightButton}) {
    spy.clear();
    QTest::mousePress(&button, mouseButton);
    QTest::mouseRelease(&button, mouseButton);
    // ASSERT rather than EXPECT, so the indexing into the spy below stays in range.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0], (QList<QVariant>{"bt_Start", 1}));
    EXPECT_EQ(spy[1], (QList<QVariant>{"bt_Start", 0}));
  }
}

TEST(QZirPushButton, LockDisablesTheButtonGreysItAndAClickReportsNothing) {
  QZirPushButton button;
  button.resize(80, 30);
  button.setParName("s_Start");
  QSignalSpy spy(&button, &QZirPushButton::Signal_bt_Click);
  // Near the foot of the 30-pixel button, unlocked it shows the gradient's light grey, and locked
  // it shows the flat #f6f7fa from the interlock rule of the default style sheet.
  EXPECT_TRUE(Near(PixelAt(Render(button), 40, 26), QColor(0xdc, 0xdd, 0xe0), 6));  // the gradient's foot
  button.setLocked(true);
  EXPECT_TRUE(Near(PixelAt(Render(button), 40, 26), QColor(0xf6, 0xf7, 0xfa), 3));  // flat off-white
  // setLocked(true) sets the interlock property and state_lock to 1 and disables the button, so
  // the click below produces no signal at all; setState_lock(0) undoes both.
  EXPECT_TRUE(button.property("interlock").toBool());
  EXPECT_EQ(button.state_lock(), 1);
  EXPECT_FALSE(button.isEnabled());
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(spy.count(), 0);
  button.setState_lock(0);
  EXPECT_TRUE(button.isEnabled());
  EXPECT_FALSE(button.locked());
}

TEST(QZirPushButton, InterlockCaptionAndFrameAreDrawnInNavyWhileLocked) {
  QZirPushButton button;
  button.resize(100, 40);
  button.setInterlockText(true);
  const QColor navy(0, 0, 128);
  // Checking that the frame is not navy before the lock shows that the navy later comes from the
  // lock.
  EXPECT_FALSE(Near(PixelAt(Render(button), 1, 20), navy, 30));
  button.setState_lock(1);
  QImage shot = Render(button);
  EXPECT_TRUE(Near(PixelAt(shot, 1, 20), navy, 30));  // the frame
  EXPECT_TRUE(Near(PixelAt(shot, 50, 1), navy, 30));
  // Counts near-navy pixels in a band across the caption; more than 20 of them is taken to mean
  // that letters were drawn in navy.
  int iNavy = 0;  // the caption's letters
  for (int y = 4; y < 20; ++y)
    for (int x = 20; x < 80; ++x) iNavy += Near(PixelAt(shot, x, y), navy, 40);
  EXPECT_GT(iNavy, 20);
}

TEST(QZirPushButton, StateSetsTheActiveDotAndSelectsTheFlashingMode) {
  QZirPushButton button;
  EXPECT_FALSE(ShowsGreenDot(button));
  // State 1 makes the button active and shows the green dot.
  button.setState(1);
  EXPECT_TRUE(button.active());
  EXPECT_TRUE(ShowsGreenDot(button));
  button.setFlashingState1(2);
  button.setFlashingState2(3);
  // State 3 equals flashingState2, which selects flashing mode 2 with a 250 ms timer; state 0 then
  // clears the flashing mode, stops the timer and removes the dot.
  button.setState(3);
  EXPECT_EQ(button.flashing(), 2);
  EXPECT_EQ(FlashTimer(button)->interval(), 250);
  button.setState(0);
  EXPECT_EQ(button.flashing(), 0);
  EXPECT_FALSE(FlashTimer(button)->isActive());
  EXPECT_FALSE(ShowsGreenDot(button));
}

TEST(QZirPushButton, ExecutingStateFlashesTheDotAndZeroRestoresIt) {
  QZirPushButton button;
  button.setActive(true);
  // Executing state 2 starts the 250 ms timer; each toggleActive call flips whether the dot is
  // drawn.
  button.setState_exe(2);
  EXPECT_TRUE(FlashTimer(button)->isActive());
  EXPECT_EQ(FlashTimer(button)->interval(), 250);
  button.toggleActive();
  EXPECT_FALSE(ShowsGreenDot(button));
  button.toggleActive();
  EXPECT_TRUE(ShowsGreenDot(button));
  button.toggleActive();
  // After three toggles the dot is hidden, yet stopping execution draws it again because the
  // button is still active.
  button.setState_exe(0);
  EXPECT_FALSE(FlashTimer(button)->isActive());
  EXPECT_TRUE(ShowsGreenDot(button));
}

TEST(QZirPushButton, BorderTypeLatchesTheActiveButtonWithTheDarkerGradient) {
  QZirPushButton button;
  button.resize(100, 30);
  button.setActiveType(QZirPushButton::Border);
  // Sampled before activation, so the latched pixel can be compared against it.
  const QColor plain = PixelAt(Render(button), 50, 15);
  // With the Border type, activating makes the button checkable and checked, drawn with a gradient
  // whose centre is at least 16 lower in red and near (200, 201, 204); deactivating unchecks it
  // and restores the exact plain pixel.
  button.setActive(true);
  EXPECT_TRUE(button.isCheckable());
  EXPECT_TRUE(button.isChecked());
  const QColor latched = PixelAt(Render(button), 50, 15);
  EXPECT_LT(latched.red(), plain.red() - 15);
  EXPECT_TRUE(Near(latched, QColor(200, 201, 204), 12));
  button.setActive(false);
  EXPECT_FALSE(button.isChecked());
  EXPECT_EQ(PixelAt(Render(button), 50, 15), plain);
}

// The shown look set again: no new icon and no new polish (each of which the button paid for on
// every state the 2D engine pushed); a changed lock still polishes it.
TEST(QZirPushButton, TheLookShownSetAgainLeavesTheButtonUntouched) {
  // Runs once for each active type; the icon's cache key and the count of style changes taken
  // after polishing must not move while every setter repeats the state already shown.
  for (QZirPushButton::EActiveType eType : {QZirPushButton::Dot, QZirPushButton::Border}) {
    SCOPED_TRACE(eType);
    QZirPushButton button;
    button.setActiveType(eType);
    button.setState(1);
    button.setState_lock(1);
    button.ensurePolished();  // a sheet set on a widget never polished is only kept for later
    const qint64 iIcon = button.icon().cacheKey();
    CStyleChangeCounter styleChanges(button);
    button.setState(1);
    button.setActive(true);
    button.setState_bt(1);
    button.setState_exe(0);
    button.setState_lock(1);
    EXPECT_EQ(button.icon().cacheKey(), iIcon);
    EXPECT_EQ(styleChanges.Count(), 0);
    // Only the Border type latches the button as checked.
    EXPECT_TRUE(button.isChecked() == (eType == QZirPushButton::Border));
    // Changing the lock polishes the button again and enables it.
    button.setState_lock(0);
    EXPECT_GT(styleChanges.Count(), 0);
    EXPECT_TRUE(button.isEnabled());
  }
}
