// CSimModule_BoostIntegrationUDP: applying what stations sent, their requests, and the names of the rooms'
// screens.
#include "simmodule/CSimModule_BoostIntegrationUDP.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "shared/CQtDataTable_Interface.h"
#include "scene/CERCScreen.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "scene/MyTransformObjectEnums.h"
#include "simmodule/CUdpStationLink.h"
#include "simmodule/UdpText.h"

namespace {

// Rooms whose console screens are asked for their names.
const int kScreenRooms = 50;

bool IsStation(int iStation) { return iStation >= 0 && iStation < UDP_STATION_COUNT; }

// The first transform object of that name, found without the container's not-found report: names
// that come from a station need not exist here.
CMyTransformObject* FindQuietly(CMyTransformObjectContainter* pObjects, const std::string& sName) {
  for (CMyTransformObject* p = pObjects->m_pFirst; p; p = p->m_pNext)
    if (sName == p->sJointName) return p;
  return nullptr;
}

// Adds the entries of a request to a station's list; names already there keep their value, and
// the list takes no more names than its limit, and no name that fnAdmit refuses. Non-finite
// values are left out.
template <class TTable, class TList, class TAdmit>
void AddToList(const TTable& table, TList& list, TAdmit fnAdmit) {
  for (const auto& entry : table) {
    if (!std::isfinite(static_cast<double>(entry.second)) || list.count(entry.first)) continue;
    if (list.size() >= UDP_STATION_LIST_LIMIT || !fnAdmit(entry.first)) continue;
    list.emplace(entry.first, entry.second);
  }
}

template <class TTable, class TList>
void AddToList(const TTable& table, TList& list) {
  AddToList(table, list, [](const std::string&) { return true; });
}

}  // namespace

void CSimModule_BoostIntegrationUDP::ApplyQueuedLists() {
  for (SReceivedLists& received : m_ReceivedLists.Take()) ApplyLists(received.Lists());
}

bool CSimModule_BoostIntegrationUDP::AdmitStationName(const char* szName, int iStation) {
  if (!m_pQDT || !IsStation(iStation)) return false;
  if (m_pQDT->Exists(szName)) return true;
  const bool bStationSpent = m_aiNewNames[iStation] >= UDP_STATION_NEW_NAMES_LIMIT;
  if (bStationSpent || m_iNewNames >= UDP_NEW_NAMES_LIMIT) {
    if (CUdpStationLink* pLink = m_pLink.load()) {
      const std::string sStation = std::to_string(iStation);
      if (bStationSpent)
        pLink->m_Reports.ReportOnce(
            "names:" + sStation, "station " + sStation + " sent more than " +
                                     std::to_string(UDP_STATION_NEW_NAMES_LIMIT) +
                                     " names the 2D engine does not know; its further new names are dropped");
      else
        pLink->m_Reports.ReportOnce("names", "the stations sent more than " +
                                                 std::to_string(UDP_NEW_NAMES_LIMIT) +
                                                 " names the 2D engine does not know; further new names are "
                                                 "dropped");
    }
    return false;
  }
  ++m_aiNewNames[iStation];
  ++m_iNewNames;
  return true;
}

int CSimModule_BoostIntegrationUDP::ApplyReceivedLists(int iStation, bool bCRREQ, bool bGet,
                                                       CUdpValueTable* pSTO, CUdpStateTable* pSUV,
                                                       CUdpStateTable* pSBPUV, CUdpValueTable* pS,
                                                       CUdpTextTable* pSBV, CUdpValueTable* pSMON,
                                                       CUdpAlarmTable* pSAL, CUdpStateTable* pSBPMON,
                                                       CUdpLogTable* pSLG) {
  return ApplyLists(
      MakeUdpLists(iStation, bCRREQ, bGet, pSTO, pSUV, pSBPUV, pS, pSBV, pSMON, pSAL, pSBPMON, pSLG));
}

template <class TTable>
void CSimModule_BoostIntegrationUDP::ApplyList(
    TTable* pTable, void (CSimModule_BoostIntegrationUDP::*fnApply)(TTable&, const SUdpLists&),
    const SUdpLists& lists) {
  if (!pTable) return;
  if (fnApply) (this->*fnApply)(*pTable, lists);
  pTable->clear();  // every table handed is emptied
}

