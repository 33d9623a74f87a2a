// CFailingAllocations: while one lives, every operator new of its thread throws std::bad_alloc.
#pragma once

#include <string>

#include <gtest/gtest.h>

// For tests of code that must survive running out of memory, such as a library's exported
// functions. Only programs linked with TolvekFailingAllocations have it: they replace the global
// operator new and delete (plain allocations go through malloc and free, as usual).
class CFailingAllocations {
 public:
  CFailingAllocations();
  ~CFailingAllocations();
  CFailingAllocations(const CFailingAllocations&) = delete;
  CFailingAllocations& operator=(const CFailingAllocations&) = delete;

 private:
  bool m_bWasFailing;
};

// Runs call while every operator new of this thread fails, and returns what the program wrote to
// standard error meanwhile (the debugger output goes there).
template <typename TCall>
std::string StandardErrorWhileAllocationsFail(TCall&& call) {
  testing::internal::CaptureStderr();
  {
    CFailingAllocations failing;
    call();
  }
  return testing::internal::GetCapturedStderr();
}
