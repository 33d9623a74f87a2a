// CSimModule_BoostIntegrationUDP: the live link: created from the stations file, applied in the frame,
// answering, stopped.
#include <fstream>
#include <string>
#include <thread>

#include "LinkModuleFixture.h"

namespace {

class LiveLinkTest : public LinkModuleTest {
 protected:
  // The module starts with no link so that StartLink makes one; the stations file names the
  // module's own free port as station 1 and the loopback peer as station 2, and the peer sends to
  // station 1 at that port.
  LiveLinkTest() {
    m_pModule->m_pLink = nullptr;
    m_pModule->m_iIntegrationServerVar = 1;
    // Two stations match the two entries written to the file; setting it to 0 later shows that no
    // link is made then.
    m_pModule->m_iXStationsNo = 2;
    m_sStations = MakeTempDir() + "/setup_8Stations.ini";
    m_usOwnPort = FreeUdpPort();
    std::ofstream(m_sStations) << "[IPAddresses]\nStation1_IP_UDPPort=" << m_usOwnPort
                               << "\nStation2_IP_UDPPort=" << m_Peer.Port() << "\n";
    m_Peer.SetStation(1, m_usOwnPort);
    m_Peer.m_Link.m_pSocket->AddListener(&m_PeerListener);
    m_Peer.Start();
  }
  // This runs before the base destructor clears m_pLink, so a link started by StartLink is stopped
  // while the module still holds it.
  ~LiveLinkTest() override { m_pModule->StopWorkers(); }

  std::string m_sStations;
  unsigned short m_usOwnPort = 0;
  CRecordingListener m_PeerListener;
  CLoopbackLink m_Peer;
};

}  // namespace

TEST_F(LiveLinkTest, ReceivedValuesAreAppliedOnlyInTheModulesFrameOnTheMainThread) {
  ASSERT_TRUE(m_pModule->StartLink(m_sStations));
  m_Peer.SendTo(1, "SMON s_x 2;STO V1 0;");
  // WaitFor polls until the receiving side has queued the lists; the checks that follow show that
  // nothing is applied until the frame runs.
  ASSERT_TRUE(WaitFor([&] { return m_pModule->m_ReceivedLists.Count() >= 2; }));
  EXPECT_TRUE(m_Engine.m_Sets.empty());
  EXPECT_EQ(m_Objects.GetStateNo("V1", -1), 1);
  m_pModule->UpdateFrame(0.02f);
  EXPECT_EQ(m_Objects.GetStateNo("V1", -1), 0);
  EXPECT_EQ(m_Engine.m_States["s_x"], 2);
  // The engine records each thread that touched it, and the only one is the test's own thread.
  EXPECT_EQ(m_Engine.m_setThreads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(LiveLinkTest, ARequestIsAnsweredThroughTheWorker) {
  ASSERT_TRUE(m_pModule->StartLink(m_sStations));
  m_Objects.SetStateImmediate("V1", 0);
  m_Peer.SendTo(1, "GTO V1 1;GTO G1 0;");
  ASSERT_TRUE(WaitFor([&] { return m_pModule->m_ReceivedLists.Count() >= 1; }));
  m_pModule->UpdateFrame(0.02f);  // the request is stored
  // The test clock, not real time, decides when the stored request is answered.
  m_dNow += 0.2;
  m_pModule->UpdateFrame(0.02f);  // and answered
  // Only the valve is away from the value the station sent.
  const std::vector<std::string> before = m_PeerListener.TakeUntil("1 STO {V1=0}");
  // An empty list before the marker means the peer's first call was STO {V1=0}, so G1, still at
  // the value sent, went unreported.
  EXPECT_EQ(before, std::vector<std::string>{});
  EXPECT_TRUE(m_pModule->IsSubscribedSTO("V1", 2));
  EXPECT_TRUE(m_pModule->IsSubscribedSTO("G1", 2));
}

TEST_F(LiveLinkTest, AValveChangeReachesAStationWithoutWaitingForItsNextRequest) {
  ASSERT_TRUE(m_pModule->StartLink(m_sStations));
  m_Peer.SendTo(1, "GTO V1 1;GTO SW1 0;");
  ASSERT_TRUE(WaitFor([&] { return m_pModule->m_ReceivedLists.Count() >= 1; }));
  m_pModule->UpdateFrame(0.02f);
  m_dNow += 0.2;
  m_pModule->UpdateFrame(0.02f);
  m_Objects.SetStateImmediate("V1", 0);
  m_dNow += 0.2;
  m_pModule->UpdateFrame(0.02f);
  const std::vector<std::string> before = m_PeerListener.TakeUntil("1 STO {V1=0}");
  // This passes whether or not calls came before V1=0; "(no marker)" is last only when TakeUntil
  // never found it.
  EXPECT_TRUE(before.empty() || before.back() != "(no marker)");
}

// The stations file lists two stations (iXStationsNo 2): the others' default entries
// (127.0.0.1:6053 to 6069) make them no peers, to receive from or to send to; the IS entry is one.
TEST_F(LiveLinkTest, OnlyTheInstallationsStationsAndTheISArePeers) {
  ASSERT_TRUE(m_pModule->StartLink(m_sStations));
  CUdpStationLink* pLink = m_pModule->m_pLink.load();
  ASSERT_EQ(pLink->m_mapStations.at(7).iPort, 6057);
  // Station 7's default port belongs to no peer, so FindStation gives -1, while 6050 finds the IS
  // entry as station 0.
  EXPECT_EQ(pLink->m_pSocket->FindStation("127.0.0.1", 6057), -1);
  EXPECT_EQ(pLink->m_pSocket->FindStation("127.0.0.1", 6050), 0);
  EXPECT_EQ(pLink->m_pSocket->FindStation("127.0.0.1", m_Peer.Port()), 2);
  // Sending to a station that is not a peer yields a report instead of a datagram.
  pLink->SendToStation(7, "PING 0 0;");
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<std::string> reports = pLink->m_Reports.Reports();
    return !reports.empty() && reports.back().find("station 7 is not one of") == 0;
  }));
}

