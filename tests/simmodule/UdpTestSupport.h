// Integration-link test helpers: a link that captures its datagrams, links on 127.0.0.1, a recording
// listener, a 2D engine with alarms and a log.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "simmodule/CUdpStationLink.h"
#include "simmodule/IUdpListListener.h"
#include "ModuleTestSupport.h"

// A link that keeps what it would send, as (station, text).
class CCapturingLink : public CUdpStationLink {
 public:
  void SendToStation(int iKey, const char* szText) override { m_vecSent.emplace_back(iKey, szText); }
  std::vector<std::pair<int, std::string>> Take() {
    std::vector<std::pair<int, std::string>> sent;
    sent.swap(m_vecSent);
    return sent;
  }
  std::vector<std::pair<int, std::string>> m_vecSent;
};

// Writes every listener call as one line, "<station> <kind> [get] {name=value ...}", and empties
// the tables as a listener does. The kind is the table handed (CRREQ without one).
class CRecordingListener : public IUdpListListener {
 public:
  int OnLists(int iStation, bool bCRREQ, bool bGet, CUdpValueTable* pSTO, CUdpStateTable* pSUV,
              CUdpStateTable* pSBPUV, CUdpValueTable* pS, CUdpTextTable* pSBV, CUdpValueTable* pSMON,
              CUdpAlarmTable* pSAL, CUdpStateTable* pSBPMON, CUdpLogTable* pSLG) override {
    std::ostringstream line;
    line << iStation << (bCRREQ ? " CRREQ" : "");
    auto values = [&](const char* szKind, auto* pTable) {
      if (!pTable) return;
      line << " " << szKind << (bGet ? " get" : "") << " {";
      bool bFirst = true;
      for (const auto& entry : *pTable) {
        line << (bFirst ? "" : " ") << entry.first << "=" << entry.second;
        bFirst = false;
      }
      line << "}";
      pTable->clear();
    };
    values("STO", pSTO);
    values("SUV", pSUV);
    values("SBPUV", pSBPUV);
    values("S", pS);
    values("SBV", pSBV);
    values("SMON", pSMON);
    values("SBPMON", pSBPMON);
    if (pSAL) {
      line << " SAL" << (bGet ? " get" : "") << " {";
      for (const auto& e : *pSAL)
        line << e.first << ":" << e.second.szName << "|" << e.second.szTime << "|" << e.second.bConfirmed
             << e.second.bActive << " ";
      line << "}";
      pSAL->clear();
    }
    if (pSLG) {
      line << " SLG" << (bGet ? " get" : "") << " {";
      for (const auto& e : *pSLG)
        line << e.first << ":" << e.second.szText << "|" << e.second.szTime << "|" << int(e.second.ucKind)
             << int(e.second.ucKind2) << " ";
      line << "}";
      pSLG->clear();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vecCalls.push_back(line.str());
    m_cv.notify_all();
    return 0;
  }
  // Waits (at most 10 s) until a call contains szMarker; every call before it, the marker's
  // call left out.
  std::vector<std::string> TakeUntil(const char* szMarker) {
    std::unique_lock<std::mutex> lock(m_mutex);
    std::vector<std::string> calls;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      while (!m_vecCalls.empty()) {
        std::string sCall = m_vecCalls.front();
        m_vecCalls.erase(m_vecCalls.begin());
        if (sCall.find(szMarker) != std::string::npos) return calls;
        calls.push_back(sCall);
      }
      if (m_cv.wait_until(lock, deadline) == std::cv_status::timeout) {
        calls.push_back("(no marker)");
        return calls;
      }
    }
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<std::string> m_vecCalls;
};

// A link on a free port of this machine; its I/O thread runs from Start until it is destroyed.
class CLoopbackLink {
 public:
  CLoopbackLink() { m_Link.m_pSocket->Open(0); }
  ~CLoopbackLink() {
    m_Link.m_pSocket->Stop();
    if (m_Io.joinable()) m_Io.join();
  }
  unsigned short Port() const { return m_Link.m_pSocket->m_usLocalPort; }
  // Station entries are set before Start: the I/O thread reads them. The station becomes a peer.
  void SetStation(int iKey, unsigned short usPort) {
    m_Link.m_mapStations[iKey] = SStationAddress{"127.0.0.1", usPort};
    if (iKey > m_Link.m_pSocket->m_iLastStation) m_Link.m_pSocket->m_iLastStation = iKey;
  }
  void Start() {
    m_Link.m_pSocket->StartReceive();
    m_Io = std::thread([this] { m_Link.m_pSocket->Run(); });
  }
  void SendTo(int iKey, const std::string& sText) {
    if (m_Link.SetTarget(iKey)) m_Link.m_pSocket->Send(sText.c_str());
  }
  CUdpStationLink m_Link;

