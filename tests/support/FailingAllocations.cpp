// CFailingAllocations and the program's replacement of the global operator new and delete.
#include "tests/support/FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_bFailAllocations = false;
}  // namespace

CFailingAllocations::CFailingAllocations() : m_bWasFailing(t_bFailAllocations) { t_bFailAllocations = true; }

CFailingAllocations::~CFailingAllocations() { t_bFailAllocations = m_bWasFailing; }

// The single-object forms; the array forms of the standard library call these. Every form that
// hands out memory takes it from malloc, and every form that gives it back returns it to free.
void* operator new(std::size_t size) {
  if (t_bFailAllocations) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (t_bFailAllocations) return nullptr;
  return std::malloc(size ? size : 1);
}

void operator delete(void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }

void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
