// A back buffer's storage given on a thread of its own: the driver fills a new buffer's memory when it
// takes its size, and that runs beside the program's loading instead of before its first frame.
#pragma once

#include <memory>
#include <thread>

class QOffscreenSurface;
class QOpenGLContext;

namespace TolvekPlatform {

class CBackBufferStorage {
 public:
  CBackBufferStorage();
  CBackBufferStorage(const CBackBufferStorage&) = delete;
  CBackBufferStorage& operator=(const CBackBufferStorage&) = delete;
  ~CBackBufferStorage();

  // Gives the renderbuffers (uDepthBuffer 0 for none) their formats, samples and size on a thread
  // with a context that shares pContext's objects. False when the system cannot draw on another
  // thread; the caller then gives the storage itself. Called on the GUI thread.
  bool Begin(QOpenGLContext* pContext, unsigned uColorBuffer, unsigned uColorFormat, unsigned uDepthBuffer,
             unsigned uDepthFormat, int iSamples, int iWidth, int iHeight);
  // Waits for what Begin started; true when the buffers took their storage. False also when nothing
  // was begun. Afterwards the buffers must be attached again in the drawing context.
  bool Finish();

 private:
  std::unique_ptr<QOffscreenSurface> m_pSurface;
  std::thread m_Thread;
  bool m_bStored = false;
};

}  // namespace TolvekPlatform
