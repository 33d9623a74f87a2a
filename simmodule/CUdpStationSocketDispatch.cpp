// CUdpStationSocket: the receive dispatcher, which reads a datagram's entries into the tables and tells the
// listeners.
#include "simmodule/CUdpStationSocket.h"

#include <cstring>

#include "simmodule/UdpText.h"

namespace {

// Kinds of entry a datagram held, one bit each, in the order the listeners hear of them.
enum : unsigned {
  KIND_S = 1u << 0,
  KIND_SBV = 1u << 1,
  KIND_CRREQ = 1u << 2,
  KIND_STO = 1u << 3,
  KIND_GTO = 1u << 4,
  KIND_SUV = 1u << 5,
  KIND_GUV = 1u << 6,
  KIND_SBPUV = 1u << 7,
  KIND_SMON = 1u << 8,
  KIND_GMON = 1u << 9,
  KIND_SBPMON = 1u << 10,
  KIND_SAL = 1u << 11,
  KIND_GAL = 1u << 12,
  KIND_SLG = 1u << 13,
  KIND_GLG = 1u << 14,
};

// Reads one entry (the text between two ";") token by token, as strtok would, but never past the
// entry's end: an entry that lacks arguments cannot take them from the next entry.
class CEntryReader {
 public:
  CEntryReader(const char* pBegin, const char* pEnd) : m_p(pBegin), m_pEnd(pEnd) {}
  // The next token ended by one of the delimiters; leading delimiters are skipped. Empty at the
  // entry's end.
  std::string Next(const char* szDelimiters) {
    while (m_p < m_pEnd && std::strchr(szDelimiters, *m_p)) ++m_p;
    const char* pStart = m_p;
    while (m_p < m_pEnd && !std::strchr(szDelimiters, *m_p)) ++m_p;
    std::string sToken(pStart, m_p);
    if (m_p < m_pEnd) ++m_p;  // the delimiter that ended the token
    return sToken;
  }