 private:
  std::thread m_Io;
};

// A UDP port of this machine that was free a moment ago.
inline unsigned short FreeUdpPort() {
  CUdpStationSocket socket(nullptr, nullptr);
  socket.Open(0);
  return socket.m_usLocalPort;
}

// Waits at most 10 s for the condition, looking every 5 ms; whether it came.
template <class TCondition>
bool WaitFor(TCondition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A 2D engine with parameters, alarms, an event log and pressed buttons, recording the thread of
// every set.
class CLinkEngine : public CModuleTable {
 public:
  using CModuleTable::GP;
  using CModuleTable::GS;
  using CModuleTable::SP;
  using CModuleTable::SS;
  CLinkEngine() { std::memset(m_aAlarms, 0, sizeof m_aAlarms); }
  int GetStatesCount() override { return m_iStates; }
  bool IsParameter(const char* name) override { return m_setParameters.count(name) != 0; }
  bool Exists(const char* name) override {
    return m_States.count(name) != 0 || m_Parameters.count(name) != 0;
  }
  int GS(const char* name, bool) override { return GS(name); }
  double GP(const char* name, bool) override { return GP(name); }
  void SS(const char* name, int value, bool a, bool b, bool c, bool d) override {
    m_setThreads.insert(std::this_thread::get_id());
    CModuleTable::SS(name, value, a, b, c, d);
  }
  void SP(const char* name, double value, bool a, bool b, bool c) override {
    m_setThreads.insert(std::this_thread::get_id());
    CModuleTable::SP(name, value, a, b, c);
  }
  void Set2DButtonPressed(const char* name, bool pulse) override {
    m_Sets.push_back(std::string("PRESS ") + name);
  }
  void GetAlarms(SAlarmEntry* alarms) override { std::memcpy(alarms, m_aAlarms, sizeof m_aAlarms); }
  void SetAlarms(const SAlarmEntry* alarms) override {
    std::memcpy(m_aSetAlarms, alarms, sizeof m_aSetAlarms);
    ++m_iSetAlarms;
  }
  int GetLogCount() override { return static_cast<int>(m_vecLog.size()); }
  bool GetLogEntry(int index, char* text, char* time, int* kind) override {
    if (index < 0 || index >= static_cast<int>(m_vecLog.size())) return false;
    std::snprintf(text, 128, "%s", m_vecLog[index].c_str());
    std::snprintf(time, 9, "10:00:%02d", index % 60);
    *kind = 2;
    return true;
  }
  void ClearLog() override { ++m_iClearLog; }
  void SetLogList(SLogList* lines) override { m_SetLog = *lines; }
  void GetPressedButtons(std::unordered_map<std::string, int>& buttons) override { buttons = m_mapPressed; }
  void FreeButtonsMap(std::unordered_map<std::string, int>& buttons) override {
    buttons.clear();
    m_mapPressed.clear();
  }

  int m_iStates = 10;
  std::set<std::string> m_setParameters;
  std::set<std::thread::id> m_setThreads;
  SAlarmEntry m_aAlarms[ALARM_ENTRY_COUNT];
  SAlarmEntry m_aSetAlarms[ALARM_ENTRY_COUNT] = {};
  int m_iSetAlarms = 0;
  std::vector<std::string> m_vecLog;
  int m_iClearLog = 0;
  SLogList m_SetLog;
  std::unordered_map<std::string, int> m_mapPressed;
};
