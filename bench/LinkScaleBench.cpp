// The integration link at the scale of a training room: twenty endpoints on 127.0.0.1 in one process.
//
// Nineteen stations (each a simulation module with its link, a state table and a scene of valves,
// no window) and the instructor (a link endpoint at the IS key that watches every valve through
// station 1, as a station asks for its lists) run the link's own schedule: each station's frame
// runs its link part 60 times a second. The program turns valves at the stations and measures how
// long the change takes to be applied at every other endpoint, the datagrams and bytes per second
// all endpoints send, and the CPU per endpoint (the whole process's CPU shared out over the twenty).
//
//   bench_link [seconds of each phase] [changes measured] [results file]
//
// First the link's own traffic with no change; then one valve turned at a time, at a station
// chosen in turn, each change waited for (at most 15 s); then 100 valves turned every 0.1 s at one
// station. The results file
// gets one "key value" line per figure; tools/bench.sh reads it. Beside the figures of its table
// each phase also gives the time until the first other endpoint applied a change (median), and
// what station 1, which answers every station's list, sent per second and at most kept waiting
// for its worker: every send there takes 10 ms, so it sends at most about 100 datagrams a second.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "datatable/CQtDataTable.h"
#include "framework/CD3DApplication.h"
#include "platform/PlatformApplication.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/MyTransformObjectEnums.h"
#include "shared/CSimModuleHostData.h"
#include "simmodule/CUdpStationLink.h"
#include "simmodule/CVostrel_Module.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kStations = 19;  // station keys 1 to 19; the instructor is key 0
const int kValves = 200;   // custom valves of two states in every scene
const double kPeriod = 0.1;
const double kFrameSeconds = 1.0 / 60;
const double kChangeTimeout = 15.0;

double SecondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::string ValveName(int i) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "V%03d", i);
  return sz;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// A station: its scene of valves, its state table and its module with the link.
struct SStation {
  CMyTransformObjectContainter objects{true};
  CQtDataTable table;
  CSimModuleHostData data;
  std::unique_ptr<CVostrel_Module> pModule;

  SStation(int iKey, const std::string& sStationsFile) {
    const float afAngles[16] = {0.0f, 90.0f};
    for (int i = 0; i < kValves; ++i)
      objects.Add(ValveName(i).c_str(), "", "", "", "", "", "", "", 0, MTO_TYPE_VALVE_CUSTOM, Y_TRANSFORM,
                  Y_TRANSFORM, MTO_STATE_0, 0.0f, 0.0f, 1.0f, 0.0f, 2.0f, false, "Module", 0, afAngles, false,
                  false, false, false, false, 0.0f, -172.0f, 172.0f, 0.0f, 100.0f, -10.0f, 10.0f);
    // The 2D engine's part of the link needs a table with states.
    table.SS("s_station", iKey, false, false, true, false);
    data.pTransformObjects = &objects;
    pModule.reset(new CVostrel_Module(0, "Halcora_KRV", "Plug.smd", "Halcora", "Halcora_2D.so", "QDT.xls", "",
                                      0, &data));
    pModule->m_pQDT = &table;
    pModule->m_iIntegrationServerVar = iKey;
    pModule->m_iXStationsNo = kStations;
    if (!pModule->StartLink(sStationsFile)) {
      std::fprintf(stderr, "station %d: no link\n", iKey);
      std::exit(1);
    }
  }
  ~SStation() { pModule->StopWorkers(); }
  int Valve(const std::string& sName) { return objects.GetStateNo(sName.c_str(), -1); }
  CUdpStationSocket& Socket() { return *pModule->m_pLink.load()->m_pSocket; }
};

// The instructor: a link endpoint at key 0 that asks station 1 for every valve as often as a
// station asks for its complete lists, and keeps the values it is sent.
class CInstructor : public IUdpListListener {
 public:
  explicit CInstructor(const std::string& sStationsFile) {
    m_Link.LoadStationAddressesFrom(sStationsFile);
    m_Link.m_iOwnStationNo = 0;
    m_Link.m_pSocket->m_iLastStation = kStations;  // the installation's stations are its peers
    if (!m_Link.m_pSocket->Open(static_cast<unsigned short>(m_Link.m_mapStations[0].iPort))) {
      std::fprintf(stderr, "instructor: no link\n");
      std::exit(1);
    }
    for (int i = 0; i < kValves; ++i) m_mapValves[ValveName(i)] = 0;
    m_Link.m_pSocket->AddListener(this);
    m_Link.m_pSocket->StartReceive();
    m_Io = std::thread([this] { m_Link.m_pSocket->Run(); });
    m_Worker = std::thread([this] { Work(); });
  }
  ~CInstructor() {
    m_bRunning = false;
    m_Worker.join();
    m_Link.m_pSocket->Stop();
    m_Io.join();
  }
  int Valve(const std::string& sName) {
    std::lock_guard<std::mutex> lock(m_mtx);
    return m_mapValves[sName];
  }
  CUdpStationSocket& Socket() { return *m_Link.m_pSocket; }

