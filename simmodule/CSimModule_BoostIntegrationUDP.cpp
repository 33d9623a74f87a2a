// CSimModule_BoostIntegrationUDP: the link's creation, its worker thread and the senders' schedule.
#include "simmodule/CSimModule_BoostIntegrationUDP.h"

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <boost/format.hpp>

#include "platform/Windows.h"
#include "shared/CQtDataTable_Interface.h"
#include "scene/CMyUVObjectContainter.h"
#include "simmodule/CUdpStationLink.h"

namespace {

// The senders' schedule, in seconds: changes and answers every tick; box views, alarm and log
// lists and refresh requests every second; liveness every two seconds; the complete lists every
// ten seconds (and when a station asks for a refresh); status values every ten seconds.
const double kTickSeconds = 0.1;
const double kSecond = 1.0;
const double kPingSeconds = 2.0;
const double kFullListsSeconds = 10.0;
const double kStatusSeconds = 10.0;
// How long a UV button pressed from a station stays down.
const double kUVPressSeconds = 0.1;
// Datagrams waiting for the worker below which the answers to changed valves and switches go out.
const size_t kAnswerBacklog = UDP_STATION_COUNT;
// How long the worker waits for a datagram to send before it looks at its run flag again.
const int kWorkerWaitMs = 50;

}  // namespace

CSimModule_BoostIntegrationUDP::CSimModule_BoostIntegrationUDP() : m_fnSeconds(&UdpTickSeconds) {
  std::memset(m_aAlarms, 0, sizeof m_aAlarms);
  std::memset(m_aSentAlarms, 0, sizeof m_aSentAlarms);
  for (std::atomic<bool>& b : m_abListRequested) b = false;
  // A station's report takes its objects out of what waits to be sent to it as soon as it comes
  // (and again when the frame applies it): a refresh datagram sent before the frame would
  // otherwise turn them back there.
  m_ReceivedLists.m_fnOnReport = [this](int iStation, const CUdpValueTable& table) {
    CUdpStationLink* pLink = m_pLink.load();
    if (!pLink || iStation == 1) return;
    std::set<std::string> names;
    for (const auto& entry : table) names.insert(entry.first);
    pLink->DropQueuedEntries(iStation, "STO", names);
  };
}

CSimModule_BoostIntegrationUDP::~CSimModule_BoostIntegrationUDP() {
  if (CUdpStationLink* pLink = m_pLink.load()) pLink->m_bRunning = false;
  JoinLinkWorker();
}

bool CSimModule_BoostIntegrationUDP::StartLinkBesideProgram() {
  return StartLink(StationsProgramFolder() + g_szStationsFileName);
}

bool CSimModule_BoostIntegrationUDP::StartLink(const std::string& sStationsFile) {
  if (m_pLink.load() || m_LinkWorker.joinable()) return false;
  if (m_iIntegrationServerVar <= 0 || m_iXStationsNo <= 0) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(sStationsFile, ec)) return false;

  const int iOwn = m_iIntegrationServerVar;
  if (iOwn >= UDP_STATION_COUNT) {
    MessageBoxA(nullptr,
                (boost::format("The station number %1% (iIntegrationServerVar) is not one of 1 to 19.\nThis "
                               "station runs without the integration link.") %
                 iOwn)
                    .str()
                    .c_str(),
                "Integration link", MB_OK | MB_ICONWARNING);
    return false;
  }
  CUdpStationLink* pLink = new CUdpStationLink();
  pLink->m_iOwnStationNo = iOwn;
  // Stations 1 to iXStationsNo and the IS entry are the peers; the stations file's defaults fill
  // in their missing keys but add no stations.
  pLink->m_pSocket->m_iLastStation =
      m_iXStationsNo < UDP_STATION_COUNT ? m_iXStationsNo : UDP_STATION_COUNT - 1;
  if (iOwn > pLink->m_pSocket->m_iLastStation)
    pLink->m_Reports.ReportOnce("own", "this station's number " + std::to_string(iOwn) +
                                           " (iIntegrationServerVar) is beyond the installation's " +
                                           std::to_string(m_iXStationsNo) +
                                           " stations (iXStationsNo): they do not take its datagrams");
  pLink->m_pSocket->m_fnSeconds = m_fnSeconds;
  pLink->LoadStationAddressesFrom(sStationsFile);
  const int iPort = pLink->m_mapStations[iOwn].iPort;
  std::string sError = "not a UDP port";
  if (iPort <= 0 || iPort > 65535 || !pLink->m_pSocket->Open(static_cast<unsigned short>(iPort), &sError)) {
    MessageBoxA(nullptr,
                (boost::format("Station %1% cannot use UDP port %2% (%3%).\nThis station runs without the "
                               "integration link.") %
                 iOwn % iPort % sError)
                    .str()
                    .c_str(),
                "Integration link", MB_OK | MB_ICONWARNING);
    delete pLink;
    return false;
  }
  pLink->m_pSocket->AddListener(&m_ReceivedLists);
  pLink->m_bRunning = true;
  m_dNextLinkTick = m_dNextSecond = m_dNextPing = m_dNextFullLists = m_dNextStatus = 0.0;
  m_pLink = pLink;
  m_LinkWorker = std::thread(&CSimModule_BoostIntegrationUDP::RunLinkWorker, this, pLink);
  return true;
}

