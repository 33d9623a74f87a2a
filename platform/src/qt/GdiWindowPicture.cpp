// GDI window pictures: what a window's device contexts painted, shown in the window by core X drawing or
// OpenGL.
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QPainter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/PlatformTestHooks.h"
#include "platform/Win32Window.h"
#include "GdiDeviceContext.h"
#include "NativeWindow.h"
#include "PictureMemory.h"

namespace TolvekPlatform {
namespace {

struct SWindowPicture {
  // The pixels' memory (the largest size the picture had since it was new) and the picture of
  // the window's size that lies in it: a window that shrinks keeps its pixels where they are.
  QImage storage;
  QImage image;
  int iOpenContexts = 0;
  bool bPainted = false;
  // A context of our own on the window: a device's context keeps its state untouched. Its
  // texture (of the picture's size) and framebuffer are kept from one showing to the next, as
  // a loading screen shows the picture again on each step.
  std::unique_ptr<QOpenGLContext> pContext;
  GLuint uTexture = 0, uFramebuffer = 0;
  QSize textureSize;
  // What the window holds from the last puts of core X drawing, row for row; a showing puts only
  // the rows that differ from it (a loading screen's next step changes its percentage only). Not
  // known while bOnWindowKnown is false: at first, after the window lost what it showed (exposed
  // again) and after anything else drew there (a device's frame, the OpenGL showing). It lies in
  // memory of its own kept as the window picture's is: a window that shrinks keeps it.
  QImage onWindowStorage;
  QImage onWindow;
  bool bOnWindowKnown = false;
  // What the last showing put into the window's framebuffer, 0xAARRGGBB from the top left;
  // recorded only while tests ask for it.
  std::vector<uint32_t> shown;
  int iShownWidth = 0, iShownHeight = 0;
};

bool g_bCaptureShown = false;

// The largest put request of a window picture, in bytes.
constexpr size_t kMaxPutRequestBytes = 64 * 1024;

std::map<HWND, SWindowPicture>& Pictures() {
  static auto* pPictures = new std::map<HWND, SWindowPicture>();
  return *pPictures;
}

// The X display's connection for showing pictures, opened at the first showing; null where the
// windows are not on an X display or the picture cannot be put there as it is.
xcb_connection_t* PictureConnection() {
  static xcb_connection_t* pConnection = []() -> xcb_connection_t* {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    xcb_connection_t* p = xcb_connect(nullptr, nullptr);
    // Pixels go as they lie in a QImage::Format_RGB32 row: B, G, R, X bytes.
    if (xcb_connection_has_error(p) || xcb_get_setup(p)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
      xcb_disconnect(p);
      return nullptr;
    }
    return p;
  }();
  return pConnection;
}

// Whether an image of the depth is put with 32 bits a pixel.
bool DepthTakes32Bits(const xcb_setup_t* pSetup, uint8_t uDepth) {
  const xcb_format_t* pFormats = xcb_setup_pixmap_formats(pSetup);
  for (int i = 0; i < xcb_setup_pixmap_formats_length(pSetup); ++i)
    if (pFormats[i].depth == uDepth) return pFormats[i].bits_per_pixel == 32;
  return false;
}

// Puts the picture into the window with core X drawing, as a GDI painting lands on a window: no
// OpenGL context, texture or blit is made for a loading screen shown before the first frame.
// False (nothing shown) when the window is not on the X display or its pixels differ from the
// picture's (another depth, or a picture that is not of the window's size).
bool PutPicture(QWindow* pWindow, SWindowPicture& picture) {
  xcb_connection_t* c = PictureConnection();
  const QImage& image = picture.image;
  const qreal dRatio = pWindow->devicePixelRatio();
  if (!c || !pWindow->handle() || image.format() != QImage::Format_RGB32 ||
      image.width() != static_cast<int>(pWindow->width() * dRatio) ||
      image.height() != static_cast<int>(pWindow->height() * dRatio))
    return false;
  const auto window = static_cast<xcb_window_t>(pWindow->winId());
  xcb_get_geometry_reply_t* pGeometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  const uint8_t uDepth = pGeometry ? pGeometry->depth : 0;
  std::free(pGeometry);
  if ((uDepth != 24 && uDepth != 32) || !DepthTakes32Bits(xcb_get_setup(c), uDepth)) return false;

  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, nullptr);
  if (picture.onWindow.size() != image.size()) {
    QImage& storage = picture.onWindowStorage;
    if (storage.width() < image.width() || storage.height() < image.height())
      storage = NewRgb32Picture(image.size());
    picture.onWindow =
        QImage(storage.bits(), image.width(), image.height(), storage.bytesPerLine(), QImage::Format_RGB32);
    picture.bOnWindowKnown = false;
  }
  // In bands of changed rows that each fit one request (every row when the window's content is
  // not known), each row as long as it lies in memory: the columns past the picture's width
  // (memory of a larger picture the window had) fall outside the window, which the display clips.
  const int iStride = static_cast<int>(image.bytesPerLine() / 4);
  const size_t nRowBytes = static_cast<size_t>(image.bytesPerLine());
  const size_t nPixelBytes = static_cast<size_t>(image.width()) * 4;
  // Requests of at most 64 KB: the X server takes a larger request into a buffer of its size, new
  // memory each time, so that a whole picture in one 8 MB request costs it (and the round trip
  // below) about twice as long as the same rows in small requests.
  const size_t nRequestBytes =
      std::min<size_t>(static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4, kMaxPutRequestBytes);
  const int iBandRows = static_cast<int>(std::max<size_t>(1, (nRequestBytes - 64) / nRowBytes));
  auto changed = [&](int y) {
    return !picture.bOnWindowKnown ||
           std::memcmp(image.constScanLine(y), picture.onWindow.constScanLine(y), nPixelBytes) != 0;
  };
  for (int y = 0; y < image.height();) {
    if (!changed(y)) {
      ++y;
      continue;
    }
    int iRows = 1;
    while (iRows < iBandRows && y + iRows < image.height() && changed(y + iRows)) ++iRows;
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<uint16_t>(iStride),
                  static_cast<uint16_t>(iRows), 0, static_cast<int16_t>(y), 0, uDepth,
                  static_cast<uint32_t>(nRowBytes * static_cast<size_t>(iRows)), image.constScanLine(y));
    for (int i = y; i < y + iRows; ++i)
      std::memcpy(picture.onWindow.scanLine(i), image.constScanLine(i), nPixelBytes);
    y += iRows;
  }
  picture.bOnWindowKnown = true;
  xcb_free_gc(c, gc);
  // A round trip: the picture is on the window before a device's frame can follow it.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  if (g_bCaptureShown) {
    // What the puts left on the window.
    const QImage& shown = picture.onWindow;
    picture.shown.resize(static_cast<size_t>(shown.width()) * static_cast<size_t>(shown.height()));
    for (int y = 0; y < shown.height(); ++y)
      std::copy_n(reinterpret_cast<const uint32_t*>(shown.constScanLine(y)), shown.width(),
                  picture.shown.begin() + static_cast<ptrdiff_t>(y) * shown.width());
    picture.iShownWidth = shown.width();
    picture.iShownHeight = shown.height();
  }
  picture.bPainted = false;
  return true;
}