int CSimModule_BoostIntegrationUDP::ApplyLists(const SUdpLists& lists) {
  if (!IsStation(lists.iStation)) return 0;
  if (lists.bCRREQ) {
    if (CUdpStationLink* pLink = m_pLink.load()) pLink->m_bCRREQReceived = true;
    return 0;
  }
  ApplyList<CUdpValueTable>(lists.pS, nullptr, lists);  // S values are not applied
  ApplyList(lists.pSBV, &CSimModule_BoostIntegrationUDP::ApplySBV, lists);
  ApplyList(lists.pSTO, &CSimModule_BoostIntegrationUDP::ApplySTO, lists);
  ApplyList(lists.pSUV, &CSimModule_BoostIntegrationUDP::ApplySUV, lists);
  ApplyList(lists.pSMON, &CSimModule_BoostIntegrationUDP::ApplySMON, lists);
  ApplyList(lists.pSBPMON, &CSimModule_BoostIntegrationUDP::ApplySBPMON, lists);
  ApplyList(lists.pSBPUV, &CSimModule_BoostIntegrationUDP::ApplySBPUV, lists);
  ApplyList(lists.pSAL, &CSimModule_BoostIntegrationUDP::ApplySAL, lists);
  ApplyList(lists.pSLG, &CSimModule_BoostIntegrationUDP::ApplySLG, lists);
  return 0;
}

void CSimModule_BoostIntegrationUDP::OweRefresh(int iStation) {
  if (CUdpStationLink* pLink = m_pLink.load()) pLink->m_pSocket->m_abCRREQRequested[iStation] = true;
}

void CSimModule_BoostIntegrationUDP::ApplySBV(CUdpTextTable& table, const SUdpLists&) {
  CUdpStationLink* pLink = m_pLink.load();
  auto it = table.find("BOX_VIEW_OBJ");
  if (it != table.end() && !it->second.empty() && pLink) pLink->m_sReceivedBoxView = it->second;
}

void CSimModule_BoostIntegrationUDP::ApplySTO(CUdpValueTable& table, const SUdpLists& lists) {
  if (lists.bGet) {
    if (!table.empty())
      StoreStationSTOList(table, lists.iStation);
    else
      OweRefresh(lists.iStation);
    return;
  }
  TakeStationSTOValues(table, lists.iStation);
  if (!m_pTransformObjects) return;
  CUdpStationLink* pLink = m_pLink.load();
  std::set<std::string> applied;
  for (const auto& entry : table) {
    const char* szName = entry.first.c_str();
    const double dValue = entry.second;
    CMyTransformObject* pObject = FindQuietly(m_pTransformObjects, entry.first);
    if (!pObject || !std::isfinite(dValue) || m_pTransformObjects->GetDoNotUpdateTOByUDP(szName)) continue;
    // A trainee's change not yet reported stays: station 1 takes it with the next report.
    if (HasUnreportedChange(*pObject)) continue;
    const int eType = pObject->eType;
    if (eType == MTO_TYPE_VALVE_CUSTOM || eType == MTO_TYPE_SWITCH_CUSTOM) {
      // Only a state the object has: the state indexes its table of angles.
      const int iState = TruncateToInt(dValue);
      if (iState < 0 || iState >= pObject->m_iStateAngleCount || iState >= 16) continue;
      if (pLink && pLink->m_bResetReturnTo0OnSTO)
        m_pTransformObjects->SetReturningTo0State(szName, false, -1);
      m_pTransformObjects->SetStateImmediate(szName, iState);
    } else {
      m_pTransformObjects->SetState(szName, -1, ToFloatClamped(dValue), -1);
    }
    applied.insert(entry.first);
  }
  // What this station composed for the sender before it took these values (a refresh waiting for
  // the worker) would turn the sender's objects back: the sender holds them as they are here now.
  // Reports towards station 1 are left as they are.
  if (pLink && lists.iStation != 1) pLink->DropQueuedEntries(lists.iStation, "STO", applied);
}

