// CSimModule_BoostIntegrationUDP: the senders, which compose entries of the scene and the 2D engine for the
// stations.
#include "simmodule/CSimModule_BoostIntegrationUDP.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "config/CMyD3DApplication.h"
#include "shared/CQtDataTable_Interface.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/MyTransformObjectEnums.h"
#include "simmodule/CUdpDatagramWriter.h"
#include "simmodule/CUdpStationLink.h"
#include "simmodule/UdpText.h"

namespace {

// Values of a status entry: 120 to a block.
const int kStatusBlock = 120;
// The lines of the event log read at most for one station.
const int kLogReadLimit = 100000;

// Custom valves and switches are reported by their integer state number; every other type is
// reported by its float value. SendSTO, SendStationSTO and PublishSTO all choose the entry's
// format with this test.
bool IsStateNumberType(int eType) {
  return eType == MTO_TYPE_VALVE_CUSTOM || eType == MTO_TYPE_SWITCH_CUSTOM;
}

// Types whose value follows the plant and moves continuously: reported on every change by
// PublishSTO, never by SendSTO's change reports.
bool IsMovingIndicatorType(int eType) {
  return eType == MTO_TYPE_BONE || eType == MTO_TYPE_GAJGER || eType == MTO_TYPE_FAN ||
         eType == MTO_TYPE_TERMOMETR || eType == MTO_TYPE_RPM_LIGHTS || eType == MTO_TYPE_SYNCHRO_LIGHTS ||
         eType == MTO_TYPE_REGULATING_VALVE;
}

// Guards every index into the per-station arrays. Valid keys run from 0 to UDP_STATION_COUNT - 1.
bool IsStation(int iStation) { return iStation >= 0 && iStation < UDP_STATION_COUNT; }

// A value as the entries carry it: a float, printed with %g.
double AsFloat(double dValue) { return static_cast<double>(ToFloatClamped(dValue)); }

// Two alarms match only when their name, time, active flag and confirmed flag all match. The
// strncmp calls are bounded by the field sizes, so a text that fills its array is compared only
// within it.
bool SameAlarm(const SAlarmEntry& a, const SAlarmEntry& b) {
  return std::strncmp(a.szName, b.szName, sizeof a.szName) == 0 &&
         std::strncmp(a.szTime, b.szTime, sizeof a.szTime) == 0 && a.bActive == b.bActive &&
         a.bConfirmed == b.bConfirmed;
}

// An alarm or log text that marks an empty slot.
bool IsEmptySlotText(const char* szText) { return szText[0] == '\0' || szText[0] == '0'; }

// Adds the name and station pair only when it is not already there, so calls made only through
// here never store a pair twice. The lock is held across both the check and the insert, so two
// threads cannot both insert the same pair.
void Subscribe(std::mutex& mutex, std::multimap<std::string, int>& subscribers, const std::string& sName,
               int iStation) {
  std::lock_guard<std::mutex> lock(mutex);
  auto range = subscribers.equal_range(sName);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == iStation) return;
  subscribers.emplace(sName, iStation);
}

// Takes the lock on every call. The Publish loops call it once per name and station.
bool IsSubscribed(std::mutex& mutex, std::multimap<std::string, int>& subscribers, const std::string& sName,
                  int iStation) {
  std::lock_guard<std::mutex> lock(mutex);
  auto range = subscribers.equal_range(sName);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == iStation) return true;
  return false;
}

}  // namespace

// Each of these three wrappers pairs one subscriber map with its own mutex.
bool CSimModule_BoostIntegrationUDP::IsSubscribedSTO(const std::string& sName, int iStation) {
  return IsSubscribed(m_mtxSTOSubscribers, m_mmapSTOSubscribers, sName, iStation);
}
bool CSimModule_BoostIntegrationUDP::IsSubscribedSUV(const std::string& sName, int iStation) {
  return IsSubscribed(m_mtxSUVSubscribers, m_mmapSUVSubscribers, sName, iStation);
}
bool CSimModule_BoostIntegrationUDP::IsSubscribedSMON(const std::string& sName, int iStation) {
  return IsSubscribed(m_mtxSMONSubscribers, m_mmapSMONSubscribers, sName, iStation);
}

