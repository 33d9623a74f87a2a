// Large blocks of memory about to be written whole, asked for in huge pages.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The size of a huge page on this system's processors.
constexpr size_t kPlatformHugePageBytes = size_t(2) << 20;

// Asks the system to back the block's whole huge pages (2 MB, the part of the block between its
// first and last huge-page boundary) with huge pages when they are first written: a block of
// several megabytes written whole then takes one page fault per 2 MB instead of one per 4 KB. Only
// blocks of 4 MB and more are advised (malloc maps them apart, so the advice goes with the block
// when it is freed); what the block holds is not changed.
inline void PlatformAdviseHugePages(void* pBlock, size_t nBytes) {
  constexpr uintptr_t kHugePage = kPlatformHugePageBytes;
  if (!pBlock || nBytes < 2 * kHugePage) return;
  const uintptr_t uFirst = (reinterpret_cast<uintptr_t>(pBlock) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t uEnd = (reinterpret_cast<uintptr_t>(pBlock) + nBytes) & ~(kHugePage - 1);
  if (uEnd > uFirst) madvise(reinterpret_cast<void*>(uFirst), uEnd - uFirst, MADV_HUGEPAGE);
}

// Gives the vector nCount elements of value; new memory it takes for them is advised as above
// before it is written.
template <typename T>
void PlatformAssignAdvised(std::vector<T>& aBlock, size_t nCount, const T& value = T()) {
  if (aBlock.capacity() < nCount) {
    std::vector<T>().swap(aBlock);
    aBlock.reserve(nCount);
    PlatformAdviseHugePages(aBlock.data(), nCount * sizeof(T));
  }
  aBlock.assign(nCount, value);
}
