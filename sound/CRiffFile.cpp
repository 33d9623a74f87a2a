// CRiffFile: read-only RIFF chunk navigation (descend, ascend, seek, read) over a file or memory.
#include "sound/CRiffFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

bool CRiffFile::OpenFile(const std::string& sPath) {
  // Only a regular file opens: a folder (the path "Sound\" of an empty name) does not.
  std::error_code ec;
  // Both filesystem calls take an error code, so a missing or unreadable path yields false instead
  // of an exception.
  if (!std::filesystem::is_regular_file(sPath, ec)) return false;
  const uintmax_t nSize = std::filesystem::file_size(sPath, ec);
  if (ec) return false;
  std::ifstream file(sPath, std::ios::binary);
  if (!file) return false;
  try {
    // A size too large to allocate gives false rather than an exception.
    m_abFile.resize(size_t(nSize));
  } catch (const std::bad_alloc&) {
    return false;
  }
  file.read(reinterpret_cast<char*>(m_abFile.data()), std::streamsize(nSize));
  // The buffer is trimmed to the bytes actually read, for the case where the file held fewer than
  // file_size reported.
  m_abFile.resize(size_t(file.gcount()));
  // The view points into m_abFile, so that vector must not be resized while this object reads.
  OpenMemory(m_abFile.data(), m_abFile.size());
  return true;
}

void CRiffFile::OpenMemory(const BYTE* pData, size_t nBytes) {
  m_pData = pData;
  m_nSize = nBytes;
  m_nPosition = 0;
}

bool CRiffFile::Descend(SRiffChunk* pChunk, const SRiffChunk* pParent, DWORD dwFindId) {
  uint64_t nEnd = m_nSize;
  if (pParent) {
    const uint64_t nParentEnd = uint64_t(pParent->dwDataOffset) + pParent->cksize;
    // Only a parent that ends earlier narrows the search: a parent at offset 12 with cksize 100
    // ends at 112.
    if (nParentEnd < nEnd) nEnd = nParentEnd;
  }
  uint64_t nPosition = m_nPosition;
  for (;;) {
    // A chunk header takes 8 bytes: the id, then the size.
    if (nPosition + 8 > nEnd) return false;
    DWORD adwHeader[2];
    std::memcpy(adwHeader, m_pData + nPosition, sizeof adwHeader);
    const DWORD dwId = adwHeader[0];
    const DWORD dwSize = adwHeader[1];
    if (dwFindId == 0 || dwId == dwFindId) {
      SRiffChunk chunk;
      chunk.ckid = dwId;
      chunk.cksize = dwSize;
      chunk.dwDataOffset = DWORD(nPosition + 8);
      m_nPosition = nPosition + 8;
      // These two chunk kinds carry a 4-byte form type before their children, so it is read here
      // and the position moves past it.
      if (dwId == MakeRiffId('R', 'I', 'F', 'F') || dwId == MakeRiffId('L', 'I', 'S', 'T')) {
        if (Read(&chunk.fccType, 4) != 4) return false;
      }
      *pChunk = chunk;
      return true;
    }
    // An odd-sized chunk has a pad byte: a chunk at 12 with size 5 is followed by the next one at
    // 12 + 8 + 5 + 1 = 26.
    nPosition += 8 + uint64_t(dwSize) + (dwSize & 1);
  }
}

bool CRiffFile::Ascend(const SRiffChunk& chunk) {
  // With dwDataOffset 20 and cksize 7, the position becomes 28.
  return Seek(uint64_t(chunk.dwDataOffset) + chunk.cksize + (chunk.cksize & 1));
}

bool CRiffFile::Seek(uint64_t nOffset) {
  // With no data, only offset 0 is accepted. An offset past the end is kept as it is, and Read
  // then returns 0.
  if (!m_pData && nOffset != 0) return false;
  m_nPosition = nOffset;
  return true;
}

size_t CRiffFile::Read(void* pBuffer, size_t nBytes) {
  if (m_nPosition >= m_nSize) return 0;
  const uint64_t nLeft = m_nSize - m_nPosition;
  // Only what is left is copied: asking for 10 bytes with 4 left copies 4.
  const size_t nCopied = nBytes < nLeft ? nBytes : size_t(nLeft);
  std::memcpy(pBuffer, m_pData + m_nPosition, nCopied);
  m_nPosition += nCopied;
  return nCopied;
}
