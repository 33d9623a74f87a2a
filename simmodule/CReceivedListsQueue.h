// CReceivedListsQueue: what the link's I/O thread received, kept for the module to apply on the main thread.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "simmodule/IUdpListListener.h"

// One listener call of the link: the station, the flags and a copy of the one table handed.
struct SReceivedLists {
  int iStation = 0;
  bool bCRREQ = false;
  bool bGet = false;
  std::optional<CUdpValueTable> STO;
  std::optional<CUdpStateTable> SUV;
  std::optional<CUdpStateTable> SBPUV;
  std::optional<CUdpValueTable> S;
  std::optional<CUdpTextTable> SBV;
  std::optional<CUdpValueTable> SMON;
  std::optional<CUdpAlarmTable> SAL;
  std::optional<CUdpStateTable> SBPMON;
  std::optional<CUdpLogTable> SLG;

  // The copy as a listener's record, its tables pointing into this copy.
  SUdpLists Lists();
};

// Listener calls kept at most; when more arrive before the main thread takes them, the oldest
// go (newer values of the same names follow them).
const size_t RECEIVED_LISTS_LIMIT = 4096;

// The module's listener on the link. Scene objects and the 2D engine belong to the host's main
// thread, so the I/O thread only copies what it is handed (and empties the tables, as a listener
// does); the module's frame takes the copies and applies them.
class CReceivedListsQueue : public IUdpListListener {
 public:
  int OnLists(int iStation, bool bCRREQ, bool bGet, CUdpValueTable* pSTO, CUdpStateTable* pSUV,
              CUdpStateTable* pSBPUV, CUdpValueTable* pS, CUdpTextTable* pSBV, CUdpValueTable* pSMON,
              CUdpAlarmTable* pSAL, CUdpStateTable* pSBPMON, CUdpLogTable* pSLG) override;
  // Keeps a copy of the call's tables, which it empties.
  void Keep(const SUdpLists& lists);
  // Every kept call, oldest first; the queue is empty afterwards.
  std::deque<SReceivedLists> Take();
  // Calls kept now, and calls dropped because the queue was full.
  size_t Count() const;
  size_t DroppedCount() const;

  // Called on the I/O thread with each station's report of values (an STO list that is no
  // request), before it is kept.
  std::function<void(int iStation, const CUdpValueTable& table)> m_fnOnReport;

 private:
  mutable std::mutex m_mutex;
  std::deque<SReceivedLists> m_dequeLists;
  size_t m_nDropped = 0;
};
