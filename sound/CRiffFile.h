// CRiffFile: read-only RIFF chunk navigation (descend, ascend, seek, read) over a file or memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Win32Types.h"

// The four characters of a chunk id as the file stores them (little-endian).
constexpr DWORD MakeRiffId(char c0, char c1, char c2, char c3) {
  return DWORD(BYTE(c0)) | (DWORD(BYTE(c1)) << 8) | (DWORD(BYTE(c2)) << 16) | (DWORD(BYTE(c3)) << 24);
}

// One chunk: its id, the size of its data, the form type of a "RIFF" or "LIST" chunk, and
// where its data begins (for those two, where the form type begins).
struct SRiffChunk {
  DWORD ckid = 0;
  DWORD cksize = 0;
  DWORD fccType = 0;
  DWORD dwDataOffset = 0;
};

class CRiffFile {
 public:
  // Reads the whole file at the (already resolved) path; false when it cannot be read.
  bool OpenFile(const std::string& sPath);
  // Reads from a memory block that must outlive this object.
  void OpenMemory(const BYTE* pData, size_t nBytes);

  // Enters the chunk at the current position; with dwFindId not 0, enters the first chunk of
  // that id from the current position on, skipping others (and their pad bytes), without
  // passing the end of pParent. Leaves the position at the chunk's data (after the form type
  // for "RIFF" and "LIST"). False when no such chunk is there.
  bool Descend(SRiffChunk* pChunk, const SRiffChunk* pParent, DWORD dwFindId);
  // Moves to just after the chunk and its pad byte.
  bool Ascend(const SRiffChunk& chunk);
  bool Seek(uint64_t nOffset);
  uint64_t Tell() const { return m_nPosition; }
  // Bytes in the file or memory block.
  uint64_t Size() const { return m_nSize; }
  // Copies up to nBytes from the current position; returns how many were copied.
  size_t Read(void* pBuffer, size_t nBytes);

 private:
  std::vector<BYTE> m_abFile;  // the file's bytes when opened from a file
  const BYTE* m_pData = nullptr;
  uint64_t m_nSize = 0;
  uint64_t m_nPosition = 0;
};