 private:
  const char* m_p;
  const char* m_pEnd;
};

// What reading one entry's arguments gave.
enum EEntry {
  ENTRY_INCOMPLETE,  // arguments missing: the rest of the entry is skipped
  ENTRY_SKIPPED,     // complete, but nothing stored (a name "0")
  ENTRY_STORED,
};

typedef EEntry (*EntryReader)(CUdpStationSocket& socket, CEntryReader& entry);

// "name value" into a table: the value read by fnValue; bSkipNameZero: a name "0" stores nothing.
template <auto pTable, auto fnValue, bool bSkipNameZero>
EEntry ReadNameValue(CUdpStationSocket& socket, CEntryReader& entry) {
  const std::string sName = entry.Next(" "), sValue = entry.Next(" ");
  if (sName.empty() || sValue.empty()) return ENTRY_INCOMPLETE;
  if (bSkipNameZero && sName == "0") return ENTRY_SKIPPED;
  (socket.*pTable)[sName] = fnValue(sValue.c_str());
  return ENTRY_STORED;
}

std::string ReadText(const char* sz) { return sz; }

const auto ReadS = &ReadNameValue<&CUdpStationSocket::m_tableS, &ReadUdpDouble, false>;
const auto ReadSTO = &ReadNameValue<&CUdpStationSocket::m_tableSTO, &ReadUdpDouble, false>;
const auto ReadSUV = &ReadNameValue<&CUdpStationSocket::m_tableSUV, &ReadUdpInt, true>;
const auto ReadSBPUV = &ReadNameValue<&CUdpStationSocket::m_tableSBPUV, &ReadUdpInt, false>;
const auto ReadSMON = &ReadNameValue<&CUdpStationSocket::m_tableSMON, &ReadUdpDouble, true>;
const auto ReadSBPMON = &ReadNameValue<&CUdpStationSocket::m_tableSBPMON, &ReadUdpInt, false>;
const auto ReadSBV = &ReadNameValue<&CUdpStationSocket::m_tableSBV, &ReadText, false>;

// A GMON entry: as SMON, but "GMON CLEAR %d;" names a station, so a CLEAR without a whole number
// is no request at all.
EEntry ReadGMON(CUdpStationSocket& socket, CEntryReader& entry) {
  const std::string sName = entry.Next(" "), sValue = entry.Next(" ");
  if (sName.empty() || sValue.empty()) return ENTRY_INCOMPLETE;
  if (sName == "0" || (sName == "CLEAR" && !IsUdpWholeNumber(sValue.c_str()))) return ENTRY_SKIPPED;
  socket.m_tableSMON[sName] = ReadUdpDouble(sValue.c_str());
  return ENTRY_STORED;
}

// The five "^"-separated fields of an alarm or log entry: index, text, time, two flags.
bool ReadListFields(CEntryReader& entry, std::string (&asField)[5]) {
  for (std::string& sField : asField) sField = entry.Next("^");
  return !asField[4].empty();
}

EEntry ReadAlarm(CUdpStationSocket& socket, CEntryReader& entry) {
  std::string asField[5];
  if (!ReadListFields(entry, asField)) return ENTRY_INCOMPLETE;
  SAlarmEntry alarm;
  std::memset(&alarm, 0, sizeof alarm);
  CopyUdpText(alarm.szName, asField[1].c_str(), sizeof alarm.szName - 1);
  CopyUdpText(alarm.szTime, asField[2].c_str(), sizeof alarm.szTime - 1);
  alarm.bConfirmed = ReadUdpInt(asField[3].c_str()) != 0;
  alarm.bActive = ReadUdpInt(asField[4].c_str()) != 0;
  socket.m_tableSAL[ReadUdpInt(asField[0].c_str())] = alarm;
  return ENTRY_STORED;
}

EEntry ReadLogLine(CUdpStationSocket& socket, CEntryReader& entry) {
  std::string asField[5];
  if (!ReadListFields(entry, asField)) return ENTRY_INCOMPLETE;
  SLogListEntry line;
  std::memset(&line, 0, sizeof line);
  CopyUdpText(line.szText, asField[1].c_str(), sizeof line.szText - 1);
  CopyUdpText(line.szTime, asField[2].c_str(), sizeof line.szTime - 1);
  line.ucKind = static_cast<unsigned char>(ReadUdpInt(asField[3].c_str()));
  line.ucKind2 = static_cast<unsigned char>(ReadUdpInt(asField[4].c_str()));
  socket.m_tableSLG[ReadUdpInt(asField[0].c_str())] = line;
  return ENTRY_STORED;
}

// A G entry: the S table's value of the name, as an R entry of the reply (while it fits).
EEntry ReadG(CUdpStationSocket& socket, CEntryReader& entry) {
  const std::string sName = entry.Next(" ");
  if (sName.empty()) return ENTRY_INCOMPLETE;
  auto it = socket.m_tableS.find(sName);
  char szReply[256];
  if (it != socket.m_tableS.end() &&
      FormatUdpEntry(szReply, sizeof szReply, "R %s %f;", sName.c_str(), it->second) > 0 &&
      socket.m_sReply.size() + std::strlen(szReply) <= UDP_DATAGRAM_SIZE - 1)
    socket.m_sReply += szReply;
  return ENTRY_SKIPPED;
}

typedef std::mutex CUdpStationSocket::*SocketMutex;

// One keyword of the datagrams. The keyword by itself sets uKeywordKind (the request forms, whose
// list may be empty); its arguments are read by fnRead into the table guarded by pMutex, and a
// complete entry sets uEntryKind unless uUnlessKind came earlier in the datagram.
struct SKeyword {
  const char* szKeyword;
  bool bRefreshesContact;
  unsigned uKeywordKind;
  unsigned uEntryKind;
  unsigned uUnlessKind;
  SocketMutex pMutex;
  EntryReader fnRead;
};

typedef CUdpStationSocket Socket;
const SKeyword kKeywords[] = {
    {"S", false, 0, KIND_S, 0, &Socket::m_mtxS, ReadS},
    {"R", false, 0, KIND_S, 0, &Socket::m_mtxS, ReadS},
    {"CRREQ", false, KIND_CRREQ, 0, 0, nullptr, nullptr},
    {"PING", true, 0, 0, 0, nullptr, nullptr},
    {"SAL", true, 0, KIND_SAL, 0, &Socket::m_mtxSAL, ReadAlarm},
    {"GAL", true, KIND_GAL, 0, 0, &Socket::m_mtxSAL, ReadAlarm},
    {"SLG", true, 0, KIND_SLG, 0, &Socket::m_mtxSLG, ReadLogLine},
    {"GLG", true, KIND_GLG, 0, 0, &Socket::m_mtxSLG, ReadLogLine},
    {"STO", true, 0, KIND_STO, KIND_GTO, &Socket::m_mtxSTO, ReadSTO},
    {"GTO", true, KIND_GTO, 0, 0, &Socket::m_mtxSTO, ReadSTO},
    {"SUV", true, 0, KIND_SUV, KIND_GUV, &Socket::m_mtxSUV, ReadSUV},
    {"GUV", true, KIND_GUV, 0, 0, &Socket::m_mtxSUV, ReadSUV},
    {"SBPUV", true, 0, KIND_SBPUV, 0, &Socket::m_mtxSBPUV, ReadSBPUV},
    {"SMON", true, 0, KIND_SMON, KIND_GMON, &Socket::m_mtxSMON, ReadSMON},
    {"GMON", false, KIND_GMON, 0, 0, &Socket::m_mtxSMON, ReadGMON},
    {"SBPMON", true, 0, KIND_SBPMON, 0, &Socket::m_mtxSBPMON, ReadSBPMON},
    {"SBV", false, 0, KIND_SBV, 0, &Socket::m_mtxSBV, ReadSBV},
    {"G", false, 0, 0, 0, &Socket::m_mtxS, ReadG},
};

const SKeyword* FindKeyword(const std::string& sKeyword) {
  for (const SKeyword& keyword : kKeywords)
    if (sKeyword == keyword.szKeyword) return &keyword;
  return nullptr;
}

// Points the record at the socket's table of one kind.
template <auto pTable, auto pField>
void HandTable(CUdpStationSocket& socket, SUdpLists& lists) {
  lists.*pField = &(socket.*pTable);
}

// One listener call per kind received, in this order, under the mutex of the kind's table.
struct SNotice {
  unsigned uKind;
  bool bGet;
  SocketMutex pMutex;
  void (*fnHand)(CUdpStationSocket& socket, SUdpLists& lists);
};

const SNotice kNotices[] = {
    {KIND_S, false, &Socket::m_mtxS, HandTable<&Socket::m_tableS, &SUdpLists::pS>},
    {KIND_SBV, false, &Socket::m_mtxSBV, HandTable<&Socket::m_tableSBV, &SUdpLists::pSBV>},
    {KIND_CRREQ, false, nullptr, nullptr},
    {KIND_STO, false, &Socket::m_mtxSTO, HandTable<&Socket::m_tableSTO, &SUdpLists::pSTO>},
    {KIND_GTO, true, &Socket::m_mtxSTO, HandTable<&Socket::m_tableSTO, &SUdpLists::pSTO>},
    {KIND_SUV, false, &Socket::m_mtxSUV, HandTable<&Socket::m_tableSUV, &SUdpLists::pSUV>},
    {KIND_GUV, true, &Socket::m_mtxSUV, HandTable<&Socket::m_tableSUV, &SUdpLists::pSUV>},
    {KIND_SBPUV, true, &Socket::m_mtxSBPUV, HandTable<&Socket::m_tableSBPUV, &SUdpLists::pSBPUV>},
    {KIND_SMON, false, &Socket::m_mtxSMON, HandTable<&Socket::m_tableSMON, &SUdpLists::pSMON>},
    {KIND_GMON, true, &Socket::m_mtxSMON, HandTable<&Socket::m_tableSMON, &SUdpLists::pSMON>},
    {KIND_SBPMON, true, &Socket::m_mtxSBPMON, HandTable<&Socket::m_tableSBPMON, &SUdpLists::pSBPMON>},
    {KIND_SAL, false, &Socket::m_mtxSAL, HandTable<&Socket::m_tableSAL, &SUdpLists::pSAL>},
    {KIND_GAL, true, &Socket::m_mtxSAL, HandTable<&Socket::m_tableSAL, &SUdpLists::pSAL>},
    {KIND_SLG, false, &Socket::m_mtxSLG, HandTable<&Socket::m_tableSLG, &SUdpLists::pSLG>},
    {KIND_GLG, true, &Socket::m_mtxSLG, HandTable<&Socket::m_tableSLG, &SUdpLists::pSLG>},
};

}  // namespace