  int OnLists(int, bool, bool bGet, CUdpValueTable* pSTO, CUdpStateTable* pSUV, CUdpStateTable* pSBPUV,
              CUdpValueTable* pS, CUdpTextTable* pSBV, CUdpValueTable* pSMON, CUdpAlarmTable* pSAL,
              CUdpStateTable* pSBPMON, CUdpLogTable* pSLG) override {
    if (pSTO && !bGet) {
      std::lock_guard<std::mutex> lock(m_mtx);
      for (const auto& entry : *pSTO) m_mapValves[entry.first] = static_cast<int>(entry.second);
    }
    for (auto* p : {pSTO, pS, pSMON})
      if (p) p->clear();
    for (auto* p : {pSUV, pSBPUV, pSBPMON})
      if (p) p->clear();
    if (pSBV) pSBV->clear();
    if (pSAL) pSAL->clear();
    if (pSLG) pSLG->clear();
    return 0;
  }

 private:
  void Work() {
    Clock::time_point next = Clock::now();
    while (m_bRunning) {
      if (Clock::now() >= next) {
        next = Clock::now() + std::chrono::seconds(10);
        std::string sText;
        std::lock_guard<std::mutex> lock(m_mtx);
        for (const auto& valve : m_mapValves) {
          sText += "GTO " + valve.first + " " + std::to_string(valve.second) + ";";
          if (sText.size() > 950) {
            m_Link.SendToStation(1, sText.c_str());
            sText.clear();
          }
        }
        if (!sText.empty()) m_Link.SendToStation(1, sText.c_str());
      }
      m_Link.SendQueued(50);
    }
  }

  CUdpStationLink m_Link;
  std::mutex m_mtx;
  std::map<std::string, int> m_mapValves;
  std::atomic<bool> m_bRunning{true};
  std::thread m_Io, m_Worker;
};

struct SRoom {
  std::vector<std::unique_ptr<SStation>> stations;  // index 0 is station 1
  std::unique_ptr<CInstructor> pInstructor;

  // Runs every station's frame once.
  void Frame() {
    for (auto& pStation : stations) pStation->pModule->UpdateLink();
  }
  // Runs frames for that long.
  void RunFor(double dSeconds) {
    const Clock::time_point t0 = Clock::now();
    while (SecondsSince(t0) < dSeconds) {
      Frame();
      std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
    }
  }
  uint64_t Datagrams() {
    uint64_t n = pInstructor->Socket().m_uDatagramsSent;
    for (auto& pStation : stations) n += pStation->Socket().m_uDatagramsSent;
    return n;
  }
  // What station 1, which answers every station's list, has sent, and what waits in its link.
  uint64_t HubDatagrams() { return stations[0]->Socket().m_uDatagramsSent; }
  size_t HubQueued() { return stations[0]->pModule->m_pLink.load()->QueuedCount(); }
  uint64_t Bytes() {
    uint64_t n = pInstructor->Socket().m_uBytesSent;
    for (auto& pStation : stations) n += pStation->Socket().m_uBytesSent;
    return n;
  }
  // The valve's state at endpoint i (0 the instructor, 1 to 19 the stations).
  int Valve(int i, const std::string& sName) {
    return i == 0 ? pInstructor->Valve(sName) : stations[i - 1]->Valve(sName);
  }
};

