// Threads behind waitable handles: created running or suspended, joined through WaitForSingleObject.
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Win32Core.h"
#include "platform/Win32System.h"
#include "core/KernelObject.h"

namespace TolvekPlatform {
namespace {

// What the thread and its handle share; the thread keeps it alive after the handle is closed.
struct SThreadState {
  std::mutex mutex;
  std::condition_variable cond;
  bool bResumed = false;
  bool bFinished = false;
  DWORD dwExitCode = STILL_ACTIVE;
  DWORD dwThreadId = 0;
  bool bIdKnown = false;
  int iPriority = THREAD_PRIORITY_NORMAL;
};

class CThreadObject : public CKernelObject {
 public:
  explicit CThreadObject(std::shared_ptr<SThreadState> pState) : m_pState(std::move(pState)) {}

  DWORD Wait(DWORD dwMilliseconds) override {
    std::unique_lock<std::mutex> lock(m_pState->mutex);
    auto finished = [this] { return m_pState->bFinished; };
    if (dwMilliseconds == INFINITE) {
      m_pState->cond.wait(lock, finished);
      return WAIT_OBJECT_0;
    }
    return m_pState->cond.wait_for(lock, std::chrono::milliseconds(dwMilliseconds), finished) ? WAIT_OBJECT_0
                                                                                              : WAIT_TIMEOUT;
  }

  const std::shared_ptr<SThreadState>& State() const { return m_pState; }

 private:
  std::shared_ptr<SThreadState> m_pState;
};

DWORD CurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

template <typename Routine>
HANDLE StartThread(Routine routine, DWORD dwCreationFlags, DWORD* pThreadId) {
  auto state = std::make_shared<SThreadState>();
  state->bResumed = (dwCreationFlags & CREATE_SUSPENDED) == 0;
  try {
    std::thread([state, routine] {
      {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->dwThreadId = CurrentThreadId();
        state->bIdKnown = true;
        state->cond.notify_all();
        state->cond.wait(lock, [&] { return state->bResumed; });
      }
      DWORD dwExit = 0;
      try {
        dwExit = routine();
      } catch (const std::exception& e) {
        OutputDebugStringA((std::string("A thread ended with an exception: ") + e.what() + "\n").c_str());
        dwExit = static_cast<DWORD>(E_FAIL);
      } catch (...) {
        OutputDebugStringA("A thread ended with an exception.\n");
        dwExit = static_cast<DWORD>(E_FAIL);
      }
      std::lock_guard<std::mutex> lock(state->mutex);
      state->dwExitCode = dwExit;
      state->bFinished = true;
      state->cond.notify_all();
    }).detach();
  } catch (const std::exception&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::unique_lock<std::mutex> lock(state->mutex);
  state->cond.wait(lock, [&] { return state->bIdKnown; });
  if (pThreadId) *pThreadId = state->dwThreadId;
  lock.unlock();
  return RegisterKernelObject(std::make_shared<CThreadObject>(state));
}

std::shared_ptr<SThreadState> StateOf(HANDLE hThread) {
  std::shared_ptr<CKernelObject> p = LookupKernelObject(hThread);
  auto* t = dynamic_cast<CThreadObject*>(p.get());
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return t->State();
}

}  // namespace
}  // namespace TolvekPlatform

using namespace TolvekPlatform;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return StartThread([lpStartAddress, lpParameter] { return lpStartAddress(lpParameter); }, dwCreationFlags,
                     lpThreadId);
}

uintptr_t _beginthreadex(void*, unsigned, unsigned (*start_address)(void*), void* arglist, unsigned initflag,
                         unsigned* thrdaddr) {
  if (!start_address) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD dwId = 0;
  HANDLE h = StartThread([start_address, arglist] { return static_cast<DWORD>(start_address(arglist)); },
                         initflag, &dwId);
  if (thrdaddr) *thrdaddr = dwId;
  return reinterpret_cast<uintptr_t>(h);
}

DWORD ResumeThread(HANDLE hThread) {
  std::shared_ptr<SThreadState> state = StateOf(hThread);
  if (!state) return static_cast<DWORD>(-1);
  std::lock_guard<std::mutex> lock(state->mutex);
  const DWORD dwPrevious = state->bResumed ? 0 : 1;
  state->bResumed = true;
  state->cond.notify_all();
  return dwPrevious;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  std::shared_ptr<SThreadState> state = StateOf(hThread);
  if (!state || !lpExitCode) return FALSE;
  std::lock_guard<std::mutex> lock(state->mutex);
  *lpExitCode = state->dwExitCode;
  return TRUE;
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority) {
  if (hThread == GetCurrentThread()) return TRUE;
  std::shared_ptr<SThreadState> state = StateOf(hThread);
  if (!state) return FALSE;
  std::lock_guard<std::mutex> lock(state->mutex);
  state->iPriority = nPriority;
  return TRUE;
}

int GetThreadPriority(HANDLE hThread) {
  if (hThread == GetCurrentThread()) return THREAD_PRIORITY_NORMAL;
  std::shared_ptr<SThreadState> state = StateOf(hThread);
  if (!state) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> lock(state->mutex);
  return state->iPriority;
}

DWORD GetCurrentThreadId() { return TolvekPlatform::CurrentThreadId(); }

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }
