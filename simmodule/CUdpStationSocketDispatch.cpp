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

bool RefreshesContact(const std::string& sKeyword) {
  static const char* const kKeywords[] = {"STO",    "GTO", "SUV", "GUV", "SBPUV", "SMON",
                                          "SBPMON", "SAL", "GAL", "SLG", "GLG",   "PING"};
  for (const char* sz : kKeywords)
    if (sKeyword == sz) return true;
  return false;
}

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

int CUdpStationSocket::NotifyListeners(int iStation, bool bCRREQ, bool bGet, CUdpValueTable* pSTO,
                                       CUdpStateTable* pSUV, CUdpStateTable* pSBPUV, CUdpValueTable* pS,
                                       CUdpTextTable* pSBV, CUdpValueTable* pSMON, CUdpAlarmTable* pSAL,
                                       CUdpStateTable* pSBPMON, CUdpLogTable* pSLG) {
  int iResult = 0;
  for (IUdpListListener* pListener : m_vecListeners)
    iResult =
        pListener->OnLists(iStation, bCRREQ, bGet, pSTO, pSUV, pSBPUV, pS, pSBV, pSMON, pSAL, pSBPMON, pSLG);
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

    for (std::string sKeyword = entry.Next(" "); !sKeyword.empty(); sKeyword = entry.Next(" ")) {
      if (RefreshesContact(sKeyword)) m_adLastContact[iStation] = m_fnSeconds();

      if (sKeyword == "S" || sKeyword == "R") {
        const std::string sName = entry.Next(" "), sValue = entry.Next(" ");
        if (sName.empty() || sValue.empty()) break;
        std::lock_guard<std::mutex> lock(m_mtxS);
        m_tableS[sName] = ReadUdpDouble(sValue.c_str());
        uKinds |= KIND_S;
      } else if (sKeyword == "CRREQ") {
        uKinds |= KIND_CRREQ;
      } else if (sKeyword == "SAL" || sKeyword == "GAL" || sKeyword == "SLG" || sKeyword == "GLG") {
        const bool bAlarm = sKeyword[1] == 'A';
        if (sKeyword == "GAL") uKinds |= KIND_GAL;
        if (sKeyword == "GLG") uKinds |= KIND_GLG;
        std::string asField[5];
        for (std::string& sField : asField) sField = entry.Next("^");
        if (asField[4].empty()) break;
        const int iIndex = ReadUdpInt(asField[0].c_str());
        const int iFirst = ReadUdpInt(asField[3].c_str()), iSecond = ReadUdpInt(asField[4].c_str());
        if (bAlarm) {
          SAlarmEntry alarm;
          std::memset(&alarm, 0, sizeof alarm);
          CopyUdpText(alarm.szName, asField[1].c_str(), sizeof alarm.szName - 1);
          CopyUdpText(alarm.szTime, asField[2].c_str(), sizeof alarm.szTime - 1);
          alarm.bConfirmed = iFirst != 0;
          alarm.bActive = iSecond != 0;
          std::lock_guard<std::mutex> lock(m_mtxSAL);
          m_tableSAL[iIndex] = alarm;
          if (sKeyword == "SAL") uKinds |= KIND_SAL;
        } else {
          SLogListEntry line;
          std::memset(&line, 0, sizeof line);
          CopyUdpText(line.szText, asField[1].c_str(), sizeof line.szText - 1);
          CopyUdpText(line.szTime, asField[2].c_str(), sizeof line.szTime - 1);
          line.ucKind = static_cast<unsigned char>(iFirst);
          line.ucKind2 = static_cast<unsigned char>(iSecond);
          std::lock_guard<std::mutex> lock(m_mtxSLG);
          m_tableSLG[iIndex] = line;
          if (sKeyword == "SLG") uKinds |= KIND_SLG;
        }
      } else if (sKeyword == "STO" || sKeyword == "GTO") {
        if (sKeyword == "GTO") uKinds |= KIND_GTO;
        const std::string sName = entry.Next(" "), sValue = entry.Next(" ");
        if (sName.empty() || sValue.empty()) break;
        {
          std::lock_guard<std::mutex> lock(m_mtxSTO);
          m_tableSTO[sName] = ReadUdpDouble(sValue.c_str());
        }
        if (sKeyword == "STO" && !(uKinds & KIND_GTO)) uKinds |= KIND_STO;
      } else if (sKeyword == "SUV" || sKeyword == "GUV") {
        if (sKeyword == "GUV") uKinds |= KIND_GUV;
        const std::string sName = entry.Next(" "), sValue = entry.Next(" ");
        if (sName.empty() || sValue.empty()) break;
        if (sName == "0") continue;
        {
          std::lock_guard<std::mutex> lock(m_mtxSUV);
          m_tableSUV[sName] = ReadUdpInt(sValue.c_str());
        }
        if (sKeyword == "SUV" && !(uKinds & KIND_GUV)) uKinds |= KIND_SUV;
      } else if (sKeyword == "SBPUV") {
        const std::string sName = entry.Next(" "), sValue = entry.Next(" ");
        if (sName.empty() || sValue.empty()) break;
        std::lock_guard<std::mutex> lock(m_mtxSBPUV);
        m_tableSBPUV[sName] = ReadUdpInt(sValue.c_str());
        uKinds |= KIND_SBPUV;
      } else if (sKeyword == "SMON" || sKeyword == "GMON") {
        if (sKeyword == "GMON") uKinds |= KIND_GMON;
        const std::string sName = entry.Next(" "), sValue = entry.Next(" ");
        if (sName.empty() || sValue.empty()) break;
        if (sName == "0") continue;
        // "GMON CLEAR %d;" names a station: a CLEAR without a whole number is no request at all.
        if (sKeyword == "GMON" && sName == "CLEAR" && !IsUdpWholeNumber(sValue.c_str())) continue;
        {
          std::lock_guard<std::mutex> lock(m_mtxSMON);
          m_tableSMON[sName] = ReadUdpDouble(sValue.c_str());
        }
        if (sKeyword == "SMON" && !(uKinds & KIND_GMON)) uKinds |= KIND_SMON;
      } else if (sKeyword == "SBPMON") {
        const std::string sName = entry.Next(" "), sValue = entry.Next(" ");
        if (sName.empty() || sValue.empty()) break;
        std::lock_guard<std::mutex> lock(m_mtxSBPMON);
        m_tableSBPMON[sName] = ReadUdpInt(sValue.c_str());
        uKinds |= KIND_SBPMON;
      } else if (sKeyword == "SBV") {
        const std::string sName = entry.Next(" "), sValue = entry.Next(" ");
        if (sName.empty() || sValue.empty()) break;
        std::lock_guard<std::mutex> lock(m_mtxSBV);
        m_tableSBV[sName] = sValue;
        uKinds |= KIND_SBV;
      } else if (sKeyword == "G") {
        const std::string sName = entry.Next(" ");
        if (sName.empty()) break;
        std::lock_guard<std::mutex> lock(m_mtxS);
        auto it = m_tableS.find(sName);
        char szReply[256];
        if (it != m_tableS.end() &&
            FormatUdpEntry(szReply, sizeof szReply, "R %s %f;", sName.c_str(), it->second) > 0 &&
            m_sReply.size() + std::strlen(szReply) <= UDP_DATAGRAM_SIZE - 1)
          m_sReply += szReply;
      }
      // Any other word (a PING's or CRREQ's "0 0" among them) is skipped.
    }
  }

  // The listeners, once per kind received, each under its table's mutex.
  auto notify = [&](unsigned uKind, std::mutex* pMutex, bool bCRREQ, bool bGet, CUdpValueTable* pSTO,
                    CUdpStateTable* pSUV, CUdpStateTable* pSBPUV, CUdpValueTable* pS, CUdpTextTable* pSBV,
                    CUdpValueTable* pSMON, CUdpAlarmTable* pSAL, CUdpStateTable* pSBPMON,
                    CUdpLogTable* pSLG) {
    if (!(uKinds & uKind)) return;
    std::unique_lock<std::mutex> lock;
    if (pMutex) lock = std::unique_lock<std::mutex>(*pMutex);
    NotifyListeners(iStation, bCRREQ, bGet, pSTO, pSUV, pSBPUV, pS, pSBV, pSMON, pSAL, pSBPMON, pSLG);
  };
  const std::nullptr_t n = nullptr;
  notify(KIND_S, &m_mtxS, false, false, n, n, n, &m_tableS, n, n, n, n, n);
  notify(KIND_SBV, &m_mtxSBV, false, false, n, n, n, n, &m_tableSBV, n, n, n, n);
  notify(KIND_CRREQ, nullptr, true, false, n, n, n, n, n, n, n, n, n);
  notify(KIND_STO, &m_mtxSTO, false, false, &m_tableSTO, n, n, n, n, n, n, n, n);
  notify(KIND_GTO, &m_mtxSTO, false, true, &m_tableSTO, n, n, n, n, n, n, n, n);
  notify(KIND_SUV, &m_mtxSUV, false, false, n, &m_tableSUV, n, n, n, n, n, n, n);
  notify(KIND_GUV, &m_mtxSUV, false, true, n, &m_tableSUV, n, n, n, n, n, n, n);
  notify(KIND_SBPUV, &m_mtxSBPUV, false, true, n, n, &m_tableSBPUV, n, n, n, n, n, n);
  notify(KIND_SMON, &m_mtxSMON, false, false, n, n, n, n, n, &m_tableSMON, n, n, n);
  notify(KIND_GMON, &m_mtxSMON, false, true, n, n, n, n, n, &m_tableSMON, n, n, n);
  notify(KIND_SBPMON, &m_mtxSBPMON, false, true, n, n, n, n, n, n, n, &m_tableSBPMON, n);
  notify(KIND_SAL, &m_mtxSAL, false, false, n, n, n, n, n, n, &m_tableSAL, n, n);
  notify(KIND_GAL, &m_mtxSAL, false, true, n, n, n, n, n, n, &m_tableSAL, n, n);
  notify(KIND_SLG, &m_mtxSLG, false, false, n, n, n, n, n, n, n, n, &m_tableSLG);
  notify(KIND_GLG, &m_mtxSLG, false, true, n, n, n, n, n, n, n, n, &m_tableSLG);
}