int CUdpStationSocket::FindStation(const std::string& sAddress, unsigned short usPort) const {
  if (!m_pStations) return -1;
  for (int iKey = 0; IsPeer(iKey); ++iKey) {
    auto it = m_pStations->find(iKey);
    if (it != m_pStations->end() && it->second.sAddress == sAddress && it->second.iPort == usPort)
      return iKey;
  }
  return -1;
}

int CUdpStationSocket::NotifyListeners(const SUdpLists& lists) {
  int iResult = 0;
  for (IUdpListListener* pListener : m_vecListeners) iResult = CallUdpListener(*pListener, lists);
  return iResult;
}

void CUdpStationSocket::HandleDatagram(const char* pData, size_t nBytes, const std::string& sAddress,
                                       unsigned short usPort) {
  // The text ends at the bytes received even when they fill the buffer without a NUL.
  char acText[UDP_DATAGRAM_SIZE + 1];
  const size_t nCopy = nBytes < UDP_DATAGRAM_SIZE ? nBytes : UDP_DATAGRAM_SIZE;
  if (nCopy) std::memcpy(acText, pData, nCopy);
  acText[nCopy] = '\0';
  const char* const pEnd = acText + std::strlen(acText);

  const int iStation = FindStation(sAddress, usPort);
  if (iStation < 0) return;

  {
    std::lock_guard<std::mutex> lock(m_mtxSBPUV);
    m_tableSBPUV.clear();
  }
  m_tableSTO.clear();
  m_tableSUV.clear();
  m_tableSMON.clear();
  m_tableS.clear();
  m_tableSAL.clear();
  m_sReply.clear();

  unsigned uKinds = 0;
  for (const char* pEntry = acText; pEntry < pEnd;) {
    const char* pEntryEnd = static_cast<const char*>(std::memchr(pEntry, ';', pEnd - pEntry));
    if (!pEntryEnd) pEntryEnd = pEnd;
    CEntryReader entry(pEntry, pEntryEnd);
    pEntry = pEntryEnd + 1;

    // Any word that is no keyword (a PING's or CRREQ's "0 0" among them) is skipped.
    for (std::string sWord = entry.Next(" "); !sWord.empty(); sWord = entry.Next(" ")) {
      const SKeyword* pKeyword = FindKeyword(sWord);
      if (!pKeyword) continue;
      if (pKeyword->bRefreshesContact) m_adLastContact[iStation] = m_fnSeconds();
      uKinds |= pKeyword->uKeywordKind;
      if (!pKeyword->fnRead) continue;
      EEntry eRead;
      {
        std::lock_guard<std::mutex> lock(this->*pKeyword->pMutex);
        eRead = pKeyword->fnRead(*this, entry);
      }
      if (eRead == ENTRY_INCOMPLETE) break;
      if (eRead == ENTRY_STORED && !(uKinds & pKeyword->uUnlessKind)) uKinds |= pKeyword->uEntryKind;
    }
  }

  for (const SNotice& notice : kNotices) {
    if (!(uKinds & notice.uKind)) continue;
    SUdpLists lists;
    lists.iStation = iStation;
    lists.bCRREQ = notice.uKind == KIND_CRREQ;
    lists.bGet = notice.bGet;
    if (notice.fnHand) notice.fnHand(*this, lists);
    std::unique_lock<std::mutex> lock;
    if (notice.pMutex) lock = std::unique_lock<std::mutex>(this->*notice.pMutex);
    NotifyListeners(lists);
  }
}
