// CSimModule_BoostIntegrationUDP: the senders' entries, their destinations and how datagrams are split.
#include <fstream>
#include <string>
#include <vector>

#include "config/CMyD3DApplication.h"

#include "LinkModuleFixture.h"

namespace {

// The entries of the datagrams, each datagram's text joined.
std::string Texts(const CSentList& sent) {
  std::string s;
  for (const auto& d : sent) s += d.second;
  return s;
}

size_t Count(const std::string& sText, const std::string& sPart) {
  size_t n = 0;
  for (size_t i = sText.find(sPart); i != std::string::npos; i = sText.find(sPart, i + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(LinkModuleTest, RefreshRequestsGoToSilentStationsOrWhenOwed) {
  CUdpStationSocket& socket = *m_Link.m_pSocket;
  socket.m_adLastContact[4] = m_dNow - 6.0;
  m_pModule->SendCRREQ(true, 4);
  EXPECT_EQ(Sent(), (CSentList{{4, "CRREQ 0 0;"}}));
  m_dNow += 1.0;
  m_pModule->SendCRREQ(true, 4);
  EXPECT_TRUE(Sent().empty());
  socket.m_adLastContact[5] = m_dNow - 1.0;
  m_pModule->SendCRREQ(true, 5);
  EXPECT_TRUE(Sent().empty());
  socket.m_abCRREQRequested[5] = true;
  m_pModule->SendCRREQ(true, 5);
  EXPECT_EQ(Sent(), (CSentList{{5, "CRREQ 0 0;"}}));
  EXPECT_FALSE(socket.m_abCRREQRequested[5]);
  m_pModule->SendCRREQ(false, 6);
  m_pModule->SendCRREQ(true, 20);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(LinkModuleTest, AlarmListsGoWhenTheyChangeOrWhenForced) {
  m_pModule->SendSAL(3, false);  // no alarm: equal to the empty list kept so far
  EXPECT_TRUE(Sent().empty());
  std::snprintf(m_Engine.m_aAlarms[0].szName, 61, "High level");
  std::snprintf(m_Engine.m_aAlarms[0].szTime, 9, "12:00:00");
  m_Engine.m_aAlarms[0].bActive = true;
  m_pModule->SendSAL(3, false);
  CSentList sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 3);
  EXPECT_EQ(sent[0].second.substr(0, 44), "SAL 0^High level^12:00:00^0^1;SAL 1^0^0^0^0;");
  EXPECT_EQ(Count(sent[0].second, "SAL "), 38u);
  m_pModule->SendSAL(3, false);
  EXPECT_TRUE(Sent().empty());
  m_pModule->SendSAL(4, false);  // another station has its own last list
  EXPECT_EQ(Sent().size(), 1u);
  m_pModule->SendSAL(3, true);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(LinkModuleTest, LogLinesGoFromTheLastOneSentWithAClosingEntry) {
  for (int i = 0; i < 12; ++i) m_Engine.m_vecLog.push_back("Line " + std::to_string(i));
  m_pModule->m_aiSentLogLines[3] = 10;
  m_pModule->SendSLG(3, false);
  EXPECT_EQ(Texts(Sent()), "SLG 10^Line 10^10:00:10^2^2;SLG 11^Line 11^10:00:11^2^2;SLG 12^0^0^0^0;");
  m_pModule->SendSLG(3, false);
  EXPECT_TRUE(Sent().empty());
  m_pModule->SendSLG(3, true);
  const std::string sAll = Texts(Sent());
  EXPECT_EQ(Count(sAll, "SLG "), 13u);
  EXPECT_EQ(sAll.substr(0, 25), "SLG 0^Line 0^10:00:00^2^2");
}

TEST_F(LinkModuleTest, DatagramsAreFlushedPastTheLimitAndNeverExceed1023Characters) {
  for (int i = 0; i < 200; ++i)
    m_Engine.m_vecLog.push_back("A long line of the event log number " + std::to_string(i));
  m_pModule->SendSLG(3, true);
  const CSentList sent = Sent();
  ASSERT_GT(sent.size(), 2u);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_LE(sent[i].second.size(), 1023u);
    if (i + 1 < sent.size()) {
      EXPECT_GT(sent[i].second.size(), 850u);
    }
  }
  EXPECT_EQ(Count(Texts(sent), "SLG "), 201u);
}

TEST_F(LinkModuleTest, SmallChangesOfAValueAreNotReported) {
  m_Engine.m_setParameters.insert("p_a");
  m_Engine.m_Parameters["p_a"] = 1.0005;
  std::map<std::string, double> list{{"p_a", 1.0}};
  m_pModule->SendStationSMON(list, 2);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(m_pModule->IsSubscribedSMON("p_a", 2));
  m_Engine.m_Parameters["p_a"] = 1.002;
  m_pModule->SendStationSMON(list, 2);
  EXPECT_EQ(Sent(), (CSentList{{2, "SMON p_a 1.002;"}}));
  m_Engine.m_Parameters["p_a"] = 1.0025;
  m_pModule->PublishSMON(false);
  EXPECT_TRUE(Sent().empty());
  m_Engine.m_Parameters["p_a"] = 1.004;
  m_pModule->PublishSMON(false);
  EXPECT_EQ(Sent(), (CSentList{{2, "SMON p_a 1.004;"}}));
}

TEST_F(LinkModuleTest, PublishingReportsMovingGaugesAlwaysAndValvesOnlyWhenForced) {
  std::map<std::string, double> list{{"V1", 1.0}, {"G1", 0.0}, {"Unknown", 0.0}};
  m_pModule->SendStationSTO(list, 2);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(TakeRecordedBoxes().empty());  // the unknown name is passed over quietly
  m_Objects.SetState("G1", -1, 42.5f, -1);
  m_Objects.SetStateImmediate("V1", 0);
  m_pModule->PublishSTO(false);
  EXPECT_EQ(Sent(), (CSentList{{2, "STO G1 42.5;"}}));
  m_pModule->PublishSTO(true);
  EXPECT_EQ(Sent(), (CSentList{{2, "STO G1 42.5;STO V1 0;"}}));
}

TEST_F(LinkModuleTest, ChangeReportsLeaveTheObjectsChangeFlagsToTheHost) {
  m_pModule->SendSTO(true, true);
  EXPECT_EQ(Texts(Sent()), "GTO G1 0;GTO SW1 0;GTO V1 1;");
  m_Objects.SetState("V1", 0, 0.0f, -1);
  m_Objects.SetState("G1", -1, 5.0f, -1);
  m_pModule->SendSTO(true, false);
  EXPECT_EQ(Sent(), (CSentList{{1, "STO V1 0;"}}));
  m_pModule->SendSTO(true, false);
  EXPECT_TRUE(Sent().empty());
  // The host still hands the click to the 2D engine.
  std::map<std::string, std::pair<int, float>> changed;
  m_Objects.GetChangedStates(changed);
  EXPECT_EQ(changed.count("V1"), 1u);
}

// A trainee's change at a station that reports to station 1 is neither undone by values station 1
// sent before it learnt of it, nor marked as reported by a complete list, which station 1 only
// answers.
TEST_F(LinkModuleTest, AChangeNotYetReportedIsKeptAndReportedBeforeTheCompleteList) {
  m_Link.m_bRunning = true;
  m_pModule->UpdateLink();
  EXPECT_NE(Texts(Sent()).find("GTO V1 1;"), std::string::npos);
  m_Objects.SetStateImmediate("V1", 0);
  auto applyFromStation1 = [&](CUdpValueTable values) {
    m_pModule->ApplyReceivedLists(1, false, false, &values, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
  };
  applyFromStation1({{"V1", 1.0}, {"SW1", 2.0}});
  EXPECT_EQ(m_Objects.GetStateNo("V1", -1), 0);
  EXPECT_EQ(m_Objects.GetStateNo("SW1", -1), 2);
  m_dNow += 10.5;
  m_pModule->UpdateLink();
  const std::string sSent = Texts(Sent());
  ASSERT_NE(sSent.find("STO V1 0;"), std::string::npos) << sSent;
  EXPECT_LT(sSent.find("STO V1 0;"), sSent.find("GTO V1 0;")) << sSent;
  // Reported, the valve takes station 1's values again.
  applyFromStation1({{"V1", 1.0}});
  EXPECT_EQ(m_Objects.GetStateNo("V1", -1), 1);
}

// A station's list holds what the station holds: the value it asked with, then what its later
// complete lists and its reports carry. It is told of every object away from that value, and once
// more when the object goes back to it.
TEST_F(LinkModuleTest, AStationIsToldOfEveryChangeOfWhatItAskedForAlsoBackToItsOwnValue) {
  auto fromStation4 = [&](bool bGet, CUdpValueTable values) {
    m_pModule->ApplyReceivedLists(4, false, bGet, &values, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
  };
  auto answer = [&] {
    m_pModule->SendStationSTO(m_pModule->m_aStationSTOLists[4], 4);
    return Sent();
  };
  fromStation4(true, {{"V1", 1.0}});
  EXPECT_TRUE(answer().empty());
  m_Objects.SetStateImmediate("V1", 0);
  EXPECT_EQ(answer(), (CSentList{{4, "STO V1 0;"}}));
  EXPECT_EQ(answer(), (CSentList{{4, "STO V1 0;"}}));  // away from the station's value: every call
  m_Objects.SetStateImmediate("V1", 1);                // back to the value the station asked with
  EXPECT_EQ(answer(), (CSentList{{4, "STO V1 1;"}}));
  EXPECT_TRUE(answer().empty());
  // Its next complete list says it holds 0 (a datagram lost on the way).
  fromStation4(true, {{"V1", 0.0}});
  EXPECT_EQ(answer(), (CSentList{{4, "STO V1 1;"}}));
  // Its own report is applied here and is what it holds: nothing to tell it.
  fromStation4(false, {{"V1", 0.0}});
  EXPECT_EQ(m_Objects.GetStateNo("V1", -1), 0);
  EXPECT_TRUE(answer().empty());
}

// A station that answers lists tells each station of a change of a valve or switch it asked for at
// the next tick (its own change or one applied from another station), not only when the station
// asks again.
TEST_F(LinkModuleTest, AChangedValveOrSwitchIsAnsweredAtTheNextTickToTheStationsThatAskedForIt) {
  m_Link.m_iOwnStationNo = 1;
  m_Link.m_bRunning = true;
  auto fromStation = [&](int iStation, bool bGet, CUdpValueTable values) {
    m_pModule->ApplyReceivedLists(iStation, false, bGet, &values, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
  };
  auto tick = [&] {
    m_dNow += 0.1;
    m_pModule->UpdateLink();
    CSentList sto;
    for (const auto& d : Sent())
      if (d.second.rfind("STO ", 0) == 0) sto.push_back(d);
    return sto;
  };
  fromStation(4, true, {{"V1", 1.0}, {"SW1", 0.0}});
  fromStation(5, true, {{"SW1", 0.0}});
  EXPECT_TRUE(tick().empty());
  m_Objects.SetStateImmediate("V1", 0);
  EXPECT_EQ(tick(), (CSentList{{4, "STO V1 0;"}}));
  // Station 5 turns the switch: station 4 learns of it (with the valve still away from its value),
  // station 5 holds it already.
  fromStation(5, false, {{"SW1", 2.0}});
  EXPECT_EQ(tick(), (CSentList{{4, "STO SW1 2;STO V1 0;"}}));
  EXPECT_TRUE(tick().empty());
}

TEST_F(LinkModuleTest, GoingOffLineTellsTheISStationInTwoDatagrams) {
  m_pModule->SendSTO(false, false);
  EXPECT_EQ(Sent(), (CSentList{{0, "S ERS_ONLINE 0.000000;"}, {0, "SMON sERS_ONLINE 0;"}}));
}

TEST_F(LinkModuleTest, EveryStationLearnsOfANewBoxView) {
  CScopedCurrentDir cwd(MakeTempDir());
  std::ofstream("Config.sci") << "";
  CMyD3DApplication app;
  m_pModule->m_pApp = &app;
  std::snprintf(app.m_szCurrentBoxView, sizeof app.m_szCurrentBoxView, "Door_box01");
  m_pModule->SendSBV(2);
  m_pModule->SendSBV(3);
  m_pModule->SendSBV(2);
  EXPECT_EQ(Sent(), (CSentList{{2, "SBV BOX_VIEW_OBJ Door_box01;"}, {3, "SBV BOX_VIEW_OBJ Door_box01;"}}));
  // The slot form remembers a name per slot.
  m_pModule->SendSBV(4, "Pump_box", 1);
  m_pModule->SendSBV(4, "Pump_box", 1);
  m_pModule->SendSBV(4, "", 2);
  EXPECT_EQ(Sent(), (CSentList{{4, "SBV BOX_VIEW_OBJ Pump_box;"}}));
  m_pModule->m_pApp = nullptr;
}

namespace {

// A module whose 2D engine keeps status values.
class CStatusModule : public CVostrel_Module {
 public:
  using CVostrel_Module::CVostrel_Module;
  void CollectStatusValues(std::vector<int>& values) override { values = m_vecStatus; }
  std::vector<int> m_vecStatus;
};

}  // namespace

TEST_F(LinkModuleTest, StatusValuesAreSplitOverDatagramsAndClamped) {
  CStatusModule module(0, "S", "", "", "", "", "", 0, &m_Data);
  module.m_pQDT = &m_Engine;
  module.m_pLink = &m_Link;
  for (int i = 0; i < 130; ++i) module.m_vecStatus.push_back(i == 0 ? 3000000 : (i == 1 ? -1 : 100000));
  module.SendSTAT();
  module.m_pLink = nullptr;
  CSentList toStation0;
  for (const auto& d : Sent())
    if (d.first == 0) toStation0.push_back(d);
  ASSERT_EQ(toStation0.size(), 3u);
  EXPECT_EQ(toStation0[0].second.substr(0, 24), "STAT 0 7FFFFFFF FFFFFC18");
  EXPECT_EQ(toStation0[1].second.substr(0, 7), "STAT 0 ");
  EXPECT_EQ(toStation0[2].second.substr(0, 7), "STAT 1 ");
  size_t nValues = 0;
  for (const auto& d : toStation0) {
    EXPECT_LE(d.second.size(), 1023u);
    EXPECT_EQ(d.second.back(), ';');
    nValues += Count(d.second, " ") - 1;
  }
  EXPECT_EQ(nValues, 130u);
}

// Station 1's refresh is queued for its worker and goes out 10 ms a datagram. A station that
// reports a change of a valve meanwhile must not get the valve's earlier state back from that
// refresh: it would turn the valve back and report the old state as a change of its own. Its report
// counts from when it is received, before the frame applies it.
TEST_F(LinkModuleTest, AQueuedRefreshDoesNotUndoAStationsChangeReportedMeanwhile) {
  for (const bool bAppliedBeforeTheSend : {true, false}) {
    SCOPED_TRACE(bAppliedBeforeTheSend ? "applied" : "received");
    CLoopbackLink station1, station4;
    CRecordingListener received;
    CReceivedListsQueue& toApply = m_pModule->m_ReceivedLists;
    station1.m_Link.m_pSocket->AddListener(&toApply);
    station4.m_Link.m_pSocket->AddListener(&received);
    station1.SetStation(4, station4.Port());
    station4.SetStation(1, station1.Port());
    station1.Start();
    station4.Start();
    station1.m_Link.m_iOwnStationNo = 1;
    station1.m_Link.m_pSocket->m_fnSeconds = [this] { return m_dNow; };
    station1.m_Link.m_bRunning = true;
    m_pModule->m_pLink = &station1.m_Link;
    m_Objects.SetStateImmediate("V1", 1);
    m_dNow += 20.0;

    // Station 4 asks for the valve and the switch and is answered; then it asks for a refresh.
    CUdpValueTable request{{"V1", 1.0}, {"SW1", 0.0}};
    m_pModule->ApplyReceivedLists(4, false, true, &request, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
    m_pModule->UpdateLink();
    m_pModule->ApplyReceivedLists(4, true, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
    m_dNow += 0.1;
    m_pModule->UpdateLink();
    ASSERT_GT(station1.m_Link.QueuedCount(), 0u);
    // Before the worker sends the refresh, the trainee at station 4 closes the valve, and its report
    // comes here.
    station4.SendTo(1, "STO V1 0;");
    ASSERT_TRUE(WaitFor([&] { return toApply.Count() > 0; }));
    if (bAppliedBeforeTheSend) {
      m_pModule->ApplyQueuedLists();
      EXPECT_EQ(m_Objects.GetStateNo("V1", -1), 0);
    }

    station1.m_Link.SendQueued(0);
    station1.SendTo(4, "SBV MARKER 1;");
    std::string sCalls;
    for (const std::string& sCall : received.TakeUntil("MARKER")) sCalls += sCall + "\n";
    EXPECT_EQ(sCalls.find("(no marker)"), std::string::npos) << sCalls;
    EXPECT_EQ(sCalls.find("V1=1"), std::string::npos) << sCalls;
    EXPECT_NE(sCalls.find("SW1=0"), std::string::npos) << sCalls;  // the rest of the refresh goes
    m_pModule->ApplyQueuedLists();
    EXPECT_EQ(m_Objects.GetStateNo("V1", -1), 0);
    m_pModule->m_pLink = nullptr;
  }
}

// Entries taken out of waiting datagrams: only the named objects' entries of that keyword, to that
// station, in datagrams of that keyword alone; a datagram left empty is not sent.
TEST(LinkOutbox, ReportedObjectsAreTakenOutOfTheDatagramsWaitingForAStation) {
  CLoopbackLink sender, station4, station5;
  CRecordingListener received4, received5;
  station4.m_Link.m_pSocket->AddListener(&received4);
  station5.m_Link.m_pSocket->AddListener(&received5);
  sender.SetStation(4, station4.Port());
  sender.SetStation(5, station5.Port());
  station4.SetStation(1, sender.Port());
  station5.SetStation(1, sender.Port());
  sender.Start();
  station4.Start();
  station5.Start();
  CUdpStationLink& link = sender.m_Link;
  link.SendToStation(4, "STO V1 1;");
  link.SendToStation(4, "STO V10 1;STO V1 1;STO SW1 2;");
  link.SendToStation(4, "SBV X 1;STO V1 1;");
  link.SendToStation(5, "STO V1 1;");
  link.DropQueuedEntries(4, "STO", {"V1", "SW1"});
  link.DropQueuedEntries(4, "SUV", {"V10"});
  EXPECT_EQ(link.QueuedCount(), 4u);
  link.SendQueued(0);
  EXPECT_EQ(link.QueuedCount(), 0u);
  sender.SendTo(4, "SBV MARKER 1;");
  sender.SendTo(5, "SBV MARKER 1;");
  EXPECT_EQ(received4.TakeUntil("MARKER"),
            (std::vector<std::string>{"1 STO {V10=1}", "1 SBV {X=1}", "1 STO {V1=1}"}));
  EXPECT_EQ(received5.TakeUntil("MARKER"), (std::vector<std::string>{"1 STO {V1=1}"}));
}
