// Mutexes: unnamed ones are recursive, timed and pooled; named ones are lock files shared by processes.
#include <linux/membarrier.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/TextConversion.h"
#include "platform/Win32Core.h"
#include "core/KernelObject.h"
#include "core/LocalMutex.h"
#include "RuntimeFolder.h"

namespace TolvekPlatform {
namespace {

using Clock = std::chrono::steady_clock;

// ---- Local mutexes ----

// Every local mutex made so far and whether it is closed; never destroyed (see LocalMutex.h).
struct SLocalMutexPool {
  std::mutex mutex;
  std::vector<std::pair<CLocalMutex*, bool>> mutexes;  // each mutex, and true once closed
};
SLocalMutexPool& Pool() {
  static auto* s = new SLocalMutexPool();
  return *s;
}

// At the end of a thread that owned a mutex: what it still owns is abandoned.
void AbandonOwnedMutexes(void* pMark) {
  auto* pOwner = static_cast<SMutexOwnerMark*>(pMark);
  SLocalMutexPool& pool = Pool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  for (const auto& entry : pool.mutexes) entry.first->Abandon(pOwner);
  pOwner->bWatched = false;  // a mutex taken later in the thread's end watches it again
}

pthread_key_t OwnerThreadKey() {
  static const pthread_key_t key = [] {
    pthread_key_t k;
    pthread_key_create(&k, AbandonOwnedMutexes);
    return k;
  }();
  return key;
}

// Whether a waiter can make every running thread of the process pass a full memory barrier
// (the system's expedited membarrier, registered once): then a release needs no atomic step.
bool ProcessBarrierAvailable() {
  static const bool s_bAvailable = [] {
    const long lCommands = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    return lCommands > 0 && (lCommands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) &&
           syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
  }();
  return s_bAvailable;
}

// A full memory barrier on every thread of the process that runs now (the others pass one as
// they are switched in); false when the system refused it. A child made by fork registers again.
bool ProcessBarrier() {
  if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0) return true;
  return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0 &&
         syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
}

// How long a waiter sleeps between looks when no barrier could make a release see it.
constexpr auto UNSEEN_WAITER_LOOK = std::chrono::milliseconds(1);

CLocalMutex* NewLocalMutex() {
  SLocalMutexPool& pool = Pool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  for (auto& entry : pool.mutexes) {
    if (entry.second && entry.first->IsIdle()) {
      entry.second = false;
      return entry.first;
    }
  }
  pool.mutexes.emplace_back(new CLocalMutex(ProcessBarrierAvailable()), false);
  return pool.mutexes.back().first;
}

}  // namespace

__thread SMutexOwnerMark t_MutexOwnerMark __attribute__((tls_model("initial-exec"))) = {false};

DWORD CLocalMutex::WaitToTake(SMutexOwnerMark* self, DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) return WAIT_TIMEOUT;
  const Clock::time_point deadline = dwMilliseconds == INFINITE
                                         ? Clock::time_point()
                                         : Clock::now() + std::chrono::milliseconds(dwMilliseconds);
  std::unique_lock<std::mutex> lock(m_mutex);
  ++m_iWaiters;
  // After the barrier every release either has let go where this look sees it, or sees this
  // waiter counted (and wakes one); the count stays up for the whole wait. Without the barrier a
  // release may miss this waiter, which then looks again now and then.
  const bool bUnseen = m_bLightRelease && !ProcessBarrier();
  bool bTaken = TryTake(self);
  while (!bTaken) {
    if (dwMilliseconds == INFINITE && !bUnseen) {
      m_cond.wait(lock);
    } else if (bUnseen && (dwMilliseconds == INFINITE || Clock::now() + UNSEEN_WAITER_LOOK < deadline)) {
      m_cond.wait_for(lock, UNSEEN_WAITER_LOOK);
    } else if (m_cond.wait_until(lock, deadline) == std::cv_status::timeout) {
      bTaken = TryTake(self);
      break;
    }
    bTaken = TryTake(self);
  }
  --m_iWaiters;
  // A release that chose this waiter to wake passes the signal on when the waiter gives up.
  if (!bTaken && m_iWaiters.load() > 0) m_cond.notify_one();
  lock.unlock();
  return bTaken ? Taken(self) : WAIT_TIMEOUT;
}

void CLocalMutex::WakeOne() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_cond.notify_one();
}

void CLocalMutex::Abandon(const SMutexOwnerMark* pOwner) {
  if (m_pOwner.load(std::memory_order_relaxed) != pOwner) return;
  m_iCount = 0;
  m_bAbandoned.store(true, std::memory_order_relaxed);
  m_pOwner.store(nullptr);  // publishes the mark to the next taker
  if (m_iWaiters.load() > 0) WakeOne();
}

void CLocalMutex::WatchOwnerThread(SMutexOwnerMark* self) {
  self->bWatched = true;
  pthread_setspecific(OwnerThreadKey(), self);
}

void RetireLocalMutex(CLocalMutex* pMutex) {
  SLocalMutexPool& pool = Pool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  for (auto& entry : pool.mutexes)
    if (entry.first == pMutex) entry.second = true;
}

