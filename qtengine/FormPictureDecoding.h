// CFormPicturesDecoded: the main window form's pictures decoded side by side before the form is built.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The form's build loads each picture by its path (":/IAS/pic/..."), one after the other on the
// main thread. Made before the build, this decodes every picture under ":/IAS/pic/" at once on a
// few threads (the calling thread among them) and offers each to the build as the picture its path
// loads, through Qt's pixmap cache, until it goes; the build then takes them in its own order
// without decoding. Opaque pictures come with three bytes a pixel, as the form keeps them;
// pictures with transparency as loading gives them. A picture that does not decode is not offered,
// so its path loads as before.
class CFormPicturesDecoded {
 public:
  CFormPicturesDecoded();
  // Empties the pixmap cache (the labels keep their pictures) and restores its limit.
  ~CFormPicturesDecoded();
  CFormPicturesDecoded(const CFormPicturesDecoded&) = delete;
  CFormPicturesDecoded& operator=(const CFormPicturesDecoded&) = delete;

 private:
  struct SPicture {
    QString sPath;
    QImage image;
  };
  static void Decode(SPicture& picture);
  void Offer();

  std::vector<SPicture> m_aPictures;
  int m_iCacheLimit = 0;
};