// Removes every SMON subscription of this station, for all names. The station's values stay in
// m_mapSMONValues.
void CSimModule_BoostIntegrationUDP::UnsubscribeSMON(int iStation) {
  std::lock_guard<std::mutex> lock(m_mtxSMONSubscribers);
  for (auto it = m_mmapSMONSubscribers.begin(); it != m_mmapSMONSubscribers.end();)
    it = it->second == iStation ? m_mmapSMONSubscribers.erase(it) : std::next(it);
}

// Removing the name from m_mapSTOValues stops PublishSTO from visiting it for any station. The STO
// subscriptions themselves are left in place.
void CSimModule_BoostIntegrationUDP::ForgetSTOName(const std::string& sName,
                                                   std::map<std::string, double>& table) {
  table.erase(sName);
  m_mapSTOValues.erase(sName);
}

void CSimModule_BoostIntegrationUDP::ForgetSUVName(const std::string& sName,
                                                   std::map<std::string, int>& table) {
  table.erase(sName);
  m_mapSUVValues.erase(sName);
}

// An index outside the stations is ignored without notice.
void CSimModule_BoostIntegrationUDP::SetListRequestFlag(int iIndex, bool bValue) {
  if (IsStation(iIndex)) m_abListRequested[iIndex] = bValue;
}

// Writes the table's stored value back into the engine when the current value has moved more than
// 0.001 from it. A parameter is restored with SP; anything else is restored with SS, using
// TruncateToInt of the stored value. After that the name is forgotten for publishing, for all
// stations. Only this station's subscription is dropped, and so is its table entry.
void CSimModule_BoostIntegrationUDP::RestoreAndForgetSMON(const std::string& sName,
                                                          std::map<std::string, double>& table,
                                                          int iStation) {
  auto it = table.find(sName);
  if (it == table.end()) return;
  // Without the data table, nothing is restored, but the name is still forgotten.
  if (m_pQDT) {
    const bool bParameter = m_pQDT->IsParameter(sName.c_str());
    const double dCurrent = bParameter ? m_pQDT->GP(sName.c_str(), true) : m_pQDT->GS(sName.c_str(), true);
    if (std::fabs(dCurrent - it->second) > 0.001) {
      if (bParameter)
        m_pQDT->SP(sName.c_str(), it->second, true, false, false);
      else
        m_pQDT->SS(sName.c_str(), TruncateToInt(it->second), true, false, false, false);
    }
  }
  m_mapSMONValues.erase(sName);
  {
    std::lock_guard<std::mutex> lock(m_mtxSMONSubscribers);
    auto range = m_mmapSMONSubscribers.equal_range(sName);
    for (auto s = range.first; s != range.second; ++s) {
      if (s->second == iStation) {
        // Only the first matching pair is erased. Erasing invalidates s, so the loop must stop
        // here.
        m_mmapSMONSubscribers.erase(s);
        break;
      }
    }
  }
  table.erase(it);
}

// Sends only when more than 5 seconds have passed since the stored contact time, which then
// becomes now, or when a request flag is set. For example, with a stored time of 10.0, a call at
// 16.0 sends and stores 16.0. A call at 18.0 then sends only if the flag is set. The flag is
// cleared on every send.
void CSimModule_BoostIntegrationUDP::SendCRREQ(bool bActive, int iStation) {
  CUdpStationLink* pLink = m_pLink.load();
  if (!bActive || !IsStation(iStation) || !pLink) return;
  CUdpStationSocket& socket = *pLink->m_pSocket;
  const double dNow = m_fnSeconds();
  if (dNow - socket.m_adLastContact[iStation] > 5.0)
    socket.m_adLastContact[iStation] = dNow;
  else if (!socket.m_abCRREQRequested[iStation])
    return;
  socket.m_abCRREQRequested[iStation] = false;
  pLink->SendToStation(iStation, "CRREQ 0 0;");
}

// PING goes to station 1 only.
void CSimModule_BoostIntegrationUDP::SendPING(bool bActive) {
  CUdpStationLink* pLink = m_pLink.load();
  if (bActive && pLink) pLink->SendToStation(1, "PING 0 0;");
}

