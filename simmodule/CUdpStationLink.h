// CUdpStationLink: the integration link of a module to other stations (so far only its run flag).
#pragma once

#include <atomic>

// The link's worker runs while m_bRunning is set; when it sees the flag cleared it stops, releases
// the link and clears the module's pointer to it.
class CUdpStationLink {
 public:
  std::atomic<bool> m_bRunning{false};
};
