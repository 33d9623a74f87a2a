// Tests of CDeferredPicturePixmap: which picture files it takes, and its pixels once decoded.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qtengine/DeferredPicturePixmap.h"

namespace {

// Builds a 6 x 4 test picture in the given format. For Format_Indexed8 each pixel is an index into
// a two-entry table, one opaque colour and one fully transparent, so (x + y) % 2 lays them out as
// a checkerboard. Other formats get a colour gradient with alpha 255.
QImage Picture(QImage::Format format) {
  QImage image(6, 4, format);
  if (format == QImage::Format_Indexed8) image.setColorTable({qRgba(10, 20, 30, 255), qRgba(0, 0, 0, 0)});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      image.setPixel(x, y, format == QImage::Format_Indexed8 ? (x + y) % 2 : qRgba(x * 40, y * 60, 90, 255));
  return image;
}

}  // namespace

// Only pictures whose header says they are opaque are taken; colour tables and alpha channels are not.
TEST(DeferredPicturePixmap, TakesPicturesWhoseHeaderSaysTheyAreOpaque) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* szName;
    QImage::Format format;
    bool bTaken;
  } pictures[] = {{"rgb.png", QImage::Format_RGB32, true},
                  {"grey.png", QImage::Format_Grayscale8, true},
                  {"alpha.png", QImage::Format_ARGB32, false},
                  {"table.png", QImage::Format_Indexed8, false}};
  for (const auto& picture : pictures) {
    const QString sPath = dir.filePath(picture.szName);
    ASSERT_TRUE(Picture(picture.format).save(sPath)) << picture.szName;
    // A picture that is not taken gives an empty QSize, so the expected size is 6 x 4 only when
    // bTaken holds.
    EXPECT_EQ(CDeferredPicturePixmap::OpaquePictureSize(sPath), picture.bTaken ? QSize(6, 4) : QSize())
        << picture.szName;
  }
  // A file with a picture's name but no picture in it gives the empty size, and so does a path
  // with no file.
  QFile text(dir.filePath("text.png"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  EXPECT_EQ(CDeferredPicturePixmap::OpaquePictureSize(text.fileName()), QSize());
  EXPECT_EQ(CDeferredPicturePixmap::OpaquePictureSize(dir.filePath("missing.png")), QSize());
}

// Decoded once, the pixmap gives the picture as its file loads; painting on it or filling it leaves
// images given out before as they were.
TEST(DeferredPicturePixmap, DecodesOnceAndKeepsImagesGivenOutApartFromLaterPaints) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString sPath = dir.filePath("rgb.png");
  ASSERT_TRUE(Picture(QImage::Format_RGB32).save(sPath));
  // DecodedSoFar counts decodes across the whole process, so the checks below compare against this
  // starting value.
  const int iBefore = CDeferredPicturePixmap::DecodedSoFar();
  // Size, depth and alpha come from the size read from the header. The unchanged count afterwards
  // shows that nothing has been decoded yet.
  QPixmap pixmap(new CDeferredPicturePixmap(sPath, CDeferredPicturePixmap::OpaquePictureSize(sPath)));
  EXPECT_EQ(pixmap.size(), QSize(6, 4));
  EXPECT_EQ(pixmap.depth(), 24);
  EXPECT_FALSE(pixmap.hasAlphaChannel());
  EXPECT_EQ(CDeferredPicturePixmap::DecodedSoFar(), iBefore);

  // The expected pixels are Qt's own load of the file, converted to RGB888, the 24-bit format the
  // pixmap reports.
  const QImage loaded = QImage(sPath).convertToFormat(QImage::Format_RGB888);
  const QImage first = pixmap.toImage();
  EXPECT_EQ(first, loaded);
  EXPECT_EQ(first.format(), QImage::Format_RGB888);
  // A second toImage must reuse the first decode, so the count rises by exactly one.
  EXPECT_EQ(pixmap.toImage(), loaded);
  EXPECT_EQ(CDeferredPicturePixmap::DecodedSoFar(), iBefore + 1);

  {
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 2, 2, Qt::red);
  }
  // The painted rectangle covers only 0..1, so (1,1) turns red while (3,3) keeps the file's
  // colour. The image taken earlier stays unchanged.
  EXPECT_EQ(first, loaded);
  EXPECT_EQ(pixmap.toImage().pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(pixmap.toImage().pixelColor(3, 3), loaded.pixelColor(3, 3));

  const QImage painted = pixmap.toImage();
  // Filling with a colour of alpha 128 gives the pixmap an alpha channel. The image taken before
  // keeps its red, and no second decode follows.
  pixmap.fill(QColor(0, 0, 255, 128));
  EXPECT_EQ(painted.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_TRUE(pixmap.hasAlphaChannel());
  EXPECT_EQ(pixmap.toImage().pixelColor(3, 3).alpha(), 128);
  EXPECT_EQ(CDeferredPicturePixmap::DecodedSoFar(), iBefore + 1);
}