void CSimModule_BoostIntegrationUDP::SendSBV(int iStation) {
  if (!IsStation(iStation) || !m_pApp) return;
  // Each station has its own last box view, so every station learns of a new one.
  char* szSent = m_aszSentBoxView[iStation];
  const char* szView = m_pApp->m_szCurrentBoxView;
  // Compares the same number of characters that CopyUdpText copies, so a view longer than the
  // buffer still compares equal once it has been sent.
  if (std::strncmp(szView, szSent, sizeof m_aszSentBoxView[0] - 1) == 0) return;
  CopyUdpText(szSent, szView, sizeof m_aszSentBoxView[0] - 1);
  CUdpDatagramWriter writer(m_pLink.load(), iStation, UDP_FLUSH_LIMIT);
  writer.Append("SBV BOX_VIEW_OBJ %s;", szSent);
  writer.Flush();
}

// The remembered name is kept per slot (0 to 9), not per station. A call for another station with
// the same slot and name therefore sends nothing.
void CSimModule_BoostIntegrationUDP::SendSBV(int iStation, const char* szName, int iSlot) {
  if (!szName || !szName[0] || iSlot < 0 || iSlot >= 10 || !IsStation(iStation)) return;
  char* szSent = m_aszSentSlotBoxView[iSlot];
  if (std::strncmp(szName, szSent, sizeof m_aszSentSlotBoxView[0] - 1) == 0) return;
  CopyUdpText(szSent, szName, sizeof m_aszSentSlotBoxView[0] - 1);
  CUdpDatagramWriter writer(m_pLink.load(), iStation, UDP_FLUSH_LIMIT);
  writer.Append("SBV BOX_VIEW_OBJ %s;", szSent);
  writer.Flush();
}

// Reads every alarm slot and compares them with the ones last sent to this station. When anything
// differs, or when bForce is set, it sends every slot, not just the changed ones. Zeroing the
// array first means a slot that GetAlarms leaves unfilled reads as an empty slot.
void CSimModule_BoostIntegrationUDP::SendSAL(int iStation, bool bForce) {
  if (!IsStation(iStation) || !HasEngine()) return;
  SAlarmEntry aCurrent[ALARM_ENTRY_COUNT];
  std::memset(aCurrent, 0, sizeof aCurrent);
  m_pQDT->GetAlarms(aCurrent);
  bool bChanged = false;
  // The comparison stops at the first slot that differs.
  for (int i = 0; i < ALARM_ENTRY_COUNT && !bChanged; ++i)
    bChanged = !SameAlarm(aCurrent[i], m_aSentAlarms[iStation][i]);
  if (bChanged)
    std::memcpy(m_aSentAlarms[iStation], aCurrent, sizeof aCurrent);
  else if (!bForce)
    return;
  CUdpDatagramWriter writer(m_pLink.load(), iStation, UDP_LIST_FLUSH_LIMIT);
  for (int i = 0; i < ALARM_ENTRY_COUNT; ++i) {
    const SAlarmEntry& a = aCurrent[i];
    char szName[sizeof a.szName], szTime[sizeof a.szTime];
    CopyUdpText(szName, a.szName, sizeof szName - 1);
    CopyUdpText(szTime, a.szTime, sizeof szTime - 1);
    // An empty slot is sent with zero fields, so the station can clear it.
    if (IsEmptySlotText(szName))
      writer.Append("SAL %d^0^0^0^0;", i);
    else
      writer.Append("SAL %d^%s^%s^%d^%d;", i, szName, szTime, a.bConfirmed ? 1 : 0, a.bActive ? 1 : 0);
  }
  writer.Flush();
}

