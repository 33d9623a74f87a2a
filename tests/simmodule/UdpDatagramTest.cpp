// CUdpStationSocket: datagrams between two links on 127.0.0.1, read into tables and handed to a listener.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "UdpTestSupport.h"

namespace {

struct SDatagramCase {
  const char* szName;
  const char* szDatagram;
  std::vector<std::string> calls;  // what the listener hears, in order
  bool bContact;                   // the sender's last contact is refreshed
};

std::ostream& operator<<(std::ostream& os, const SDatagramCase& c) { return os << c.szName; }

// The station under test knows the sender as station 3; a datagram ends with the marker
// "CRREQ 0 0;" sent after it, which tells that everything before it was read.
class DatagramTest : public ::testing::TestWithParam<SDatagramCase> {
 protected:
  DatagramTest() {
    m_Receiver.SetStation(3, m_Sender.Port());
    m_Sender.SetStation(1, m_Receiver.Port());
    m_Receiver.m_Link.m_pSocket->m_fnSeconds = [] { return 100.0; };
    m_Receiver.m_Link.m_pSocket->AddListener(&m_Listener);
    m_Receiver.Start();
    m_Sender.Start();
  }
  std::vector<std::string> Exchange(const std::string& sDatagram, CLoopbackLink& from) {
    from.SendTo(1, sDatagram);
    m_Sender.SendTo(1, "CRREQ 0 0;");
    return m_Listener.TakeUntil("CRREQ");
  }

  CRecordingListener m_Listener;
  CLoopbackLink m_Receiver, m_Sender;
};

}  // namespace

