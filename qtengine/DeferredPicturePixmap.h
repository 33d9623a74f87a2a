// CDeferredPicturePixmap: a picture file's pixmap that knows its size at once and decodes its pixels when
// first needed.
#pragma once

#include <QImage>
#include <QString>

#include <qpa/qplatformpixmap.h>

// The pixmap of an opaque picture file (its size and format read from the file's header) whose
// pixels are decoded only when something first needs them: a paint of it (the raster painter
// draws it through toImage), a conversion, a read, a painter on it or a fill. Once decoded it
// holds the picture with three bytes a pixel, as an opaque form picture is kept, and toImage()
// gives that image without copying. Until then it reports the size, depth (24) and opacity the
// decoded picture has, and holds no pixels. Decoding happens on the thread that needs the
// pixels (pixmaps are painted on the GUI thread).
class CDeferredPicturePixmap : public QPlatformPixmap {
 public:
  // The size the file's header gives when the header also says the picture is opaque; an
  // invalid size otherwise (no size, transparency, or colours from a table). Decodes nothing.
  static QSize OpaquePictureSize(const QString& sPath);
  // How many pictures were decoded so far, for tests.
  static int DecodedSoFar();

  // The picture at sPath, of the size OpaquePictureSize gave (wrap it in a QPixmap).
  CDeferredPicturePixmap(const QString& sPath, const QSize& size);

  void resize(int iWidth, int iHeight) override;
  void fromImage(const QImage& image, Qt::ImageConversionFlags flags) override;
  int metric(QPaintDevice::PaintDeviceMetric metric) const override;
  void fill(const QColor& color) override;
  bool hasAlphaChannel() const override;
  QImage toImage() const override;
  QPaintEngine* paintEngine() const override;
  qreal devicePixelRatio() const override;
  void setDevicePixelRatio(qreal dScaleFactor) override;
  QImage* buffer() override;

 private:
  // Decodes the picture once; every later call finds it decoded.
  void Decode() const;
  // Takes the image as this pixmap's pixels from now on.
  void Hold(QImage image);

  QString m_sPath;  // empty once decoded
  mutable QImage m_image;
  qreal m_dDevicePixelRatio = 1.0;
};
