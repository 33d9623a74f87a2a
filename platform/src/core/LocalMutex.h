// CLocalMutex: the process's own (unnamed) mutexes: re-entrant, timed, abandoned when their owner ends.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "KernelObject.h"
#include "platform/Win32Core.h"

namespace TolvekPlatform {

// A thread's mark: its address names the thread as the owner of local mutexes. It is watched
// from the thread's first ownership on, so that the thread's end abandons what it still owns.
struct SMutexOwnerMark {
  bool bWatched;
};
extern __thread SMutexOwnerMark t_MutexOwnerMark __attribute__((tls_model("initial-exec")));

// Ownership by one thread at a time, re-entrant, with time-outs. Taking a free mutex is one
// atomic step, with no clock read and no call through the object's virtual table (the handle
// table resolves a local mutex to this final class); a thread that has to wait sleeps on a
// condition, which a release signals only while someone waits. Letting go is a plain store when
// the system can make every thread of the process pass a memory barrier at a waiter's request
// (bLightRelease), else one atomic step. A mutex whose owner thread ended goes to its next taker
// with WAIT_ABANDONED. Local mutexes are never freed: a closed one goes back to the pool and is
// reused once nobody holds or waits for it.
class CLocalMutex final : public CKernelObject {
 public:
  explicit CLocalMutex(bool bLightRelease) : m_bLightRelease(bLightRelease) {}

  DWORD Wait(DWORD dwMilliseconds) override {
    SMutexOwnerMark* self = &t_MutexOwnerMark;
    if (m_pOwner.load(std::memory_order_relaxed) == self) {
      ++m_iCount;
      return WAIT_OBJECT_0;
    }
    SMutexOwnerMark* none = nullptr;
    if (!m_pOwner.compare_exchange_strong(none, self, std::memory_order_acquire, std::memory_order_relaxed))
      return WaitToTake(self, dwMilliseconds);
    return Taken(self);
  }

  DWORD ReleaseOwnership() override {
    if (m_pOwner.load(std::memory_order_relaxed) != &t_MutexOwnerMark) return ERROR_NOT_OWNER;
    if (--m_iCount > 0) return ERROR_SUCCESS;
    // The store and the waiters' count are read in the opposite order by a waiter: either it sees
    // the mutex free, or this release sees it waiting. With a light release the waiter's barrier
    // on every thread (WaitToTake) stands for this thread's own, so only the compiler is kept
    // from moving the load before the store.
    if (m_bLightRelease) {
      m_pOwner.store(nullptr, std::memory_order_release);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (m_iWaiters.load(std::memory_order_relaxed) > 0) WakeOne();
    } else {
      m_pOwner.store(nullptr);
      if (m_iWaiters.load() > 0) WakeOne();
    }
    return ERROR_SUCCESS;
  }

  // Whether nobody holds the mutex or waits for it (a closed one may then be reused).
  bool IsIdle() const { return !m_pOwner.load() && m_iWaiters.load() == 0; }
  // Lets go of the mutex for an owner thread that ended; called on that thread.
  void Abandon(const SMutexOwnerMark* pOwner);

 private:
  // Ownership just taken: the first level, the thread watched, an abandonment reported once.
  DWORD Taken(SMutexOwnerMark* self) {
    m_iCount = 1;
    if (!self->bWatched) WatchOwnerThread(self);
    if (m_bAbandoned.load(std::memory_order_relaxed)) {
      m_bAbandoned.store(false, std::memory_order_relaxed);
      return WAIT_ABANDONED;
    }
    return WAIT_OBJECT_0;
  }
  bool TryTake(SMutexOwnerMark* self) {
    SMutexOwnerMark* none = nullptr;
    return m_pOwner.compare_exchange_strong(none, self);
  }
  DWORD WaitToTake(SMutexOwnerMark* self, DWORD dwMilliseconds);
  void WakeOne();
  static void WatchOwnerThread(SMutexOwnerMark* self);

  std::atomic<SMutexOwnerMark*> m_pOwner{nullptr};
  int m_iCount = 0;                       // the owner's levels of re-entry; touched by the owner only
  std::atomic<bool> m_bAbandoned{false};  // set by an ended owner, cleared by the next taker
  std::atomic<int> m_iWaiters{0};
  const bool m_bLightRelease;  // releases pair with the waiters' process-wide barrier
  std::mutex m_mutex;
  std::condition_variable m_cond;
};

// A closed local mutex goes back to the pool (CloseKernelHandle).
void RetireLocalMutex(CLocalMutex* pMutex);

}  // namespace TolvekPlatform
