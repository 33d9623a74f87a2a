// Gzip twins of asset files: the compressed companion "<asset>.GZ", made when needed and inflated into
// memory.
#include "framework/GzipTwin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <zlib.h>

#include "platform/HugePages.h"
#include "platform/PathResolution.h"
#include "platform/WholeFileWriting.h"

namespace {

const size_t kDeflateChunk = 16384;
const size_t kInflateStep = 1048576;

// The file's status when it exists (found through the platform's path resolution).
bool StatFile(const std::string& sResolved, struct stat& st) { return ::stat(sResolved.c_str(), &st) == 0; }

// Last-write times compared as calendar fields in UTC down to the second; fractions of a second
// do not count.
bool SameSecond(const struct stat& a, const struct stat& b) { return a.st_mtim.tv_sec == b.st_mtim.tv_sec; }

// The path the twin of an asset has on disk: an existing twin wherever case-insensitive
// matching finds it, else the resolved asset's path with ".GZ" appended.
std::string ResolveTwinPath(const std::string& sAsset, const std::string& sResolvedAsset) {
  std::string sResolvedTwin = PlatformResolvePath(sAsset + ".GZ");
  struct stat st;
  if (StatFile(sResolvedTwin, st)) return sResolvedTwin;
  if (StatFile(sResolvedAsset, st)) return sResolvedAsset + ".GZ";
  return sResolvedTwin;
}

int WriteGzip(FILE* pSource, FILE* pTarget, const char* szHeaderName, uLong uHeaderTime) {
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  int iResult = deflateInit2(&stream, 1, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  if (iResult != Z_OK) return iResult;

  gz_header header;
  std::memset(&header, 0, sizeof(header));
  header.time = uHeaderTime;
  header.os = 0;
  header.name = reinterpret_cast<Bytef*>(const_cast<char*>(szHeaderName));
  deflateSetHeader(&stream, &header);

  unsigned char aIn[kDeflateChunk];
  unsigned char aOut[kDeflateChunk];
  int iFlush = Z_NO_FLUSH;
  do {
    size_t nRead = std::fread(aIn, 1, sizeof(aIn), pSource);
    if (std::ferror(pSource)) {
      deflateEnd(&stream);
      return -1;
    }
    // Finish once the source is exhausted; an empty read (empty source, or a length that is a
    // multiple of the chunk) still makes the finishing call, so the trailer is always written.
    iFlush = std::feof(pSource) || nRead == 0 ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = aIn;
    stream.avail_in = uInt(nRead);
    do {
      stream.next_out = aOut;
      stream.avail_out = sizeof(aOut);
      deflate(&stream, iFlush);
      size_t nHave = sizeof(aOut) - stream.avail_out;
      if (nHave && std::fwrite(aOut, 1, nHave, pTarget) != nHave) {
        deflateEnd(&stream);
        return -1;
      }
    } while (stream.avail_out == 0);
  } while (iFlush != Z_FINISH);
  deflateEnd(&stream);
  return 0;
}

}  // namespace

int GzipCompressFile(const char* szSourcePath, const char* szTargetPath) {
  if (!szSourcePath || !szTargetPath) return -1;
  const std::string sSource = PlatformResolvePath(szSourcePath);
  const std::string sTarget = PlatformResolvePath(szTargetPath);

  struct stat stSource;
  const bool bHaveStatus = StatFile(sSource, stSource);
  FILE* pSource = std::fopen(sSource.c_str(), "rb");
  if (!pSource) return -1;
  const std::string sTemporary = PlatformTemporaryPathBeside(sTarget);
  FILE* pTarget = std::fopen(sTemporary.c_str(), "wb");
  if (!pTarget) {
    std::fclose(pSource);
    return -1;
  }

  // Header: the asset's own name without its folders (whichever separator the caller used), and
  // its modification time in the whole second the twin's own file time gets below, so that an
  // asset restored from the twin with its time ("gzip -dN") finds the twin fresh.
  const char* szName = szSourcePath;
  for (const char* p = szSourcePath; *p; ++p)
    if (*p == '\\' || *p == '/') szName = p + 1;
  const uLong uTime = bHaveStatus && stSource.st_mtim.tv_sec > 0 ? uLong(stSource.st_mtim.tv_sec) : 0;

  int iResult = WriteGzip(pSource, pTarget, szName, uTime);
  std::fclose(pSource);
  if (std::fclose(pTarget) != 0 && iResult == 0) iResult = -1;
  if (iResult != 0) {
    std::remove(sTemporary.c_str());
    return iResult;
  }

  // The twin takes the asset's times (whole seconds) so that the freshness test finds them equal.
  if (bHaveStatus) {
    struct timespec aTimes[2];
    aTimes[0].tv_sec = stSource.st_atim.tv_sec;
    aTimes[0].tv_nsec = 0;
    aTimes[1].tv_sec = stSource.st_mtim.tv_sec;
    aTimes[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, sTemporary.c_str(), aTimes, 0);
  }
  if (std::rename(sTemporary.c_str(), sTarget.c_str()) != 0) {
    std::remove(sTemporary.c_str());
    return -1;
  }
  return 0;
}

int GzipInflateToMemory(const char* szPath, void** ppData, DWORD* pdwSize) {
  if (pdwSize) *pdwSize = 0;
  if (ppData) *ppData = nullptr;
  if (!szPath || !ppData || !pdwSize) return -1;
  FILE* pFile = std::fopen(PlatformResolvePath(szPath).c_str(), "rb");
  if (!pFile) return -1;

  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  int iResult = inflateInit2(&stream, 47);
  if (iResult != Z_OK) {
    std::fclose(pFile);
    return iResult;
  }

  // A gzip file ends with its data's size (modulo 4 GB): the data is inflated into one buffer of
  // that size when it is believable, and the buffer grows only when it was not.
  size_t nCapacity = kInflateStep;
  unsigned char abHead[2] = {0, 0}, abSize[4] = {0, 0, 0, 0};
  if (std::fread(abHead, 1, 2, pFile) == 2 && abHead[0] == 0x1f && abHead[1] == 0x8b &&
      std::fseek(pFile, -4, SEEK_END) == 0 && std::fread(abSize, 1, 4, pFile) == 4) {
    const long nFileSize = std::ftell(pFile);
    const size_t nSize =
        size_t(abSize[0]) | size_t(abSize[1]) << 8 | size_t(abSize[2]) << 16 | size_t(abSize[3]) << 24;
    // Deflate shrinks data at most about 1032 times.
    if (nFileSize > 0 && nSize / 1032 <= size_t(nFileSize) && nSize <= (size_t(1) << 30))
      nCapacity = std::max(nCapacity, nSize + 64);
  }
  std::clearerr(pFile);
  if (std::fseek(pFile, 0, SEEK_SET) != 0) {
    inflateEnd(&stream);
    std::fclose(pFile);
    return -1;
  }
  unsigned char* pIn = static_cast<unsigned char*>(std::malloc(kInflateStep));
  unsigned char* pOut = static_cast<unsigned char*>(std::malloc(nCapacity));
  PlatformAdviseHugePages(pOut, nCapacity);
  size_t nCount = 0;
  bool bEnded = false;
  auto Fail = [&](int iCode) {
    inflateEnd(&stream);
    std::fclose(pFile);
    std::free(pIn);
    std::free(pOut);
    *pdwSize = 0;
    return iCode;
  };
  if (!pIn || !pOut) return Fail(-4);

  // A gzip file may hold several members one after the other (as "cat a.gz b.gz" makes): their
  // data is the file's, so every member is inflated, and a member cut short or damaged makes the
  // file damaged. What follows the last member (anything that does not begin as a member does,
  // such as the zeros an archiver pads with) is ignored, as is what follows a zlib stream.
  const bool bGzip = abHead[0] == 0x1f && abHead[1] == 0x8b;
  while (true) {
    if (stream.avail_in == 0) {
      size_t nRead = std::fread(pIn, 1, kInflateStep, pFile);
      if (std::ferror(pFile)) return Fail(-1);
      if (nRead == 0) break;
      stream.next_in = pIn;
      stream.avail_in = uInt(nRead);
    }
    if (bEnded) {
      if (!bGzip) break;
      if (stream.avail_in < 2) {
        // The next member's two-byte mark may lie across two reads.
        pIn[0] = stream.next_in[0];
        const size_t nRead = std::fread(pIn + 1, 1, kInflateStep - 1, pFile);
        if (std::ferror(pFile)) return Fail(-1);
        stream.next_in = pIn;
        stream.avail_in = uInt(1 + nRead);
      }
      if (stream.avail_in < 2 || stream.next_in[0] != 0x1f || stream.next_in[1] != 0x8b) break;
      if (inflateReset2(&stream, 31) != Z_OK) return Fail(-3);
      bEnded = false;
    }
    do {
      const size_t nRoom = nCapacity - nCount;
      stream.next_out = pOut + nCount;
      stream.avail_out = uInt(nRoom);
      iResult = inflate(&stream, Z_NO_FLUSH);
      nCount += nRoom - stream.avail_out;
      if (iResult == Z_NEED_DICT) iResult = Z_DATA_ERROR;
      if (iResult == Z_DATA_ERROR || iResult == Z_MEM_ERROR) return Fail(iResult);
      if (iResult == Z_STREAM_END) {
        bEnded = true;
        break;
      }
      if (stream.avail_out > 0) break;
      // Doubled while it fills, so that a large file is not copied again on every step.
      const size_t nGrown = nCapacity + std::min<size_t>(nCapacity, size_t(1) << 30);
      unsigned char* pGrown = static_cast<unsigned char*>(std::realloc(pOut, nGrown));
      if (!pGrown) return Fail(-4);
      pOut = pGrown;
      PlatformAdviseHugePages(pOut + nCapacity, nGrown - nCapacity);
      nCapacity = nGrown;
    } while (true);
  }

  inflateEnd(&stream);
  std::fclose(pFile);
  std::free(pIn);
  if (!bEnded) {
    std::free(pOut);
    return -3;
  }
  *ppData = pOut;
  *pdwSize = DWORD(nCount);
  return 0;
}

bool LoadGzipTwin(const char* szAssetPath, void** ppData, DWORD* pdwSize) {
  if (ppData) *ppData = nullptr;
  if (pdwSize) *pdwSize = 0;
  if (!szAssetPath || !ppData || !pdwSize) return false;

  const std::string sAsset = szAssetPath;
  const std::string sResolvedAsset = PlatformResolvePath(sAsset);
  const std::string sTwin = ResolveTwinPath(sAsset, sResolvedAsset);
  struct stat stAsset, stTwin;
  const bool bAsset = StatFile(sResolvedAsset, stAsset);
  bool bTwin = StatFile(sTwin, stTwin);

  if (bAsset && (!bTwin || !SameSecond(stAsset, stTwin)))
    bTwin = GzipCompressFile(szAssetPath, sTwin.c_str()) == 0;
  if (!bTwin) return false;
  return GzipInflateToMemory(sTwin.c_str(), ppData, pdwSize) == 0;
}
