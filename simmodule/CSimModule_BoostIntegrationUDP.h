// CSimModule_BoostIntegrationUDP: a simulation module with an integration link to other stations.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shared/CSimModule.h"
#include "shared/DataTableRecords.h"
#include "simmodule/CReceivedListsQueue.h"
#include "simmodule/IUdpListListener.h"

class CMyTransformObject;
class CQtDataTable_Interface;
class CUdpStationLink;

// Names a station may ask for, per list and station, at most; and the highest event-log line
// index kept from the stations, plus one.
const size_t UDP_STATION_LIST_LIMIT = 4096;
const int UDP_LOG_INDEX_LIMIT = 10000;
// Names the 2D engine does not know that stations may make it create (values, button events and
// requests for names it lacks): per station, and from all stations together.
const int UDP_STATION_NEW_NAMES_LIMIT = 256;
const int UDP_NEW_NAMES_LIMIT = 1024;

// The link exists when the configuration gives this station's key (iIntegrationServerVar, 1 to
// 19) and a number of stations (iXStationsNo above 0) and the stations file lies beside the
// program. Its I/O thread receives; what it receives is queued and applied in the module's frame
// on the host's main thread, where the module also composes what it sends (the senders read the
// scene and the 2D engine); the link's worker thread sends the composed datagrams.
class CSimModule_BoostIntegrationUDP : public CSimModule {
 public:
  CSimModule_BoostIntegrationUDP();
  // Stops the link's worker when it still runs.
  ~CSimModule_BoostIntegrationUDP() override;

  // Collects the 2D-engine names the console screens of the first 50 rooms show, with their
  // values, into names (a name already there keeps its value; of two rooms the lower one wins).
  virtual void MergeRoomMaps(std::map<std::string, double>& names, CQtDataTable_Interface* pTable);
  // The 2D engine's status values that SendSTAT publishes, in order. None are kept yet.
  virtual void CollectStatusValues(std::vector<int>& values) {}

  // Link life. Creates the link from that stations file when the configuration asks for one;
  // false when there is none (no file: quietly; a port that cannot be used: a box).
  bool StartLink(const std::string& sStationsFile);
  // The same with "setup_8Stations.ini" beside the program.
  bool StartLinkBesideProgram();
  // Waits for the link's worker thread once it is ending or has ended.
  void JoinLinkWorker();
  // The frame's part: applies what was received, releases pressed UV buttons when due, and runs
  // the senders on their schedule (main thread).
  void UpdateLink();

  // Applying what a station sent (main thread), with the listener's arguments or as one record:
  // each table handed is applied by the function of its kind, then emptied.
  int ApplyLists(const SUdpLists& lists);
  int ApplyReceivedLists(int iStation, bool bCRREQ, bool bGet, CUdpValueTable* pSTO, CUdpStateTable* pSUV,
                         CUdpStateTable* pSBPUV, CUdpValueTable* pS, CUdpTextTable* pSBV,
                         CUdpValueTable* pSMON, CUdpAlarmTable* pSAL, CUdpStateTable* pSBPMON,
                         CUdpLogTable* pSLG);
  // Applies every queued listener call.
  void ApplyQueuedLists();
  // Whether a 2D-engine name a station sent may be used: a name the 2D engine knows always; a new
  // one while neither the station's nor all stations' count of new names is spent (it is counted
  // then). Once a count is spent, further new names are dropped, and that is reported once.
  bool AdmitStationName(const char* szName, int iStation);
  void ApplyMonitorRequest(CUdpValueTable& table, int iStation);
  void StoreStationSTOList(CUdpValueTable& table, int iStation);
  // The values a station reports for names of its STO list are what it holds now: the list takes
  // them (an answer is due when one differs from the value kept).
  void TakeStationSTOValues(const CUdpValueTable& table, int iStation);
  void TakeStationSTOValuesLocked(const CUdpValueTable& table, int iStation);  // under m_mtxStationSTOLists
  // Marks the stations whose STO list names a valve or switch whose seen state changed since the
  // last call (the first call only takes the states).
  void NoteChangedValvesAndSwitches();
  void StoreStationSUVList(CUdpStateTable& table, int iStation);

  // Senders (main thread); each datagram goes to the link's worker.
  void SendCRREQ(bool bActive, int iStation);
  void SendPING(bool bActive);
  void SendSBV(int iStation);
  void SendSBV(int iStation, const char* szName, int iSlot);
  void SendSAL(int iStation, bool bForce);
  void SendSLG(int iStation, bool bForce);
  void SendMonitorNames(bool bActive, bool bSuppress);
  void SendGMON(bool bActive, bool bSuppress);
  void SendSUV(bool bActive, bool bAll);
  void SendSBPMON(bool bActive);
  void SendSTO(bool bActive, bool bAll);
  // True when the object's state was changed here since the last report to station 1: a value a
  // station sent before it learnt of that change must not undo it.
  bool HasUnreportedChange(const CMyTransformObject& object);
  void SendStationSMON(std::map<std::string, double>& list, int iStation);
  void SendStationSUV(std::map<std::string, int>& list, int iStation);
  void SendStationSTO(std::map<std::string, double>& list, int iStation);
  void PublishSTO(bool bForce);
  void PublishSUV(bool bForce);
  void PublishSMON(bool bForce);
  void SendSTAT();

  bool IsSubscribedSTO(const std::string& sName, int iStation);
  bool IsSubscribedSUV(const std::string& sName, int iStation);
  bool IsSubscribedSMON(const std::string& sName, int iStation);
  void UnsubscribeSMON(int iStation);
  void AddMonitorName(const std::string& sName) { m_mapMonitorNames[sName] = 0.0; }
  void ForgetSTOName(const std::string& sName, std::map<std::string, double>& table);
  void ForgetSUVName(const std::string& sName, std::map<std::string, int>& table);
  void SetListRequestFlag(int iIndex, bool bValue);
  void RestoreAndForgetSMON(const std::string& sName, std::map<std::string, double>& table, int iStation);

