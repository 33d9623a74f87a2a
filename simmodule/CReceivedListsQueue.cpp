// CReceivedListsQueue: what the link's I/O thread received, kept for the module to apply on the main thread.
#include "simmodule/CReceivedListsQueue.h"

#include <utility>

namespace {

// Moves the handed table's entries into the copy, which leaves the handed table empty.
template <class TTable>
void TakeTable(TTable* pTable, std::optional<TTable>& copy) {
  // A null table leaves the copy unset, so Lists later hands null for it just as the link did. The
  // copy is built first because swap needs a table to exchange with.
  if (!pTable) return;
  copy.emplace();
  copy->swap(*pTable);
}

template <class TTable>
TTable* Point(std::optional<TTable>& copy) {
  return copy ? &*copy : nullptr;
}

}  // namespace

// The pointers lead into this object's own tables, so they are valid only while this object lives.
SUdpLists SReceivedLists::Lists() {
  return SUdpLists{iStation, bCRREQ,     bGet,        Point(STO), Point(SUV),    Point(SBPUV),
                   Point(S), Point(SBV), Point(SMON), Point(SAL), Point(SBPMON), Point(SLG)};
}

int CReceivedListsQueue::OnLists(int iStation, bool bCRREQ, bool bGet, CUdpValueTable* pSTO,
                                 CUdpStateTable* pSUV, CUdpStateTable* pSBPUV, CUdpValueTable* pS,
                                 CUdpTextTable* pSBV, CUdpValueTable* pSMON, CUdpAlarmTable* pSAL,
                                 CUdpStateTable* pSBPMON, CUdpLogTable* pSLG) {
  // The report hook runs before Keep because Keep empties the handed tables.
  if (pSTO && !bGet && m_fnOnReport) m_fnOnReport(iStation, *pSTO);
  Keep(MakeUdpLists(iStation, bCRREQ, bGet, pSTO, pSUV, pSBPUV, pS, pSBV, pSMON, pSAL, pSBPMON, pSLG));
  return 0;
}

void CReceivedListsQueue::Keep(const SUdpLists& handed) {
  SReceivedLists lists;
  lists.iStation = handed.iStation;
  lists.bCRREQ = handed.bCRREQ;
  lists.bGet = handed.bGet;
  TakeTable(handed.pSTO, lists.STO);
  TakeTable(handed.pSUV, lists.SUV);
  TakeTable(handed.pSBPUV, lists.SBPUV);
  TakeTable(handed.pS, lists.S);
  TakeTable(handed.pSBV, lists.SBV);
  TakeTable(handed.pSMON, lists.SMON);
  TakeTable(handed.pSAL, lists.SAL);
  TakeTable(handed.pSBPMON, lists.SBPMON);
  TakeTable(handed.pSLG, lists.SLG);
  // The tables are taken before locking, so the lock covers only the queue change.
  std::lock_guard<std::mutex> lock(m_mutex);
  // With 4096 calls kept, a new call drops the oldest and counts it; the size stays 4096.
  if (m_dequeLists.size() >= RECEIVED_LISTS_LIMIT) {
    m_dequeLists.pop_front();
    ++m_nDropped;
  }
  m_dequeLists.push_back(std::move(lists));
}

std::deque<SReceivedLists> CReceivedListsQueue::Take() {
  std::deque<SReceivedLists> taken;
  std::lock_guard<std::mutex> lock(m_mutex);
  // Swapping under the lock lets the main thread apply the calls unlocked while the I/O thread
  // keeps adding.
  taken.swap(m_dequeLists);
  return taken;
}

size_t CReceivedListsQueue::DroppedCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nDropped;
}

size_t CReceivedListsQueue::Count() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dequeLists.size();
}
