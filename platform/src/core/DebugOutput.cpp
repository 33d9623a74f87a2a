// Debug output: every text goes to standard error, and to the file named by TOLVEK_DEBUG_LOG.
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/TextConversion.h"
#include "platform/Win32Core.h"

namespace {
std::mutex g_debugMutex;
}

void OutputDebugStringA(LPCSTR lpOutputString) {
  if (!lpOutputString) return;
  std::lock_guard<std::mutex> lock(g_debugMutex);
  std::fputs(lpOutputString, stderr);
  std::fflush(stderr);
  if (const char* logPath = std::getenv("TOLVEK_DEBUG_LOG")) {
    if (FILE* f = std::fopen(logPath, "a")) {
      std::fputs(lpOutputString, f);
      std::fclose(f);
    }
  }
}

void OutputDebugStringW(LPCWSTR lpOutputString) {
  if (!lpOutputString) return;
  OutputDebugStringA(PlatformWideToUtf8(lpOutputString).c_str());
}
