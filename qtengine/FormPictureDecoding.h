// CFormPicturesDecoded: the main window form's pictures decoded side by side before the form is built.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The form's build loads each picture by its path (":/IAS/pic/..."), one after the other on the
// main thread. Made before the build, this decodes every picture under ":/IAS/pic/" at once on a
// few threads (the calling thread among them) and offers each to the build as the picture its path
// loads, through Qt's pixmap cache, until it goes; the build then takes them in its own order
// without decoding. Opaque pictures (as their files' headers say) are not decoded here: each is
// offered as a pixmap of its size that decodes its pixels, with three bytes a pixel as the form
// keeps them, when first drawn or read (CDeferredPicturePixmap); the form's pages stay hidden
// until asked for. Pictures with transparency are decoded here as loading gives them. A picture
// that does not decode is not offered, so its path loads as before.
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
    QSize opaqueSize;  // valid: an opaque picture, decoded when first drawn
  };
  // Reads an opaque picture's header, decodes any other.
  static void Decode(SPicture& picture);
  void Offer();

  std::vector<SPicture> m_aPictures;
  int m_iCacheLimit = 0;
};
