// Fuzz target of the stations file "setup_8Stations.ini": the input is the file, read into the station table,
// whose every entry is then made a destination.
#include <cstddef>
#include <cstdint>
#include <string>

#include "simmodule/CUdpStationLink.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string sPath = "setup_8Stations.ini";
  FuzzWriteFile(sPath, pData, nSize);
  CUdpStationLink link;
  link.LoadStationAddressesFrom(sPath);
  for (int iKey = 0; iKey < UDP_STATION_COUNT; ++iKey) link.SetTarget(iKey);
  return 0;
}
