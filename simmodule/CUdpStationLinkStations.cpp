// CUdpStationLink: the station table, read from the stations file "setup_8Stations.ini".
#include "simmodule/CUdpStationLink.h"

#include <boost/format.hpp>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "platform/Windows.h"

// GetModuleFileNameA with no module gives the running program's path. A result of 0 is a failure,
// and a result of MAX_PATH or more means the path was cut off, so both give "". Otherwise the path
// is kept up to and including its last slash or backslash, so "C:\sim\app.exe" gives "C:\sim\".
std::string StationsProgramFolder() {
  char szPath[MAX_PATH] = "";
  const DWORD n = GetModuleFileNameA(nullptr, szPath, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "";
  const std::string sPath(szPath, n);
  const size_t iSlash = sPath.find_last_of("/\\");
  return iSlash == std::string::npos ? "" : sPath.substr(0, iSlash + 1);
}

void CUdpStationLink::LoadStationAddresses() {
  // When the folder is "", only the bare file name is passed on, so it is looked up relative to
  // the working directory.
  LoadStationAddressesFrom(StationsProgramFolder() + g_szStationsFileName);
}

void CUdpStationLink::LoadStationAddressesFrom(const std::string& sPath) {
  namespace pt = boost::property_tree;
  pt::ptree tree;
  try {
    pt::read_ini(sPath, tree);
  } catch (const pt::ptree_error& e) {
    const std::string sText =
        (boost::format("Error loading PTree file \"%1%\"  (%2%).\n") % g_szStationsFileName % e.what()).str();
    MessageBoxA(nullptr, sText.c_str(), "ERROR", MB_OK);
    // The tree is emptied so that every lookup below falls back to its default.
    tree.clear();
  }

  const pt::ptree empty;
  auto kw418 = tree.get_child_optional("KW418");
  // A "KW418" section that exists but is empty still falls back to "IPAddresses". With neither
  // section, the empty tree gives every default. Because get_child returns a reference to its
  // default, `empty` must outlive `section`.
  const pt::ptree& section = (kw418 && !kw418->empty()) ? *kw418 : tree.get_child("IPAddresses", empty);
  // Keys are single words: a path separator of the tree never splits them.
  auto text = [&](const std::string& sKey, const char* szDefault) {
    return section.get<std::string>(pt::ptree::path_type(sKey, '\0'), szDefault);
  };
  auto number = [&](const std::string& sKey, int iDefault) {
    // A port text that does not convert to int also yields the default.
    return section.get<int>(pt::ptree::path_type(sKey, '\0'), iDefault);
  };

  static const char* const kColumnDefaults[4] = {"192.168.1.251", "192.168.1.252", "192.168.1.253",
                                                 "192.168.1.254"};
  // Keys -1 to -4 are the columns. Column i takes kColumnDefaults[i - 1], so key -2 defaults to
  // the second address. All four columns read one shared port key.
  for (int i = 1; i <= 4; ++i) {
    SStationAddress& column = m_mapStations[-i];
    column.sAddress = text("UDPSignalLightColumn" + std::to_string(i) + "_IP", kColumnDefaults[i - 1]);
    column.iPort = number("UDPSignalLightColumn_Port", 7051);
  }
  SStationAddress& is = m_mapStations[0];
  is.sAddress = text("IS_IP_Address", "127.0.0.1");
  is.iPort = number("IS_IP_Port", 6050);
  // All 19 stations are filled, whatever the installation's count. A missing port defaults to 6050
  // + n, so station 3 gets 6053. Entries already in the map are overwritten.
  for (int n = 1; n <= 19; ++n) {
    SStationAddress& station = m_mapStations[n];
    station.sAddress = text("Station" + std::to_string(n) + "_IP_Address", "127.0.0.1");
    station.iPort = number("Station" + std::to_string(n) + "_IP_UDPPort", 6050 + n);
  }
}
