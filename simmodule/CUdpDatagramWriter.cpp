// CUdpDatagramWriter: builds the datagrams of one sender for one station, flushing them as they fill.
#include "simmodule/CUdpDatagramWriter.h"

#include <cstdarg>
#include <cstring>

#include "simmodule/CUdpStationLink.h"
#include "simmodule/UdpText.h"

namespace {
// An entry is formatted into 255 characters: at most 254 and the NUL.
const size_t kEntrySize = 255;
}  // namespace

CUdpDatagramWriter::CUdpDatagramWriter(CUdpStationLink* pLink, int iStation, size_t nFlushLimit)
    : m_pLink(pLink), m_iStation(iStation), m_nFlushLimit(nFlushLimit) {
  m_szText[0] = '\0';
}

void CUdpDatagramWriter::Append(const char* szFormat, ...) {
  char szEntry[kEntrySize];
  va_list args;
  va_start(args, szFormat);
  const int n = FormatUdpEntryV(szEntry, sizeof szEntry, szFormat, args);
  va_end(args);
  if (n <= 0) return;
  AppendText(szEntry, static_cast<size_t>(n));
}

void CUdpDatagramWriter::AppendRaw(const char* szText) {
  if (szText) AppendText(szText, std::strlen(szText));
}

void CUdpDatagramWriter::AppendText(const char* szText, size_t nLength) {
  if (nLength > UDP_DATAGRAM_SIZE - 1) return;
  if (m_nLength + nLength > UDP_DATAGRAM_SIZE - 1) Flush();
  std::memcpy(m_szText + m_nLength, szText, nLength);
  m_nLength += nLength;
  m_szText[m_nLength] = '\0';
  if (m_nLength > m_nFlushLimit) Flush();
}

void CUdpDatagramWriter::Flush() {
  if (m_nLength == 0) return;
  if (m_pLink) m_pLink->SendToStation(m_iStation, m_szText);
  m_nLength = 0;
  m_szText[0] = '\0';
}
