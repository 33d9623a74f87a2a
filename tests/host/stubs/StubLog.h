// StubLog: lines the stub plug-ins and stub engines append to the file named by TOLVEK_STUB_LOG.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Appends one formatted line; nothing when the variable is not set.
inline void StubLog(const char* szFormat, ...) {
  const char* szPath = std::getenv("TOLVEK_STUB_LOG");
  if (!szPath || !*szPath) return;
  FILE* pFile = std::fopen(szPath, "a");
  if (!pFile) return;
  va_list args;
  va_start(args, szFormat);
  std::vfprintf(pFile, szFormat, args);
  va_end(args);
  std::fputc('\n', pFile);
  std::fclose(pFile);
}
