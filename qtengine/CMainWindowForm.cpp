// CMainWindowForm: builds the generated form once its pictures are registered and decoded, and keeps its
// opaque pictures compact.
#include "qtengine/CMainWindowForm.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>

#include <map>

#include "qtengine/FormPictureDecoding.h"
#include "qtengine/FormResources.h"

namespace {

// The form's pictures are opaque (its page backgrounds and panels, over 20 MB at four bytes a
// pixel). Each label's picture is kept with three bytes a pixel: the same colours, drawn the
// same. Labels that showed one picture keep sharing one. Pictures the build took undecoded (see
// CFormPicturesDecoded) already are three bytes a pixel and are left as they are.
void KeepOpaquePicturesCompact(QMainWindow* window) {
  std::map<qint64, QPixmap> compacted;  // by the cache key of the picture the form loaded
  for (QLabel* pLabel : window->findChildren<QLabel*>()) {
    const QPixmap picture = pLabel->pixmap(Qt::ReturnByValue);
    if (picture.isNull() || picture.hasAlphaChannel() || picture.depth() != 32) continue;
    auto it = compacted.find(picture.cacheKey());
    if (it == compacted.end())
      it = compacted
               .emplace(picture.cacheKey(),
                        QPixmap::fromImage(picture.toImage().convertToFormat(QImage::Format_RGB888),
                                           Qt::NoFormatConversion))
               .first;
    pLabel->setPixmap(it->second);
  }
  // The pixmap cache still holds the pictures as loaded, which no label shows any more.
  if (!compacted.empty()) QPixmapCache::clear();
}

}  // namespace

void CMainWindowForm::setupUi(QMainWindow* window) {
  InitFormResources();
  {
    const CFormPicturesDecoded decoded;
    Ui_MainWindow::setupUi(window);
  }
  KeepOpaquePicturesCompact(window);
}
