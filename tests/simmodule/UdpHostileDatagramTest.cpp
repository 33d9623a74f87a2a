// CUdpStationSocket: hostile datagrams read without overrun, each giving no more than its complete entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UdpTestSupport.h"

namespace {

// The bytes are a std::string so that they may hold NUL and bytes above 127; calls lists the
// listener's lines in order, and an empty list means the listener hears nothing before the marker.
struct SHostileCase {
  const char* szName;
  std::string sBytes;
  std::vector<std::string> calls;
};

std::ostream& operator<<(std::ostream& os, const SHostileCase& c) { return os << c.szName; }

std::string Repeat(const std::string& s, size_t n) {
  std::string sOut;
  for (size_t i = 0; i < n; ++i) sOut += s;
  return sOut;
}

class HostileDatagramTest : public ::testing::TestWithParam<SHostileCase> {
 protected:
  HostileDatagramTest() {
    m_Link.m_mapStations[3] = SStationAddress{"127.0.0.1", 5003};
    m_Link.m_pSocket->m_iLastStation = 3;
    m_Link.m_pSocket->AddListener(&m_Listener);
  }
  // Hands the bytes to the dispatcher as a datagram of station 3, then the marker.
  std::vector<std::string> Receive(const std::string& sBytes) {
    m_Link.m_pSocket->HandleDatagram(sBytes.data(), sBytes.size(), "127.0.0.1", 5003);
    const std::string sMarker = "CRREQ 0 0;";
    // The size counts the marker's terminating NUL as well.
    m_Link.m_pSocket->HandleDatagram(sMarker.data(), sMarker.size() + 1, "127.0.0.1", 5003);
    return m_Listener.TakeUntil("CRREQ");
  }

  CUdpStationLink m_Link;
  CRecordingListener m_Listener;
};

}  // namespace

TEST_P(HostileDatagramTest, ReadsOnlyCompleteEntriesWithinTheBytesReceived) {
  EXPECT_EQ(Receive(GetParam().sBytes), GetParam().calls);
}

// Worked cases: 128 copies of "STO v 1;" fill exactly 1024 bytes, so "STO w 2;" lies past the
// buffer and is lost, and the repeated v collapses into one entry. The log kinds 300 and -1 are
// printed from unsigned chars as 44 and 255, hence "44255". An index past int range reads as
// 2147483647. Alarm and log texts keep 60 characters, and the alarm time keeps 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileDatagramTest,
    ::testing::Values(
        SHostileCase{"ButtonEventWithoutValueAtTheEnd", "SBPMON x;", {}},
        SHostileCase{"BoxViewWithoutArguments", "SBV;", {}},
        SHostileCase{"BoxViewWithoutValueAtTheVeryEnd", "SBV BOX_VIEW_OBJ", {}},
        SHostileCase{"AlarmCutShort", "SAL 1^", {}},
        SHostileCase{"AlarmFieldsDoNotRunIntoTheNextEntry", "SAL 1^a^b^0;SMON p 1;", {"3 SMON {p=1}"}},
        SHostileCase{"LongAlarmTextAndTimeAreCut",
                     "SAL 4^" + std::string(300, 'A') + "^" + std::string(50, '9') + "^1^1;",
                     {"3 SAL {4:" + std::string(60, 'A') + "|99999999|11 }"}},
        SHostileCase{"LongLogTextIsCut",
                     "SLG 7^" + std::string(100, 'L') + "^10:00:00^300^-1;",
                     {"3 SLG {7:" + std::string(60, 'L') + "|10:00:00|44255 }"}},
        SHostileCase{"FullBufferWithoutNul", "SMON a 1;" + std::string(1024 - 9, 'x'), {"3 SMON {a=1}"}},
        SHostileCase{"MoreBytesThanTheBufferAreCut",
                     Repeat("STO v 1;", 128) + "STO w 2;" + std::string(500, ' '),
                     {"3 STO {v=1}"}},
        SHostileCase{"TextEndsAtAnEmbeddedNul", std::string("SMON a 1;\0SMON b 2;", 19), {"3 SMON {a=1}"}},
        SHostileCase{"HugeIndexIsClamped", "SAL 99999999999^t^t^1^1;", {"3 SAL {2147483647:t|t|11 }"}},
        SHostileCase{"OverflowingNumbers",
                     "STO v 1e999;SUV u 99999999999;",
                     {"3 STO {v=inf}", "3 SUV {u=2147483647}"}},
        SHostileCase{"OnlyDelimiters", ";;;;^^^^    ;  ; ^;", {}},
        SHostileCase{
            "LongName", "STO " + std::string(900, 'n') + " 1;", {"3 STO {" + std::string(900, 'n') + "=1}"}},
        SHostileCase{"BinaryBytes", std::string("\x01\xff\x80 STO\t1;\x7f", 12), {}}),
    [](const ::testing::TestParamInfo<SHostileCase>& info) { return std::string(info.param.szName); });

TEST_F(HostileDatagramTest, GEntriesAreAnsweredWithinOneDatagram) {
  // Each answer "R a 123456789.500000;" is 21 bytes, so 250 of them would be about 5250 bytes; the
  // reply must still fit in 1023. The expected prefix shows that "G nothing" adds no answer before
  // the first one for a.
  const std::string sBytes = "S a 123456789.5;G nothing;" + Repeat("G a;", 250);
  m_Link.m_pSocket->HandleDatagram(sBytes.data(), sBytes.size(), "127.0.0.1", 5003);
  EXPECT_LE(m_Link.m_pSocket->m_sReply.size(), 1023u);
  EXPECT_EQ(m_Link.m_pSocket->m_sReply.substr(0, 22), "R a 123456789.500000;R");
}

// Stations 1 to 3 are the installation's: station 7's entry (its default address, as the stations
// file gives every key) makes it no peer.
TEST_F(HostileDatagramTest, ASenderThatIsNoStationIsIgnored) {
  // Each of the three datagrams misses in a different way: the wrong port for station 3, the
  // address written differently from the entry, and the port of station 7, which lies past the
  // last station, 3. The empty result of Receive shows that none of them reached the listener.
  m_Link.m_mapStations[7] = SStationAddress{"127.0.0.1", 6057};
  m_Link.m_pSocket->HandleDatagram("SMON a 1;", 10, "127.0.0.1", 5004);
  m_Link.m_pSocket->HandleDatagram("SMON a 1;", 10, "127.0.0.01", 5003);
  m_Link.m_pSocket->HandleDatagram("SMON a 1;", 10, "127.0.0.1", 6057);
  EXPECT_EQ(Receive("PING 0 0;"), std::vector<std::string>{});
}