TEST_P(DatagramTest, FillsTheTablesAndTellsTheListenerOncePerKind) {
  const SDatagramCase& c = GetParam();
  EXPECT_EQ(Exchange(c.szDatagram, m_Sender), c.calls);
  EXPECT_EQ(m_Receiver.m_Link.m_pSocket->m_adLastContact[3].load(), c.bContact ? 100.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatagramTest,
    ::testing::Values(
        SDatagramCase{"PingRefreshesTheContactOnly", "PING 0 0;", {}, true},
        SDatagramCase{"SmonRefreshesTheContact", "SMON p_x 2.5;", {"3 SMON {p_x=2.5}"}, true},
        SDatagramCase{"GmonIsARequestAndLeavesTheContact", "GMON p_x 2.5;", {"3 SMON get {p_x=2.5}"}, false},
        SDatagramCase{"StoThenGto", "STO V1 1;GTO V2 0;", {"3 STO {V1=1 V2=0}", "3 STO get {}"}, true},
        SDatagramCase{"GtoThenSto", "GTO V2 0;STO V1 1;", {"3 STO get {V1=1 V2=0}"}, true},
        SDatagramCase{"GtoAloneAsksForEverything", "GTO;", {"3 STO get {}"}, true},
        SDatagramCase{"StoAloneTellsNobody", "STO;", {}, true},
        SDatagramCase{
            "SuvName0StoresNothingSbpuvName0Does", "SUV 0 1;SBPUV 0 2;", {"3 SBPUV get {0=2}"}, true},
        SDatagramCase{"CompleteAndPartialAlarms",
                      "SAL 2^High level^12:00:01^0^1;SAL 3^Only text;",
                      {"3 SAL {2:High level|12:00:01|01 }"},
                      true},
        SDatagramCase{"LogLinesAndARequest",
                      "SLG 0^Pump started^10:00:00^3^3;GLG;",
                      {"3 SLG {0:Pump started|10:00:00|33 }", "3 SLG get {}"},
                      true},
        SDatagramCase{"EntriesWithoutArgumentsAreSkipped", "SBPMON x;SBV;SMON p 1;", {"3 SMON {p=1}"}, true},
        SDatagramCase{"UnknownWordsAreSkipped",
                      "FOO a b;SBV BOX_VIEW_OBJ Door_box01;",
                      {"3 SBV {BOX_VIEW_OBJ=Door_box01}"},
                      false},
        SDatagramCase{
            "ValuesAndTheirAnswer", "S ERS_ONLINE 1.5;G ERS_ONLINE;", {"3 S {ERS_ONLINE=1.5}"}, false}),
    [](const ::testing::TestParamInfo<SDatagramCase>& info) { return std::string(info.param.szName); });

TEST_F(DatagramTest, ADatagramFromAPortNoStationHasIsIgnored) {
  CLoopbackLink stranger;
  stranger.SetStation(1, m_Receiver.Port());
  stranger.Start();
  EXPECT_EQ(Exchange("PING 0 0;SMON p 1;", stranger), std::vector<std::string>{});
  EXPECT_EQ(m_Receiver.m_Link.m_pSocket->m_adLastContact[3].load(), 0.0);
}

TEST_F(DatagramTest, AText1023CharactersLongTravelsAsOne1024ByteDatagram) {
  std::string sText;
  std::vector<std::string> names;
  for (int i = 0; sText.size() + 12 <= 1023; ++i) {
    char szEntry[32];
    std::snprintf(szEntry, sizeof szEntry, "STO n%03d 1;", i);
    sText += szEntry;
    names.push_back(std::string(szEntry).substr(4, 4) + "=1");
  }
  sText.append(1023 - sText.size(), ' ');
  ASSERT_EQ(sText.size(), 1023u);
  std::string sExpected = "3 STO {";
  for (size_t i = 0; i < names.size(); ++i) sExpected += (i ? " " : "") + names[i];
  EXPECT_EQ(Exchange(sText, m_Sender), std::vector<std::string>{sExpected + "}"});
}

// A send while the previous one is still outstanding looks every 10 ms whether it completed, at
// most 26 times, and every send paces its caller by 10 ms: on the sender's clock, which its sleeps
// move, the second of two sends in a row takes 10 ms more than its wait. Both datagrams arrive
// whole: each send keeps its own bytes.
struct SSecondSendCase {
  const char* szName;
  // The look of the second send at which the first completes; 0: before the second send, -1: not
  // in time.
  int iCompletesAtLook;
  double dSecondSendSeconds;  // how long the second send takes on the sender's clock
};

std::ostream& operator<<(std::ostream& os, const SSecondSendCase& c) { return os << c.szName; }

class SecondSendTest : public ::testing::TestWithParam<SSecondSendCase> {};

TEST_P(SecondSendTest, WaitsForTheFirstAtMost260MsAndBothArriveWhole) {
  const SSecondSendCase& c = GetParam();
  CRecordingListener listener;
  CLoopbackLink receiver, sender;
  receiver.SetStation(3, sender.Port());
  sender.SetStation(1, receiver.Port());
  receiver.m_Link.m_pSocket->AddListener(&listener);
  receiver.Start();
  // The sender's I/O thread is not running yet: a send completes only when this thread runs its
  // handlers, the start of the transmission and then the completion.
  CUdpStationSocket& socket = *sender.m_Link.m_pSocket;
  auto completeFirstSend = [&socket] {
    while (socket.m_bSendBusy) socket.m_ioService.run_one();
  };
  // The sender's clock, which its sleeps move (its I/O thread reads it too once it runs).
  std::atomic<double> dNow{0.0};
  int iLooks = -1;  // sleeps of the second send, counted while it runs
  socket.m_fnSeconds = [&dNow] { return dNow.load(); };
  socket.m_fnSleep = [&](unsigned uMs) {
    dNow = dNow + uMs * 0.001;
    if (iLooks >= 0 && ++iLooks == c.iCompletesAtLook) completeFirstSend();
  };

  sender.SendTo(1, "SMON first 1;");
  EXPECT_DOUBLE_EQ(socket.m_fnSeconds(), 0.010);
  EXPECT_TRUE(socket.m_bSendBusy);
  if (c.iCompletesAtLook == 0) completeFirstSend();
  iLooks = 0;
  sender.SendTo(1, "SMON second 2;");
  iLooks = -1;
  EXPECT_NEAR(socket.m_fnSeconds() - 0.010, c.dSecondSendSeconds, 1e-9);

  sender.Start();
  sender.SendTo(1, "CRREQ 0 0;");
  EXPECT_EQ(listener.TakeUntil("CRREQ"), (std::vector<std::string>{"3 SMON {first=1}", "3 SMON {second=2}"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondSendTest,
                         ::testing::Values(SSecondSendCase{"FirstAlreadyComplete", 0, 0.010},
                                           SSecondSendCase{"FirstCompletesAtTheThirdLook", 3, 0.040},
                                           SSecondSendCase{"FirstStillOutstandingAfter260Ms", -1, 0.270}),
                         [](const ::testing::TestParamInfo<SSecondSendCase>& info) {
                           return std::string(info.param.szName);
                         });

// The first socket routes as usual; the one rebuilt after the system ran out of buffers sends only
// on the local network. A send that fails there (198.51.100.1 is on no local network) is reported,
// once for its destination and error.
TEST(Datagram, OnlyARebuiltSocketStaysOnTheLocalNetworkAndAFailedSendIsReportedOnce) {
  CUdpLinkReports reports;
  CUdpStationSocket socket(nullptr, &reports);
  ASSERT_TRUE(socket.Open(0));
  boost::asio::ip::udp::socket::do_not_route doNotRoute;
  socket.m_socket.get_option(doNotRoute);
  EXPECT_FALSE(doNotRoute.value());
  socket.RebuildSocket();
  socket.m_socket.get_option(doNotRoute);
  EXPECT_TRUE(doNotRoute.value());

  const boost::asio::ip::udp::endpoint away(boost::asio::ip::make_address_v4("198.51.100.1"), 6051);
  for (int i = 0; i < 2; ++i) {
    socket.Send("PING 0 0;", &away);
    while (socket.m_bSendBusy) socket.m_ioService.run_one();  // the start, then the completion
  }
  const std::vector<std::string> texts = reports.Reports();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].find("sending to 198.51.100.1:6051 failed: "), 0u) << texts[0];
}
