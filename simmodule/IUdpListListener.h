// IUdpListListener: receives the tables of values and requests that one station's datagram carried.
#pragma once

#include <map>
#include <string>

#include "shared/DataTableRecords.h"

// Number of station keys the link sends to and receives from (0 is the IS entry, 1 to 19 stations).
const int UDP_STATION_COUNT = 20;

// The received-value tables of the link, by kind.
typedef std::map<std::string, double> CUdpValueTable;      // STO, SMON, S: name to value
typedef std::map<std::string, int> CUdpStateTable;         // SUV, SBPUV, SBPMON: name to state or event
typedef std::map<std::string, std::string> CUdpTextTable;  // SBV: name to text
typedef std::map<int, SAlarmEntry> CUdpAlarmTable;         // SAL: index to alarm entry
typedef std::map<int, SLogListEntry> CUdpLogTable;         // SLG: index to log line

// Called once per kind of entry a datagram held, on the thread that runs the link's I/O, with the
// sender's station key and the one table of that kind (every other table pointer is null; all are
// null for a refresh request). bGet is set for the request forms (GTO, GUV, SBPUV, GMON, SBPMON,
// GAL, GLG). The listener empties every table it is handed; the link holds the table's mutex
// meanwhile, so the listener must not touch the link's tables otherwise.
class IUdpListListener {
 public:
  virtual ~IUdpListListener() = default;
  virtual int OnLists(int iStation, bool bCRREQ, bool bGet, CUdpValueTable* pSTO, CUdpStateTable* pSUV,
                      CUdpStateTable* pSBPUV, CUdpValueTable* pS, CUdpTextTable* pSBV, CUdpValueTable* pSMON,
                      CUdpAlarmTable* pSAL, CUdpStateTable* pSBPMON, CUdpLogTable* pSLG) = 0;
};

// The arguments of one listener call as one record: the sender's station key, the flags and the
// tables handed (null: not handed).
struct SUdpLists {
  int iStation = 0;
  bool bCRREQ = false;
  bool bGet = false;
  CUdpValueTable* pSTO = nullptr;
  CUdpStateTable* pSUV = nullptr;
  CUdpStateTable* pSBPUV = nullptr;
  CUdpValueTable* pS = nullptr;
  CUdpTextTable* pSBV = nullptr;
  CUdpValueTable* pSMON = nullptr;
  CUdpAlarmTable* pSAL = nullptr;
  CUdpStateTable* pSBPMON = nullptr;
  CUdpLogTable* pSLG = nullptr;
};

// The record from a listener call's arguments, and the call of a listener with a record.
inline SUdpLists MakeUdpLists(int iStation, bool bCRREQ, bool bGet, CUdpValueTable* pSTO,
                              CUdpStateTable* pSUV, CUdpStateTable* pSBPUV, CUdpValueTable* pS,
                              CUdpTextTable* pSBV, CUdpValueTable* pSMON, CUdpAlarmTable* pSAL,
                              CUdpStateTable* pSBPMON, CUdpLogTable* pSLG) {
  return SUdpLists{iStation, bCRREQ, bGet, pSTO, pSUV, pSBPUV, pS, pSBV, pSMON, pSAL, pSBPMON, pSLG};
}
inline int CallUdpListener(IUdpListListener& listener, const SUdpLists& l) {
  return listener.OnLists(l.iStation, l.bCRREQ, l.bGet, l.pSTO, l.pSUV, l.pSBPUV, l.pS, l.pSBV, l.pSMON,
                          l.pSAL, l.pSBPMON, l.pSLG);
}
