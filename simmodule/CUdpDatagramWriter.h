// CUdpDatagramWriter: builds the datagrams of one sender for one station, flushing them as they fill.
#pragma once

#include <cstddef>

#include "simmodule/CUdpStationSocket.h"

class CUdpStationLink;

// Flush limits: name-value lists and the alarm and log lists.
const size_t UDP_FLUSH_LIMIT = 950;
const size_t UDP_LIST_FLUSH_LIMIT = 850;

// Entries are appended to a text of at most 1023 characters; once the text is longer than the
// flush limit it goes to the station and a new one starts, and Flush sends the rest. An entry
// longer than 254 characters is left out whole (a cut entry would run into the next one), and
// an entry that would carry the text past 1023 characters starts the next datagram.
class CUdpDatagramWriter {
 public:
  CUdpDatagramWriter(CUdpStationLink* pLink, int iStation, size_t nFlushLimit);
  // Formats one entry in the "C" locale and appends it.
  void Append(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  // Appends text as it is, without an entry's checks (the STAT values of one entry).
  void AppendRaw(const char* szText);
  // Sends the text as it is now, if it is not empty, and starts a new one.
  void Flush();
  size_t Length() const { return m_nLength; }

 private:
  void AppendText(const char* szText, size_t nLength);

  CUdpStationLink* m_pLink;
  int m_iStation;
  size_t m_nFlushLimit;
  char m_szText[UDP_DATAGRAM_SIZE];
  size_t m_nLength = 0;
};
