// GuardExport: runs the body of a library's exported function so that no exception leaves the library.
#pragma once

#include <cstdio>
#include <exception>

#include "platform/Win32Core.h"

// Writes "<szExport> failed: <reason>" to the debugger output for the exception being handled.
// Called inside a catch block. It allocates nothing, so it also reports running out of memory.
inline void ReportExportFailure(const char* szExport) noexcept {
  const char* szReason = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    szReason = e.what();
  } catch (const char* szText) {
    if (szText) szReason = szText;
  } catch (...) {
  }
  char szLine[512];
  std::snprintf(szLine, sizeof(szLine), "%s failed: %s\n", szExport, szReason);
  OutputDebugStringA(szLine);
}

// The result of body(); when body throws, the exception is reported (ReportExportFailure) and the
// export's failure value is returned instead.
template <typename TResult, typename TBody>
TResult GuardExport(const char* szExport, TResult failure, TBody&& body) noexcept {
  try {
    return body();
  } catch (...) {
    ReportExportFailure(szExport);
  }
  return failure;
}

// For an export without a result: runs body; an exception it throws is reported and ends there.
template <typename TBody>
void GuardExport(const char* szExport, TBody&& body) noexcept {
  try {
    body();
  } catch (...) {
    ReportExportFailure(szExport);
  }
}