// The line count is clamped to between 0 and kLogReadLimit, and it is stored before anything is
// sent. Every call reads all the lines, even when nothing goes out. Only lines from the previous
// count onward are sent, or all of them with bForce, followed by one empty entry at the new count.
// For example, going from 3 lines to 5 sends SLG 3, SLG 4 and then an empty SLG 5. Going from 5
// lines to 3 sends only the empty SLG 3.
void CSimModule_BoostIntegrationUDP::SendSLG(int iStation, bool bForce) {
  if (!IsStation(iStation) || !HasEngine()) return;
  const int iCount = std::max(0, std::min(m_pQDT->GetLogCount(), kLogReadLimit));
  const int iPrevious = m_aiSentLogLines[iStation];
  const bool bChanged = iCount != iPrevious;
  m_aiSentLogLines[iStation] = iCount;

  std::vector<SLogListEntry> lines;
  for (int i = 0; i < iCount; ++i) {
    char szText[128] = "", szTime[9] = "";
    int iKind = 0;
    // A failed read stops reading. Indexes past the lines that were read are sent as empty slots
    // below.
    if (!m_pQDT->GetLogEntry(i, szText, szTime, &iKind)) break;
    SLogListEntry line;
    std::memset(&line, 0, sizeof line);
    // Forces the texts to end even if the engine filled the buffers completely.
    szText[sizeof szText - 1] = '\0';
    szTime[sizeof szTime - 1] = '\0';
    CopyUdpText(line.szText, szText, sizeof line.szText - 1);
    CopyUdpText(line.szTime, szTime, sizeof line.szTime - 1);
    // Both kind bytes carry the same value, narrowed to unsigned char.
    line.ucKind = line.ucKind2 = static_cast<unsigned char>(iKind);
    lines.push_back(line);
  }
  if (!bChanged && !bForce) return;

  CUdpDatagramWriter writer(m_pLink.load(), iStation, UDP_LIST_FLUSH_LIMIT);
  for (int d = bForce ? 0 : iPrevious; d < iCount; ++d) {
    if (d >= static_cast<int>(lines.size()) || IsEmptySlotText(lines[d].szText))
      writer.Append("SLG %d^0^0^0^0;", d);
    else
      writer.Append("SLG %d^%s^%s^%d^%d;", d, lines[d].szText, lines[d].szTime, lines[d].ucKind,
                    lines[d].ucKind2);
  }
  writer.Append("SLG %d^0^0^0^0;", iCount);
  writer.Flush();
}

// Every call sends the current value of each monitor name to station 1. A parameter is read with
// GP; anything else is read with GS.
void CSimModule_BoostIntegrationUDP::SendMonitorNames(bool bActive, bool bSuppress) {
  if (!HasEngine() || m_mapMonitorNames.empty() || !bActive || bSuppress) return;
  CUdpDatagramWriter writer(m_pLink.load(), 1, UDP_FLUSH_LIMIT);
  for (const auto& name : m_mapMonitorNames) {
    const char* sz = name.first.c_str();
    const double dValue = m_pQDT->IsParameter(sz) ? m_pQDT->GP(sz) : m_pQDT->GS(sz);
    writer.Append("GMON %s %g;", sz, AsFloat(dValue));
  }
  writer.Flush();
}

// When active and not suppressed, a CLEAR entry carrying the own station number goes first (0 when
// there is no link). The merged room values follow, in their own datagrams. SendMonitorNames then
// repeats the same checks itself.
void CSimModule_BoostIntegrationUDP::SendGMON(bool bActive, bool bSuppress) {
  if (!HasEngine()) return;
  CUdpStationLink* pLink = m_pLink.load();
  if (bActive && !bSuppress) {
    std::map<std::string, double> names;
    MergeRoomMaps(names, m_pQDT);
    CUdpDatagramWriter writer(pLink, 1, UDP_FLUSH_LIMIT);
    // With no link, the writer still builds its text, but Flush sends nothing.
    writer.Append("GMON CLEAR %d;", pLink ? pLink->m_iOwnStationNo : 0);
    for (const auto& name : names) writer.Append("GMON %s %g;", name.first.c_str(), AsFloat(name.second));
    writer.Flush();
  }
  SendMonitorNames(bActive, bSuppress);
}

