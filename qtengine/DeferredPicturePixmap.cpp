// CDeferredPicturePixmap: a picture file's pixmap that knows its size at once and decodes its pixels when
// first needed.
#include "qtengine/DeferredPicturePixmap.h"

#include <QColor>
#include <QImageReader>
#include <QPixmap>
#include <QtDebug>

#include <atomic>

// Qt's own dots per inch for pixmaps (exported by Qt GUI), which a pixmap's metrics report.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

std::atomic<int> g_iDecoded{0};
// Serial numbers of these pixmaps (their cache keys), apart from other pixmap kinds by the class id.
std::atomic<int> g_iSerial{0};

constexpr QImage::Format kOpaqueFormat = QImage::Format_RGB888;

}  // namespace

QSize CDeferredPicturePixmap::OpaquePictureSize(const QString& sPath) {
  QImageReader reader(sPath);
  const QSize size = reader.size();
  const QImage::Format format = reader.imageFormat();
  if (!size.isValid() || size.isEmpty() || format == QImage::Format_Invalid) return QSize();
  // Colour-table pictures may hold transparent colours that only the table says.
  const bool bColourTable =
      format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
  if (bColourTable || QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha) return QSize();
  return size;
}

int CDeferredPicturePixmap::DecodedSoFar() { return g_iDecoded.load(); }

CDeferredPicturePixmap::CDeferredPicturePixmap(const QString& sPath, const QSize& size)
    : QPlatformPixmap(PixmapType, CustomClass), m_sPath(sPath) {
  setSerialNumber(++g_iSerial);
  w = size.width();
  h = size.height();
  d = QImage::toPixelFormat(kOpaqueFormat).bitsPerPixel();
  is_null = w <= 0 || h <= 0;
}

void CDeferredPicturePixmap::Decode() const {
  if (m_sPath.isEmpty()) return;
  ++g_iDecoded;
  QImageReader reader(m_sPath);
  QImage image;
  if (reader.read(&image) && image.size() == QSize(w, h)) {
    image = image.convertToFormat(kOpaqueFormat);
  } else {
    // The header gave the size the pixmap has shown; a picture that does not decode to it is black.
    qWarning("The picture %s does not decode to the %dx%d of its header: %s", qPrintable(m_sPath), w, h,
             qPrintable(reader.errorString()));
    image = QImage(w, h, kOpaqueFormat);
    image.fill(Qt::black);
  }
  image.setDevicePixelRatio(m_dDevicePixelRatio);
  const_cast<CDeferredPicturePixmap*>(this)->Hold(std::move(image));
}

void CDeferredPicturePixmap::Hold(QImage image) {
  m_sPath.clear();
  m_image = std::move(image);
  w = m_image.width();
  h = m_image.height();
  d = m_image.depth();
  is_null = m_image.isNull();
}

void CDeferredPicturePixmap::resize(int iWidth, int iHeight) {
  // A blank pixmap as the platform makes one.
  Hold(QPixmap(iWidth, iHeight).toImage());
}

void CDeferredPicturePixmap::fromImage(const QImage& image, Qt::ImageConversionFlags flags) {
  // The image in the format the platform's own pixmap would keep it.
  Hold(QPixmap::fromImage(image, flags).toImage());
}

int CDeferredPicturePixmap::metric(QPaintDevice::PaintDeviceMetric metric) const {
  switch (metric) {
    case QPaintDevice::PdmWidth:
      return w;
    case QPaintDevice::PdmHeight:
      return h;
    case QPaintDevice::PdmWidthMM:
      return qRound(w * 25.4 / qt_defaultDpiX());
    case QPaintDevice::PdmHeightMM:
      return qRound(h * 25.4 / qt_defaultDpiY());
    case QPaintDevice::PdmNumColors:
      return m_sPath.isEmpty() ? m_image.colorCount() : 0;
    case QPaintDevice::PdmDepth:
      return d;
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmPhysicalDpiX:
      return qt_defaultDpiX();
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiY:
      return qt_defaultDpiY();
    case QPaintDevice::PdmDevicePixelRatio:
      return static_cast<int>(m_dDevicePixelRatio);
    case QPaintDevice::PdmDevicePixelRatioScaled:
      return static_cast<int>(m_dDevicePixelRatio * QPaintDevice::devicePixelRatioFScale());
  }
  return 0;
}

void CDeferredPicturePixmap::fill(const QColor& color) {
  if (m_sPath.isEmpty() && (color.alpha() == 255 || m_image.hasAlphaChannel())) {
    m_image.fill(color);
    return;
  }
  // A fill covers every pixel, so the picture is not decoded first; a transparent colour needs an
  // alpha channel, as on the platform's own pixmap.
  QImage image(w, h, color.alpha() == 255 ? kOpaqueFormat : QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(m_dDevicePixelRatio);
  image.fill(color);
  Hold(std::move(image));
}

bool CDeferredPicturePixmap::hasAlphaChannel() const {
  return m_sPath.isEmpty() && m_image.hasAlphaChannel();
}

QImage CDeferredPicturePixmap::toImage() const {
  Decode();
  // While a painter draws on the pixels, a copy of them as they are now.
  if (m_image.paintingActive()) return m_image.copy();
  return m_image;
}

QPaintEngine* CDeferredPicturePixmap::paintEngine() const {
  Decode();
  // The image's own engine parts its pixels from images given out before, as for any image painted.
  return m_image.paintEngine();
}

qreal CDeferredPicturePixmap::devicePixelRatio() const { return m_dDevicePixelRatio; }

void CDeferredPicturePixmap::setDevicePixelRatio(qreal dScaleFactor) {
  m_dDevicePixelRatio = dScaleFactor;
  if (m_sPath.isEmpty()) m_image.setDevicePixelRatio(dScaleFactor);
}

QImage* CDeferredPicturePixmap::buffer() {
  Decode();
  return &m_image;
}