struct SFigures {
  double dSeconds = 0, dCpu = 0;
  uint64_t uDatagrams = 0, uBytes = 0;
  std::vector<double> vecAllApplied;    // per change: seconds until every other endpoint applied it
  std::vector<double> vecFirstApplied;  // per change: seconds until the first other endpoint applied it
  int iMissed = 0;                      // changes not applied everywhere within the time-out
  uint64_t uHubDatagrams = 0;           // datagrams station 1 sent
  size_t nHubQueuedMax = 0;             // the most datagrams waiting in station 1's link at a frame
};

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Turns one valve at a time at the stations in turn and waits until every other endpoint shows it.
SFigures MeasureSingleChanges(SRoom& room, int iChanges) {
  SFigures f;
  const uint64_t uDatagrams0 = room.Datagrams(), uBytes0 = room.Bytes(), uHub0 = room.HubDatagrams();
  const double dCpu0 = ProcessCpuSeconds();
  const Clock::time_point t0 = Clock::now();
  for (int c = 0; c < iChanges; ++c) {
    const int iSender = 1 + (c * 7) % kStations;  // stations in a spread order, station 1 among them
    const std::string sValve = ValveName(c % kValves);
    const int iNew = room.Valve(iSender, sValve) == 0 ? 1 : 0;
    room.stations[iSender - 1]->objects.SetStateImmediate(sValve.c_str(), iNew);
    const Clock::time_point tChange = Clock::now();
    std::vector<bool> applied(kStations + 1, false);
    applied[iSender] = true;
    double dAll = -1, dFirst = -1;
    while (SecondsSince(tChange) < kChangeTimeout) {
      room.Frame();
      f.nHubQueuedMax = std::max(f.nHubQueuedMax, room.HubQueued());
      bool bAll = true;
      for (int i = 0; i <= kStations; ++i) {
        if (!applied[i]) {
          applied[i] = room.Valve(i, sValve) == iNew;
          if (applied[i] && dFirst < 0) dFirst = SecondsSince(tChange);
        }
        bAll = bAll && applied[i];
      }
      if (bAll) {
        dAll = SecondsSince(tChange);
        break;
      }
      std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
    }
    if (dAll < 0)
      ++f.iMissed;
    else
      f.vecAllApplied.push_back(dAll);
    if (dFirst >= 0) f.vecFirstApplied.push_back(dFirst);
    room.RunFor(0.3);  // the answers and reports the change set off settle
  }
  f.dSeconds = SecondsSince(t0);
  f.dCpu = ProcessCpuSeconds() - dCpu0;
  f.uDatagrams = room.Datagrams() - uDatagrams0;
  f.uBytes = room.Bytes() - uBytes0;
  f.uHubDatagrams = room.HubDatagrams() - uHub0;
  return f;
}

// The link left to its schedule with no change: its own traffic and CPU.
SFigures MeasureIdle(SRoom& room, double dSeconds) {
  SFigures f;
  const uint64_t uDatagrams0 = room.Datagrams(), uBytes0 = room.Bytes(), uHub0 = room.HubDatagrams();
  const double dCpu0 = ProcessCpuSeconds();
  const Clock::time_point t0 = Clock::now();
  room.RunFor(dSeconds);
  f.dSeconds = SecondsSince(t0);
  f.dCpu = ProcessCpuSeconds() - dCpu0;
  f.uDatagrams = room.Datagrams() - uDatagrams0;
  f.uBytes = room.Bytes() - uBytes0;
  f.uHubDatagrams = room.HubDatagrams() - uHub0;
  return f;
}

