// Fuzz target of the stations file "setup_8Stations.ini": the input is the file, read into the station table,
// whose every entry is then made a destination.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "simmodule/CUdpStationLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string sPath = "setup_8Stations.ini";
  if (FILE* pFile = std::fopen(sPath.c_str(), "wb")) {
    std::fwrite(pData, 1, nSize, pFile);
    std::fclose(pFile);
  }
  CUdpStationLink link;
  link.LoadStationAddressesFrom(sPath);
  for (int iKey = 0; iKey < UDP_STATION_COUNT; ++iKey) link.SetTarget(iKey);
  return 0;
}