  std::map<std::string, double> m_mapSTOValues;   // last STO value reported per transform object
  std::map<std::string, int> m_mapSUVValues;      // last SUV state reported per UV object
  std::map<std::string, double> m_mapSMONValues;  // last SMON value reported per 2D-engine name
  std::mutex m_mtxSTOSubscribers;
  std::multimap<std::string, int> m_mmapSTOSubscribers;
  std::mutex m_mtxSUVSubscribers;
  std::multimap<std::string, int> m_mmapSUVSubscribers;
  std::mutex m_mtxSMONSubscribers;
  std::multimap<std::string, int> m_mmapSMONSubscribers;
  std::map<std::string, double> m_mapMonitorNames;  // 2D-engine names to ask station 1 for
  std::mutex m_mtxAlarms;
  SAlarmEntry m_aAlarms[ALARM_ENTRY_COUNT];  // the alarm list received from stations
  std::mutex m_mtxLog;
  std::map<int, SLogListEntry> m_mapLog;  // the event log received from stations
  // The link; null while the module has none. Its worker clears the pointer when it ends.
  std::atomic<CUdpStationLink*> m_pLink{nullptr};
  std::mutex m_mtxStationSTOLists, m_mtxStationSUVLists, m_mtxStationSMONLists;
  std::map<std::string, double> m_aStationSTOLists[UDP_STATION_COUNT];
  std::map<std::string, int> m_aStationSUVLists[UDP_STATION_COUNT];
  std::map<std::string, double> m_aStationSMONLists[UDP_STATION_COUNT];
  std::atomic<bool> m_abListRequested[UDP_STATION_COUNT];  // a station sent GAL or GLG entries
  // New 2D-engine names admitted per station, and from all stations (main thread).
  int m_aiNewNames[UDP_STATION_COUNT] = {};
  int m_iNewNames = 0;

  // What was last sent to each station: box view (per station, and per slot), alarm list and
  // number of log lines.
  char m_aszSentBoxView[UDP_STATION_COUNT][50] = {};
  char m_aszSentSlotBoxView[10][50] = {};
  SAlarmEntry m_aSentAlarms[UDP_STATION_COUNT][ALARM_ENTRY_COUNT];
  int m_aiSentLogLines[UDP_STATION_COUNT] = {};
  // The states SendSTO and SendSUV reported last: their changes are found against these, so the
  // objects' change flags stay with the host, which hands them to the 2D engine.
  std::map<std::string, std::pair<int, float>> m_mapReportedTO;
  std::map<std::string, int> m_mapReportedUV;
  // Per station: the transform-object values last reported to it by SendStationSTO (under
  // m_mtxStationSTOLists). An object that goes back to the value the station holds is reported
  // once more, so that the station does not keep the value reported before.
  std::map<std::string, double> m_aStationSTOReported[UDP_STATION_COUNT];
  // Per station: a valve or switch of its STO list changed here (or its own report changed its
  // list) since its list was last answered; the answer goes at the next tick.
  bool m_abSTOAnswerDue[UDP_STATION_COUNT] = {};
  // The seen state of every valve and switch at the last tick, and the tick's number (an object
  // that shares the name of one before it in the container is not looked at).
  std::map<std::string, std::pair<int, unsigned>> m_mapTickStates;
  unsigned m_uTick = 0;
  // Per station: a new GTO, GUV or GMON request waits for its answer.
  bool m_abNewSTORequest[UDP_STATION_COUNT] = {};
  bool m_abNewSUVRequest[UDP_STATION_COUNT] = {};
  bool m_abNewSMONRequest[UDP_STATION_COUNT] = {};

  // The link's clock in seconds (tick count); tests put their own here before the link starts.
  std::function<double()> m_fnSeconds;
  // The listener the link's I/O thread fills.
  CReceivedListsQueue m_ReceivedLists;

 private:
  // One function per list kind, called with the table and the record it came in; the 2D engine's
  // kinds (SMON, SBPMON, SAL, SLG) do nothing without it.
  template <class TTable>
  void ApplyList(TTable* pTable, void (CSimModule_BoostIntegrationUDP::*fnApply)(TTable&, const SUdpLists&),
                 const SUdpLists& lists);
  void ApplySBV(CUdpTextTable& table, const SUdpLists& lists);
  void ApplySTO(CUdpValueTable& table, const SUdpLists& lists);
  void ApplySUV(CUdpStateTable& table, const SUdpLists& lists);
  void ApplySMON(CUdpValueTable& table, const SUdpLists& lists);
  void ApplySBPMON(CUdpStateTable& table, const SUdpLists& lists);
  void ApplySBPUV(CUdpStateTable& table, const SUdpLists& lists);
  void ApplySAL(CUdpAlarmTable& table, const SUdpLists& lists);
  void ApplySLG(CUdpLogTable& table, const SUdpLists& lists);
  // A request with nothing in it asks for everything: the station is owed a refresh request.
  void OweRefresh(int iStation);
  bool HasEngine();
  // A station that asked this one for anything.
  bool IsServedStation(int iStation);
  void RunLinkWorker(CUdpStationLink* pLink);

  std::thread m_LinkWorker;
  double m_dReleaseUVButtonsAt = -1.0;  // when pressed UV buttons go up again; -1: none pressed
  double m_dNextLinkTick = 0.0;
  double m_dNextSecond = 0.0;
  double m_dNextPing = 0.0;
  double m_dNextFullLists = 0.0;
  double m_dNextStatus = 0.0;
};
