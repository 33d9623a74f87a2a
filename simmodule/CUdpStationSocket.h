// CUdpStationSocket: the integration link's UDP socket, which sends datagrams and receives and dispatches
// them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include "simmodule/CUdpLinkReports.h"
#include "simmodule/IUdpListListener.h"

// One entry of the station table: the address as written in the stations file and the UDP port.
struct SStationAddress {
  std::string sAddress;
  int iPort = 0;
};

// Size of a datagram and of the receive buffer: at most 1023 characters and the NUL.
const size_t UDP_DATAGRAM_SIZE = 1024;

// The socket's I/O service runs on the link's I/O thread (Run), which carries out the receive and
// send completions and calls the listeners. Send is called from one other thread, the link's
// worker; it hands the bytes to the I/O thread, which starts the transmission.
class CUdpStationSocket {
 public:
  // pStations is the link's station table, read-only while the socket is in use.
  CUdpStationSocket(const std::map<int, SStationAddress>* pStations, CUdpLinkReports* pReports);
  ~CUdpStationSocket();
  CUdpStationSocket(const CUdpStationSocket&) = delete;
  CUdpStationSocket& operator=(const CUdpStationSocket&) = delete;

  // Opens an IPv4 UDP socket bound to every local address and the port (0: a free port, which
  // m_usLocalPort then holds) with the link's buffer and routing options. False, with the
  // system's reason in sError, when the port cannot be had.
  bool Open(unsigned short usPort, std::string* psError = nullptr);
  // Runs the I/O service until Stop: the body of the link's I/O thread.
  void Run();
  // Stops receiving, closes the socket and lets Run return (any thread).
  void Stop();

  // Sends the text and its NUL to pTo, or to m_epTarget when pTo is null. Waits while an earlier
  // send is outstanding, looking every 10 ms and at most 26 times (260 ms), then starts the
  // transmission with a copy of the bytes that lives until its completion, and paces the caller by
  // 10 ms. Its waits are m_fnSleep's. Returns 0.
  int Send(const char* szText, const boost::asio::ip::udp::endpoint* pTo = nullptr);
  // The first peer's key whose entry has exactly this address text and port; -1 if none.
  int FindStation(const std::string& sAddress, unsigned short usPort) const;
  // Whether the key is a peer of this link: the IS entry (0) or a station 1 to m_iLastStation.
  bool IsPeer(int iKey) const { return iKey >= 0 && iKey <= m_iLastStation && iKey < UDP_STATION_COUNT; }
  // Arms one receive of up to 1024 bytes; its completion is OnReceive.
  void StartReceive();
  void OnReceive(const boost::system::error_code& error, size_t nBytes);
  void OnSendComplete() { m_bSendBusy = false; }
  // One received datagram from that sender: matched to a station, read entry by entry into the
  // tables, then the listeners are told once per kind. The text ends at its first NUL or after
  // nBytes bytes, whichever comes first; a sender that is no station is ignored.
  void HandleDatagram(const char* pData, size_t nBytes, const std::string& sAddress, unsigned short usPort);
  // Calls every listener in order; the last listener's result (0 without listeners).
  int NotifyListeners(const SUdpLists& lists);
  // After the system ran out of buffers: the socket is shut down, emptied, closed and opened
  // again on the same port with the link's options (on the I/O thread). A shut-down of the
  // unconnected socket failing is expected; other failures are reported once.
  void RebuildSocket();
  void AddListener(IUdpListListener* pListener) { m_vecListeners.push_back(pListener); }

  boost::asio::ip::udp::endpoint m_epTarget;  // destination of Send without pTo
  unsigned short m_usLocalPort = 0;
  const std::map<int, SStationAddress>* m_pStations;
  // The stations the installation has (iXStationsNo): 1 to this key are peers besides the IS entry.
  // The table holds an entry for every key, with defaults for keys the stations file leaves out;
  // those of stations beyond this number are no peers. Set before the socket is used.
  int m_iLastStation = 0;
  // Per station: a refresh request is owed to it; seconds of its last contact.
  std::atomic<bool> m_abCRREQRequested[UDP_STATION_COUNT];
  std::atomic<double> m_adLastContact[UDP_STATION_COUNT];
  std::atomic<bool> m_bSendBusy{false};
  std::atomic<bool> m_bStopped{false};
  // Datagrams handed to the socket by Send, and their bytes (the NUL included), for the benchmarks.
  std::atomic<uint64_t> m_uDatagramsSent{0};
  std::atomic<uint64_t> m_uBytesSent{0};
  boost::asio::io_context m_ioService;
  boost::asio::ip::udp::socket m_socket;
  // The received-value tables, each with its mutex.
  std::mutex m_mtxSTO, m_mtxSUV, m_mtxSBPUV, m_mtxSMON, m_mtxSBPMON, m_mtxS, m_mtxSBV, m_mtxSAL, m_mtxSLG;
  CUdpValueTable m_tableSTO;
  CUdpStateTable m_tableSUV;
  CUdpStateTable m_tableSBPUV;
  CUdpValueTable m_tableSMON;
  CUdpStateTable m_tableSBPMON;
  CUdpValueTable m_tableS;
  CUdpTextTable m_tableSBV;
  CUdpAlarmTable m_tableSAL;
  CUdpLogTable m_tableSLG;
  // R entries answering the G entries of the last datagram (composed, not sent).
  std::string m_sReply;
  boost::asio::ip::udp::endpoint m_epSender;
  char m_acReceiveBuffer[UDP_DATAGRAM_SIZE];
  std::vector<IUdpListListener*> m_vecListeners;
  // The link's clock: seconds as the link counts them (the tick count times 0.001), and the sleep of
  // Send's waits in milliseconds (the system's Sleep). Tests put their own here, a sleep that moves
  // their clock, before the socket is used.
  std::function<double()> m_fnSeconds;
  std::function<void(unsigned)> m_fnSleep;
  CUdpLinkReports* m_pReports;

 private:
  // SO_RCVBUF and SO_SNDBUF 131072, and after a rebuild SO_DONTROUTE on (the first socket routes
  // as usual: with it, datagrams reach only stations on the local network); a refusal is reported
  // once.
  void ApplySocketOptions(bool bDoNotRoute);
  // A send's completion: clears the busy flag; a failure is reported once per destination and
  // error.
  void OnSendComplete(const boost::system::error_code& error, const boost::asio::ip::udp::endpoint& to);

  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
};

// Seconds of the system's tick count (the 32-bit count of milliseconds times 0.001).
double UdpTickSeconds();
// Sleeps the calling thread that many milliseconds (the system's Sleep).
void UdpSleep(unsigned uMilliseconds);
