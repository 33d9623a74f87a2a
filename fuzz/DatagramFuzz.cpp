// Fuzz target of the integration link's receive side: the input is one datagram from a known station, read
// into the tables and handed to a listener that empties them.
#include <cstddef>
#include <cstdint>

#include "simmodule/CReceivedListsQueue.h"
#include "simmodule/CUdpStationLink.h"

namespace {
CUdpStationLink* g_pLink = nullptr;
CReceivedListsQueue* g_pQueue = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (!g_pLink) {
    g_pLink = new CUdpStationLink();
    g_pLink->m_mapStations[3] = SStationAddress{"127.0.0.1", 6053};
    g_pLink->m_pSocket->m_iLastStation = 3;
    g_pQueue = new CReceivedListsQueue();
    g_pLink->m_pSocket->AddListener(g_pQueue);
  }
  g_pLink->m_pSocket->HandleDatagram(reinterpret_cast<const char*>(pData), nSize, "127.0.0.1", 6053);
  g_pQueue->Take();
  return 0;
}
