// CUdpStationLink: the station table read from the stations file, and the destinations it gives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "simmodule/CUdpStationLink.h"

namespace {

// A null szFile means no file is written. iKey may be negative; szAddress and iPort are what that
// key's entry must hold after loading.
struct SStationsCase {
  const char* szName;
  const char* szFile;  // null: no file
  int iKey;
  const char* szAddress;
  int iPort;
};

std::ostream& operator<<(std::ostream& os, const SStationsCase& c) { return os << c.szName; }

class StationsFileTest : public ::testing::TestWithParam<SStationsCase> {};

}  // namespace

TEST_P(StationsFileTest, GivesEachKeyItsAddressAndPort) {
  const SStationsCase& c = GetParam();
  // MakeTempDir gives a new folder, so when szFile is null there is no file at this path.
  const std::string sPath = MakeTempDir() + "/setup_8Stations.ini";
  if (c.szFile) std::ofstream(sPath) << c.szFile;
  // This drops message boxes recorded by earlier tests, so only the boxes from this load are
  // counted below.
  TakeRecordedBoxes();
  CUdpStationLink link;
  link.LoadStationAddressesFrom(sPath);
  // The table holds 24 entries whether or not a file was read.
  EXPECT_EQ(link.m_mapStations.size(), 24u);
  EXPECT_EQ(link.m_mapStations[c.iKey].sAddress, c.szAddress);
  EXPECT_EQ(link.m_mapStations[c.iKey].iPort, c.iPort);
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  if (c.szFile) {
    EXPECT_TRUE(boxes.empty());
  } else {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sCaption, "ERROR");
    EXPECT_EQ(boxes[0].sText.find("Error loading PTree file \"setup_8Stations.ini\"  ("), 0u)
        << boxes[0].sText;
  }
}

// Worked cases: without a file, keys 0, 4, 7 and 19 get ports 6050, 6054, 6057 and 6069. A
// non-empty KW418 section wins and makes the loader ignore IPAddresses entirely, while an empty
// one falls back to it. A port of "70a" takes the default, and an address is kept exactly as
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, StationsFileTest,
    ::testing::Values(
        SStationsCase{"NoFileIS", nullptr, 0, "127.0.0.1", 6050},
        SStationsCase{"NoFileStation7", nullptr, 7, "127.0.0.1", 6057},
        SStationsCase{"NoFileColumn3", nullptr, -3, "192.168.1.253", 7051},
        SStationsCase{
            "KW418WinsOverIPAddresses",
            "[IPAddresses]\nStation2_IP_UDPPort=7100\nIS_IP_Port=6200\n[KW418]\nStation2_IP_UDPPort=7000\n",
            2, "127.0.0.1", 7000},
        SStationsCase{"KW418IgnoresIPAddressesEntirely",
                      "[IPAddresses]\nIS_IP_Port=6200\n[KW418]\nStation2_IP_UDPPort=7000\n", 0, "127.0.0.1",
                      6050},
        SStationsCase{"EmptyKW418ReadsIPAddresses", "[KW418]\n[IPAddresses]\nIS_IP_Port=6100\n", 0,
                      "127.0.0.1", 6100},
        SStationsCase{"CommonColumnPort", "[IPAddresses]\nUDPSignalLightColumn_Port=7100\n", -4,
                      "192.168.1.254", 7100},
        SStationsCase{"AddressAsWritten", "[IPAddresses]\nStation19_IP_Address=10.0.0.019\n", 19,
                      "10.0.0.019", 6069},
        SStationsCase{"NonNumericPortTakesTheDefault", "[IPAddresses]\nStation4_IP_UDPPort=70a\n", 4,
                      "127.0.0.1", 6054}),
    [](const ::testing::TestParamInfo<SStationsCase>& info) { return std::string(info.param.szName); });

TEST(StationsFile, ASyntaxErrorIsShownAndEveryEntryTakesItsDefault) {
  const std::string sPath = MakeTempDir() + "/setup_8Stations.ini";
  // The missing "]" is a syntax error: one box is shown, and station 1 keeps its default port 6051
  // instead of 9000.
  std::ofstream(sPath) << "[KW418\nStation1_IP_UDPPort=9000\n";
  TakeRecordedBoxes();
  CUdpStationLink link;
  link.LoadStationAddressesFrom(sPath);
  EXPECT_EQ(TakeRecordedBoxes().size(), 1u);
  EXPECT_EQ(link.m_mapStations[1].iPort, 6051);
}

// A station whose address or port cannot be used is passed over, and said so once.
TEST(StationsFile, AStationWithoutAUsableAddressIsSkippedAndReportedOnce) {
  CUdpStationLink link;
  // Station 5's address does not parse, and station 6's port 70000 is above 65535. Key 12 has no
  // entry, and SetTarget does not add one. That makes three reports, for 5, 6 and 12; station 5 is
  // reported only once although it was tried twice.
  link.m_mapStations[5] = SStationAddress{"not.an.address", 6055};
  link.m_mapStations[6] = SStationAddress{"127.0.0.1", 70000};
  link.m_mapStations[7] = SStationAddress{"127.0.0.1", 6057};
  EXPECT_TRUE(link.SetTarget(7));
  EXPECT_FALSE(link.SetTarget(5));
  EXPECT_FALSE(link.SetTarget(5));
  EXPECT_FALSE(link.SetTarget(6));
  EXPECT_FALSE(link.SetTarget(12));                    // no entry at all
  EXPECT_EQ(link.m_pSocket->m_epTarget.port(), 6057);  // the last good destination stays
  EXPECT_EQ(link.m_Reports.Reports().size(), 3u);
  EXPECT_EQ(link.m_mapStations.count(12), 0u);
}
