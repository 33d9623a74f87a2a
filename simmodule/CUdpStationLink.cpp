// CUdpStationLink: the destination of the link's sends and the queue of datagrams its worker sends.
#include "simmodule/CUdpStationLink.h"

#include <chrono>
#include <vector>

#include <boost/asio/ip/address_v4.hpp>

const char g_szStationsFileName[] = "setup_8Stations.ini";

CUdpStationLink::CUdpStationLink() : m_pSocket(new CUdpStationSocket(&m_mapStations, &m_Reports)) {}

CUdpStationLink::~CUdpStationLink() = default;

bool CUdpStationLink::SetTarget(int iKey) {
  m_iTargetKey = iKey;
  // The table is not changed here: the socket's I/O thread reads it meanwhile.
  auto it = m_mapStations.find(iKey);
  const SStationAddress entry = it != m_mapStations.end() ? it->second : SStationAddress();
  boost::system::error_code ec;
  const boost::asio::ip::address_v4 address = boost::asio::ip::make_address_v4(entry.sAddress, ec);
  if (ec || entry.iPort <= 0 || entry.iPort > 65535) {
    m_Reports.ReportOnce("target:" + std::to_string(iKey),
                         "station " + std::to_string(iKey) + " has no usable address (\"" + entry.sAddress +
                             "\", port " + std::to_string(entry.iPort) + "); nothing is sent to it");
    return false;
  }
  m_pSocket->m_epTarget = boost::asio::ip::udp::endpoint(address, static_cast<unsigned short>(entry.iPort));
  return true;
}

void CUdpStationLink::SendToStation(int iKey, const char* szText) {
  {
    std::lock_guard<std::mutex> lock(m_mtxOutbox);
    if (m_dequeOutbox.size() - m_nRound >= UDP_OUTBOX_LIMIT) {
      m_Reports.ReportOnce("outbox",
                           "the datagrams to send pile up faster than they go out; some are dropped");
      return;
    }
    m_dequeOutbox.emplace_back(iKey, szText ? szText : "");
  }
  m_cvOutbox.notify_one();
}

void CUdpStationLink::SendQueued(int iWaitMs) {
  {
    std::unique_lock<std::mutex> lock(m_mtxOutbox);
    m_cvOutbox.wait_for(lock, std::chrono::milliseconds(iWaitMs), [this] { return !m_dequeOutbox.empty(); });
    m_nRound = m_dequeOutbox.size();
  }
  // Each datagram is taken from the queue only when it goes, so that the module can still take
  // entries out of those that wait (a send takes 10 ms).
  for (;;) {
    std::pair<int, std::string> datagram;
    {
      std::lock_guard<std::mutex> lock(m_mtxOutbox);
      if (m_nRound == 0 || m_dequeOutbox.empty()) {
        m_nRound = 0;
        return;
      }
      datagram = std::move(m_dequeOutbox.front());
      m_dequeOutbox.pop_front();
      --m_nRound;
    }
    if (datagram.second.empty()) continue;  // every entry was taken out
    // Only peers are sent to: a key beyond the installation's stations has a default address
    // that may belong to anybody.
    if (!m_pSocket->IsPeer(datagram.first)) {
      m_Reports.ReportOnce("peer:" + std::to_string(datagram.first),
                           "station " + std::to_string(datagram.first) +
                               " is not one of this installation's stations; nothing is sent to it");
      continue;
    }
    if (SetTarget(datagram.first)) m_pSocket->Send(datagram.second.c_str());
  }
}

size_t CUdpStationLink::QueuedCount() const {
  std::lock_guard<std::mutex> lock(m_mtxOutbox);
  return m_dequeOutbox.size() - m_nRound;
}

void CUdpStationLink::DropQueuedEntries(int iKey, const char* szKeyword, const std::set<std::string>& names) {
  if (names.empty()) return;
  const std::string sKeyword = std::string(szKeyword) + " ";
  std::lock_guard<std::mutex> lock(m_mtxOutbox);
  for (auto& datagram : m_dequeOutbox) {
    if (datagram.first != iKey || datagram.second.empty()) continue;
    // Entries end with ";"; a datagram with an entry of another keyword is left as it is.
    std::vector<std::string> entries;
    bool bOthers = false;
    for (size_t i = 0; i < datagram.second.size() && !bOthers;) {
      size_t j = datagram.second.find(';', i);
      j = j == std::string::npos ? datagram.second.size() : j + 1;
      entries.push_back(datagram.second.substr(i, j - i));
      bOthers = entries.back().compare(0, sKeyword.size(), sKeyword) != 0;
      i = j;
    }
    if (bOthers) continue;
    std::string sKept;
    for (const std::string& sEntry : entries) {
      const size_t nEnd = sEntry.find_first_of(" ;", sKeyword.size());
      if (!names.count(sEntry.substr(sKeyword.size(), nEnd - sKeyword.size()))) sKept += sEntry;
    }
    // A datagram that is taken out whole stays in the queue, empty, and is passed over when its
    // turn comes: the worker's round counts it.
    datagram.second = sKept;
  }
}
