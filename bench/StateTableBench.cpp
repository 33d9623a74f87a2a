// The state table's reads and writes by name beside a plain unordered_map of the same names.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "datatable/CDataTableWidgets.h"
#include "datatable/CMutexLock.h"
#include "qtengine/MainWindow.h"

namespace {

// The 2D engine's main window after its plant's defaults (never shown, its timer never runs):
// its names and values are the ones the plant and the host read and write.
class CBenchWindow : public MainWindow {
 public:
  CBenchWindow() : MainWindow(nullptr, "") {}
  std::unordered_map<std::string, double> Values() {
    CMutexLock lock(m_hValuesMutex);
    return m_mapValues;
  }
  // Whether a widget is bound to the name: a registry key is a kind's prefix, the name, and for
  // most kinds "__" and a number.
  bool HasWidget(const std::string& sName) const {
    for (const auto& entry : m_pOwnWidgets->Widgets()) {
      const std::string& sKey = entry.first;
      const size_t uStart = sKey.find('_') + 1;
      if (sKey.compare(uStart, sName.size(), sName) != 0) continue;
      const size_t uEnd = uStart + sName.size();
      if (uEnd == sKey.size() || sKey.compare(uEnd, 2, "__") == 0) return true;
    }
    return false;
  }
};

struct SNamedValue {
  std::string sName;
  double dValue;
};

struct SFixture {
  CBenchWindow window;
  std::vector<SNamedValue> all;       // every name with its value
  std::vector<SNamedValue> integral;  // the names whose value a state (an int) holds unchanged
  std::vector<SNamedValue> unbound;   // the names that no widget shows
  std::unordered_map<std::string, double> map;

  SFixture() {
    for (const auto& entry : window.Values()) {
      all.push_back({entry.first, entry.second});
      if (entry.second == std::trunc(entry.second) && std::fabs(entry.second) < 1e9)
        integral.push_back({entry.first, entry.second});
      if (!window.HasWidget(entry.first)) unbound.push_back({entry.first, entry.second});
    }
    map = window.Values();
  }
};

SFixture& Fixture() {
  static SFixture* s = new SFixture();  // lives to the end: the window is torn down with the application
  return *s;
}

// Runs op on the names in turn, one name per iteration.
template <class Op>
void OverNames(benchmark::State& state, const std::vector<SNamedValue>& names, Op op) {
  size_t i = 0;
  for (auto _ : state) {
    op(names[i]);
    if (++i == names.size()) i = 0;
  }
  state.counters["names"] = static_cast<double>(names.size());
}

// ---- The plain counterpart: find with a prebuilt key, store ----

void BM_MapFind(benchmark::State& state) {
  SFixture& f = Fixture();
  OverNames(state, f.all,
            [&](const SNamedValue& n) { benchmark::DoNotOptimize(f.map.find(n.sName)->second); });
}
BENCHMARK(BM_MapFind);

void BM_MapStore(benchmark::State& state) {
  SFixture& f = Fixture();
  double d = 0;
  OverNames(state, f.all, [&](const SNamedValue& n) {
    f.map.find(n.sName)->second = d;
    d += 1;
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_MapStore);

// ---- What a read cannot go below: the mutex each operation takes, held and released alone ----

// m_hValuesMutex's kind: a platform mutex (unnamed, re-entrant) taken and released by handle.
void BM_PlatformMutexHold(benchmark::State& state) {
  HANDLE h = CreateMutexW(nullptr, FALSE, nullptr);
  for (auto _ : state) {
    WaitForSingleObject(h, INFINITE);
    ReleaseMutex(h);
  }
  CloseHandle(h);
}
BENCHMARK(BM_PlatformMutexHold);

// The two atomic steps any such mutex needs: take (compare-exchange) and release (exchange).
void BM_AtomicTakeRelease(benchmark::State& state) {
  std::atomic<void*> owner{nullptr};
  int iSelf = 0;
  for (auto _ : state) {
    void* none = nullptr;
    owner.compare_exchange_strong(none, &iSelf, std::memory_order_acquire);
    benchmark::DoNotOptimize(owner.exchange(nullptr));
  }
}
BENCHMARK(BM_AtomicTakeRelease);

// ---- The state table through its interface, as the plant and the host call it ----

void BM_GP(benchmark::State& state) {
  SFixture& f = Fixture();
  CQtDataTable_Interface& table = f.window;
  OverNames(state, f.all, [&](const SNamedValue& n) { benchmark::DoNotOptimize(table.GP(n.sName.c_str())); });
}
BENCHMARK(BM_GP);

void BM_GS(benchmark::State& state) {
  SFixture& f = Fixture();
  CQtDataTable_Interface& table = f.window;
  OverNames(state, f.all, [&](const SNamedValue& n) { benchmark::DoNotOptimize(table.GS(n.sName.c_str())); });
}
BENCHMARK(BM_GS);

void BM_SPUnchanged(benchmark::State& state) {
  SFixture& f = Fixture();
  CQtDataTable_Interface& table = f.window;
  OverNames(state, f.all,
            [&](const SNamedValue& n) { table.SP(n.sName.c_str(), n.dValue, true, false, false); });
}
BENCHMARK(BM_SPUnchanged);

void BM_SSUnchanged(benchmark::State& state) {
  SFixture& f = Fixture();
  CQtDataTable_Interface& table = f.window;
  OverNames(state, f.integral, [&](const SNamedValue& n) {
    table.SS(n.sName.c_str(), static_cast<int>(n.dValue), true, false, false, false);
  });
}
BENCHMARK(BM_SSUnchanged);

// A changed value: stored, its row of the variables table updated and its bound widgets set.
// Each pass over the names moves every value one further from where it started.
void SetChanged(benchmark::State& state, const std::vector<SNamedValue>& names) {
  CQtDataTable_Interface& table = Fixture().window;
  static double s_dOffset = 1;
  size_t i = 0;
  for (auto _ : state) {
    const SNamedValue& n = names[i];
    table.SP(n.sName.c_str(), n.dValue + s_dOffset, true, false, false);
    if (++i == names.size()) {
      i = 0;
      ++s_dOffset;
    }
  }
  state.counters["names"] = static_cast<double>(names.size());
}

void BM_SPChanged(benchmark::State& state) { SetChanged(state, Fixture().all); }
BENCHMARK(BM_SPChanged);

// The same for the names that no widget shows (most of the plant's).
void BM_SPChangedUnbound(benchmark::State& state) { SetChanged(state, Fixture().unbound); }
BENCHMARK(BM_SPChangedUnbound);

}  // namespace
