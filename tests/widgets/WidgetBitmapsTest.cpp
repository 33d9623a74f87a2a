// The library's compiled-in pictures are found by their resource paths wherever the library is loaded.
#include <gtest/gtest.h>

#include <QImage>

// Each resource path is paired with its expected size; ASSERT stops at a missing picture, so size
// and alpha are never checked on a null image.
TEST(WidgetBitmaps, EveryPictureHasItsSizeAndAnAlphaChannel) {
  const struct {
    const char* path;
    QSize size;
  } pictures[] = {{":/Bitmaps/Dot_empty.png", {15, 15}},
                  {":/Bitmaps/Dot_green.png", {15, 15}},
                  {":/Bitmaps/Dot_red.png", {15, 15}},
                  {":/Bitmaps/Exit-icon2_16x16.png", {16, 16}},
                  {":/Bitmaps/interlock.png", {36, 15}}};
  for (const auto& p : pictures) {
    QImage image(p.path);
    ASSERT_FALSE(image.isNull()) << p.path;
    EXPECT_EQ(image.size(), p.size) << p.path;
    EXPECT_TRUE(image.hasAlphaChannel()) << p.path;
  }
}

TEST(WidgetBitmaps, DotsAreDiscsOfTheirColourAndTheEmptyDotIsTransparent) {
  // The centre pixel of a 15 by 15 dot carries its colour, a corner lies outside the disc and is
  // transparent, and every pixel of the empty dot has alpha 0.
  EXPECT_EQ(QImage(":/Bitmaps/Dot_green.png").pixelColor(7, 7), QColor(0, 213, 0));
  EXPECT_EQ(QImage(":/Bitmaps/Dot_red.png").pixelColor(7, 7), QColor(255, 0, 0));
  EXPECT_EQ(QImage(":/Bitmaps/Dot_green.png").pixelColor(0, 0).alpha(), 0);
  const QImage empty(":/Bitmaps/Dot_empty.png");
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) ASSERT_EQ(empty.pixelColor(x, y).alpha(), 0);
}