// Draws the picture into the window's framebuffer and swaps, then makes the context that was
// current before current again.
void ShowPicture(QWindow* pWindow, SWindowPicture& picture) {
  if (PutPicture(pWindow, picture)) return;
  picture.bOnWindowKnown = false;
  if (!picture.pContext) {
    auto pContext = std::make_unique<QOpenGLContext>();
    pContext->setFormat(pWindow->format());
    if (!pContext->create()) return;
    picture.pContext = std::move(pContext);
  }
  QOpenGLContext* pPrevious = QOpenGLContext::currentContext();
  QSurface* pPreviousSurface = pPrevious ? pPrevious->surface() : nullptr;
  QOpenGLContext& context = *picture.pContext;
  auto restore = [&] {
    if (pPrevious && pPreviousSurface)
      pPrevious->makeCurrent(pPreviousSurface);
    else
      context.doneCurrent();
  };
  if (!context.makeCurrent(pWindow)) return restore();
  auto* gl = context.versionFunctions<QOpenGLFunctions_3_3_Core>();
  if (!gl || !gl->initializeOpenGLFunctions()) return restore();

  const QImage& image = picture.image;
  if (!picture.uTexture) {
    gl->glGenTextures(1, &picture.uTexture);
    gl->glGenFramebuffers(1, &picture.uFramebuffer);
  }
  gl->glBindTexture(GL_TEXTURE_2D, picture.uTexture);
  gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, image.bytesPerLine() / 4);
  // QImage::Format_RGB32 holds 0xffRRGGBB words: B, G, R, A in memory.
  if (picture.textureSize != image.size()) {
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     image.constBits());
    picture.textureSize = image.size();
  } else {
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                        image.constBits());
  }
  gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.uFramebuffer);
  gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.uTexture, 0);
  gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context.defaultFramebufferObject());
  gl->glDisable(GL_SCISSOR_TEST);
  const qreal dRatio = pWindow->devicePixelRatio();
  const GLint iWidth = static_cast<GLint>(pWindow->width() * dRatio);
  const GLint iHeight = static_cast<GLint>(pWindow->height() * dRatio);
  // The picture's top row comes first; the window's framebuffer starts at its bottom row.
  gl->glBlitFramebuffer(0, 0, image.width(), image.height(), 0, iHeight, iWidth, 0, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
  if (g_bCaptureShown) {
    // Read back before the swap, while the back buffer surely holds it: the display may have
    // other windows over this one.
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, context.defaultFramebufferObject());
    std::vector<uint32_t> rows(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight));
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, iWidth, iHeight, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    picture.shown.resize(rows.size());
    for (GLint y = 0; y < iHeight; ++y)
      std::copy_n(rows.begin() + static_cast<ptrdiff_t>(iHeight - 1 - y) * iWidth, iWidth,
                  picture.shown.begin() + static_cast<ptrdiff_t>(y) * iWidth);
    picture.iShownWidth = iWidth;
    picture.iShownHeight = iHeight;
  }
  context.swapBuffers(pWindow);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, context.defaultFramebufferObject());
  picture.bPainted = false;
  restore();
}

}  // namespace

