// Picture memory: 32-bit pictures in memory mapped for them, asked for in huge pages.
#include "PictureMemory.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

#include "platform/HugePages.h"

namespace TolvekPlatform {
namespace {

// A mapping of memory a picture's pixels lie in.
struct SPictureMemory {
  void* pBase;
  size_t nLength;
};

const size_t kHugePage = kPlatformHugePageBytes;

}  // namespace

QImage NewRgb32Picture(const QSize& size) {
  const qsizetype nRowBytes = static_cast<qsizetype>(size.width()) * 4;
  const size_t nBytes = static_cast<size_t>(nRowBytes) * static_cast<size_t>(size.height());
  // The pixels start at a huge page's boundary (one huge page more is mapped, so that the boundary
  // can be found in the mapping). Their whole huge pages are asked for; the last, partly used one
  // too where the pixels fill most of it (a 1920 x 1080 picture: 94 KB of 8 MB unused), so that it
  // takes one page fault instead of hundreds.
  const size_t nHugeBytes = (nBytes + kHugePage - 1) & ~(kHugePage - 1);
  const size_t nAdvised = nHugeBytes - nBytes <= nBytes / 8 ? nHugeBytes : nBytes & ~(kHugePage - 1);
  const size_t nLength = nHugeBytes + kHugePage;
  void* pBase = mmap(nullptr, nLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pBase == MAP_FAILED) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(0u);
    return image;
  }
  const uintptr_t uFirst = (reinterpret_cast<uintptr_t>(pBase) + kHugePage - 1) & ~(kHugePage - 1);
  if (nAdvised > 0) madvise(reinterpret_cast<void*>(uFirst), nAdvised, MADV_HUGEPAGE);
  return QImage(
      reinterpret_cast<uchar*>(uFirst), size.width(), size.height(), nRowBytes, QImage::Format_RGB32,
      [](void* pInfo) {
        auto* pMemory = static_cast<SPictureMemory*>(pInfo);
        munmap(pMemory->pBase, pMemory->nLength);
        delete pMemory;
      },
      new SPictureMemory{pBase, nLength});
}

}  // namespace TolvekPlatform
