// The calling thread's id, as the kernel numbers its threads.
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Win32System.h"

extern "C" {

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

}  // extern "C"