QImage* WindowPicture(HWND hWnd) {
  QWindow* pWindow = NativeWindowOf(hWnd);
  if (!pWindow) return nullptr;
  RECT rc = {0, 0, 0, 0};
  GetClientRect(hWnd, &rc);
  const QSize size(std::max<LONG>(1, rc.right - rc.left), std::max<LONG>(1, rc.bottom - rc.top));
  SWindowPicture& picture = Pictures()[hWnd];
  QImage& image = picture.image;
  if (image.size() == size) return &image;
  if (!picture.storage.isNull() && size.width() <= picture.storage.width() &&
      size.height() <= picture.storage.height()) {
    // It fits the memory: the same pixels from the top left, seen through a picture of the new
    // size; what the last picture did not cover is black, as on a new picture.
    const QSize old = image.size();
    image = QImage(picture.storage.bits(), size.width(), size.height(), picture.storage.bytesPerLine(),
                   QImage::Format_RGB32);
    if (size.width() > old.width() || size.height() > old.height()) {
      QPainter painter(&image);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.fillRect(QRect(old.width(), 0, size.width() - old.width(), size.height()), Qt::black);
      painter.fillRect(QRect(0, old.height(), size.width(), size.height() - old.height()), Qt::black);
    }
    return &image;
  }
  QImage resized = NewRgb32Picture(size);
  resized.fill(Qt::black);
  if (!image.isNull()) QPainter(&resized).drawImage(0, 0, image);
  image = QImage();
  picture.storage = std::move(resized);
  // A view, not a second owner: painting into a shared picture would copy it first.
  image = QImage(picture.storage.bits(), size.width(), size.height(), picture.storage.bytesPerLine(),
                 QImage::Format_RGB32);
  return &image;
}

void OpenWindowPicture(HWND hWnd) { ++Pictures()[hWnd].iOpenContexts; }

void CloseWindowPicture(HWND hWnd) {
  auto it = Pictures().find(hWnd);
  if (it == Pictures().end()) return;
  SWindowPicture& picture = it->second;
  if (picture.iOpenContexts > 0) --picture.iOpenContexts;
  if (picture.iOpenContexts > 0 || !picture.bPainted || picture.image.isNull()) return;
  // A hidden window keeps what was painted until it can show it.
  QWindow* pWindow = NativeWindowOf(hWnd);
  if (pWindow && pWindow->isExposed()) ShowPicture(pWindow, picture);
}

void MarkWindowPicturePainted(HWND hWnd) {
  auto it = Pictures().find(hWnd);
  if (it != Pictures().end()) it->second.bPainted = true;
}

void ReleaseWindowPictureShowing(HWND hWnd) {
  auto it = Pictures().find(hWnd);
  if (it == Pictures().end()) return;
  SWindowPicture& picture = it->second;
  // The device draws over what the puts left; its texture and framebuffer go with the context.
  picture.onWindow = picture.onWindowStorage = QImage();
  picture.bOnWindowKnown = false;
  picture.pContext.reset();
  picture.uTexture = picture.uFramebuffer = 0;
  picture.textureSize = QSize();
  // The frame covers the whole picture: with no context of the window open, the window's next
  // painting starts on a new black picture, as it would on a new window.
  if (picture.iOpenContexts == 0 && !picture.bPainted) picture.image = picture.storage = QImage();
}

void ForgetWindowPictureShown(HWND hWnd) {
  auto it = Pictures().find(hWnd);
  if (it != Pictures().end()) it->second.bOnWindowKnown = false;
}

void ReleaseWindowPicture(HWND hWnd) { Pictures().erase(hWnd); }

}  // namespace TolvekPlatform

void PlatformGdiCaptureShown(bool bCapture) { TolvekPlatform::g_bCaptureShown = bCapture; }

bool PlatformGdiShownPixels(HWND hWnd, std::vector<uint32_t>& pixels, int& iWidth, int& iHeight) {
  auto& pictures = TolvekPlatform::Pictures();
  auto it = pictures.find(hWnd);
  if (it == pictures.end() || it->second.shown.empty()) return false;
  pixels = it->second.shown;
  iWidth = it->second.iShownWidth;
  iHeight = it->second.iShownHeight;
  return true;
}