void CSimModule_BoostIntegrationUDP::ApplySUV(CUdpStateTable& table, const SUdpLists& lists) {
  if (lists.bGet) {
    if (!table.empty())
      StoreStationSUVList(table, lists.iStation);
    else
      OweRefresh(lists.iStation);
    return;
  }
  if (!m_pUVObjects) return;
  for (const auto& entry : table) {
    int eType = 0;
    if (m_pUVObjects->GetUVType(entry.first.c_str(), &eType))
      m_pUVObjects->SetState(entry.first.c_str(), entry.second);
  }
}

void CSimModule_BoostIntegrationUDP::ApplySMON(CUdpValueTable& table, const SUdpLists& lists) {
  if (!HasEngine()) return;
  if (lists.bGet) {
    if (!table.empty())
      ApplyMonitorRequest(table, lists.iStation);
    else
      OweRefresh(lists.iStation);
    return;
  }
  for (const auto& entry : table) {
    const char* szName = entry.first.c_str();
    const double dValue = entry.second;
    if (!std::isfinite(dValue) || !AdmitStationName(szName, lists.iStation)) continue;
    const int n = TruncateToInt(dValue);
    if (!m_pQDT->IsParameter(szName) && std::fabs(dValue - n) < 1e-7)
      m_pQDT->SS(szName, n, true, false, false, false);
    else
      m_pQDT->SP(szName, dValue, true, false, false);
  }
}

void CSimModule_BoostIntegrationUDP::ApplySBPMON(CUdpStateTable& table, const SUdpLists& lists) {
  if (!HasEngine()) return;
  for (const auto& entry : table) {
    // Both set the name (a press sets it to 1), which creates it when it is new.
    const bool bEvent = entry.second >= 0 && entry.second <= 10;
    if (!bEvent || !AdmitStationName(entry.first.c_str(), lists.iStation)) continue;
    if (entry.second <= 9)
      m_pQDT->SS(entry.first.c_str(), entry.second, false, false, true, false);
    else
      m_pQDT->Set2DButtonPressed(entry.first.c_str(), true);
  }
}

void CSimModule_BoostIntegrationUDP::ApplySBPUV(CUdpStateTable& table, const SUdpLists&) {
  if (!m_pUVObjects) return;
  bool bPressed = false;
  for (const auto& entry : table) {
    int eType = 0;
    if ((entry.second != 1 && entry.second != 2) || !m_pUVObjects->GetUVType(entry.first.c_str(), &eType))
      continue;
    std::lock_guard<std::recursive_mutex> lock(m_pUVObjects->m_mutex);
    m_pUVObjects->PressButton(entry.first.c_str(), true);
    bPressed = true;
  }
  // The buttons go up again 100 ms later, in a later frame: the main thread does not wait.
  if (bPressed) m_dReleaseUVButtonsAt = m_fnSeconds() + 0.1;
}

void CSimModule_BoostIntegrationUDP::ApplySAL(CUdpAlarmTable& table, const SUdpLists& lists) {
  if (!HasEngine()) return;
  if (lists.bGet) {
    if (!table.empty())
      m_abListRequested[lists.iStation] = true;
    else
      OweRefresh(lists.iStation);
    return;
  }
  std::lock_guard<std::mutex> lock(m_mtxAlarms);
  for (const auto& entry : table) {
    if (entry.first < 0 || entry.first >= ALARM_ENTRY_COUNT) continue;
    SAlarmEntry& kept = m_aAlarms[entry.first];
    std::memset(&kept, 0, sizeof kept);
    CopyUdpText(kept.szName, entry.second.szName, sizeof kept.szName - 1);
    CopyUdpText(kept.szTime, entry.second.szTime, sizeof kept.szTime - 1);
    kept.bConfirmed = entry.second.bConfirmed;
    kept.bActive = entry.second.bActive;
  }
  m_pQDT->SetAlarms(m_aAlarms);
}

