// Mutexes: unnamed ones are recursive with time-outs; named ones are lock files shared by processes.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/TextConversion.h"
#include "platform/Win32Core.h"
#include "core/KernelObject.h"
#include "RuntimeFolder.h"

namespace TolvekPlatform {
namespace {

using Clock = std::chrono::steady_clock;

// Ownership by one thread at a time, re-entrant, with time-outs. A named mutex adds a
// lock file on top, so that the owner also excludes every other process.
class CMutexObject : public CKernelObject {
 public:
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

  bool Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_iCount == 0 || m_owner != std::this_thread::get_id()) return false;
    if (--m_iCount == 0) {
      m_owner = std::thread::id();
      ReleaseAcrossProcesses();
      m_cond.notify_all();
    }
    return true;
  }

 protected:
  virtual bool AcquireAcrossProcesses(DWORD, Clock::time_point) { return true; }
  virtual void ReleaseAcrossProcesses() {}

 private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::thread::id m_owner;
  int m_iCount = 0;
  bool m_bClaimed = false;
};

// Named mutex: an open shared lock on "<name>.lock" marks that the name exists; ownership is
// an exclusive lock on "<name>.lock.owner", polled when a time-out is given. A guard file
// makes "does the name exist yet" and "mark it as existing" one step between processes.
class CNamedMutex : public CMutexObject {
 public:
  explicit CNamedMutex(const std::string& sName) : m_sPath(RuntimeFilePath("mutex", sName) + ".lock") {}

  ~CNamedMutex() override {
    if (m_iOwnerFd >= 0) close(m_iOwnerFd);
    if (m_iPresenceFd >= 0) close(m_iPresenceFd);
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

 protected:
  bool AcquireAcrossProcesses(DWORD dwMilliseconds, Clock::time_point deadline) override {
    while (flock(m_iOwnerFd, LOCK_EX | LOCK_NB) != 0) {
      if (dwMilliseconds != INFINITE && Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  void ReleaseAcrossProcesses() override { flock(m_iOwnerFd, LOCK_UN); }

 private:
  std::string m_sPath;
  int m_iPresenceFd = -1;
  int m_iOwnerFd = -1;
};

HANDLE CreateMutexUtf8(BOOL bInitialOwner, const char* szName) {
  HANDLE h = nullptr;
  DWORD dwError = ERROR_SUCCESS;
  if (!szName || !*szName) {
    h = RegisterKernelObject(std::make_shared<CMutexObject>());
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
  std::shared_ptr<CKernelObject> p = LookupKernelObject(hMutex);
  if (!p) return FALSE;
  auto* m = dynamic_cast<CMutexObject*>(p.get());
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!m->Release()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}
