// TPerContextObjects: OpenGL objects made once for each context and dropped with it.
#pragma once

#include <QOpenGLContext>

#include <map>
#include <mutex>

namespace TolvekPlatform {

// Holds one T for each OpenGL context that asked for it. The current context's T is made the first
// time that context asks (default-made, then handed to fnMake while the context is current) and is
// dropped when the context is destroyed, its OpenGL objects going with the context. A T stays where
// it is until its context goes.
template <typename T>
class TPerContextObjects {
 public:
  // The current context's T; null without a current context.
  template <typename FnMake>
  T* OfCurrentContext(FnMake&& fnMake) {
    QOpenGLContext* pContext = QOpenGLContext::currentContext();
    if (!pContext) return nullptr;
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Objects.find(pContext);
    if (it == m_Objects.end()) {
      it = m_Objects.emplace(pContext, T()).first;
      QObject::connect(pContext, &QOpenGLContext::aboutToBeDestroyed, [this, pContext] {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Objects.erase(pContext);
      });
      fnMake(it->second);
    }
    return &it->second;
  }

 private:
  std::mutex m_Mutex;
  std::map<QOpenGLContext*, T> m_Objects;
};

}  // namespace TolvekPlatform
