// Two host processes on the sample installation, linked over 127.0.0.1: a valve turned at one station moves
// at the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "tests/support/ChildProcess.h"
#include "UdpTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A copy of the run folder with this station's program, configuration and stations file.
std::string MakeStationFolder(int iStation, unsigned short usPort1, unsigned short usPort2) {
  const std::string sDir = MakeTempDir() + "/station" + std::to_string(iStation);
  fs::copy(TestRunDir(), sDir, fs::copy_options::recursive);
  fs::copy_file(TOLVEK_STATION_HOST, sDir + "/StationHost", fs::copy_options::overwrite_existing);
  std::ifstream in(sDir + "/Config.sci");
  std::stringstream text;
  text << in.rdbuf();
  std::string sConfig = text.str();
  const std::string sTitle = "sWindowTitle \"Tolvek3D KRV\"";
  const size_t i = sConfig.find(sTitle);
  if (i == std::string::npos) return "";
  sConfig.replace(i, sTitle.size(),
                  "sWindowTitle \"Tolvek3D KRV station " + std::to_string(iStation) +
                      "\"\n    bPlaySounds 0\n    iIntegrationServerVar " + std::to_string(iStation) +
                      "\n    iXStationsNo 2");
  std::ofstream(sDir + "/Config.sci") << sConfig;
  std::ofstream(sDir + "/setup_8Stations.ini")
      << "[IPAddresses]\nStation1_IP_UDPPort=" << usPort1 << "\nStation2_IP_UDPPort=" << usPort2 << "\n";
  return sDir;
}

// Reads lines until one equals sLine; false at the program's end.
bool ReadUntil(CChildProcess& program, const std::string& sLine) {
  for (std::string s = program.ReadLine(); !s.empty(); s = program.ReadLine())
    if (s == sLine) return true;
  return false;
}

}  // namespace

TEST(TwoStations, AValveTurnedAtOneStationMovesAtTheOther) {
  const unsigned short usPort1 = FreeUdpPort(), usPort2 = FreeUdpPort();
  const std::string sServer = MakeStationFolder(1, usPort1, usPort2);
  const std::string sClient = MakeStationFolder(2, usPort1, usPort2);
  ASSERT_FALSE(sServer.empty() || sClient.empty());

  CChildProcess server(sServer + "/StationHost", {}, sServer);
  ASSERT_TRUE(server.Started());
  ASSERT_TRUE(ReadUntil(server, "ready"));
  CChildProcess client(sClient + "/StationHost", {}, sClient);
  ASSERT_TRUE(client.Started());
  ASSERT_TRUE(ReadUntil(client, "ready"));

  // The valve stands open at both stations; the trainee at station 2 closes it.
  client.WriteLine("turn");
  EXPECT_TRUE(ReadUntil(client, "V_SW_08 0"));
  EXPECT_TRUE(ReadUntil(server, "V_SW_08 0"));

  client.WriteLine("quit");
  server.WriteLine("quit");
  EXPECT_EQ(client.Wait(60), 0);
  EXPECT_EQ(server.Wait(60), 0);
}
