// CFormPicturesDecoded: the main window form's pictures decoded side by side before the form is built.
#include "qtengine/FormPictureDecoding.h"

#include <malloc.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>

#include "qtengine/DeferredPicturePixmap.h"

namespace {

// The key under which QPixmap(path) finds a picture loaded from that path before: Qt 5's own
// for a picture loaded from a file ("qt_pixmap", the absolute path, then the time it was last
// modified, its size and the pixmap type, each as the bytes of its value in memory order, each
// byte's low hex digit first). Where a Qt version keys otherwise, the build finds nothing under
// it and decodes the file itself, as without this class.
template <typename T>
void AppendHex(QString& sKey, T value) {
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < sizeof(T); ++i) {
    sKey += QLatin1Char(kDigits[p[i] & 0xF]);
    sKey += QLatin1Char(kDigits[p[i] >> 4]);
  }
}

QString PixmapCacheKeyOfFile(const QString& sPath) {
  const QFileInfo info(sPath);
  QString sKey = QStringLiteral("qt_pixmap") + info.absoluteFilePath();
  AppendHex<uint>(sKey, static_cast<uint>(info.lastModified().toSecsSinceEpoch()));
  AppendHex<quint64>(sKey, static_cast<quint64>(info.size()));
  AppendHex<uint>(sKey, 0u);  // a pixmap, not a bitmap
  return sKey;
}

}  // namespace

CFormPicturesDecoded::CFormPicturesDecoded() {
  QDirIterator files(QStringLiteral(":/IAS/pic"), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) m_aPictures.push_back(SPicture{files.next(), QImage(), QSize()});
  // Each thread takes the next picture not yet taken; this thread takes its share too.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < m_aPictures.size(); i = next++) Decode(m_aPictures[i]);
  };
  const unsigned uCores = std::max(1u, std::thread::hardware_concurrency());
  const size_t nHelpers =
      std::min<size_t>({3, uCores - 1, m_aPictures.size() > 1 ? m_aPictures.size() - 1 : 0});
  std::vector<std::thread> helpers;
  for (size_t i = 0; i < nHelpers; ++i) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  Offer();
}

CFormPicturesDecoded::~CFormPicturesDecoded() {
  QPixmapCache::clear();
  QPixmapCache::setCacheLimit(m_iCacheLimit);
  // The helpers decoded in memory of their own threads' heaps, which keep what the pictures
  // decoded at four bytes a pixel freed: it goes back to the system.
  malloc_trim(0);
}

void CFormPicturesDecoded::Decode(SPicture& picture) {
  picture.opaqueSize = CDeferredPicturePixmap::OpaquePictureSize(picture.sPath);
  if (picture.opaqueSize.isValid()) return;
  QImageReader reader(picture.sPath);
  QImage image;
  if (!reader.read(&image)) return;
  picture.image = image.hasAlphaChannel() ? std::move(image) : image.convertToFormat(QImage::Format_RGB888);
}

void CFormPicturesDecoded::Offer() {
  // The cache must hold every picture until the build has taken it.
  m_iCacheLimit = QPixmapCache::cacheLimit();
  QPixmapCache::setCacheLimit(INT_MAX);
  for (SPicture& picture : m_aPictures) {
    if (picture.opaqueSize.isValid()) {
      QPixmapCache::insert(PixmapCacheKeyOfFile(picture.sPath),
                           QPixmap(new CDeferredPicturePixmap(picture.sPath, picture.opaqueSize)));
      continue;
    }
    if (picture.image.isNull()) continue;
    const QPixmap pixmap = picture.image.format() == QImage::Format_RGB888
                               ? QPixmap::fromImage(std::move(picture.image), Qt::NoFormatConversion)
                               : QPixmap::fromImage(std::move(picture.image));
    QPixmapCache::insert(PixmapCacheKeyOfFile(picture.sPath), pixmap);
  }
}