TEST_F(LiveLinkTest, StoppingEndsTheWorkerAndTheLinkGoes) {
  ASSERT_TRUE(m_pModule->StartLink(m_sStations));
  EXPECT_FALSE(m_pModule->StartLink(m_sStations));  // one link only
  // StopWorkers gives 0 here and clears m_pLink.
  EXPECT_EQ(m_pModule->StopWorkers(), 0);
  EXPECT_EQ(m_pModule->m_pLink.load(), nullptr);
  // The port is free again.
  CUdpStationSocket socket(nullptr, nullptr);
  // A fresh socket can open the same port only because the link let go of it.
  EXPECT_TRUE(socket.Open(m_usOwnPort));
}

TEST_F(LiveLinkTest, WithoutTheFileOrTheConfigurationThereIsNoLinkAndNoBox) {
  // Boxes raised earlier are cleared so the later check sees only StartLink's.
  TakeRecordedBoxes();
  EXPECT_FALSE(m_pModule->StartLink(m_sStations + ".missing"));
  m_pModule->m_iXStationsNo = 0;
  EXPECT_FALSE(m_pModule->StartLink(m_sStations));
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  EXPECT_EQ(m_pModule->m_pLink.load(), nullptr);
}

TEST_F(LiveLinkTest, APortInUseIsShownAndTheStationRunsWithoutTheLink) {
  // The holder takes the port first, so StartLink cannot open it and raises exactly one box.
  CUdpStationSocket holder(nullptr, nullptr);
  ASSERT_TRUE(holder.Open(m_usOwnPort));
  TakeRecordedBoxes();
  EXPECT_FALSE(m_pModule->StartLink(m_sStations));
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Integration link");
  EXPECT_NE(boxes[0].sText.find("cannot use UDP port"), std::string::npos);
}