// With bAll, every UV state goes out as GUV and replaces the reported map. Otherwise, only new or
// changed states go out as SUV, followed by the button presses not marked as local. Presses are
// sent only on this change pass.
void CSimModule_BoostIntegrationUDP::SendSUV(bool bActive, bool bAll) {
  if (!bActive || !m_pUVObjects) return;
  CUdpDatagramWriter writer(m_pLink.load(), 1, UDP_FLUSH_LIMIT);
  std::map<std::string, int> states;
  m_pUVObjects->GetAllStates(states);
  if (bAll) {
    for (const auto& state : states) writer.Append("GUV %s %d;", state.first.c_str(), state.second);
    m_mapReportedUV = states;
  } else {
    for (const auto& state : states) {
      auto it = m_mapReportedUV.find(state.first);
      // A name missing from the reported map counts as changed, so a new UV object is reported
      // once.
      if (it != m_mapReportedUV.end() && it->second == state.second) continue;
      writer.Append("SUV %s %d;", state.first.c_str(), state.second);
      m_mapReportedUV[state.first] = state.second;
    }
    std::map<std::string, int> presses;
    m_pUVObjects->GetPressEvents(presses);
    for (const auto& press : presses)
      if (!m_pUVObjects->GetDoNotSendBtPressByUDP(press.first.c_str()))
        writer.Append("SBPUV %s %d;", press.first.c_str(), press.second);
  }
  writer.Flush();
}

void CSimModule_BoostIntegrationUDP::SendSBPMON(bool bActive) {
  if (!bActive || !HasEngine()) return;
  std::unordered_map<std::string, int> buttons;
  m_pQDT->GetPressedButtons(buttons);
  CUdpDatagramWriter writer(m_pLink.load(), 1, UDP_FLUSH_LIMIT);
  // The entries are copied into the writer's text before the map is freed.
  for (const auto& button : buttons) writer.Append("SBPMON %s %d;", button.first.c_str(), button.second);
  m_pQDT->FreeButtonsMap(buttons);
  writer.Flush();
}

// Returns true only for a name that has been reported before and whose state or value now differs.
// An unknown name and a moving indicator both give false.
bool CSimModule_BoostIntegrationUDP::HasUnreportedChange(const CMyTransformObject& object) {
  if (IsMovingIndicatorType(object.eType)) return false;
  auto it = m_mapReportedTO.find(object.sJointName);
  return it != m_mapReportedTO.end() && it->second != std::make_pair(object.eState, object.fStateValue);
}

// When inactive, it sends ERS_ONLINE 0 to station 0 as two separate datagrams. When active, it
// sends GTO entries for all objects (bAll) or STO entries for changed ones to station 1, and
// records every object it sends.
void CSimModule_BoostIntegrationUDP::SendSTO(bool bActive, bool bAll) {
  CUdpStationLink* pLink = m_pLink.load();
  if (!bActive) {
    CUdpDatagramWriter writer(pLink, 0, UDP_FLUSH_LIMIT);
    writer.Append("S ERS_ONLINE %f;", 0.0);
    writer.Flush();
    writer.Append("SMON sERS_ONLINE %d;", 0);
    writer.Flush();
    return;
  }
  if (!m_pTransformObjects) return;
  std::map<std::string, std::pair<int, float>> states;
  m_pTransformObjects->GetAllStates(states);
  CUdpDatagramWriter writer(pLink, 1, UDP_FLUSH_LIMIT);
  for (const auto& state : states) {
    const char* szName = state.first.c_str();
    if (!bAll) {
      // The changes since the last report (an unchanged object is passed over before its type is
      // looked up by name), moving indicators left out.
      auto it = m_mapReportedTO.find(state.first);
      if (it != m_mapReportedTO.end() && it->second == state.second) continue;
    }
    // If the lookup fails, eType stays -1, so the object counts as neither a state-number type nor
    // a moving indicator and is sent with its float value.
    int eType = -1;
    m_pTransformObjects->FindTOType(szName, -1, &eType);
    if (!bAll && IsMovingIndicatorType(eType)) continue;
    m_mapReportedTO[state.first] = state.second;
    const char* szKeyword = bAll ? "GTO" : "STO";
    if (IsStateNumberType(eType))
      writer.Append("%s %s %d;", szKeyword, szName, state.second.first);
    else
      writer.Append("%s %s %g;", szKeyword, szName, static_cast<double>(state.second.second));
  }
  writer.Flush();
}

