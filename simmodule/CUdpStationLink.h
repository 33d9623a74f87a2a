// CUdpStationLink: the integration link of a module to other stations: their addresses, the destination and
// the datagrams to send.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "simmodule/CUdpLinkReports.h"
#include "simmodule/CUdpStationSocket.h"

// Name of the stations file, beside the program.
extern const char g_szStationsFileName[];
// The running program's folder with its separator; "" when it cannot be had.
std::string StationsProgramFolder();

// Keys of the station table: -1 to -4 the signal-light columns, 0 the IS entry, 1 to 19 stations.
// The module composes datagrams on the host's main thread and hands them to SendToStation; the
// link's worker sends them (SetTarget, then the socket's Send, which paces them). The worker runs
// while m_bRunning is set; when it sees the flag cleared it stops the socket's I/O, deletes the
// link and clears the module's pointer to it.
class CUdpStationLink {
 public:
  CUdpStationLink();
  virtual ~CUdpStationLink();
  CUdpStationLink(const CUdpStationLink&) = delete;
  CUdpStationLink& operator=(const CUdpStationLink&) = delete;

  // Makes the station the destination of the socket's Send. False, reported once per station,
  // when its address does not parse as an IPv4 address or its port is not a UDP port; the
  // destination is then unchanged and nothing may be sent to the station.
  bool SetTarget(int iKey);
  bool SetTarget() { return SetTarget(m_iTargetKey); }

  // Fills the station table from "setup_8Stations.ini" beside the program (see the other form).
  void LoadStationAddresses();
  // Fills the station table from that file: the section "KW418" when it holds a key, else
  // "IPAddresses"; every key missing takes its default. A file that cannot be read is shown in
  // a box (naming "setup_8Stations.ini") and every entry takes its default.
  void LoadStationAddressesFrom(const std::string& sPath);

  // One datagram for the station (a peer of the socket; others are reported once and skipped),
  // queued for the worker (at most UDP_OUTBOX_LIMIT wait; beyond
  // that the newest are dropped and the loss reported once). Tests capture here.
  virtual void SendToStation(int iKey, const char* szText);
  // The worker's step: sends every datagram queued when it starts (each stays in the queue until
  // it goes), or waits at most iWaitMs for one.
  void SendQueued(int iWaitMs);
  // Datagrams waiting for the worker (not those of the round it sends).
  size_t QueuedCount() const;
  // Takes the entries "<szKeyword> <name> ..." of those names out of the datagrams not yet sent to
  // the station; a datagram left with no entry is not sent. Only datagrams of that keyword's
  // entries alone are looked at.
  void DropQueuedEntries(int iKey, const char* szKeyword, const std::set<std::string>& names);

  std::unique_ptr<CUdpStationSocket> m_pSocket;
  std::atomic<bool> m_bCRREQReceived{false};        // a station asked for a refresh
  std::atomic<bool> m_bResetReturnTo0OnSTO{false};  // a received STO clears a valve's return to 0
  int m_iOwnStationNo = 0;                          // this station's key
  std::atomic<bool> m_bRunning{false};
  std::string m_sReceivedBoxView;  // the last non-empty box view received (main thread)
  std::map<int, SStationAddress> m_mapStations;
  int m_iTargetKey = 0;
  CUdpLinkReports m_Reports;

 private:
  mutable std::mutex m_mtxOutbox;
  std::condition_variable m_cvOutbox;
  std::deque<std::pair<int, std::string>> m_dequeOutbox;
  size_t m_nRound = 0;  // datagrams at the queue's front that the worker's round still sends
};

// Datagrams the link keeps waiting for its worker at most.
const size_t UDP_OUTBOX_LIMIT = 1024;