// 100 valves turned every period at station 2: 99 of V000 to V098 turned again every period and
// one of V100 to V199 in turn, which is followed to every other endpoint (it is turned again only
// 100 periods later).
SFigures MeasureBurst(SRoom& room, double dSeconds) {
  SFigures f;
  const uint64_t uDatagrams0 = room.Datagrams(), uBytes0 = room.Bytes(), uHub0 = room.HubDatagrams();
  const double dCpu0 = ProcessCpuSeconds();
  const Clock::time_point t0 = Clock::now();
  SStation& sender = *room.stations[1];
  struct SFollowed {
    std::string sValve;
    int iNew;
    Clock::time_point t;
    std::vector<bool> applied;
  };
  std::vector<SFollowed> followed;
  Clock::time_point nextTurn = Clock::now();
  int iTurn = 0;
  const double dFollowFor = 9.5;
  while (SecondsSince(t0) < dSeconds || (!followed.empty() && SecondsSince(t0) < dSeconds + dFollowFor)) {
    if (SecondsSince(t0) < dSeconds && Clock::now() >= nextTurn) {
      nextTurn += std::chrono::milliseconds(100);
      for (int i = 0; i < 99; ++i) {
        const std::string sValve = ValveName(i);
        sender.objects.SetStateImmediate(sValve.c_str(), sender.Valve(sValve) == 0 ? 1 : 0);
      }
      const std::string sMarker = ValveName(100 + iTurn % 100);
      const int iNew = sender.Valve(sMarker) == 0 ? 1 : 0;
      sender.objects.SetStateImmediate(sMarker.c_str(), iNew);
      ++iTurn;
      std::vector<bool> applied(kStations + 1, false);
      applied[2] = true;
      followed.push_back({sMarker, iNew, Clock::now(), applied});
    }
    room.Frame();
    f.nHubQueuedMax = std::max(f.nHubQueuedMax, room.HubQueued());
    for (auto it = followed.begin(); it != followed.end();) {
      bool bAll = true;
      for (int i = 0; i <= kStations; ++i) {
        if (!it->applied[i]) it->applied[i] = room.Valve(i, it->sValve) == it->iNew;
        bAll = bAll && it->applied[i];
      }
      const double dAge = std::chrono::duration<double>(Clock::now() - it->t).count();
      if (bAll) {
        f.vecAllApplied.push_back(dAge);
        it = followed.erase(it);
      } else if (dAge > dFollowFor) {
        ++f.iMissed;
        it = followed.erase(it);
      } else {
        ++it;
      }
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
  }
  f.dSeconds = SecondsSince(t0);
  f.dCpu = ProcessCpuSeconds() - dCpu0;
  f.uDatagrams = room.Datagrams() - uDatagrams0;
  f.uBytes = room.Bytes() - uBytes0;
  f.uHubDatagrams = room.HubDatagrams() - uHub0;
  return f;
}

void Write(std::ofstream& out, const std::string& sPrefix, const SFigures& f) {
  const double dEndpoints = kStations + 1;
  out << sPrefix << "_all_applied_median_s " << Median(f.vecAllApplied) << "\n";
  out << sPrefix << "_all_applied_max_s "
      << (f.vecAllApplied.empty() ? -1 : *std::max_element(f.vecAllApplied.begin(), f.vecAllApplied.end()))
      << "\n";
  out << sPrefix << "_changes " << f.vecAllApplied.size() + f.iMissed << "\n";
  out << sPrefix << "_not_applied_everywhere " << f.iMissed << "\n";
  out << sPrefix << "_datagrams_per_s " << f.uDatagrams / f.dSeconds << "\n";
  out << sPrefix << "_bytes_per_s " << f.uBytes / f.dSeconds << "\n";
  out << sPrefix << "_cpu_percent_per_endpoint " << f.dCpu / f.dSeconds / dEndpoints * 100 << "\n";
  out << sPrefix << "_first_applied_median_s " << Median(f.vecFirstApplied) << "\n";
  out << sPrefix << "_hub_datagrams_per_s " << f.uHubDatagrams / f.dSeconds << "\n";
  out << sPrefix << "_hub_queued_max " << f.nHubQueuedMax << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const double dPhaseSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int iChanges = argc > 2 ? std::atoi(argv[2]) : 10;
  const std::string sResults = argc > 3 ? argv[3] : "link.results";
  setenv("TOLVEK_MESSAGEBOX", "auto", 0);
  PlatformInitialize(argc, argv);
  int iResult = 0;
  {
    CD3DApplication app;  // the scene objects read its configuration
    app.m_HostConfig.bIgnoreIfNotFound = true;

    // The stations file: every endpoint on 127.0.0.1 at a port of its own, one the system has free
    // (taken all at once, then let go for the endpoints).
    const std::string sStationsFile = sResults + ".stations.ini";
    {
      std::vector<std::unique_ptr<CUdpStationSocket>> probes;
      std::ofstream stations(sStationsFile);
      stations << "[IPAddresses]\n";
      for (int i = 0; i <= kStations; ++i) {
        probes.emplace_back(new CUdpStationSocket(nullptr, nullptr));
        if (!probes.back()->Open(0)) return 1;
        const unsigned usPort = probes.back()->m_usLocalPort;
        if (i == 0)
          stations << "IS_IP_Port=" << usPort << "\n";
        else
          stations << "Station" << i << "_IP_UDPPort=" << usPort << "\n";
      }
    }

    SRoom room;
    room.pInstructor.reset(new CInstructor(sStationsFile));
    for (int i = 1; i <= kStations; ++i) room.stations.emplace_back(new SStation(i, sStationsFile));
    // The first complete lists and their answers go round before anything is measured.
    room.RunFor(2.0);

    std::ofstream out(sResults);
    Write(out, "link_idle", MeasureIdle(room, dPhaseSeconds));
    Write(out, "link_single", MeasureSingleChanges(room, iChanges));
    Write(out, "link_burst", MeasureBurst(room, dPhaseSeconds));
    std::remove(sStationsFile.c_str());
    if (!out) iResult = 1;
    room.stations.clear();
    room.pInstructor.reset();
  }
  PlatformShutdown();
  return iResult;
}