// For each name the station holds, an SMON entry is sent when the current value differs by more
// than 0.001, and the list takes the new value. The current value is always recorded for
// PublishSMON and the station is subscribed. For example, a held value of 1.0 and a current value
// of 1.0005 sends nothing, but records 1.0005.
void CSimModule_BoostIntegrationUDP::SendStationSMON(std::map<std::string, double>& list, int iStation) {
  if (!HasEngine() || !IsStation(iStation)) return;
  CUdpDatagramWriter writer(m_pLink.load(), iStation, UDP_FLUSH_LIMIT);
  for (auto& entry : list) {
    const char* sz = entry.first.c_str();
    const double dCurrent = m_pQDT->IsParameter(sz) ? m_pQDT->GP(sz, true) : m_pQDT->GS(sz, true);
    if (std::fabs(dCurrent - entry.second) > 0.001) {
      writer.Append("SMON %s %g;", sz, AsFloat(dCurrent));
      entry.second = dCurrent;
    }
    m_mapSMONValues[entry.first] = dCurrent;
    Subscribe(m_mtxSMONSubscribers, m_mmapSMONSubscribers, entry.first, iStation);
  }
  writer.Flush();
}

void CSimModule_BoostIntegrationUDP::SendStationSUV(std::map<std::string, int>& list, int iStation) {
  if (!m_pUVObjects || !IsStation(iStation)) return;
  CUdpDatagramWriter writer(m_pLink.load(), iStation, UDP_FLUSH_LIMIT);
  for (auto& entry : list) {
    int eType = 0;
    // A name without a UV type is neither sent, recorded nor subscribed.
    if (!m_pUVObjects->GetUVType(entry.first.c_str(), &eType)) continue;
    const int iCurrent = m_pUVObjects->GetState(entry.first.c_str());
    if (iCurrent != entry.second) {
      writer.Append("SUV %s %d;", entry.first.c_str(), iCurrent);
      entry.second = iCurrent;
    }
    m_mapSUVValues[entry.first] = iCurrent;
    Subscribe(m_mtxSUVSubscribers, m_mmapSUVSubscribers, entry.first, iStation);
  }
  writer.Flush();
}

void CSimModule_BoostIntegrationUDP::SendStationSTO(std::map<std::string, double>& list, int iStation) {
  if (!m_pTransformObjects || !IsStation(iStation)) return;
  // Per station: the value last sent to it, for each name. Unlike the SMON and SUV lists, the
  // list's own values are never updated here.
  std::map<std::string, double>& reported = m_aStationSTOReported[iStation];
  CUdpDatagramWriter writer(m_pLink.load(), iStation, UDP_FLUSH_LIMIT);
  for (auto& entry : list) {
    const char* szName = entry.first.c_str();
    // Names come from the station: one this scene does not have is passed over quietly.
    int eType = -1;
    if (!m_pTransformObjects->FindTOType(szName, -1, &eType)) continue;
    int iState = 0;
    float fValue = 0.0f;
    m_pTransformObjects->GetState(szName, &iState, &fValue, -1, false);
    const double dCurrent = IsStateNumberType(eType) ? iState : fValue;
    // Away from the value the station holds (on every call), or back to it after another value
    // was reported.
    auto itReported = reported.find(entry.first);
    // For example, if the station holds 0 and the current value is 1, it sends and records 1, and
    // keeps sending on every call. If 1 was reported and the value returns to 0, the first test
    // fails but the second one sends, and 0 is recorded.
    if (std::fabs(dCurrent - entry.second) > 0.001 ||
        (itReported != reported.end() && std::fabs(dCurrent - itReported->second) > 0.001)) {
      reported[entry.first] = dCurrent;
      if (IsStateNumberType(eType))
        writer.Append("STO %s %d;", szName, iState);
      else
        writer.Append("STO %s %g;", szName, static_cast<double>(fValue));
    }
    m_mapSTOValues[entry.first] = dCurrent;
    Subscribe(m_mtxSTOSubscribers, m_mmapSTOSubscribers, entry.first, iStation);
  }
  writer.Flush();
}