void CSimModule_BoostIntegrationUDP::RunLinkWorker(CUdpStationLink* pLink) {
  CUdpStationSocket& socket = *pLink->m_pSocket;
  socket.StartReceive();
  std::thread io([&socket] { socket.Run(); });
  while (pLink->m_bRunning) pLink->SendQueued(kWorkerWaitMs);
  pLink->SendQueued(0);  // what the module queued before it stopped the link
  socket.Stop();
  io.join();
  m_pLink = nullptr;
  delete pLink;
}

void CSimModule_BoostIntegrationUDP::JoinLinkWorker() {
  if (m_LinkWorker.joinable()) m_LinkWorker.join();
}

bool CSimModule_BoostIntegrationUDP::HasEngine() { return m_pQDT && m_pQDT->GetStatesCount() != 0; }

bool CSimModule_BoostIntegrationUDP::IsServedStation(int iStation) {
  if (m_abListRequested[iStation]) return true;
  {
    std::lock_guard<std::mutex> lock(m_mtxStationSTOLists);
    if (!m_aStationSTOLists[iStation].empty()) return true;
  }
  {
    std::lock_guard<std::mutex> lock(m_mtxStationSUVLists);
    if (!m_aStationSUVLists[iStation].empty()) return true;
  }
  std::lock_guard<std::mutex> lock(m_mtxStationSMONLists);
  return !m_aStationSMONLists[iStation].empty();
}

void CSimModule_BoostIntegrationUDP::UpdateLink() {
  ApplyQueuedLists();
  const double dNow = m_fnSeconds();
  if (m_dReleaseUVButtonsAt >= 0.0 && dNow >= m_dReleaseUVButtonsAt && m_pUVObjects) {
    m_dReleaseUVButtonsAt = -1.0;
    std::lock_guard<std::recursive_mutex> lock(m_pUVObjects->m_mutex);
    m_pUVObjects->ReleaseAllButtons(true);
  }

  CUdpStationLink* pLink = m_pLink.load();
  if (!pLink || !pLink->m_bRunning || dNow < m_dNextLinkTick) return;
  m_dNextLinkTick = dNow + kTickSeconds;
  const bool bRefresh = pLink->m_bCRREQReceived.exchange(false);
  const int iOwn = pLink->m_iOwnStationNo;

  // Towards station 1: this station's scene and 2D engine (station 1 itself has no one to
  // report to).
  const bool bReportsToStation1 = iOwn != 1;
  if (bReportsToStation1) {
    if (bRefresh || dNow >= m_dNextFullLists) {
      m_dNextFullLists = dNow + kFullListsSeconds;
      // Changes since an earlier report go first as reports: the complete list only asks station 1
      // for its values, and would otherwise mark a change as reported that station 1 never took.
      if (!m_mapReportedTO.empty()) SendSTO(true, false);
      SendSTO(true, true);
      SendSUV(true, true);
      SendGMON(true, false);
    } else {
      SendSTO(true, false);
      SendSUV(true, false);
    }
    SendSBPMON(true);
    if (dNow >= m_dNextPing) {
      m_dNextPing = dNow + kPingSeconds;
      SendPING(true);
    }
  }

  // Towards the stations that asked: the answers to new requests and to changes of the valves and
  // switches a station asked for, then the subscribed changes. An answer to a change waits while
  // the worker still has a round of datagrams to send (each send takes 10 ms): it reads the
  // values when it is composed, so changes that come meanwhile go with it, and the worker's queue
  // does not grow when valves change faster than it sends.
  NoteChangedValvesAndSwitches();
  const bool bAnswerChanges = pLink->QueuedCount() < kAnswerBacklog;
  for (int i = 0; i < UDP_STATION_COUNT; ++i) {
    if (m_abNewSTORequest[i] || (m_abSTOAnswerDue[i] && bAnswerChanges)) {
      m_abNewSTORequest[i] = m_abSTOAnswerDue[i] = false;
      std::lock_guard<std::mutex> lock(m_mtxStationSTOLists);
      SendStationSTO(m_aStationSTOLists[i], i);
    }
    if (m_abNewSUVRequest[i]) {
      m_abNewSUVRequest[i] = false;
      std::lock_guard<std::mutex> lock(m_mtxStationSUVLists);
      SendStationSUV(m_aStationSUVLists[i], i);
    }
    if (m_abNewSMONRequest[i]) {
      m_abNewSMONRequest[i] = false;
      std::lock_guard<std::mutex> lock(m_mtxStationSMONLists);
      SendStationSMON(m_aStationSMONLists[i], i);
    }
  }
  PublishSTO(bRefresh);
  PublishSUV(bRefresh);
  PublishSMON(bRefresh);

  if (dNow >= m_dNextSecond) {
    m_dNextSecond = dNow + kSecond;
    for (int i = 0; i < UDP_STATION_COUNT; ++i) {
      if (i == iOwn || !IsServedStation(i)) continue;
      SendSBV(i);
      SendCRREQ(true, i);
      if (m_abListRequested[i]) {
        SendSAL(i, bRefresh);
        SendSLG(i, bRefresh);
      }
    }
    if (bReportsToStation1) SendCRREQ(true, 1);
  }
  if (dNow >= m_dNextStatus) {
    m_dNextStatus = dNow + kStatusSeconds;
    SendSTAT();
  }
}
