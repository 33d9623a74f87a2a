// Benchmark main: the platform and Qt's offscreen application object, then every benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/PlatformApplication.h"

int main(int argc, char** argv) {
  // The 2D engine's windows need no display: nothing is shown, and no box may wait for an answer.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("TOLVEK_MESSAGEBOX", "auto", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PlatformInitialize(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PlatformShutdown();
  return 0;
}
