// Two host processes on copies of the sample installation, linked over 127.0.0.1 or as master and slave
// through a shared data folder: a valve turned at one station moves at the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/support/ChildProcess.h"
#include "UdpTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Replaces the first sFrom in sText with sTo; false when there is none.
bool ReplaceText(std::string& sText, const std::string& sFrom, const std::string& sTo) {
  const size_t i = sText.find(sFrom);
  if (i == std::string::npos) return false;
  sText.replace(i, sFrom.size(), sTo);
  return true;
}

// A copy of the run folder in sRoot with the station program and its configuration, each pair of
// keys replaced; empty when a key is not in the sample configuration.
std::string MakeStationFolder(const std::string& sRoot, const std::string& sName,
                              const std::vector<std::pair<std::string, std::string>>& keys) {
  const std::string sDir = sRoot + "/" + sName;
  fs::copy(TestRunDir(), sDir, fs::copy_options::recursive);
  fs::copy_file(TOLVEK_STATION_HOST, sDir + "/StationHost", fs::copy_options::overwrite_existing);
  std::ifstream in(sDir + "/Config.sci");
  std::stringstream text;
  text << in.rdbuf();
  std::string sConfig = text.str();
  if (!ReplaceText(sConfig, "sWindowTitle \"Tolvek3D KRV\"", "sWindowTitle \"Tolvek3D KRV " + sName + "\"") ||
      !ReplaceText(sConfig, "bPlaySounds 1", "bPlaySounds 0"))
    return "";
  for (const auto& key : keys)
    if (!ReplaceText(sConfig, key.first, key.second)) return "";
  std::ofstream(sDir + "/Config.sci") << sConfig;
  return sDir;
}

// A station of the integration link with its stations file.
std::string MakeLinkStationFolder(int iStation, unsigned short usPort1, unsigned short usPort2) {
  const std::string sDir =
      MakeStationFolder(MakeTempDir(), "station" + std::to_string(iStation),
                        {{"iMasterSlaveInstr 0", "iMasterSlaveInstr 0\n    iIntegrationServerVar " +
                                                     std::to_string(iStation) + "\n    iXStationsNo 2"}});
  if (sDir.empty()) return "";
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
  const std::string sServer = MakeLinkStationFolder(1, usPort1, usPort2);
  const std::string sClient = MakeLinkStationFolder(2, usPort1, usPort2);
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

// A master and its slave, each on its own copy of the installation, share one data folder: the
// slave takes the master's table from the files the master publishes there.
TEST(TwoStations, AValveTurnedAtTheMasterReachesItsSlave) {
  const std::string sRoot = MakeTempDir();
  const std::string sData = sRoot + "/Data";
  fs::create_directory(sData);
  const std::string sMaster = MakeStationFolder(
      sRoot, "master",
      {{"iMasterSlaveInstr 0", "iMasterSlaveInstr 150"}, {"iSlavesCount 0", "iSlavesCount 1"}});
  const std::string sSlave =
      MakeStationFolder(sRoot, "slave", {{"iMasterSlaveInstr 0", "iMasterSlaveInstr 1"}});
  ASSERT_FALSE(sMaster.empty() || sSlave.empty());
  for (const std::string& sDir : {sMaster, sSlave}) {
    fs::remove_all(sDir + "/Data");
    fs::create_directory_symlink(sData, sDir + "/Data");
  }

  CChildProcess master(sMaster + "/StationHost", {}, sMaster);
  ASSERT_TRUE(master.Started());
  ASSERT_TRUE(ReadUntil(master, "ready"));
  CChildProcess slave(sSlave + "/StationHost", {}, sSlave);
  ASSERT_TRUE(slave.Started());
  ASSERT_TRUE(ReadUntil(slave, "ready"));

  // The valve stands open at both stations; the trainee at the master closes it.
  master.WriteLine("turn");
  EXPECT_TRUE(ReadUntil(master, "V_SW_08 0"));
  EXPECT_TRUE(ReadUntil(slave, "V_SW_08 0"));
  EXPECT_TRUE(fs::is_directory(sData + "/KRV/SLAVE_01"));

  slave.WriteLine("quit");
  master.WriteLine("quit");
  EXPECT_EQ(slave.Wait(60), 0);
  EXPECT_EQ(master.Wait(60), 0);
}