namespace {

// A named mutex: ownership by one thread of the process at a time, re-entrant, with
// time-outs, and lock files on top, so that the owner also excludes every other process. An
// open shared lock on "<name>.lock" marks that the name exists; ownership is an exclusive lock
// on "<name>.lock.owner", polled when a time-out is given. A guard file makes "does the name
// exist yet" and "mark it as existing" one step between processes.
class CNamedMutex : public CKernelObject {
 public:
  explicit CNamedMutex(const std::string& sName) : m_sPath(RuntimeFilePath("mutex", sName) + ".lock") {}

  ~CNamedMutex() override {
    if (m_iOwnerFd >= 0) close(m_iOwnerFd);
    if (m_iPresenceFd >= 0) close(m_iPresenceFd);
  }

  DWORD Wait(DWORD dwMilliseconds) override {
    const std::thread::id self = std::this_thread::get_id();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(dwMilliseconds);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_iCount > 0 && m_owner == self) {
      ++m_iCount;
      return WAIT_OBJECT_0;
    }
    auto isFree = [this] { return m_iCount == 0 && !m_bClaimed; };
    if (dwMilliseconds == INFINITE) {
      m_cond.wait(lock, isFree);
    } else if (!m_cond.wait_until(lock, deadline, isFree)) {
      return WAIT_TIMEOUT;
    }
    // This thread is the only one of the process trying for the object now.
    m_bClaimed = true;
    lock.unlock();
    const bool bTaken = AcquireAcrossProcesses(dwMilliseconds, deadline);
    lock.lock();
    m_bClaimed = false;
    if (!bTaken) {
      m_cond.notify_all();
      return WAIT_TIMEOUT;
    }
    m_owner = self;
    m_iCount = 1;
    return WAIT_OBJECT_0;
  }

  DWORD ReleaseOwnership() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_iCount == 0 || m_owner != std::this_thread::get_id()) return ERROR_NOT_OWNER;
    if (--m_iCount == 0) {
      m_owner = std::thread::id();
      ReleaseAcrossProcesses();
      m_cond.notify_all();
    }
    return ERROR_SUCCESS;
  }

  // Opens the name; bAlreadyExists tells whether another handle, here or in another
  // process, had it open.
  bool Open(bool& bAlreadyExists) {
    const int guardFd = open((m_sPath + ".guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (guardFd < 0) return false;
    flock(guardFd, LOCK_EX);
    m_iPresenceFd = open(m_sPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_iPresenceFd >= 0) {
      bAlreadyExists = flock(m_iPresenceFd, LOCK_EX | LOCK_NB) != 0;
      if (!bAlreadyExists) flock(m_iPresenceFd, LOCK_UN);
      flock(m_iPresenceFd, LOCK_SH);
      m_iOwnerFd = open((m_sPath + ".owner").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    }
    close(guardFd);  // releases the guard
    return m_iPresenceFd >= 0 && m_iOwnerFd >= 0;
  }

 private:
  bool AcquireAcrossProcesses(DWORD dwMilliseconds, Clock::time_point deadline) {
    while (flock(m_iOwnerFd, LOCK_EX | LOCK_NB) != 0) {
      if (dwMilliseconds != INFINITE && Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  void ReleaseAcrossProcesses() { flock(m_iOwnerFd, LOCK_UN); }

  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::thread::id m_owner;
  int m_iCount = 0;
  bool m_bClaimed = false;
  std::string m_sPath;
  int m_iPresenceFd = -1;
  int m_iOwnerFd = -1;
};

HANDLE CreateMutexUtf8(BOOL bInitialOwner, const char* szName) {
  HANDLE h = nullptr;
  DWORD dwError = ERROR_SUCCESS;
  if (!szName || !*szName) {
    CLocalMutex* p = NewLocalMutex();
    h = RegisterLocalMutex(p);
    if (!h) {
      RetireLocalMutex(p);
      return nullptr;
    }
  } else {
    auto p = std::make_shared<CNamedMutex>(szName);
    bool bExists = false;
    if (!p->Open(bExists)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (bExists) dwError = ERROR_ALREADY_EXISTS;
    h = RegisterKernelObject(p);
    // An existing named mutex is opened, not taken, whatever bInitialOwner says.
    if (bExists) bInitialOwner = FALSE;
  }
  if (bInitialOwner) WaitForSingleObject(h, INFINITE);
  SetLastError(dwError);
  return h;
}

}  // namespace
}  // namespace TolvekPlatform

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
  return TolvekPlatform::CreateMutexUtf8(bInitialOwner, lpName);
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
  if (!lpName) return TolvekPlatform::CreateMutexUtf8(bInitialOwner, nullptr);
  return TolvekPlatform::CreateMutexUtf8(bInitialOwner, PlatformWideToUtf8(lpName).c_str());
}

BOOL ReleaseMutex(HANDLE hMutex) {
  using namespace TolvekPlatform;
  DWORD dwError;
  if (CLocalMutex* p = ResolveLocalMutex(hMutex)) {
    dwError = p->ReleaseOwnership();
  } else {
    std::shared_ptr<CKernelObject> pObject = LookupKernelObject(hMutex);
    if (!pObject) return FALSE;
    dwError = pObject->ReleaseOwnership();
  }
  if (dwError != ERROR_SUCCESS) {
    SetLastError(dwError);
    return FALSE;
  }
  return TRUE;
}
