// A back buffer's storage given on a thread of its own with a context that shares the device's objects.
#include "d3d/BackBufferStorage.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

namespace TolvekPlatform {

CBackBufferStorage::CBackBufferStorage() = default;
CBackBufferStorage::~CBackBufferStorage() { Finish(); }

bool CBackBufferStorage::Begin(QOpenGLContext* pContext, unsigned uColorBuffer, unsigned uColorFormat,
                               unsigned uDepthBuffer, unsigned uDepthFormat, int iSamples, int iWidth,
                               int iHeight) {
  // A storage still running is waited for first, so only one thread exists at a time.
  Finish();
  if (!pContext || !uColorBuffer || !QOpenGLContext::supportsThreadedOpenGL()) return false;
  // The surface is made on the GUI thread; the thread's context is made and used on the thread.
  auto pSurface = std::make_unique<QOffscreenSurface>();
  pSurface->setFormat(pContext->format());
  pSurface->create();
  if (!pSurface->isValid()) return false;
  m_pSurface = std::move(pSurface);
  m_bStored = false;
  const QSurfaceFormat format = pContext->format();
  QOffscreenSurface* pOn = m_pSurface.get();
  // The thread captures the context, the surface, the sizes and this by value; Finish reads
  // m_bStored only after join, which orders the thread's write before that read.
  m_Thread = std::thread([=] {
    QOpenGLContext context;
    context.setFormat(format);
    context.setShareContext(pContext);
    // When the context cannot be made or made current, the thread ends with m_bStored false and
    // Finish reports false.
    if (!context.create() || !context.makeCurrent(pOn)) return;
    auto* gl = context.versionFunctions<QOpenGLFunctions_3_3_Core>();
    if (!gl || !gl->initializeOpenGLFunctions()) return;
    // Errors left over on the new context are drained so that the check below sees only the
    // storage calls.
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    gl->glBindRenderbuffer(GL_RENDERBUFFER, uColorBuffer);
    gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, iSamples, uColorFormat, iWidth, iHeight);
    if (uDepthBuffer) {
      gl->glBindRenderbuffer(GL_RENDERBUFFER, uDepthBuffer);
      gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, iSamples, uDepthFormat, iWidth, iHeight);
    }
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool bStored = gl->glGetError() == GL_NO_ERROR;
    // The storage is completed before the thread ends, so it is ready once Finish has joined.
    gl->glFinish();
    context.doneCurrent();
    m_bStored = bStored;
  });
  return true;
}

bool CBackBufferStorage::Finish() {
  if (!m_Thread.joinable()) return false;
  m_Thread.join();
  // The surface goes only after the join, as the thread's context is current on it until then.
  m_pSurface.reset();
  const bool bStored = m_bStored;
  m_bStored = false;
  return bStored;
}

}  // namespace TolvekPlatform
