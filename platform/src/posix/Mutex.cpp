// Mutexes: unnamed ones are recursive with time-outs; named ones are lock files shared by processes.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Win32Core.h"
#include "../core/KernelObject.h"
#include "../core/TextConversion.h"

#define ERROR_NOT_OWNER 288L

namespace TolvekPlatform {
namespace {

// Recursive mutex owned by one thread at a time; a wait can time out.
class CUnnamedMutex : public CKernelObject {
 public:
  DWORD Wait(DWORD dwMilliseconds) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (m_iCount > 0 && m_owner == self) {
      ++m_iCount;
      return WAIT_OBJECT_0;
    }
    auto isFree = [this] { return m_iCount == 0; };
    if (dwMilliseconds == INFINITE) {
      m_cond.wait(lock, isFree);
    } else if (!m_cond.wait_for(lock, std::chrono::milliseconds(dwMilliseconds), isFree)) {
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
      m_cond.notify_one();
    }
    return true;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::thread::id m_owner;
  int m_iCount = 0;
};

std::string RuntimeFolder() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return dir;
  return "/tmp";
}

// The name turned into a file name: separators and other unsafe characters become '_'.
std::string LockFileName(const std::string& sName) {
  std::string s;
  for (char c : sName) {
    unsigned char u = static_cast<unsigned char>(c);
    s += (std::isalnum(u) || c == '-' || c == '.' || c == ' ') ? c : '_';
  }
  return RuntimeFolder() + "/tolvek-mutex-" + s + ".lock";
}

// Named mutex: the open lock file marks that the name exists (shared lock while open);
// ownership is an exclusive lock on a second file, taken by polling when a time-out is given.
class CNamedMutex : public CKernelObject {
 public:
  explicit CNamedMutex(const std::string& sName) : m_sPath(LockFileName(sName)) {}

  ~CNamedMutex() override {
    if (m_iOwnerFd >= 0) close(m_iOwnerFd);
    if (m_iPresenceFd >= 0) close(m_iPresenceFd);
  }

  // Opens the name; bAlreadyExists tells whether another handle, here or in another
  // process, had it open.
  bool Open(bool& bAlreadyExists) {
    m_iPresenceFd = open(m_sPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_iPresenceFd < 0) return false;
    bAlreadyExists = flock(m_iPresenceFd, LOCK_EX | LOCK_NB) != 0;
    flock(m_iPresenceFd, LOCK_SH);
    m_iOwnerFd = open((m_sPath + ".owner").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return m_iOwnerFd >= 0;
  }

  DWORD Wait(DWORD dwMilliseconds) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_iCount > 0 && m_owner == std::this_thread::get_id()) {
      ++m_iCount;
      return WAIT_OBJECT_0;
    }
    auto start = std::chrono::steady_clock::now();
    while (flock(m_iOwnerFd, LOCK_EX | LOCK_NB) != 0) {
      if (dwMilliseconds != INFINITE &&
          std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(dwMilliseconds))
        return WAIT_TIMEOUT;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_owner = std::this_thread::get_id();
    m_iCount = 1;
    return WAIT_OBJECT_0;
  }

  bool Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_iCount == 0 || m_owner != std::this_thread::get_id()) return false;
    if (--m_iCount == 0) {
      m_owner = std::thread::id();
      flock(m_iOwnerFd, LOCK_UN);
    }
    return true;
  }

 private:
  std::string m_sPath;
  int m_iPresenceFd = -1;
  int m_iOwnerFd = -1;
  std::mutex m_mutex;
  std::thread::id m_owner;
  int m_iCount = 0;
};

HANDLE CreateMutexUtf8(BOOL bInitialOwner, const char* szName) {
  HANDLE h = nullptr;
  DWORD dwError = ERROR_SUCCESS;
  if (!szName || !*szName) {
    h = RegisterKernelObject(new CUnnamedMutex());
  } else {
    auto* p = new CNamedMutex(szName);
    bool bExists = false;
    if (!p->Open(bExists)) {
      delete p;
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
  return TolvekPlatform::CreateMutexUtf8(bInitialOwner, TolvekPlatform::WideToUtf8(lpName).c_str());
}

BOOL ReleaseMutex(HANDLE hMutex) {
  using namespace TolvekPlatform;
  CKernelObject* p = LookupKernelObject(hMutex);
  if (!p) return FALSE;
  bool bReleased = false;
  if (auto* m = dynamic_cast<CUnnamedMutex*>(p))
    bReleased = m->Release();
  else if (auto* n = dynamic_cast<CNamedMutex*>(p))
    bReleased = n->Release();
  if (!bReleased) SetLastError(ERROR_NOT_OWNER);
  return bReleased ? TRUE : FALSE;
}
