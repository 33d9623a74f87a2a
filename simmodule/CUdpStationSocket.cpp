// CUdpStationSocket: opening, running and stopping the socket, sending, receiving and the rebuild.
#include "simmodule/CUdpStationSocket.h"

#include <cstdint>
#include <cstring>

#include <boost/asio/post.hpp>

#include "platform/Windows.h"

namespace {

const int kReceiveBufferBytes = 131072;
const int kSendBufferBytes = 131072;
// The wait for an outstanding send: 26 looks, 10 ms apart.
const int kBusyLooks = 26;
const unsigned kBusyLookMs = 10;
const unsigned kPacingMs = 10;
// Datagrams read and dropped at most while the socket is rebuilt.
const int kDrainLimit = 4096;

}  // namespace

double UdpTickSeconds() { return static_cast<double>(static_cast<uint32_t>(GetTickCount())) * 0.001; }

void UdpSleep(unsigned uMilliseconds) { Sleep(uMilliseconds); }

CUdpStationSocket::CUdpStationSocket(const std::map<int, SStationAddress>* pStations,
                                     CUdpLinkReports* pReports)
    : m_pStations(pStations),
      m_socket(m_ioService),
      m_fnSeconds(&UdpTickSeconds),
      m_fnSleep(&UdpSleep),
      m_pReports(pReports),
      m_work(boost::asio::make_work_guard(m_ioService)) {
  for (int i = 0; i < UDP_STATION_COUNT; ++i) {
    m_abCRREQRequested[i] = false;
    m_adLastContact[i] = 0.0;
  }
  std::memset(m_acReceiveBuffer, 0, sizeof m_acReceiveBuffer);
}

CUdpStationSocket::~CUdpStationSocket() {
  boost::system::error_code ec;
  m_socket.close(ec);
}

bool CUdpStationSocket::Open(unsigned short usPort, std::string* psError) {
  namespace ip = boost::asio::ip;
  boost::system::error_code ec;
  m_socket.open(ip::udp::v4(), ec);
  if (!ec) m_socket.bind(ip::udp::endpoint(ip::udp::v4(), usPort), ec);
  if (ec) {
    if (psError) *psError = ec.message();
    boost::system::error_code ignored;
    m_socket.close(ignored);
    return false;
  }
  m_usLocalPort = m_socket.local_endpoint(ec).port();
  ApplySocketOptions(false);
  return true;
}

void CUdpStationSocket::Run() {
  for (;;) {
    try {
      m_ioService.run();
      return;
    } catch (const std::exception& e) {
      // A handler that throws must not end the link's I/O: report it and go on.
      if (m_pReports) m_pReports->ReportOnce(std::string("handler:") + e.what(), e.what());
    }
  }
}

void CUdpStationSocket::Stop() {
  m_bStopped = true;
  boost::asio::post(m_ioService, [this] {
    boost::system::error_code ec;
    m_socket.close(ec);
    m_work.reset();
  });
}

int CUdpStationSocket::Send(const char* szText, const boost::asio::ip::udp::endpoint* pTo) {
  for (int i = 0; i < kBusyLooks && m_bSendBusy; ++i) m_fnSleep(kBusyLookMs);
  m_bSendBusy = true;
  // Each send owns its bytes until its completion, so a send that starts while an earlier one is
  // still in flight cannot overwrite the earlier datagram.
  const char* szFrom = szText ? szText : "";
  const size_t nLength = strnlen(szFrom, UDP_DATAGRAM_SIZE - 1);
  auto pBytes = std::make_shared<std::vector<char>>(szFrom, szFrom + nLength);
  pBytes->push_back('\0');
  ++m_uDatagramsSent;
  m_uBytesSent += pBytes->size();
  const boost::asio::ip::udp::endpoint to = pTo ? *pTo : m_epTarget;
  boost::asio::post(m_ioService, [this, pBytes, to] {
    m_socket.async_send_to(
        boost::asio::buffer(*pBytes), to,
        [this, pBytes, to](const boost::system::error_code& error, size_t) { OnSendComplete(error, to); });
  });
  m_fnSleep(kPacingMs);
  return 0;
}

void CUdpStationSocket::OnSendComplete(const boost::system::error_code& error,
                                       const boost::asio::ip::udp::endpoint& to) {
  OnSendComplete();
  if (!error || !m_pReports) return;
  boost::system::error_code ec;
  const std::string sTo = to.address().to_string(ec) + ":" + std::to_string(to.port());
  m_pReports->ReportOnce("send:" + sTo + ":" + error.message(),
                         "sending to " + sTo + " failed: " + error.message());
}

void CUdpStationSocket::StartReceive() {
  m_socket.async_receive_from(
      boost::asio::buffer(m_acReceiveBuffer, sizeof m_acReceiveBuffer), m_epSender,
      [this](const boost::system::error_code& error, size_t nBytes) { OnReceive(error, nBytes); });
}

void CUdpStationSocket::OnReceive(const boost::system::error_code& error, size_t nBytes) {
  if (m_bStopped) return;
  if (!error && nBytes > 0) {
    boost::system::error_code ec;
    const std::string sAddress = m_epSender.address().to_string(ec);
    if (!ec) HandleDatagram(m_acReceiveBuffer, nBytes, sAddress, m_epSender.port());
  } else if (error == boost::asio::error::no_buffer_space) {
    RebuildSocket();
  }
  // A socket that could not be opened again would complete every receive at once with an error:
  // receiving ends there instead of spinning.
  if (!m_socket.is_open()) {
    if (m_pReports) m_pReports->ReportOnce("closed", "the socket is closed; receiving has stopped");
    return;
  }
  StartReceive();
}

void CUdpStationSocket::RebuildSocket() {
  namespace ip = boost::asio::ip;
  boost::system::error_code ec;
  // Shutting down an unconnected UDP socket fails on this system: expected, not reported.
  m_socket.shutdown(ip::udp::socket::shutdown_both, ec);
  if (ec && ec != boost::asio::error::not_connected && m_pReports)
    m_pReports->ReportOnce("shutdown:" + ec.message(), "shutdown: " + ec.message());

  // Drop what is waiting, without blocking.
  m_socket.non_blocking(true, ec);
  char acDrop[UDP_DATAGRAM_SIZE];
  for (int i = 0; i < kDrainLimit && m_socket.is_open(); ++i) {
    const size_t n = m_socket.receive(boost::asio::buffer(acDrop, sizeof acDrop), 0, ec);
    if (ec || n == 0) break;
  }

  m_socket.close(ec);
  m_socket.open(ip::udp::v4(), ec);
  if (!ec) m_socket.bind(ip::udp::endpoint(ip::udp::v4(), m_usLocalPort), ec);
  if (ec) {
    if (m_pReports)
      m_pReports->ReportOnce("rebuild:" + ec.message(), "the socket could not be opened again on port " +
                                                            std::to_string(m_usLocalPort) + ": " +
                                                            ec.message());
    m_socket.close(ec);
    return;
  }
  ApplySocketOptions(true);
}

void CUdpStationSocket::ApplySocketOptions(bool bDoNotRoute) {
  namespace ip = boost::asio::ip;
  boost::system::error_code ec;
  m_socket.set_option(ip::udp::socket::receive_buffer_size(kReceiveBufferBytes), ec);
  if (!ec) m_socket.set_option(ip::udp::socket::send_buffer_size(kSendBufferBytes), ec);
  if (!ec && bDoNotRoute) m_socket.set_option(ip::udp::socket::do_not_route(true), ec);
  if (ec && m_pReports) m_pReports->ReportOnce("set_option:" + ec.message(), "set_option: " + ec.message());
}