void CSimModule_BoostIntegrationUDP::ApplySLG(CUdpLogTable& table, const SUdpLists& lists) {
  if (!HasEngine()) return;
  if (lists.bGet) {
    if (!table.empty())
      m_abListRequested[lists.iStation] = true;
    else
      OweRefresh(lists.iStation);
    return;
  }
  std::lock_guard<std::mutex> lock(m_mtxLog);
  if (table.count(0)) {
    m_mapLog.clear();
    m_pQDT->ClearLog();
  }
  for (const auto& entry : table) {
    if (entry.first < 0 || entry.first >= UDP_LOG_INDEX_LIMIT) continue;
    SLogListEntry& kept = m_mapLog[entry.first];
    kept = entry.second;
    kept.szText[sizeof kept.szText - 1] = '\0';
    kept.szTime[sizeof kept.szTime - 1] = '\0';
  }
  SLogList lines;
  for (const auto& line : m_mapLog) lines.emplace_back(line.first, line.second);
  m_pQDT->SetLogList(&lines);
}

void CSimModule_BoostIntegrationUDP::ApplyMonitorRequest(CUdpValueTable& table, int iStation) {
  if (!IsStation(iStation)) return;
  // "CLEAR" with the sender's own key drops its subscriptions; it is a request, never a name to
  // watch, so a CLEAR for another key (or none) is dropped as a whole.
  auto itClear = table.find("CLEAR");
  if (itClear != table.end()) {
    if (itClear->second == static_cast<double>(iStation)) UnsubscribeSMON(iStation);
    table.erase(itClear);
  }
  std::lock_guard<std::mutex> lock(m_mtxStationSMONLists);
  // The names are read (and so created when missing) when the request is answered.
  AddToList(table, m_aStationSMONLists[iStation],
            [&](const std::string& sName) { return AdmitStationName(sName.c_str(), iStation); });
  m_abNewSMONRequest[iStation] = true;
}

void CSimModule_BoostIntegrationUDP::StoreStationSTOList(CUdpValueTable& table, int iStation) {
  if (!IsStation(iStation)) return;
  std::lock_guard<std::mutex> lock(m_mtxStationSTOLists);
  // A later complete list carries the values the station holds now: names already in its list
  // take them, so that the answer tells it of every object that differs from them (a value kept
  // from its first request would hide an object gone back to that value since).
  TakeStationSTOValuesLocked(table, iStation);
  AddToList(table, m_aStationSTOLists[iStation]);
  m_abNewSTORequest[iStation] = true;
}

void CSimModule_BoostIntegrationUDP::TakeStationSTOValues(const CUdpValueTable& table, int iStation) {
  if (!IsStation(iStation)) return;
  std::lock_guard<std::mutex> lock(m_mtxStationSTOLists);
  TakeStationSTOValuesLocked(table, iStation);
}

void CSimModule_BoostIntegrationUDP::TakeStationSTOValuesLocked(const CUdpValueTable& table, int iStation) {
  std::map<std::string, double>& list = m_aStationSTOLists[iStation];
  for (const auto& entry : table) {
    auto it = list.find(entry.first);
    if (it == list.end() || !std::isfinite(entry.second)) continue;
    m_aStationSTOReported[iStation].erase(entry.first);
    if (it->second == entry.second) continue;
    it->second = entry.second;
    m_abSTOAnswerDue[iStation] = true;
  }
}

void CSimModule_BoostIntegrationUDP::StoreStationSUVList(CUdpStateTable& table, int iStation) {
  if (!IsStation(iStation)) return;
  std::lock_guard<std::mutex> lock(m_mtxStationSUVLists);
  AddToList(table, m_aStationSUVLists[iStation]);
  m_abNewSUVRequest[iStation] = true;
}

void CSimModule_BoostIntegrationUDP::MergeRoomMaps(std::map<std::string, double>& names,
                                                   CQtDataTable_Interface* pTable) {
  if (!m_pRooms) return;
  std::map<std::string, double> collected;
  for (int i = 0; i < kScreenRooms; ++i) {
    if (!m_pRooms[i].pERCScreen) continue;
    std::map<std::string, double> work;
    m_pRooms[i].pERCScreen->CollectStateNames(work, pTable);
    collected.insert(work.begin(), work.end());
  }
  names.insert(collected.begin(), collected.end());
}