// Advances the tick, then walks the object list for custom valves and switches and compares each
// one's seen state with the state stored for its name. Changed names mark every station whose STO
// list contains one of them as due an answer. Stations already due, and stations with empty lists,
// are skipped.
void CSimModule_BoostIntegrationUDP::NoteChangedValvesAndSwitches() {
  if (!m_pTransformObjects) return;
  ++m_uTick;
  std::vector<const char*> changed;
  for (CMyTransformObject* p = m_pTransformObjects->m_pFirst; p; p = p->m_pNext) {
    if (!IsStateNumberType(p->eType)) continue;
    int iState = 0;
    float fValue = 0.0f;
    p->GetSeenState(&iState, &fValue);
    auto it = m_mapTickStates.find(p->sJointName);
    // The first sighting of a name only records its state; it is never counted as a change.
    if (it == m_mapTickStates.end()) {
      m_mapTickStates.emplace(p->sJointName, std::make_pair(iState, m_uTick));
      continue;
    }
    if (it->second.second == m_uTick) continue;  // a later object of the same name
    it->second.second = m_uTick;
    if (it->second.first == iState) continue;
    it->second.first = iState;
    changed.push_back(p->sJointName);
  }
  if (changed.empty()) return;
  // The lists are locked only when something changed.
  std::lock_guard<std::mutex> lock(m_mtxStationSTOLists);
  for (int i = 0; i < UDP_STATION_COUNT; ++i) {
    const std::map<std::string, double>& list = m_aStationSTOLists[i];
    if (m_abSTOAnswerDue[i] || list.empty()) continue;
    for (const char* szName : changed) {
      if (list.count(szName)) {
        m_abSTOAnswerDue[i] = true;
        break;
      }
    }
  }
}

// For each station, it visits the subscribed names in m_mapSTOValues and compares the value read
// now with the stored one, both as clamped floats. A change is recorded for every type, but only
// moving indicators get an entry unless bForce is set. The new values are applied after all
// stations are done.
void CSimModule_BoostIntegrationUDP::PublishSTO(bool bForce) {
  if (!m_pTransformObjects) return;
  std::map<std::string, double> newValues;
  // Each object's type and state, looked up by name once for all stations (in the order of
  // m_mapSTOValues).
  struct SLooked {
    bool bLooked = false, bFound = false;
    int eType = -1, iState = 0;
    float fValue = 0.0f;
  };
  // Index k advances for every name, subscribed or not, so looked[k] always belongs to the same
  // name. This holds because m_mapSTOValues does not change during the loops.
  std::vector<SLooked> looked(m_mapSTOValues.size());
  for (int i = 0; i < UDP_STATION_COUNT; ++i) {
    CUdpDatagramWriter writer(m_pLink.load(), i, UDP_FLUSH_LIMIT);
    size_t k = 0;
    for (const auto& last : m_mapSTOValues) {
      SLooked& object = looked[k++];
      if (!IsSubscribedSTO(last.first, i)) continue;
      const char* szName = last.first.c_str();
      if (!object.bLooked) {
        object.bLooked = true;
        object.bFound = m_pTransformObjects->FindTOType(szName, -1, &object.eType);
        if (object.bFound) m_pTransformObjects->GetState(szName, &object.iState, &object.fValue, -1, false);
      }
      if (!object.bFound) continue;
      const int eType = object.eType, iState = object.iState;
      const float fValue = object.fValue;
      const double dValue = IsStateNumberType(eType) ? iState : fValue;
      if (ToFloatClamped(dValue) == ToFloatClamped(last.second) && !bForce) continue;
      newValues.emplace(last.first, dValue);
      if (IsMovingIndicatorType(eType))
        writer.Append("STO %s %g;", szName, static_cast<double>(fValue));
      else if (bForce && IsStateNumberType(eType))
        writer.Append("STO %s %d;", szName, iState);
      else if (bForce)
        writer.Append("STO %s %g;", szName, static_cast<double>(fValue));
    }
    writer.Flush();
  }
  // Because the values are applied only after all stations, every station compares against the
  // same old value. For example, with 1.0 stored and 2.0 now, both subscribed stations get the
  // entry, and then 2.0 is stored.
  for (const auto& value : newValues) m_mapSTOValues[value.first] = value.second;
}

