// CReceivedListsQueue: what the link's I/O thread received, kept for the module to apply on the main thread.
#include "simmodule/CReceivedListsQueue.h"

#include <utility>

namespace {

// Moves the handed table's entries into the copy, which leaves the handed table empty.
template <class TTable>
void TakeTable(TTable* pTable, std::optional<TTable>& copy) {
  if (!pTable) return;
  copy.emplace();
  copy->swap(*pTable);
}

}  // namespace

int CReceivedListsQueue::OnLists(int iStation, bool bCRREQ, bool bGet, CUdpValueTable* pSTO,
                                 CUdpStateTable* pSUV, CUdpStateTable* pSBPUV, CUdpValueTable* pS,
                                 CUdpTextTable* pSBV, CUdpValueTable* pSMON, CUdpAlarmTable* pSAL,
                                 CUdpStateTable* pSBPMON, CUdpLogTable* pSLG) {
  SReceivedLists lists;
  lists.iStation = iStation;
  lists.bCRREQ = bCRREQ;
  lists.bGet = bGet;
  TakeTable(pSTO, lists.STO);
  TakeTable(pSUV, lists.SUV);
  TakeTable(pSBPUV, lists.SBPUV);
  TakeTable(pS, lists.S);
  TakeTable(pSBV, lists.SBV);
  TakeTable(pSMON, lists.SMON);
  TakeTable(pSAL, lists.SAL);
  TakeTable(pSBPMON, lists.SBPMON);
  TakeTable(pSLG, lists.SLG);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_dequeLists.size() >= RECEIVED_LISTS_LIMIT) {
    m_dequeLists.pop_front();
    ++m_nDropped;
  }
  m_dequeLists.push_back(std::move(lists));
  return 0;
}

std::deque<SReceivedLists> CReceivedListsQueue::Take() {
  std::deque<SReceivedLists> taken;
  std::lock_guard<std::mutex> lock(m_mutex);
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
