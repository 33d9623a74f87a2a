// CSimModule_BoostIntegrationUDP: what a station sent, applied to the scene, the 2D engine and the stations'
// lists.
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scene/CERCScreen.h"
#include "scene/CRoom.h"
#include "LinkModuleFixture.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST_F(LinkModuleTest, ARefreshRequestOnlySetsItsFlag) {
  m_pModule->ApplyReceivedLists(3, true, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_TRUE(m_Link.m_bCRREQReceived);
  EXPECT_TRUE(m_Engine.m_Sets.empty());
}

TEST_F(LinkModuleTest, AnEmptyBoxViewKeepsTheOneReceivedBefore) {
  CUdpTextTable views{{"BOX_VIEW_OBJ", "Door_box01"}};
  m_pModule->ApplyReceivedLists(3, false, false, nullptr, nullptr, nullptr, nullptr, &views, nullptr, nullptr,
                                nullptr, nullptr);
  views = {{"BOX_VIEW_OBJ", ""}};
  m_pModule->ApplyReceivedLists(3, false, false, nullptr, nullptr, nullptr, nullptr, &views, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_EQ(m_Link.m_sReceivedBoxView, "Door_box01");
  EXPECT_TRUE(views.empty());
}

TEST_F(LinkModuleTest, RequestsFillTheStationsListsAndAnEmptyOneAsksForARefresh) {
  CUdpValueTable empty;
  m_pModule->ApplyReceivedLists(4, false, true, &empty, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_TRUE(m_Link.m_pSocket->m_abCRREQRequested[4]);
  EXPECT_TRUE(m_pModule->m_aStationSTOLists[4].empty());
  CUdpValueTable request{{"V1", 1.0}, {"G1", kNaN}};
  m_pModule->ApplyReceivedLists(4, false, true, &request, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
  // A later request gives the value the station holds now.
  request = {{"V1", 0.0}};
  m_pModule->ApplyReceivedLists(4, false, true, &request, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
  EXPECT_EQ(m_pModule->m_aStationSTOLists[4], (std::map<std::string, double>{{"V1", 0.0}}));
  // A station's list takes no more names than its limit.
  CUdpValueTable many;
  for (size_t i = 0; i < UDP_STATION_LIST_LIMIT + 100; ++i) many["n" + std::to_string(i)] = 0.0;
  m_pModule->ApplyReceivedLists(5, false, true, &many, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_EQ(m_pModule->m_aStationSTOLists[5].size(), UDP_STATION_LIST_LIMIT);
}

TEST_F(LinkModuleTest, ValveAndSwitchStatesOutsideTheirTableAndNonFiniteValuesAreDropped) {
  CUdpValueTable values{{"V1", 5.0}, {"SW1", 2.0}, {"G1", kNaN}, {"Nowhere", 1.0}};
  m_pModule->ApplyReceivedLists(1, false, false, &values, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
  EXPECT_EQ(m_Objects.GetStateNo("V1", -1), 1);
  EXPECT_EQ(m_Objects.GetStateNo("SW1", -1), 2);
  EXPECT_EQ(m_Objects.GetStateValue("G1", -1), 0.0f);
  values = {{"V1", 0.0}, {"SW1", -1.0}, {"G1", 1e300}};
  m_pModule->ApplyReceivedLists(1, false, false, &values, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
  EXPECT_EQ(m_Objects.GetStateNo("V1", -1), 0);
  EXPECT_EQ(m_Objects.GetStateNo("SW1", -1), 2);
  EXPECT_EQ(m_Objects.GetStateValue("G1", -1), std::numeric_limits<float>::max());
  // Names the scene does not know raise no box and leave the clipboard alone.
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(LinkModuleTest, MonitorValuesBecomeStatesOrParameters) {
  m_Engine.m_setParameters.insert("p_par");
  CUdpValueTable values{{"s_whole", 3.0}, {"s_half", 3.5}, {"p_par", 3.0}, {"s_nan", kNaN}, {"s_big", 1e12}};
  m_pModule->ApplyReceivedLists(1, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                nullptr, nullptr, nullptr);
  EXPECT_EQ(m_Engine.m_Sets,
            (std::vector<std::string>{"SP p_par 3.000000 100", "SP s_big 1000000000000.000000 100",
                                      "SP s_half 3.500000 100", "SS s_whole 3 1000"}));
}

TEST_F(LinkModuleTest, ButtonEventsPressOrSetSilently) {
  CUdpStateTable events{{"bt_a", 10}, {"bt_b", 9}, {"bt_c", 12}, {"bt_d", -1}};
  m_pModule->ApplyReceivedLists(1, false, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                &events, nullptr);
  EXPECT_EQ(m_Engine.m_Sets, (std::vector<std::string>{"PRESS bt_a", "SS bt_b 9 0010"}));
  // Without a 2D engine nothing is applied.
  m_Engine.m_iStates = 0;
  m_Engine.m_Sets.clear();
  events = {{"bt_a", 10}};
  m_pModule->ApplyReceivedLists(1, false, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                &events, nullptr);
  EXPECT_TRUE(m_Engine.m_Sets.empty());
  EXPECT_TRUE(events.empty());
}

TEST_F(LinkModuleTest, AUVButtonPressedFromAStationGoesUpATenthOfASecondLater) {
  CUdpStateTable presses{{"B1", 1}, {"L1", 0}};
  m_pModule->ApplyReceivedLists(1, false, true, nullptr, nullptr, &presses, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
  EXPECT_EQ(m_UV.GetButtonPressState("B1"), 1);
  m_dNow += 0.05;
  m_pModule->UpdateLink();
  EXPECT_EQ(m_UV.GetButtonPressState("B1"), 1);
  m_dNow += 0.06;
  m_pModule->UpdateLink();
  EXPECT_NE(m_UV.GetButtonPressState("B1"), 1);
}

TEST_F(LinkModuleTest, AlarmsWithinTheListAreKeptAndHandedOnWhole) {
  CUdpAlarmTable alarms;
  SAlarmEntry e{};
  std::snprintf(e.szName, sizeof e.szName, "Low pressure");
  e.bActive = true;
  alarms[5] = e;
  alarms[40] = e;
  alarms[-1] = e;
  m_pModule->ApplyReceivedLists(1, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                &alarms, nullptr, nullptr);
  EXPECT_EQ(m_Engine.m_iSetAlarms, 1);
  EXPECT_STREQ(m_Engine.m_aSetAlarms[5].szName, "Low pressure");
  EXPECT_STREQ(m_Engine.m_aSetAlarms[4].szName, "");
  CUdpAlarmTable request{{1, e}};
  m_pModule->ApplyReceivedLists(6, false, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                &request, nullptr, nullptr);
  EXPECT_TRUE(m_pModule->m_abListRequested[6]);
}

TEST_F(LinkModuleTest, ALogWithLine0ReplacesTheKeptLogOthersExtendIt) {
  auto apply = [&](std::initializer_list<int> indexes) {
    CUdpLogTable lines;
    for (int i : indexes) {
      SLogListEntry line{};
      std::snprintf(line.szText, sizeof line.szText, "line %d", i);
      lines[i] = line;
    }
    m_pModule->ApplyReceivedLists(1, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, &lines);
    std::vector<int> kept;
    for (const SLogListElement& e : m_Engine.m_SetLog) kept.push_back(e.first);
    return kept;
  };
  EXPECT_EQ(apply({0, 1, 2, 3}), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(apply({4, 5, -2, UDP_LOG_INDEX_LIMIT}), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(apply({0, 1}), (std::vector<int>{0, 1}));
  EXPECT_EQ(m_Engine.m_iClearLog, 2);
}

namespace {

// Datagrams reach the module as from the link: read by the dispatcher from a peer (the IS entry and
// stations 1 to 7 here), queued, and applied in the module's frame.
class LinkDatagramTest : public LinkModuleTest {
 protected:
  LinkDatagramTest() {
    for (int i = 0; i <= 7; ++i) m_Link.m_mapStations[i] = SStationAddress{"127.0.0.1", 7000 + i};
    m_Link.m_pSocket->m_iLastStation = 7;
    m_Link.m_pSocket->AddListener(&m_pModule->m_ReceivedLists);
    m_Link.m_bRunning = true;
  }
  void Receive(int iStation, const std::string& sText) {
    m_Link.m_pSocket->HandleDatagram(sText.c_str(), sText.size() + 1, "127.0.0.1", 7000 + iStation);
  }
  // The names the 2D engine holds.
  size_t EngineNames() {
    std::set<std::string> names;
    for (const auto& e : m_Engine.m_States) names.insert(e.first);
    for (const auto& e : m_Engine.m_Parameters) names.insert(e.first);
    return names.size();
  }
  std::vector<std::string> Reports(const char* szWith) {
    std::vector<std::string> found;
    for (const std::string& s : m_Link.m_Reports.Reports())
      if (s.find(szWith) != std::string::npos) found.push_back(s);
    return found;
  }
};

}  // namespace

TEST_F(LinkDatagramTest, AClearForTheSendersOwnKeyDropsItsSubscriptionsAndIsNeverAName) {
  m_Engine.m_Parameters["p_a"] = 1.0;
  Receive(3, "GMON p_a 0;");
  m_pModule->ApplyQueuedLists();
  m_pModule->SendStationSMON(m_pModule->m_aStationSMONLists[3], 3);
  ASSERT_TRUE(m_pModule->IsSubscribedSMON("p_a", 3));

  // A CLEAR for another key, for none, or without a whole number drops nothing and is no name.
  for (const char* szClear :
       {"GMON CLEAR 4;", "GMON CLEAR -1;", "GMON CLEAR x;", "GMON CLEAR 3.5;", "GMON CLEAR 3x;"}) {
    Receive(3, szClear);
    m_pModule->ApplyQueuedLists();
    EXPECT_TRUE(m_pModule->IsSubscribedSMON("p_a", 3)) << szClear;
    EXPECT_EQ(m_pModule->m_aStationSMONLists[3].count("CLEAR"), 0u) << szClear;
  }
  // The IS entry's key is 0: a CLEAR whose text reads as 0 is still none of its own.
  Receive(0, "GMON p_a 0;");
  m_pModule->ApplyQueuedLists();
  m_pModule->SendStationSMON(m_pModule->m_aStationSMONLists[0], 0);
  Receive(0, "GMON CLEAR x;");
  m_pModule->ApplyQueuedLists();
  EXPECT_TRUE(m_pModule->IsSubscribedSMON("p_a", 0));

  Receive(3, "GMON CLEAR 3;GMON p_b 0;");
  m_pModule->ApplyQueuedLists();
  EXPECT_FALSE(m_pModule->IsSubscribedSMON("p_a", 3));
  EXPECT_EQ(m_pModule->m_aStationSMONLists[3], (std::map<std::string, double>{{"p_a", 0.0}, {"p_b", 0.0}}));
  EXPECT_EQ(m_Engine.m_States.count("CLEAR") + m_Engine.m_Parameters.count("CLEAR"), 0u);
}

// A burst of names the 2D engine does not know (200 datagrams of 59 names) creates no more than a
// station's share, says so once, and the valid datagram that follows it is applied in the same
// frame. Stations together stop at the common limit; button events and requests count alike.
TEST_F(LinkDatagramTest, NewNamesFromStationsAreCappedAndReportedOnce) {
  m_Engine.m_States["s_known"] = 0;
  m_Engine.m_Sets.clear();
  int iName = 0;
  auto burst = [&](int iStation, const char* szForm, int iDatagrams) {
    for (int d = 0; d < iDatagrams; ++d) {
      std::string sText;
      for (int i = 0; i < 59; ++i) sText += std::string(szForm) + " zz" + std::to_string(iName++) + " 1;";
      Receive(iStation, sText);
    }
  };
  burst(3, "SMON", 200);
  Receive(3, "SMON s_known 5;");
  m_pModule->UpdateLink();
  EXPECT_EQ(m_Engine.m_States["s_known"], 5);
  EXPECT_EQ(EngineNames(), 1u + UDP_STATION_NEW_NAMES_LIMIT);
  EXPECT_EQ(Reports("station 3 sent more than").size(), 1u);

  // Known names still pass; each other station has its share, until all have spent the common one.
  burst(4, "SBPMON", 10);
  burst(5, "GMON", 10);
  burst(6, "SMON", 10);
  burst(7, "SMON", 10);
  Receive(7, "SMON s_known 6;");
  m_dNow += 1.0;
  m_pModule->UpdateLink();  // applied, and the requests answered: their names are read, so created
  EXPECT_EQ(m_Engine.m_States["s_known"], 6);
  EXPECT_EQ(m_pModule->m_aStationSMONLists[5].size(), static_cast<size_t>(UDP_STATION_NEW_NAMES_LIMIT));
  EXPECT_EQ(EngineNames(), 1u + UDP_NEW_NAMES_LIMIT);
  EXPECT_EQ(Reports("sent more than").size(), 5u);  // stations 3 to 6, and all stations
  EXPECT_EQ(Reports("the stations sent more than").size(), 1u);
}

namespace {

// A console screen without devices, whose text box shows szShown and whose gauge shows szOwn.
std::unique_ptr<CERCScreen> ScreenShowing(const char* szShown, const char* szOwn) {
  auto pScreen = std::make_unique<CERCScreen>(
      nullptr, nullptr, nullptr, nullptr, "", CLCDFontDescription(), CLCDFontDescription(),
      CLCDFontDescription(), CLCDFontDescription(), 0, "", 0, false, 100, 100, -1, -1, -1, -1, nullptr, 0, 0);
  pScreen->AddScreenTextBox(szShown, "", 0, "%.1f", 0, 0, 50, 1, 0, 1.0, 0, 1);
  pScreen->AddScreenGauge(szOwn, 0, 100, 0, 20, 50, 10, 1, 1, 2, 0, false, -1, -1, 0, 100, 0);
  return pScreen;
}

}  // namespace

// The GMON request names what the rooms' console screens show, with the values this station holds.
TEST_F(LinkModuleTest, TheRoomsScreensGiveTheirNamesAndTheLowerRoomsValue) {
  std::vector<CRoom> rooms(ROOMS_COUNT);
  std::unique_ptr<CERCScreen> apScreens[] = {ScreenShowing("p_shared", "p_room3"),
                                             ScreenShowing("p_shared", "p_room7"),
                                             ScreenShowing("p_far", "p_far")};
  rooms[3].pERCScreen = apScreens[0].get();
  rooms[7].pERCScreen = apScreens[1].get();
  rooms[55].pERCScreen = apScreens[2].get();  // beyond the first 50 rooms
  m_Data.pRooms = rooms.data();
  CVostrel_Module module(0, "S", "", "", "", "", "", 0, &m_Data);
  m_Engine.m_iStates = 10;
  m_Engine.m_Parameters = {{"p_shared", 2.5}, {"p_room3", 1.0}, {"p_room7", 4.0}};
  std::map<std::string, double> names{{"p_room7", 5.0}};
  module.MergeRoomMaps(names, &m_Engine);
  EXPECT_EQ(names, (std::map<std::string, double>{{"p_room3", 1.0}, {"p_room7", 5.0}, {"p_shared", 2.5}}));

  // Sent to station 1 after the CLEAR of this station's requests.
  module.m_pQDT = &m_Engine;
  module.m_pLink = &m_Link;
  module.SendGMON(true, false);
  module.m_pLink = nullptr;
  const CSentList sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0],
            CSentList::value_type(1, "GMON CLEAR 2;GMON p_room3 1;GMON p_room7 4;GMON p_shared 2.5;"));
}