// Works like PublishSTO but uses an exact integer comparison and no cache: the type and state are
// looked up again for each station.
void CSimModule_BoostIntegrationUDP::PublishSUV(bool bForce) {
  if (!m_pUVObjects) return;
  std::map<std::string, int> newValues;
  for (int i = 0; i < UDP_STATION_COUNT; ++i) {
    CUdpDatagramWriter writer(m_pLink.load(), i, UDP_FLUSH_LIMIT);
    for (const auto& last : m_mapSUVValues) {
      if (!IsSubscribedSUV(last.first, i)) continue;
      int eType = 0;
      if (!m_pUVObjects->GetUVType(last.first.c_str(), &eType)) continue;
      const int iCurrent = m_pUVObjects->GetState(last.first.c_str());
      if (iCurrent == last.second && !bForce) continue;
      newValues.emplace(last.first, iCurrent);
      writer.Append("SUV %s %d;", last.first.c_str(), iCurrent);
    }
    writer.Flush();
  }
  for (const auto& value : newValues) m_mapSUVValues[value.first] = value.second;
}

void CSimModule_BoostIntegrationUDP::PublishSMON(bool bForce) {
  if (!HasEngine()) return;
  std::map<std::string, double> newValues;
  for (int i = 0; i < UDP_STATION_COUNT; ++i) {
    CUdpDatagramWriter writer(m_pLink.load(), i, UDP_FLUSH_LIMIT);
    for (const auto& last : m_mapSMONValues) {
      if (!IsSubscribedSMON(last.first, i)) continue;
      const double dCurrent = m_pQDT->GP(last.first.c_str(), true);
      // The test is written so that a NaN reading counts as unchanged and is published only with
      // bForce.
      if (!(std::fabs(dCurrent - last.second) > 0.001) && !bForce) continue;
      newValues.emplace(last.first, dCurrent);
      writer.Append("SMON %s %g;", last.first.c_str(), AsFloat(dCurrent));
    }
    writer.Flush();
  }
  for (const auto& value : newValues) m_mapSMONValues[value.first] = value.second;
}

// Builds, for each station, entries of the form "STAT block v v ...;" with at most kStatusBlock
// values each. Nothing is sent when there are no values. The writer's flush limit is set so it
// never flushes by itself; each entry is flushed here when it closes.
void CSimModule_BoostIntegrationUDP::SendSTAT() {
  if (!HasEngine()) return;
  std::vector<int> values;
  CollectStatusValues(values);
  if (values.empty()) return;
  for (int iStation = 0; iStation < UDP_STATION_COUNT; ++iStation) {
    // A block's values go out in one entry per datagram: a block of 120 values of up to eight
    // hexadecimal digits does not fit in one datagram, so it continues in the next one under
    // the same block number.
    CUdpDatagramWriter writer(m_pLink.load(), iStation, UDP_DATAGRAM_SIZE - 1);
    int iBlock = -1;
    for (size_t i = 0; i < values.size(); ++i) {
      // For example, values 0 to 119 fall in block 0 and value 120 starts block 1.
      const int iThisBlock = static_cast<int>(i / kStatusBlock);
      char szValue[16];
      // Value × 1000 in 32 bits, clamped; a negative value as its two's complement.
      const int64_t llScaled =
          std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, int64_t(values[i]) * 1000));
      FormatUdpEntry(szValue, sizeof szValue, "%X", static_cast<uint32_t>(static_cast<int32_t>(llScaled)));
      // Room for a blank, the value and the closing ";" in this datagram, else the entry ends here.
      if (iThisBlock != iBlock || writer.Length() + 1 + std::strlen(szValue) + 1 > UDP_FLUSH_LIMIT) {
        // On the first value, iBlock is -1 and there is no open entry to close.
        if (iBlock >= 0) {
          writer.AppendRaw(";");
          writer.Flush();
        }
        iBlock = iThisBlock;
        char szHead[32];
        FormatUdpEntry(szHead, sizeof szHead, "STAT %i", iBlock);
        writer.AppendRaw(szHead);
      }
      writer.AppendRaw(" ");
      writer.AppendRaw(szValue);
    }
    // Values are not empty, so an entry is always open here to be closed.
    writer.AppendRaw(";");
    writer.Flush();
  }
}
