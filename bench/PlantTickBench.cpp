// One 200 ms tick of the 2D engine (plant step and widget refresh) with its window hidden, as the
// host runs it behind the 3D view; its CPU time is set beside the tick's period.
#include <benchmark/benchmark.h>

#include <QtGlobal>

#include "qtengine/MainWindow.h"

namespace {

void BM_PlantTick(benchmark::State& state) {
  static MainWindow* s_pWindow = new MainWindow(nullptr, "");  // never shown; lives to the end
  qint64 iClockMs = 0;
  s_pWindow->SetTickClock([&iClockMs] { return iClockMs; });
  for (auto _ : state) {
    iClockMs += MainWindow::TICK_INTERVAL_MS;
    s_pWindow->onTolvek2DProcs_MainTimer();
  }
  s_pWindow->SetTickClock(nullptr);
  state.counters["period_ms"] = MainWindow::TICK_INTERVAL_MS;
}
BENCHMARK(BM_PlantTick)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
